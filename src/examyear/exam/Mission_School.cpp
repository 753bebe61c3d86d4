/*
 * Builds the school list screen and connects it to the controller that fills it. The screen itself
 * draws only the grade's star picture; the list, the pager and the province filter belong to the
 * controller, which the layout gives its views and button clicks. Start must be called before
 * Open, since Open takes the run state from it, sets the stars, and then starts and initialises
 * the controller with the same state. Later refreshes go to the controller alone.
 */
#include "examyear/exam/Mission_School.h"

#include "engine/assets/Assets.h"
#include "engine/log/Log.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "examyear/data/GamePath.h"
#include "examyear/exam/Controller_School.h"
#include "examyear/exam/Prop_SchoolItem.h"
#include "examyear/run/GameData.h"
#include "examyear/shell/ShellKit.h"
#include "examyear/ui/Palette.h"
#include "examyear/ui/TypeScale.h"

using engine::TextAlign;
using engine::View;

Controller_School* Mission_School::Con() const { return m_controller.Get(); }

void Mission_School::Open() {
  MissionBase::Open();
  // The base class has already opened the screen at this point, so without a run state it stays up
  // with what the layout put there: no stars and a page text of "1/1".
  if (!m_status) {
    engine::Log::Error("[Mission_School.Open] the school list was opened without a run state.");
    return;
  }
  GameStatus& status = *m_status;
  if (engine::Image* star = ref_gradeStar.Get()) {
    star->sprite = Prop_SchoolItem::LoadRankStar(status.rankStar);
    // The star pictures may differ in size, so the rect is set again from the new sprite; the 400
    // x 72 of the layout holds only until then.
    star->SetNativeSize();
  }
  // Start comes before Init so that Init finds the run state in place.
  if (Controller_School* c = Con()) {
    c->Start(status);
    c->Init();
  }
}

void Mission_School::Refresh() {
  // The star picture is not loaded again here: a changed grade appears in the banner only at the
  // next Open.
  if (Controller_School* c = Con()) c->Refresh();
}

void Mission_School::RegisterLayout() {
  engine::Assets::RegisterLayout(std::string(GamePath::MissionPath) + std::string(TypeName), [] {
    auto root = std::make_unique<View>(std::string(TypeName));
    root->Rect().Stretch();
    auto* screen = root->AddComponent<Mission_School>();
    auto* con = root->AddComponent<Controller_School>();
    screen->m_controller = con;

    // A called screen leaves the screen below it shown (the layer's first
    // screen is never hidden): the background takes the taps that would
    // fall through to that screen's buttons.
    ShellKit::AddImage(ShellKit::Stretch(root.get(), "Background"), "Textures/Backgrounds/start")->raycastTarget = true;

    View* header = ShellKit::Place(root.get(), "Header", {0.5f, 1}, {1080, 220});
    ShellKit::AddSliced(header, "Textures/UI/header_bar", 0, 10, 0, 24);
    View* title = ShellKit::Place(header, "Title", {0.5f, 0.5f}, {500, 100}, {0, 8});
    ShellKit::AddLabel(title, "填报志愿", TypeScale::Heading, Palette::Ink, TextAlign::MiddleCenter, true);
    ShellKit::KitButton back = ShellKit::AddIconButton(header, "ButtonReturn", "Textures/UI/icon_back", {0, 0.5f},
                                                       {96, 96}, {40, 8});
    // The cast gives the object pointer the same class as the method, which is declared in
    // MissionBase.
    back.button->onClick.Add(ShellKit::Call(static_cast<MissionBase*>(screen), &MissionBase::OperationReturn));
    ShellKit::KitButton filter = ShellKit::AddButton(header, "ButtonFilter", ShellKit::ButtonStyle::Secondary,
                                                     {1, 0.5f}, {260, 110}, {-28, 8},
                                                     Controller_School::REGION_CAPTION);
    filter.label->fontSize = 38;
    filter.button->onClick.Add(ShellKit::Call(con, &Controller_School::OpenFilterRegion));
    // The button's own label doubles as the region text, so the controller can replace the
    // starting caption.
    con->ref_regionText = filter.label;

    View* banner = ShellKit::Place(root.get(), "Grade", {0.5f, 1}, {980, 110}, {0, -236});
    ShellKit::AddSliced(banner, "Textures/UI/task_panel", 64, 44, 40, 40);
    View* bannerText = ShellKit::Place(banner, "Text", {0, 0.5f}, {420, 80}, {80, 4});
    ShellKit::AddLabel(bannerText, "你的成绩可以报考", 38, Palette::Ink, TextAlign::MiddleLeft, true);
    View* star = ShellKit::Place(banner, "Star", {1, 0.5f}, {400, 72}, {-40, 4});
    engine::Image* starImage = star->AddComponent<engine::Image>();
    starImage->raycastTarget = false;
    screen->ref_gradeStar = starImage;

    // Five school lines of 236 take 1180 of the 1260 height, which leaves 80 for the four gaps
    // between them. A change to the page size or the line height must be checked against this.
    View* list = ShellKit::Place(root.get(), "SchoolsParent", {0.5f, 1}, {980, 1260}, {0, -372});
    con->ref_schoolsParent = list;

    View* pager = ShellKit::Place(root.get(), "Pager", {0.5f, 0}, {1000, 150}, {0, 40});
    ShellKit::KitButton last = ShellKit::AddButton(pager, "ButtonLast", ShellKit::ButtonStyle::Secondary, {0, 0.5f},
                                                   {300, 120}, {0, 0}, "上一页");
    last.button->onClick.Add(ShellKit::Call(con, &Controller_School::PageLast));
    ShellKit::KitButton next = ShellKit::AddButton(pager, "ButtonNext", ShellKit::ButtonStyle::Secondary, {1, 0.5f},
                                                   {300, 120}, {0, 0}, "下一页");
    next.button->onClick.Add(ShellKit::Call(con, &Controller_School::PageNext));
    View* page = ShellKit::Place(pager, "PageText", {0.5f, 0.5f}, {300, 110}, {0, 4});
    ShellKit::AddSliced(page, "Textures/UI/toast", 56, 50, 56, 56);
    con->ref_pageText = ShellKit::AddLabel(ShellKit::Stretch(page, "Text"), "1/1", TypeScale::Button, Palette::White,
                                           TextAlign::MiddleCenter, true);

    // The filter panel: a dimmed cover and the side bar at the right edge.
    View* panel = ShellKit::Stretch(root.get(), "FilterRegion");
    engine::Image* cover = ShellKit::AddColor(panel, Palette::Ink, true);
    cover->color.a = 0.55f;
    engine::Button* coverButton = panel->AddComponent<engine::Button>();
    // The button sits on the panel itself and uses the dimmed cover as its graphic, so the whole
    // cover is the area that closes the filter.
    coverButton->targetGraphic = cover;
    coverButton->onClick.Add(ShellKit::Call(con, &Controller_School::CloseFilterRegion));
    con->ref_filterRegionTransf = panel;
    View* holder = ShellKit::Place(panel, "Holder", {1, 0.5f}, {400, 1920});
    // Place gave a fixed height; these anchors tie the holder to the top and bottom of the panel
    // instead. On a stretched axis sizeDelta is added to the parent's size, so it must be 0:
    // leaving 1920 would make the holder 1920 taller than the panel. The width stays 400.
    holder->Rect().anchorMin = {1, 0};
    holder->Rect().anchorMax = {1, 1};
    holder->Rect().sizeDelta = {400, 0};
    // The bar fills the holder and moves relative to it, so x 0 is fully in, and SIDE_BAR_OUT_X,
    // equal to the holder's width, is just past the right edge.
    View* bar = ShellKit::Stretch(holder, "SideBar");
    engine::Image* plate = ShellKit::AddColor(bar, Palette::Sand, true);
    (void)plate;
    View* edge = ShellKit::Place(bar, "Edge", {0, 0.5f}, {8, 1920});
    edge->Rect().anchorMin = {0, 0};
    edge->Rect().anchorMax = {0, 1};
    edge->Rect().sizeDelta = {8, 0};
    ShellKit::AddColor(edge, Palette::Sunrise, false);
    View* barTitle = ShellKit::Place(bar, "Title", {0.5f, 1}, {360, 80}, {0, -16});
    ShellKit::AddLabel(barTitle, "选择省份", TypeScale::Body, Palette::Ink, TextAlign::MiddleCenter, true);
    View* options = ShellKit::Place(bar, "OptionsParent", {0.5f, 1}, {340, 1800}, {4, -104});
    con->ref_optionsParent = options;
    con->ref_regionSideBar = bar;
    // The panel starts hidden; otherwise its cover would take the taps meant for the list.
    panel->SetActive(false);
    return root;
  });
}
