/*
 * Draws the markers of the timeline that holds the run's current node and opens that node's
 * message. Init or InitRun must come first: they set the run state, load the list of timeline keys
 * and forget what was shown. Each Refresh then finds the node's timeline, rebuilds the markers
 * only if the key changed, updates the selection and opens the message once per node. Game and
 * tutorial share this path and differ only in the offset added to record numbers.
 */
#include "examyear/modes/Panel_Timeline.h"

#include "engine/log/Log.h"
#include "engine/widgets/Label.h"
#include "examyear/run/GameData.h"
#include "examyear/modes/Prop_TimeNode.h"
#include "examyear/run/GameMethod.h"
#include "examyear/shell/WindowDirector.h"
#include "examyear/shell/Window_Inform.h"
#include "examyear/shell/ShellKit.h"
#include "examyear/ui/Palette.h"
#include "examyear/ui/TypeScale.h"

using engine::View;

Panel_Timeline* Panel_Timeline::Create(View* parent, engine::Vec2 anchor, engine::Vec2 size, engine::Vec2 position) {
  View* strip = ShellKit::Place(parent, "Panel_Timeline", anchor, size, position);
  ShellKit::AddSliced(strip, "Textures/UI/inform_bar", 56, 30, 36, 36);
  auto* panel = strip->AddComponent<Panel_Timeline>();
  View* caption = ShellKit::Place(strip, "Label", {0, 0.5f}, {120, 60}, {54, 0});
  engine::Label* label =
      ShellKit::AddLabel(caption, "高三", TypeScale::Hint, Palette::Ink, engine::TextAlign::MiddleLeft, true);
  label->wrap = false;
  panel->ref_label = label;
  // The markers' row fills the strip right of the caption.
  View* row = ShellKit::Place(strip, "Nodes", {0.5f, 0.5f}, {0, 96}, {60, 0});
  panel->ref_timelineParent = row;
  return panel;
}

void Panel_Timeline::InitRun(GameStatus& run_status) {
  Init(run_status);
  // Init sets the tutorial flag, so it has to be lowered after that call, not before.
  isTutorial = false;
}

void Panel_Timeline::Init(GameStatus& game_status) {
  isTutorial = true;
  Status = &game_status;
  // With -1 and an empty key remembered, the next refresh that finds a timeline sees both as
  // changed, so it builds the markers and treats the node as new.
  currentTimeNode = -1;
  currentTimeline.clear();
  m_timenodes.clear();
  const auto& order = GameData::GetData<Data_Surname>(GameMethod::TIMELINE_ORDER_ID).content;
  m_timeline.assign(order.begin(), order.end());
}

void Panel_Timeline::Refresh() {
  if (isTutorial)
    RefreshTutorial();
  else
    RefreshGame();
}

void Panel_Timeline::RefreshGame() { RefreshWith(0); }
void Panel_Timeline::RefreshTutorial() { RefreshWith(TUTORIAL_RECORD_OFFSET); }

// Node numbers start at 1 and run on across the listed timelines. With lengths 5 and 7, node 6
// fails 6 < 1 + 5, next becomes 6, then 6 < 6 + 7 holds: the second key is returned with first 6
// and length 7.
bool Panel_Timeline::FindTimeline(int n, std::string& key, int& first, int& length) const {
  const auto& lines = GameData::GetData<Data_TimeLine>();
  int next = 1;
  for (const std::string& t : m_timeline) {
    int len = static_cast<int>(lines.Get(t).nodes.size());
    if (n < next + len) {
      key = t;
      first = next;
      length = len;
      // A number below 1 ends up here at the first timeline and gives false, with the outputs
      // already written; callers must use them only on true.
      return n >= next;
    }
    next += len;
  }
  return false;
}

void Panel_Timeline::RefreshWith(int recordOffset) {
  if (!Status || !Status->isRound || Status->isEnd) return;
  const int n = Status->time_index;
  std::string key;
  int first = 1, length = 0;
  if (!FindTimeline(n, key, first, length)) {
    engine::Log::Error("[Panel_Timeline.Refresh] no timeline holds node " + std::to_string(n) + ".");
    return;
  }
  if (key != currentTimeline) Rebuild(key, first, length, recordOffset);
  const size_t at = static_cast<size_t>(n - first);
  for (size_t i = 0; i < m_timenodes.size(); ++i)
    if (Prop_TimeNode* node = m_timenodes[i].Get()) {
      // Only the current marker is selected here. Earlier ones stay selected from their own turn,
      // because only a rebuild deselects.
      if (i == at) node->SetSelecet(true);
      node->SetCurrent(i == at);
    }

  if (n == currentTimeNode) return;
  // Remembering the node before its message opens keeps later refreshes of the same node from
  // opening it again.
  currentTimeNode = n;
  const Data_TimeNode& record = GameData::GetData<Data_TimeNode>(GameMethod::Pad4("Tnode_", n + recordOffset));
  if (!record.label.empty())
    if (Window_Inform* w = WindowDirector::s()->Open<Window_Inform>())
      w->SetTitle(record.label.str())->SetContent(record.content.str());
}

void Panel_Timeline::Rebuild(const std::string& key, int first, int length, int recordOffset) {
  View* row = ref_timelineParent.Get();
  if (!row) return;
  for (const auto& child : row->Children()) View::Destroy(child.get());
  m_timenodes.clear();
  currentTimeline = key;
  row->Rect().sizeDelta.x = Prop_TimeNode::CELL_WIDTH * static_cast<float>(length);
  const auto& records = GameData::GetData<Data_TimeNode>();
  // The caption names the school year: past an End node the run is in its retake year.
  bool retake = false;
  // Only nodes before this timeline count, so the timeline that contains the end node itself still
  // has the first caption. Numbers without a record are skipped.
  for (int i = 1; i < first && !retake; ++i)
    if (const Data_TimeNode* r = records.Dict.find(GameMethod::Pad4("Tnode_", i + recordOffset)))
      retake = r->mode == "end";
  if (engine::Label* label = ref_label.Get()) label->SetText(retake ? "高四" : "高三");
  for (int i = 0; i < length; ++i) {
    Prop_TimeNode* node = Prop_TimeNode::Create(row);
    node->GetView()->SetName("Node" + std::to_string(i));
    node->GetView()->Rect().anchoredPosition = {Prop_TimeNode::CELL_WIDTH * static_cast<float>(i), 0};
    // The first marker gets shape 0, the last -1 and those between 1, so three nodes give 0, 1,
    // -1. A single node counts as first.
    node->SetShape(i == 0 ? 0 : i == length - 1 ? -1 : 1);
    node->SetSelecet(false);
    if (const Data_TimeNode* r = records.Dict.find(GameMethod::Pad4("Tnode_", first + i + recordOffset)))
      node->SetIcon(r->icon.str());
    m_timenodes.emplace_back(node);
  }
}
