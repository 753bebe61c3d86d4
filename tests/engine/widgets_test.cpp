// Widgets without text: image meshes (simple, sliced, filled), opacity groups,
// button events (click versus drag-off, interactable gates), events, particles.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/random/Random.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Event.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/OpacityGroup.h"
#include "engine/widgets/Particles.h"

using namespace engine;

namespace {

// Checks the non-text widgets by calling them directly and comparing geometry, counters and
// particle counts with figures worked out by hand. Image tests either build a mesh into a
// TestMesh, whose area and vertices are then measured, or draw into a RecordingContext that keeps
// what was submitted. Button tests feed pointer events to a ButtonFixture in the order the input
// would send them, and its handlers count what comes out. Each test builds its own Scene, so no
// view or component carries over, and the particle tests also seed the global Random before they
// start.
struct TestMesh {
  std::vector<Vertex> v;
  std::vector<int> idx;
  float Area() const {
    float a = 0;
    for (size_t k = 0; k + 2 < idx.size(); k += 3) {
      Vec2 p = v[idx[k]].position, q = v[idx[k + 1]].position, r = v[idx[k + 2]].position;
      // Half the cross product of two edges, made absolute so winding does not matter. Overlapping
      // triangles count twice, so an area equal to the target's, with all vertices inside it,
      // rules out overlaps and gaps together.
      a += std::fabs((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x)) / 2;
    }
    return a;
  }
};

TestMesh Populate(const Image& img, Rect r) {
  TestMesh m;
  img.PopulateMesh(r, Color::White(), m.v, m.idx);
  return m;
}

// The texture is a bare object, there to be pointed at. The default uv range covers it whole,
// which lets tests derive uv straight from position.
SpritePtr FakeSprite(float w, float h, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1) {
  auto s = std::make_shared<Sprite>();
  s->texture = std::make_shared<Texture>();
  s->width = w, s->height = h, s->u0 = u0, s->v0 = v0, s->u1 = u1, s->v1 = v1;
  return s;
}

// Records what a graphic draws.
class RecordingContext : public DrawContext {
 public:
  void DrawQuad(const Texture*, const Vec3[4], float, float, float, float, Color) override { ++quads; }
  void DrawMesh(const Texture* t, const Vertex* v, int n, const int* idx, int ni) override {
    texture = t;
    // Copied, because the test reads the vertices after the draw call has returned. Each call
    // replaces the previous one, so a size check sees just the last mesh submitted.
    vertices.assign(v, v + n);
    indexCount = ni;
  }
  int quads = 0;
  const Texture* texture = nullptr;
  std::vector<Vertex> vertices;
  int indexCount = 0;
};

}  // namespace

TEST(WidgetsImage, SimpleMapsTheSpriteRegionAndKeepsAspect) {
  Scene scene;
  Image* img = scene.Root()->CreateChild("I")->AddComponent<Image>();
  img->sprite = FakeSprite(100, 50, 0.25f, 0.5f, 0.75f, 1.0f);
  TestMesh m = Populate(*img, {0, 0, 200, 200});
  ASSERT_EQ(m.v.size(), 4u);
  // Bottom-left corner takes the region's bottom (largest v), top-left its top.
  EXPECT_EQ(m.v[0].position, Vec2(0, 0));
  EXPECT_EQ(m.v[0].uv, Vec2(0.25f, 1.0f));
  EXPECT_EQ(m.v[1].uv, Vec2(0.25f, 0.5f));
  EXPECT_EQ(m.v[2].position, Vec2(200, 200));
  // The 100 x 50 sprite scales by min(200/100, 200/50) = 2 to 200 x 100. The 100 units of height
  // left over are split evenly, giving y from 50 to 150.
  img->preserveAspect = true;
  m = Populate(*img, {0, 0, 200, 200});
  EXPECT_EQ(m.v[0].position, Vec2(0, 50));  // 2:1 fitted, centred vertically
  EXPECT_EQ(m.v[2].position, Vec2(200, 150));
  img->SetNativeSize();
  EXPECT_EQ(img->GetView()->Size(), Vec2(100, 50));
}

TEST(WidgetsImage, SlicedKeepsBordersAndShrinksThemWhenTooSmall) {
  Scene scene;
  Image* img = scene.Root()->CreateChild("I")->AddComponent<Image>();
  img->sprite = FakeSprite(40, 40);
  img->type = ImageType::Sliced;
  // On a 40-pixel sprite with the full uv range, a border of 10 ends at u = 10/40 = 0.25.
  img->border = {10, 10, 10, 10};
  TestMesh m = Populate(*img, {0, 0, 300, 100});
  // Patches do not share vertices: 9 x 4 = 36.
  EXPECT_EQ(m.v.size(), 36u);  // nine patches
  EXPECT_FLOAT_EQ(m.Area(), 300 * 100);
  std::vector<float> xs;
  for (auto& v : m.v) xs.push_back(v.position.x);
  // The column edges: both outer sides, and each border measured from its own side (300 - 10 =
  // 290).
  for (float x : {0.0f, 10.0f, 290.0f, 300.0f}) EXPECT_NE(std::find(xs.begin(), xs.end(), x), xs.end()) << x;
  // The corner patch shows exactly the sprite's corner: u 0..0.25.
  EXPECT_FLOAT_EQ(m.v[3].uv.x, 0.25f);
  // 12 wide cannot hold 10 + 10: borders shrink to 6 + 6, no middle column.
  m = Populate(*img, {0, 0, 12, 100});
  EXPECT_FLOAT_EQ(m.Area(), 12 * 100);
  for (auto& v : m.v) EXPECT_TRUE(v.position.x == 0 || v.position.x == 6 || v.position.x == 12) << v.position.x;
}

TEST(WidgetsImage, FilledCutsByAmountAndOrigin) {
  Scene scene;
  Image* img = scene.Root()->CreateChild("I")->AddComponent<Image>();
  img->sprite = FakeSprite(100, 100);
  img->type = ImageType::Filled;
  const Rect r{0, 0, 100, 100};
  struct Case {
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    Rect bounds;  // the drawn part must lie inside
  };
  const Case cases[] = {
      {FillMethod::Horizontal, 0, true, 0.25f, {0, 0, 25, 100}},
      {FillMethod::Horizontal, 1, true, 0.25f, {75, 0, 25, 100}},
      {FillMethod::Vertical, 0, true, 0.5f, {0, 0, 100, 50}},
      {FillMethod::Vertical, 1, true, 0.5f, {0, 50, 100, 50}},
      // From the bottom, a quarter turn clockwise covers the lower-left quarter.
      {FillMethod::Radial360, 0, true, 0.25f, {0, 0, 50, 50}},
      {FillMethod::Radial360, 0, false, 0.25f, {50, 0, 50, 50}},
      {FillMethod::Radial360, 2, true, 0.5f, {50, 0, 50, 100}},
      {FillMethod::Radial360, 1, false, 0.125f, {50, 50, 50, 50}},
  };
  for (const auto& c : cases) {
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->fillClockwise = c.clockwise;
    img->fillAmount = c.amount;
    TestMesh m = Populate(*img, r);
    // For the radial cases this holds because the rectangle is square and the amounts are whole
    // eighths of a turn. One eighth covers a triangle of 50 x 50 / 2 = 1250, which is 10000 x
    // 0.125. A sixteenth would cover about 518, not 625, so a new radial case needs a multiple of
    // 0.125.
    EXPECT_NEAR(m.Area(), 100 * 100 * c.amount, 1e-2) << static_cast<int>(c.method) << " " << c.origin;
    for (auto& v : m.v) {
      const Rect b = c.bounds;
      // Moves every side out by 1e-3 for rounding; the size grows by twice that because the origin
      // moved too.
      const Rect loose{b.x - 1e-3f, b.y - 1e-3f, b.width + 2e-3f, b.height + 2e-3f};
      EXPECT_TRUE(loose.Contains(v.position))
          << v.position.x << "," << v.position.y;
      // uv follows position on the full-texture sprite (v grows downwards).
      EXPECT_NEAR(v.uv.x, v.position.x / 100, 1e-5);
      EXPECT_NEAR(v.uv.y, 1 - v.position.y / 100, 1e-5);
    }
  }
  img->fillMethod = FillMethod::Radial360;
  img->fillAmount = 1;
  EXPECT_NEAR(Populate(*img, r).Area(), 10000, 1e-2);
  img->fillAmount = 0;
  EXPECT_TRUE(Populate(*img, r).idx.empty());
}

TEST(WidgetsImage, DrawsInWorldSpaceAndSkipsWhenInvisible) {
  Scene scene;
  View* v = scene.Root()->CreateChild("I");
  v->Rect().Place({0, 0}, {10, 10}, {100, 200});
  Image* img = v->AddComponent<Image>();
  img->color = {1, 0, 0, 0.5f};
  RecordingContext ctx;
  // Filled in by hand, as nothing renders the scene here. The matrix is what carries the 10 x 10
  // local rectangle to world (100, 200).
  ctx.world = v->LocalToWorld();
  ctx.localRect = v->LocalRect();
  ctx.alpha = 0.5f;
  img->Draw(ctx);
  ASSERT_EQ(ctx.vertices.size(), 4u);
  EXPECT_EQ(ctx.texture, nullptr);  // no sprite: a plain colour quad
  EXPECT_EQ(ctx.vertices[0].position, Vec2(100, 200));
  EXPECT_EQ(ctx.vertices[2].position, Vec2(110, 210));
  EXPECT_FLOAT_EQ(ctx.vertices[0].color.a, 0.5f);  // the context applies its own alpha
  // Emptied so that the check below can tell a skipped draw from leftovers of the first one.
  ctx.vertices.clear();
  ctx.alpha = 0;
  img->Draw(ctx);
  EXPECT_TRUE(ctx.vertices.empty());  // invisible: nothing submitted
}

TEST(WidgetsOpacityGroup, MultipliesAndGatesDownTheTree) {
  Scene scene;
  View* outer = scene.Root()->CreateChild("Outer");
  View* inner = outer->CreateChild("Inner");
  View* leaf = inner->CreateChild("Leaf");
  auto* a = outer->AddComponent<OpacityGroup>();
  auto* b = inner->AddComponent<OpacityGroup>();
  a->alpha = 0.5f;
  b->alpha = 0.4f;
  // Both groups above the leaf multiply: 0.5 x 0.4 = 0.2. A view's own group counts for it, but
  // groups below it do not, so outer stays at 0.5.
  EXPECT_FLOAT_EQ(OpacityGroup::AlphaAt(leaf), 0.2f);
  EXPECT_FLOAT_EQ(OpacityGroup::AlphaAt(outer), 0.5f);
  // A disabled group drops out of the product, leaving the outer 0.5.
  b->SetEnabled(false);
  EXPECT_FLOAT_EQ(OpacityGroup::AlphaAt(leaf), 0.5f);
  EXPECT_TRUE(OpacityGroup::InteractableAt(leaf));
  a->interactable = false;
  EXPECT_FALSE(OpacityGroup::InteractableAt(leaf));
  EXPECT_TRUE(OpacityGroup::BlocksRaycastsAt(leaf));
  a->blocksRaycasts = false;
  EXPECT_FALSE(OpacityGroup::BlocksRaycastsAt(leaf));
  // The root sits above the blocking group, so it is unaffected.
  EXPECT_TRUE(OpacityGroup::BlocksRaycastsAt(scene.Root()));
}

TEST(WidgetsEvent, HandlersMayChangeTheListWhileItRuns) {
  Event<int> e;
  std::vector<int> calls;
  // Captured by reference because the id exists only once the second Add returns; it must be set
  // before the first Invoke.
  int second = 0;
  e.Add([&](int x) {
    calls.push_back(x);
    e.Remove(second);                               // skipped in this very call
    e.Add([&](int y) { calls.push_back(100 + y); });  // runs from the next call
  });
  second = e.Add([&](int x) { calls.push_back(-x); });
  e.Invoke(1);
  EXPECT_EQ(calls, (std::vector<int>{1}));
  calls.clear();
  // The first handler runs again: it removes an id that is already gone, which must be harmless,
  // and adds yet another handler. The one added during the first call now runs and records 100 +
  // 2.
  e.Invoke(2);
  EXPECT_EQ(calls.front(), 2);
  EXPECT_EQ(calls[1], 102);
  e.Clear();
  calls.clear();
  e.Invoke(3);
  EXPECT_TRUE(calls.empty());
}

namespace {
// Members initialise in declaration order, so the scene must come first and the view before its
// components. The handlers capture this, so a fixture must stay where it was built and not be
// copied.
struct ButtonFixture {
  Scene scene;
  View* view = scene.Root()->CreateChild("Button");
  Image* image = view->AddComponent<Image>();
  Button* button = view->AddComponent<Button>();
  int clicks = 0, downs = 0, ups = 0, enters = 0, exits = 0;
  ButtonFixture() {
    button->onClick.Add([this] { ++clicks; });
    button->onDown.Add([this](const PointerEvent&) { ++downs; });
    button->onUp.Add([this](const PointerEvent&) { ++ups; });
    button->onEnter.Add([this](const PointerEvent&) { ++enters; });
    button->onExit.Add([this](const PointerEvent&) { ++exits; });
  }
};
PointerEvent At(int id = 0) {
  PointerEvent e;
  e.pointerId = id;
  return e;
}
}  // namespace

TEST(WidgetsButton, ClickNeedsItsOwnPressAndRelease) {
  ButtonFixture f;
  EXPECT_EQ(f.button->targetGraphic.Get(), f.image);
  // The input's sequence for a tap: enter, down, up, click.
  f.button->OnPointerEnter(At());
  f.button->OnPointerDown(At());
  EXPECT_TRUE(f.button->IsPressed());
  f.button->OnPointerUp(At());
  // The click arrives after the release, so the button has to remember which pointer pressed it
  // even though it is no longer pressed.
  f.button->OnPointerClick(At());
  EXPECT_EQ(f.clicks, 1);
  EXPECT_EQ(f.downs, 1);
  EXPECT_EQ(f.ups, 1);
  EXPECT_FALSE(f.button->IsPressed());
  // Dragged off and released elsewhere: exit, up, and the input sends no click.
  f.button->OnPointerDown(At());
  f.button->OnPointerExit(At());
  f.button->OnPointerUp(At());
  EXPECT_EQ(f.clicks, 1);
  EXPECT_EQ(f.exits, 1);
  // A click for a pointer that never pressed this button is ignored.
  f.button->OnPointerClick(At(3));
  EXPECT_EQ(f.clicks, 1);
  // A second finger cannot take over a held button.
  f.button->OnPointerDown(At(1));
  f.button->OnPointerDown(At(2));
  f.button->OnPointerUp(At(2));
  f.button->OnPointerClick(At(2));
  EXPECT_EQ(f.clicks, 1);
  // Pointer 1's press has to survive everything pointer 2 sent, so its release and click still
  // count.
  f.button->OnPointerUp(At(1));
  f.button->OnPointerClick(At(1));
  EXPECT_EQ(f.clicks, 2);
}

TEST(WidgetsButton, NotInteractableRaisesNothing) {
  ButtonFixture f;
  auto tap = [&] {
    f.button->OnPointerDown(At());
    f.button->OnPointerUp(At());
    f.button->OnPointerClick(At());
  };
  f.button->interactable = false;
  tap();
  // The counters only go up, so a zero sum means each one is zero.
  EXPECT_EQ(f.clicks + f.downs + f.ups, 0);
  f.button->interactable = true;
  // The group sits on the root, so it gates the button as an ancestor while the button's own flag
  // is on.
  auto* group = f.scene.Root()->AddComponent<OpacityGroup>();
  group->interactable = false;
  tap();
  EXPECT_EQ(f.clicks + f.downs + f.ups, 0);
  group->interactable = true;
  // Turned off between press and release: no click.
  f.button->OnPointerDown(At());
  f.button->interactable = false;
  f.button->OnPointerUp(At());
  f.button->OnPointerClick(At());
  EXPECT_EQ(f.clicks, 0);
  // A hidden button forgets its press.
  f.button->interactable = true;
  f.button->OnPointerDown(At());
  // The press ends without a release event here; if it were kept, the button would come back
  // looking held.
  f.view->SetActive(false);
  f.view->SetActive(true);
  EXPECT_FALSE(f.button->IsPressed());
}

TEST(WidgetsParticles, SpawnAtTheRateAndDieAtTheirLifetime) {
  Random::Seed(7);
  Scene scene;
  auto* p = scene.Root()->CreateChild("P")->AddComponent<Particles>();
  ASSERT_TRUE(p->IsPlaying());  // plays on awake
  p->rate = 20;
  p->lifetimeMin = p->lifetimeMax = 0.5f;
  // Each step is worth 20 x 0.05 = 1 particle, and after ten steps the oldest has not yet outlived
  // its 0.5 s.
  for (int k = 0; k < 10; ++k) p->Simulate(0.05f);
  EXPECT_EQ(p->Count(), 10u);  // 0.5 s at 20 per second
  for (int k = 0; k < 20; ++k) p->Simulate(0.05f);
  // Repeated float steps can put a birth or death on either side of a step's edge, hence the
  // tolerance of one.
  EXPECT_NEAR(static_cast<double>(p->Count()), 10.0, 1.0);  // steady state: rate x lifetime
  // A plain Stop ends the spawning but lets live particles age out; Stop(true) further down
  // removes them at once.
  p->Stop();
  p->Simulate(0.5f);
  EXPECT_EQ(p->Count(), 0u);
  p->maxParticles = 5;
  // Emit works while stopped, but the cap still applies: 50 asked for, 5 kept.
  p->Emit(50);
  EXPECT_EQ(p->Count(), 5u);
  p->Stop(true);
  EXPECT_EQ(p->Count(), 0u);
}

TEST(WidgetsParticles, BurstsCyclesAndMotion) {
  Random::Seed(3);
  Scene scene;
  View* v = scene.Root()->CreateChild("P");
  Particles* p = v->AddComponent<Particles>();
  // The component already plays from awake, so it is stopped while being configured; Play then
  // begins a fresh cycle.
  p->Stop();
  p->rate = 0;
  p->bursts = {{0, 3}, {0.5f, 2}};
  p->duration = 1;
  p->loop = false;
  p->lifetimeMin = p->lifetimeMax = 10;
  p->speedMin = p->speedMax = 0;
  p->gravity = {0, -100};
  // The burst at time 0 fires inside Play itself, before any Simulate.
  p->Play();
  EXPECT_EQ(p->Count(), 3u);
  p->Simulate(0.4f);
  EXPECT_EQ(p->Count(), 3u);
  // Time goes from 0.4 to 0.6 and crosses the burst at 0.5, adding 2.
  p->Simulate(0.2f);
  EXPECT_EQ(p->Count(), 5u);
  p->Simulate(1.0f);  // past the end of a non-looping cycle
  EXPECT_FALSE(p->IsPlaying());
  EXPECT_EQ(p->Count(), 5u);
  EXPECT_NEAR(p->Live()[0].velocity.y, -160, 1e-3);  // 1.6 s of gravity
  // A loose bound: the exact fall is 100 x 1.6² / 2 = 128, but the result depends on how coarse
  // the steps are.
  EXPECT_LT(p->Live()[0].position.y, -100);
  // Looping restarts the cycle and fires its bursts again.
  p->Stop(true);
  p->loop = true;
  p->Play();
  p->Simulate(1.0f);
  p->Simulate(0.6f);
  // By 1.6 s both bursts have fired in two cycles, and the 10 s lifetime means none of the
  // particles has died.
  EXPECT_EQ(p->Count(), 3u + 2u + 3u + 2u);
  // Drawn as one quad per particle, faded by colour over life.
  p->startColor = {1, 1, 1, 1};
  p->endColor = {1, 1, 1, 0};
  RecordingContext ctx;
  ctx.world = v->LocalToWorld();
  p->Draw(ctx);
  // The context keeps just the last mesh, so this also requires all the particles to arrive in a
  // single DrawMesh call.
  EXPECT_EQ(ctx.vertices.size(), 4 * p->Count());
}
