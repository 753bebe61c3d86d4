/*
 * Deals rows of three and lets the player take only the lowest card left in each column. DealPiles
 * fills the slots and, after a delay, turns up the three edges; PickCard and AdKillEdges remove
 * edges and turn up what lies above. GetEdgeIndex works out the edge from CardTable on each call,
 * so a slot must be emptied before RevealEdge can reach the next card.
 */
#include "examyear/modes/ModeChoice.h"

#include "engine/log/Log.h"
#include "engine/scene/View.h"
#include "engine/widgets/Button.h"
#include "examyear/modes/ModeLayout.h"
#include "examyear/shell/WaitObject.h"
#include "examyear/util/RandomUtil.h"

void ModeChoice::DealPiles() {
  ModeBase::DealPiles();
  for (int i = 0; i < SlotCount(); ++i)
    if (Prop_Card* card = PropCard(i)) card->ResetVanish();
  IModeController* con = Con();
  for (int i = 0; i < static_cast<int>(CardTable.size()); ++i) {
    CardTable[static_cast<size_t>(i)] = con ? con->GenerateResCard() : CardModel::Null();
    if (Prop_Card* card = PropCard(i)) card->SetRevealImmediately(false, true);
  }
  // A dry buff pile leaves the slots drawn for it empty.
  for (int index : RandomUtil::RandomMultiple(BUFF_COUNT, static_cast<int>(CardTable.size())))
    CardTable[static_cast<size_t>(index)] = con ? con->DealCard(Enum_CardType::BuffCard) : CardModel::Null();
  WaitObject::ForTime(REVEAL_DELAY, [this] {
    RevealEdge(0);
    RevealEdge(1);
    RevealEdge(2);
  }).StartOn(this);
}

int ModeChoice::GetEdgeIndex(int row_index) {
  int rows = static_cast<int>(CardTable.size()) / 3;
  // The search runs from the bottom row up: with 12 slots, column 1 is tried at 10, 7, 4 and 1, so
  // once 10 is cleared the edge is 7.
  for (int r = rows - 1; r >= 0; --r) {
    int index = row_index + 3 * r;
    if (index >= 0 && index < static_cast<int>(CardTable.size()) && !CardTable[static_cast<size_t>(index)].cardID().empty())
      return index;
  }
  engine::Log::Warning("[ModeChoice.GetEdgeIndex] row_index:[" + std::to_string(row_index) + "] cant find edge_index");
  return -1;
}

void ModeChoice::RevealEdge(int row_index) {
  int e = GetEdgeIndex(row_index);
  if (e >= 0 && HasCard(e))
    if (Prop_Card* card = PropCard(e)) card->SetReveal(true, true);
}

void ModeChoice::PickCard(int index) {
  // Only the column of the click counts: slots 4 and 10 both lead to the edge of column 1.
  int c = index % 3;
  int e = GetEdgeIndex(c);
  if (e < 0) return;
  CardModel card = CardTable[static_cast<size_t>(e)];
  if (IModeController* con = Con()) con->ProcessCard(card);
  CardTable[static_cast<size_t>(e)].Clear();
  RevealEdge(c);
}

void ModeChoice::AdKillEdges() {
  RequestAdAction([this] {
    for (int c = 0; c < 3; ++c) {
      int e = GetEdgeIndex(c);
      if (e < 0) continue;
      // The cleared card leaves the way a picked one does.
      if (Prop_Card* card = PropCard(e)) card->Vanish();
      KillCard(e);
    }
    RevealEdge(0);
    RevealEdge(1);
    RevealEdge(2);
    // Clearing edges does not count as picks, so it can empty the table while picks remain, and no
    // further pick could then end the node.
    CheckTablePlayable();
  });
}

ModeChoice* ModeChoice::Create(engine::View* parent) {
  engine::View* v = parent->CreateChild(std::string(TypeName));
  ModeChoice* mode = v->AddComponent<ModeChoice>();
  mode->m_modeName = "choice";
  ModeLayout::BuildFrame(parent, mode, std::string(TypeName), SLOTS);
  ModeLayout::StackColumns(mode);
  ShellKit::KitButton ad = ModeLayout::AddAdButton(mode, {0.5f, 0.5f}, {0, 0});
  ad.button->onClick.Add(ShellKit::Call(mode, &ModeChoice::AdKillEdges));
  return mode;
}
