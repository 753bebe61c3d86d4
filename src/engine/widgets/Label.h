#pragma once
// Label: a block of text in the view's rectangle.
// - The font is the CJK face at fontSize design pixels (regular or bold),
//   rasterised for the current window scale, so text stays sharp.
// - Lines break at the rectangle's width when wrap is set (CJK rules, see
//   TextLayout.h), else run past it; '\n' always breaks.
// - Lines are placed by alignment (9-way) with lineSpacing x the font's
//   line height between them. With truncate, lines below the rectangle are
//   dropped (the first line always shows); otherwise they overflow.
// - effect draws an outline or a drop shadow in effectColor under the text.
// - Labels do not catch touches by default (raycastTarget = false), so a
//   button's caption lets the tap through to the button.
// - glyphModifier (for text effects such as bending a line along a circle):
//   when set, the text is drawn one quad per character, and the modifier may
//   move the quads' corners (local space) before they are drawn.
// - A text effect (ITextEffect, e.g. bending the line along a circle) gets
//   the glyph quads as a mesh: four vertices per quad (bottom-left,
//   top-left, top-right, bottom-right), in text order, inline sprites
//   included. The mesh is kept and the effect applied again only when it is
//   rebuilt: the text, layout or colour changed, or SetMeshDirty.
// Layout is cached and redone when the text, font, size or rectangle change.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Graphic.h"
#include "engine/render/Mesh.h"
#include "engine/widgets/TextLayout.h"

namespace engine {

class Font;
class Label;

// Moves a label's glyph quads (local space) when its text mesh is rebuilt.
class ITextEffect {
 public:
  virtual ~ITextEffect() = default;
  virtual void ModifyMesh(const Label& label, Mesh& mesh) = 0;
};

class Label : public Graphic {
 public:
  enum class Effect { None, Outline, Shadow };
  struct Line {
    size_t begin = 0, end = 0;  // byte range of the displayed text
    float width = 0;
    Vec2 topLeft;               // local space, y up
  };

  // One character's quad: corners bottom-left, top-left, top-right,
  // bottom-right in local space (z kept for tilts), and its texture.
  struct GlyphQuad {
    Vec3 corners[4];
    std::shared_ptr<Texture> texture;
    Color color;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // the texture's region (a sprite's in its atlas)
  };
  using GlyphModifier = std::function<void(std::vector<GlyphQuad>&)>;

  float fontSize = 36;
  bool bold = false;
  TextAlign alignment = TextAlign::UpperLeft;
  bool wrap = true;
  bool truncate = false;
  float lineSpacing = 1;
  Effect effect = Effect::None;
  Color effectColor{0, 0, 0, 0.5f};
  Vec2 effectDistance{2, -2};  // shadow offset; the outline's thickness is its x
  GlyphModifier glyphModifier;

  Label() { raycastTarget = false; }
  explicit Label(std::string_view text) : Label() { SetText(text); }

  virtual void SetText(std::string_view text);
  // The text as set (markup included for a rich label).
  const std::string& Text() const { return m_text; }
  // The text shown, without markup.
  const std::string& DisplayText() const { return m_display; }

  Font* GetFont() const;
  float LineHeight() const;
  // The lines as laid out in the view's present rectangle.
  const std::vector<Line>& Lines();
  // Width of the widest line and height of all lines, for a given wrap
  // width (0: no wrapping).
  Vec2 PreferredSize(float maxWidth = 0);
  // Bottom-left of a caret standing before the byte `offset` of the
  // displayed text, in local space; the caret is LineHeight() tall.
  Vec2 CaretPosition(size_t offset);

  void Draw(DrawContext& ctx) override;
  // Opens the label's font (its text may come later).
  void Prepare() override { GetFont(); }

  // The text effect (not owned; the effect takes itself off before it goes).
  void SetTextEffect(ITextEffect* effect);
  ITextEffect* TextEffect() const { return m_textEffect; }
  // The text mesh is built again before it is next drawn or asked for.
  void SetMeshDirty() { m_textMeshDirty = true; }
  // The glyph quads as a mesh with the text effect applied (quad k is
  // vertices 4k..4k+3, drawn with QuadTexture(k)); kept until a rebuild.
  const Mesh& BuildTextMesh();
  const std::shared_ptr<Texture>& QuadTexture(size_t quad) const;
  int TextMeshBuilds() const { return m_textMeshBuilds; }

 protected:
  // Width of a piece of the displayed text (a sub-view of m_display).
  virtual float Measure(std::string_view piece) const;
  // Draws one laid-out line moved by offset; effectPass is the outline or
  // shadow under the text, drawn all in tint.
  virtual void DrawLine(DrawContext& ctx, const Line& line, Color tint, Vec2 offset, bool effectPass);
  void DrawRun(DrawContext& ctx, std::string_view text, Vec2 topLeft, Color tint);
  // Appends one quad per visible character of the line (a rich label adds
  // its inline sprites and colours its runs).
  virtual void CollectGlyphs(const Line& line, Color tint, std::vector<GlyphQuad>& out);
  void Invalidate() {
    m_layoutKey = {};
    m_textMeshDirty = true;
  }

  std::string m_text;
  std::string m_display;

 private:
  struct LayoutKey {
    const Font* font = nullptr;
    float width = -1, height = -1, lineSpacing = 0;
    bool wrap = false, truncate = false;
    TextAlign alignment = TextAlign::UpperLeft;
    bool operator==(const LayoutKey&) const = default;
  };
  LayoutKey m_layoutKey;
  std::vector<Line> m_lines;
  std::vector<GlyphQuad> m_glyphs;
  ITextEffect* m_textEffect = nullptr;
  Mesh m_textMesh;
  std::vector<std::shared_ptr<Texture>> m_quadTextures;
  bool m_textMeshDirty = true;
  int m_textMeshBuilds = 0;
  LayoutKey m_textMeshLayout;
  Color m_textMeshColor;
};

}  // namespace engine
