#pragma once
// Prop_OptionItem: one option of a choice list (the school list's province
// filter): a background that takes the selected colour, a tick box and the
// option's text ("所有学校" for the empty option, which stands for all).
#include <functional>
#include <memory>
#include <string>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Button;
class Image;
class Label;
struct Sprite;
class View;
}  // namespace engine

class Prop_OptionItem : public engine::Component {
 public:
  static constexpr const char* ALL_TEXT = "所有学校";
  static constexpr engine::Vec2 SIZE{340, 52};

  engine::Color m_colorCheckbox;
  engine::Color m_colorSelected;
  std::shared_ptr<engine::Sprite> tex_checkbox;
  std::shared_ptr<engine::Sprite> tex_selected;
  engine::Handle<engine::Image> ref_optionBg;
  engine::Handle<engine::Image> ref_optionState;
  engine::Handle<engine::Label> ref_optionText;
  engine::Handle<engine::Button> ref_button;

  bool IsSelected() const { return m_isSelected; }
  const std::string& data() const { return m_data; }

  void SetData(const std::string& option_text);
  void SetSelect(bool state);

  // A new option under parent, unselected, SIZE large.
  static Prop_OptionItem* Create(engine::View* parent);

 private:
  bool m_isSelected = false;
  std::string m_data;
};
