#pragma once
// Backdrop: what fills the screen around the game's portrait design when the
// window has another shape: the current screen's background art (the Image
// of its "Background" child), scaled to cover the window; before any screen,
// or for one without a background, the start art. Drawn under the tree,
// darkened as far as the window and overlay dimmers darken the design.
namespace engine {
class Renderer;
}

class Backdrop {
 public:
  static constexpr const char* FALLBACK = "Textures/Backgrounds/start";
  // Draws it (nothing when the design fills the screen).
  static void Draw(engine::Renderer& renderer);
};
