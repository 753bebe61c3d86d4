#pragma once
// ModeTutorial: a deal-mode view of the tutorial. Each view is one of the
// tutorial's dealing modes (TutorialScript::Views: its mode id, view name
// and slot count); it deals through the tutorial's controller (the scripted
// lists), flies its awards to the tutorial's panels and moves the tutorial
// to its next node, described by the record "Tnode_" + (node + 48).
//
// Picks as in every mode (ModeBase): cover, flight, vanish, "GetCard", 0.5 s,
// apply, count; after the last one, 0.5 s, the table emptied, the next node.
// Its refresh is ModeBase's: deal at the start of a node, then show the
// table. The button area shows the view's hint (Data_Vocab of its name).
#include <string_view>

#include "engine/scene/Object.h"
#include "examyear/modes/ModeBase.h"
#include "examyear/run/TutorialScript.h"

class Controller_Tutorial;

class ModeTutorial : public ModeBase {
 public:
  static constexpr std::string_view TypeName = "ModeTutorial";

  engine::Handle<Controller_Tutorial> m_controllerTutorial;

  // Empty slots from the first one on are dealt (until a held one), face
  // down at once, then turned up over 0.2 s.
  void DealPiles() override;
  void DealCard(int index);
  void PickCard(int index) override;
  void KillCard(int index) override;
  // Node m + 1 from its record "Tnode_" + (m + 49): its mode and a new round;
  // a missing record ends the tutorial's run (isEnd). Then the tutorial's
  // refresh.
  void NextTimeNode() override;

  // Builds the view `view` under `parent` (see ModeLayout) with its hint line.
  static ModeTutorial* Create(engine::View* parent, const TutorialScript::View& view);

 protected:
  void CreateAward(engine::Vec3 position, const std::string& award_id) override;

 private:
  Controller_Tutorial* Tutorial() const;
};
