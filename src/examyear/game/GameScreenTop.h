#pragma once
// GameScreenTop: the part of the game table that the game screen and the
// tutorial screen share, built once for both so that they cannot drift
// apart. In a 1080 x 1920 root (y up), as its first children, in drawing
// order:
//   Background       the desk and notebook
//   Header           the header bar, 250 high
//   Panel_Score      the score board, 112 below the top (the strip above it
//                    is the notice bar's)
//   ButtonPiles      "加分卡", top left
//   ButtonSetting    the settings icon, top right
//   Panel_Timeline   the node markers, 266 below the top
//   Panel_Res        the resource cells, 400 below the top
//   Panel_Mode       the deal-mode area, 1000 x 1090, 540 below the top
// The screen adds what is its own after these (the task panel, the award
// layer, its mode views) and sets its controller's references.
#include <functional>

#include "examyear/modes/Prop_AwardsParent.h"
#include "examyear/shell/ShellKit.h"

class IModeController;
class Panel_Res;
class Panel_Score;
class Panel_Timeline;

class GameScreenTop {
 public:
  Panel_Score* score = nullptr;
  ShellKit::KitButton piles;
  ShellKit::KitButton setting;
  Panel_Timeline* timeline = nullptr;
  Panel_Res* res = nullptr;
  engine::View* modeArea = nullptr;

  // The timeline reports to controller; the buttons call onPiles and
  // onSetting.
  static GameScreenTop Build(engine::View* root, IModeController* controller, std::function<void()> onPiles,
                             std::function<void()> onSetting);

  // The award layer's targets: this top's resource cells (handed to the
  // awards as `finder`, the game's or the tutorial's), score board and piles
  // button.
  Prop_AwardsParent* BuildAwards(engine::View* layer, Prop_AwardsParent::ResLineFinder Prop_AwardsParent::*finder) const;
};
