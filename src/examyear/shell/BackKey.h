#pragma once
// BackKey: what Esc (and a device's back key) does in the game, one step per
// press: closes the top window (or does what the window says instead,
// WindowBase::OnBack: a notice shrinks, a choice that must be made stays);
// else takes the current screen's way back
// (the operation bar's return button while that bar is up, or the screen's
// own, see MissionBase::TakeWayBack); else nothing. While a screen move is
// on its way (the no-touch cover is up) a press does nothing, so a quick
// second press never takes a second step.
class BackKey {
 public:
  // Adds the engine back handler once (again after an input reset).
  static void Install();
  // One press; true when the press was taken (something closed or went
  // back, or a move was on its way).
  static bool Press();
};
