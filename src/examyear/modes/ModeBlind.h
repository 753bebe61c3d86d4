#pragma once
// ModeBlind: a table of buff cards, all face down. A click on a face-down
// card turns it up (and the one looked at before back down); a click on a
// face-up card picks it. The paid action turns every card up.
#include "examyear/modes/ModeBase.h"

class ModeBlind : public ModeBase {
 public:
  static constexpr std::string_view TypeName = "ModeBlind";
  static constexpr int SLOTS = 6;

  bool IsShowAll = false;
  int m_lastIndex = -1;
  float showTime = 0.2f;

  void DealPiles() override;
  bool BackClick(int index) override;
  void PickCard(int index) override;
  void AdShowAll();

  static ModeBlind* Create(engine::View* parent);
};
