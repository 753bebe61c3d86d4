/*
 * Shows the stored best run, or an empty state when there is none, by switching between two child
 * views. Open brings the window to the front and calls Refresh, which reads the save and fills the
 * labels. The switch works by child index, so Refresh and RegisterLayout must agree on the order:
 * "Empty" is 0 and "Record" is 1. The avatar lies outside both children and is therefore set in
 * either case.
 */
#include "examyear/exam/Window_Highscore.h"

#include "engine/assets/Assets.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "examyear/audio/UIAudioManager.h"
#include "examyear/data/GamePath.h"
#include "examyear/data/ResourceManager.h"
#include "examyear/exam/ExamLook.h"
#include "examyear/run/GameData.h"
#include "examyear/shell/ShellKit.h"
#include "examyear/shell/WindowDirector.h"
#include "examyear/ui/ChildrenHiding.h"
#include "examyear/ui/Palette.h"
#include "examyear/ui/TypeScale.h"

using engine::TextAlign;
using engine::View;

void Window_Highscore::Open() {
  // Opened over the settings window: a window built earlier would sit
  // under it, as the window layer keeps its windows in creation order.
  GetView()->SetAsLastSibling();
  WindowNormal::Open();
  // The window may have been built before the latest run was recorded, so the values are read from
  // the save on every opening.
  Refresh();
  PlayOpenSound();
}

// Can be called repeatedly: each branch sets the state, the avatar and all three labels, so
// nothing from an earlier call remains. References that are not set are skipped.
void Window_Highscore::Refresh() {
  const Save_Status& save = GameData::GetSave<Save_Status>().Data;
  ChildrenHiding* state = ref_windowState.Get();
  engine::Image* profile = ref_profile.Get();
  engine::Label *name = ref_name.Get(), *score = ref_score.Get(), *school = ref_school.Get();
  // The flag decides, not the score, so a recorded run with a score of 0 still shows as a record.
  if (save.record_completed) {
    if (state) state->SetChild(1);
    if (profile) profile->sprite = ExamLook::LoadAvatar(save.record_profilePath, "Window_Highscore.Refresh");
    // A stored score of 612 is shown as "612分".
    if (score) score->SetText(std::to_string(save.record_score) + "分");
    if (name) name->SetText(save.record_name);
    if (school) school->SetText(save.record_schoolName);
  } else {
    if (state) state->SetChild(0);
    // No record means no stored avatar path to load, so the default picture is named directly.
    if (profile) profile->sprite = ResourceManager::LoadProfile("ui_profile_default");
    // The labels sit in the hidden "Record" child, but are emptied as well so that they do not
    // keep the text of an earlier record.
    for (engine::Label* l : {score, name, school})
      if (l) l->SetText("");
  }
}

void Window_Highscore::OnReturn() { WindowDirector::s()->Close<Window_Highscore>(false); }

void Window_Highscore::RegisterLayout() {
  engine::Assets::RegisterLayout(std::string(GamePath::WindowPath) + std::string(TypeName), [] {
    ShellKit::WindowFrame f = ShellKit::BuildWindowFrame(std::string(TypeName), {860, 1020});
    Window_Highscore* w = f.root->AddComponent<Window_Highscore>();
    w->m_btnBlank = f.blank;
    w->m_content = f.content;
    View* title = ShellKit::Place(f.panel, "Title", {0.5f, 1}, {600, 90}, {0, -60});
    ShellKit::AddLabel(title, "最高纪录", TypeScale::Heading, Palette::Ink, TextAlign::MiddleCenter, true);
    ShellKit::KitButton close = ShellKit::AddIconButton(f.panel, "ButtonClose", "Textures/UI/button_close", {1, 1},
                                                        {96, 96}, {-36, -36});
    close.button->onClick.Add(ShellKit::Call(w, &Window_Highscore::OnReturn));
    // Placed on the panel and not inside "WindowState", so switching the state never hides the
    // avatar.
    w->ref_profile = ExamLook::AddAvatarFrame(f.panel, {0.5f, 1}, 260, {0, -180});

    View* states = ShellKit::Place(f.panel, "WindowState", {0.5f, 1}, {780, 460}, {0, -500});
    // Creation order matters here: this first child gets index 0 and "Record" below gets index 1.
    // A view inserted before either would shift the numbers Refresh uses.
    View* empty = ShellKit::Stretch(states, "Empty");
    View* emptyText = ShellKit::Place(empty, "Text", {0.5f, 1}, {720, 200}, {0, -40});
    ShellKit::AddLabel(emptyText, "还没有纪录\n参加一次高考，成绩会留在这里", TypeScale::Body, Palette::Slate,
                       TextAlign::MiddleCenter);
    View* record = ShellKit::Stretch(states, "Record");
    View* score = ShellKit::Place(record, "Score", {0.5f, 1}, {700, 130}, {0, -10});
    w->ref_score = ShellKit::AddLabel(score, "", 110, Palette::Sunrise, TextAlign::MiddleCenter, true);
    View* name = ShellKit::Place(record, "Name", {0.5f, 1}, {700, 80}, {0, -150});
    engine::Label* nameLabel = ShellKit::AddLabel(name, "", 50, Palette::Ink, TextAlign::MiddleCenter, true);
    nameLabel->truncate = true;  // a name longer than the line (an older save's) shows its first line only
    w->ref_name = nameLabel;
    View* rule = ShellKit::Place(record, "Rule", {0.5f, 1}, {560, 4}, {0, -250});
    ShellKit::AddColor(rule, Palette::Mist, false);
    View* schoolCap = ShellKit::Place(record, "SchoolCaption", {0.5f, 1}, {700, 50}, {0, -270});
    ShellKit::AddLabel(schoolCap, "录取院校", TypeScale::Hint, Palette::Slate, TextAlign::MiddleCenter);
    View* school = ShellKit::Place(record, "School", {0.5f, 1}, {720, 80}, {0, -322});
    w->ref_school = ShellKit::AddLabel(school, "", TypeScale::Figure, Palette::Ink, TextAlign::MiddleCenter, true);
    ChildrenHiding* hiding = states->AddComponent<ChildrenHiding>();
    // Called after both children exist, so the window starts in the empty state until Refresh
    // decides.
    hiding->SetChild(0);
    w->ref_windowState = hiding;
    return std::move(f.root);
  });
}
