#pragma once
// Panel_Timeline: the row of time-node markers at the top of the game
// screen. The run's nodes are grouped into timelines (the keys listed by the
// Data_Surname record "Sur_0002", each Data_TimeLine's `nodes` giving its
// length); the panel shows the markers of the current node's timeline,
// passed and current nodes selected, and opens a node's message
// (Window_Inform with its label and content) the first time it is shown.
//
// - Refresh acts only at the start of a node (isRound set) and never after
//   the run's end (isEnd).
// - A new timeline replaces the markers; within one timeline the selection
//   fills up as the nodes pass.
// - InitRun(status) follows the game screen's run; the tutorial
//   (Init(status)) finds node n's message in record n + 48.
// - A node number beyond the listed timelines cannot be drawn: logged, the
//   panel is left as it was.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/View.h"

namespace engine {
class Label;
}
class GameStatus;
class IModeController;
class Prop_TimeNode;

class Panel_Timeline : public engine::Component {
 public:
  // The tutorial's node n is described by the record of node n + this.
  static constexpr int TUTORIAL_RECORD_OFFSET = 48;

  GameStatus* Status = nullptr;
  engine::Handle<IModeController> ref_controller;
  engine::Handle<engine::View> ref_timelineParent;
  engine::Handle<engine::Label> ref_label;
  std::vector<engine::Handle<Prop_TimeNode>> m_timenodes;
  std::vector<std::string> m_timeline;
  std::string currentTimeline;
  int currentTimeNode = -1;
  bool isTutorial = false;

  static Panel_Timeline* Create(engine::View* parent, engine::Vec2 anchor, engine::Vec2 size,
                                engine::Vec2 position);

  void InitRun(GameStatus& run_status);
  void Init(GameStatus& game_status);
  void Refresh();
  void RefreshGame();
  void RefreshTutorial();

  // The timeline of node n: its key and first node number; false when no
  // listed timeline holds n.
  bool FindTimeline(int n, std::string& key, int& first, int& length) const;

 private:
  void RefreshWith(int recordOffset);
  void Rebuild(const std::string& key, int first, int length, int recordOffset);
};
