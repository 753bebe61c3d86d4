#pragma once
// Panel_Res: the resource panel, one Prop_Res per resource of the run in a
// centred row, showing the counts of the run state's currentReses. The award
// flights look a resource's cell up in Reses().
//
// - InitRun(status) builds one cell per Data_Res record, in table order,
//   all at 0 (the game screen's run); Init(status) builds the tutorial's
//   three cells Res_0001 ... Res_0003. Either follows the given state and
//   removes the cells of the previous set-up.
// - Refresh() writes every held count into its cell. A held resource
//   without a cell is a fault of the caller: logged, the others still shown.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/View.h"
#include "examyear/data/OrderedMap.h"

class GameStatus;
class Prop_Res;

class Panel_Res : public engine::Component {
 public:
  // The gap between two cells of the row.
  static constexpr float CELL_GAP = 6;

  GameStatus* Status = nullptr;
  OrderedMap<std::string, engine::Handle<Prop_Res>> prop_Reses;

  // Builds the panel (an empty row of the given width) as the last child.
  static Panel_Res* Create(engine::View* parent, engine::Vec2 anchor, float width, engine::Vec2 position);

  void InitRun(GameStatus& run_status);
  void Init(GameStatus& game_status);
  void Refresh();
  const OrderedMap<std::string, engine::Handle<Prop_Res>>& Reses() const { return prop_Reses; }
  // The cell of res_id, or null.
  Prop_Res* Find(const std::string& res_id) const;

 private:
  void Build(const std::vector<std::string>& ids);
};
