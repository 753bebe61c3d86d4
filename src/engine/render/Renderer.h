#pragma once
// Renderer: draws a view tree with SDL_RenderGeometry.
//
// - Owns the SDL_Renderer it is given; textures made through it
//   (CreateTexture) belong to it. The renderer in use is Renderer::Main().
// - DrawTree walks the active tree top-down (a view, then its children in
//   sibling order), composing each view's world matrix once from its
//   parent's, multiplying the Alpha() of enabled IOpacity components down,
//   and calls Draw on every enabled Graphic. A subtree whose alpha reaches 0
//   is not drawn.
// - Quads and meshes are mapped from world design space (y up) to screen
//   pixels through the UIScaler; on an accelerated renderer consecutive
//   geometry that shares a texture goes to SDL in one call; on the software
//   renderer upright rectangles go in the order SDL draws as rectangle
//   fills and copies. Tilted quads (rotation about x or y) are
//   projected orthographically, so they appear foreshortened.
// - A frame is Clear, any number of DrawTree and Immediate() draws (the
//   scene, then the app's overlays), each over what was drawn before, then
//   Present or ReadPixels. LastStats counts everything since Clear.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/DirtyRegion.h"
#include "engine/render/Graphic.h"
#include "engine/render/Texture.h"
#include "engine/render/UIScaler.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

class View;

class Renderer final : private DrawContext {
 public:
  explicit Renderer(SDL_Renderer* sdl, UIScaler* scaler = &UIScaler::Main());
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // The live renderer (the last one made), or nullptr.
  static Renderer* Main();
  // Changes whenever a renderer is made or destroyed; a Texture remembers
  // the value it was made under.
  static uint32_t Generation();

  SDL_Renderer* Sdl() const { return m_sdl; }
  UIScaler& Scaler() const { return *m_scaler; }

  // A texture from a surface (the surface stays the caller's), alpha-blended
  // (on the software renderer an opaque one is copied unless faded).
  // nullptr (with an error logged) on failure.
  TexturePtr CreateTexture(SDL_Surface* surface, std::string key);
  // The same as a bare SDL texture (a deferred Texture's pixels).
  SDL_Texture* MakeSdlTexture(SDL_Surface* surface, const std::string& key);

  void SetClearColor(Color c) { m_clear = c; }
  void Clear();
  void DrawTree(View* root);
  // A context for drawing straight in world design space (overlays): the
  // world matrix is the identity, localRect is the canvas, alpha 1.
  DrawContext& Immediate();
  // The sprite over the whole screen in screen pixels, scaled to cover it
  // (aspect kept, the overhang cut evenly), centred: what fills the margins
  // of a fitted design. Nothing for a missing or empty sprite.
  void DrawScreenCover(const Sprite* sprite, Color tint);
  void Present();
  // On an accelerated renderer, draws a few invisible textured quads (the
  // pixel formats pictures and text come in) so a driver that compiles its
  // pipelines when first used (Mesa's llvmpipe: 5 - 10 ms) does so now, in
  // a frame behind a cover, not in the frame that first shows pictures.
  // Once per renderer; nothing on the software renderer.
  void WarmUp();
  // Copies the current back buffer into a new RGBA surface (caller frees).
  SDL_Surface* ReadPixels();

  // Recording, for drawing only frames that change: between BeginRecording
  // and EndRecording the frame (clear colour and every geometry call, with
  // its texture) is kept instead of sent to SDL. EndRecording says whether
  // it differs from the frame recorded before; Replay sends it (clear
  // first), to be presented or read like a frame drawn straight.
  //
  // On the software renderer the screen keeps its pixels between frames, so
  // Replay draws again only where the frame differs from the one on screen
  // (partial redraw): the recorded calls of both frames are matched in
  // order, and the boxes of the calls that appear in one frame only are the
  // dirty region (DirtyRegion). Each box is cleared and every call that
  // touches it drawn again, cut to the box; outside the boxes each pixel is
  // made by the same calls in the same order as before, so it is unchanged.
  // `whole` (a window that asked for a frame), a changed clear colour or
  // screen size, a screen drawn straight since (Step, Capture), or a region
  // over most of the screen draws the whole frame.
  void BeginRecording();
  bool EndRecording();
  void Replay(bool whole = false);
  // Forgets the last recording, so the next one counts as changed.
  void ForgetRecording();
  // Partial redraw on (the default on the software renderer) or off: off,
  // every replay draws the whole frame. Accelerated renderers always draw whole.
  void SetPartialRedraw(bool on) { m_partialRedraw = on; }
  bool PartialRedraw() const { return m_partialRedraw && m_software; }
  // The pixel format of the screen drawn into (the still layer takes it, so
  // its pixels are the screen's own); ARGB8888 until told.
  void SetScreenFormat(uint32_t sdlPixelFormat) { m_screenFormat = sdlPixelFormat; }
  // Still layers filled so far (from scratch, from the base, or grown).
  uint64_t LayersBuilt() const { return m_layersBuilt; }
  struct ReplayStats {
    bool partial = false;  // only the dirty boxes were drawn
    bool layer = false;    // the still layer was copied under them
    int boxes = 0;         // dirty boxes drawn (partial)
    int64_t pixels = 0;    // pixels drawn again (the screen's when whole)
    int calls = 0;         // geometry calls sent to SDL
  };
  const ReplayStats& LastReplay() const { return m_replay; }

  struct Stats {
    int geometryCalls = 0;
    int quads = 0;
    int meshes = 0;
  };
  const Stats& LastStats() const { return m_stats; }

 private:
  void DrawView(View* v, const Mat4& parentWorld, const Rect& parentRect, float alpha);
  void DrawQuad(const Texture* texture, const Vec3 corners[4], float u0, float v0, float u1, float v1,
                Color tint) override;
  void DrawMesh(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                int indexCount) override;
  // SDL_RenderGeometry; an opaque picture's call blends when its vertices' alpha is below 1.
  void Geometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount);
  void Use(const Texture* texture);
  void Flush();

  SDL_Renderer* m_sdl;
  UIScaler* m_scaler;
  Color m_clear = Color::Black();
  // The software renderer draws one call per quad or mesh: it is faster
  // there than one big batch (measured in bench/engine_frame_bench.cpp).
  bool m_software = false;
  bool m_warm = false;
  const Texture* m_batchTexture = nullptr;
  std::vector<SDL_Vertex> m_vertices;
  std::vector<int> m_indices;
  std::vector<int> m_split;
  Stats m_stats;
  struct Recorded {
    SDL_Texture* texture = nullptr;
    uint64_t serial = 0;  // the engine texture's (an address may be reused)
    int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    // Software renderer only (else 0 and empty): a hash of the call's
    // texture, vertices and indices, and the pixels it may touch.
    uint64_t hash = 0;
    DirtyRegion::Box bounds;
    // Textured and upright: SDL draws it as a scaled copy, whose pixels
    // change when the copy is cut (a clip), so a box it crosses takes it whole.
    bool blit = false;
    bool operator==(const Recorded&) const = default;
  };
  struct Recording {
    Color clear;
    std::vector<Recorded> calls;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
  };
  void ReplayCalls(const Recording& frame, size_t from, const DirtyRegion::Box* box);
  bool SameCall(const Recording& a, size_t i, const Recording& b, size_t j) const;
  size_t FindChanges(const Recording& before, const Recording& now, DirtyRegion& region) const;
  struct Layer {
    SDL_Texture* texture = nullptr;  // kept while the screen's size and format hold
    size_t calls = 0;                // the first calls of the frame on screen it holds
    bool valid = false;
  };
  bool LayerTexture(Layer& layer, int w, int h);
  bool FillLayer(Layer& layer, const Layer* start, const Recording& frame, size_t calls, int w, int h);
  void KeepLayers(size_t same, int w, int h);
  void DropLayers();

  bool m_recording = false;
  bool m_haveLast = false;
  Recording m_record, m_last;
  // Partial redraw: whether m_last (and, at Replay, m_record) is what the
  // screen shows, and the size it was drawn at.
  bool m_partialRedraw = true;
  bool m_lastOnScreen = false;
  bool m_recordOnScreen = false;
  int m_shownW = 0, m_shownH = 0;
  DirtyRegion m_dirty;
  std::vector<SDL_Rect> m_rects;
  ReplayStats m_replay;
  // The still layers (KeepLayers): screen-sized textures of the screen's format.
  Layer m_base, m_layer;  // the calls before the first change, last frame
  uint64_t m_layersBuilt = 0;
  uint32_t m_screenFormat = 0;
};

}  // namespace engine
