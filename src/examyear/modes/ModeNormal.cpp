/*
 * Deals a nine-slot table and applies its cards through the mode controller. DealPiles fills slots
 * by way of DealCard and turns them up, while PickCard applies one card and empties its slot. A
 * column pick and the paid re-deal are built from these same steps.
 */
#include "examyear/modes/ModeNormal.h"

#include "engine/scene/View.h"
#include "engine/widgets/Button.h"
#include "examyear/modes/ModeLayout.h"

void ModeNormal::DealCard(int index) {
  IModeController* con = Con();
  CardTable[static_cast<size_t>(index)] =
      con ? con->DealCard(index < 3 ? Enum_CardType::BuffCard | Enum_CardType::EffectCard : Enum_CardType::ResCard)
          : CardModel::Null();
}

void ModeNormal::DealPiles() {
  ModeBase::DealPiles();
  // Stops at the first slot that still holds a card, which is why AdRefresh clears the table
  // before dealing.
  for (int i = 0; i < static_cast<int>(CardTable.size()) && CardTable[static_cast<size_t>(i)].IsNull(); ++i) {
    DealCard(i);
    TurnUpDealt(i);
  }
}

void ModeNormal::PickCard(int index) {
  if (index < 0 || index >= static_cast<int>(CardTable.size())) return;
  // Works on a copy, so the slot can be emptied after the card is applied.
  CardModel card = CardTable[static_cast<size_t>(index)];
  if (IModeController* con = Con()) con->ProcessCard(card);
  CardTable[static_cast<size_t>(index)].Clear();
}

void ModeNormal::ItemPickArrow(int row_index) {
  if (row_index < 0 || row_index >= 3) return;
  // Column 1 takes slots 1, 4 and 7.
  for (int i = row_index; i < static_cast<int>(CardTable.size()); i += 3) PickCard(i);
  Refresh();
}

void ModeNormal::AdRefresh() {
  RequestAdAction([this] {
    Clear();
    DealPiles();
    RefreshPiles();
    CheckTablePlayable();
  });
}

ModeNormal* ModeNormal::Create(engine::View* parent) {
  engine::View* v = parent->CreateChild(std::string(TypeName));
  ModeNormal* mode = v->AddComponent<ModeNormal>();
  mode->m_modeName = "normal";
  // Must come before AddAdButton, which places its button in the area bound here.
  ModeLayout::BuildFrame(parent, mode, std::string(TypeName), SLOTS);
  ShellKit::KitButton ad = ModeLayout::AddAdButton(mode, {0.5f, 0.5f}, {0, 0});
  ad.button->onClick.Add(ShellKit::Call(mode, &ModeNormal::AdRefresh));
  return mode;
}
