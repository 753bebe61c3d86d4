/*
 * Builds the healthy-play notice as a layout and leads on to the declaration screen.
 * RegisterLayout stores a builder under the mission path plus TypeName, so it has to run before a
 * Goto asks for this screen. The tap and the timing come from OpeningScreen, which this class
 * supplies with a hold time and GoNext.
 */
#include "examyear/screens/Mission_AdDeclaration.h"

#include "engine/assets/Assets.h"
#include "engine/widgets/Label.h"
#include "examyear/data/GamePath.h"
#include "examyear/screens/Mission_Declaration.h"
#include "examyear/shell/MissionDirector.h"
#include "examyear/shell/ShellKit.h"
#include "examyear/ui/Palette.h"
#include "examyear/ui/TypeScale.h"

using engine::View;

void Mission_AdDeclaration::GoNext() { MissionDirector::s()->Goto<Mission_Declaration>(); }

void Mission_AdDeclaration::RegisterLayout() {
  engine::Assets::RegisterLayout(std::string(GamePath::MissionPath) + std::string(TypeName), [] {
    auto root = std::make_unique<View>(std::string(TypeName));
    root->Rect().Stretch();
    auto* screen = root->AddComponent<Mission_AdDeclaration>();
    ShellKit::AddImage(ShellKit::Stretch(root.get(), "Background"), "Textures/Backgrounds/logo");
    View* content = ShellKit::Stretch(root.get(), "Content");
    // The base works on m_content, so the background, a sibling of Content, stays out of its
    // fades.
    screen->m_content = content;
    View* card = ShellKit::Place(content, "Card", {0.5f, 0.5f}, {900, 640}, {0, 40});
    ShellKit::AddSliced(card, "Textures/UI/panel", 64, 64, 64, 76);
    View* title = ShellKit::Place(card, "Title", {0.5f, 1}, {780, 90}, {0, -70});
    ShellKit::AddLabel(title, "健康游戏忠告", TypeScale::Heading, Palette::Ink, engine::TextAlign::MiddleCenter, true);
    View* rule = ShellKit::Place(card, "Rule", {0.5f, 1}, {620, 6}, {0, -178});
    ShellKit::AddColor(rule, Palette::Sunrise, false);
    View* text = ShellKit::Place(card, "Text", {0.5f, 1}, {780, 420}, {0, -220});
    engine::Label* lines = ShellKit::AddLabel(text,
                                              "抵制不良游戏，拒绝盗版游戏。\n注意自我保护，谨防受骗上当。\n"
                                              "适度游戏益脑，沉迷游戏伤身。\n合理安排时间，享受健康生活。",
                                              TypeScale::Body, Palette::InkSoft, engine::TextAlign::UpperCenter);
    lines->lineSpacing = 1.6f;
    // Built last so that the catcher lies over the card and a tap anywhere counts.
    BuildTapCatcher(root.get(), screen);
    return root;
  });
}
