/*
 * Exercises the view tree on its own, with no app loop: each test builds a local Scene, and those
 * about hooks or destruction step it by hand with Update and the static FlushDestroyed. Hook calls
 * are checked through one shared event log, which probes append to and which tests relying on it
 * clear first. Update walks the tree, while destroyed views stay readable until the flush, so the
 * order of these two calls decides what a test sees. The layout tests need no frame at all:
 * positions and sizes are read straight after the rect fields are set.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Scene.h"

using namespace engine;

namespace {
// Shared by all tests in the process, so a test that reads it must clear it first or it sees
// events left by earlier ones.
std::vector<std::string> g_events;

struct Probe : Component {
  std::string tag;
  explicit Probe(std::string t) : tag(std::move(t)) {}
  void Awake() override { g_events.push_back(tag + ".Awake"); }
  void OnEnable() override { g_events.push_back(tag + ".OnEnable"); }
  void Start() override { g_events.push_back(tag + ".Start"); }
  void Update() override { g_events.push_back(tag + ".Update"); }
  void OnDisable() override { g_events.push_back(tag + ".OnDisable"); }
  void OnDestroy() override { g_events.push_back(tag + ".OnDestroy"); }
};

// Destroys its own view from inside Update: the view must live to the end of the frame.
struct SelfDestroyer : Component {
  bool ran = false;
  void Update() override {
    View::Destroy(GetView());
    // Writing a member after Destroy works only because deletion waits for the flush; the handle
    // test reads this flag afterwards to prove the hook ran to its end.
    ran = true;
    EXPECT_NE(GetView()->Find(""), nullptr);
  }
};

void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
  EXPECT_NEAR(a.z, b.z, 1e-3f);
}
}  // namespace

TEST(Scene, HookOrderAcrossActivationAndDestruction) {
  g_events.clear();
  Scene scene;
  View* v = scene.Root()->CreateChild("A");
  v->AddComponent<Probe>("p");
  // Awake and OnEnable run inside AddComponent on an active view, while Start waits for the first
  // Update.
  EXPECT_EQ(g_events, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  scene.Update();
  scene.Update();
  v->SetActive(false);
  scene.Update();  // inactive: no update
  v->SetActive(true);
  View::Destroy(v);
  scene.Update();  // still alive this frame, but pending: skipped
  Scene::FlushDestroyed();
  // Four Update calls give only two p.Update entries, as the inactive and the pending frame add
  // none. Reactivation repeats OnEnable but not Awake or Start.
  EXPECT_EQ(g_events, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update", "p.Update",
                                                "p.OnDisable", "p.OnEnable", "p.OnDisable", "p.OnDestroy"}));
  EXPECT_EQ(scene.Root()->ChildCount(), 0u);
}

TEST(Scene, InactiveParentDefersAwakeUntilActivation) {
  g_events.clear();
  Scene scene;
  View* parent = scene.Root()->CreateChild("P");
  parent->SetActive(false);
  View* child = parent->CreateChild("C");
  child->AddComponent<Probe>("c");
  EXPECT_TRUE(g_events.empty());
  EXPECT_FALSE(child->ActiveInHierarchy());
  parent->SetActive(true);
  EXPECT_EQ(g_events, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  // A child switched off itself stays off when its parent toggles.
  child->SetActive(false);
  // If the parent's toggle woke the child, the last event would be c.OnEnable instead of the
  // earlier c.OnDisable.
  parent->SetActive(false);
  parent->SetActive(true);
  EXPECT_EQ(g_events.back(), "c.OnDisable");
}

TEST(Scene, HandlesReadNullAfterDeferredDestruction) {
  Scene scene;
  View* v = scene.Root()->CreateChild("A");
  View* leaf = v->CreateChild("B");
  auto* comp = leaf->AddComponent<SelfDestroyer>();
  Handle<View> hv(v), hleaf(leaf);
  Handle<Component> hc(comp);
  scene.Update();
  EXPECT_TRUE(comp->ran);
  EXPECT_TRUE(hleaf);  // deferred: alive until the frame ends
  // Only the leaf was queued, so its handle and its component's handle turn null while the
  // parent's stays valid.
  Scene::FlushDestroyed();
  EXPECT_FALSE(hleaf);
  EXPECT_FALSE(hc);
  EXPECT_TRUE(hv);
  View::Destroy(v);
  View::Destroy(v);  // twice is harmless
  Scene::FlushDestroyed();
  EXPECT_FALSE(hv);
}

TEST(Scene, ComponentsAddedDuringWalkStartNextFrame) {
  g_events.clear();
  struct Spawner : Component {
    void Update() override {
      // The flag limits this to one spawn, so the second frame adds no new n.Awake to the log.
      if (!done) GetView()->CreateChild("N")->AddComponent<Probe>("n");
      done = true;
    }
    bool done = false;
  };
  Scene scene;
  scene.Root()->CreateChild("S")->AddComponent<Spawner>();
  scene.Update();
  EXPECT_EQ(g_events, (std::vector<std::string>{"n.Awake", "n.OnEnable"}));
  scene.Update();
  EXPECT_EQ(g_events.back(), "n.Update");
}

TEST(Scene, FindPathsAndSiblingOrder) {
  Scene scene;
  View* a = scene.Root()->CreateChild("A");
  View* b = a->CreateChild("B");
  View* c = b->CreateChild("C");
  c->SetActive(false);
  EXPECT_EQ(scene.Root()->Find("A/B/C"), c);  // inactive views are found
  EXPECT_EQ(scene.Root()->Find("A/X"), nullptr);
  // Path starts with the root's own name, whereas Find takes a path relative to the view it is
  // called on.
  EXPECT_EQ(c->Path(), "Scene/A/B/C");
  View* d = a->CreateChild("D");
  EXPECT_EQ(d->SiblingIndex(), 1);
  d->SetAsFirstSibling();
  EXPECT_EQ(a->Child(0), d);
  // Reparenting moves the view, so it also leaves B's child list.
  c->SetParent(d);
  EXPECT_EQ(d->Find("C"), c);
  EXPECT_EQ(b->ChildCount(), 0u);
  b->SetParent(c);  // not own descendant: fine
  // The chain is now D/C/B, so C would end up beneath its own child; the call leaves C's parent as
  // it was.
  c->SetParent(b);  // would make a cycle: refused
  EXPECT_EQ(c->Parent(), d);
}

TEST(RectTransform, AnchorsPivotsAndSizes) {
  Scene scene({1080, 1920});
  View* panel = scene.Root()->CreateChild("Panel");
  panel->Rect().Stretch();
  ExpectNear(panel->WorldPosition(), {540, 960, 0});
  EXPECT_EQ(panel->Size(), (Vec2{1080, 1920}));

  // Top-centre bar, 410 x 70, pivot at its top edge, 20 below the top.
  View* bar = panel->CreateChild("Bar");
  // With both anchors on one point, sizeDelta is the size itself. The pivot lands at (540, 1920 -
  // 20), so the bar spans x 540 ± 205 and y 1830 to 1900.
  bar->Rect().anchorMin = bar->Rect().anchorMax = {0.5f, 1};
  bar->Rect().pivot = {0.5f, 1};
  bar->Rect().sizeDelta = {410, 70};
  bar->Rect().anchoredPosition = {0, -20};
  Vec3 corners[4];
  bar->WorldCorners(corners);
  ExpectNear(corners[0], {335, 1830, 0});
  ExpectNear(corners[2], {745, 1900, 0});

  // Horizontal stretch with margins: size follows the parent.
  View* strip = panel->CreateChild("Strip");
  strip->Rect().anchorMin = {0, 0};
  strip->Rect().anchorMax = {1, 0};
  strip->Rect().pivot = {0.5f, 0};
  // On a stretched axis sizeDelta is added to the anchor span: 1080 - 100 = 980 wide. SetSize
  // solves the reverse, 500 - 1080 = -580.
  strip->Rect().sizeDelta = {-100, 240};
  EXPECT_EQ(strip->Size(), (Vec2{980, 240}));
  strip->SetSize({500, 100});
  EXPECT_EQ(strip->Rect().sizeDelta, (Vec2{-580, 100}));

  // World position round-trips through a scaled, rotated parent.
  View* card = panel->CreateChild("Card");
  card->Rect().localScale = {2, 2, 1};
  card->Rect().localEulerAngles = {0, 0, 90};
  View* inner = card->CreateChild("Inner");
  inner->Rect().anchoredPosition = {10, 0};
  // The offset (10, 0) is doubled and turned 90 degrees into (0, 20), added to the card's centre
  // (540, 960).
  ExpectNear(inner->WorldPosition(), {540, 980, 0});
  // The inverse: the world offset (60, 0) turned back 90 degrees is (0, -60), and halving it gives
  // (0, -30).
  inner->SetWorldPosition({600, 960, 0});
  EXPECT_NEAR(inner->Rect().anchoredPosition.x, 0, 1e-3f);
  EXPECT_NEAR(inner->Rect().anchoredPosition.y, -30, 1e-3f);
}

TEST(RectTransform, TiltAboutYForeshortensTheQuad) {
  Scene scene({1080, 1920});
  View* card = scene.Root()->CreateChild("Card");
  card->Rect().sizeDelta = {300, 420};
  card->Rect().anchoredPosition = {540, 960};
  card->Rect().localEulerAngles = {0, 60, 0};
  // Corners run from bottom left through top left and top right to bottom right, so c[3] - c[0] is
  // the bottom edge and c[1] - c[0] the left one.
  Vec3 c[4];
  card->WorldCorners(c);
  EXPECT_NEAR(c[3].x - c[0].x, 150, 1e-2f);  // cos 60 = 0.5
  EXPECT_NEAR(c[1].y - c[0].y, 420, 1e-2f);
  // cos 120 = -0.5, so the right edge lands 150 to the left of the left edge.
  card->Rect().localEulerAngles = {0, 120, 0};  // past 90: mirrored
  card->WorldCorners(c);
  EXPECT_LT(c[3].x, c[0].x);
}
