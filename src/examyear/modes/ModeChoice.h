#pragma once
// ModeChoice: rows of three filled with generated resource cards, three of
// them replaced by buff cards from the buff pile. Only the card nearest the
// player in each column (its edge: the lowest card left) is face up and can
// be taken; taking or clearing an edge turns up the card above it. The paid
// action clears the three edges.
#include "examyear/modes/ModeBase.h"

class ModeChoice : public ModeBase {
 public:
  static constexpr std::string_view TypeName = "ModeChoice";
  static constexpr int SLOTS = 12;
  static constexpr int BUFF_COUNT = 3;
  static constexpr float REVEAL_DELAY = 0.5f;

  void DealPiles() override;
  void PickCard(int index) override;

  // The edge slot of column row_index (0..2): the lowest slot with a card;
  // -1 (with a warning) when the column is empty.
  int GetEdgeIndex(int row_index);
  void RevealEdge(int row_index);
  void AdKillEdges();

  static ModeChoice* Create(engine::View* parent);
};
