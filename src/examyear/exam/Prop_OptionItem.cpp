/*
 * Builds one line of a choice list and switches its look between selected and unselected. Create
 * loads both looks once, and SetSelect then only swaps them; SetData changes the text and leaves
 * the selection as it is.
 */
#include "examyear/exam/Prop_OptionItem.h"

#include "engine/scene/View.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "examyear/data/ResourceManager.h"
#include "examyear/shell/ShellKit.h"
#include "examyear/ui/ButtonInteractive.h"
#include "examyear/ui/Palette.h"
#include "examyear/ui/TypeScale.h"

void Prop_OptionItem::SetData(const std::string& option_text) {
  // The raw text is kept, not the one shown: for an empty option data() still returns "", while
  // the label reads ALL_TEXT.
  m_data = option_text;
  if (engine::Label* l = ref_optionText.Get()) l->SetText(option_text.empty() ? ALL_TEXT : option_text);
}

void Prop_OptionItem::SetSelect(bool state) {
  m_isSelected = state;
  // Background, tick box and text colour change together, so that the text stays readable on
  // either plate. A part whose handle is empty is skipped.
  if (engine::Image* bg = ref_optionBg.Get()) bg->color = state ? m_colorSelected : m_colorCheckbox;
  if (engine::Image* icon = ref_optionState.Get()) icon->sprite = state ? tex_selected : tex_checkbox;
  if (engine::Label* l = ref_optionText.Get()) l->color = state ? Palette::White : Palette::Ink;
}

Prop_OptionItem* Prop_OptionItem::Create(engine::View* parent) {
  engine::View* v = ShellKit::Place(parent, "Prop_OptionItem", {0.5f, 1}, SIZE);
  Prop_OptionItem* item = v->AddComponent<Prop_OptionItem>();
  item->m_colorCheckbox = Palette::Paper;
  item->m_colorSelected = Palette::Sunrise;
  item->tex_checkbox = ResourceManager::LoadTex("UI/checkbox_off");
  item->tex_selected = ResourceManager::LoadTex("UI/checkbox_on");
  // A white rounded plate, tinted by the state's colour.
  engine::Image* bg = ShellKit::AddSliced(v, "Textures/Exam/option_plate", 26, 26, 26, 30);
  bg->raycastTarget = true;
  item->ref_optionBg = bg;
  engine::View* icon = ShellKit::Place(v, "State", {0, 0.5f}, {40, 40}, {36, 0});
  engine::Image* state = icon->AddComponent<engine::Image>();
  state->raycastTarget = false;
  item->ref_optionState = state;
  engine::View* text = ShellKit::Place(v, "Text", {0, 0.5f}, {260, 52}, {196, 0});
  item->ref_optionText = ShellKit::AddLabel(text, "", TypeScale::Caption, Palette::Ink, engine::TextAlign::MiddleLeft);
  item->ref_button = v->AddComponent<ButtonInteractive>();
  // This must come last, as it uses the colours, sprites and handles set above. No click handler
  // is added here; the owner can reach the button through ref_button.
  item->SetSelect(false);
  return item;
}
