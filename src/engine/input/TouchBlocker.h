#pragma once
// Implemented by components that gate touches for a whole subtree (the
// opacity group). The input system reads it on every enabled component of a
// view and its ancestors:
// - BlocksRaycasts() false: the subtree's touch targets are skipped, so
//   touches fall through to whatever lies behind;
// - Interactable() false: the subtree still catches touches; handlers that
//   care (buttons, text inputs) ignore them. The input system delivers the
//   events either way, so a handler can end a press it began.
namespace engine {

class ITouchBlocker {
 public:
  virtual ~ITouchBlocker() = default;
  virtual bool BlocksRaycasts() const = 0;
  virtual bool Interactable() const = 0;
};

}  // namespace engine
