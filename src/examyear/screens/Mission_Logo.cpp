/*
 * Builds the studio's logo screen and leads on to the healthy-play notice. The view tree is made
 * by the builder that RegisterLayout stores, so registration has to come before the screen is
 * first opened. OpeningScreen supplies the taps and the timing and calls GoNext when it is time to
 * leave.
 */
#include "examyear/screens/Mission_Logo.h"

#include "engine/assets/Assets.h"
#include "engine/widgets/Label.h"
#include "examyear/data/GamePath.h"
#include "examyear/screens/Mission_AdDeclaration.h"
#include "examyear/shell/MissionDirector.h"
#include "examyear/shell/ShellKit.h"
#include "examyear/ui/Palette.h"
#include "examyear/ui/TypeScale.h"

using engine::View;

void Mission_Logo::GoNext() { MissionDirector::s()->Goto<Mission_AdDeclaration>(); }

void Mission_Logo::RegisterLayout() {
  engine::Assets::RegisterLayout(std::string(GamePath::MissionPath) + std::string(TypeName), [] {
    auto root = std::make_unique<View>(std::string(TypeName));
    root->Rect().Stretch();
    auto* screen = root->AddComponent<Mission_Logo>();
    ShellKit::AddImage(ShellKit::Stretch(root.get(), "Background"), "Textures/Backgrounds/logo");
    View* content = ShellKit::Stretch(root.get(), "Content");
    // Emblem, studio name and motto hang under Content so that the base can fade them together
    // while the paper behind stays still.
    screen->m_content = content;
    View* emblem = ShellKit::Place(content, "Emblem", {0.5f, 0.5f}, {440, 440}, {0, 60});
    ShellKit::AddImage(emblem, "Textures/UI/logo");
    View* studio = ShellKit::Place(content, "Studio", {0.5f, 0.5f}, {800, 90}, {0, -230});
    ShellKit::AddLabel(studio, "晨读工作室", TypeScale::Heading, Palette::Ink, engine::TextAlign::MiddleCenter, true);
    View* motto = ShellKit::Place(content, "Motto", {0.5f, 0.5f}, {800, 60}, {0, -310});
    ShellKit::AddLabel(motto, "一起走过这一年", TypeScale::Hint, Palette::InkSoft);
    // The catcher comes last, above the content, so that the labels and the emblem cannot keep a
    // tap from it.
    BuildTapCatcher(root.get(), screen);
    return root;
  });
}
