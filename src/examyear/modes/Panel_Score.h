#pragma once
// Panel_Score: the exam score on the blackboard at the top of the game
// screen. Every refresh shows the score its run state holds (calScore,
// written by the score rule BuffScore::UpdateScore with every change) as
// three digits that flip when they change, with the change since the last
// refresh floating in beside them ("+7" in green / "-3" in red), the
// attached score in its own bar and the full-mark marker while the uncapped
// total is past 750 (isOverMax): it goes again when the score falls below
// the cap. The panel computes and writes nothing.
//
// - Init(status) follows the given state, takes its score as the one shown
//   and hides the marker, the bar and the change label.
// - The attached-score bar, once shown (attachedScore not 0), stays shown
//   until the next Init.
// - A changed digit plays "ChangeScore" and gets two identical flips, started
//   0.1 s and 0.2 s later; each sets the digit when it ends (0.3 s / 0.4 s).
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/View.h"
#include "engine/tween/Tween.h"

namespace engine {
class Label;
}
class GameStatus;

class Panel_Score : public engine::Component {
 public:
  static constexpr int32_t MAX_SCORE = 750;
  // The change label rises this far into place.
  static constexpr float INCREASING_RISE = 40;
  static constexpr float INCREASING_IN = 0.2f;
  static constexpr float INCREASING_HOLD = 0.5f;
  static constexpr float INCREASING_OUT = 0.5f;
  static constexpr float FIRST_FLIP_DELAY = 0.1f;
  static constexpr float SECOND_FLIP_DELAY = 0.2f;
  // The full-mark marker's pulse as it appears: up to this scale and back,
  // each way over this time.
  static constexpr float MAX_PULSE_SCALE = 1.1f;
  static constexpr float MAX_PULSE_TIME = 0.5f;
  // The board sits under the notice bar's place at the top centre (a
  // 410 x 70 bar centred 70 below the top), never beneath it.
  static constexpr engine::Vec2 BOARD_SIZE{520, 140};

  engine::Handle<engine::View> ref_maxScore;
  engine::Handle<engine::Label> ref_increasing;
  engine::Handle<engine::View> ref_attachBar;
  engine::Handle<engine::Label> ref_attachedScore;
  engine::Handle<engine::Label> ref_totalScoreHundred;
  engine::Handle<engine::Label> ref_totalScoreTen;
  engine::Handle<engine::Label> ref_totalScoreOne;
  GameStatus* Status = nullptr;

  // Builds the blackboard (BOARD_SIZE) with its digits, bar, marker and change
  // label as the last child of parent.
  static Panel_Score* Create(engine::View* parent, engine::Vec2 anchor, engine::Vec2 position);

  void Init(GameStatus& game_status);
  void Refresh();

  // Shows Status's calScore: the change label from the score shown before,
  // the digits, and the marker when the score was capped.
  void SetTotalScore();
  void ShowIncreasing(int32_t last_score, int32_t next_score);
  void AlterScore(engine::Label* text_reference, int32_t target_num);
  // Shows the full-mark marker; it pulses once when it appears.
  void ShowMaxScore();
  void HideMaxScore();
  // The change label's colour: gains and losses differ.
  static engine::Color ChangeColor(bool gain);

 protected:
  void Awake() override;

 private:
  engine::Vec2 m_increasingAnchor{0, 0};
  // The score the last refresh showed (the change label's old value).
  int32_t m_shownScore = 0;
  engine::SequencePtr m_increasingSeq;
  engine::SequencePtr m_maxPulse;
};
