/*
 * Builds the upper part of the game screen and the empty area for the deal mode, and returns the
 * pieces in one struct for the caller to wire up. BuildAwards is called on that struct afterwards,
 * since it points the award effects at the score, the piles button and the resource lines made by
 * Build.
 */
#include "examyear/game/GameScreenTop.h"

#include "engine/widgets/Button.h"
#include "examyear/modes/IModeController.h"
#include "examyear/modes/Panel_Res.h"
#include "examyear/modes/Panel_Score.h"
#include "examyear/modes/Panel_Timeline.h"
#include "examyear/modes/Prop_Res.h"

using engine::View;

GameScreenTop GameScreenTop::Build(View* root, IModeController* controller, std::function<void()> onPiles,
                                   std::function<void()> onSetting) {
  GameScreenTop top;
  // Created first so that it lies beneath all the views added to root after it.
  View* bg = ShellKit::Stretch(root, "Background");
  ShellKit::AddImage(bg, "Textures/Backgrounds/game");

  View* header = ShellKit::Place(root, "Header", {0.5f, 1}, {1080, 250});
  ShellKit::AddSliced(header, "Textures/UI/header_bar", 0, 10, 0, 24);
  top.score = Panel_Score::Create(root, {0.5f, 1}, {0, -112});
  top.piles = ShellKit::AddButton(root, "ButtonPiles", ShellKit::ButtonStyle::Secondary, {0, 1}, {190, 110}, {28, -66},
                                  "加分卡");
  top.piles.button->onClick.Add(std::move(onPiles));
  top.setting = ShellKit::AddIconButton(root, "ButtonSetting", "Textures/UI/icon_settings", {1, 1}, {96, 96}, {-28, -74});
  top.setting.button->onClick.Add(std::move(onSetting));

  // The rows are stacked by hand: the header ends at 250, the timeline covers 266 to 386, the
  // resources start at 400 and the mode area at 540. Changing one height means shifting the rows
  // below.
  top.timeline = Panel_Timeline::Create(root, {0.5f, 1}, {1040, 120}, {0, -266});
  top.timeline->ref_controller = controller;
  top.res = Panel_Res::Create(root, {0.5f, 1}, 1040, {0, -400});

  top.modeArea = ShellKit::Place(root, "Panel_Mode", {0.5f, 1}, {1000, 1090}, {0, -540});
  return top;
}

// finder is a pointer to member: the caller picks which of the component's line finders is filled.
Prop_AwardsParent* GameScreenTop::BuildAwards(engine::View* layer,
                                              Prop_AwardsParent::ResLineFinder Prop_AwardsParent::*finder) const {
  auto* awards = layer->AddComponent<Prop_AwardsParent>();
  // The lambda copies this handle and not the struct's address, so it still works after the
  // GameScreenTop is gone, and gives null once the panel is.
  engine::Handle<Panel_Res> panel = res;
  awards->*finder = [panel](const std::string& res_id) -> engine::View* {
    Panel_Res* p = panel.Get();
    Prop_Res* line = p ? p->Find(res_id) : nullptr;
    return line ? line->GetView() : nullptr;
  };
  if (score) awards->ref_scoreRect = score->GetView();
  awards->ref_pileRect = piles.view;
  return awards;
}
