// Frame cost: 200 animated textured views updated and drawn by the engine
// (App::Step with drawing, headless software renderer, 1080 x 1920) against
// the same quads drawn with plain SDL_RenderGeometry calls in the same run.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/app/App.h"
#include "engine/assets/Assets.h"
#include "engine/headless/Headless.h"
#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/widgets/Image.h"

using namespace engine;

namespace {
// Pose lays these out 10 to a row, so 200 quads fill 20 rows.
constexpr int kQuads = 200;
constexpr float kW = 120, kH = 168;
const char* kPicture = "Textures/Cards/card_res";

// Where quad i is at time t, and its angle: the same motion for both sides.
void Pose(int i, double t, float& x, float& y, float& deg) {
  int col = i % 10, row = i / 10;
  x = 80 + col * 102 + float(std::sin(t * 2 + i) * 20);
  y = 120 + row * 88 + float(std::cos(t * 2 + i) * 20);
  deg = float(std::fmod(t * 90 + i * 7, 360.0));
}

// Writes the pose straight into the view's rect on each update, so the engine has changed
// transforms to work through every frame.
struct Animator : Component {
  int index = 0;
  void Update() override {
    float x, y, deg;
    Pose(index, Time::Now(), x, y, deg);
    RectTransform& r = GetView()->Rect();
    r.anchoredPosition = {x, y};
    r.localEulerAngles = {0, 0, deg};
  }
};

void BM_EngineFrame(benchmark::State& state) {
  Log::SetQuiet(true);
  App app;
  AppConfig cfg;
  cfg.headless = true;
  if (!app.Init(cfg)) {
    state.SkipWithError("app init failed");
    // SkipWithError does not leave the function, so the return is needed.
    return;
  }
  // Loaded once and shared by all the views.
  SpritePtr sprite = Assets::Sprite(kPicture);
  if (!sprite) {
    state.SkipWithError("picture missing");
    return;
  }
  for (int i = 0; i < kQuads; ++i) {
    View* v = app.GetScene().Root()->CreateChild("Card" + std::to_string(i));
    v->Rect().Place({0, 0}, {kW, kH});
    // A centred pivot makes the view turn about its middle, as the corners at plus and minus half
    // the size do in the plain version.
    v->Rect().pivot = {0.5f, 0.5f};
    v->AddComponent<Image>()->sprite = sprite;
    v->AddComponent<Animator>()->index = i;
  }
  for (auto _ : state) app.Step(1.0f / 60, true);
  // Read once after the loop, not summed over the iterations.
  state.counters["geometry_calls"] = app.GetRenderer().LastStats().geometryCalls;
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_PlainSdlFrame(benchmark::State& state) {
  headless::UseDummyDrivers();
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  headless::Target target = headless::CreateTarget(1080, 1920);
  std::string file = std::string(EXAMYEAR_RESOURCE_DIR) + "/" + kPicture + ".svg";
  SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
  SDL_Surface* surf = rw ? IMG_LoadSVG_RW(rw) : nullptr;
  // IMG_LoadSVG_RW leaves the stream open, so it is closed here whether or not the load worked.
  if (rw) SDL_RWclose(rw);
  if (!target.renderer || !surf) {
    state.SkipWithError("set-up failed");
    return;
  }
  SDL_Texture* tex = SDL_CreateTextureFromSurface(target.renderer, surf);
  SDL_FreeSurface(surf);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  // Two triangles sharing the diagonal from corner 0 to corner 2.
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  double t = 0;
  for (auto _ : state) {
    t += 1.0 / 60;
    SDL_SetRenderDrawColor(target.renderer, 0, 0, 0, 255);
    SDL_RenderClear(target.renderer);
    for (int i = 0; i < kQuads; ++i) {
      float x, y, deg;
      Pose(i, t, x, y, deg);
      float c = std::cos(deg * float(M_PI) / 180), s = std::sin(deg * float(M_PI) / 180);
      const float lx[4] = {-kW / 2, -kW / 2, kW / 2, kW / 2}, ly[4] = {-kH / 2, kH / 2, kH / 2, -kH / 2};
      const float u[4] = {0, 0, 1, 1}, v[4] = {1, 0, 0, 1};
      SDL_Vertex vert[4];
      for (int k = 0; k < 4; ++k) {
        // Rotates the corner about the centre: at 90 degrees corner 0, (-60, -84), moves to (84,
        // -60).
        float wx = x + lx[k] * c - ly[k] * s, wy = y + lx[k] * s + ly[k] * c;
        // SDL's y grows downwards, hence the flip: wy 36 lands at 1884. The lower corners take v =
        // 1, the bottom of the picture.
        vert[k] = {{wx, 1920 - wy}, {255, 255, 255, 255}, {u[k], v[k]}};
      }
      SDL_RenderGeometry(target.renderer, tex, vert, 4, idx, 6);
    }
    SDL_RenderPresent(target.renderer);
  }
  // The texture goes first, because destroying a renderer also frees its textures.
  SDL_DestroyTexture(tex);
  SDL_DestroyRenderer(target.renderer);
  SDL_FreeSurface(target.surface);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_PlainSdlFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
