/*
 * Animates a window's content by fading and scaling it in one sequence, which each Open or Close
 * restarts. windowState flips at once, before the animation has run.
 */
#include "examyear/shell/WindowNormal.h"

using engine::Ease;
using engine::Tweens;
using engine::Vec3;

// Keeps the content invisible when the window is shown ahead of a delayed Open.
void WindowNormal::Init() { ContentGroup()->alpha = 0; }

void WindowNormal::Open() {
  windowState = true;
  GameBase::Open();
  engine::View* content = Content();
  ContentGroup()->alpha = 0;
  content->Rect().localScale = Vec3{SCALE_SIZE, SCALE_SIZE, 1};
  auto seq = RestartSequence();
  seq->Insert(0, Fade(ContentGroup(), 1, SMOOTH_TIME));
  seq->Insert(0, Tweens::Scale(content, Vec3{1, 1, 1}, SMOOTH_TIME)->SetEase(Ease::OutCubic));
}

void WindowNormal::Close() {
  windowState = false;
  engine::View* content = Content();
  auto seq = RestartSequence();
  // The window is gone once it is transparent; the scale tween stops with
  // the sequence.
  auto fade = Fade(ContentGroup(), 0, CLOSE_FADE_TIME)->OnComplete([this] {
    Kill();
    CloseWithNoTransition();
  });
  seq->Insert(0, fade);
  // The fade ends after a third of this 0.5 s tween, so from scale 1 the content gets to about
  // 1.35, not 1.5.
  seq->Insert(0, Tweens::Scale(content, Vec3{SCALE_SIZE, SCALE_SIZE, 1}, SMOOTH_TIME)->SetEase(Ease::OutCubic));
}
