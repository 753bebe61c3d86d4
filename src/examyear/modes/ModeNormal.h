#pragma once
// ModeNormal: three rows of three, all face up; the top row holds buff or
// effect cards, the two lower rows resource cards. The paid action re-deals
// the whole table (the picks made stay counted).
#include "examyear/modes/ModeBase.h"

class ModeNormal : public ModeBase {
 public:
  static constexpr std::string_view TypeName = "ModeNormal";
  static constexpr int SLOTS = 9;

  void DealPiles() override;
  void PickCard(int index) override;

  // Slot `index` from the buff and effect piles (top row) or the resource pile.
  void DealCard(int index);
  // Applies a whole column (row_index < 3) top to bottom, bypassing the pick
  // effect and the count, then Refresh(); other values do nothing.
  void ItemPickArrow(int row_index);
  void AdRefresh();

  // Builds the view under `parent` (see ModeLayout).
  static ModeNormal* Create(engine::View* parent);
};
