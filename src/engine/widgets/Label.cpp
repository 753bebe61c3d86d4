/*
 * Lays text out into lines and draws them with textures from TextCache. Lines() wraps m_display,
 * places the result and caches it; Draw, CaretPosition and BuildTextMesh all start from it. Draw
 * then takes one of three routes: glyph quads changed by glyphModifier, the cached mesh of a text
 * effect, or whole lines through DrawRun. The layout key does not contain the text, so code that
 * changes m_display must call Invalidate.
 */
#include "engine/widgets/Label.h"

#include <algorithm>

#include "engine/render/Fonts.h"
#include "engine/render/TextCache.h"
#include "engine/scene/View.h"

namespace engine {

void Label::SetText(std::string_view text) {
  // Both strings are compared because m_display may differ from the text as set; an equal text is
  // then still laid out again.
  if (text == m_text && m_display == m_text) return;
  m_text = std::string(text);
  m_display = m_text;
  Invalidate();
}

Font* Label::GetFont() const { return Fonts::Get(fontSize, bold); }

float Label::LineHeight() const {
  Font* f = GetFont();
  return f ? f->LineHeight() : fontSize * 1.2f;
}

float Label::Measure(std::string_view piece) const {
  Font* f = GetFont();
  return f ? f->MeasureWidth(piece) : 0;
}

const std::vector<Label::Line>& Label::Lines() {
  Rect r = GetView() ? GetView()->LocalRect() : Rect{};
  LayoutKey key{GetFont(), r.width, r.height, lineSpacing, wrap, truncate, alignment};
  // Invalidate restores the default key, whose width of -1 does not match an ordinary rectangle,
  // so the next call lays out again.
  if (key == m_layoutKey) return m_lines;
  m_layoutKey = key;
  auto wrapped = WrapText(m_display, r.width, wrap, [this](std::string_view s) { return Measure(s); });
  const float lh = LineHeight();
  // Cut before the lines are placed, so alignment works on the lines that remain.
  if (truncate) wrapped.resize(LinesThatFit(wrapped.size(), lh, lineSpacing, r.height));
  std::vector<float> widths;
  for (auto& l : wrapped) widths.push_back(l.width);
  auto places = PlaceLines(widths, lh, lineSpacing, r, alignment);
  m_lines.clear();
  // begin and end are byte offsets into m_display, so the lines hold only for the text they were
  // made from.
  for (size_t k = 0; k < wrapped.size(); ++k) m_lines.push_back({wrapped[k].begin, wrapped[k].end, widths[k], places[k]});
  return m_lines;
}

Vec2 Label::PreferredSize(float maxWidth) {
  auto lines = WrapText(m_display, maxWidth, maxWidth > 0, [this](std::string_view s) { return Measure(s); });
  float w = 0;
  for (auto& l : lines) w = std::max(w, l.width);
  float lh = LineHeight();
  // Spacing applies between lines but not after the last: three lines of height 40 at spacing 1.5
  // give 40 + 60 * 2 = 160. The subtraction needs at least one line from WrapText.
  return {w, lh + lh * lineSpacing * static_cast<float>(lines.size() - 1)};
}

Vec2 Label::CaretPosition(size_t offset) {
  const auto& lines = Lines();
  offset = std::min(offset, m_display.size());
  const float lh = LineHeight();
  for (size_t k = 0; k < lines.size(); ++k) {
    const Line& l = lines[k];
    bool last = k + 1 == lines.size();
    if (offset < l.begin) continue;
    if (offset > l.end && !last && offset >= lines[k + 1].begin) continue;
    size_t at = std::min(offset, l.end);
    return {l.topLeft.x + Measure(std::string_view(m_display).substr(l.begin, at - l.begin)), l.topLeft.y - lh};
  }
  return {0, 0};
}

void Label::DrawRun(DrawContext& ctx, std::string_view text, Vec2 topLeft, Color tint) {
  Font* font = GetFont();
  if (!font || text.empty()) return;
  TexturePtr tex = TextCache::Get(font, text);
  if (!tex) return;
  const float ppu = font->PixelsPerUnit() > 0 ? font->PixelsPerUnit() : 1;
  // Textures are in pixels and the layout in design units: 120 pixels at 2 per unit are 60 units
  // wide.
  const float w = static_cast<float>(tex->width) / ppu, h = static_cast<float>(tex->height) / ppu;
  // The glyph box is centred in the line box.
  float top = topLeft.y - (LineHeight() - h) / 2;
  Vec3 c[4] = {ctx.world.TransformPoint({topLeft.x, top - h, 0}), ctx.world.TransformPoint({topLeft.x, top, 0}),
               ctx.world.TransformPoint({topLeft.x + w, top, 0}), ctx.world.TransformPoint({topLeft.x + w, top - h, 0})};
  ctx.DrawQuad(tex.get(), c, 0, 0, 1, 1, tint);
}

void Label::CollectGlyphs(const Line& line, Color tint, std::vector<GlyphQuad>& out) {
  Font* font = GetFont();
  if (!font) return;
  const float ppu = font->PixelsPerUnit() > 0 ? font->PixelsPerUnit() : 1;
  const std::string_view text(m_display);
  for (size_t i = line.begin; i < line.end;) {
    size_t at = i;
    // Decoding moves i past the character, which is the loop's only step, so the skips below still
    // make progress; at keeps its first byte.
    char32_t cp = DecodeUtf8(text, i);
    if (cp == ' ' || cp == kObjectChar) continue;
    TexturePtr tex = TextCache::Get(font, text.substr(at, i - at));
    if (!tex) continue;
    // Measuring from the line's start counts the spaces that got no quad, so the glyphs after them
    // stay in place.
    const float x = line.topLeft.x + Measure(text.substr(line.begin, at - line.begin));
    const float w = static_cast<float>(tex->width) / ppu, h = static_cast<float>(tex->height) / ppu;
    const float top = line.topLeft.y - (LineHeight() - h) / 2;
    out.push_back({{{x, top - h, 0}, {x, top, 0}, {x + w, top, 0}, {x + w, top - h, 0}}, tex, tint});
  }
}

void Label::DrawLine(DrawContext& ctx, const Line& line, Color tint, Vec2 offset, bool) {
  DrawRun(ctx, std::string_view(m_display).substr(line.begin, line.end - line.begin), line.topLeft + offset, tint);
}

void Label::SetTextEffect(ITextEffect* effect) {
  m_textEffect = effect;
  m_textMeshDirty = true;
}

const std::shared_ptr<Texture>& Label::QuadTexture(size_t quad) const {
  // Lives for the whole program, so a reference can be returned for an index out of range too.
  static const std::shared_ptr<Texture> none;
  return quad < m_quadTextures.size() ? m_quadTextures[quad] : none;
}

const Mesh& Label::BuildTextMesh() {
  const auto& lines = Lines();  // brings m_layoutKey up to date
  // A new text in the same rectangle yields an equal layout key, so only the dirty flag set by
  // Invalidate reveals it.
  if (!m_textMeshDirty && m_textMeshLayout == m_layoutKey && m_textMeshColor == color) return m_textMesh;
  m_textMeshDirty = false;
  m_textMeshLayout = m_layoutKey;
  m_textMeshColor = color;
  ++m_textMeshBuilds;
  m_glyphs.clear();
  for (const auto& l : lines) CollectGlyphs(l, color, m_glyphs);
  m_textMesh.Clear();
  m_quadTextures.clear();
  for (const auto& g : m_glyphs) {
    const int base = m_textMesh.VertexCount();
    const Color32 c = Color32::From(g.color);
    const Vec2 uv[4] = {{g.u0, g.v1}, {g.u0, g.v0}, {g.u1, g.v0}, {g.u1, g.v1}};
    for (int k = 0; k < 4; ++k) m_textMesh.AddVertex(g.corners[k], uv[k], c);
    m_textMesh.AddTriangle(base, base + 1, base + 2);
    m_textMesh.AddTriangle(base, base + 2, base + 3);
    // Pushed in step with the four vertices, so quad q keeps matching vertices 4q to 4q + 3. An
    // effect has to preserve that order.
    m_quadTextures.push_back(g.texture);
  }
  if (m_textEffect) m_textEffect->ModifyMesh(*this, m_textMesh);
  return m_textMesh;
}

void Label::Draw(DrawContext& ctx) {
  // The context applies the inherited opacity; it only tells us to skip.
  const Color tint = color;
  if (tint.a * ctx.alpha <= 0 || m_display.empty()) return;
  // glyphModifier takes precedence: when both are set, the text effect is not applied here.
  if (m_textEffect && !glyphModifier) {
    const Mesh& mesh = BuildTextMesh();
    // Quad by quad: each glyph has its own texture. An effect may have
    // moved vertices but not dropped any; a short last group is skipped.
    Vertex quad[4];
    static constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};
    // The quads use fixed indices and not the mesh's triangles, so an effect shows through
    // vertices, colours and uvs alone.
    for (size_t q = 0; q * 4 + 3 < mesh.vertices.size() && q < m_quadTextures.size(); ++q) {
      if (!m_quadTextures[q]) continue;
      for (size_t k = 0; k < 4; ++k) {
        const size_t i = q * 4 + k;
        quad[k] = {ctx.world.TransformPoint(mesh.vertices[i]).XY(), mesh.colors[i].ToColor(), mesh.uvs[i]};
      }
      ctx.DrawMesh(m_quadTextures[q].get(), quad, 4, kQuadIndices, 6);
    }
    return;
  }
  const auto& lines = Lines();
  if (glyphModifier) {
    // Collected anew for each draw, because the modifier changes the quads in place and would
    // otherwise add to its last result.
    m_glyphs.clear();
    for (const auto& l : lines) CollectGlyphs(l, tint, m_glyphs);
    glyphModifier(m_glyphs);
    for (const auto& g : m_glyphs) {
      if (!g.texture) continue;
      Vec3 c[4];
      for (int k = 0; k < 4; ++k) c[k] = ctx.world.TransformPoint(g.corners[k]);
      ctx.DrawQuad(g.texture.get(), c, 0, 0, 1, 1, g.color);
    }
    return;
  }
  if (effect != Effect::None) {
    Color ec = effectColor;
    // Fades the effect with the text: 0.5 under a text alpha of 0.5 gives 0.25.
    ec.a *= color.a;
    if (effect == Effect::Shadow) {
      for (const auto& l : lines) DrawLine(ctx, l, ec, effectDistance, true);
    } else {
      const float d = std::fabs(effectDistance.x);
      // The outline is four copies shifted diagonally; the text itself is drawn last so that it
      // covers them.
      for (Vec2 o : {Vec2{d, d}, Vec2{-d, d}, Vec2{d, -d}, Vec2{-d, -d}})
        for (const auto& l : lines) DrawLine(ctx, l, ec, o, true);
    }
  }
  for (const auto& l : lines) DrawLine(ctx, l, tint, {0, 0}, false);
}

}  // namespace engine
