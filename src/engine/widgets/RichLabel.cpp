/*
 * Turns markup into a display string with colour runs and resolved sprites, then measures and
 * draws lines of it. SetText fills m_display, m_rich and m_sprites together, and the other methods
 * look styling up by byte offset into m_display, so the three must describe the same text. Measure
 * and both drawing paths take sprite widths from InlineSpriteSize, which keeps drawn positions in
 * step with measured ones.
 */
#include "engine/widgets/RichLabel.h"

#include "engine/assets/Assets.h"
#include "engine/log/Log.h"
#include "engine/render/Fonts.h"
#include "engine/render/TextCache.h"

namespace engine {

void RichLabel::SetText(std::string_view markup) {
  // Unchanged markup is not parsed again, so its sprites are not looked up or warned about a
  // second time.
  if (markup == m_text && !m_display.empty()) return;
  m_text = std::string(markup);
  m_rich = ParseRichText(m_text);
  m_display = m_rich.plain;
  m_sprites.clear();
  for (const auto& s : m_rich.sprites) {
    const std::string& set = s.set.empty() ? defaultSpriteSet : s.set;
    SpriteSet* ss = set.empty() ? nullptr : Assets::GetSpriteSet("Sprite Assets/" + set);
    SpritePtr sp = ss ? ss->Find(s.name) : nullptr;
    if (!sp) Log::Warning("[RichLabel.SetText] no sprite \"" + s.name + "\" in the set \"" + set + "\"");
    // A missing sprite is stored as nullptr rather than skipped, so that index i still belongs to
    // m_rich.sprites[i].
    m_sprites.push_back(std::move(sp));
  }
  Invalidate();
}

Vec2 RichLabel::InlineSpriteSize(size_t index) const {
  SpritePtr sp = InlineSprite(index);
  // The height check also guards the division below.
  if (!sp || sp->height <= 0) return {0, 0};
  // With fontSize 20 and spriteScale 1.2 the height is 24, and a 64x32 sprite becomes 48 wide.
  float h = fontSize * spriteScale;
  return {h * sp->width / sp->height, h};
}

// Sums the text between object characters through Label::Measure and adds the sprite widths. A
// copy of the text will not do as piece, because its address gives the offset.
float RichLabel::Measure(std::string_view piece) const {
  // piece is a sub-view of m_display: sprites are found by their offset.
  const size_t base = static_cast<size_t>(piece.data() - m_display.data());
  float w = 0;
  size_t runStart = 0;
  for (size_t i = 0; i < piece.size();) {
    size_t at = i;
    char32_t cp = DecodeUtf8(piece, i);
    if (cp != kObjectChar) continue;
    w += Label::Measure(piece.substr(runStart, at - runStart));
    // An object character typed in the markup itself has no sprite record and adds no width.
    if (const RichSprite* s = m_rich.SpriteAt(base + at)) w += InlineSpriteSize(s - m_rich.sprites.data()).x;
    runStart = i;
  }
  return w + Label::Measure(piece.substr(runStart));
}

void RichLabel::DrawLine(DrawContext& ctx, const Line& line, Color tint, Vec2 offset, bool effectPass) {
  // The main pass colours runs by their tags; the effect pass draws all in tint.
  const std::string_view text(m_display);
  Vec2 pen = line.topLeft + offset;
  size_t segStart = line.begin;
  // Draws the pending segment up to end and moves the pen past it. The colour is looked up at the
  // first byte only, so a segment must not span two colours.
  auto flush = [&](size_t end) {
    if (end <= segStart) return;
    std::string_view seg = text.substr(segStart, end - segStart);
    Color c = tint;
    if (!effectPass)
      if (auto rc = m_rich.ColorAt(segStart)) c = {rc->r, rc->g, rc->b, rc->a * tint.a};
    DrawRun(ctx, seg, pen, c);
    pen.x += Label::Measure(seg);
  };
  for (size_t i = line.begin; i < line.end;) {
    size_t at = i;
    char32_t cp = DecodeUtf8(text, i);
    bool colourChange = false;
    // A run starting at the line's first byte needs no cut, since segStart is already there.
    for (const auto& r : m_rich.runs)
      if (r.begin == at && at != line.begin) colourChange = true;
    if (colourChange) {
      flush(at);
      segStart = at;
    }
    if (cp != kObjectChar) continue;
    flush(at);
    segStart = i;
    const RichSprite* s = m_rich.SpriteAt(at);
    if (!s) continue;
    size_t index = static_cast<size_t>(s - m_rich.sprites.data());
    SpritePtr sp = InlineSprite(index);
    Vec2 size = InlineSpriteSize(index);
    if (sp && !effectPass) {
      // Centres the sprite: with a line height of 30 and a sprite 24 tall, its top lies 3 below
      // the pen.
      float top = pen.y - (LineHeight() - size.y) / 2;
      Vec3 c[4] = {ctx.world.TransformPoint({pen.x, top - size.y, 0}), ctx.world.TransformPoint({pen.x, top, 0}),
                   ctx.world.TransformPoint({pen.x + size.x, top, 0}),
                   ctx.world.TransformPoint({pen.x + size.x, top - size.y, 0})};
      ctx.DrawQuad(sp->texture.get(), c, sp->u0, sp->v0, sp->u1, sp->v1, {1, 1, 1, tint.a});
    }
    // The effect pass moves on too, although it draws no sprite, so the text after it stays
    // aligned with the main pass.
    pen.x += size.x;
  }
  flush(line.end);
}

}  // namespace engine

namespace engine {

void RichLabel::CollectGlyphs(const Line& line, Color tint, std::vector<GlyphQuad>& out) {
  Font* font = GetFont();
  if (!font) return;
  const float ppu = font->PixelsPerUnit() > 0 ? font->PixelsPerUnit() : 1;
  const std::string_view text(m_display);
  for (size_t i = line.begin; i < line.end;) {
    size_t at = i;
    char32_t cp = DecodeUtf8(text, i);
    if (cp == ' ') continue;
    // Measured from the line's start each time, so sprites earlier in the line are counted in x.
    const float x = line.topLeft.x + Measure(text.substr(line.begin, at - line.begin));
    if (cp == kObjectChar) {
      const RichSprite* s = m_rich.SpriteAt(at);
      if (!s) continue;
      const size_t index = static_cast<size_t>(s - m_rich.sprites.data());
      SpritePtr sp = InlineSprite(index);
      if (!sp) continue;
      const Vec2 size = InlineSpriteSize(index);
      const float top = line.topLeft.y - (LineHeight() - size.y) / 2;
      out.push_back({{{x, top - size.y, 0}, {x, top, 0}, {x + size.x, top, 0}, {x + size.x, top - size.y, 0}},
                     sp->texture, {1, 1, 1, tint.a}, sp->u0, sp->v0, sp->u1, sp->v1});
      continue;
    }
    TexturePtr tex = TextCache::Get(font, text.substr(at, i - at));
    if (!tex) continue;
    Color c = tint;
    if (auto rc = m_rich.ColorAt(at)) c = {rc->r, rc->g, rc->b, rc->a * tint.a};
    // Texture pixels become design units: 48 pixels at a ppu of 2 give 24.
    const float w = static_cast<float>(tex->width) / ppu, h = static_cast<float>(tex->height) / ppu;
    const float top = line.topLeft.y - (LineHeight() - h) / 2;
    out.push_back({{{x, top - h, 0}, {x, top, 0}, {x + w, top, 0}, {x + w, top - h, 0}}, tex, c});
  }
}

}  // namespace engine
