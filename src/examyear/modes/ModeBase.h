#pragma once
// ModeBase: the deal-mode view. It keeps the table of cards (CardTable, one
// per slot of ref_propCards, read in rows of three: slot i lies in row i / 3,
// column i % 3, row 0 at the top), counts the picks of the current time
// node, plays the pick effect and, when the picks are used up, empties the
// table and moves the run to the next time node.
//
// One pick (OnPickCard, from a click on a card of the current mode):
//   cover raised -> award flight, vanish, "GetCard" -> 0.5 s -> PickCard
//   (the mode applies the card) -> CheckCardCount: picks left lower the cover;
//   the last one waits 0.5 s more, sends the rest of the table to the graves,
//   goes to the next node and lowers the cover.
//
// - An empty slot is never picked: a click on it does nothing. A dealt table
//   that holds no card at all (the piles have run dry), or a table emptied
//   while picks remain, ends the node the same way the last pick does, so a
//   run never stalls on a table it cannot finish.
// - The waits are deferred calls owned by this component: they die with it.
// - Shown and hidden: Show lifts the cover and fades the view in; Hide lays
//   the cover over it and fades it out (the view stays on).
// - The mode follows the run state it was set up with (Init(status)) and
//   deals and applies cards through its controller (IModeController), which
//   plays the same state.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "examyear/modes/IModeController.h"
#include "examyear/modes/Prop_Card.h"
#include "examyear/run/CardModel.h"

namespace engine {
class Label;
class View;
}  // namespace engine
class GameStatus;
class Prop_AwardsParent;

class ModeBase : public engine::Component, public IModeCards {
 public:
  static constexpr float PICK_WAIT = 0.5f;
  static constexpr float SHOW_FADE_TIME = 0.25f;

  // [SECTION] Authored
  std::string m_modeName;
  bool allowPickCard = true;
  bool allowBackClick = false;
  engine::Handle<engine::Label> ref_buttonText;
  engine::Handle<engine::View> ref_modeCover;
  engine::Handle<IModeController> ref_controller;
  engine::Handle<Prop_AwardsParent> ref_awardParent;
  engine::Handle<engine::View> ref_cardArea;
  engine::Handle<engine::View> ref_buttonArea;
  std::vector<engine::Handle<Prop_Card>> ref_propCards;

  // [SECTION] State
  // The run state followed; set by Init.
  GameStatus* Status = nullptr;
  std::vector<CardModel> CardTable;
  int maxCardCount = 0;
  int currentCardCount = 0;

  // [SECTION] Virtual operations, in slot order
  bool IsActive() override;                            // 1
  virtual void Init(GameStatus& game_status);          // 2
  virtual void Clear();                                // 3
  virtual void KillCard(int index);                    // 4
  virtual void PrintTable();                           // 5
  virtual void DealPiles();                            // 6
  virtual void OnPickEffect(int index, std::function<void()> action);  // 7
  virtual void NextTimeNode();                         // 8
  virtual bool BackClick(int index);                   // 9
  virtual void PickCard(int index);                    // 10
  virtual void CheckAdCount();                         // 11
  virtual void Show();                                 // 12
  virtual void Hide();                                 // 13
  void Refresh() override;                             // 14
  virtual void RefreshPiles();                         // 15

  // [SECTION] Framework
  void InitButtonText();
  void OnPickCard(int index) override;
  // Counts one pick: the cover is lowered while picks remain; after the
  // last one (0.5 s later) the table is cleared and the next node starts.
  void CheckCardCount();
  bool TryGetAdPermission() { return true; }
  IModeController* Con() const;
  Prop_Card* PropCard(int index) const;
  // A slot just dealt: its card shown face down at once, then turned up.
  void TurnUpDealt(int index);
  int SlotCount() const { return static_cast<int>(ref_propCards.size()); }
  // A slot holds a card.
  bool HasCard(int index) const;
  bool TableHasCards() const;
  // The view's name: the key of its button caption in Data_Vocab.
  std::string ViewName() const;
  // The animation behind the view flag "IsActive".
  bool AnimIsActive() const { return m_animIsActive; }
  // The node is ending (its last pick's wait runs).
  bool NodeEnding() const { return m_nodeEnding; }

  // A paid action: asks AdDirector for a rewarded video and makes `change`
  // in its completion, but only while this mode is still the current one in
  // the same time node with no node end running (a reward verified late
  // must not deal into a table the player has left).
  void RequestAdAction(std::function<void()> change);
  // Ends the node when the table holds no card while picks remain.
  void CheckTablePlayable();
  // Ends the node: 0.5 s, reset the count, Clear, NextTimeNode, cover down
  // (the last pick's end; also the debug console's "Time Pass").
  void EndNode();

  // Raises or lowers the project's no-touch cover.
  static void SetNoTouch(bool state);

 protected:
  void OnDestroy() override;
  // The award flight of a pick (OnPickEffect): the game's targets; the
  // tutorial's modes fly to the tutorial's panels.
  virtual void CreateAward(engine::Vec3 position, const std::string& award_id);
  void SetAnimIsActive(bool state);

 private:
  bool m_animIsActive = false;
  bool m_nodeEnding = false;
  engine::TweenPtr m_fade;
};
