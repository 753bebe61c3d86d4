#pragma once
// Mission_Logo: the first screen of the program, the studio mark on quiet
// paper. A tap or the end of its animation goes to Mission_AdDeclaration.
//
// Layout "Prefabs/Missions/Mission_Logo": Background (logo paper), Content
// (the emblem and the studio's name; the fades move it), Screen (the
// transparent tap catcher over everything).
#include <string_view>

#include "examyear/screens/OpeningScreen.h"

class Mission_Logo : public OpeningScreen {
 public:
  static constexpr std::string_view TypeName = "Mission_Logo";

  static void RegisterLayout();

 protected:
  void GoNext() override;
};
