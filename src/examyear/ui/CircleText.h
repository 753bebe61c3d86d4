#pragma once
// CircleText: bends the text of the label on its element along a circle of
// `radius` below it. For every glyph quad (four vertices; a shorter rest is
// left alone) with centre c (midpoint of its first and third vertex):
// theta = pi/2 - spaceCoff x c.x / radius; the quad is moved by -c, turned
// about z by theta in degrees - 90, moved to (radius cos theta,
// radius sin theta), and its y changed by -radius + c.y. A glyph at x = 0
// keeps its place, the others follow the arch down on both sides.
// Applied when the label rebuilds its text mesh, while enabled and radius
// is not 0; a change of radius or spaceCoff asks for a rebuild.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/widgets/Label.h"

class CircleText : public engine::Component, public engine::ITextEffect {
 public:
  int radius = 100;
  float spaceCoff = 1;

  void ModifyMesh(const engine::Label& label, engine::Mesh& mesh) override;
  // The bend on its own, for any vertex list.
  static void Bend(engine::Mesh& mesh, int radius, float spaceCoff);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  engine::Handle<engine::Label> m_label;
  int m_appliedRadius = 100;
  float m_appliedSpaceCoff = 1;
};
