#pragma once
// DemoScreen: the engine's show-case screen, shown by the program until the
// game's own screens take over. At 1080 x 1920 on the start background: a
// heading, a rich-text line with two inline subject icons and a red word,
// an SVG picture, and a button that pulses (a scale punch) and throws a few
// stars when tapped. Its layout is registered under kLayoutPath.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class View;
class Label;
class RichLabel;
class Image;
class Button;
class Particles;
}  // namespace engine

class DemoScreen : public engine::Component {
 public:
  static constexpr const char* kLayoutPath = "Prefabs/Missions/DemoScreen";
  static constexpr float kPulseSeconds = 0.4f;

  // Builds the screen as the last child of parent, stretched over it.
  static DemoScreen* Build(engine::View* parent);
  // Registers Build under kLayoutPath with the resource store.
  static void RegisterLayout();

  engine::Handle<engine::Image> ref_background;
  engine::Handle<engine::Label> ref_heading;
  engine::Handle<engine::RichLabel> ref_richLine;
  engine::Handle<engine::Image> ref_picture;
  engine::Handle<engine::Button> ref_button;
  engine::Handle<engine::Label> ref_buttonText;
  engine::Handle<engine::Particles> ref_stars;

  int Pulses() const { return m_pulses; }
  // The button's reaction: a scale punch and a burst of stars.
  void OnButton();

 private:
  static DemoScreen* Populate(engine::View* root);
  int m_pulses = 0;
};
