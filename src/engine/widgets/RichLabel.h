#pragma once
// RichLabel: a Label whose text carries markup (see RichText.h): coloured
// runs and inline sprites from sprite sets ("Sprite Assets/<SET>").
// - An inline sprite is spriteScale x fontSize tall (about the line's
//   height), as wide as its aspect asks, centred in the line box, drawn
//   untinted (only faded with the label); it breaks lines like a CJK
//   character.
// - A sprite whose set or name is missing takes no room and draws nothing;
//   a warning names it once per text.
// - Malformed tags are shown as text.
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/RichText.h"

namespace engine {

class RichLabel : public Label {
 public:
  std::string defaultSpriteSet;  // for <sprite name="..."> without a set
  float spriteScale = 1.2f;

  RichLabel() = default;
  explicit RichLabel(std::string_view markup) { SetText(markup); }

  void SetText(std::string_view markup) override;
  const RichText& Parsed() const { return m_rich; }
  // The sprite drawn for the i-th inline sprite tag (nullptr when missing).
  SpritePtr InlineSprite(size_t index) const { return index < m_sprites.size() ? m_sprites[index] : nullptr; }
  // Size of an inline sprite in design units (zero when missing).
  Vec2 InlineSpriteSize(size_t index) const;

 protected:
  float Measure(std::string_view piece) const override;
  void DrawLine(DrawContext& ctx, const Line& line, Color tint, Vec2 offset, bool effectPass) override;
  // Characters in their runs' colours, inline sprites as quads of their own.
  void CollectGlyphs(const Line& line, Color tint, std::vector<GlyphQuad>& out) override;

 private:
  RichText m_rich;
  std::vector<SpritePtr> m_sprites;  // parallel to m_rich.sprites
};

}  // namespace engine
