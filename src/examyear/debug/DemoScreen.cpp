/*
 * Populates a root view with widgets in one pass, then adds the component that reacts to the
 * button to that same root. Build and the registered layout share this path and differ only in who
 * supplies the root: a child of a live parent, or a free view handed over by unique_ptr. The
 * component comes last, so its handles can be filled from widgets that already exist; a tap then
 * reaches OnButton, which works through those handles.
 */
#include "examyear/debug/DemoScreen.h"

#include <memory>

#include "engine/assets/Assets.h"
#include "engine/scene/View.h"
#include "engine/tween/Tweens.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Particles.h"
#include "engine/widgets/RichLabel.h"
#include "examyear/ui/Palette.h"

using namespace engine;

namespace {

// A child anchored at the top centre, its pivot there, y measured downwards.
View* TopCentre(View* parent, const char* name, Vec2 size, float fromTop) {
  // Both anchors and the pivot sit on the parent's top centre, so the parent's width does not
  // change the view's size. The y axis points upwards, hence the negation: a fromTop of 180 is
  // stored as y = -180.
  View* v = parent->CreateChild(name);
  v->Rect().anchorMin = v->Rect().anchorMax = {0.5f, 1};
  v->Rect().pivot = {0.5f, 1};
  v->Rect().sizeDelta = size;
  v->Rect().anchoredPosition = {0, -fromTop};
  return v;
}

// With raycastTarget off a picture cannot take a tap meant for the button. The button's own image
// is built without this helper.
Image* Picture(View* v, const char* path) {
  Image* img = v->AddComponent<Image>();
  img->sprite = Assets::Sprite(path);
  img->raycastTarget = false;
  return img;
}

}  // namespace

DemoScreen* DemoScreen::Build(View* parent) { return Populate(parent->CreateChild("DemoScreen")); }

DemoScreen* DemoScreen::Populate(View* root) {
  root->Rect().Stretch();

  View* bg = root->CreateChild("Background");
  bg->Rect().Stretch();
  Image* bgImage = Picture(bg, "Textures/Backgrounds/start");
  if (!bgImage->sprite) bgImage->color = Palette::Paper;

  View* panel = TopCentre(root, "Panel", {960, 1100}, 180);
  Image* panelImage = Picture(panel, "Textures/UI/panel");
  panelImage->type = ImageType::Sliced;
  panelImage->border = {64, 76, 64, 64};

  View* heading = TopCentre(panel, "Heading", {880, 140}, 70);
  Label* headingLabel = heading->AddComponent<Label>("高考倒计时 100 天");
  headingLabel->fontSize = 88;
  headingLabel->bold = true;
  headingLabel->color = Palette::Ink;
  headingLabel->alignment = TextAlign::MiddleCenter;

  View* rich = TopCentre(panel, "RichLine", {880, 110}, 230);
  RichLabel* richLabel = rich->AddComponent<RichLabel>();
  richLabel->fontSize = 56;
  richLabel->color = Palette::InkSoft;
  richLabel->alignment = TextAlign::MiddleCenter;
  richLabel->SetText(
      "<sprite=\"ResIconSpriteAsset\" name=\"chinese\">语文 "
      "<sprite=\"ResIconSpriteAsset\" name=\"math\">数学 "
      "每天都要<color=red>加油</color>！");

  View* picture = TopCentre(panel, "Picture", {800, 600}, 380);
  Image* pictureImage = Picture(picture, "Textures/Demo/demo_picture");
  pictureImage->preserveAspect = true;

  View* button = TopCentre(root, "Button", {420, 130}, 1400);
  Image* buttonImage = button->AddComponent<Image>();
  buttonImage->sprite = Assets::Sprite("Textures/UI/button_primary");
  buttonImage->type = ImageType::Sliced;
  buttonImage->border = {60, 54, 60, 40};
  if (!buttonImage->sprite) buttonImage->color = Palette::Sunrise;
  View* caption = button->CreateChild("Text");
  caption->Rect().Stretch();
  caption->Rect().anchoredPosition = {0, 7};  // above the button's lip
  Label* captionLabel = caption->AddComponent<Label>("开始复习");
  captionLabel->fontSize = 56;
  captionLabel->bold = true;
  captionLabel->alignment = TextAlign::MiddleCenter;
  Button* buttonComp = button->AddComponent<Button>();

  // The view has no size, so its position is the point the stars leave from: the button starts at
  // 1400 and is 130 high, which puts its middle at 1465.
  View* stars = TopCentre(root, "Stars", {0, 0}, 1465);
  Particles* starParticles = stars->AddComponent<Particles>();
  // Stopped and with a rate of 0, no stars flow by themselves; they come from the burst in
  // OnButton.
  starParticles->Stop();
  starParticles->sprite = Assets::Sprite("Textures/UI/particle_star");
  starParticles->rate = 0;
  starParticles->lifetimeMin = 0.6f;
  starParticles->lifetimeMax = 0.9f;
  starParticles->speedMin = 350;
  starParticles->speedMax = 650;
  starParticles->angle = 90;
  starParticles->spread = 150;
  starParticles->gravity = {0, -900};
  starParticles->spinMin = -180;
  starParticles->spinMax = 180;
  starParticles->startSize = 48;
  starParticles->endSize = 24;
  starParticles->endColor = {1, 1, 1, 0};

  DemoScreen* screen = root->AddComponent<DemoScreen>();
  screen->ref_background = bgImage;
  screen->ref_heading = headingLabel;
  screen->ref_richLine = richLabel;
  screen->ref_picture = pictureImage;
  screen->ref_button = buttonComp;
  screen->ref_buttonText = captionLabel;
  screen->ref_stars = starParticles;
  buttonComp->onClick.Add([screen] { screen->OnButton(); });
  return screen;
}

void DemoScreen::RegisterLayout() {
  // Each run of the factory makes a fresh root without a parent, and the caller becomes its owner.
  Assets::RegisterLayout(kLayoutPath, [] {
    auto root = std::make_unique<View>("DemoScreen");
    Populate(root.get());
    return root;
  });
}

void DemoScreen::OnButton() {
  View* button = ref_button ? ref_button->GetView() : nullptr;
  if (!button) return;
  ++m_pulses;
  // A new tap restarts the pulse from rest rather than stacking punches.
  Tweens::Kill(button, false);
  // A punch cut off midway can leave the scale away from 1, and the next punch would then start
  // from that value.
  button->Rect().localScale = {1, 1, 1};
  Tweens::PunchScale(button, {0.15f, 0.15f, 0}, kPulseSeconds, 6, 0.5f);
  if (ref_stars) ref_stars->Emit(14);
}
