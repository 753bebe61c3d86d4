#pragma once
// Pointer events. The input system finds the top touch target under the
// pointer and sends the event to the first component implementing
// IPointerHandler on that target's view or, failing that, its nearest
// ancestor that has one (the way touches bubble in the UI toolkits).
// - Down: pressed over the handler; the handler captures the pointer.
// - Up: released, sent to the handler that got Down, wherever the pointer is.
// - Click: released over the same handler that got Down.
// - Enter/Exit: the pointer moved onto / off the handler's target.
#include "engine/math/Math.h"

namespace engine {

class View;

struct PointerEvent {
  int pointerId = 0;   // 0 = mouse, touches use their finger id + 1
  Vec2 position;       // design space, y up
  Vec2 pressPosition;  // where the press began
  View* target = nullptr;  // the touch target hit (may be a child of the handler's view)
};

class IPointerHandler {
 public:
  virtual ~IPointerHandler() = default;
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}
  virtual void OnPointerEnter(const PointerEvent&) {}
  virtual void OnPointerExit(const PointerEvent&) {}
};

}  // namespace engine
