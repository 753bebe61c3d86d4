/*
 * Lays out a centred row of resource cells and writes the run's counts into them. InitRun and Init
 * choose the resource IDs and share Build, which replaces the earlier cells. Counts arrive only
 * with Refresh, so one must follow either set-up.
 */
#include "examyear/modes/Panel_Res.h"

#include "engine/log/Log.h"
#include "examyear/run/GameData.h"
#include "examyear/modes/Prop_Res.h"
#include "examyear/shell/ShellKit.h"

using engine::View;

Panel_Res* Panel_Res::Create(View* parent, engine::Vec2 anchor, float width, engine::Vec2 position) {
  View* row = ShellKit::Place(parent, "Panel_Res", anchor, {width, Prop_Res::CELL_SIZE.y}, position);
  return row->AddComponent<Panel_Res>();
}

void Panel_Res::InitRun(GameStatus& run_status) {
  Status = &run_status;
  std::vector<std::string> ids;
  for (const auto& [id, record] : GameData::GetData<Data_Res>().Dict) ids.push_back(id);
  Build(ids);
}

void Panel_Res::Init(GameStatus& game_status) {
  Status = &game_status;
  Build({"Res_0001", "Res_0002", "Res_0003"});
}

void Panel_Res::Build(const std::vector<std::string>& ids) {
  View* row = GetView();
  for (const auto& child : row->Children()) View::Destroy(child.get());
  // Emptied along with the row, so that Find cannot return an entry of the previous set.
  prop_Reses.clear();
  // A centred row: cell i sits at its slot counted from the middle.
  const float step = Prop_Res::CELL_SIZE.x + CELL_GAP;
  // Three cells start one step left of the middle and lie at -step, 0 and +step. The size is cast
  // before 1 is taken off, so an empty list cannot wrap around.
  const float first = -step * (static_cast<float>(ids.size()) - 1) / 2;
  for (size_t i = 0; i < ids.size(); ++i) {
    Prop_Res* prop = Prop_Res::Create(row);
    prop->GetView()->SetName(ids[i]);
    prop->GetView()->Rect().anchoredPosition = {first + step * static_cast<float>(i), 0};
    prop->SetIcon(ids[i]);
    prop->SetCount(0);
    prop_Reses.insert_or_assign(ids[i], engine::Handle<Prop_Res>(prop));
  }
}

void Panel_Res::Refresh() {
  if (!Status) return;
  // Goes by the held resources, so a cell whose ID is not among them keeps the number it shows.
  for (const auto& [id, count] : Status->currentReses) {
    Prop_Res* prop = Find(id);
    if (!prop) {
      engine::Log::Error("[Panel_Res.Refresh] no view for the held resource \"" + id + "\".");
      continue;
    }
    prop->SetCount(count);
  }
}

Prop_Res* Panel_Res::Find(const std::string& res_id) const {
  const engine::Handle<Prop_Res>* h = prop_Reses.find(res_id);
  // Null covers both an ID that was never built and a cell that has since been destroyed.
  return h ? h->Get() : nullptr;
}
