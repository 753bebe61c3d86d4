/*
 * Builds the tutorial screen and starts a new tutorial whenever it opens. The registered layout
 * function puts screen and controller on one root view, then hands the controller its panels,
 * awards and mode views through handles. Open relies on that wiring, because InitGame skips panels
 * whose handle is not set.
 */
#include "examyear/tutorial/Mission_Tutorial.h"

#include "engine/assets/Assets.h"
#include "examyear/data/GamePath.h"
#include "examyear/game/GameScreenTop.h"
#include "examyear/modes/Panel_Mode.h"
#include "examyear/modes/Panel_Res.h"
#include "examyear/modes/Panel_Score.h"
#include "examyear/modes/Panel_Timeline.h"
#include "examyear/modes/Prop_AwardsParent.h"
#include "examyear/shell/ShellKit.h"
#include "examyear/tutorial/Controller_Tutorial.h"
#include "examyear/tutorial/ModeEndTuto.h"
#include "examyear/tutorial/ModeTutorial.h"

using engine::View;

Controller_Tutorial* Mission_Tutorial::Con() const { return m_controller.Get(); }

void Mission_Tutorial::Open() {
  MissionBase::Open();
  if (Controller_Tutorial* c = Con()) c->InitGame();
}

void Mission_Tutorial::RegisterLayout() {
  engine::Assets::RegisterLayout(std::string(GamePath::MissionPath) + std::string(TypeName), [] {
    auto root = std::make_unique<View>(std::string(TypeName));
    root->Rect().Stretch();
    auto* screen = root->AddComponent<Mission_Tutorial>();
    auto* con = root->AddComponent<Controller_Tutorial>();
    screen->m_controller = con;

    // The controller already exists here because both button callbacks are bound to it.
    GameScreenTop top =
        GameScreenTop::Build(root.get(), con, ShellKit::Call(con, &Controller_Tutorial::OnOpenWindow_Piles),
                             ShellKit::Call(con, &Controller_Tutorial::OnOpenWindow_Setting));
    con->ref_panelScore = top.score;
    con->ref_panelTimeline = top.timeline;
    con->ref_panelRes = top.res;
    View* modeArea = top.modeArea;

    View* award = ShellKit::Stretch(root.get(), "AwardParent");
    Prop_AwardsParent* awards = top.BuildAwards(award, &Prop_AwardsParent::m_findResLineTutorial);
    con->ref_awardParent = awards;

    std::vector<ModeBase*> modes;
    for (const TutorialScript::View& view : TutorialScript::Views) {
      // One view per scripted entry; each gets the controller, without which its slots would be
      // dealt null cards.
      ModeTutorial* m = ModeTutorial::Create(modeArea, view);
      m->m_controllerTutorial = con;
      modes.push_back(m);
    }
    ModeEndTuto* end = ModeEndTuto::Create(modeArea);
    end->m_controllerTutorial = con;
    modes.push_back(end);
    // Built last, as it takes the awards and the complete mode list, with the closing view at the
    // end.
    con->ref_panelMode = Panel_Mode::Build(modeArea, con, awards, modes);
    return root;
  });
}
