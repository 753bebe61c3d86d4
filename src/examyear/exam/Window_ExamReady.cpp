/*
 * Shows the student's name and avatar from the run state and hands over to the progress window
 * when the button is pressed. RegisterLayout stores a builder under the window path plus the type
 * name; that builder creates the view tree, sets the references Open writes through and binds the
 * button. Open reads the state again on each opening, so the layout itself holds no student data.
 */
#include "examyear/exam/Window_ExamReady.h"

#include "engine/assets/Assets.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "examyear/audio/UIAudioManager.h"
#include "examyear/data/GamePath.h"
#include "examyear/exam/ExamLook.h"
#include "examyear/exam/Window_ExamProgress.h"
#include "examyear/run/GameData.h"
#include "examyear/shell/ShellKit.h"
#include "examyear/shell/WindowDirector.h"
#include "examyear/ui/Palette.h"
#include "examyear/ui/TypeScale.h"

using engine::TextAlign;
using engine::View;

void Window_ExamReady::Open() {
  WindowNormal::Open();
  const GameStatus& s = GameData::Status();
  // Each reference is tested before use, so a layout that leaves one unset loses that field and
  // the rest of the window still fills.
  if (engine::Label* l = ref_name.Get()) l->SetText(s.playerName);
  if (engine::Image* i = ref_profile.Get()) i->sprite = ExamLook::LoadAvatar(s.profilePath, "Window_ExamReady.Open");
  PlayOpenSound();
}

void Window_ExamReady::ButtonClick() {
  WindowDirector* d = WindowDirector::s();
  d->Close<Window_ExamReady>(false);
  d->Open<Window_ExamProgress>();
  // The stop comes after the progress window is opened, so it also cuts sounds started up to then,
  // and before "Clock", which it would otherwise silence.
  UIAudioManager::s()->StopAllSounds();
  UIAudioManager::PlaySound("Clock");
}

void Window_ExamReady::RegisterLayout() {
  engine::Assets::RegisterLayout(std::string(GamePath::WindowPath) + std::string(TypeName), [] {
    ShellKit::WindowFrame f = ShellKit::BuildWindowFrame(std::string(TypeName), {860, 1080});
    Window_ExamReady* w = f.root->AddComponent<Window_ExamReady>();
    w->m_btnBlank = f.blank;
    w->m_content = f.content;
    View* title = ShellKit::Place(f.panel, "Title", {0.5f, 1}, {760, 90}, {0, -60});
    ShellKit::AddLabel(title, "准考证", TypeScale::Heading, Palette::Ink, TextAlign::MiddleCenter, true);
    View* rule = ShellKit::Place(f.panel, "Rule", {0.5f, 1}, {640, 4}, {0, -160});
    ShellKit::AddColor(rule, Palette::Mist, false);
    w->ref_profile = ExamLook::AddAvatarFrame(f.panel, {0.5f, 1}, 280, {0, -200});
    View* caption = ShellKit::Place(f.panel, "NameCaption", {0.5f, 1}, {640, 50}, {0, -540});
    ShellKit::AddLabel(caption, "考生姓名", TypeScale::Hint, Palette::Slate, TextAlign::MiddleCenter);
    View* name = ShellKit::Place(f.panel, "Name", {0.5f, 1}, {700, 90}, {0, -592});
    w->ref_name = ShellKit::AddLabel(name, "", 64, Palette::Ink, TextAlign::MiddleCenter, true);
    View* line = ShellKit::Place(f.panel, "Text", {0.5f, 1}, {700, 130}, {0, -700});
    ShellKit::AddLabel(line, "高考就要开始了\n沉着冷静，发挥出最好的水平", 38, Palette::InkSoft,
                       TextAlign::MiddleCenter);
    ShellKit::KitButton go = ShellKit::AddButton(f.panel, "ButtonClick", ShellKit::ButtonStyle::Primary, {0.5f, 0},
                                                 {460, 130}, {0, 70}, "开始答题");
    go.button->onClick.Add(ShellKit::Call(w, &Window_ExamReady::ButtonClick));
    // A return does not move a member of a local on its own, so std::move is what passes the root
    // on to the caller.
    return std::move(f.root);
  });
}
