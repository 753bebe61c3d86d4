/*
 * Registers itself as the label's text effect and bends each glyph quad when the label rebuilds
 * its mesh. LateUpdate compares the public settings with those ModifyMesh last recorded, and a
 * difference marks the mesh dirty, which leads back to ModifyMesh.
 */
#include "examyear/ui/CircleText.h"

#include <cmath>

#include "engine/scene/View.h"

using namespace engine;

void CircleText::OnEnable() {
  m_label = GetView()->GetComponent<Label>();
  if (!m_label) return;
  m_label->SetTextEffect(this);
}

void CircleText::OnDisable() {
  if (m_label && m_label->TextEffect() == this) m_label->SetTextEffect(nullptr);
}

void CircleText::LateUpdate() {
  if (!m_label) OnEnable();  // the label came after the effect
  if (radius == m_appliedRadius && spaceCoff == m_appliedSpaceCoff) return;
  if (m_label) m_label->SetMeshDirty();
}

void CircleText::ModifyMesh(const Label&, Mesh& mesh) {
  // Recorded ahead of the early return, so a rebuild that bends nothing still counts as up to
  // date.
  m_appliedRadius = radius;
  m_appliedSpaceCoff = spaceCoff;
  if (!IsActiveAndEnabled()) return;
  Bend(mesh, radius, spaceCoff);
}

void CircleText::Bend(Mesh& mesh, int radius, float spaceCoff) {
  if (radius == 0) return;
  const float r = static_cast<float>(radius);
  for (size_t q = 0; q + 4 <= mesh.vertices.size(); q += 4) {
    Vec3* v = &mesh.vertices[q];
    const Vec3 c = (v[0] + v[2]) * 0.5f;
    // With radius 100, spaceCoff 1 and c.x 50, turn is -0.5 radians and the centre lands near x
    // 47.9, about 12.2 lower.
    const float theta = kPi / 2 - spaceCoff * c.x / r;
    const float turn = theta - kPi / 2;  // (theta x 180/pi - 90) degrees, in radians
    const float cs = std::cos(turn), sn = std::sin(turn);
    const Vec3 to{r * std::cos(theta), r * std::sin(theta), 0};
    for (int k = 0; k < 4; ++k) {
      const Vec3 p = v[k] - c;
      Vec3 moved{p.x * cs - p.y * sn + to.x, p.x * sn + p.y * cs + to.y, p.z + to.z};
      moved.y += -r + c.y;
      v[k] = moved;
    }
  }
}
