// Tweens, sequences, punches and easing on a hand-driven frame step.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/render/Graphic.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tweens.h"
#include "engine/widgets/OpacityGroup.h"

using namespace engine;

namespace {

struct Solid : Graphic {
  void Draw(DrawContext&) override {}
};

// An opacity holder shaped like an opacity group.
struct Group : Component {
  float alpha = 1;
  float Alpha() const { return alpha; }
  void SetAlpha(float a) { alpha = a; }
};

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Tweens::Clear();
    view = scene.Root()->CreateChild("V");
  }
  void TearDown() override { Tweens::Clear(); }
  // Steps the tween system to `seconds` total in frames of `step`.
  void Run(float seconds, float step = 0.01f) {
    for (long i = std::lround(seconds / step); i > 0; --i) {
      Tweens::Update(step);
      Scene::FlushDestroyed();
    }
  }
  Scene scene;
  View* view = nullptr;
};

}  // namespace

TEST(EasingTest, CurvesHitTheirEndsAndKnownMidpoints) {
  for (int e = int(Ease::Linear); e <= int(Ease::Flash); ++e) {
    SCOPED_TRACE(Easing::Name(Ease(e)));
    EXPECT_FLOAT_EQ(Easing::Evaluate(Ease(e), 0), 0);
    EXPECT_FLOAT_EQ(Easing::Evaluate(Ease(e), 1), 1);
    EXPECT_FLOAT_EQ(Easing::Evaluate(Ease(e), -3), 0);  // clamped
    EXPECT_FLOAT_EQ(Easing::Evaluate(Ease(e), 7), 1);
  }
  struct Case {
    Ease ease;
    float t, want;
  } cases[] = {
      {Ease::Linear, 0.3f, 0.3f},        {Ease::InQuad, 0.5f, 0.25f},     {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},  {Ease::InCubic, 0.5f, 0.125f},   {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InQuart, 0.5f, 0.0625f},    {Ease::OutQuint, 0.5f, 0.96875f}, {Ease::InOutCubic, 0.75f, 0.9375f},
      {Ease::InSine, 0.5f, 0.29289322f}, {Ease::OutSine, 0.5f, 0.70710678f}, {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},   {Ease::InOutExpo, 0.5f, 0.5f},   {Ease::OutCirc, 0.5f, 0.8660254f},
      {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InBounce, 0.5f, 0.234375f}, {Ease::InOutSine, 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Easing::Name(c.ease));
    EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.want, 1e-5);
  }
  // Back undershoots on the way in and overshoots on the way out; Elastic rings past 1.
  EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.3f), 0);
  EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.7f), 1);
  EXPECT_GT(Easing::Evaluate(Ease::OutElastic, 0.1f), 1);
  EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

TEST_F(TweenTest, ValuesAtGivenTimesWithEaseDelayAndRelativeEnd) {
  view->Rect().anchoredPosition = {0, 0};
  Tweens::AnchorPosY(view, 100, 1)->SetEase(Ease::Linear);
  Run(0.25f);
  EXPECT_NEAR(view->Rect().anchoredPosition.y, 25, 1e-3);
  Run(0.5f);
  EXPECT_NEAR(view->Rect().anchoredPosition.y, 75, 1e-3);
  Run(0.5f);  // past the end: stays at the end value, tween gone
  EXPECT_FLOAT_EQ(view->Rect().anchoredPosition.y, 100);
  EXPECT_EQ(Tweens::ActiveCount(), 0u);

  // Default ease, a delay, and a start value read when the tween first runs.
  auto t = Tweens::Scale(view, 2, 1)->SetDelay(0.5f);
  view->Rect().localScale = {0, 0, 0};  // changed after building, before running
  Run(0.5f);
  EXPECT_FLOAT_EQ(view->Rect().localScale.x, 0);
  Run(0.5f);
  EXPECT_NEAR(view->Rect().localScale.x, 2 * Easing::Evaluate(kDefaultEase, 0.5f), 1e-3);
  Run(0.5f);
  EXPECT_FLOAT_EQ(view->Rect().localScale.y, 2);

  // Relative: rise by 100 from wherever it is.
  view->Rect().anchoredPosition = {5, 40};
  Tweens::AnchorPos(view, {0, 100}, 0.5f)->SetRelative();
  Run(0.5f);
  EXPECT_EQ(view->Rect().anchoredPosition, (Vec2{5, 140}));
}

TEST_F(TweenTest, RotationShortestWayOrBeyond360) {
  struct Case {
    float from, to;
    RotateMode mode;
    float half, end;
  } cases[] = {
      {350, 10, RotateMode::Fast, 360, 10},
      {10, 350, RotateMode::Fast, 0, 350},
      {0, -180, RotateMode::Fast, -90, -180},  // a half turn keeps the side asked for
      {0, 180, RotateMode::Fast, 90, 180},
      {0, 720, RotateMode::FastBeyond360, 360, 720},
      {0, -720, RotateMode::FastBeyond360, -360, -720},
      {0, 720, RotateMode::Fast, 0, 720},  // shortest way: no turn at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
    Tweens::Clear();
    view->Rect().localEulerAngles = {0, 0, c.from};
    Tweens::Rotate(view, {0, 0, c.to}, 1, c.mode)->SetEase(Ease::Linear);
    Run(0.5f, 0.05f);
    EXPECT_NEAR(view->Rect().localEulerAngles.z, c.half, 1e-2);
    Run(0.5f, 0.05f);
    EXPECT_FLOAT_EQ(view->Rect().localEulerAngles.z, c.end);
  }
}

TEST_F(TweenTest, LoopsRestartAndYoyoCompleteOnce) {
  Solid* g = view->AddComponent<Solid>();
  g->color.a = 0;
  int completes = 0;
  Tweens::Fade(g, 1, 1)->SetEase(Ease::Linear)->SetLoops(2, LoopType::Yoyo)->OnComplete([&] { ++completes; });
  Run(0.5f, 0.05f);
  EXPECT_NEAR(g->color.a, 0.5f, 1e-3);
  Run(0.75f, 0.05f);  // 1.25 s: on the way back
  EXPECT_NEAR(g->color.a, 0.75f, 1e-3);
  Run(1.0f, 0.05f);
  EXPECT_FLOAT_EQ(g->color.a, 0);  // a yoyo of two loops ends where it began
  EXPECT_EQ(completes, 1);

  view->Rect().anchoredPosition = {0, 0};
  Tweens::AnchorPosX(view, 10, 1)->SetEase(Ease::Linear)->SetLoops(3, LoopType::Restart)->OnComplete([&] {
    ++completes;
  });
  Run(1.5f, 0.05f);
  EXPECT_NEAR(view->Rect().anchoredPosition.x, 5, 1e-3);
  Run(2.0f, 0.05f);
  EXPECT_FLOAT_EQ(view->Rect().anchoredPosition.x, 10);
  EXPECT_EQ(completes, 2);

  // Endless loops run until killed; Complete ends the loop in progress.
  auto endless = Tweens::AnchorPosX(view, 20, 1)->SetEase(Ease::Linear)->SetLoops(-1);
  Run(10.25f, 0.05f);
  EXPECT_TRUE(endless->IsActive());
  endless->Complete();
  EXPECT_FLOAT_EQ(view->Rect().anchoredPosition.x, 20);
  EXPECT_FALSE(endless->IsActive());
}

TEST_F(TweenTest, SequenceTimelineAppendJoinInsertIntervalAndCallbacks) {
  // A flight: rise and fade in, then move, then callbacks on the timeline.
  View* target = scene.Root()->CreateChild("Target");
  target->Rect().anchoredPosition = {500, 500};
  view->Rect().anchoredPosition = {0, 0};
  auto* group = view->AddComponent<Group>();
  group->alpha = 0;
  std::vector<std::string> log;
  auto seq = Tweens::NewSequence();
  seq->Append(Tweens::Fade(group, 1, 0.5f)->SetEase(Ease::Linear))
      ->Join(Tweens::AnchorPosY(view, 100, 0.5f)->SetEase(Ease::Linear))
      ->Append(Tweens::Move(view, {}, 0.5f)->SetEndFrom([target] { return target->WorldPosition(); }))
      ->Insert(1.0f, Tweens::Scale(target, 1.1f, 0.1f))
      ->InsertCallback(1.2f, [&] { log.push_back("sound"); })
      ->AppendInterval(0.2f)
      ->AppendCallback([&] { log.push_back("done"); });
  seq->OnComplete([&] { log.push_back("complete"); });
  EXPECT_FLOAT_EQ(seq->Duration(), 1.4f);

  const Vec3 goal = target->WorldPosition();
  Run(0.25f);
  EXPECT_NEAR(group->alpha, 0.5f, 1e-3);
  EXPECT_NEAR(view->Rect().anchoredPosition.y, 50, 1e-3);
  Run(0.35f);  // 0.6 s: moving from (0, 100) toward the target, read at 0.5 s
  target->Rect().anchoredPosition = {900, 900};  // too late to change the end
  Run(0.4f);   // 1.0 s
  EXPECT_NEAR(view->WorldPosition().x, goal.x, 1e-2);
  EXPECT_NEAR(view->WorldPosition().y, goal.y, 1e-2);
  EXPECT_TRUE(log.empty());
  Run(0.2f);  // 1.2 s
  EXPECT_EQ(log, (std::vector<std::string>{"sound"}));
  EXPECT_FLOAT_EQ(target->Rect().localScale.x, 1.1f);
  Run(0.2f);
  EXPECT_EQ(log, (std::vector<std::string>{"sound", "done", "complete"}));
  EXPECT_FALSE(seq->IsActive());
}

TEST_F(TweenTest, InnerCompletionKillsItsSequence) {
  // A window close: opacity to 0 in 1/6 s and scale to 1.5 in 0.5 s together;
  // when the fade ends the sequence stops and the scale stops with it.
  auto* group = view->AddComponent<Group>();
  bool hidden = false;
  SequencePtr seq = Tweens::NewSequence();
  seq->Insert(0, Tweens::Fade(group, 0, 1.0f / 6)->OnComplete([&] {
    seq->Kill();
    view->SetActive(false);
    hidden = true;
  }));
  seq->Insert(0, Tweens::Scale(view, 1.5f, 0.5f)->SetEase(Ease::OutCubic));
  Run(0.1f);
  EXPECT_FALSE(hidden);
  Run(0.1f);
  EXPECT_TRUE(hidden);
  float scaleAtKill = view->Rect().localScale.x;
  EXPECT_GT(scaleAtKill, 1);
  EXPECT_LT(scaleAtKill, 1.5f);
  Run(1);
  EXPECT_FLOAT_EQ(view->Rect().localScale.x, scaleAtKill);
  EXPECT_EQ(group->alpha, 0);
}

TEST_F(TweenTest, SequenceLoopsReplayCallbacks) {
  int calls = 0;
  view->Rect().anchoredPosition = {0, 0};
  auto seq = Tweens::NewSequence();
  seq->Append(Tweens::AnchorPosX(view, 10, 0.5f)->SetEase(Ease::Linear))->AppendCallback([&] { ++calls; });
  seq->SetLoops(3, LoopType::Restart);
  Run(0.75f, 0.05f);  // second loop, restarted from the start value
  EXPECT_NEAR(view->Rect().anchoredPosition.x, 5, 1e-3);
  EXPECT_EQ(calls, 1);
  Run(1.0f, 0.05f);
  EXPECT_EQ(calls, 3);

  // Yoyo: forward, back (no callbacks), forward again.
  calls = 0;
  view->Rect().anchoredPosition = {0, 0};
  auto yoyo = Tweens::NewSequence();
  yoyo->Append(Tweens::AnchorPosX(view, 10, 0.5f)->SetEase(Ease::Linear))->AppendCallback([&] { ++calls; });
  yoyo->SetLoops(3, LoopType::Yoyo);
  Run(0.75f, 0.05f);
  EXPECT_NEAR(view->Rect().anchoredPosition.x, 5, 1e-3);
  EXPECT_EQ(calls, 1);
  Run(0.75f, 0.05f);
  EXPECT_FLOAT_EQ(view->Rect().anchoredPosition.x, 10);
  EXPECT_EQ(calls, 2);
}

TEST_F(TweenTest, KillByTargetWithAndWithoutCompleting) {
  View* other = scene.Root()->CreateChild("Other");
  int done = 0;
  Tweens::AnchorPosX(view, 100, 1)->OnComplete([&] { ++done; });
  Tweens::Scale(view, 2, 1)->OnComplete([&] { ++done; });
  Tweens::Scale(other, 3, 1);
  Run(0.5f);
  EXPECT_EQ(Tweens::Kill(view), 2);
  float x = view->Rect().anchoredPosition.x;
  Run(1);
  EXPECT_EQ(view->Rect().anchoredPosition.x, x);
  EXPECT_EQ(done, 0);
  EXPECT_FLOAT_EQ(other->Rect().localScale.x, 3);

  Tweens::AnchorPosX(view, 100, 1)->OnComplete([&] { ++done; });
  Run(0.1f);
  EXPECT_EQ(Tweens::Kill(view, true), 1);
  EXPECT_FLOAT_EQ(view->Rect().anchoredPosition.x, 100);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(Tweens::IsTweening(view));

  // Any address can be a key.
  float volume = 0;
  int sourceKey = 0;
  Tweens::To<float>([&] { return volume; }, [&](float v) { volume = v; }, 1, 1)->SetTarget(&sourceKey);
  EXPECT_TRUE(Tweens::IsTweening(&sourceKey));
  Tweens::Kill(&sourceKey);
  Run(1);
  EXPECT_EQ(volume, 0);
}

TEST_F(TweenTest, KillAllThenRestartInsideACallback) {
  view->Rect().localScale = {1, 1, 1};
  int restarts = 0;
  // A press animation: each completion kills every tween of the view and starts a new one.
  std::function<void()> press = [&] {
    Tweens::Kill(view);
    if (++restarts < 3) Tweens::Scale(view, 0.9f, 0.1f)->OnComplete(press);
  };
  Tweens::Scale(view, 0.9f, 0.1f)->OnComplete(press);
  Tweens::AnchorPosX(view, 50, 5);  // killed by the first completion
  Run(1);
  EXPECT_EQ(restarts, 3);
  EXPECT_LT(view->Rect().anchoredPosition.x, 50);
  EXPECT_EQ(Tweens::ActiveCount(), 0u);

  // KillAll from a callback, then a fresh tween started in the same callback runs.
  Tweens::AnchorPosX(view, 0, 0.1f)->OnComplete([&] {
    Tweens::KillAll();
    Tweens::AnchorPosY(view, 7, 0.1f);
  });
  Tweens::Scale(view, 5, 1);
  Run(0.5f);
  EXPECT_FLOAT_EQ(view->Rect().anchoredPosition.y, 7);
  EXPECT_LT(view->Rect().localScale.x, 5);
}

TEST_F(TweenTest, DestroyedTargetsStopSilently) {
  // A view destroyed in its own tween's callback, with another tween and a
  // sequence of it still pending.
  int later = 0;
  Tweens::AnchorPosX(view, 10, 0.1f)->OnComplete([&] { View::Destroy(view); });
  Tweens::AnchorPosY(view, 10, 1)->OnComplete([&] { ++later; });
  auto seq = Tweens::NewSequence();
  seq->AppendInterval(0.5f)->Append(Tweens::Scale(view, 2, 0.5f))->AppendCallback([&] { ++later; });
  Run(2);
  EXPECT_EQ(later, 0);
  EXPECT_FALSE(seq->IsActive());
  EXPECT_EQ(Tweens::ActiveCount(), 0u);

  // Destroyed at once by a sequence callback: the next item of the same
  // frame does not touch it.
  View* v = scene.Root()->CreateChild("W");
  auto s2 = Tweens::NewSequence();
  s2->AppendCallback([v] { Scene::DestroyImmediate(v); })->Append(Tweens::Scale(v, 2, 0));
  Run(0.1f);
  EXPECT_FALSE(s2->IsActive());

  // A graphic target destroyed with its view.
  View* w = scene.Root()->CreateChild("G");
  Solid* g = w->AddComponent<Solid>();
  Tweens::Tint(g, Color::Black(), 1)->OnComplete([&] { ++later; });
  Run(0.1f);
  View::Destroy(w);
  Run(2);
  EXPECT_EQ(later, 0);
}

TEST_F(TweenTest, PunchSpringsBackToRest) {
  EXPECT_EQ(PunchTween::Shape(0, 10, 1), 0);
  EXPECT_EQ(PunchTween::Shape(1, 10, 1), 0);
  EXPECT_NEAR(PunchTween::Shape(0.05f, 10, 1), 0.95f, 1e-4);  // first swing near full
  EXPECT_LT(PunchTween::Shape(0.15f, 10, 1), -0.5f);          // swings back past rest
  for (float t = 0; t <= 1; t += 0.01f) EXPECT_GE(PunchTween::Shape(t, 10, 0), 0);  // no elasticity

  view->Rect().localEulerAngles = {0, 0, 0};
  view->Rect().localScale = {0, 0, 0};
  auto seq = Tweens::NewSequence();
  seq->Append(Tweens::Scale(view, 1, 0.1f))->Join(Tweens::PunchRotation(view, {0, 0, 5}, 0.5f, 10, 1));
  float maxZ = 0, minZ = 0;
  for (int i = 0; i < 50; ++i) {
    Tweens::Update(0.01f);
    maxZ = std::max(maxZ, view->Rect().localEulerAngles.z);
    minZ = std::min(minZ, view->Rect().localEulerAngles.z);
  }
  Tweens::Update(0.01f);
  EXPECT_GT(maxZ, 4);
  EXPECT_LT(minZ, -2);
  EXPECT_EQ(view->Rect().localEulerAngles.z, 0);
  EXPECT_EQ(view->Rect().localScale.x, 1);
  EXPECT_FALSE(seq->IsActive());
}

TEST_F(TweenTest, SizeAnchorsAndMisuseOfSequences) {
  View* body = view->CreateChild("Body");
  view->SetSize({1000, 1000});
  body->Rect().anchorMin = body->Rect().anchorMax = {0.5f, 0.5f};
  body->SetSize({540, 540});
  auto seq = Tweens::NewSequence();
  seq->Append(Tweens::Size(body, {410, 70}, 0.5f)->SetEase(Ease::OutBack))
      ->Join(Tweens::AnchorMin(body, {0.5f, 1}, 0.5f))
      ->Join(Tweens::AnchorMax(body, {0.5f, 1}, 0.5f));
  Run(0.5f);
  EXPECT_EQ(body->Size(), (Vec2{410, 70}));
  EXPECT_EQ(body->Rect().anchorMax, (Vec2{0.5f, 1}));

  // A running tween cannot join a sequence; a started sequence takes no items.
  Log::Capture cap;
  Log::SetQuiet(true);
  auto running = Tweens::AnchorPosX(view, 5, 1);
  Run(0.1f);
  auto s2 = Tweens::NewSequence();
  s2->Append(running);
  s2->AppendInterval(0.5f);
  Run(0.1f);
  s2->AppendInterval(1);
  Log::SetQuiet(false);
  EXPECT_EQ(cap.Count(LogLevel::Error), 2u);
  EXPECT_FLOAT_EQ(s2->Duration(), 0.5f);
  Run(1);
  EXPECT_FLOAT_EQ(view->Rect().anchoredPosition.x, 5);  // still played by the system
}

TEST_F(TweenTest, FadeDrivesOpacityGroups) {
  // The widget opacity group keeps its opacity in a field; it dies with its view.
  auto* group = view->AddComponent<OpacityGroup>();
  group->alpha = 0;
  Tweens::Fade(group, 1, 0.5f)->SetEase(Ease::Linear);
  Run(0.25f);
  EXPECT_NEAR(group->alpha, 0.5f, 1e-3);
  EXPECT_TRUE(Tweens::IsTweening(group));
  View::Destroy(view);
  Run(0.5f);
  EXPECT_FALSE(Tweens::IsTweening(group));
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, KillByChannelAndByTheViewOfAComponent) {
  auto* group = view->AddComponent<OpacityGroup>();
  Solid* g = view->AddComponent<Solid>();
  group->alpha = 0;
  Tweens::Scale(view, 2, 1);
  Tweens::AnchorPosX(view, 100, 1)->SetEase(Ease::Linear);
  Run(0.25f);
  // A press stops the scale tweens only.
  EXPECT_EQ(Tweens::Kill(view, TweenChannel::Scale), 1);
  Run(0.25f);
  EXPECT_NEAR(view->Rect().anchoredPosition.x, 50, 1e-3);

  // Killing the view stops the tweens of its components too.
  Tweens::Fade(group, 1, 1);
  Tweens::Tint(g, Color::Black(), 1);
  EXPECT_EQ(Tweens::Kill(view), 3);
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
}
