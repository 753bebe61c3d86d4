/*
 * Chooses where an award flies from its id and starts the flight there. The game and tutorial
 * calls differ only in the finder they pass on to the shared Create.
 */
#include "examyear/modes/Prop_AwardsParent.h"

#include "engine/scene/View.h"
#include "examyear/modes/Prop_AwardObject.h"

bool Prop_AwardsParent::IsResAward(const std::string& id) {
  // The prefix fixes seven characters and the last must be 1 to 9, so "Res_0000" and "Res_0010"
  // are both refused.
  if (id.size() != 8 || id.compare(0, 7, "Res_000") != 0) return false;
  return id[7] >= '1' && id[7] <= '9';
}

Prop_AwardObject* Prop_AwardsParent::CreateAward(engine::Vec3 position, const std::string& award_id) {
  return Create(position, award_id, m_findResLine);
}

Prop_AwardObject* Prop_AwardsParent::CreateAwardTutorial(engine::Vec3 position, const std::string& award_id) {
  return Create(position, award_id, m_findResLineTutorial);
}

Prop_AwardObject* Prop_AwardsParent::Create(engine::Vec3 position, const std::string& award_id,
                                            const ResLineFinder& finder) {
  engine::View* target = nullptr;
  if (IsResAward(award_id))
    target = finder ? finder(award_id) : nullptr;
  else if (award_id == "Score")
    target = ref_scoreRect.Get();
  else if (award_id == "BuffCard")
    target = ref_pileRect.Get();
  // Without a target no view is made, so callers must expect null.
  if (!target) return nullptr;
  Prop_AwardObject* award = Prop_AwardObject::Create(GetView());
  award->SetData(position, target, award_id, 0);
  return award;
}

Prop_AwardsParent* Prop_AwardsParent::Create(engine::View* parent) {
  engine::View* v = parent->CreateChild("Prop_AwardsParent");
  v->Rect().Stretch();
  return v->AddComponent<Prop_AwardsParent>();
}
