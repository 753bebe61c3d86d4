#pragma once
// Mission_AdDeclaration: the notice screen after the logo, the healthy-play
// advice. A tap or the end of its animation goes to Mission_Declaration.
//
// Layout "Prefabs/Missions/Mission_AdDeclaration": Background (logo paper),
// Content (the notice card with its title and four lines), Screen (the
// transparent tap catcher).
#include <string_view>

#include "examyear/screens/OpeningScreen.h"

class Mission_AdDeclaration : public OpeningScreen {
 public:
  static constexpr std::string_view TypeName = "Mission_AdDeclaration";

  static constexpr float HOLD_SECONDS = 2.4f;
  Mission_AdDeclaration() { holdSeconds = HOLD_SECONDS; }

  static void RegisterLayout();

 protected:
  void GoNext() override;
};
