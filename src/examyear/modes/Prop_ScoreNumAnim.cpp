/*
 * Plays the change of one score digit as a flap turning over the digit's label. Create lays the
 * cover over the label, SetData writes the digits and starts the turn, and LateUpdate keeps
 * choosing which parts are visible from the flap's current angle. The label itself changes only in
 * OnComplete, which also removes the cover, so SetData must follow Create for the flip to run and
 * end.
 */
#include "examyear/modes/Prop_ScoreNumAnim.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/tween/Tweens.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "examyear/shell/ShellKit.h"
#include "examyear/ui/Palette.h"

using engine::Label;
using engine::TextAlign;
using engine::View;

namespace {
// The flap's plates: a lighter blackboard than the panel (Board Light, and
// the flap lighter still), so the turn reads.
constexpr engine::Color kFlap = engine::Color::FromRGB(0x46897A);

Label* DigitLabel(View* plate, const char* name, float fontSize) {
  View* v = ShellKit::Stretch(plate, name);
  Label* l = ShellKit::AddLabel(v, "", fontSize, Palette::Paper, TextAlign::MiddleCenter, true);
  l->wrap = false;
  return l;
}
}  // namespace

Prop_ScoreNumAnim* Prop_ScoreNumAnim::Create(Label* digitLabel) {
  View* digit = digitLabel->GetView();
  // A flip started while another still turns on the same digit lies under
  // it: the digit, once it shows the new value, never shows the old again.
  int under = -1;
  // The search stops at the first running flip, the lowest one when the children are listed in
  // drawing order, so a third flip goes under both earlier ones.
  for (const auto& child : digit->Children())
    if (child->GetComponent<Prop_ScoreNumAnim>() && !child->IsDestroyPending()) {
      under = child->SiblingIndex();
      break;
    }
  View* cover = ShellKit::Stretch(digit, "Prop_ScoreNumAnim");
  // Taking the running flip's index puts the new cover at that place and moves the running one
  // above it.
  if (under >= 0) cover->SetSiblingIndex(under);
  auto* flip = cover->AddComponent<Prop_ScoreNumAnim>();
  const float size = digitLabel->fontSize;

  View* upper = ShellKit::Stretch(cover, "Upper");
  ShellKit::AddColor(upper, Palette::BoardLight, false);
  flip->ref_upper = upper;
  flip->ref_oldUpperText = DigitLabel(upper, "OldText", size);
  flip->ref_upperText = DigitLabel(upper, "Text", size);

  View* lower = ShellKit::Stretch(cover, "Lower");
  ShellKit::AddColor(lower, kFlap, false);
  flip->ref_lower = lower;
  flip->ref_lowerText = DigitLabel(lower, "Text", size);
  return flip;
}

void Prop_ScoreNumAnim::SetData(int32_t current, int32_t target, Label* text_reference) {
  if (!text_reference) return;
  // Only the target is clamped (12 becomes 9); current is written as given.
  m_num = std::clamp<int32_t>(target, 0, 9);
  m_target = text_reference;
  const std::string digit = std::to_string(m_num);
  if (Label* l = ref_upperText.Get()) l->SetText(digit);
  if (Label* l = ref_lowerText.Get()) l->SetText(digit);
  if (Label* l = ref_oldUpperText.Get()) l->SetText(std::to_string(current));
  View* lower = ref_lower.Get();
  if (!lower) return;
  lower->Rect().localEulerAngles = {180, 0, 0};
  // At 180 degrees the flap faces away. Applying that now, not at the next LateUpdate, keeps the
  // new digit from showing before the turn.
  ShowFacing();
  // The tween's callback holds a handle, not this, because the flip may be destroyed before the
  // turn ends.
  engine::Handle<Prop_ScoreNumAnim> self = this;
  // A second SetData on the same flip restarts the turn, and the old tween must not go on rotating
  // the flap.
  if (m_turn) m_turn->Kill();
  m_turn = engine::Tweens::Rotate(lower, {0, 0, 0}, FLIP_TIME);
  m_turn->OnComplete([self] {
    if (Prop_ScoreNumAnim* p = self.Get()) p->OnComplete();
  });
}

void Prop_ScoreNumAnim::OnComplete() {
  // The label gets its digit before the cover goes, so the old value is not uncovered.
  if (Label* target = m_target.Get()) target->SetText(std::to_string(m_num));
  View::Destroy(GetView());
}

void Prop_ScoreNumAnim::LateUpdate() { ShowFacing(); }

void Prop_ScoreNumAnim::ShowFacing() {
  View* lower = ref_lower.Get();
  if (!lower) return;
  // The flap faces the viewer once it has turned back past 90 degrees.
  float x = std::fmod(std::fabs(lower->Rect().localEulerAngles.x), 360.0f);
  // The sign of the angle does not matter: 180 faces away, 60 and -60 both face the viewer, and
  // exactly 90 still counts as away.
  bool facing = x < 90 || x > 270;
  // The flap can be switched off here because this check runs on the cover, which stays active and
  // can switch it on again.
  lower->SetActive(facing);
  if (View* v = ref_oldUpperText.Get() ? ref_oldUpperText.Get()->GetView() : nullptr) v->SetActive(!facing);
  if (View* v = ref_upperText.Get() ? ref_upperText.Get()->GetView() : nullptr) v->SetActive(facing);
}
