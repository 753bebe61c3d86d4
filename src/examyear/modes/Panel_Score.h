#pragma once
// Panel_Score: the exam score on the blackboard at the top of the game
// screen. Every refresh recomputes the score from the attached score and the
// held buffs (BuffScore::CalScore), keeps it in the run state's calScore and
// shows it as three digits that flip when they change, with the change
// floating in beside them ("+7" / "-3"), the attached score in its own bar
// and the full-mark marker when the total reached past 750.
//
// - Init() / Init(status) hide the marker, the bar and the change label.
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

  engine::Handle<engine::View> ref_maxScore;
  engine::Handle<engine::Label> ref_increasing;
  engine::Handle<engine::View> ref_attachBar;
  engine::Handle<engine::Label> ref_attachedScore;
  engine::Handle<engine::Label> ref_totalScoreHundred;
  engine::Handle<engine::Label> ref_totalScoreTen;
  engine::Handle<engine::Label> ref_totalScoreOne;
  GameStatus* Status = nullptr;

  // Builds the blackboard (520 x 200) with its digits, bar, marker and change
  // label as the last child of parent.
  static Panel_Score* Create(engine::View* parent, engine::Vec2 anchor, engine::Vec2 position);

  void Init();
  void Init(GameStatus& game_status);
  void Refresh();

  // The clamped exam score of Status; shows the marker when it was capped.
  int32_t CalScore();
  void SetTotalScore();
  void ShowIncreasing(int32_t last_score, int32_t next_score);
  void AlterScore(engine::Label* text_reference, int32_t target_num);
  // Shows the full-mark marker; it pulses once when it appears.
  void ShowMaxScore();

 protected:
  void Awake() override;

 private:
  engine::Vec2 m_increasingAnchor{0, 0};
  engine::SequencePtr m_increasingSeq;
  engine::SequencePtr m_maxPulse;
};
