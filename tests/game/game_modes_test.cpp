// Deal modes on the manual clock: the pick sequence with its cover, waits and
// sounds; each mode's deal and pick rules; the paid actions through the
// scripted ad network; tables dealt from dry piles; the mode panel, awards and
// the pile window.
#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RichLabel.h"
#include "examyear/audio/UIAudioManager.h"
#include "examyear/shell/WindowDirector.h"
#include "examyear/modes/Window_MessageCard.h"
#include "game_modes_world.h"

using namespace modes_test;

namespace {

// Empty slots carry the kind NullCard, so a count of 0 for that kind is how the tests below say
// that a table is full.
int CountKind(const std::vector<CardModel>& table, Enum_CardType kind) {
  return int(std::count_if(table.begin(), table.end(), [kind](const CardModel& c) { return c.cardType() == kind; }));
}
// Sums the three graves because a cleared table mixes kinds and each kind has a grave of its own.
// Only the difference between two readings means anything to the tests.
size_t GraveTotal() {
  GameStatus& s = GameData::Status();
  return s.graveResCards.size() + s.graveBuffCards.size() + s.graveEffectCards.size();
}
// Looks up with at(), so an unknown id throws and fails the test, where operator[] would add a
// zero entry to the run's state.
int Held(const std::string& res_id) { return GameData::Status().currentReses.at(res_id); }

}  // namespace

using GameModes = ModesWorld;

// Follows two picks on one table along the clock. A pick raises the cover and sounds at once,
// takes effect after 0.5 s, and only the last pick of the node goes on to clear the table and
// advance, another 0.5 s later.
TEST_F(GameModes, NormalPickRunsTheSevenStepsWithCoverWaitsAndSounds) {
  StartRun();
  ModeNormal* normal = Mode<ModeNormal>();
  ASSERT_TRUE(normal->AnimIsActive());
  ASSERT_EQ(normal->CardTable.size(), 9u);
  for (int i = 0; i < 9; ++i) {
    Enum_CardType t = normal->CardTable[size_t(i)].cardType();
    // Slots 0 to 2 are the top row and hold buffs or effects in whatever mix was drawn. Slots 3 to
    // 8 hold resources, so the picks at 4 and 0 below cover both parts of the table.
    if (i < 3)
      EXPECT_TRUE(t == Enum_CardType::BuffCard || t == Enum_CardType::EffectCard) << i;
    else
      EXPECT_EQ(t, Enum_CardType::ResCard) << i;
    EXPECT_TRUE(normal->PropCard(i)->IsBack()) << "dealt face down, turning up";
  }
  EXPECT_FALSE(GameData::Status().isRound);
  h.Advance(0.3f);
  for (int i = 0; i < 9; ++i) EXPECT_FALSE(normal->PropCard(i)->IsBack()) << i;

  // First pick (of two): a resource card.
  std::string res = normal->CardTable[4].cardID();
  // Read before the tap, because the resource is checked twice: unchanged at 0.45 s and one higher
  // at 0.55 s, on either side of the 0.5 s wait.
  int before = Held(res);
  ASSERT_TRUE(TapCard(normal, 4));
  EXPECT_TRUE(Covered());
  EXPECT_EQ(Sounds("GetCard"), 1) << "the sound plays at once, not after the wait";
  EXPECT_EQ(h.FindAll<Prop_AwardObject>().size(), 1u);
  h.Advance(0.45f);
  EXPECT_EQ(Held(res), before) << "applied only after 0.5 s";
  h.Advance(0.1f);
  EXPECT_EQ(Held(res), before + 1);
  EXPECT_TRUE(normal->CardTable[4].IsNull());
  EXPECT_FALSE(Covered()) << "a pick remains";
  // The counter holds the picks that remain, not those made: it starts at maxCardCount, here 2,
  // and stands at 1 after the first pick.
  EXPECT_EQ(normal->currentCardCount, 1);
  EXPECT_FALSE(normal->PropCard(4)->ref_raycast->ActiveSelf()) << "a vanished card catches no touch";

  // The last pick: 0.5 s to apply, 0.5 s more to clear and move on.
  ASSERT_TRUE(TapCard(normal, 0));
  // At 0.55 s the second pick has been applied but the node has not ended yet, so the cover must
  // still be up and time_index still 1.
  h.Advance(0.55f);
  EXPECT_TRUE(Covered());
  EXPECT_EQ(GameData::Status().time_index, 1);
  // Taken after the second pick took effect, so the rise measured below comes from clearing the
  // table alone: 9 cards dealt less 2 picked leaves 7.
  size_t graves = GraveTotal();
  h.Advance(0.5f);
  EXPECT_EQ(GameData::Status().time_index, 2);
  EXPECT_EQ(GraveTotal(), graves + 7) << "the seven cards left went to their graves";
  EXPECT_FALSE(Covered());
  EXPECT_EQ(normal->currentCardCount, normal->maxCardCount);
  EXPECT_EQ(CountKind(normal->CardTable, Enum_CardType::NullCard), 0) << "node 2 (normal) dealt a new table";
}

// Calls OnClick directly instead of tapping the screen, so each refusal has to come from the click
// handling itself and not from a cover or a raycast area that stops the touch. A refused click
// must leave no cover, no sound and no pick spent.
TEST_F(GameModes, ClicksThatPickNothing) {
  StartRun();
  ModeNormal* normal = Mode<ModeNormal>();
  ModeChoice* choice = Mode<ModeChoice>();
  // A card of a mode that is not the current one.
  choice->Init(GameData::Status());
  // The slot gets a real card, so an empty slot cannot be the reason why this click is refused.
  // The run still stands at its normal node.
  choice->CardTable[0] = CardModel("Res_0001", Enum_CardType::ResCard);
  choice->PropCard(0)->OnClick();
  EXPECT_FALSE(Covered());
  EXPECT_EQ(Sounds("GetCard"), 0);

  // A face-down card where back clicks are not allowed.
  EnterNode("choice");
  EXPECT_FALSE(normal->AnimIsActive());
  EXPECT_TRUE(normal->ref_modeCover->ActiveSelf());
  // Slot 0 is the top of its column and is not an edge, so it lies face down whether or not the
  // deal has finished turning cards.
  ASSERT_TRUE(choice->PropCard(0)->IsBack());
  choice->PropCard(0)->OnClick();
  EXPECT_FALSE(Covered());
  EXPECT_EQ(choice->currentCardCount, choice->maxCardCount);

  // An empty slot.
  h.Advance(0.6f);
  // By now the edge cards have turned up and slot 9 would be a valid pick. Emptying it leaves the
  // missing card as the reason for the refusal.
  choice->CardTable[9].Clear();
  choice->PropCard(9)->OnClick();
  EXPECT_FALSE(Covered());
  EXPECT_EQ(Sounds("GetCard"), 0);
}

// The 12 slots are 4 rows of 3, so a slot is row * 3 + column and column 1 is made of 1, 4, 7 and
// 10. The edge of a column is its lowest slot that still holds a card, and that card alone lies
// face up.
TEST_F(GameModes, ChoiceDealsThreeBuffsAndOnlyEdgesAreTaken) {
  StartRun();
  EnterNode("choice");
  ModeChoice* choice = Mode<ModeChoice>();
  ASSERT_EQ(choice->CardTable.size(), 12u);
  EXPECT_EQ(CountKind(choice->CardTable, Enum_CardType::BuffCard), 3);
  EXPECT_EQ(CountKind(choice->CardTable, Enum_CardType::ResCard), 9);
  // The edges turn up only after a pause: at 0.45 s all twelve are still down, and at 0.85 s slots
  // 9 to 11 are up.
  h.Advance(0.45f);
  for (int i = 0; i < 12; ++i) EXPECT_TRUE(choice->PropCard(i)->IsBack()) << i;
  h.Advance(0.4f);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(choice->PropCard(i)->IsBack(), i < 9) << i;
  {
    // The columns are stacked: each card lies lower than the one above it
    // and over its lower part, and the edge card is drawn at the column's
    // full width (nearly its own size), whole.
    engine::Vec3 edge[4], above[4];
    // The corners are read as 0 for bottom left, 1 for top left and 2 for top right, with y
    // growing upwards. Slots 10 and 7 are neighbours in column 1.
    choice->PropCard(10)->GetView()->WorldCorners(edge);
    choice->PropCard(7)->GetView()->WorldCorners(above);
    EXPECT_LT(edge[1].y, above[1].y);  // top edges: the edge card's is lower
    EXPECT_GT(edge[1].y, above[0].y);  // and above the card's bottom: they overlap
    EXPECT_GT(edge[2].x - edge[0].x, 0.9f * Prop_Card::CARD_SIZE.x);
    EXPECT_FALSE(h.Screenshot("mode_choice_dealt").empty());
  }

  // Copied before the tap because the pick empties the slot. An edge may be a buff or a resource,
  // so the growth of the buff list is checked only when a buff was taken.
  CardModel taken = choice->CardTable[10];
  size_t buffs = GameData::Status().buffList.size();
  ASSERT_TRUE(TapCard(choice, 10));
  h.Advance(0.8f);
  EXPECT_TRUE(choice->CardTable[10].IsNull());
  if (taken.cardType() == Enum_CardType::BuffCard) {
    EXPECT_EQ(GameData::Status().buffList.size(), buffs + 1);
  }
  EXPECT_FALSE(choice->PropCard(7)->IsBack()) << "the card above turned up";
  // With slot 10 empty, the search in column 1 stops one row higher, at 10 - 3 = 7.
  EXPECT_EQ(choice->GetEdgeIndex(1), 7);

  // Column 0 loses its two lowest cards: the edge moves up to slot 3.
  ASSERT_TRUE(TapCard(choice, 9));
  h.Advance(0.6f);
  EXPECT_EQ(choice->GetEdgeIndex(0), 6);
  ASSERT_TRUE(TapCard(choice, 6));
  h.Advance(0.55f);
  EXPECT_EQ(choice->GetEdgeIndex(0), 3);

  // An emptied column: -1 with the warning.
  for (int i = 0; i < 12; i += 3) choice->CardTable[size_t(i)].Clear();
  EXPECT_EQ(choice->GetEdgeIndex(0), -1);
  // The count is exactly 1, so the earlier lookups, which all found an edge, must not have logged
  // the warning.
  EXPECT_EQ(LogCount("[ModeChoice.GetEdgeIndex] row_index:[0] cant find edge_index"), 1);
}

// In this mode a tap means two things: on a face-down card it turns the card, on a face-up card it
// takes it. Turning a second card puts the first back down, so at most one is seen at a time.
TEST_F(GameModes, BlindTurnsOneCardAtATimeAndPicksAFaceUpCard) {
  StartRun();
  EnterNode("blind");
  ModeBlind* blind = Mode<ModeBlind>();
  ASSERT_EQ(blind->CardTable.size(), 6u);
  EXPECT_EQ(CountKind(blind->CardTable, Enum_CardType::BuffCard), 6);
  ASSERT_TRUE(TapCard(blind, 2));
  h.Advance(0.3f);
  ASSERT_TRUE(TapCard(blind, 5));
  h.Advance(0.3f);
  // Slot 2 was turned up first and has to be down again; only slot 5 stays up.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(blind->PropCard(i)->IsBack(), i != 5) << i;
  EXPECT_FALSE(Covered()) << "turning a card is not a pick";
  std::string id = blind->CardTable[5].cardID();
  ASSERT_TRUE(TapCard(blind, 5));
  EXPECT_TRUE(Covered());
  h.Advance(0.55f);
  // A gained buff is appended, so the last entry of the list is the one just taken.
  EXPECT_EQ(GameData::Status().buffList.back(), id);
  h.Advance(0.5f);
  EXPECT_EQ(GameData::Status().time_index, 2) << "one pick per blind node";
}

// Slot 1 is turned up before the video, so showing all has to cope with a card that already faces
// up. Afterwards the rule that only one card stays up no longer applies.
TEST_F(GameModes, BlindShowAllThroughARewardedVideo) {
  StartRun();
  EnterNode("blind");
  ModeBlind* blind = Mode<ModeBlind>();
  ASSERT_TRUE(TapCard(blind, 1));
  h.Advance(0.3f);
  blind->AdShowAll();
  h.Advance(0.5f);
  EXPECT_FALSE(blind->IsShowAll) << "nothing before the reward";
  GrantReward();
  EXPECT_TRUE(blind->IsShowAll);
  h.Advance(0.3f);
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(blind->PropCard(i)->IsBack()) << i;
  std::string id = blind->CardTable[3].cardID();
  ASSERT_TRUE(TapCard(blind, 3));
  h.Advance(0.3f);
  // At 0.3 s the pick has not been applied yet, so this looks at the table while the taken card is
  // still being handled. The next 0.3 s carry the clock past the 0.5 s wait.
  EXPECT_FALSE(blind->PropCard(1)->IsBack()) << "no card turns back down";
  h.Advance(0.3f);
  EXPECT_EQ(GameData::Status().buffList.back(), id);
}

TEST_F(GameModes, NormalRedealAndChoiceClearEdgesArePaidActions) {
  StartRun();
  ModeNormal* normal = Mode<ModeNormal>();
  h.Advance(0.3f);
  ASSERT_TRUE(TapCard(normal, 5));
  h.Advance(0.6f);
  // A copy of the whole table, with slot 5 already empty. It must match after the skipped video
  // and differ after the rewarded one.
  std::vector<CardModel> table = normal->CardTable;
  size_t graves = GraveTotal();

  // A video skipped: nothing changes.
  normal->AdRefresh();
  ASSERT_TRUE(net->FinishLoad());
  h.Advance(0.1f);
  ASSERT_TRUE(net->SkipVideo());
  h.Advance(0.5f);
  EXPECT_EQ(normal->CardTable, table);

  normal->AdRefresh();
  GrantReward();
  // One card of the nine was picked before, so eight are left to discard. The redeal then fills
  // all nine slots, the picked one included.
  EXPECT_EQ(GraveTotal(), graves + 8) << "the eight cards on the table went to the graves";
  EXPECT_EQ(CountKind(normal->CardTable, Enum_CardType::NullCard), 0);
  EXPECT_NE(normal->CardTable, table);
  EXPECT_EQ(normal->currentCardCount, 1) << "the pick made stays counted";

  EnterNode("choice");
  ModeChoice* choice = Mode<ModeChoice>();
  h.Advance(0.6f);
  std::vector<CardModel> edges{choice->CardTable[9], choice->CardTable[10], choice->CardTable[11]};
  choice->AdKillEdges();
  GrantReward();
  for (int i = 9; i < 12; ++i) EXPECT_TRUE(choice->CardTable[size_t(i)].IsNull()) << i;
  h.Advance(0.3f);
  // Clearing slots 9 to 11 makes the row above the new edges, so slots 6 to 8 have to turn up as
  // they would after a pick. The check below shows that the paid clearing spends none of the
  // node's picks.
  for (int i = 6; i < 9; ++i) EXPECT_FALSE(choice->PropCard(i)->IsBack()) << i;
  EXPECT_EQ(choice->currentCardCount, choice->maxCardCount);
}

// The video is started in one node and finished in the next. The reward belongs to the normal
// table, which is no longer the current one, so it must neither redeal that table nor draw from
// the piles.
TEST_F(GameModes, ARewardThatArrivesAfterTheNodeChangesNothing) {
  StartRun();
  ModeNormal* normal = Mode<ModeNormal>();
  normal->AdRefresh();
  ASSERT_TRUE(net->FinishLoad());
  h.Advance(0.1f);
  EnterNode("choice");  // the player has moved on meanwhile
  // Measured after the new node has dealt its own cards, so a later change could only come from
  // the late reward.
  size_t piles = GameData::Status().pileResCards.size();
  std::vector<CardModel> table = normal->CardTable;
  ASSERT_TRUE(net->FinishVideo(true));
  h.Advance(0.1f);
  EXPECT_EQ(normal->CardTable, table);
  EXPECT_EQ(GameData::Status().pileResCards.size(), piles);
}

TEST_F(GameModes, RandomSpinsOncePerDealAndGivesTheCardItStopsOn) {
  StartRun();
  EnterNode("random");
  ModeRandom* random = Mode<ModeRandom>();
  // The table is a 3 x 3 ring around an empty centre, slot 4: buffs in the middle of each side and
  // resources in the corners.
  for (int j : {1, 3, 5, 7}) EXPECT_EQ(random->CardTable[size_t(j)].cardType(), Enum_CardType::BuffCard) << j;
  for (int j : {0, 2, 6, 8}) EXPECT_EQ(random->CardTable[size_t(j)].cardType(), Enum_CardType::ResCard) << j;
  EXPECT_TRUE(random->CardTable[4].IsNull());
  // The intro sets isRolling too, so the roll button is refused until the intro is over, here
  // within 0.55 s.
  EXPECT_TRUE(random->isRolling);
  random->ButtonRoll();
  EXPECT_EQ(Sounds("Roulette"), 0) << "no spin during the intro";
  h.Advance(0.55f);
  EXPECT_FALSE(random->isRolling);
  EXPECT_TRUE(random->ref_cardLight->ActiveSelf());

  // The draw's slot, and the highlight's sectors.
  EXPECT_EQ(ModeRandom::SlotOfDraw(4), 5);
  EXPECT_EQ(ModeRandom::SlotOfDraw(3), 3);
  EXPECT_EQ(ModeRandom::SlotOfDraw(7), 8);
  // Each sector is 45 degrees wide and centred on a multiple of 45, with negative angles running
  // clockwise from slot 1. So -22 still rounds to slot 1 and -23 to slot 2, -338 wraps round to
  // slot 1, -765 is two full turns and 45 degrees more, and 44 equals -316, which is slot 0.
  const struct { float angle; int slot; } sectors[] = {{0, 1}, {-22, 1}, {-23, 2}, {-90, 5}, {-180, 7},
                                                       {-315, 0}, {-337, 0}, {-338, 1}, {-720 - 45, 2}, {44, 0}};
  for (auto& c : sectors) {
    random->ref_randomPointer->Rect().localEulerAngles = {0, 0, c.angle};
    EXPECT_EQ(random->PointedSlot(), c.slot) << c.angle;
  }

  random->ButtonRoll();
  EXPECT_EQ(Sounds("Roulette"), 1);
  // The result is fixed when the spin starts, not when it stops. The prize is copied now because
  // its slot is emptied later, and the pointer has to come to rest on this same slot.
  int chosen = random->current_direction;
  CardModel prize = random->CardTable[size_t(chosen)];
  h.Advance(2.6f);
  EXPECT_EQ(random->PointedSlot(), chosen);
  auto* window = WindowDirector::s()->Get<Window_MessageCard>();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->ref_card->ID, prize.cardID());
  h.Advance(0.6f);
  ASSERT_TRUE(h.Tap(window->GetView()->Find("Content/Panel/ButtonOK")));
  // The spin itself takes nothing. Confirming the window starts the usual pick, with its cover and
  // its 0.5 s wait before the slot empties.
  EXPECT_TRUE(Covered());
  h.Advance(0.55f);
  EXPECT_TRUE(random->CardTable[size_t(chosen)].IsNull());
  EXPECT_FALSE(random->ref_cardLight->ActiveSelf());
  random->ButtonRoll();
  EXPECT_EQ(Sounds("Roulette"), 1) << "one spin per deal";
  h.Advance(0.5f);
  EXPECT_EQ(GameData::Status().time_index, 2);
}

TEST_F(GameModes, RandomRerollStopsARunningSpinAndAllowsANewOne) {
  StartRun();
  // With free ads the paid action runs inside the call, so no video has to be loaded or finished
  // here.
  GameData::Status().isFreeAd = true;
  EnterNode("random");
  ModeRandom* random = Mode<ModeRandom>();
  h.Advance(0.6f);
  random->ButtonRoll();
  h.Advance(1.0f);
  random->AdReroll();  // free: at once
  EXPECT_TRUE(random->isRolling) << "the fresh deal's intro spin";
  // Long enough for the first spin to have finished if it were still running: a spin shows its
  // window within 2.6 s, and 1.0 s of it had passed at the reroll.
  h.Advance(3.0f);
  EXPECT_EQ(WindowDirector::s()->Get<Window_MessageCard>(), nullptr) << "the stopped spin never resolves";
  EXPECT_FALSE(random->isRolling);
  random->ButtonRoll();
  // Two button spins give two sounds. The intro spins of both deals add none.
  EXPECT_EQ(Sounds("Roulette"), 2);
}

TEST_F(GameModes, DryBuffPileLeavesEmptySlotsThatNeitherCrashNorStall) {
  StartRun();
  GameStatus& s = GameData::Status();
  // No buff card left anywhere: a dry pile deals from its grave first.
  s.pileBuffCards.clear();
  s.graveBuffCards.clear();
  EnterNode("choice");
  ModeChoice* choice = Mode<ModeChoice>();
  EXPECT_EQ(CountKind(choice->CardTable, Enum_CardType::NullCard), 3);
  EXPECT_EQ(CountKind(choice->CardTable, Enum_CardType::ResCard), 9);
  h.Advance(0.6f);
  for (int pick = 0; pick < choice->maxCardCount; ++pick) {
    // The picks go round columns 0, 1 and 2 in turn. An edge must be found and face up each time,
    // even where the lowest slot of a column was dealt empty.
    int c = pick % 3;
    int e = choice->GetEdgeIndex(c);
    ASSERT_GE(e, 0);
    EXPECT_FALSE(choice->PropCard(e)->IsBack()) << "the edge over a hole turns up";
    ASSERT_TRUE(TapCard(choice, e));
    h.Advance(0.6f);
  }
  h.Advance(0.5f);
  EXPECT_EQ(s.time_index, 2);

  // A blind table with two buffs left: four empty slots, ignored by clicks.
  s.pileBuffCards = {CardModel(GameData::GetData<Data_Buff>().Dict.begin()->first, Enum_CardType::BuffCard)};
  s.pileBuffCards.push_back(s.pileBuffCards.front());
  s.graveBuffCards.clear();
  EnterNode("blind");
  ModeBlind* blind = Mode<ModeBlind>();
  EXPECT_EQ(CountKind(blind->CardTable, Enum_CardType::NullCard), 4);
  for (int i = 2; i < 6; ++i) {
    blind->PropCard(i)->OnClick();
    EXPECT_FALSE(Covered());
  }

  // A blind table dealt with nothing at all ends its node by itself.
  s.pileBuffCards.clear();
  int node = s.time_index;
  // The order matters. Clearing the table sends its two buffs to the grave, so the grave is
  // emptied only after that; the other way round they would be dealt again and the table would not
  // be empty.
  blind->Clear();
  s.graveBuffCards.clear();
  EnterNode("blind");
  // No card was tapped. The deal itself raised the cover because there is nothing to pick, and the
  // node then moves on by one without the player.
  EXPECT_TRUE(Covered());
  h.Advance(0.6f);
  EXPECT_EQ(s.time_index, node + 1);
  EXPECT_FALSE(Covered());
}

TEST_F(GameModes, PanelSwitchesViewsOnlyWhenTheModeChanges) {
  StartRun();
  ModeNormal* normal = Mode<ModeNormal>();
  ModeBlind* blind = Mode<ModeBlind>();
  EXPECT_EQ(panel->lastModeID, "normal");
  // Entering a second node of the same mode must leave its view as it is: animation on and cover
  // off.
  EnterNode("normal");
  EXPECT_TRUE(normal->AnimIsActive());
  EXPECT_FALSE(normal->ref_modeCover->ActiveSelf());
  EnterNode("blind");
  EXPECT_FALSE(normal->AnimIsActive());
  EXPECT_TRUE(normal->ref_modeCover->ActiveSelf());
  EXPECT_TRUE(normal->GetView()->ActiveSelf()) << "a hidden mode stays on under its cover";
  EXPECT_TRUE(blind->AnimIsActive());
  // Refresh without a new node never deals.
  std::vector<CardModel> table = blind->CardTable;
  // The pile is compared as well as the table, so a refresh that drew cards without showing them
  // would also be caught.
  size_t pile = GameData::Status().pileBuffCards.size();
  con->Refresh();
  EXPECT_EQ(blind->CardTable, table);
  EXPECT_EQ(GameData::Status().pileBuffCards.size(), pile);
  EXPECT_EQ(GameData::Status().adCount, GameData::GetData<Data_Mode>("blind").adCount);
}

TEST_F(GameModes, EndModeAsksForTheExamOnEveryRefresh) {
  UIAudioManager* audio = UIAudioManager::s();
  audio->Init();
  audio->PlayMusic("Game");
  StartRun();
  // Waits out the fade-in, so that the pause seen later is the work of the End mode and not music
  // that had yet to start.
  h.Advance(UIAudioManager::FADE_DURATION + 0.1f);
  ASSERT_TRUE(audio->Music()->Source().IsPlaying());
  EnterNode("end");
  ModeEnd* end = Mode<ModeEnd>();
  EXPECT_TRUE(end->AnimIsActive());
  EXPECT_EQ(Sounds("End"), 1);
  EXPECT_EQ(ExamReadyAsks(), 1);
  h.Advance(UIAudioManager::FADE_DURATION + 0.1f);
  EXPECT_TRUE(audio->Music()->Source().IsPaused()) << "the End mode stopped the music";
  // A plain refresh without a new node asks again, so the number of asks follows the refreshes and
  // not the entries into the mode.
  con->Refresh();
  EXPECT_EQ(ExamReadyAsks(), 2);
  // The window opens by its name; out of the way, the button asks again.
  ASSERT_NE(WindowDirector::s()->Get("Window_ExamReady"), nullptr);
  EXPECT_TRUE(WindowDirector::s()->Get("Window_ExamReady")->windowState);
  WindowDirector::s()->Close("Window_ExamReady");
  h.Advance(0.3f);
  ASSERT_TRUE(h.Tap(end->GetView()->Find("ButtonArea/ButtonExam")));
  EXPECT_EQ(ExamReadyAsks(), 3);
  EXPECT_EQ(end->ref_buttonText->Text(), "走进考场");
  // Once isEnd is set the same call must do nothing, and the count stays at 3.
  GameData::Status().isEnd = true;
  con->Refresh();
  EXPECT_EQ(ExamReadyAsks(), 3) << "after the run's end nothing refreshes";
}

TEST_F(GameModes, ButtonCaptionsComeFromTheVocabularyByViewName) {
  StartRun();
  // The expected captions are written out here and not looked up, so a wrong key or a changed
  // vocabulary entry fails the test.
  const struct { ModeBase* mode; const char* text; } cases[] = {
      {Mode<ModeNormal>(), "换一批"}, {Mode<ModeChoice>(), "清掉底牌"},
      {Mode<ModeBlind>(), "全部翻开"}, {Mode<ModeRandom>(), "再转一次"}};
  for (auto& c : cases) EXPECT_EQ(c.mode->ref_buttonText->Text(), c.text) << c.mode->ViewName();
}

TEST_F(GameModes, AwardsFlyToTheirTargetsAndBounceThem) {
  engine::Vec3 from{540, 900, 0};
  EXPECT_EQ(awards->CreateAward(from, "Res_0010"), nullptr);
  EXPECT_EQ(awards->CreateAward(from, "Effect"), nullptr);
  // Takes the resource's line out of the map of targets, so the award has nowhere to fly and none
  // is created.
  resLines.erase("Res_0004");
  EXPECT_EQ(awards->CreateAward(from, "Res_0004"), nullptr) << "no line for the resource";

  Prop_AwardObject* buff = awards->CreateAward(from, "BuffCard");
  ASSERT_NE(buff, nullptr);
  EXPECT_EQ(buff->m_target.Get(), awards->ref_pileRect.Get());
  Prop_AwardObject* res = awards->CreateAward(from, "Res_0002");
  ASSERT_NE(res, nullptr);
  auto set = engine::Assets::SpriteSet(Prop_AwardObject::ICON_SET);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(res->ref_richImage->sprite, set->Find("Res_0002")) << "the icon is the sprite named by the award id";
  engine::View* target = resLines["Res_0002"];
  // At 1.05 s the flight has arrived and the bounce is under way, but the sound comes later: it is
  // heard by 1.25 s, once for each of the two awards.
  h.Advance(1.05f);
  EXPECT_NEAR(res->GetView()->WorldPosition().x, target->WorldPosition().x, 1.0f);
  EXPECT_NE(target->Rect().localScale.x, 1.0f) << "the target bounces";
  EXPECT_EQ(Sounds("GetRes"), 0);
  h.Advance(0.2f);
  EXPECT_EQ(Sounds("GetRes"), 2);
  h.Advance(0.2f);
  EXPECT_TRUE(h.FindAll<Prop_AwardObject>().empty()) << "flights remove themselves at 1.4 s";
  EXPECT_FLOAT_EQ(target->Rect().localScale.x, 1.0f);
}

TEST_F(GameModes, PileWindowListsEachBuffOnOneLineOnce) {
  std::string twoLines;
  // Looks for a buff whose rule text contains a line break, since only such a text shows that the
  // window joins lines. Searching the data avoids tying the test to one id.
  for (auto& [id, buff] : GameData::GetData<Data_Buff>().Dict)
    if (GameData::GetData<Data_Vocab>(buff.rule).text.find('\n') != std::string::npos) {
      twoLines = id;
      break;
    }
  ASSERT_FALSE(twoLines.empty());
  // The same buff twice must give two rows, as the list is shown entry by entry. Opening and
  // filling the window twice must still leave 2 rows and not 4, so SetData replaces what was
  // there.
  std::vector<std::string> list{twoLines, twoLines};
  for (int open = 0; open < 2; ++open) {
    Window_Piles* w = WindowDirector::s()->Open<Window_Piles>();
    ASSERT_NE(w, nullptr);
    w->SetData(list);
    h.Step();
  }
  Window_Piles* w = WindowDirector::s()->Get<Window_Piles>();
  auto items = w->Items();
  ASSERT_EQ(items.size(), 2u);
  std::string text = items[0]->ref_text->Text();
  EXPECT_EQ(text.find('\n'), std::string::npos);
  EXPECT_EQ(text, Prop_BuffItem::LineText(twoLines));
}

// Where the table sounds: a deal lands its cards ("DealCard", once a deal),
// cards that turn snap ("FlipCard", once for a table turning in one frame,
// never for a card already facing that way), a pick plays "GetCard", and a
// window that chimed open chimes closed ("CloseWindow").
TEST_F(GameModes, DealsFlipsPicksAndClosesSound) {
  StartRun();  // the first node's Normal deal: nine cards turn up together
  EXPECT_EQ(Sounds("DealCard"), 1);
  // Sounds() is a running total, so each later check adds to the ones before it. Nine cards
  // turning in one frame add a single snap.
  EXPECT_EQ(Sounds("FlipCard"), 1);
  h.Advance(0.3f);
  ModeNormal* normal = Mode<ModeNormal>();
  normal->PropCard(0)->SetReveal(true, true);  // already face up: no snap
  EXPECT_EQ(Sounds("FlipCard"), 1);

  EnterNode("blind");  // dealt face down at once: a deal, no turn
  EXPECT_EQ(Sounds("DealCard"), 2);
  EXPECT_EQ(Sounds("FlipCard"), 1);
  ModeBlind* blind = Mode<ModeBlind>();
  ASSERT_TRUE(TapCard(blind, 1));  // looking at a card turns it
  EXPECT_EQ(Sounds("FlipCard"), 2);
  h.Advance(0.3f);
  ASSERT_TRUE(TapCard(blind, 1));  // taking it
  EXPECT_EQ(Sounds("GetCard"), 1);
  // Lets the pick be applied and the node end, 0.5 s each, before the window is opened.
  h.Advance(1.2f);

  EXPECT_EQ(Sounds("CloseWindow"), 0);
  Window_Piles* piles = WindowDirector::s()->Open<Window_Piles>();
  ASSERT_NE(piles, nullptr);
  h.Step();
  piles->OnCloseWindow();
  EXPECT_EQ(Sounds("CloseWindow"), 1);
  piles->OnCloseWindow();  // closed already: silent
  EXPECT_EQ(Sounds("CloseWindow"), 1);
}
