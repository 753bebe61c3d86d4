/*
 * Builds the game screen and forwards its life cycle to the controller. A factory registered under
 * the mission path creates the root, puts the screen and its controller on it, and gives the
 * controller its panels. Afterwards the screen itself keeps only the reset flag: ResetGame sets it
 * and loads pictures and music ahead, the next Open starts the run, and Refresh redraws through
 * the controller.
 */
#include "examyear/game/Mission_Game.h"

#include "engine/assets/Assets.h"
#include "examyear/audio/UIAudioManager.h"
#include "examyear/data/GamePath.h"
#include "examyear/game/Controller_Game.h"
#include "examyear/game/GameScreenTop.h"
#include "examyear/modes/Panel_Mode.h"
#include "examyear/modes/Panel_Res.h"
#include "examyear/modes/Panel_Score.h"
#include "examyear/modes/Panel_Task.h"
#include "examyear/modes/Panel_Timeline.h"
#include "examyear/modes/Prop_AwardsParent.h"
#include "examyear/modes/Window_Piles.h"
#include "examyear/modes/Window_TaskPlan.h"
#include "examyear/shell/ShellKit.h"

using engine::View;

Controller_Game* Mission_Game::Con() const { return m_controller.Get(); }

void Mission_Game::Open() {
  MissionBase::Open();
  // The flag is spent here, so opening the screen again without ResetGame leaves the run as it
  // stands.
  if (isReset) {
    if (Controller_Game* c = Con()) c->InitGame();
    isReset = false;
  }
}

void Mission_Game::ResetGame() {
  isReset = true;
  // What the run's first frame shows beyond the screen's own layout: the
  // music, and the pictures of the panels the opening fills (time nodes,
  // resource icons and cells, the cards' subjects). Asked for now, they are
  // decoded, rasterised and uploaded behind the move's cover.
  UIAudioManager::LoadMusicAhead("Game");
  // The returned pictures are dropped; the calls only start the loading before the panels ask for
  // them.
  for (std::string_view folder : {"Textures/TimeNodes", "Textures/Subjects"})
    for (const std::string& path : engine::Assets::ListTextures(folder)) engine::Assets::Texture(path);
  engine::Assets::GetSpriteSet("Sprite Assets/ResIconSpriteAsset");
  for (std::string_view path : {"Textures/UI/timeline_node_current", "Textures/UI/res_slot", "Textures/UI/panel_small"})
    engine::Assets::Texture(path);
}

void Mission_Game::Refresh() {
  if (Controller_Game* c = Con()) c->Refresh();
}

void Mission_Game::RegisterLayout() {
  engine::Assets::RegisterLayout(std::string(GamePath::MissionPath) + std::string(TypeName), [] {
    auto root = std::make_unique<View>(std::string(TypeName));
    root->Rect().Stretch();
    auto* screen = root->AddComponent<Mission_Game>();
    auto* con = root->AddComponent<Controller_Game>();
    screen->m_controller = con;

    // The controller must exist before this call, since the timeline and both buttons are bound to
    // it.
    GameScreenTop top = GameScreenTop::Build(root.get(), con, ShellKit::Call(con, &Controller_Game::OnOpenWindow_Piles),
                                             ShellKit::Call(con, &Controller_Game::OnOpenWindow_Setting));
    con->ref_panelScore = top.score;
    con->ref_panelTimeline = top.timeline;
    con->ref_panelRes = top.res;

    con->ref_panelTask = Panel_Task::Create(root.get(), {0.5f, 0}, {1000, 200}, {0, 60});

    // Created after the top and the task panel, so it draws over them. The mode panel below goes
    // into top.modeArea, not the root, and so stays under this layer too.
    View* award = ShellKit::Stretch(root.get(), "AwardParent");
    con->ref_awardParent = award;

    Prop_AwardsParent* awards = top.BuildAwards(award, &Prop_AwardsParent::m_findResLine);
    con->ref_panelMode = Panel_Mode::Build(top.modeArea, con, awards);
    return root;
  });
}
