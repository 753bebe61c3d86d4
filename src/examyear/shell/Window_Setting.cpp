/*
 * Shows the settings panel: a sound switch, the records, the store page and the way back to the
 * title. Each row's button calls one OnFunc method or OnReturnTitle, which hands the work to the
 * audio manager, a director or the platform. The sound row only mirrors the audio manager's
 * switch, so Open reads it afresh each time. RegisterLayout fixes the row order that
 * SetReturnTitle and the child order that ShowSound rely on.
 */
#include "examyear/shell/Window_Setting.h"

#include "engine/assets/Assets.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "examyear/audio/UIAudioManager.h"
#include "examyear/data/GamePath.h"
#include "examyear/data/Settings.h"
#include "examyear/shell/ShellKit.h"
#include "examyear/ui/Palette.h"
#include "examyear/ui/TypeScale.h"
#include "examyear/shell/MissionDirector.h"
#include "examyear/shell/WindowDirector.h"

using engine::TextAlign;
using engine::Vec2;
using engine::View;

// Shows or hides the last row and sizes the panel to match. Open turns the row on, so a caller
// that wants it hidden has to call this after Open has run.
void Window_Setting::SetReturnTitle(bool state) {
  if (View* v = ref_returnTitle.Get()) v->SetActive(state);
  // The panel ends under its last row.
  if (View* panel = ref_panel.Get()) panel->SetSize({PANEL_WIDTH, state ? PANEL_HEIGHT : PANEL_HEIGHT - ROW_STEP});
}

void Window_Setting::OnCloseWindow() { WindowDirector::s()->Close<Window_Setting>(false); }

// Both targets live above the shell: they are opened by name, and one whose
// layout is not registered is logged and refused by the director.
void Window_Setting::OnReturnTitle() {
  // The leave handler runs only once the change of screen has been accepted; after a refusal the
  // game goes on untouched.
  if (!MissionDirector::s()->Goto(TITLE_SCREEN)) return;
  if (const std::function<void()>& leave = LeaveGameHandler()) leave();
}

// Returns a reference to one handler shared by the whole program, so code above the shell can
// assign it without this window knowing that code. It starts empty, which is why the caller tests
// it.
std::function<void()>& Window_Setting::LeaveGameHandler() {
  static std::function<void()> handler;
  return handler;
}

// The settings window is not closed here; the records open as a second window.
void Window_Setting::OnFuncHighScore() { WindowDirector::s()->Open(RECORD_WINDOW); }

void Window_Setting::OnFuncAbout() {
  std::string url = Settings::GetString(STORE_URL_SETTING, "");
  // A missing setting and an empty one both come back as an empty string and end here with a
  // warning.
  if (url.empty()) {
    engine::Log::Warning("[Window_Setting.OnFuncAbout] the setting " + std::string(STORE_URL_SETTING) +
                         " is missing.");
    return;
  }
  std::string error;
  // A failed open is only logged; the window stays as it was.
  if (!engine::Platform::OpenURL(url, &error)) engine::Log::Error("[Window_Setting.OnFuncAbout] " + error);
}

void Window_Setting::OnFuncSound() {
  UIAudioManager* audio = UIAudioManager::s();
  // The old state is read once, so the switch and the row get the same new value.
  bool old = audio->Active();
  audio->SetActive(!old);
  ShowSound(!old);
}

void Window_Setting::ShowSound(bool on) {
  // Child 1 is the "On" picture and child 0 the "Off" one, in the order RegisterLayout adds them.
  if (ChildrenHiding* icon = ref_volumn.Get()) icon->SetChild(on ? 1 : 0);
  if (engine::Label* l = ref_volumnText.Get()) l->SetText(on ? SOUND_ON_TEXT : SOUND_OFF_TEXT);
}

void Window_Setting::Open() {
  // Undoes an earlier SetReturnTitle(false), since the instance is reused between openings.
  SetReturnTitle(true);
  // The switch may have changed elsewhere (the title's sound button), and a
  // window rebuilt after a screen change starts from its layout: the row
  // shows the switch as it is.
  ShowSound(UIAudioManager::s()->Active());
  WindowNormal::Open();
  PlayOpenSound();
}

void Window_Setting::RegisterLayout() {
  engine::Assets::RegisterLayout(std::string(GamePath::WindowPath) + std::string(TypeName), [] {
    ShellKit::WindowFrame f = ShellKit::BuildWindowFrame(std::string(TypeName), {PANEL_WIDTH, PANEL_HEIGHT});
    Window_Setting* w = f.root->AddComponent<Window_Setting>();
    w->m_btnBlank = f.blank;
    w->m_content = f.content;
    w->ref_panel = f.panel;
    View* title = ShellKit::Place(f.panel, "Title", {0.5f, 1}, {600, 90}, {0, -60});
    ShellKit::AddLabel(title, "设置", TypeScale::Heading, Palette::Ink, TextAlign::MiddleCenter, true);
    ShellKit::KitButton close =
        ShellKit::AddIconButton(f.panel, "ButtonClose", "Textures/UI/button_close", {1, 1}, {96, 96}, {-36, -36});
    close.button->onClick.Add(ShellKit::Call(w, &Window_Setting::OnCloseWindow));

    // Four rows: sound, records, about, back to the title.
    const Vec2 rowSize{640, 130};
    // Rows are anchored to the panel's top edge and go down by one step each: -200, then -200 -
    // step, and so on to -200 - 3 * step. The return row has to stay last, because SetReturnTitle
    // shortens the panel by exactly one step at the bottom.
    const float firstY = -200, step = ROW_STEP;
    ShellKit::KitButton sound = ShellKit::AddButton(f.panel, "ButtonSound", ShellKit::ButtonStyle::Secondary,
                                                    {0.5f, 1}, rowSize, {0, firstY}, SOUND_ON_TEXT);
    sound.button->onClick.Add(ShellKit::Call(w, &Window_Setting::OnFuncSound));
    // Moves the label to the right to make room for the icon, which covers x 40 to 124 of the row.
    sound.label->GetView()->Rect().anchoredPosition.x = 40;
    View* icon = ShellKit::Place(sound.view, "Volumn", {0, 0.5f}, {84, 84}, {40, 7});
    // "Off" has to be added before "On": ShowSound picks them by index.
    ShellKit::AddImage(ShellKit::Stretch(icon, "Off"), "Textures/UI/icon_sound_off");
    ShellKit::AddImage(ShellKit::Stretch(icon, "On"), "Textures/UI/icon_sound_on");
    ChildrenHiding* volumn = icon->AddComponent<ChildrenHiding>();
    // Matches the label's starting text; Open then sets both from the real switch.
    volumn->SetChild(1);
    w->ref_volumn = volumn;
    w->ref_volumnText = sound.label;

    ShellKit::KitButton record = ShellKit::AddButton(f.panel, "ButtonHighScore", ShellKit::ButtonStyle::Secondary,
                                                     {0.5f, 1}, rowSize, {0, firstY - step}, "最高纪录");
    record.button->onClick.Add(ShellKit::Call(w, &Window_Setting::OnFuncHighScore));
    ShellKit::KitButton about = ShellKit::AddButton(f.panel, "ButtonAbout", ShellKit::ButtonStyle::Secondary,
                                                    {0.5f, 1}, rowSize, {0, firstY - 2 * step}, "关于游戏");
    about.button->onClick.Add(ShellKit::Call(w, &Window_Setting::OnFuncAbout));
    ShellKit::KitButton back = ShellKit::AddButton(f.panel, "ButtonReturnTitle", ShellKit::ButtonStyle::Primary,
                                                   {0.5f, 1}, rowSize, {0, firstY - 3 * step}, "返回标题");
    back.button->onClick.Add(ShellKit::Call(w, &Window_Setting::OnReturnTitle));
    w->ref_returnTitle = back.view;
    return std::move(f.root);
  });
}
