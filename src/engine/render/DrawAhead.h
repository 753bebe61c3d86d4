#pragma once
// DrawAhead: the first drawing of a view tree done before it is shown, so
// the frame that shows it only draws. A screen waiting behind a cover is
// queued; between frames the app walks it as the renderer would (its root
// taken as shown, hidden children and views at opacity 0 skipped) and
// calls each Graphic's Draw into a context that keeps no geometry. What a
// first Draw does on its own is done then: fonts opened at their sizes,
// labels laid out, their lines rendered into textures, pictures whose
// pixels the workers have made uploaded (one not made yet is left to them:
// nothing waits for a worker here). The walk runs under a time budget a
// frame and goes on where it stopped; a tree is done when walked to its
// end, shown meanwhile, or destroyed.
//
// What changes after the walk (texts set when the screen opens) is drawn
// for the first time in the frame that shows it, as before; the fonts
// those texts need can be queued too (QueueFont).
#include "engine/render/Graphic.h"

namespace engine {

class View;

class DrawAhead final : private DrawContext {
 public:
  // Queues `root`, a tree not shown yet (its root may be hidden). Queuing
  // one already queued does nothing.
  static void Queue(View* root);
  // Queues a font to open (Fonts::Get) in the same budget, before the
  // trees: one a screen's Open will ask for (its texts come then).
  static void QueueFont(float designPixelSize, bool bold);
  // Main thread, between frames: walks the queue for up to `seconds` (one
  // Graphic at least). True while work is left.
  static bool Run(double seconds);
  static bool Pending();
  static void Clear();

 private:
  void DrawQuad(const Texture* texture, const Vec3 corners[4], float u0, float v0, float u1, float v1,
                Color tint) override;
  void DrawMesh(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                int indexCount) override;
  // Walks v's subtree; false when the budget ran out inside it.
  bool Walk(View* v, const Mat4& parentWorld, const Rect& parentRect, float alpha);

  uint64_t m_deadline = 0;  // performance counter
  size_t m_skip = 0;        // Graphics already drawn ahead in this tree
  size_t m_seen = 0;        // Graphics met in this walk
};

}  // namespace engine
