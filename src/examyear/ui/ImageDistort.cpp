/*
 * Replaces an image's mesh with a grid whose vertices wander around their rest places. Update owns
 * the motion: it sizes the grids to the settings, draws new targets, eases the offsets toward them
 * and marks the image's mesh dirty. ModifyMesh then only reads those offsets while building
 * vertices and triangles. Both take the settings through the same checked getters, so a mesh has
 * at least two columns and two rows.
 */
#include "examyear/ui/ImageDistort.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/app/App.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/scene/View.h"
#include "engine/time/Time.h"
#include "examyear/ui/ImageDistortData.h"

using namespace engine;

namespace {
// A uniform point inside the unit disc.
Vec2 InsideUnitCircle() {
  const float angle = Random::Range(0.0f, 2 * kPi);
  // The square root evens out the density over the area: a quarter of the draws must fall within
  // half the radius, and a draw of 0.25 gives exactly 0.5.
  const float radius = std::sqrt(Random::Value());
  return {radius * std::cos(angle), radius * std::sin(angle)};
}

int AtLeastTwo(int value, int& warned, const char* what) {
  if (value >= 2) return value;
  // The remembered value starts at 2, which is never a bad one, so the first bad setting is
  // reported; a different bad value is reported again.
  if (warned != value) {
    warned = value;
    std::string line = "[ImageDistort] ";
    line += what;
    line += " ";
    line += std::to_string(value);
    line += " is below 2; 2 is used";
    Log::Warning(line);
  }
  return 2;
}
}  // namespace

const ImageDistortData* ImageDistort::Data() const {
  return GetView() ? GetView()->GetComponent<ImageDistortData>() : nullptr;
}

int ImageDistort::horizon() const {
  const ImageDistortData* d = Data();
  return AtLeastTwo(d ? d->Horizon() : 20, m_warnedHorizon, "Horizon");
}
int ImageDistort::vertical() const {
  const ImageDistortData* d = Data();
  return AtLeastTwo(d ? d->Vertical() : 8, m_warnedVertical, "Vertical");
}
float ImageDistort::strength() const {
  const ImageDistortData* d = Data();
  return d ? d->Strength() : 5.0f;
}

int ImageDistort::frequency() const {
  const ImageDistortData* d = Data();
  const int f = d ? d->Frequency() : 1000;
  if (f <= 1 && m_warnedFrequency != f) {
    m_warnedFrequency = f;
    std::string line = "[ImageDistort] Frequency ";
    line += std::to_string(f);
    line += " leaves no countdown to draw; every frame is used";
    Log::Warning(line);
  }
  return f;
}

void ImageDistort::ResetMesh() {
  m_columns = horizon();
  m_rows = vertical();
  const size_t cells = static_cast<size_t>(m_columns) * static_cast<size_t>(m_rows);
  // A countdown of 0 makes the next Update draw a target for every cell.
  rand_time.assign(cells, 0);
  vertex_points.assign(cells, {0, 0});
  vertex_targets.assign(cells, {0, 0});
  if (m_image) m_image->SetMeshDirty();
}

Vec2 ImageDistort::VertexPoint(int j, int i) const { return InGrid(j, i) ? vertex_points[Cell(j, i)] : Vec2{}; }
Vec2 ImageDistort::VertexTarget(int j, int i) const { return InGrid(j, i) ? vertex_targets[Cell(j, i)] : Vec2{}; }
int ImageDistort::RandTime(int j, int i) const { return InGrid(j, i) ? rand_time[Cell(j, i)] : 0; }

void ImageDistort::Attach() {
  if (m_image) return;
  Image* image = GetView()->GetComponent<Image>();
  if (!image) return;
  m_image = image;
  image->SetMeshEffect(this);
}

void ImageDistort::Awake() {
  Attach();
  if (m_image) return;
  std::string line = "[ImageDistort.Awake] no Image on \"";
  line += GetView()->Path();
  line += "\"";
  Log::Warning(line);
}

void ImageDistort::OnDestroy() {
  // Cleared only while the image still points here, so an effect set by someone else stays in
  // place.
  if (m_image && m_image->MeshEffect() == this) m_image->SetMeshEffect(nullptr);
}

void ImageDistort::Update() {
  // Tried again each frame, so an Image added after Awake is still picked up.
  Attach();
  // Settings edited since the grids were made: the grids follow them.
  if (m_columns != horizon() || m_rows != vertical()) ResetMesh();
  const int freq = frequency();
  const float power = strength();
  const double t = Time::Now();
  for (int i = 0; i < m_rows; ++i)
    for (int j = 0; j < m_columns; ++j) {
      const int c = Cell(j, i);
      // The decrement comes first: a countdown of 3 goes to 2, 1 and 0, so the new target is drawn
      // on the third frame. A fresh 0 becomes -1 and draws at once.
      if (--rand_time[c] > 0) continue;
      rand_time[c] = freq > 1 ? Random::Range(1, freq) : 1;
      // The phase differs by one radian between neighbours in a row. The wave only scales or flips
      // the target, which stays within power of the rest place.
      const float wave = static_cast<float>(std::sin(t + kPi + double(m_columns) * i + j));
      vertex_targets[c] = InsideUnitCircle() * (power * wave);
    }
  // At 60 frames a second k is about 0.008. The clamp matters for frames longer than 2 s, which
  // would otherwise carry a vertex past its target.
  const float k = std::clamp(Time::DeltaTime() * 0.5f, 0.0f, 1.0f);
  for (size_t c = 0; c < vertex_points.size(); ++c) vertex_points[c] += (vertex_targets[c] - vertex_points[c]) * k;
  if (m_image) m_image->SetMeshDirty();
  App::RequestFrame();
}

void ImageDistort::ModifyMesh(const Image& image, const Rect& rect, Mesh& mesh) {
  const int cols = horizon(), rows = vertical();
  mesh.Clear();
  const Color32 colour = Color32::From(image.color);
  // The picture's texture region; all zero without one. Texture v grows
  // downwards while rows go up, so row 0 takes the bottom of the region.
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  if (image.sprite) u0 = image.sprite->u0, v0 = image.sprite->v0, u1 = image.sprite->u1, v1 = image.sprite->v1;
  // 20 columns span 19 gaps, hence the minus one; the minimum of 2 keeps the divisors above zero.
  const float stepX = rect.width / float(cols - 1), stepY = rect.height / float(rows - 1);
  const float stepU = (u1 - u0) / float(cols - 1), stepV = (v1 - v0) / float(rows - 1);
  mesh.vertices.reserve(size_t(cols) * size_t(rows));
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) {
      const Vec2 offset = VertexPoint(j, i);
      mesh.AddVertex({rect.x + float(j) * stepX + offset.x, rect.y + float(i) * stepY + offset.y, 0},
                     {u0 + float(j) * stepU, v1 - float(i) * stepV}, colour);
    }
  // Mesh vertices are numbered row by row, unlike Cell, which runs column by column; the two
  // indices are not interchangeable. With 20 columns, the first cell has a = 0, b = 21, c = 1 and
  // d = 20.
  auto index = [cols](int j, int i) { return j + i * cols; };
  for (int i = 1; i < rows; ++i)
    for (int j = 0; j + 1 < cols; ++j) {
      const int a = index(j, i - 1), b = index(j + 1, i), c = index(j + 1, i - 1), d = index(j, i);
      mesh.AddTriangle(a, b, c);
      mesh.AddTriangle(a, d, b);
    }
}
