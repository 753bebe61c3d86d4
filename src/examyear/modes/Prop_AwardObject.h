#pragma once
// Prop_AwardObject: one award flight. From the world position it is given,
// it fades in while rising 100 units (0.5 s), flies to its target (0.5 s,
// in-out exponential), shrinks away while the target bounces (squash,
// stretch, settle), plays "GetRes" at 1.2 s and removes itself at 1.4 s.
// It is a decoration: the gain itself is applied by the mode.
#include <string>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
class Label;
class OpacityGroup;
class View;
}  // namespace engine

class Prop_AwardObject : public engine::Component {
 public:
  static constexpr engine::Vec2 SIZE{150, 150};
  static constexpr float RISE = 100;
  static constexpr float LIFE_TIME = 1.4f;
  static constexpr const char* ICON_SET = "Sprite Assets/ResIconSpriteAsset";

  engine::Handle<engine::Image> ref_bgLight;
  engine::Handle<engine::Image> ref_richImage;
  engine::Handle<engine::Label> ref_scoreText;
  engine::Handle<engine::OpacityGroup> ref_canvasGroup;
  engine::Handle<engine::View> m_target;

  void SetData(engine::Vec3 position, engine::View* target, const std::string& award_id, int score);

  // Builds a flight (the award template) as the last child of parent.
  static Prop_AwardObject* Create(engine::View* parent);

 private:
  engine::SequencePtr m_sequence;
};
