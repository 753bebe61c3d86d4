#pragma once
// Prop_Res: one cell of the resource panel, the resource's inline icon over
// its held count (the kit's res_slot, 110 x 130).
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/View.h"

namespace engine {
class Label;
class RichLabel;
}  // namespace engine

class Prop_Res : public engine::Component {
 public:
  static constexpr engine::Vec2 CELL_SIZE{110, 130};

  engine::Handle<engine::RichLabel> ref_iconRich;
  engine::Handle<engine::Label> ref_count;

  // Builds a cell as the last child of parent.
  static Prop_Res* Create(engine::View* parent);

  // ID = res_id; the icon label shows GameMethod::GetResIDString(res_id).
  void SetIcon(const std::string& res_id);
  // The count in decimal (negative counts with their minus sign).
  void SetCount(int32_t count);
  const std::string& ID() const { return m_id; }

 private:
  std::string m_id;
};
