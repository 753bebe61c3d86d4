/*
 * Runs a tutorial on a state of its own: it fills five card lists, deals from them by node and
 * applies the picked cards. InitGame has to come first, since it builds the lists and gives the
 * panels their state. From then on the mode view drives the flow: it asks for cards, passes each
 * picked one to ProcessCard, and the resulting AddRes or AddBuff ends in Refresh. The shared
 * m_tutorialStatus ties this together, because its time_index selects the list.
 */
#include "examyear/tutorial/Controller_Tutorial.h"

#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "examyear/audio/UIAudioManager.h"
#include "examyear/modes/Panel_Res.h"
#include "examyear/modes/Panel_Score.h"
#include "examyear/modes/Panel_Timeline.h"
#include "examyear/modes/Prop_AwardsParent.h"
#include "examyear/modes/Window_Piles.h"
#include "examyear/run/GameMethod.h"
#include "examyear/shell/WindowDirector.h"
#include "examyear/shell/Window_Setting.h"

Prop_AwardsParent* Controller_Tutorial::AwardParent() const { return ref_awardParent.Get(); }
Panel_Res* Controller_Tutorial::PanelRes() const { return ref_panelRes.Get(); }

// State and lists are rebuilt before the rule table and panels are initialised, and Refresh
// follows the last Init, so no panel is redrawn before it has its state.
void Controller_Tutorial::InitGame() {
  InitTutorialStatus();
  InitTutorialBuffPiles();
  m_effectRule = EffectRuleCommander();
  m_effectRule.Init(m_tutorialStatus);
  if (Panel_Res* p = ref_panelRes.Get()) p->Init(m_tutorialStatus);
  if (Panel_Score* p = ref_panelScore.Get()) p->Init(m_tutorialStatus);
  if (Panel_Timeline* p = ref_panelTimeline.Get()) p->Init(m_tutorialStatus);
  if (IPanelMode* p = ref_panelMode.Get()) p->Init(m_tutorialStatus);
  Refresh();
  UIAudioManager::s()->PlayMusic("Game");
}

void Controller_Tutorial::InitTutorialStatus() {
  // Assigned in place, so a pointer obtained from Status() stays valid and sees the fresh run.
  m_tutorialStatus = GameStatus();
  m_tutorialStatus.Clear();
  m_tutorialStatus.currentModeID = std::string(TutorialScript::FIRST_MODE);
  KeepTutorialResources(m_tutorialStatus);
}

// The result follows the order of ResourceIds(). An id that status lacks is skipped, not added
// with a count of 0.
void Controller_Tutorial::KeepTutorialResources(GameStatus& status) {
  OrderedMap<std::string, int32_t> kept;
  for (const std::string& id : TutorialScript::ResourceIds())
    if (const int32_t* n = status.currentReses.find(id)) kept.insert_or_assign(id, *n);
  status.currentReses = std::move(kept);
}

void Controller_Tutorial::InitTutorialBuffPiles() {
  for (int n = 1; n <= TutorialScript::LIST_COUNT; ++n) {
    // The dereference relies on LIST_COUNT staying within the cases of TutorialPile, which returns
    // null for other numbers.
    std::vector<CardModel>& list = *TutorialPile(n);
    list.clear();
    for (const std::string& id : TutorialScript::ListIds(n))
      list.emplace_back(id, id.rfind("Res_", 0) == 0 ? Enum_CardType::ResCard : Enum_CardType::BuffCard);
  }
  // Has to follow the loop, which clears list 5 on its way.
  for (int i = 0; i < TutorialScript::GENERATED_IN_LAST_LIST; ++i) BuffTutorialPiles_5.push_back(GenerateResCard());
}

std::vector<CardModel>* Controller_Tutorial::TutorialPile(int n) {
  switch (n) {
    case 1: return &BuffTutorialPiles_1;
    case 2: return &BuffTutorialPiles_2;
    case 3: return &BuffTutorialPiles_3;
    case 4: return &BuffTutorialPiles_4;
    case 5: return &BuffTutorialPiles_5;
    default: return nullptr;
  }
}

void Controller_Tutorial::Refresh() {
  if (Panel_Res* p = ref_panelRes.Get()) p->Refresh();
  if (Panel_Timeline* p = ref_panelTimeline.Get()) p->Refresh();
  if (Panel_Score* p = ref_panelScore.Get()) p->Refresh();
  if (IPanelMode* p = ref_panelMode.Get()) p->Refresh();
  // Lowered last, so the round flag raised by ModeTutorial::NextTimeNode is still set while the
  // panels refresh; refreshes caused by later picks in the same node find it false.
  m_tutorialStatus.isRound = false;
}

CardModel Controller_Tutorial::GenerateResCard() {
  // The upper bound is exclusive, as the indexing in RandomOut also needs: with three resources
  // the draw is 0 to 2, and a draw of 1 becomes Res_0002.
  int n = engine::Random::Range(0, TutorialScript::RESOURCE_COUNT) + 1;
  return CardModel(GameMethod::Pad4("Res_", n), Enum_CardType::ResCard);
}

// A used-up list does not fall through to a generated card: for nodes 1 to 5 the pointer is set,
// so the null card from RandomOut is returned.
CardModel Controller_Tutorial::DealCardTutorial() {
  if (std::vector<CardModel>* list = TutorialPile(m_tutorialStatus.time_index)) return RandomOut(*list);
  return GenerateResCard();
}

CardModel Controller_Tutorial::RandomOut(std::vector<CardModel>& list) {
  if (list.empty()) {
    engine::Log::Warning("[Controller_Tutorial.RandomOut] the scripted list is empty; the slot stays empty.");
    return CardModel::Null();
  }
  size_t i = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())));
  CardModel card = list[i];
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
  return card;
}

CardModel Controller_Tutorial::DealCard(Enum_CardType) { return DealCardTutorial(); }

void Controller_Tutorial::ProcessCard(const CardModel& card) {
  if (card.IsNull()) {
    engine::Log::Warning("[Controller_Game.ProcessCard] NULL card.cardID == \"\".");
    return;
  }
  switch (card.cardType()) {
    case Enum_CardType::BuffCard: AddBuff(card.cardID()); break;
    case Enum_CardType::ResCard: AddRes(card.cardID(), 1); break;
    default: break;
  }
}

void Controller_Tutorial::SendGrave(std::vector<CardModel>& cardTable, int index) {
  if (index < 0 || static_cast<size_t>(index) >= cardTable.size()) return;
  // A reference, so emptying the slot changes the caller's table.
  CardModel& slot = cardTable[static_cast<size_t>(index)];
  if (slot.IsNull()) {
    engine::Log::Warning("[Controller_Game.SendGrave] cardTable[index].cardID == \"\".");
    return;
  }
  slot = CardModel::Null();
}

bool Controller_Tutorial::TryReviveCard(Enum_CardType, CardModel& card) {
  card = CardModel::Null();
  return false;
}

void Controller_Tutorial::AddRes(const std::string& res_id, int count) {
  GameMethod::AddRes(m_tutorialStatus, res_id, count, false);
  Refresh();
}

void Controller_Tutorial::AddBuff(const std::string& buff_id) {
  GameMethod::AddBuff(m_tutorialStatus, buff_id, false);
  Refresh();
}

void Controller_Tutorial::OnOpenWindow_Setting() { WindowDirector::s()->Open<Window_Setting>(); }

void Controller_Tutorial::OnOpenWindow_Piles() {
  if (Window_Piles* w = WindowDirector::s()->Open<Window_Piles>()) w->SetData(m_tutorialStatus.buffList);
}
