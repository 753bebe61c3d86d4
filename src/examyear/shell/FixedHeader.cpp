/*
 * Slides the content between y 0 (closed) and -m_height (open), the opposite sense to the footer.
 * Init must run before Open: with the height still 0, both ends would be the same and nothing
 * would move.
 */
#include "examyear/shell/FixedHeader.h"

using engine::Ease;
using engine::Tweens;

void FixedHeader::Init() {
  m_height = GetView()->Size().y;
  engine::View* content = Content();
  content->SetSize({content->Size().x, m_height});
  content->Rect().anchoredPosition = {0, 0};
}

void FixedHeader::Open() {
  GameBase::Open();
  auto seq = RestartSequence();
  seq->Append(Tweens::AnchorPosY(Content(), -m_height, MOVE_TIME)->SetEase(Ease::OutBack));
}

void FixedHeader::Close() {
  auto seq = RestartSequence();
  seq->Append(Tweens::AnchorPosY(Content(), 0, MOVE_TIME)->SetEase(Ease::InBack));
  seq->AppendCallback([this] { Kill(); });
}
