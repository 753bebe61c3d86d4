#pragma once
// OpeningScreen: the base of the two opening screens that move on by
// themselves (Mission_Logo, Mission_AdDeclaration). Each opening fades the
// screen's content in, holds it and fades it out; the end of that
// animation, or a tap anywhere, moves on to the next screen, once.
//
// isInterrupted is cleared on each Open and set by the first move on:
// OnCutScreen tests and sets it, so a tap and the animation's end (or two
// taps) move on only once.
#include "examyear/shell/MissionBase.h"

class OpeningScreen : public MissionBase {
 public:
  static constexpr float FADE_IN_SECONDS = 0.6f;
  static constexpr float FADE_OUT_SECONDS = 0.4f;

  bool isInterrupted = false;
  // How long the content is held between its fades.
  float holdSeconds = 1.6f;

  void Open() override;
  // Bound to the full-screen touch catcher.
  void OnClickScreen();
  // Moves on (Goto the next screen) unless that has happened already.
  void OnCutScreen();

 protected:
  // The Goto to the next screen.
  virtual void GoNext() = 0;
  // The transparent tap catcher over the whole screen (the layout's last
  // child, "Screen"), bound to OnClickScreen.
  static engine::View* BuildTapCatcher(engine::View* root, OpeningScreen* screen);
};
