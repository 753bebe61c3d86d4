/*
 * Slides the content between y 0 (open) and -m_height (closed) while the bar's own element stays
 * put. Init must run first, because Open and Close rely on the height it measures.
 */
#include "examyear/shell/FixedFooter.h"

using engine::Ease;
using engine::Tweens;

void FixedFooter::Init() {
  m_height = GetView()->Size().y;
  engine::View* content = Content();
  content->SetSize({content->Size().x, m_height});
  content->Rect().anchoredPosition = {0, -m_height};
}

void FixedFooter::Open() {
  GameBase::Open();
  auto seq = RestartSequence();
  seq->Append(Tweens::AnchorPosY(Content(), 0, OPEN_TIME)->SetEase(Ease::OutQuint));
}

void FixedFooter::Close() {
  auto seq = RestartSequence();
  seq->Append(Tweens::AnchorPosY(Content(), -m_height, CLOSE_TIME));
  // Hiding waits for the end of the slide; done earlier, it would cut the movement off.
  seq->AppendCallback([this] {
    Kill();
    CloseWithNoTransition();
  });
}
