/*
 * Plays one award flight as a single timed sequence and then destroys its own view. Create builds
 * the view with a default icon and a hidden number; SetData must follow, as it fills in the award,
 * places the view and starts the sequence that finally removes it. The callbacks hold handles
 * instead of pointers, because views can disappear while the flight is running.
 */
#include "examyear/modes/Prop_AwardObject.h"

#include "engine/assets/Assets.h"
#include "engine/scene/View.h"
#include "engine/tween/Tweens.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/OpacityGroup.h"
#include "examyear/audio/UIAudioManager.h"
#include "examyear/shell/ShellKit.h"
#include "examyear/ui/Palette.h"
#include "examyear/ui/TypeScale.h"

using engine::Tweens;
using engine::Vec3;
using engine::View;

void Prop_AwardObject::SetData(Vec3 position, View* target, const std::string& award_id, int score) {
  View* self = GetView();
  m_target = target;
  if (engine::Label* label = ref_scoreText.Get()) {
    // A score of 0 or less hides the number, so the flight shows its icon alone.
    label->GetView()->SetActive(score > 0);
    if (score > 0) label->SetText(std::to_string(score));
  }
  // The award id doubles as the sprite's name. If the set or the sprite is not found, the icon
  // keeps the star from Create.
  if (engine::SpriteSet* set = engine::Assets::SpriteSet(ICON_SET))
    if (auto sprite = set->Find(award_id))
      if (engine::Image* icon = ref_richImage.Get()) icon->sprite = sprite;

  // The position must be set before the rise is built, because the rise's end is worked out from
  // the anchored position that results from it.
  self->SetWorldPosition(position);
  engine::OpacityGroup* group = ref_canvasGroup.Get();
  if (group) group->alpha = 0;

  engine::Handle<View> targetHandle = target;
  engine::Handle<View> selfHandle = self;
  m_sequence = Tweens::NewSequence();
  m_sequence->SetTarget(self);
  if (group) m_sequence->Insert(0, Tweens::Fade(group, 1, 0.5f));
  m_sequence->Insert(0, Tweens::AnchorPosY(self, self->Rect().anchoredPosition.y + RISE, 0.5f));
  if (target) {
    m_sequence->Insert(0.5f, Tweens::Move(self, target->WorldPosition(), 0.5f)
                                 ->SetEndFrom([targetHandle, selfHandle] {
                                   View* t = targetHandle.Get();
                                   View* s = selfHandle.Get();
                                   return t ? t->WorldPosition() : (s ? s->WorldPosition() : Vec3{});
                                 })
                                 ->SetEase(engine::Ease::InOutExpo));
    // The bounce begins as the flight arrives: squashed by 1.1 s, held to 1.2 s, stretched by 1.3
    // s and back at scale 1 by 1.4 s, just as the flight is removed. The target is left at scale
    // 1, whatever scale it had before.
    m_sequence->Insert(1.0f, Tweens::Scale(target, Vec3{1.1f, 0.9f, 1}, 0.1f));
    m_sequence->Insert(1.2f, Tweens::Scale(target, Vec3{0.9f, 1.1f, 1}, 0.1f));
    m_sequence->Insert(1.3f, Tweens::Scale(target, Vec3{1, 1, 1}, 0.1f));
  }
  m_sequence->Insert(1.0f, Tweens::Scale(self, 0.0f, 0.2f));
  m_sequence->InsertCallback(1.2f, [] { UIAudioManager::PlaySound("GetRes"); });
  m_sequence->InsertCallback(LIFE_TIME, [selfHandle] {
    if (View* s = selfHandle.Get()) View::Destroy(s);
  });
}

Prop_AwardObject* Prop_AwardObject::Create(View* parent) {
  View* root = parent->CreateChild("Prop_AwardObject");
  root->Rect().sizeDelta = SIZE;
  Prop_AwardObject* award = root->AddComponent<Prop_AwardObject>();
  award->ref_canvasGroup = root->AddComponent<engine::OpacityGroup>();
  // Flights pass over the screen's buttons, so they must not take touches.
  award->ref_canvasGroup->blocksRaycasts = false;
  View* glow = ShellKit::Place(root, "BgLight", {0.5f, 0.5f}, {260, 260});
  award->ref_bgLight = ShellKit::AddImage(glow, "Textures/UI/award_glow");
  View* icon = ShellKit::Place(root, "Icon", {0.5f, 0.5f}, {112, 112});
  award->ref_richImage = ShellKit::AddImage(icon, "Textures/UI/particle_star");
  View* score = ShellKit::Place(root, "Score", {0.5f, 0}, {200, 56}, {0, -40});
  award->ref_scoreText =
      ShellKit::AddLabel(score, "", TypeScale::Body, Palette::Gold, engine::TextAlign::MiddleCenter, true);
  score->SetActive(false);
  return award;
}
