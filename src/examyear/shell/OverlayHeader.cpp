/*
 * Slides and fades a header as one sequence, with its opacity deciding whether a call does
 * anything. An Open during a closing slide starts again from HIDDEN_Y but fades on from the
 * opacity reached.
 */
#include "examyear/shell/OverlayHeader.h"

using engine::Ease;
using engine::Tweens;

void OverlayHeader::Open() {
  engine::OpacityGroup* group = OwnGroup();
  if (group->alpha >= 1) return;
  engine::View* v = GetView();
  v->Rect().anchoredPosition.y = HIDDEN_Y;
  auto seq = RestartSequence();
  seq->Insert(0, Tweens::AnchorPosY(v, SHOWN_Y, SMOOTH_TIME));
  seq->Insert(0, Fade(group, 1, SMOOTH_TIME));
}

void OverlayHeader::Close() {
  engine::OpacityGroup* group = OwnGroup();
  if (group->alpha <= 0) return;
  engine::View* v = GetView();
  auto seq = RestartSequence();
  seq->Insert(0, Tweens::AnchorPosY(v, HIDDEN_Y, SMOOTH_TIME));
  seq->Insert(0, Fade(group, 0, SMOOTH_TIME)->SetEase(Ease::OutCubic));
}
