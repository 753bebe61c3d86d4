/*
 * Plays a table of face-down buff cards, giving the base's round its deal, its look at a card and
 * its pick. A click on a back reaches BackClick, which only turns cards; a later click on the card
 * now face up skips it and goes on to PickCard. m_lastIndex carries the look from one click to the
 * next.
 */
#include "examyear/modes/ModeBlind.h"

#include "engine/scene/View.h"
#include "engine/widgets/Button.h"
#include "examyear/modes/ModeLayout.h"

void ModeBlind::DealPiles() {
  ModeBase::DealPiles();
  IsShowAll = false;
  IModeController* con = Con();
  for (int i = 0; i < static_cast<int>(CardTable.size()); ++i) {
    // Slots that still hold a card keep it; only empty ones draw from the pile.
    if (con && CardTable[static_cast<size_t>(i)].IsNull())
      CardTable[static_cast<size_t>(i)] = con->DealCard(Enum_CardType::BuffCard);
    if (Prop_Card* card = PropCard(i)) {
      card->ResetVanish();
      card->SetRevealImmediately(false, true);
    }
  }
}

bool ModeBlind::BackClick(int index) {
  // Turned down before the new card is turned up, so that a slot that is both ends face up.
  if (!IsShowAll && m_lastIndex >= 0)
    if (Prop_Card* last = PropCard(m_lastIndex)) last->SetReveal(false, true);
  if (Prop_Card* card = PropCard(index)) card->SetReveal(true, true);
  m_lastIndex = index;
  return false;
}

void ModeBlind::PickCard(int index) {
  if (index < 0 || index >= static_cast<int>(CardTable.size())) return;
  CardModel card = CardTable[static_cast<size_t>(index)];
  if (IModeController* con = Con()) con->ProcessCard(card);
  CardTable[static_cast<size_t>(index)].Clear();
}

void ModeBlind::AdShowAll() {
  RequestAdAction([this] {
    IsShowAll = true;
    for (int i = 0; i < SlotCount(); ++i)
      if (Prop_Card* card = PropCard(i)) card->SetReveal(true, true);
  });
}

ModeBlind* ModeBlind::Create(engine::View* parent) {
  engine::View* v = parent->CreateChild(std::string(TypeName));
  ModeBlind* mode = v->AddComponent<ModeBlind>();
  mode->m_modeName = "blind";
  mode->allowBackClick = true;
  ModeLayout::BuildFrame(parent, mode, std::string(TypeName), SLOTS);
  ShellKit::KitButton ad = ModeLayout::AddAdButton(mode, {0.5f, 0.5f}, {0, 0});
  ad.button->onClick.Add(ShellKit::Call(mode, &ModeBlind::AdShowAll));
  return mode;
}
