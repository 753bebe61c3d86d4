/*
 * Draws one timeline marker as layers in a fixed cell: track pieces at the bottom, then the halo,
 * then the icon. Create builds all three track pieces up front, and SetShape only switches between
 * them. Shape, selection, icon and halo are set independently, so the setters may be called in any
 * order.
 */
#include "examyear/modes/Prop_TimeNode.h"

#include "engine/assets/Assets.h"
#include "engine/widgets/Image.h"
#include "examyear/shell/ShellKit.h"
#include "examyear/ui/Palette.h"

using engine::Color;
using engine::View;

namespace {
constexpr float kTrackHeight = 10;
constexpr Color kSelected = Color::White();
constexpr Color kUnselected{0.5f, 0.5f, 0.5f, 1};
constexpr Color kTrack = Palette::Gold;

View* Track(View* cell, const char* name, engine::Vec2 anchor, float width) {
  View* v = ShellKit::Place(cell, name, anchor, {width, kTrackHeight});
  ShellKit::AddColor(v, kTrack, false);
  return v;
}
}  // namespace

Prop_TimeNode* Prop_TimeNode::Create(View* parent) {
  View* cell = ShellKit::Place(parent, "Prop_TimeNode", {0, 0.5f}, {CELL_WIDTH, 96});
  auto* node = cell->AddComponent<Prop_TimeNode>();
  const float half = CELL_WIDTH / 2;
  // A half piece is 104 / 2 = 52 wide and sits against one side of the cell, so the first node's
  // line starts at the icon's centre and runs to the right edge.
  node->tex_shapes[0] = Track(cell, "ShapeFirst", {1, 0.5f}, half);
  node->tex_shapes[1] = Track(cell, "ShapeMiddle", {0.5f, 0.5f}, CELL_WIDTH);
  node->tex_shapes[2] = Track(cell, "ShapeLast", {0, 0.5f}, half);

  View* halo = ShellKit::Place(cell, "Current", {0.5f, 0.5f}, {96, 96});
  ShellKit::AddImage(halo, "Textures/UI/timeline_node_current");
  halo->SetActive(false);
  node->ref_current = halo;

  View* icon = ShellKit::Place(cell, "Icon", {0.5f, 0.5f}, NODE_SIZE);
  engine::Image* image = ShellKit::AddImage(icon, "Textures/UI/timeline_node");
  node->ref_icon = image;
  // The pieces are all created switched on; this leaves just the middle one showing.
  node->SetShape(1);
  node->SetSelecet(false);
  return node;
}

void Prop_TimeNode::SetShape(int index) {
  m_shape = index;
  // Maps the caller's index to a piece: 0 gives piece 0, -1 gives piece 2, and 1 or 5 gives piece
  // 1. m_shape keeps the index as it was passed.
  const size_t shown = index == 0 ? 0 : index == -1 ? 2 : 1;
  for (size_t i = 0; i < tex_shapes.size(); ++i)
    if (View* v = tex_shapes[i].Get()) v->SetActive(i == shown);
}

void Prop_TimeNode::SetSelecet(bool selected) {
  m_selected = selected;
  const Color c = selected ? kSelected : kUnselected;
  if (engine::Image* icon = ref_icon.Get()) icon->color = c;
  // Hidden pieces are coloured too, so a later SetShape shows a piece that already has the right
  // colour.
  for (auto& shape : tex_shapes)
    if (View* v = shape.Get())
      if (auto* img = v->GetComponent<engine::Image>()) img->color = selected ? kTrack : Palette::Mist;
}

void Prop_TimeNode::SetIcon(const std::string& icon) {
  if (icon.empty()) return;
  if (engine::Image* image = ref_icon.Get()) image->sprite = engine::Assets::Sprite("Textures/TimeNodes/" + icon);
}

void Prop_TimeNode::SetCurrent(bool current) {
  if (View* v = ref_current.Get()) v->SetActive(current);
}
