#pragma once
// Prop_TimeNode: one marker of the timeline, the node's icon (a disc from
// Textures/TimeNodes/, named by the node record's `icon`) on a track piece.
// The shape is the track: the first node's runs to the right, a middle
// node's across, the last node's to the left; a lone node has none beyond
// its own. Selected markers (passed and current nodes) are drawn in full
// colour, the others greyed.
#include <array>
#include <string>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/View.h"

namespace engine {
class Image;
}

class Prop_TimeNode : public engine::Component {
 public:
  static constexpr engine::Vec2 NODE_SIZE{72, 72};
  // The marker's cell; neighbouring tracks meet at the cells' edges.
  static constexpr float CELL_WIDTH = 104;

  // The three track pieces: [0] first node, [1] middle node, [2] last node.
  std::array<engine::Handle<engine::View>, 3> tex_shapes;
  // The node's icon; its colour shows the selection.
  engine::Handle<engine::Image> ref_icon;
  // The halo behind the current node.
  engine::Handle<engine::View> ref_current;

  static Prop_TimeNode* Create(engine::View* parent);

  // 0: first node, -1: last node, anything else: a middle node.
  void SetShape(int index);
  // White when selected, grey (0.5) otherwise.
  void SetSelecet(bool selected);
  // The icon texture "Textures/TimeNodes/<icon>"; an empty name keeps none.
  void SetIcon(const std::string& icon);
  void SetCurrent(bool current);

  int Shape() const { return m_shape; }
  bool Selected() const { return m_selected; }

 private:
  int m_shape = 1;
  bool m_selected = false;
};
