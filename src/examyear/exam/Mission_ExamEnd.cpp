/*
 * Builds the exam result screen in code and passes its opening and refreshing on to the controller
 * that sits beside it on the root view. RegisterLayout stores a builder under the screen's path;
 * when it runs, it creates the views and puts those the controller works on into the controller's
 * handles. The figures start as empty labels, so they have nothing to show until Open has given
 * the controller the run state and refreshed it. The buttons call the controller directly and do
 * not pass through this class.
 */
#include "examyear/exam/Mission_ExamEnd.h"

#include "engine/assets/Assets.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "examyear/data/GamePath.h"
#include "examyear/exam/Controller_ExamEnd.h"
#include "examyear/modes/Panel_Res.h"
#include "examyear/run/GameData.h"
#include "examyear/shell/ShellKit.h"
#include "examyear/ui/Palette.h"
#include "examyear/ui/TypeScale.h"

using engine::TextAlign;
using engine::Vec2;
using engine::View;

Controller_ExamEnd* Mission_ExamEnd::Con() const { return m_controller.Get(); }

void Mission_ExamEnd::Open() {
  MissionBase::Open();
  // InitRes and Refresh take no arguments, so Start must hand over the run state before either of
  // them runs. Without a controller the screen still opens, with its figures blank.
  if (Controller_ExamEnd* c = Con()) {
    c->Start(GameData::Status());
    c->InitRes();
    c->Refresh();
  }
}

void Mission_ExamEnd::Refresh() {
  if (Controller_ExamEnd* c = Con()) c->Refresh();
}

namespace {
// A figure of the score sheet: its caption over its value.
engine::Label* AddFigure(View* parent, std::string name, std::string caption, Vec2 position, engine::Color color) {
  // Caption and value take 50 and 90 of the box's 150 height. The caption is fixed here, while the
  // value label is returned empty for the caller to keep and fill.
  View* box = ShellKit::Place(parent, std::move(name), {0.5f, 1}, {360, 150}, position);
  View* cap = ShellKit::Place(box, "Caption", {0.5f, 1}, {360, 50});
  ShellKit::AddLabel(cap, caption, TypeScale::Hint, Palette::InkSoft, TextAlign::MiddleCenter);
  View* value = ShellKit::Place(box, "Value", {0.5f, 0}, {360, 90}, {0, 6});
  return ShellKit::AddLabel(value, "", 64, color, TextAlign::MiddleCenter, true);
}
}  // namespace

void Mission_ExamEnd::RegisterLayout() {
  // The builder captures nothing and makes a new tree on each run, so two copies of the screen
  // share no views.
  engine::Assets::RegisterLayout(std::string(GamePath::MissionPath) + std::string(TypeName), [] {
    auto root = std::make_unique<View>(std::string(TypeName));
    root->Rect().Stretch();
    auto* screen = root->AddComponent<Mission_ExamEnd>();
    auto* con = root->AddComponent<Controller_ExamEnd>();
    // Con() reads this handle; while it is empty, Open and Refresh skip the controller.
    screen->m_controller = con;

    // A called screen leaves the screen below it shown (the layer's first
    // screen is never hidden): the background takes the taps that would
    // fall through to that screen's buttons.
    ShellKit::AddImage(ShellKit::Stretch(root.get(), "Background"), "Textures/Backgrounds/exam")->raycastTarget = true;

    View* header = ShellKit::Place(root.get(), "Header", {0.5f, 1}, {1080, 220});
    ShellKit::AddSliced(header, "Textures/UI/header_bar", 0, 10, 0, 24);
    View* title = ShellKit::Place(header, "Title", {0.5f, 0.5f}, {900, 100}, {0, 8});
    ShellKit::AddLabel(title, "高考成绩单", 64, Palette::Ink, TextAlign::MiddleCenter, true);

    View* sheet = ShellKit::Place(root.get(), "Sheet", {0.5f, 1}, {960, 1080}, {0, -250});
    ShellKit::AddSliced(sheet, "Textures/UI/panel", 64, 64, 64, 76);
    View* scoreCap = ShellKit::Place(sheet, "ScoreCaption", {0.5f, 1}, {600, 56}, {0, -60});
    ShellKit::AddLabel(scoreCap, "我的总分", TypeScale::Body, Palette::InkSoft, TextAlign::MiddleCenter);
    View* score = ShellKit::Place(sheet, "MyScore", {0.5f, 1}, {600, 200}, {-30, -112});
    con->ref_myScore = ShellKit::AddLabel(score, "", 180, Palette::Sunrise, TextAlign::MiddleCenter, true);
    View* unit = ShellKit::Place(sheet, "ScoreUnit", {0.5f, 1}, {100, 80}, {230, -220});
    ShellKit::AddLabel(unit, "分", 56, Palette::InkSoft, TextAlign::MiddleLeft, true);
    View* star = ShellKit::Place(sheet, "RankStar", {0.5f, 1}, {400, 72}, {0, -340});
    engine::Image* starImage = star->AddComponent<engine::Image>();
    starImage->raycastTarget = false;
    con->ref_rankStar = starImage;

    View* rule = ShellKit::Place(sheet, "Rule", {0.5f, 1}, {820, 4}, {0, -448});
    ShellKit::AddColor(rule, Palette::Mist, false);
    // Boxes 360 wide centred at -200 and 200 leave a gap of 40 and span -380 to 380 on the 960
    // sheet. Rows are 180 apart, which leaves 30 between boxes 150 high.
    con->ref_univLine = AddFigure(sheet, "UnivLine", "本科线", {-200, -480}, Palette::Ink);
    con->ref_collLine = AddFigure(sheet, "CollLine", "专科线", {200, -480}, Palette::Ink);
    con->ref_provinceIndex = AddFigure(sheet, "ProvinceIndex", "全省排名", {-200, -660}, Palette::Sunrise);
    con->ref_samePeople = AddFigure(sheet, "SamePeople", "同分人数", {200, -660}, Palette::Ink);
    View* rule2 = ShellKit::Place(sheet, "Rule2", {0.5f, 1}, {820, 4}, {0, -836});
    ShellKit::AddColor(rule2, Palette::Mist, false);
    View* resCap = ShellKit::Place(sheet, "ResCaption", {0.5f, 1}, {600, 50}, {0, -856});
    ShellKit::AddLabel(resCap, "这一年的积累", TypeScale::Hint, Palette::InkSoft, TextAlign::MiddleCenter);
    Panel_Res* res = Panel_Res::Create(sheet, {0.5f, 1}, 1040, {0, -910});
    // The scale shrinks the panel as a whole and leaves its inner layout alone: 1040 x 0.84 is
    // about 874, inside the 960 sheet, where the full width would stick out by 40 on either side.
    res->GetView()->Rect().localScale = {0.84f, 0.84f, 1};  // nine cells on the sheet
    con->ref_panelRes = res;

    // Two buttons 440 wide, centred at -240 and 240, reach from -460 to 460, the same 920 as the
    // application button.
    ShellKit::KitButton piles = ShellKit::AddButton(root.get(), "ButtonPiles", ShellKit::ButtonStyle::Secondary,
                                                    {0.5f, 0}, {440, 130}, {-240, 390}, "我的加分卡");
    piles.button->onClick.Add(ShellKit::Call(con, &Controller_ExamEnd::OnOpenWindow_Piles));
    ShellKit::KitButton retake = ShellKit::AddButton(root.get(), "ButtonRetake", ShellKit::ButtonStyle::Ad, {0.5f, 0},
                                                     {440, 130}, {240, 390}, "复读高四");
    retake.button->onClick.Add(ShellKit::Call(con, &Controller_ExamEnd::ButtonRetake));
    con->ref_buttonRetake = retake.view;
    ShellKit::KitButton apply = ShellKit::AddButton(root.get(), "ButtonApplication", ShellKit::ButtonStyle::Primary,
                                                    {0.5f, 0}, {920, 150}, {0, 200}, "填报志愿");
    apply.button->onClick.Add(ShellKit::Call(con, &Controller_ExamEnd::ButtonApplication));
    return root;
  });
}
