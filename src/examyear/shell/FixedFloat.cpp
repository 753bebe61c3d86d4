/*
 * Animates the content's scale and rotation for a floating bar, each Open or Close replacing the
 * sequence before it.
 */
#include "examyear/shell/FixedFloat.h"

using engine::Ease;
using engine::Tweens;
using engine::Vec3;

void FixedFloat::Open() {
  GameBase::Open();
  engine::View* content = Content();
  // An earlier animation may have been cut short, so scale and tilt are both reset before the pop.
  content->Rect().localScale = Vec3{0, 0, 0};
  content->Rect().localEulerAngles = Vec3{0, 0, 0};
  auto seq = RestartSequence();
  // Both tweens start at 0 and overlap: full size is reached at 0.1 s while the wobble goes on to
  // 0.5 s.
  seq->Insert(0, Tweens::Scale(content, 1, POP_TIME));
  seq->Insert(0, Tweens::PunchRotation(content, Vec3{0, 0, PUNCH_DEGREES}, PUNCH_TIME, PUNCH_VIBRATO,
                                       PUNCH_ELASTICITY));
}

void FixedFloat::Close() {
  engine::View* content = Content();
  // A close during the pop-in jumps to full size first.
  content->Rect().localScale = Vec3{1, 1, 1};
  auto seq = RestartSequence();
  seq->Append(Tweens::Scale(content, 0, POP_TIME)->SetEase(Ease::InBack));
  seq->AppendCallback([this] {
    Kill();
    CloseWithNoTransition();
  });
}

FixedFloat* FixedFloat::SetPosition(engine::Vec2 pos) {
  Content()->Rect().anchoredPosition = pos;
  return this;
}
