#pragma once
// ITutorialHandOver: the screen a finished tutorial hands the player to (the
// start screen). The tutorial's closing button opens that screen by its
// registry name ("Mission_Start", a folder above the tutorial) and, when the
// screen implements this, tells it where the player comes from: the screen
// marks itself as reached from the tutorial's end and prepares a fresh run.
class ITutorialHandOver {
 public:
  virtual ~ITutorialHandOver() = default;
  virtual void TakeOverFromTutorial() = 0;
};
