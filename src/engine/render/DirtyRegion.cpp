/*
 * Keeps a short list of screen boxes by clipping each new one, absorbing what it touches and
 * joining cheap pairs past the limit. Reset has to come first: until it gives a size, every box is
 * clipped to nothing.
 */
#include "engine/render/DirtyRegion.h"

#include <algorithm>

namespace engine {

DirtyRegion::Box DirtyRegion::Box::Union(const Box& o) const {
  if (Empty()) return o;
  if (o.Empty()) return *this;
  return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

void DirtyRegion::Reset(int width, int height) {
  m_width = std::max(0, width);
  m_height = std::max(0, height);
  m_boxes.clear();
}

void DirtyRegion::Add(Box b) {
  b = {std::max(b.x0, 0), std::max(b.y0, 0), std::min(b.x1, m_width), std::min(b.y1, m_height)};
  if (b.Empty()) return;
  // A union may reach boxes the parts did not: merge until nothing overlaps.
  for (bool merged = true; merged;) {
    // b has grown after a merge, so the scan starts again from the first box.
    merged = false;
    for (size_t i = 0; i < m_boxes.size(); ++i)
      if (m_boxes[i].Overlaps(b)) {
        b = b.Union(m_boxes[i]);
        m_boxes.erase(m_boxes.begin() + std::ptrdiff_t(i));
        merged = true;
        break;
      }
  }
  m_boxes.push_back(b);
  while (int(m_boxes.size()) > m_max) {
    size_t bi = 0, bj = 1;
    int64_t best = -1;
    for (size_t i = 0; i < m_boxes.size(); ++i)
      for (size_t j = i + 1; j < m_boxes.size(); ++j) {
        // Two 10x10 boxes at x 0 and x 20 cost 300 - 200 = 100. Stored boxes are disjoint, so this
        // is never negative and -1 can mean "no pair yet".
        const int64_t grown = m_boxes[i].Union(m_boxes[j]).Area() - m_boxes[i].Area() - m_boxes[j].Area();
        if (best < 0 || grown < best) best = grown, bi = i, bj = j;
      }
    const Box u = m_boxes[bi].Union(m_boxes[bj]);
    // bj is above bi, so erasing it first keeps bi valid.
    m_boxes.erase(m_boxes.begin() + std::ptrdiff_t(bj));
    m_boxes.erase(m_boxes.begin() + std::ptrdiff_t(bi));
    Add(u);  // the union may overlap others
  }
}

int64_t DirtyRegion::Area() const {
  int64_t a = 0;
  for (const Box& b : m_boxes) a += b.Area();
  return a;
}

}  // namespace engine
