#pragma once
// Overlay_Log: a short floating notice (OverlayDirector::Log makes a new one
// per message, unregistered). On its first frame it fades its own opacity to
// 0 over `duration` (InCubic) while its anchored y rises to posY (InQuint);
// when the rise ends it stops its tweens and destroys itself. It catches no
// touches, so the screen below stays usable while it floats.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Label;
class View;
}  // namespace engine

class Overlay_Log : public engine::Component {
 public:
  static constexpr std::string_view TypeName = "Overlay_Log";

  engine::Handle<engine::Label> logText;
  // The pill behind the text, sized to it.
  engine::Handle<engine::View> ref_background;
  float duration = 2;
  float posY = 1000;

  void SetLog(const std::string& text);

  // The layout "Prefabs/Overlays/Overlay_Log".
  static void RegisterLayout();

 protected:
  void Start() override;
};
