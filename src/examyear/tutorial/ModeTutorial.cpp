/*
 * Plays one dealing view of the tutorial: it fills the table from the controller, passes picked
 * cards back and advances the node. The controller and this view work on the same run state, so
 * NextTimeNode changes that state first and then lets the controller's Refresh show the result.
 * Without a controller, slots are dealt null cards and picks have no effect on the run.
 */
#include "examyear/tutorial/ModeTutorial.h"

#include "engine/log/Log.h"
#include "engine/scene/View.h"
#include "engine/widgets/Label.h"
#include "examyear/modes/ModeLayout.h"
#include "examyear/modes/Prop_AwardsParent.h"
#include "examyear/run/GameData.h"
#include "examyear/tutorial/Controller_Tutorial.h"
#include "examyear/ui/Palette.h"
#include "examyear/ui/TypeScale.h"

Controller_Tutorial* ModeTutorial::Tutorial() const { return m_controllerTutorial.Get(); }

void ModeTutorial::DealPiles() {
  ModeBase::DealPiles();
  // Stops at the first held card: with three slots and a card in the second, only the first is
  // dealt, even if the third is empty.
  for (int i = 0; i < static_cast<int>(CardTable.size()) && CardTable[static_cast<size_t>(i)].IsNull(); ++i) {
    DealCard(i);
    TurnUpDealt(i);
  }
}

void ModeTutorial::DealCard(int index) {
  if (index < 0 || index >= static_cast<int>(CardTable.size())) return;
  Controller_Tutorial* con = Tutorial();
  CardTable[static_cast<size_t>(index)] = con ? con->DealCardTutorial() : CardModel::Null();
}

void ModeTutorial::PickCard(int index) {
  engine::Log::Info("Picked= " + std::to_string(index));
  if (index < 0 || index >= static_cast<int>(CardTable.size())) return;
  // Copied because ProcessCard can refresh the whole tutorial before the slot is cleared below.
  CardModel card = CardTable[static_cast<size_t>(index)];
  if (Controller_Tutorial* con = Tutorial()) con->ProcessCard(card);
  CardTable[static_cast<size_t>(index)].Clear();
}

void ModeTutorial::KillCard(int index) {
  if (Controller_Tutorial* con = Tutorial()) con->SendGrave(CardTable, index);
}

void ModeTutorial::NextTimeNode() {
  if (!Status) return;
  const int m = Status->time_index;
  Status->time_index = m + 1;
  // From node 1, time_index becomes 2 and the record looked up is Tnode_50.
  const Data_TimeNode* record = GameData::GetData<Data_TimeNode>().Dict.find(TutorialScript::NodeRecordId(m + 1));
  if (!record) {
    // The mode and the round flag keep their values here, so the current view stays selected.
    Status->isEnd = true;
  } else {
    Status->isRound = true;
    Status->currentModeID = record->mode;
  }
  // Comes last so that the panels see the new node, and a deal draws from that node's list.
  if (Controller_Tutorial* con = Tutorial()) con->Refresh();
}

void ModeTutorial::CreateAward(engine::Vec3 position, const std::string& award_id) {
  if (Prop_AwardsParent* awards = ref_awardParent.Get()) awards->CreateAwardTutorial(position, award_id);
}

ModeTutorial* ModeTutorial::Create(engine::View* parent, const TutorialScript::View& view) {
  engine::View* v = parent->CreateChild(std::string(view.viewName));
  ModeTutorial* mode = v->AddComponent<ModeTutorial>();
  mode->m_modeName = std::string(view.modeID);
  ModeLayout::BuildFrame(parent, mode, std::string(view.viewName), view.slots);
  // The hint: what to do on this table (no paid action in the tutorial).
  engine::View* hint = ShellKit::Place(mode->ref_buttonArea.Get(), "Hint", {0.5f, 0.5f}, {640, 96}, {0, 0});
  ShellKit::AddSliced(hint, "Textures/UI/inform_bar", 56, 30, 36, 36);
  engine::View* text = ShellKit::Place(hint, "Label", {0.5f, 0.5f}, {540, 80}, {20, 0});
  mode->ref_buttonText = ShellKit::AddLabel(text, "", TypeScale::Hint, Palette::Ink, engine::TextAlign::MiddleCenter,
                                            true);
  return mode;
}
