// The visual effects on the manual clock, seeded: the wobbling grid (its
// mesh, targets, pull and guards), the frame animation's steps, loop and
// stop rules, the bent text, the spin and the heat haze; then the gallery
// of all of them at three clock times.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/random/Random.h"
#include "engine/render/Material.h"
#include "engine/scene/View.h"
#include "engine/testing/Harness.h"
#include "engine/time/Time.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "examyear/debug/EffectGallery.h"
#include "examyear/ui/CircleText.h"
#include "examyear/ui/HotAirMaterial.h"
#include "examyear/ui/ImageDistort.h"
#include "examyear/ui/ImageDistortData.h"
#include "examyear/ui/PlayKeyframeImage.h"
#include "examyear/ui/Rotate.h"
#include "examyear/ui/UIHotAir.h"

using namespace engine;
using engine::testing::Harness;

namespace {

class UiEffects : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.Boot());
    Random::Seed(16);
  }
  // A 190 x 70 view at (100, 200) with an Image: the cell sizes are 10 x 10
  // on the default 20 x 8 grid.
  View* ImageView(const char* name = "Img") {
    View* v = h.Root()->CreateChild(name);
    v->Rect().anchorMin = v->Rect().anchorMax = v->Rect().pivot = {0, 0};
    v->Rect().anchoredPosition = {100, 200};
    v->Rect().sizeDelta = {190, 70};
    v->AddComponent<Image>();
    return v;
  }
  Harness h;
};

SpritePtr Frame(const char* name) {
  auto s = std::make_shared<Sprite>();
  s->name = name;
  s->width = s->height = 10;
  return s;
}

}  // namespace

// [SECTION] ImageDistort

TEST_F(UiEffects, DistortMeshIsTheGridBuiltBeforeAnyFrame) {
  View* v = ImageView();
  Image* img = v->GetComponent<Image>();
  auto sprite = Frame("atlas");
  sprite->u0 = 0.25f, sprite->v0 = 0.5f, sprite->u1 = 0.75f, sprite->v1 = 1;
  img->sprite = sprite;
  ImageDistort* distort = v->AddComponent<ImageDistort>();
  ASSERT_EQ(img->MeshEffect(), distort);
  // No frame yet: the grids are empty and every offset reads zero.
  const Rect r = v->LocalRect();
  const Mesh& m = img->BuildMesh(r);
  ASSERT_TRUE(m.Valid());
  EXPECT_EQ(m.VertexCount(), 160);
  EXPECT_EQ(m.TriangleCount(), 266);
  // Vertex (j, i) is j + i x 20, rows from the bottom; texture v runs down.
  for (auto [j, i] : {std::pair{0, 0}, {19, 0}, {0, 7}, {7, 3}, {19, 7}}) {
    const int k = j + i * 20;
    EXPECT_FLOAT_EQ(m.vertices[k].x, r.x + 10.0f * j) << j << "," << i;
    EXPECT_FLOAT_EQ(m.vertices[k].y, r.y + 10.0f * i) << j << "," << i;
    EXPECT_FLOAT_EQ(m.uvs[k].x, 0.25f + 0.5f * j / 19) << j << "," << i;
    EXPECT_FLOAT_EQ(m.uvs[k].y, 1 - 0.5f * i / 7) << j << "," << i;
  }
  // The first cell's triangles (a, b, c) and (a, d, b); the last cell's.
  EXPECT_EQ(std::vector<int>(m.triangles.begin(), m.triangles.begin() + 6), (std::vector<int>{0, 21, 1, 0, 20, 21}));
  EXPECT_EQ(std::vector<int>(m.triangles.end() - 6, m.triangles.end()),
            (std::vector<int>{138, 159, 139, 138, 158, 159}));
  // Without a picture every texture coordinate is zero.
  img->sprite.reset();
  for (const Vec2& uv : img->BuildMesh(r).uvs) EXPECT_EQ(uv, Vec2(0, 0));
}

TEST_F(UiEffects, DistortColourIsRoundedHalfToEvenAndClamped) {
  struct Case {
    float channel;
    uint8_t expected;
  };
  // x 255 gives exactly 0.5, 2.5, 126.5 (down to even), 127.5 (up to even).
  const Case cases[] = {{0.5f / 255, 0},  {2.5f / 255, 2},  {126.5f / 255, 126}, {0.5f, 128},
                        {-0.3f, 0},        {1.7f, 255},      {1, 255},            {0, 0}};
  View* v = ImageView();
  Image* img = v->GetComponent<Image>();
  v->AddComponent<ImageDistort>();
  for (const Case& c : cases) {
    img->color = {c.channel, c.channel, 1, c.channel};
    const Mesh& m = img->BuildMesh(v->LocalRect());
    ASSERT_FALSE(m.colors.empty());
    EXPECT_EQ(m.colors.front().r, c.expected) << c.channel;
    EXPECT_EQ(m.colors.back().a, c.expected) << c.channel;
    EXPECT_EQ(m.colors.back().b, 255);
  }
}

TEST_F(UiEffects, DistortDrawsTargetsOnTheFirstFrameAndPullsByHalfTheFrameTime) {
  View* v = ImageView();
  ImageDistortData* data = v->AddComponent<ImageDistortData>();
  ImageDistort* distort = v->AddComponent<ImageDistort>();
  h.Advance(0.1f, 0.1f);  // one frame of 0.1 s at game time 0.1
  ASSERT_EQ(distort->Columns(), 20);
  ASSERT_EQ(distort->Rows(), 8);
  const double t = Time::Now();
  int moved = 0;
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 20; ++j) {
      const int countdown = distort->RandTime(j, i);
      EXPECT_GE(countdown, 1);
      EXPECT_LT(countdown, data->Frequency());
      const Vec2 target = distort->VertexTarget(j, i);
      // u in the unit disc times strength times the row's and column's sine.
      EXPECT_LE(target.Length(), data->Strength() * std::fabs(std::sin(t + kPi + 20.0 * i + j)) + 1e-4) << j << "," << i;
      // k = 0.1 x 0.5: a twentieth of the way.
      const Vec2 point = distort->VertexPoint(j, i);
      EXPECT_NEAR(point.x, target.x * 0.05f, 1e-5f);
      EXPECT_NEAR(point.y, target.y * 0.05f, 1e-5f);
      moved += target.Length() > 0.01f;
    }
  EXPECT_GT(moved, 100);  // the targets are spread, not all zero
  // The mesh follows the points.
  const Mesh& m = v->GetComponent<Image>()->BuildMesh(v->LocalRect());
  EXPECT_NEAR(m.vertices[5 + 3 * 20].x, v->LocalRect().x + 50 + distort->VertexPoint(5, 3).x, 1e-3f);

  // A long frame: k is clamped to 1, every point reaches its target.
  h.Advance(3, 3);
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 20; ++j) EXPECT_EQ(distort->VertexPoint(j, i), distort->VertexTarget(j, i));
}

TEST_F(UiEffects, DistortGuardsItsSettings) {
  struct Case {
    int horizon, vertical, frequency;
    int columns, rows, warnings;
  };
  const Case cases[] = {
      {1, 8, 1000, 2, 8, 1},   // one column would divide by zero
      {20, 0, 1000, 20, 2, 1}, // no rows
      {-3, 1, 1000, 2, 2, 2},
      {4, 3, 1, 4, 3, 1},      // [1, 1) is empty: a countdown of 1
      {4, 3, -7, 4, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.horizon << " x " << c.vertical << ", frequency " << c.frequency);
    View* v = ImageView();
    ImageDistortData* data = v->AddComponent<ImageDistortData>();
    data->m_horizon = c.horizon, data->m_vertical = c.vertical, data->m_frequency = c.frequency;
    ImageDistort* distort = v->AddComponent<ImageDistort>();
    h.Log().Clear();
    h.Advance(0.05f);  // three frames: the warning is given once
    EXPECT_EQ(distort->Columns(), c.columns);
    EXPECT_EQ(distort->Rows(), c.rows);
    EXPECT_EQ(h.Log().Count(LogLevel::Warning), size_t(c.warnings));
    const Mesh& m = v->GetComponent<Image>()->BuildMesh(v->LocalRect());
    EXPECT_TRUE(m.Valid());
    EXPECT_EQ(m.VertexCount(), c.columns * c.rows);
    if (c.frequency <= 1) {
      EXPECT_EQ(distort->RandTime(1, 1), 1);
    }
    View::Destroy(v);
    h.Step();
  }
}

TEST_F(UiEffects, DistortFollowsSettingsEditedWithoutAReset) {
  View* v = ImageView();
  ImageDistortData* data = v->AddComponent<ImageDistortData>();
  ImageDistort* distort = v->AddComponent<ImageDistort>();
  Image* img = v->GetComponent<Image>();
  h.Advance(0.1f);
  data->m_horizon = 30, data->m_vertical = 12;
  // Built before the next frame: the grids are still 20 x 8, the missing
  // offsets read zero and every index stays inside the mesh.
  const Mesh& before = img->BuildMesh(v->LocalRect());
  EXPECT_TRUE(before.Valid());
  EXPECT_EQ(before.VertexCount(), 360);
  EXPECT_EQ(before.vertices[25 + 10 * 30].x, v->LocalRect().x + 25 * 190.0f / 29);
  h.Step();
  EXPECT_EQ(distort->Columns(), 30);
  EXPECT_EQ(distort->Rows(), 12);
  EXPECT_GE(distort->RandTime(29, 11), 1);
  data->m_horizon = 3, data->m_vertical = 2;
  h.Step();
  EXPECT_EQ(img->BuildMesh(v->LocalRect()).TriangleCount(), 4);
}

// [SECTION] PlayKeyframeImage

TEST_F(UiEffects, KeyframePlaysLoopsAndStopsOnTheEndPicture) {
  struct Case {
    const char* name;
    int start;
    bool reverse, loop;
    std::vector<int> shown;  // the picture after each frame of 0.25 s
    bool playingAtEnd;
  };
  const Case cases[] = {
      {"forward once", 0, false, false, {1, 2, 2, 2}, false},
      {"forward loop", 0, false, true, {1, 2, 0, 1}, true},
      {"reverse loop from 0", 0, true, true, {2, 1, 0, 2}, true},
      {"reverse once", 2, true, false, {1, 0, 0, 0}, false},
  };
  const std::vector<SpritePtr> frames = {Frame("p0"), Frame("p1"), Frame("p2")};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    View* v = ImageView();
    PlayKeyframeImage* anim = v->AddComponent<PlayKeyframeImage>();
    ASSERT_EQ(anim->ImageSource.Get(), v->GetComponent<Image>());
    anim->SpriteFrames = frames;
    anim->Loop = c.loop;
    anim->m_curFrame = c.start;
    anim->AutoPlay = !c.reverse;
    if (c.reverse) anim->PlayReverse();
    std::vector<int> shown;
    for (size_t k = 0; k < c.shown.size(); ++k) {
      h.Step(0.25f);
      ASSERT_GE(anim->m_curFrame, 0);
      ASSERT_LT(anim->m_curFrame, anim->FrameCount());
      EXPECT_EQ(anim->ImageSource->sprite, frames[size_t(anim->m_curFrame)]);
      shown.push_back(anim->m_curFrame);
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(anim->IsPlaying, c.playingAtEnd);
    View::Destroy(v);
    h.Step();
  }
}

TEST_F(UiEffects, KeyframeCommandsAndTheFirstFrame) {
  const std::vector<SpritePtr> frames = {Frame("p0"), Frame("p1"), Frame("p2")};
  auto make = [&](bool autoPlay) {
    View* v = ImageView();
    auto* anim = v->AddComponent<PlayKeyframeImage>();
    anim->SpriteFrames = frames;
    anim->AutoPlay = autoPlay;
    anim->Foward = false;
    return anim;
  };
  PlayKeyframeImage* autoPlay = make(true);
  PlayKeyframeImage* still = make(false);
  PlayKeyframeImage* toldEarly = make(false);
  toldEarly->Play();  // before the first frame: kept
  h.Step();
  EXPECT_TRUE(autoPlay->IsPlaying);
  EXPECT_TRUE(autoPlay->Foward);
  EXPECT_FALSE(still->IsPlaying);
  EXPECT_TRUE(toldEarly->IsPlaying);

  h.Advance(0.5f);
  EXPECT_EQ(autoPlay->m_curFrame, 2);
  autoPlay->Pause();
  h.Advance(0.5f);
  EXPECT_EQ(autoPlay->m_curFrame, 2);
  autoPlay->Stop();
  EXPECT_EQ(autoPlay->m_curFrame, 0);
  EXPECT_EQ(autoPlay->ImageSource->sprite, frames[0]);
  EXPECT_FALSE(autoPlay->IsPlaying);
  autoPlay->Resume();
  EXPECT_TRUE(autoPlay->IsPlaying);
  autoPlay->PlayReverse();
  autoPlay->Rewind();
  EXPECT_TRUE(autoPlay->IsPlaying);
  EXPECT_TRUE(autoPlay->Foward);

  // No pictures: Stop and Rewind show nothing and keep the image as it is.
  PlayKeyframeImage* empty = make(true);
  auto kept = Frame("kept");
  empty->ImageSource->sprite = kept;
  empty->SpriteFrames.clear();
  empty->Stop();
  empty->Rewind();
  h.Advance(1);
  EXPECT_EQ(empty->ImageSource->sprite, kept);
  EXPECT_EQ(empty->m_curFrame, 0);
}

TEST_F(UiEffects, KeyframeRateHoldsAtSixtyHertzAndBadRatesDoNotStep) {
  const std::vector<SpritePtr> frames = {Frame("p0"), Frame("p1"), Frame("p2"), Frame("p3")};
  View* v = ImageView();
  auto* anim = v->AddComponent<PlayKeyframeImage>();
  anim->SpriteFrames = frames;
  anim->AutoPlay = anim->Loop = true;
  // 10 s at 60 Hz and 5 pictures a second: the remainder carries over, so
  // about 50 steps (a reset to 0 would give one every 13 frames, 46).
  int steps = 0, last = 0;
  for (int k = 0; k < 600; ++k) {
    h.Step();
    if (anim->m_curFrame != last) ++steps, last = anim->m_curFrame;
  }
  EXPECT_GE(steps, 49);
  EXPECT_LE(steps, 50);
  // A long frame moves one picture and owes no catching up: the next
  // period brings one step at most.
  last = anim->m_curFrame;
  h.Step(1.0f);
  EXPECT_EQ(anim->m_curFrame, (last + 1) % 4);
  h.Advance(0.19f);
  EXPECT_LE((anim->m_curFrame - last + 4) % 4, 2);

  // No rate: no stepping, and one warning for all of it.
  h.Log().Clear();
  for (float fps : {0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE(fps);
    anim->FPS = fps;
    anim->Rewind();
    h.Advance(2);
    EXPECT_EQ(anim->m_curFrame, 0);
    EXPECT_TRUE(anim->IsPlaying);
  }
  EXPECT_EQ(h.Log().Count(LogLevel::Warning), 1u);
  EXPECT_TRUE(h.Log().Contains(LogLevel::Warning, "does not step"));
}

// [SECTION] CircleText

namespace {
Mesh QuadAt(Vec2 centre, float half = 10) {
  Mesh m;
  for (Vec2 c : {Vec2{-half, -half}, Vec2{-half, half}, Vec2{half, half}, Vec2{half, -half}})
    m.AddVertex({centre.x + c.x, centre.y + c.y, 0}, {0, 0}, {});
  m.AddTriangle(0, 1, 2);
  m.AddTriangle(0, 2, 3);
  return m;
}
}  // namespace

TEST_F(UiEffects, CircleTextBendsEachQuadAboutItsCentre) {
  // A glyph at x = 0 keeps its place; one a quarter turn along (c.x =
  // radius x pi/2) stands on the circle's right, turned down by 90 degrees.
  Mesh middle = QuadAt({0, 30});
  const Mesh middleBefore = middle;
  CircleText::Bend(middle, 100, 1);
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(middle.vertices[k].x, middleBefore.vertices[k].x, 1e-4f);
    EXPECT_NEAR(middle.vertices[k].y, middleBefore.vertices[k].y, 1e-4f);
  }
  Mesh side = QuadAt({100 * kPi / 2, 30});
  CircleText::Bend(side, 100, 1);
  const Vec3 c = (side.vertices[0] + side.vertices[2]) * 0.5f;
  EXPECT_NEAR(c.x, 100, 1e-3f);
  EXPECT_NEAR(c.y, 30 - 100, 1e-3f);
  const Vec3 up = side.vertices[1] - side.vertices[0];  // was (0, 20)
  EXPECT_NEAR(up.x, 20, 1e-3f);
  EXPECT_NEAR(up.y, 0, 1e-3f);
  // spaceCoff 2 bends twice as fast: the same turn at half the distance.
  Mesh faster = QuadAt({100 * kPi / 4, 30});
  CircleText::Bend(faster, 100, 2);
  EXPECT_NEAR((faster.vertices[0] + faster.vertices[2]).x * 0.5f, 100, 1e-3f);

  // Radius 0 changes nothing; a rest of fewer than four vertices is left alone.
  Mesh flat = QuadAt({50, 0});
  const Mesh flatBefore = flat;
  CircleText::Bend(flat, 0, 1);
  EXPECT_EQ(flat.vertices, flatBefore.vertices);
  Mesh rest = QuadAt({50, 0});
  rest.AddVertex({60, 5, 0}, {0, 0}, {});
  rest.AddVertex({70, 5, 0}, {0, 0}, {});
  CircleText::Bend(rest, 100, 1);
  EXPECT_NE(rest.vertices[0], flatBefore.vertices[0]);
  EXPECT_EQ(rest.vertices[4], Vec3(60, 5, 0));
  EXPECT_EQ(rest.vertices[5], Vec3(70, 5, 0));
}

TEST_F(UiEffects, CircleTextActsOnTheLabelsMeshRebuildsOnly) {
  View* v = h.Root()->CreateChild("Bent");
  v->Rect().sizeDelta = {600, 100};
  Label* label = v->AddComponent<Label>("金榜题名 天天");
  label->fontSize = 48;
  label->alignment = TextAlign::MiddleCenter;
  label->wrap = false;
  const Mesh plain = label->BuildTextMesh();
  ASSERT_EQ(plain.VertexCount(), 24);  // six glyphs, the space has none
  CircleText* bend = v->AddComponent<CircleText>();
  bend->radius = 200;
  h.Step(1.0f / 60, true);
  const int builds = label->TextMeshBuilds();
  const Mesh bent = label->BuildTextMesh();
  ASSERT_EQ(bent.VertexCount(), 24);
  // The outer glyphs drop below the inner ones (an arch), in text order.
  auto centreY = [](const Mesh& m, int q) { return (m.vertices[4 * q].y + m.vertices[4 * q + 2].y) / 2; };
  EXPECT_LT(centreY(bent, 0), centreY(bent, 2) - 5);
  EXPECT_LT(centreY(bent, 5), centreY(bent, 3) - 5);
  EXPECT_NE(bent.vertices[0], plain.vertices[0]);
  for (int k = 0; k < 30; ++k) h.Step(1.0f / 60, true);
  EXPECT_EQ(label->TextMeshBuilds(), builds);  // nothing changed: no rebuild
  bend->radius = -200;                          // a bowl: the outer glyphs rise
  h.Step(1.0f / 60, true);
  EXPECT_EQ(label->TextMeshBuilds(), builds + 1);
  EXPECT_GT(centreY(label->BuildTextMesh(), 0), centreY(label->BuildTextMesh(), 2) + 5);
  bend->SetEnabled(false);  // off: the plain line again
  EXPECT_EQ(label->BuildTextMesh().vertices, plain.vertices);
}

// [SECTION] Rotate

TEST_F(UiEffects, RotateTurnsAboutYAndKeepsTheAngleInAFullTurn) {
  struct Case {
    float startY, seconds, expectedY;
  };
  const Case cases[] = {{0, 1, 100}, {0, 4, 40}, {350, 0.5f, 40}, {-30, 0.1f, 340}, {0, 100, 280}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.startY << " + " << c.seconds << " s");
    View* v = ImageView();
    v->Rect().localEulerAngles = {10, c.startY, 20};
    Rotate* spin = v->AddComponent<Rotate>();
    h.Advance(c.seconds, 0.05f);
    const Vec3 a = v->Rect().localEulerAngles;
    EXPECT_NEAR(a.y, c.expectedY, 0.05f);
    EXPECT_GE(a.y, 0);
    EXPECT_LT(a.y, 360);
    EXPECT_EQ(a.x, 10);
    EXPECT_EQ(a.z, 20);
    EXPECT_EQ(spin->Angles(), a);
    View::Destroy(v);
    h.Step();
  }
}

// [SECTION] UIHotAir

TEST_F(UiEffects, HotAirTakesItsMaterialOnTheFirstFrame) {
  HotAirMaterial::Register();
  auto own = std::make_shared<Material>("Own");
  struct Case {
    const char* name;
    bool withRef, registered;
  };
  for (const Case c : {Case{"ref_mat", true, true}, Case{"by name", false, true}, Case{"missing", false, false}}) {
    SCOPED_TRACE(c.name);
    if (!c.registered) Materials::Unregister(HotAirMaterial::kName);
    View* v = ImageView();
    UIHotAir* hot = v->AddComponent<UIHotAir>();
    if (c.withRef) hot->ref_mat = own;
    Image* img = v->GetComponent<Image>();
    EXPECT_EQ(img->GetMaterial(), nullptr);
    h.Log().Clear();
    h.Step();
    if (c.withRef) {
      EXPECT_EQ(img->GetMaterial(), own);
    } else if (c.registered) {
      ASSERT_NE(img->GetMaterial(), nullptr);
      EXPECT_EQ(img->GetMaterial()->Name(), "UIHotAir");
      EXPECT_FLOAT_EQ(img->GetMaterial()->GetFloat("m_magnitude"), 0.2f);
      EXPECT_TRUE(img->GetMaterial()->HasFloat("m_angle"));
    } else {
      EXPECT_EQ(img->GetMaterial(), nullptr);  // a plain image
      EXPECT_TRUE(h.Log().Contains(LogLevel::Warning, "UIHotAir"));
    }
    View::Destroy(v);
    h.Step();
  }
  HotAirMaterial::Register();
}

TEST_F(UiEffects, HeatHazeSwaysBandsWithinItsMagnitude) {
  HotAirMaterial haze;
  Mesh quad = QuadAt({0, 0}, 100);  // 200 x 200: the largest shift is 0.2 x 20 = 4
  Mesh a, b;
  haze.Sway(quad, 0.0, a);
  haze.Sway(quad, 0.3, b);
  ASSERT_TRUE(a.Valid());
  EXPECT_EQ(a.VertexCount(), 2 * (HotAirMaterial::kBands + 1));
  float most = 0;
  bool moved = false;
  for (int band = 0; band <= HotAirMaterial::kBands; ++band) {
    const float y = -100 + 200.0f * float(band) / HotAirMaterial::kBands;
    const float shift = a.vertices[2 * band].x + 100;  // the left edge, swayed sideways only
    EXPECT_NEAR(a.vertices[2 * band].y, y, 1e-3f);
    EXPECT_NEAR(a.vertices[2 * band + 1].x - a.vertices[2 * band].x, 200, 1e-3f);  // the band keeps its width
    most = std::max(most, std::fabs(shift));
    moved = moved || std::fabs(b.vertices[2 * band].x - a.vertices[2 * band].x) > 0.1f;
  }
  EXPECT_LE(most, 4.0f + 1e-3f);
  EXPECT_GT(most, 2.0f);
  EXPECT_TRUE(moved);  // the wave climbs with time
  haze.SetFloat("m_magnitude", 0);
  haze.Sway(quad, 0.3, b);
  for (int k = 0; k < b.VertexCount(); k += 2) EXPECT_NEAR(b.vertices[k].x, -100, 1e-4f);
}

// [SECTION] The gallery

TEST_F(UiEffects, GalleryShowsEveryEffectAtThreeClockTimes) {
  EffectGallery* gallery = EffectGallery::Build(h.Root());
  EXPECT_EQ(gallery->distorts.size(), 12u);
  EXPECT_EQ(gallery->animations.size(), 12u);
  EXPECT_EQ(gallery->bends.size(), 6u);
  EXPECT_EQ(gallery->spins.size(), 6u);
  EXPECT_EQ(gallery->hazes.size(), 2u);
  for (auto& a : gallery->animations) EXPECT_GT(a->FrameCount(), 1);
  std::vector<SDL_Surface*> shots;
  for (float t : {0.5f, 2.0f, 5.0f}) {
    h.Advance(t - float(Time::Now()));
    std::string path = h.Screenshot("effect_gallery_" + std::to_string(int(t * 10)));
    ASSERT_FALSE(path.empty());
    shots.push_back(IMG_Load(path.c_str()));
    ASSERT_NE(shots.back(), nullptr);
  }
  EXPECT_EQ(h.Log().Count(LogLevel::Warning), 0u);
  EXPECT_EQ(h.Log().Count(LogLevel::Error), 0u);
  // The pictures move between the times.
  auto differ = [](SDL_Surface* a, SDL_Surface* b) {
    int n = 0;
    SDL_LockSurface(a), SDL_LockSurface(b);
    for (int y = 0; y < a->h; y += 4)
      for (int x = 0; x < a->w; x += 4) {
        auto* pa = static_cast<uint8_t*>(a->pixels) + y * a->pitch + x * a->format->BytesPerPixel;
        auto* pb = static_cast<uint8_t*>(b->pixels) + y * b->pitch + x * b->format->BytesPerPixel;
        n += std::abs(int(pa[0]) - int(pb[0])) > 24;
      }
    SDL_UnlockSurface(a), SDL_UnlockSurface(b);
    return n;
  };
  EXPECT_GT(differ(shots[0], shots[1]), 500);
  EXPECT_GT(differ(shots[1], shots[2]), 500);
  for (SDL_Surface* s : shots) SDL_FreeSurface(s);

  // Paused, the effects stand still.
  gallery->SetEffectsPaused(true);
  const Vec3 angle = gallery->spins[0]->GetView()->Rect().localEulerAngles;
  const int frame = gallery->animations[0]->m_curFrame;
  h.Advance(1);
  EXPECT_EQ(gallery->spins[0]->GetView()->Rect().localEulerAngles, angle);
  EXPECT_EQ(gallery->animations[0]->m_curFrame, frame);
}
