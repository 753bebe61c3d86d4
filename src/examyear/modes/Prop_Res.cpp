/*
 * Builds a resource cell as a slot picture with two one-line texts, then fills them through two
 * independent setters. Create leaves handles to both texts in the component, and a setter whose
 * label is gone changes nothing on screen.
 */
#include "examyear/modes/Prop_Res.h"

#include "engine/widgets/Label.h"
#include "engine/widgets/RichLabel.h"
#include "examyear/run/GameMethod.h"
#include "examyear/shell/ShellKit.h"
#include "examyear/ui/Palette.h"
#include "examyear/ui/TypeScale.h"

using engine::TextAlign;
using engine::View;

Prop_Res* Prop_Res::Create(View* parent) {
  View* cell = ShellKit::Place(parent, "Prop_Res", {0.5f, 0.5f}, CELL_SIZE);
  ShellKit::AddImage(cell, "Textures/UI/res_slot");
  auto* prop = cell->AddComponent<Prop_Res>();

  // The icon well is centred 46 below the cell's top, 68 across.
  View* icon = ShellKit::Place(cell, "Icon", {0.5f, 1}, {100, 68}, {0, -12});
  // The icon box starts 12 below the cell's top and is 68 high, so its centre lies at 12 + 34 =
  // 46.
  auto* rich = icon->AddComponent<engine::RichLabel>();
  rich->fontSize = TypeScale::Figure;
  rich->spriteScale = 1.35f;
  rich->alignment = TextAlign::MiddleCenter;
  rich->wrap = false;
  prop->ref_iconRich = rich;

  // The count pill: x 12, y 88, 86 x 28 in the art.
  View* count = ShellKit::Place(cell, "Count", {0.5f, 0}, {86, 28}, {0, 14});
  // The pill ends 14 above the cell's bottom, so its top is at 130 - 14 - 28 = 88.
  engine::Label* label = ShellKit::AddLabel(count, "0", TypeScale::Tiny, Palette::Ink, TextAlign::MiddleCenter, true);
  label->wrap = false;
  prop->ref_count = label;
  return prop;
}

void Prop_Res::SetIcon(const std::string& res_id) {
  m_id = res_id;
  if (engine::RichLabel* rich = ref_iconRich.Get()) rich->SetText(GameMethod::GetResIDString(res_id));
}

void Prop_Res::SetCount(int32_t count) {
  if (engine::Label* label = ref_count.Get()) label->SetText(std::to_string(count));
}
