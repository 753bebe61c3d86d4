#pragma once
// Prop_AwardsParent: the layer the award flights fly in (one per game screen
// and one per tutorial screen). It picks the target of an award and starts
// its flight (Prop_AwardObject):
//   "Res_0001" ... "Res_0009"  the resource's line in the resource panel
//                              (nothing when the panel shows no such line)
//   "Score"                    ref_scoreRect, the score display
//   "BuffCard"                 ref_pileRect, the buff pile button
//   anything else              nothing
// The resource panel belongs to the screen: it hands its look-up of a
// resource's line to the award parent (ResLineFinder).
#include <functional>
#include <string>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class View;
}
class Prop_AwardObject;

class Prop_AwardsParent : public engine::Component {
 public:
  using ResLineFinder = std::function<engine::View*(const std::string& res_id)>;

  engine::Handle<engine::View> ref_scoreRect;
  engine::Handle<engine::View> ref_pileRect;
  // The resource panel's line of a resource id (the game's and the tutorial's).
  ResLineFinder m_findResLine;
  ResLineFinder m_findResLineTutorial;

  // The flight created last (for inspection), or null.
  Prop_AwardObject* CreateAward(engine::Vec3 position, const std::string& award_id);
  Prop_AwardObject* CreateAwardTutorial(engine::Vec3 position, const std::string& award_id);

  // True for "Res_0001" ... "Res_0009".
  static bool IsResAward(const std::string& award_id);

  // Adds the award layer (stretched, catching no touch) under parent.
  static Prop_AwardsParent* Create(engine::View* parent);

 private:
  Prop_AwardObject* Create(engine::Vec3 position, const std::string& award_id, const ResLineFinder& finder);
};
