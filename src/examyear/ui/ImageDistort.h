#pragma once
// ImageDistort: the image on its element drawn as a grid mesh whose
// vertices drift toward random targets, so the picture wobbles softly.
// Settings come from ImageDistortData on the same element (its defaults
// when there is none).
//
// Once per frame: each vertex counts its frames down and, at 0, draws a new
// countdown in [1, frequency) and a new target u x strength x
// sin(t + pi + horizon x row + column) (u uniform in the unit disc, t the
// game time); then every vertex moves toward its target by k = the frame's
// duration x 0.5, clamped to [0, 1]; then the image's mesh is marked for
// rebuilding. All countdowns start at 0: every vertex draws on the first
// frame.
//
// The mesh: horizon x vertical vertices over the image's rectangle, row by
// row from the bottom, each moved by its offset, in the image colour (8 bit,
// halves to even); vertex (column j, row i) is j + i x horizon; triangles
// (a, b, c) and (a, d, b) per cell, a = (j, i-1), b = (j+1, i),
// c = (j+1, i-1), d = (j, i).
//
// Guards: fewer than 2 columns or rows are read as 2 (one warning per bad
// value); a frequency of 1 or less gives a countdown of 1; the grids follow
// the settings (reallocated when they change), and a mesh built before
// the first frame, or for settings the grids do not have yet, takes the
// missing offsets as zero.
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/widgets/Image.h"

class ImageDistortData;

class ImageDistort : public engine::Component, public engine::IMeshEffect {
 public:
  // Reallocates the three grids for the present settings, all zero.
  void ResetMesh();

  // The settings in use (clamped where the wobble needs it).
  int horizon() const;
  int vertical() const;
  int frequency() const;
  float strength() const;

  // Grid cells [column j, row i]; zero / 0 outside the grids.
  engine::Vec2 VertexPoint(int j, int i) const;
  engine::Vec2 VertexTarget(int j, int i) const;
  int RandTime(int j, int i) const;
  int Columns() const { return m_columns; }
  int Rows() const { return m_rows; }

  engine::Image* Target() const { return m_image.Get(); }

  void ModifyMesh(const engine::Image& image, const engine::Rect& rect, engine::Mesh& mesh) override;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  const ImageDistortData* Data() const;
  int Cell(int j, int i) const { return j * m_rows + i; }
  bool InGrid(int j, int i) const { return j >= 0 && j < m_columns && i >= 0 && i < m_rows; }
  void Attach();

  engine::Handle<engine::Image> m_image;
  int m_columns = 0, m_rows = 0;
  std::vector<int> rand_time;
  std::vector<engine::Vec2> vertex_points;
  std::vector<engine::Vec2> vertex_targets;
  // The last bad values warned about, so a bad setting warns once.
  mutable int m_warnedHorizon = 2, m_warnedVertical = 2, m_warnedFrequency = 2;
};
