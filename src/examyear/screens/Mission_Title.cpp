/*
 * Builds the title screen as a tree of views and connects its buttons to Controller_Title, which
 * receives all the clicks. RegisterLayout stores a builder under the screen's path; when the
 * builder runs, it puts the screen and the controller on the same root, copies settings into the
 * controller and hands it references to the parts that change. Open later starts the controller
 * through m_controller. Children are drawn in the order they are created, so the full-screen tap
 * area has to come before the buttons that lie over it.
 */
#include "examyear/screens/Mission_Title.h"

#include "engine/assets/Assets.h"
#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "examyear/data/GamePath.h"
#include "examyear/data/Settings.h"
#include "examyear/screens/Controller_Title.h"
#include "examyear/services/AntiAddictionGate.h"
#include "examyear/shell/ShellKit.h"
#include "examyear/ui/ChildrenHiding.h"
#include "examyear/ui/Palette.h"
#include "examyear/ui/TypeScale.h"

using engine::TextAlign;
using engine::Vec2;
using engine::View;

Controller_Title* Mission_Title::Con() const { return m_controller.Get(); }

// The base opening runs before InitTitle, so the controller starts on a screen that is already
// open. With an empty controller handle the screen still opens, but InitTitle is skipped.
void Mission_Title::Open() {
  MissionBase::Open();
  if (Controller_Title* c = Con()) c->InitTitle();
}

namespace {

// One button of the function row: the round icon over its caption.
ShellKit::KitButton FunctionButton(View* row, const char* name, const char* icon, const char* caption, float x) {
  // The cell is 180 wide; with the step of 200 used by the caller, neighbouring cells stay 20
  // apart.
  View* cell = ShellKit::Place(row, name, {0.5f, 0.5f}, {180, 190}, {x, 0});
  ShellKit::KitButton b = ShellKit::AddIconButton(cell, "Button", icon, {0.5f, 1}, {120, 120}, {0, 0});
  View* text = ShellKit::Place(cell, "Caption", {0.5f, 0}, {180, 56}, {0, 0});
  // The caption goes into the returned KitButton so that a caller can change it later, as the
  // sound button needs.
  b.label = ShellKit::AddLabel(text, caption, TypeScale::Label, Palette::White, TextAlign::MiddleCenter, true);
  b.label->effect = engine::Label::Effect::Shadow;
  b.label->effectColor = Palette::WithAlpha(Palette::Ink, 0.55f);
  return b;
}

}  // namespace

// Settings are read inside the builder, not at registration, so they must be loaded by the time
// the layout is built.
void Mission_Title::RegisterLayout() {
  engine::Assets::RegisterLayout(std::string(GamePath::MissionPath) + std::string(TypeName), [] {
    auto root = std::make_unique<View>(std::string(TypeName));
    root->Rect().Stretch();
    auto* screen = root->AddComponent<Mission_Title>();
    auto* con = root->AddComponent<Controller_Title>();
    // Open reaches the controller through this handle; without it InitTitle would not run.
    screen->m_controller = con;
    // The gate is a component of the same root, so it lives and dies with the title's view.
    con->ref_antiAddiction = root->AddComponent<AntiAddictionGate>();
    con->is_gm = Settings::GetBool(Controller_Title::GM_SETTING, false);
    con->is_timelimited = Settings::GetBool(Controller_Title::TIMELIMITED_SETTING, true);
    // The setting is a number that may have a fraction; the cast drops it, so 1200.7 becomes 1200.
    // A missing setting gives 250000.
    con->m_population = static_cast<int>(Settings::GetNumber(Controller_Title::POPULATION_SETTING, 250000));
    if (con->is_gm)
      engine::Log::Warning("[Mission_Title] " + std::string(Controller_Title::GM_SETTING) +
                           " is on: adverts are free and the consent, launch-date and permission gates are skipped.");

    ShellKit::AddImage(ShellKit::Stretch(root.get(), "Background"), "Textures/Backgrounds/title");

    // Created before the header, the region plate and the function row, so those are drawn over it
    // and a tap on one of their buttons does not start the game.
    View* tap = ShellKit::Stretch(root.get(), "TapToStart");
    // Alpha 0 leaves the background visible while the area still takes taps.
    ShellKit::AddColor(tap, Palette::WithAlpha(Palette::White, 0), true);
    tap->AddComponent<engine::Button>()->onClick.Add(ShellKit::Call(con, &Controller_Title::OnStartGame));
    con->ref_tapToStart = tap;
    View* prompt = ShellKit::Place(tap, "Prompt", {0.5f, 0}, {860, 110}, {0, 330});
    ShellKit::AddSliced(prompt, "Textures/UI/toast", 56, 50, 56, 56);
    View* promptText = ShellKit::Stretch(prompt, "Text");
    ShellKit::AddLabel(promptText, "点击屏幕开始游戏", TypeScale::Button, Palette::White, TextAlign::MiddleCenter,
                       true);
    // The words breathe on the steady pill.
    auto* breathe = promptText->AddComponent<engine::OpacityGroup>();
    // Fades the words to alpha 0.4 in 1.1 seconds and back in another 1.1, a cycle of 2.2 seconds.
    // The loop count of -1 repeats it without end, and the group sits on the text alone, so the
    // pill keeps its full alpha.
    engine::Tweens::To<float>([breathe] { return breathe->alpha; }, [breathe](float a) { breathe->alpha = a; }, 0.4f,
                              1.1f, breathe)
        ->SetLoops(-1, engine::LoopType::Yoyo);

    View* header = ShellKit::Place(root.get(), "Header", {0.5f, 1}, {1080, 700}, {0, 0});
    ShellKit::AddImage(ShellKit::Place(header, "Emblem", {0.5f, 1}, {260, 260}, {0, -120}), "Textures/UI/logo");
    engine::Label* name = ShellKit::AddLabel(ShellKit::Place(header, "Name", {0.5f, 1}, {1000, 150}, {0, -390}),
                                             "高考这一年", 120, Palette::Paper, TextAlign::MiddleCenter, true);
    name->effect = engine::Label::Effect::Shadow;
    name->effectColor = Palette::WithAlpha(Palette::Ink, 0.6f);
    name->effectDistance = {0, -8};
    engine::Label* line = ShellKit::AddLabel(ShellKit::Place(header, "Line", {0.5f, 1}, {1000, 60}, {0, -550}),
                                             "十二个月，一场属于你的考试", TypeScale::Hint, Palette::Paper,
                                             TextAlign::MiddleCenter);
    line->effect = engine::Label::Effect::Shadow;
    line->effectColor = Palette::WithAlpha(Palette::Ink, 0.5f);

    View* region = ShellKit::Place(root.get(), "Region", {0.5f, 1}, {640, 190}, {0, -640});
    engine::Image* plate = ShellKit::AddSliced(region, "Textures/UI/panel_small", 64, 64, 64, 76);
    // The button on this view gets its taps through the plate, so the image has to be a raycast
    // target.
    plate->raycastTarget = true;
    region->AddComponent<engine::Button>()->onClick.Add(ShellKit::Call(con, &Controller_Title::OnEditRegion));
    // The dash is a placeholder until the controller writes the hall's name through ref_region.
    con->ref_region = ShellKit::AddLabel(ShellKit::Place(region, "Hall", {0.5f, 1}, {560, 70}, {0, -34}), "-",
                                         TypeScale::Title, Palette::Ink, TextAlign::MiddleCenter, true);
    // The builder writes a fixed count that matches the setting's default, not m_population;
    // ref_population lets the controller replace it.
    con->ref_population = ShellKit::AddLabel(ShellKit::Place(region, "Count", {0.5f, 1}, {560, 50}, {0, -108}),
                                             "当前考场人数：250000", TypeScale::Hint, Palette::InkSoft);

    View* row = ShellKit::Place(root.get(), "Functions", {0.5f, 0}, {1080, 200}, {0, 70});
    // Five cells centred on the row: x = -400, -200, 0, 200 and 400. The outer edges are at 400 +
    // 90 = 490, inside the row's half width of 540. A sixth cell would need a smaller step.
    const float step = 200;
    FunctionButton(row, "Achievement", "Textures/UI/icon_achievement", "成就", -2 * step)
        .button->onClick.Add(ShellKit::Call(con, &Controller_Title::OnFuncAchievement));
    FunctionButton(row, "HighScore", "Textures/UI/icon_record", "最高纪录", -step)
        .button->onClick.Add(ShellKit::Call(con, &Controller_Title::OnFuncHighScore));
    FunctionButton(row, "About", "Textures/UI/icon_about", "关于", 0)
        .button->onClick.Add(ShellKit::Call(con, &Controller_Title::OnFuncAbout));
    FunctionButton(row, "Setting", "Textures/UI/icon_settings", "设置", step)
        .button->onClick.Add(ShellKit::Call(con, &Controller_Title::OnFuncSetting));
    ShellKit::KitButton sound = FunctionButton(row, "Sound", "Textures/UI/icon_sound_on", "声音开", 2 * step);
    sound.button->onClick.Add(ShellKit::Call(con, &Controller_Title::OnFuncSound));
    // The icon's picture is the switch's: two children, one shown.
    auto* icon = sound.view->GetComponent<engine::Image>();
    // The button's own image is made transparent, not removed, so the button keeps its graphic
    // while the two children draw the picture.
    icon->color = Palette::WithAlpha(Palette::White, 0);
    // The creation order fixes the indexes used by ChildrenHiding: Off is child 0 and On is child
    // 1. Swapping these two lines would reverse the icon.
    ShellKit::AddImage(ShellKit::Stretch(sound.view, "Off"), "Textures/UI/icon_sound_off");
    ShellKit::AddImage(ShellKit::Stretch(sound.view, "On"), "Textures/UI/icon_sound_on");
    auto* volumn = sound.view->AddComponent<ChildrenHiding>();
    // Starts with On showing, in step with the caption "声音开" given above.
    volumn->SetChild(1);
    con->ref_volumn = volumn;
    con->ref_volumnText = sound.label;

    // Created last, so it lies above the header, which covers the same corner.
    View* debug = ShellKit::Place(root.get(), "ButtonDebug", {0, 1}, {120, 120}, {0, 0});
    ShellKit::AddColor(debug, Palette::WithAlpha(Palette::White, 0), true);
    debug->AddComponent<engine::Button>()->onClick.Add(ShellKit::Call(con, &Controller_Title::OnDebug));
    return root;
  });
}
