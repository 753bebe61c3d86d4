/*
 * Runs the fade-in, hold and fade-out as one sequence; its final callback and the tap button both
 * end in OnCutScreen, which makes it the single way to GoNext.
 */
#include "examyear/screens/OpeningScreen.h"

#include "engine/widgets/Button.h"
#include "examyear/shell/ShellKit.h"
#include "examyear/ui/Palette.h"

void OpeningScreen::Open() {
  isInterrupted = false;
  MissionBase::Open();
  engine::OpacityGroup* group = ContentGroup();
  group->alpha = 0;
  engine::SequencePtr seq = RestartSequence();
  seq->Append(Fade(group, 1, FADE_IN_SECONDS));
  // With the default hold the final callback comes after 0.6 + 1.6 + 0.4 = 2.6 seconds.
  seq->AppendInterval(holdSeconds);
  seq->Append(Fade(group, 0, FADE_OUT_SECONDS));
  seq->AppendCallback(ShellKit::Call(static_cast<OpeningScreen*>(this), &OpeningScreen::OnCutScreen));
}

void OpeningScreen::OnClickScreen() {
  if (isInterrupted) return;
  OnCutScreen();
}

void OpeningScreen::OnCutScreen() {
  if (isInterrupted) return;
  // Set before GoNext, so a call made during the change of screen returns at the test.
  isInterrupted = true;
  GoNext();
}

engine::View* OpeningScreen::BuildTapCatcher(engine::View* root, OpeningScreen* screen) {
  engine::View* catcher = ShellKit::Stretch(root, "Screen");
  ShellKit::AddColor(catcher, Palette::WithAlpha(Palette::White, 0), true);
  catcher->AddComponent<engine::Button>()->onClick.Add(ShellKit::Call(screen, &OpeningScreen::OnClickScreen));
  return catcher;
}
