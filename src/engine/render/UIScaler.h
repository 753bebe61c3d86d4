#pragma once
// UIScaler: fits the design canvas (1080 x 1920 by default) to the screen.
//
// The scale factor (screen pixels per design unit) is interpolated in log
// space between matching the width (match 0) and matching the height
// (match 1), as the common canvas scalers do:
//   scale = 2 ^ lerp(log2(screenW / designW), log2(screenH / designH), match)
// There is no letterbox: the canvas is the screen size / scale, so it grows
// in the direction that is not matched. The scene's root gets CanvasSize().
//
// Fit mode (the app's, SetFit(true)) keeps the design instead: the scale is
// the largest at which the whole design fits the screen, the canvas is the
// design size, centred, and the margins left over (Offset() wide on each
// side) are the app's to fill. The match factor is then not used.
//
// Design space is y-up with the origin at the canvas's lower-left corner;
// screen (window) pixels are y-down with the origin at the top-left.
#include "engine/math/Math.h"

namespace engine {

class UIScaler {
 public:
  UIScaler() = default;
  UIScaler(Vec2 designSize, float match) : m_design(designSize), m_match(match) { Recompute(); }

  // The one scaler of the running program (the app sets its screen size).
  static UIScaler& Main();

  void SetDesignSize(Vec2 size);
  Vec2 DesignSize() const { return m_design; }
  // 0 = match width, 1 = match height; clamped to 0..1.
  void SetMatch(float match);
  float Match() const { return m_match; }
  // Letterbox: the design scaled to fit and centred (see the header notes).
  void SetFit(bool fit);
  bool Fit() const { return m_fit; }
  // Screen pixels from the screen's top-left corner to the canvas's (zero
  // unless fitting a screen of another shape).
  Vec2 Offset() const { return m_offset; }
  // Screen (drawable) size in pixels.
  void SetScreenSize(int width, int height);
  Vec2 ScreenSize() const { return m_screen; }

  // Screen pixels per design unit.
  float PixelsPerUnit() const { return m_scale; }
  // The canvas in design units: what the scene root's rectangle gets.
  Vec2 CanvasSize() const { return m_canvas; }

  Vec2 WindowToDesign(Vec2 windowPixel) const;
  Vec2 DesignToWindow(Vec2 design) const;

  // The match factor for a screen of this size: its aspect ratio (width /
  // height) above 0.6 matches height, below 0.5 matches width, and from 0.5
  // to 0.6 inclusive the authored factor stays.
  static float MatchForScreen(int width, int height, float authoredMatch);

 private:
  void Recompute();
  Vec2 m_design{1080, 1920};
  Vec2 m_screen{1080, 1920};
  float m_match = 0.5f;
  bool m_fit = false;
  Vec2 m_offset{0, 0};
  float m_scale = 1;
  Vec2 m_canvas{1080, 1920};
};

}  // namespace engine
