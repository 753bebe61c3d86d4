/*
 * Runs the round that the deal modes share: deal, pick, count, end of node. Refresh deals when the
 * run state asks for it and draws CardTable on the card views. A click enters through OnPickCard,
 * whose effect delays PickCard and the count, and EndNode later clears the table and advances the
 * run. Init must come first, as it sets Status, sizes the table and binds the cards to this mode.
 * The touch cover is shared between modes through one count of running node ends.
 */
#include "examyear/modes/ModeBase.h"

#include "engine/log/Log.h"
#include "engine/scene/View.h"
#include "engine/time/Deferred.h"
#include "engine/tween/Tweens.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/OpacityGroup.h"
#include "examyear/audio/UIAudioManager.h"
#include "examyear/run/GameData.h"
#include "examyear/shell/Project.h"
#include "examyear/modes/Prop_AwardsParent.h"
#include "examyear/run/GameMethod.h"
#include "examyear/services/AdDirector.h"
#include "examyear/shell/WaitObject.h"
#include "examyear/shell/ShellKit.h"

namespace {
// Node ends whose wait is running, over every mode: the cover comes down
// only when the last of them has finished (a node dealt empty ends at once
// and raises the cover again inside the previous node's end).
int s_pendingNodeEnds = 0;
}  // namespace

void ModeBase::SetNoTouch(bool state) {
  if (Project* p = Project::s()) p->SetNoTouch(state);
}

// [SECTION] Virtual operations

bool ModeBase::IsActive() { return Status && m_modeName == Status->currentModeID; }

void ModeBase::Init(GameStatus& game_status) {
  Status = &game_status;
  InitButtonText();
  // Waits left from an earlier run are dropped before the state is set anew. A cancelled node end
  // can no longer lower the shared count itself, so that is done here; otherwise the count would
  // stay above zero and keep the cover up after later nodes.
  engine::Deferred::CancelAll(this);
  if (m_nodeEnding) --s_pendingNodeEnds;
  m_nodeEnding = false;
  GetView()->SetActive(false);
  CardTable.assign(ref_propCards.size(), CardModel::Null());
  for (size_t i = 0; i < ref_propCards.size(); ++i) {
    if (Prop_Card* card = ref_propCards[i].Get()) {
      card->indexInTable = static_cast<int>(i);
      card->mode = this;
    }
  }
  maxCardCount = currentCardCount = GameData::GetData<Data_Mode>(m_modeName).cardCount;
}

void ModeBase::Clear() {
  for (int i = 0; i < static_cast<int>(CardTable.size()); ++i) KillCard(i);
}

void ModeBase::KillCard(int index) {
  if (IModeController* con = Con()) con->SendGrave(CardTable, index);
}

void ModeBase::PrintTable() {
  std::string line;
  for (size_t row = 0; row + 3 <= CardTable.size(); row += 3) {
    for (size_t i = row; i < row + 3; ++i) line += CardTable[i].cardID() + ", ";
    line += "\n";
  }
  engine::Log::Info(line);
}

void ModeBase::DealPiles() {
  CheckAdCount();
  UIAudioManager::PlaySound("DealCard");
#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
  // GCC 12 at -O3 reports a false overlap (-Wrestrict) inside libstdc++'s "x" + std::string&& here.
  engine::Log::Info("[" + ViewName() + ".DealPiles()]");
#pragma GCC diagnostic pop
}

void ModeBase::OnPickEffect(int index, std::function<void()> action) {
  Prop_Card* card = PropCard(index);
  if (index >= 0 && index < static_cast<int>(CardTable.size()) && card) {
    const CardModel& model = CardTable[static_cast<size_t>(index)];
    if (model.cardType() == Enum_CardType::BuffCard)
      CreateAward(card->GetView()->WorldPosition(), CardTypeName(Enum_CardType::BuffCard));
    else if (model.cardType() == Enum_CardType::ResCard)
      CreateAward(card->GetView()->WorldPosition(), model.cardID());
    card->ResetVanish();
    card->Vanish();
  }
  // The action is queued even when the slot has no card view, so the pick is still applied and
  // counted and the cover can come down again.
  WaitObject::ForTime(PICK_WAIT, std::move(action)).StartOn(this);
  UIAudioManager::PlaySound("GetCard");
}

void ModeBase::CreateAward(engine::Vec3 position, const std::string& award_id) {
  if (Prop_AwardsParent* awards = ref_awardParent.Get()) awards->CreateAward(position, award_id);
}

void ModeBase::NextTimeNode() {
  if (Status) GameMethod::NextTimeNode(*Status, true);
}

bool ModeBase::BackClick(int) { return false; }

void ModeBase::PickCard(int) {}

void ModeBase::CheckAdCount() {
  if (Status) Status->adCount = GameData::GetData<Data_Mode>(m_modeName).adCount;
}

void ModeBase::Show() {
  if (engine::View* cover = ref_modeCover.Get()) cover->SetActive(false);
  GetView()->SetActive(true);
  SetAnimIsActive(true);
}

void ModeBase::Hide() {
  if (engine::View* cover = ref_modeCover.Get()) cover->SetActive(true);
  SetAnimIsActive(false);
}

void ModeBase::Refresh() {
  bool dealt = Status && Status->isRound;
  if (dealt) DealPiles();
  RefreshPiles();
  // A table the piles could not fill at all cannot be played: end the node.
  if (dealt) CheckTablePlayable();
}

void ModeBase::CheckTablePlayable() {
  // A mode without slots has no table to run dry. The last two tests keep an end from being
  // started twice, or for a node whose picks are already used up.
  if (SlotCount() == 0 || TableHasCards() || m_nodeEnding || currentCardCount <= 0) return;
#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
  // GCC 12 at -O3 reports a false overlap (-Wrestrict) inside libstdc++'s "x" + std::string&& here.
  engine::Log::Warning("[" + ViewName() + ".CheckTablePlayable] no card left on the table; the node ends.");
#pragma GCC diagnostic pop
  EndNode();
}

void ModeBase::RequestAdAction(std::function<void()> change) {
  if (!Status) return;
  engine::Handle<ModeBase> self = this;
  const GameStatus* status = Status;
  int node = Status->time_index;
  AdDirector::s()->RequestAdReward(*Status, [self, status, node, change = std::move(change)] {
    ModeBase* m = self.Get();
    // The order of the tests matters: the handle comes first, then the state pointer, and status
    // is read only once both match. The modes' changes capture the mode itself, so they too may
    // run only past this point.
    if (!m || m->Status != status || !m->IsActive() || m->NodeEnding() || status->time_index != node) {
      engine::Log::Warning("[ModeBase.RequestAdAction] the reward came after its table was left; nothing changes.");
      return;
    }
    change();
  });
}

void ModeBase::RefreshPiles() {
  for (size_t j = 0; j < ref_propCards.size() && j < CardTable.size(); ++j) {
    Prop_Card* card = ref_propCards[j].Get();
    if (!card) continue;
    card->SetCard(CardTable[j]);
    // An empty slot shows its outline, never a back.
    card->HideBack(!CardTable[j].IsNull());
  }
}

// [SECTION] Framework

void ModeBase::InitButtonText() {
  engine::Label* label = ref_buttonText.Get();
  if (!label) return;
  const Data_Vocab* vocab = GameData::GetData<Data_Vocab>().Dict.find(ViewName());
  if (!vocab) {
    engine::Log::Error("[ModeBase.InitButtonText] no caption for " + ViewName() + ".");
    return;
  }
  label->SetText(vocab->text);
}

void ModeBase::OnPickCard(int index) {
  if (!allowPickCard || m_nodeEnding) return;
  if (!HasCard(index)) return;
  Prop_Card* card = PropCard(index);
  // A face-down card goes on to the pick only if BackClick returns true. On false the click ends
  // here, with no cover raised and no pick counted.
  if (card && card->IsBack()) {
    if (!allowBackClick) return;
    if (!BackClick(index)) return;
  }
  SetNoTouch(true);
  OnPickEffect(index, [this, index] {
    PickCard(index);
    CheckCardCount();
  });
}

void ModeBase::CheckCardCount() {
  currentCardCount = currentCardCount - 1;
  // With three picks, the first two leave 2 and 1 and lower the cover, while the third leaves 0
  // and ends the node. A table emptied early ends it too, whatever count remains; a mode without
  // slots goes by the count alone.
  if (currentCardCount > 0 && (SlotCount() == 0 || TableHasCards())) {
    SetNoTouch(false);
    return;
  }
  EndNode();
}

void ModeBase::EndNode() {
  if (m_nodeEnding) return;
  m_nodeEnding = true;
  ++s_pendingNodeEnds;
  SetNoTouch(true);
  WaitObject::ForTime(PICK_WAIT, [this] {
    // The state is reset before NextTimeNode because the next node may be dealt inside that call.
    // If its table is empty, EndNode must be able to start again; it raises the count from 0 to 1,
    // and the test below then leaves the cover up.
    m_nodeEnding = false;
    --s_pendingNodeEnds;
    currentCardCount = maxCardCount;
    Clear();
    NextTimeNode();
    if (s_pendingNodeEnds == 0) SetNoTouch(false);
  }).StartOn(this);
}

IModeController* ModeBase::Con() const { return ref_controller.Get(); }

Prop_Card* ModeBase::PropCard(int index) const {
  if (index < 0 || index >= static_cast<int>(ref_propCards.size())) return nullptr;
  return ref_propCards[static_cast<size_t>(index)].Get();
}

bool ModeBase::HasCard(int index) const {
  return index >= 0 && index < static_cast<int>(CardTable.size()) && !CardTable[static_cast<size_t>(index)].IsNull();
}

bool ModeBase::TableHasCards() const {
  for (auto& c : CardTable)
    if (!c.IsNull()) return true;
  return false;
}

std::string ModeBase::ViewName() const {
  const engine::View* v = GetView();
  return v ? v->Name() : std::string();
}

void ModeBase::OnDestroy() {
  // A node end that will never run no longer holds the cover up.
  if (m_nodeEnding) --s_pendingNodeEnds;
  m_nodeEnding = false;
}

void ModeBase::SetAnimIsActive(bool state) {
  m_animIsActive = state;
  engine::OpacityGroup* group = GetView()->GetOrAddComponent<engine::OpacityGroup>();
  group->blocksRaycasts = state;
  group->interactable = state;
  // A fade still running is killed first, or it and the new one would both drive the opacity.
  // Clicks are switched above at once, not when the fade is over.
  if (m_fade) m_fade->Kill(false);
  m_fade = engine::Tweens::Fade(group, state ? 1.0f : 0.0f, SHOW_FADE_TIME);
}

void ModeBase::TurnUpDealt(int index) {
  if (Prop_Card* card = PropCard(index)) {
    card->ResetVanish();
    // Sets the back without animation, so that the turn that follows starts from face down
    // whatever the slot showed before.
    card->SetRevealImmediately(false, true);
    card->SetReveal(true, true);
  }
}
