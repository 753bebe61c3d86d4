/*
 * Runs a roulette over eight outer cards: the result is drawn when the spin starts, and the
 * pointer is then turned to it. DealPiles fills the table and plays a short intro turn, whose end
 * unlocks ButtonRoll. When the spin ends a message window shows the card, and its callback applies
 * it through PickCard. isRolling is shared by all of this: it blocks further spins and makes
 * Update move the highlight to the slot under the pointer.
 */
#include "examyear/modes/ModeRandom.h"

#include <cmath>

#include "engine/app/App.h"
#include "engine/random/Random.h"
#include "engine/scene/View.h"
#include "engine/tween/Tweens.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "examyear/audio/UIAudioManager.h"
#include "examyear/modes/CardCellFit.h"
#include "examyear/modes/ModeLayout.h"
#include "examyear/shell/WindowDirector.h"
#include "examyear/modes/Window_MessageCard.h"

using engine::Tweens;
using engine::Vec3;
using engine::View;

void ModeRandom::DealPiles() {
  ModeBase::DealPiles();
  // 9 / 2 = 4, the centre slot, which stays without a card because the pointer sits there.
  int middle = static_cast<int>(CardTable.size()) / 2;
  IModeController* con = Con();
  for (int j = 0; j < static_cast<int>(CardTable.size()); ++j) {
    if (j == middle) continue;
    // Only empty slots are dealt to. In a three by three grid the odd indices 1, 3, 5 and 7 are
    // the edge middles, and the even ones left are the corners.
    if (con && CardTable[static_cast<size_t>(j)].IsNull())
      CardTable[static_cast<size_t>(j)] = con->DealCard(j % 2 == 1 ? Enum_CardType::BuffCard : Enum_CardType::ResCard);
    TurnUpDealt(j);
  }
  if (View* light = ref_cardLight.Get()) light->SetActive(false);
  // Set for the intro turn too, so a tap on the pointer or button does nothing until the turn has
  // ended.
  isRolling = true;
  View* pointer = ref_randomPointer.Get();
  if (!pointer) return;
  // The old tween has to go before the angle is reset, or it would go on turning the pointer and
  // could still resolve its spin.
  if (m_spin) m_spin->Kill(false);
  pointer->Rect().localEulerAngles = Vec3{0, 0, 0};
  engine::Handle<ModeRandom> self = this;
  // Two full clockwise turns, ending upright where they began.
  m_spin = Tweens::Rotate(pointer, Vec3{0, 0, -720}, INTRO_TIME, engine::RotateMode::FastBeyond360)
               ->OnComplete([self] {
                 ModeRandom* m = self.Get();
                 if (!m) return;
                 m->isRolling = false;
                 if (View* light = m->ref_cardLight.Get()) light->SetActive(true);
               });
}

void ModeRandom::PickCard(int index) {
  if (index < 0 || index >= static_cast<int>(CardTable.size())) return;
  CardModel card = CardTable[static_cast<size_t>(index)];
  if (IModeController* con = Con()) con->ProcessCard(card);
  CardTable[static_cast<size_t>(index)].Clear();
  if (View* light = ref_cardLight.Get()) light->SetActive(false);
}

int ModeRandom::FilledFrom(int slot) const {
  // Clockwise order of the outer slots from the top.
  int start = 0;
  // Finds where the slot stands in the clockwise order. If slot 2 is empty the search starts at
  // position 1 and tries 2, 5, 8, 7 and so on.
  for (int s = 0; s < 8; ++s)
    if (angle_to_card[static_cast<size_t>(s)] == slot) start = s;
  for (int k = 0; k < 8; ++k) {
    int candidate = angle_to_card[static_cast<size_t>((start + k) % 8)];
    if (HasCard(candidate)) return candidate;
  }
  // Reached when no outer slot holds a card; the caller still gets a valid index, but that slot is
  // empty.
  return slot;
}

void ModeRandom::ButtonRoll() {
  if (isRolling) return;
  View* pointer = ref_randomPointer.Get();
  if (!pointer || static_cast<int>(CardTable.size()) != SLOTS) return;
  // The spin's end does not clear this flag. Only the intro turn of a new deal does, and that is
  // what limits a deal to one spin.
  isRolling = true;
  // The draw is 0 to 7. SlotOfDraw steps over the centre, so 3 stays 3, 4 becomes 5 and 7 becomes
  // 8.
  int a = engine::Random::Range(0, static_cast<int>(CardTable.size()) - 1);
  int rand = FilledFrom(SlotOfDraw(a));
  // Puts the pointer on the exact angle of the slot in current_direction, so the tween starts from
  // there.
  pointer->Rect().localEulerAngles = Vec3{0, 0, float(card_angles[static_cast<size_t>(current_direction)])};
  if (m_spin) m_spin->Kill(false);
  engine::Handle<ModeRandom> self = this;
  // 2880 is eight full turns. For slot 5 the target is -90 - 2880 = -2970, which comes to rest
  // pointing right.
  m_spin = Tweens::Rotate(pointer, Vec3{0, 0, float(card_angles[static_cast<size_t>(rand)] - 2880)}, SPIN_TIME,
                          engine::RotateMode::FastBeyond360)
               ->OnComplete([self, rand] {
                 ModeRandom* m = self.Get();
                 if (!m) return;
                 Window_MessageCard* w = WindowDirector::s()->Open<Window_MessageCard>();
                 if (!w) return;
                 // The card is still in its slot here; PickCard removes it only after the window's
                 // callback has run.
                 w->SetData(m->CardTable[static_cast<size_t>(rand)]);
                 w->SetCallback([self, rand] {
                   ModeRandom* mode = self.Get();
                   // The window may be answered much later, so the mode must still exist and its
                   // node must not be ending already.
                   if (!mode || mode->NodeEnding()) return;
                   // The pick runs under the cover, as a card click's does.
                   SetNoTouch(true);
                   // PickCard has to empty the slot before CheckCardCount looks at the table.
                   mode->OnPickEffect(rand, [mode, rand] {
                     mode->PickCard(rand);
                     mode->CheckCardCount();
                   });
                 });
               });
  current_direction = rand;
  UIAudioManager::PlaySound("Roulette");
}

void ModeRandom::AdReroll() {
  RequestAdAction([this] {
    // DealPiles fills empty slots only, so without this the old cards would stay. Its intro turn
    // then makes a new spin possible.
    Clear();
    DealPiles();
    RefreshPiles();
    CheckTablePlayable();
  });
}

int ModeRandom::PointedSlot() const {
  const View* pointer = ref_randomPointer.Get();
  float z = pointer ? std::fmod(pointer->Rect().localEulerAngles.z, 360.0f) : 0;
  if (z < 0) z += 360;
  // Turns the counterclockwise angle into a clockwise one and adds half a sector, so the slot
  // changes midway between two cards. At z = 270 this gives 112.5, then 112 / 45 = 2, which is
  // slot 5.
  float x = std::fmod(360 - z + 22.5f, 360.0f);
  int s = static_cast<int>(x) / 45;
  return angle_to_card[static_cast<size_t>(s & 7)];
}

void ModeRandom::MoveLightTo(int slot) {
  View* light = ref_cardLight.Get();
  View* cell = ModeLayout::SlotCell(this, slot);
  if (!light || !cell) return;
  // Taking over the cell's anchors makes the highlight cover the same part of the card area as
  // that cell.
  light->Rect().anchorMin = cell->Rect().anchorMin;
  light->Rect().anchorMax = cell->Rect().anchorMax;
  light->Rect().anchoredPosition = cell->Rect().anchoredPosition;
}

void ModeRandom::Update() {
  if (!isRolling) return;
  MoveLightTo(PointedSlot());
  // The highlight has to be moved again on the next frame for as long as the flag is set.
  engine::App::RequestFrame();
}

ModeRandom* ModeRandom::Create(View* parent) {
  View* v = parent->CreateChild(std::string(TypeName));
  ModeRandom* mode = v->AddComponent<ModeRandom>();
  mode->m_modeName = "random";
  mode->allowPickCard = false;  // the spin picks
  ModeLayout::BuildFrame(parent, mode, std::string(TypeName), SLOTS);
  View* area = mode->ref_cardArea.Get();

  // The middle slot is the pointer's place: its card view is never shown.
  View* middle = ModeLayout::SlotCell(mode, 4);
  // BuildFrame has just created all nine cards, so slot 4 exists.
  mode->PropCard(4)->GetView()->SetActive(false);

  // The highlight lies over the cards (drawn after every slot) and catches
  // no touch.
  View* light = area->CreateChild("CardLight");
  light->Rect().sizeDelta = {0, 0};
  light->AddComponent<CardCellFit>();
  View* glow = light->CreateChild("Glow");
  glow->Rect().sizeDelta = {320, 440};
  ShellKit::AddImage(glow, "Textures/UI/roulette_highlight");
  light->SetActive(false);
  mode->ref_cardLight = light;

  // The pointer turns about its centre; tapping it spins.
  View* hub = area->CreateChild("PointerHub");
  // The hub takes the centre cell's place and stays still; only its child, the pointer, is
  // rotated.
  hub->Rect() = middle->Rect();
  hub->AddComponent<CardCellFit>()->nativeSize = {300, 300};
  View* pointer = hub->CreateChild("RandomPointer");
  pointer->Rect().sizeDelta = {240, 240};
  engine::Image* picture = ShellKit::AddImage(pointer, "Textures/UI/pointer");
  // The picture has to receive touches itself for the button on it to be tapped.
  picture->raycastTarget = true;
  engine::Button* spin = pointer->AddComponent<engine::Button>();
  spin->targetGraphic = picture;
  spin->onClick.Add(ShellKit::Call(mode, &ModeRandom::ButtonRoll));
  mode->ref_randomPointer = pointer;

  ShellKit::KitButton roll = ShellKit::AddButton(mode->ref_buttonArea.Get(), "ButtonRoll",
                                                 ShellKit::ButtonStyle::Primary, {0.5f, 0.5f}, {420, 130},
                                                 {-230, 0}, "转动指针");
  roll.button->onClick.Add(ShellKit::Call(mode, &ModeRandom::ButtonRoll));
  ShellKit::KitButton ad = ModeLayout::AddAdButton(mode, {0.5f, 0.5f}, {230, 0});
  ad.button->onClick.Add(ShellKit::Call(mode, &ModeRandom::AdReroll));
  return mode;
}
