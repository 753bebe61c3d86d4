#pragma once
// Controller_ExamEnd: the exam end screen's controller. It shows the run's
// result: the score (capped at 750), the star grade, the two admission
// lines, the candidates with the same score and the rank in the province,
// over the resource panel with the run's final resources.
//
// - The result is drawn once per exam sitting: going to the school list and
//   back shows the same grade and lines. A sitting is the End node the run
//   stands on; a retake moves on a node, so the next exam draws anew.
// - The screen works on the run state it is given when it opens (Start).
// - The retake ("复读高四") is paid by a rewarded video and is offered only
//   while a run node follows the End node; the wait for the game screen is
//   owned by the screen navigation, which stays active when this screen is
//   hidden.
#include <optional>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "examyear/run/ExamRules.h"
#include "examyear/run/ScoreCurve.h"

namespace engine {
class Image;
class Label;
class View;
}  // namespace engine

class GameStatus;
class Panel_Res;

class Controller_ExamEnd : public engine::Component {
 public:
  ScoreCurve m_curve = ScoreCurve::FromSettings();
  engine::Handle<Panel_Res> ref_panelRes;
  engine::Handle<engine::Image> ref_rankStar;
  engine::Handle<engine::Label> ref_univLine;
  engine::Handle<engine::Label> ref_collLine;
  engine::Handle<engine::Label> ref_myScore;
  engine::Handle<engine::Label> ref_provinceIndex;
  engine::Handle<engine::Label> ref_samePeople;
  engine::Handle<engine::View> ref_buttonRetake;

  // The screen opens on this run state (kept until the next Start).
  void Start(GameStatus& status);
  GameStatus* Status() const { return m_status; }

  void InitRes();
  void Refresh();
  void ButtonRetake();
  void ButtonApplication();
  void OnOpenWindow_Piles();

  // The result shown now (none before the first Refresh).
  const std::optional<ExamResult>& Result() const { return m_result; }
  // Whether a run node follows the End node the run stands on.
  bool CanRetake() const;

 private:
  GameStatus* m_status = nullptr;
  std::optional<ExamResult> m_result;
  int32_t m_sittingNode = -1;
};
