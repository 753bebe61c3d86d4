#pragma once
// DirtyRegion: the part of the screen a frame has to draw again, as a few
// pixel boxes. A box added is cut to the screen and merged with every box it
// overlaps; beyond the limit the two boxes whose union adds the least area
// become one. Boxes therefore never overlap, and their count stays small
// (each is one pass over the frame's draw calls when it is drawn).
#include <cstdint>
#include <vector>

namespace engine {

class DirtyRegion {
 public:
  struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 exclusive
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    int64_t Area() const { return Empty() ? 0 : int64_t(x1 - x0) * (y1 - y0); }
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    Box Union(const Box& o) const;
    bool operator==(const Box&) const = default;
  };

  explicit DirtyRegion(int maxBoxes = 6) : m_max(maxBoxes < 1 ? 1 : maxBoxes) {}
  // Empties the region over a screen of width x height pixels.
  void Reset(int width, int height);
  void Add(Box b);
  const std::vector<Box>& Boxes() const { return m_boxes; }
  bool Empty() const { return m_boxes.empty(); }
  int64_t Area() const;
  int64_t ScreenArea() const { return int64_t(m_width) * m_height; }

 private:
  int m_max;
  int m_width = 0, m_height = 0;
  std::vector<Box> m_boxes;
};

}  // namespace engine
