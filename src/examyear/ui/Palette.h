#pragma once
// Palette: the named colours of the game's look (docs/ART.md), the only
// place they are written down. Screens, windows, panels and the stand-in ad
// draw their labels, panels and plain-colour fills from these.
#include "engine/math/Math.h"

namespace Palette {

inline constexpr engine::Color Ink = engine::Color::FromRGB(0x2B3A55);
inline constexpr engine::Color InkSoft = engine::Color::FromRGB(0x44577A);
inline constexpr engine::Color Slate = engine::Color::FromRGB(0x8A94A6);
inline constexpr engine::Color Mist = engine::Color::FromRGB(0xC9D3E3);
inline constexpr engine::Color Paper = engine::Color::FromRGB(0xFFF8EC);
inline constexpr engine::Color Cream = engine::Color::FromRGB(0xFFF1D6);
inline constexpr engine::Color Sand = engine::Color::FromRGB(0xFFE3B8);
inline constexpr engine::Color Sunrise = engine::Color::FromRGB(0xFF8A4C);
inline constexpr engine::Color SunriseDeep = engine::Color::FromRGB(0xD9582A);
inline constexpr engine::Color Gold = engine::Color::FromRGB(0xFFC857);
inline constexpr engine::Color Coral = engine::Color::FromRGB(0xF25F5C);
inline constexpr engine::Color Mint = engine::Color::FromRGB(0x5CC6A7);
inline constexpr engine::Color AdGreen = engine::Color::FromRGB(0x3FB57A);
inline constexpr engine::Color Sky = engine::Color::FromRGB(0x4A93DB);
inline constexpr engine::Color Board = engine::Color::FromRGB(0x2F5D50);
inline constexpr engine::Color BoardLight = engine::Color::FromRGB(0x3E7C6A);
inline constexpr engine::Color Wood = engine::Color::FromRGB(0xA8703E);
inline constexpr engine::Color NotebookLine = engine::Color::FromRGB(0xA9C7E8);
// A score's change: a gain and a loss, each dark enough to read on the
// header's cream (above 4.5:1).
inline constexpr engine::Color Gain = engine::Color::FromRGB(0x1E7548);
inline constexpr engine::Color Loss = engine::Color::FromRGB(0xB8322A);
// An effect card's title: green as the card's frame, 5.5:1 on its panel.
inline constexpr engine::Color EffectTitle = engine::Color::FromRGB(0x1A6E50);
inline constexpr engine::Color White = engine::Color::White();

// A palette colour at another opacity (the loading cover is Ink at 35 %).
constexpr engine::Color WithAlpha(engine::Color color, float alpha) { return {color.r, color.g, color.b, alpha}; }

}  // namespace Palette
