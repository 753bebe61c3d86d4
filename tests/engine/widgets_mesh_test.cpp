// The image's mesh hooks without a renderer: a mesh effect's mesh is kept
// until marked dirty or what it is built from changes; a broken
// one is refused; materials are made by name and draw the mesh.
#include <gtest/gtest.h>

#include <memory>

#include "engine/log/Log.h"
#include "engine/render/Material.h"
#include "engine/scene/View.h"
#include "engine/widgets/Image.h"

using namespace engine;

namespace {
// Moves every vertex up by `lift`; `broken` adds an index past the vertices.
struct LiftEffect : IMeshEffect {
  int calls = 0;
  float lift = 5;
  bool broken = false;
  void ModifyMesh(const Image&, const Rect&, Mesh& mesh) override {
    ++calls;
    for (auto& v : mesh.vertices) v.y += lift;
    // The quad has four vertices, so index 99 points past them and the image has to reject the
    // mesh.
    if (broken) mesh.AddTriangle(0, 1, 99);
  }
};

// Stands in for the renderer and tallies only DrawMesh calls; anything drawn through DrawQuad
// leaves both counts at zero.
struct RecordingContext : DrawContext {
  int meshes = 0, vertices = 0;
  void DrawQuad(const Texture*, const Vec3*, float, float, float, float, Color) override {}
  void DrawMesh(const Texture*, const Vertex*, int n, const int*, int) override {
    ++meshes;
    vertices += n;
  }
};
}  // namespace

TEST(WidgetsMesh, EffectMeshIsBuiltWithoutARendererAndKeptUntilDirty) {
  View root("Root");
  Image* img = root.AddComponent<Image>();
  LiftEffect lift;
  img->SetMeshEffect(&lift);
  const Rect r{0, 0, 100, 50};
  const Mesh& m = img->BuildMesh(r);
  ASSERT_EQ(m.VertexCount(), 4);
  // The rect's top edge is y = 50 and the effect adds 5, giving 55.
  EXPECT_EQ(m.vertices[1], Vec3(0, 55, 0));  // top-left, lifted
  EXPECT_EQ(m.colors[0], Color32{});
  // Same rect and same inputs, so the kept mesh is reused and the effect is not called again.
  img->BuildMesh(r);
  EXPECT_EQ(lift.calls, 1);
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  // The changes pile up on one image and are never undone, so each entry has to cause a rebuild by
  // itself, taking the call count from 1 to 5.
  const Change changes[] = {{"dirty", [&] { img->SetMeshDirty(); }},
                            {"colour", [&] { img->color.g = 0.5f; }},
                            {"sprite", [&] { img->sprite = std::make_shared<Sprite>(); }},
                            {"fill", [&] { img->type = ImageType::Filled, img->fillAmount = 0.5f; }}};
  int expected = 1;
  for (const Change& c : changes) {
    c.apply();
    img->BuildMesh(r);
    EXPECT_EQ(lift.calls, ++expected) << c.what;
  }
  // Only the width differs, 120 instead of 100, and that alone forces the sixth call.
  img->BuildMesh({0, 0, 120, 50});
  EXPECT_EQ(lift.calls, ++expected);

  Log::Capture log;
  lift.broken = true;
  // The flag lives in the effect, not the image, so the rebuild has to be requested by hand.
  img->SetMeshDirty();
  EXPECT_EQ(img->BuildMesh(r).VertexCount(), 0);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "[Image.BuildMesh]"));
  // Locals die in reverse order, so lift goes before root; detaching it keeps the image from
  // holding a dead pointer.
  img->SetMeshEffect(nullptr);
}

TEST(WidgetsMesh, MaterialsAreMadeByNameAndDrawTheMesh) {
  EXPECT_EQ(Materials::Create("NoSuchMaterial"), nullptr);
  struct Doubled : Material {
    Doubled() : Material("Doubled") { SetFloat("times", 2); }
    // With times at 2 the four-vertex quad is drawn twice, hence 2 meshes and 8 vertices below.
    void Draw(DrawContext& ctx, const Texture* t, const Mesh& mesh) override {
      for (int k = 0; k < int(GetFloat("times")); ++k) DrawPlain(ctx, t, mesh);
    }
  };
  Materials::Register("Doubled", [] { return std::make_shared<Doubled>(); });
  MaterialPtr a = Materials::Create("Doubled"), b = Materials::Create("Doubled");
  ASSERT_NE(a, nullptr);
  EXPECT_NE(a, b);  // each its own parameters
  EXPECT_EQ(a->Name(), "Doubled");
  EXPECT_EQ(a->GetFloat("missing", 7), 7);

  View root("Root");
  root.Rect().sizeDelta = {100, 100};
  Image* img = root.AddComponent<Image>();
  img->SetMaterial(a);
  RecordingContext ctx;
  ctx.localRect = {0, 0, 100, 100};
  img->Draw(ctx);
  EXPECT_EQ(ctx.meshes, 2);
  EXPECT_EQ(ctx.vertices, 8);
  // The registry is reached through static calls and outlives this test, so the entry is removed
  // here.
  Materials::Unregister("Doubled");
  EXPECT_FALSE(Materials::Has("Doubled"));
}
