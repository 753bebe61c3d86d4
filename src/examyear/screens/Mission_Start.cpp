/*
 * Builds the registration form and handles its opening and the way back, while a Controller_Start
 * on the same root holds the form's logic. The layout gives the controller the picture, the name
 * input and the focus groups it updates, and binds the form's buttons straight to its handlers.
 * Building does not prepare a run: ReadyGame has to follow, called by the title or by
 * TakeOverFromTutorial. OperationReturn then picks the way back by tutorial_end.
 */
#include "examyear/screens/Mission_Start.h"

#include "engine/assets/Assets.h"
#include "engine/time/Deferred.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/OpacityGroup.h"
#include "engine/widgets/TextInput.h"
#include "examyear/data/GamePath.h"
#include "examyear/screens/Controller_Start.h"
#include "examyear/screens/Mission_Title.h"
#include "examyear/services/AdDirector.h"
#include "examyear/services/AntiAddictionGate.h"
#include "examyear/shell/MissionDirector.h"
#include "examyear/shell/ShellKit.h"
#include "examyear/ui/Palette.h"
#include "examyear/ui/TypeScale.h"

using engine::TextAlign;
using engine::View;

Controller_Start* Mission_Start::Con() const { return m_controller.Get(); }

void Mission_Start::Open() {
  MissionBase::Open();
  // Asks once per screen object, however often it is opened.
  if (m_adsAsked) return;
  m_adsAsked = true;
  // Deferred so that the SDK's setup does not run inside Open. The director is looked up only when
  // the step runs: it may be absent, and an SDK already set up by then is left alone.
  engine::Deferred::After(this, 0, [] {
    AdDirector* ads = AdDirector::s();
    if (ads && !ads->isInitAdSdk) ads->SetupAdSdk();
  });
}

// Passed on so that the picture follows the profilePath held in the run state.
void Mission_Start::Refresh() {
  MissionBase::Refresh();
  if (Controller_Start* c = Con()) c->Refresh();
}

// ReadyGame without an argument binds the program's run state; the title, in contrast, hands over
// the state it was given itself.
void Mission_Start::TakeOverFromTutorial() {
  TutorialEnd();
  if (Controller_Start* c = Con()) c->ReadyGame();
}

// While tutorial_end is unset, Return goes back to the screen this one was called over. Once it is
// set, the title is opened with a Goto instead, and only on this path is the gate told that the
// game has been left.
void Mission_Start::OperationReturn() {
  if (!tutorial_end) {
    MissionDirector::s()->Return();
    return;
  }
  MissionDirector::s()->Goto<Mission_Title>();
  tutorial_end = false;
  AntiAddictionGate::LeaveGame();
}

namespace {

// A focus choice: a pill with its label, dimmed by its own opacity group.
engine::OpacityGroup* FocusButton(View* parent, const char* name, ShellKit::ButtonStyle style, const char* text,
                                  float x, Controller_Start* con, int focus) {
  ShellKit::KitButton b = ShellKit::AddButton(parent, name, style, {0.5f, 0.5f}, {320, 130}, {x, 0}, text);
  // The tap goes through a handle, so it does nothing once the controller is gone.
  engine::Handle<Controller_Start> h = con;
  b.button->onClick.Add([h, focus] {
    if (Controller_Start* c = h.Get()) c->OnSelectFocus(focus);
  });
  // The group sits on the button's own view, so one alpha dims the pill and its label together.
  // The view owns it; the caller keeps only a handle.
  return b.view->AddComponent<engine::OpacityGroup>();
}

// y is measured from the parent's top edge, so the captions further down the form have larger
// negative values.
engine::Label* Caption(View* parent, const char* name, const char* text, float y) {
  return ShellKit::AddLabel(ShellKit::Place(parent, name, {0.5f, 1}, {720, 56}, {0, y}), text, TypeScale::Hint,
                            Palette::InkSoft, TextAlign::MiddleLeft, true);
}

}  // namespace

void Mission_Start::RegisterLayout() {
  engine::Assets::RegisterLayout(std::string(GamePath::MissionPath) + std::string(TypeName), [] {
    auto root = std::make_unique<View>(std::string(TypeName));
    root->Rect().Stretch();
    auto* screen = root->AddComponent<Mission_Start>();
    // Screen and controller share the root and so live equally long; m_controller is what Con()
    // hands to callers that prepare the run.
    auto* con = root->AddComponent<Controller_Start>();
    screen->m_controller = con;

    // A called screen leaves the screen below it shown (the layer's first
    // screen is never hidden): the background takes the taps that would
    // fall through to that screen's buttons.
    ShellKit::AddImage(ShellKit::Stretch(root.get(), "Background"), "Textures/Backgrounds/start")->raycastTarget = true;

    View* header = ShellKit::Place(root.get(), "Header", {0.5f, 1}, {1080, 220}, {0, 0});
    ShellKit::AddSliced(header, "Textures/UI/header_bar", 0, 10, 0, 24);
    ShellKit::AddLabel(ShellKit::Place(header, "Title", {0.5f, 0.5f}, {700, 90}, {0, 8}), "考生登记",
                       TypeScale::Heading, Palette::Ink, TextAlign::MiddleCenter, true);
    ShellKit::KitButton back =
        ShellKit::AddIconButton(header, "ButtonBack", "Textures/UI/icon_back", {0, 0.5f}, {110, 110}, {40, 8});
    // With the pivot at the left edge, the offset of 40 is the gap to the header's side, and the
    // 110 wide button covers 40 to 150. With a centred pivot it would sit partly in that gap.
    back.view->Rect().pivot = {0, 0.5f};
    back.button->onClick.Add(ShellKit::Call(static_cast<MissionBase*>(screen), &MissionBase::OperationReturn));

    View* form = ShellKit::Place(root.get(), "Form", {0.5f, 0.5f}, {920, 1180}, {0, 10});
    ShellKit::AddSliced(form, "Textures/UI/panel", 64, 64, 64, 76);

    // Avatar: the picture in a Sky ring; tapping it opens the avatar list.
    View* avatar = ShellKit::Place(form, "Avatar", {0.5f, 1}, {320, 320}, {0, -70});
    // Ring, mat and picture are stacked in this order, each smaller than the last: 320, 296 and
    // 280 leave 12 of the ring and 8 of the mat visible on every side.
    ShellKit::AddColor(ShellKit::Place(avatar, "Ring", {0.5f, 0.5f}, {320, 320}), Palette::Sky, false);
    ShellKit::AddColor(ShellKit::Place(avatar, "Mat", {0.5f, 0.5f}, {296, 296}), Palette::Cream, false);
    View* picture = ShellKit::Place(avatar, "ButtonProfile", {0.5f, 0.5f}, {280, 280});
    engine::Image* profile = ShellKit::AddImage(picture, "Textures/Profiles/ui_profile_default");
    // An image ignores taps unless it is a raycast target, and the button on this view depends on
    // them.
    profile->raycastTarget = true;
    picture->AddComponent<engine::Button>()->onClick.Add(ShellKit::Call(con, &Controller_Start::OnRandomProfile));
    con->ref_profile = profile;
    ShellKit::KitButton change = ShellKit::AddButton(form, "ButtonChangeProfile", ShellKit::ButtonStyle::Secondary,
                                                     {0.5f, 1}, {300, 100}, {0, -410}, "更换形象");
    change.button->onClick.Add(ShellKit::Call(con, &Controller_Start::OnRandomProfile));

    // Name: the input and the random-name button beside it.
    Caption(form, "NameCaption", "考生姓名", -540);
    // The row is 760 wide: the field takes 520 from the left and the button 220 from the right,
    // which leaves a gap of 20. The pivots set on both keep them flush with the row's ends.
    View* nameRow = ShellKit::Place(form, "Name", {0.5f, 1}, {760, 110}, {0, -606});
    View* field = ShellKit::Place(nameRow, "NameInput", {0, 0.5f}, {520, 110});
    field->Rect().pivot = {0, 0.5f};
    engine::Image* fieldImage = ShellKit::AddSliced(field, "Textures/UI/input_field", 32, 32, 32, 38);
    fieldImage->raycastTarget = true;
    // The field's labels, made here so that they carry the kit's type; the
    // input finds them by name.
    const float padding = 30;
    for (const char* part : {"Placeholder", "Text"}) {
      View* v = ShellKit::Stretch(field, part);
      // On a stretched view sizeDelta is relative to the parent, so -60 makes the label 460 wide
      // in the 520 field, 30 in from each side.
      v->Rect().sizeDelta = {-2 * padding, 0};
      const bool text = std::string_view(part) == "Text";
      engine::Label* l = ShellKit::AddLabel(v, "", text ? TypeScale::Button : TypeScale::Body,
                                            text ? Palette::Ink : Palette::Slate, TextAlign::MiddleLeft, text);
      // A name stays on one line; wrapping would push it out of the 110 high field.
      l->wrap = false;
    }
    auto* input = field->AddComponent<engine::TextInput>();
    input->characterLimit = Controller_Start::NAME_LIMIT;
    // The same value as the labels' inset, so that the input's own measure agrees with where the
    // text is drawn.
    input->padding = padding;
    // Relies on the child made in the loop above, so the name has to be changed in both places.
    field->Find("Placeholder")->GetComponent<engine::Label>()->SetText("请输入姓名");
    con->ref_nameInput = input;
    ShellKit::KitButton random = ShellKit::AddButton(nameRow, "ButtonRandomName", ShellKit::ButtonStyle::Secondary,
                                                     {1, 0.5f}, {220, 110}, {0, 0}, "随机");
    random.view->Rect().pivot = {1, 0.5f};
    random.button->onClick.Add(ShellKit::Call(con, &Controller_Start::OnRandomName));

    // Focus: humanities (0) and science (1); the chosen one is opaque.
    Caption(form, "FocusCaption", "选科方向", -760);
    // The two 320 wide pills are centred at -200 and 200, so they span -360 to -40 and 40 to 360:
    // a gap of 80 between them and 20 to each end of the row.
    View* focus = ShellKit::Place(form, "Focus", {0.5f, 1}, {760, 130}, {0, -826});
    con->ref_focusHumanityGroup = FocusButton(focus, "FocusHumanity", ShellKit::ButtonStyle::Primary, "文科", -200,
                                              con, Controller_Start::FOCUS_HUMANITY);
    con->ref_focusScienceGroup = FocusButton(focus, "FocusScience", ShellKit::ButtonStyle::Secondary, "理科", 200,
                                             con, Controller_Start::FOCUS_SCIENCE);
    // Matches the science default before ReadyGame has run; from then on ShowFocus sets both
    // alphas.
    con->ref_focusHumanityGroup->alpha = Controller_Start::FOCUS_DIM_ALPHA;

    ShellKit::AddLabel(ShellKit::Place(form, "Hint", {0.5f, 0}, {760, 60}, {0, 70}),
                       "选好形象、填好姓名，就可以开始高三了", TypeScale::Label, Palette::Slate);

    // Hangs on the root and not on the form, anchored to the bottom edge, so its distance from
    // that edge stays 130 on screens of any height.
    ShellKit::KitButton start = ShellKit::AddButton(root.get(), "ButtonStart", ShellKit::ButtonStyle::Primary,
                                                    {0.5f, 0}, {560, 150}, {0, 130}, "开始高三");
    // The button stays active while the form is incomplete; OnStartExam does the checks and tells
    // the player what is missing.
    start.button->onClick.Add(ShellKit::Call(con, &Controller_Start::OnStartExam));
    return root;
  });
}
