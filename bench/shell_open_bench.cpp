// Hitch of opening: the frames in which a window, an overlay or a screen is
// created (layout built, pictures and text rasterised) against an ordinary
// frame of the same scene, all in one run. A frame is App::Step, timed in
// two parts (its update up to the frame services, then the rest: drawing
// and present), on the headless software renderer at 1080 x 1920 (there is
// no accelerated path without a display). Nearly all of an ordinary frame
// there is SDL's pixel fill. Pictures not drawn yet are rasterised by the
// engine's worker threads once a frame has been shown, as in the game.
//
// - Windows and overlays: each opened over a game-like screen the first time
//   (new instance, cold caches) and, after it has closed, the second time
//   (the same instance). The opening's figure is its slowest frame. The
//   first kHitchFrames frames after the Open call are drawn: the layout is
//   built in the call, and pictures and text are rasterised in the first
//   frame that draws them, which is the call's own frame (the fade-in has
//   begun by then); the grow-in also draws the content largest at its start.
//   The rest of the animation runs undrawn, except its last frame.
// - Screens: Call from a game-like desk screen to a list screen, Return, and
//   Call and Return again (the list is reused). A move builds its target in
//   the call's frame and shows it when the 0.4 s darkening ends: the first
//   kHitchFrames frames and the frames around the switch are drawn. Each
//   frame is set against the ordinary frame of the screen it shows (the
//   one left before the switch, the target after).
// - Ordinary frame: the median of kOrdinaryFrames frames of the same scene
//   at rest (the window open and settled, the target screen shown).
// - What an opening made: views added to the tree, pictures made into
//   textures (images whose texture became ready) and lines of text
//   rasterised (new text-cache entries). A second opening that reuses its
//   instance and caches makes none.
// Each iteration builds a fresh world (new App, empty caches); a figure is
// the median over the iterations, so one preempted frame on the shared
// machine does not decide it. With SHELL_BENCH_TRACE set every frame of
// every opening is drawn and printed to stderr (update and draw ms, quads
// and meshes drawn). The benchmark's time is the first opening's slowest
// frame; the counters carry the figures.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextCache.h"
#include "engine/scene/View.h"
#include "engine/testing/Harness.h"
#include "engine/widgets/Image.h"
#include "examyear/app/Boot.h"
#include "examyear/core/GameManager.h"
#include "examyear/data/GamePath.h"
#include "examyear/shell/Project.h"
#include "examyear/data/DataRecords.h"
#include "examyear/shell/MissionBase.h"
#include "examyear/shell/MissionDirector.h"
#include "examyear/shell/OverlayDirector.h"
#include "examyear/shell/Overlay_Loading.h"
#include "examyear/shell/WindowDirector.h"
#include "examyear/shell/Window_Ensure.h"
#include "examyear/shell/Window_Inform.h"
#include "examyear/shell/ShellKit.h"
#include "examyear/ui/Palette.h"
#include "examyear/shell/Window_Message.h"
#include "examyear/modes/Window_MessageCard.h"
#include "examyear/shell/Window_Setting.h"

using engine::Vec2;
using engine::View;
using Clock = std::chrono::steady_clock;

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kIterations = 5;
constexpr int kHitchFrames = 6;
constexpr int kOrdinaryFrames = 9;

bool Tracing() {
  static const bool on = std::getenv("SHELL_BENCH_TRACE") != nullptr;
  return on;
}

// [SECTION] Two screens laid out like the game's

// The play screen's shape: background, header with avatar and score, a row
// of seven time nodes, a 3 x 3 table of cards with captions, a footer with
// three buttons.
class Mission_BenchDesk : public MissionBase {
 public:
  static constexpr std::string_view TypeName = "Mission_BenchDesk";
};
// The school list's shape: background, header, eight rows each with a
// panel, an icon, a name, a score line and a button.
class Mission_BenchList : public MissionBase {
 public:
  static constexpr std::string_view TypeName = "Mission_BenchList";
};

using namespace ShellKit;

std::unique_ptr<View> BuildDesk() {
  auto v = std::make_unique<View>(std::string(Mission_BenchDesk::TypeName));
  v->Rect().Stretch();
  AddImage(v.get(), "Textures/Backgrounds/game");
  View* header = Place(v.get(), "Header", {0.5f, 1}, {1080, 220});
  AddImage(header, "Textures/UI/header_bar");
  AddImage(Place(header, "Avatar", {0, 0.5f}, {160, 160}, {40, 0}), "Textures/Profiles/profile_03");
  AddLabel(Place(header, "Name", {0, 0.5f}, {400, 60}, {220, 30}), "林小雨", 44, Palette::Ink,
           engine::TextAlign::MiddleLeft, true);
  AddLabel(Place(header, "Score", {1, 0.5f}, {360, 80}, {-40, 0}), "预估分 512", 52, Palette::Sunrise,
           engine::TextAlign::MiddleRight, true);
  const char* nodes[] = {"study", "term", "holiday", "festival", "exam_mock", "countdown", "exam_final"};
  for (int i = 0; i < 7; ++i) {
    View* n = Place(v.get(), "Node" + std::to_string(i), {0, 1}, {120, 120}, {60.0f + i * 140, -260});
    AddImage(n, std::string("Textures/TimeNodes/") + nodes[i]);
  }
  const char* subjects[] = {"math", "chinese", "english", "physics", "chemistry", "biology", "history",
                            "geography", "politics"};
  const char* names[] = {"数学", "语文", "英语", "物理", "化学", "生物", "历史", "地理", "政治"};
  const char* faces[] = {"card_res", "card_buff", "card_effect"};
  for (int i = 0; i < 9; ++i) {
    View* c = Place(v.get(), "Card" + std::to_string(i), {0.5f, 0.5f}, {300, 420},
                    {float(i % 3 - 1) * 330, 240 - float(i / 3) * 450});
    AddImage(c, std::string("Textures/Cards/") + faces[i % 3]);
    AddImage(Place(c, "Picture", {0.5f, 0.6f}, {200, 200}), std::string("Textures/Subjects/") + subjects[i]);
    AddLabel(Place(c, "Caption", {0.5f, 0}, {260, 60}, {0, 50}), names[i], 26, Palette::Ink,
             engine::TextAlign::MiddleCenter, true);
  }
  View* footer = Place(v.get(), "Footer", {0.5f, 0}, {1080, 240});
  AddImage(footer, "Textures/UI/footer_bar");
  AddButton(footer, "Redeal", ButtonStyle::Ad, {0.5f, 0.5f}, {300, 120}, {-340, 0}, "重新发牌");
  AddButton(footer, "Tasks", ButtonStyle::Secondary, {0.5f, 0.5f}, {300, 120}, {0, 0}, "任务");
  AddButton(footer, "Piles", ButtonStyle::Primary, {0.5f, 0.5f}, {300, 120}, {340, 0}, "牌堆");
  v->AddComponent<Mission_BenchDesk>();
  return v;
}

std::unique_ptr<View> BuildList() {
  auto v = std::make_unique<View>(std::string(Mission_BenchList::TypeName));
  v->Rect().Stretch();
  AddImage(v.get(), "Textures/Backgrounds/exam");
  View* header = Place(v.get(), "Header", {0.5f, 1}, {1080, 220});
  AddImage(header, "Textures/UI/header_bar");
  AddLabel(Place(header, "Title", {0.5f, 0.5f}, {800, 90}), "选择志愿学校", 54, Palette::Ink,
           engine::TextAlign::MiddleCenter, true);
  AddIconButton(header, "Back", "Textures/UI/icon_back", {0, 0.5f}, {96, 96}, {40, 0});
  const char* schools[] = {"东川大学", "南湖师范大学", "北岭理工大学", "西江财经学院",
                           "海城医科大学", "云山农业大学", "青石外国语学院", "白鹭艺术学院"};
  for (int i = 0; i < 8; ++i) {
    View* row = Place(v.get(), "Row" + std::to_string(i), {0.5f, 1}, {960, 180}, {0, -280.0f - i * 200});
    AddSliced(row, "Textures/UI/panel", 40, 40, 40, 40);
    AddImage(Place(row, "Icon", {0, 0.5f}, {120, 120}, {30, 0}), "Textures/Profiles/ui_profile_default");
    AddLabel(Place(row, "Name", {0, 0.5f}, {480, 60}, {180, 30}), schools[i], 44, Palette::Ink,
             engine::TextAlign::MiddleLeft, true);
    AddLabel(Place(row, "Line", {0, 0.5f}, {480, 50}, {180, -35}), "去年录取线 " + std::to_string(600 - i * 17) + " 分",
             32, Palette::InkSoft, engine::TextAlign::MiddleLeft);
    AddButton(row, "Apply", ButtonStyle::Primary, {1, 0.5f}, {220, 100}, {-30, 0}, "报考");
  }
  v->AddComponent<Mission_BenchList>();
  return v;
}

// [SECTION] Measures

// update: the frame up to and including its services; draw: the rest (late
// update, clean-up, drawing and present).
struct FrameTime {
  double update = 0, draw = 0;  // seconds
  int quads = 0, meshes = 0;
  double Total() const { return update + draw; }
};

// What an opening made.
struct Made {
  int views = 0, pictures = 0, texts = 0;
};

int CountViews(const View* v) {
  int n = 1;
  for (size_t i = 0; i < v->ChildCount(); ++i) n += CountViews(v->Child(i));
  return n;
}

// Counts what an opening makes: the views it adds to the tree, the pictures
// it turns into textures (images' textures not ready once the opening's call
// has run, and ready when it ends: rasterised then, or a worker's pixels
// uploaded) and the new lines of the text cache (whose bound, 512 lines, is
// never reached here).
class Tally {
 public:
  explicit Tally(View* root) : m_root(root), m_views(CountViews(root)), m_texts(engine::TextCache::Size()) {}
  void Built() {
    for (engine::Image* img : m_root->GetComponentsInChildren<engine::Image>(true))
      if (const engine::Texture* t = Picture(img); t && !t->Ready()) m_unready.insert(t);
  }
  Made End() const {
    Made m;
    m.views = CountViews(m_root) - m_views;
    std::unordered_set<const engine::Texture*> made;
    for (engine::Image* img : m_root->GetComponentsInChildren<engine::Image>(true))
      if (const engine::Texture* t = Picture(img); t && t->Ready() && m_unready.count(t)) made.insert(t);
    m.pictures = int(made.size());
    m.texts = int(engine::TextCache::Size()) - int(m_texts);
    return m;
  }

 private:
  static const engine::Texture* Picture(const engine::Image* img) {
    return img->sprite && img->sprite->texture ? img->sprite->texture.get() : nullptr;
  }
  View* m_root;
  int m_views;
  size_t m_texts;
  std::unordered_set<const engine::Texture*> m_unready;
};

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

// The slowest drawn frame of an opening and what the opening made.
struct Opening {
  FrameTime peak;
  int peakFrame = 0;
  double ratio = 0;  // peak against the ordinary frame of the scene it shows
  Made made;
};

// [SECTION] The world: the engine headless on the manual clock, the root
// with the project's layers, the standard layouts, the card tables and the
// two screens. One per iteration, so every first open is a cold one.
struct World {
  engine::testing::Harness h;
  GameManager* root = nullptr;
  bool ok = false;
  Clock::time_point m_mark;

  World() {
    if (!h.Boot()) return;
    RegisterGameLayouts();
    root = CreateGameRoot(h.Root(), {.data = false, .audio = false});
    root->Register_Data<Data_Vocab>();
    root->Register_Data<Data_Res>();
    root->Register_Data<Data_Buff>();
    root->Register_Data<Data_Effect>();
    engine::Assets::RegisterLayout(std::string(GamePath::MissionPath) + std::string(Mission_BenchDesk::TypeName),
                                   BuildDesk);
    engine::Assets::RegisterLayout(std::string(GamePath::MissionPath) + std::string(Mission_BenchList::TypeName),
                                   BuildList);
    // Added last, so it runs after the game's frame services: the end of
    // the frame's update.
    h.GetApp().AddFrameService("ShellOpenBench.Mark", [this] { m_mark = Clock::now(); });
    ok = Project::s() != nullptr;
  }

  // One frame, with `before` run inside it (as a tap handler would).
  FrameTime Frame(const std::function<void()>& before = {}, bool draw = true) {
    FrameTime t;
    auto t0 = Clock::now();
    if (before) before();
    h.Step(kFrame, draw);
    auto t1 = Clock::now();
    t.update = std::chrono::duration<double>(m_mark - t0).count();
    t.draw = std::chrono::duration<double>(t1 - m_mark).count();
    if (draw) {
      t.quads = h.GetApp().GetRenderer().LastStats().quads;
      t.meshes = h.GetApp().GetRenderer().LastStats().meshes;
    }
    return t;
  }
  // The median frame of the scene at rest, in seconds.
  double Ordinary() {
    std::vector<double> t;
    for (int i = 0; i < kOrdinaryFrames; ++i) t.push_back(Frame().Total());
    return Median(t);
  }
  // Lets time pass; only the last frame is drawn.
  void Settle(float seconds) {
    int frames = std::max(1, int(seconds / kFrame + 0.5f));
    for (int i = 0; i < frames; ++i) Frame({}, i + 1 == frames);
  }

  static void Trace(const char* what, int frame, const FrameTime& t, const char* note = "") {
    std::fprintf(stderr, "%-22s %3d  update %7.2f ms  draw %7.2f ms  quads %4d  meshes %4d %s\n", what, frame,
                 t.update * 1e3, t.draw * 1e3, t.quads, t.meshes, note);
  }

  // `start` in the first frame, then `seconds` of frames (see the header for
  // which are drawn).
  Opening Open(const char* what, const std::function<void()>& start, float seconds) {
    Tally tally(h.Root());
    auto first = [&] {
      start();
      tally.Built();
    };
    const int frames = std::max(kHitchFrames, int(seconds / kFrame + 0.5f));
    Opening o;
    for (int i = 0; i < frames; ++i) {
      bool draw = Tracing() || i < kHitchFrames || i + 1 == frames;
      FrameTime t = Frame(i == 0 ? first : std::function<void()>{}, draw);
      if (!draw) continue;
      if (Tracing()) Trace(what, i, t);
      if (t.Total() > o.peak.Total()) {
        o.peak = t;
        o.peakFrame = i;
      }
    }
    o.made = tally.End();
    return o;
  }

  // A screen move: `start` in the first frame, then frames until `switched`
  // has held for the fade-in. Frames before the switch show the screen left,
  // frames from it on the target.
  struct Move {
    std::vector<std::pair<FrameTime, bool>> frames;  // drawn frames, shown after the switch
    std::vector<int> index;
    Made made;
    bool switched = false;
    Opening Against(double ordinaryBefore, double ordinaryAfter) const {
      Opening o;
      o.made = made;
      for (size_t k = 0; k < frames.size(); ++k) {
        double ord = frames[k].second ? ordinaryAfter : ordinaryBefore;
        double r = ord > 0 ? frames[k].first.Total() / ord : 0;
        if (r > o.ratio) {
          o.ratio = r;
          o.peak = frames[k].first;
          o.peakFrame = index[k];
        }
      }
      return o;
    }
  };
  Move MoveScreens(const char* what, const std::function<void()>& start, const std::function<bool()>& switched) {
    // The darkening lasts 0.4 s: frames from a little before its end are drawn.
    constexpr int kSwitchDue = int(MissionDirector::MISSION_SMOOTH_TIME / kFrame + 0.5f);
    constexpr int kFadeFrames = kSwitchDue;
    Tally tally(h.Root());
    auto first = [&] {
      start();
      tally.Built();
    };
    Move m;
    int switchFrame = -1;
    const int limit = 3 * kSwitchDue + kFadeFrames;
    for (int i = 0; i < limit; ++i) {
      const bool nearSwitch = i >= kSwitchDue - 4 && (switchFrame < 0 || i < switchFrame + kHitchFrames);
      const bool last = switchFrame >= 0 && i == switchFrame + kFadeFrames;
      const bool draw = Tracing() || i < kHitchFrames || nearSwitch || last;
      FrameTime t = Frame(i == 0 ? first : std::function<void()>{}, draw);
      if (switchFrame < 0 && switched()) switchFrame = i;
      if (draw) {
        if (Tracing()) Trace(what, i, t, switchFrame == i ? "<- switch" : "");
        m.frames.push_back({t, switchFrame >= 0});
        m.index.push_back(i);
      }
      if (last) break;
    }
    m.switched = switchFrame >= 0;
    m.made = tally.End();
    return m;
  }
};

// The median iteration (by its peak frame) of a series of openings.
struct Series {
  std::vector<Opening> runs;
  Opening Median() const {
    std::vector<Opening> v = runs;
    if (v.empty()) return {};
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end(),
                     [](const Opening& a, const Opening& b) { return a.ratio < b.ratio; });
    return v[v.size() / 2];
  }
  void Report(benchmark::State& state, const std::string& prefix) const {
    Opening o = Median();
    state.counters[prefix + "_ms"] = o.peak.Total() * 1e3;
    state.counters[prefix + "_update_ms"] = o.peak.update * 1e3;
    state.counters[prefix + "_draw_ms"] = o.peak.draw * 1e3;
    state.counters[prefix + "_ratio"] = o.ratio;
    state.counters[prefix + "_views"] = o.made.views;
    state.counters[prefix + "_pictures"] = o.made.pictures;
    state.counters[prefix + "_texts"] = o.made.texts;
  }
};

// An element opened twice over the desk: `open` shows it, `close` hides it
// (and lets its closing finish), `seconds` is the opening's length.
void BM_OpenTwice(benchmark::State& state, const char* what, const std::function<void()>& open,
                  const std::function<void(World&)>& close, float seconds,
                  const std::function<bool()>& shown) {
  engine::Log::SetQuiet(true);
  Series first, second;
  std::vector<double> ordinary;
  for (auto _ : state) {
    World w;
    if (!w.ok || !MissionDirector::s()->Goto<Mission_BenchDesk>()) {
      state.SkipWithError("world set-up failed");
      return;
    }
    w.Settle(1.0f);
    Opening f = w.Open(what, open, seconds);
    double ord = w.Ordinary();
    close(w);
    Opening s = w.Open(what, open, seconds);
    if (!shown()) {
      state.SkipWithError("the element did not open");
      return;
    }
    f.ratio = f.peak.Total() / ord;
    s.ratio = s.peak.Total() / ord;
    state.SetIterationTime(f.peak.Total());
    first.runs.push_back(f);
    second.runs.push_back(s);
    ordinary.push_back(ord);
  }
  first.Report(state, "first");
  second.Report(state, "second");
  state.counters["ordinary_ms"] = Median(ordinary) * 1e3;
}

// [SECTION] Windows

// Opening animation 0.5 s, and a little past it.
constexpr float kWindowOpen = 0.55f;

template <class W>
void BM_Window(benchmark::State& state, std::function<void(W*)> fill) {
  BM_OpenTwice(
      state, std::string(W::TypeName).c_str(),
      [fill] {
        W* win = WindowDirector::s()->Open<W>();
        if (win && fill) fill(win);
      },
      [](World& w) {
        WindowDirector::s()->Close<W>(false);
        w.Settle(0.5f);
      },
      kWindowOpen,
      [] {
        W* win = WindowDirector::s()->Get<W>();
        return win && win->windowState;
      });
}

void BM_OpenInform(benchmark::State& state) {
  BM_Window<Window_Inform>(state, [](Window_Inform* w) {
    w->SetTitle("九月开学")->SetContent("暑假结束，高三开始了。")->SetButtonText("知道了");
  });
}
void BM_OpenMessage(benchmark::State& state) {
  BM_Window<Window_Message>(state, [](Window_Message* w) {
    w->SetData("提示", "本次重新发牌需要观看一段视频，看完后即可重新发牌。");
  });
}
void BM_OpenSetting(benchmark::State& state) { BM_Window<Window_Setting>(state, {}); }
void BM_OpenEnsure(benchmark::State& state) {
  BM_Window<Window_Ensure>(state, [](Window_Ensure* w) {
    w->SetData("确认", "确定要放弃这一轮，回到标题吗？", [] {}, [] {});
  });
}
void BM_OpenMessageCard(benchmark::State& state) {
  BM_Window<Window_MessageCard>(state, [](Window_MessageCard* w) {
    w->SetData(CardModel("Res_0002", Enum_CardType::ResCard));
  });
}

// [SECTION] Overlays

// The loading cover: shown and hidden at once, the same instance reused.
void BM_OpenLoading(benchmark::State& state) {
  BM_OpenTwice(
      state, "Overlay_Loading", [] { OverlayDirector::s()->Open<Overlay_Loading>(); },
      [](World& w) {
        OverlayDirector::s()->Close<Overlay_Loading>(false);
        w.Settle(0.2f);
      },
      kHitchFrames * kFrame,
      [] {
        auto it = OverlayDirector::s()->Children.find("Overlay_Loading");
        return it != OverlayDirector::s()->Children.end() && it->second && it->second->GetView()->ActiveSelf();
      });
}

// A notice: every one is a new element (it destroys itself when it has
// floated away), so the second builds its views again; its text and pill
// are cached. The ordinary frame is the notice floating.
void BM_OpenLog(benchmark::State& state) {
  BM_OpenTwice(
      state, "Overlay_Log", [] { OverlayDirector::s()->Log("已保存到本地"); },
      [](World& w) { w.Settle(2.5f); }, kHitchFrames * kFrame,
      [] {
        Project* p = Project::s();
        return p && p->OverlayParent() && p->OverlayParent()->Find("Overlay_Log") != nullptr;
      });
}

// [SECTION] Screens

void BM_CallReturn(benchmark::State& state) {
  engine::Log::SetQuiet(true);
  Series call1, call2, back1, back2;
  std::vector<double> deskOrdinary, listOrdinary;
  for (auto _ : state) {
    World w;
    if (!w.ok || !MissionDirector::s()->Goto<Mission_BenchDesk>()) {
      state.SkipWithError("world set-up failed");
      return;
    }
    w.Settle(1.0f);
    auto listShown = [] {
      Mission_BenchList* list = nullptr;
      return MissionDirector::TryGetMission(std::string(Mission_BenchList::TypeName), list) &&
             list->GetView()->ActiveInHierarchy();
    };
    auto listHidden = [&] { return !listShown(); };
    auto call = [] { MissionDirector::s()->Call<Mission_BenchList>(); };
    auto back = [] { MissionDirector::s()->Return(); };

    double desk = w.Ordinary();
    World::Move c1 = w.MoveScreens("call (first)", call, listShown);
    double list = w.Ordinary();
    World::Move r1 = w.MoveScreens("return (first)", back, listHidden);
    World::Move c2 = w.MoveScreens("call (second)", call, listShown);
    World::Move r2 = w.MoveScreens("return (second)", back, listHidden);
    MissionBase* current = MissionDirector::CurrentScreen();
    if (!c1.switched || !r1.switched || !c2.switched || !r2.switched || !current ||
        current->Name != Mission_BenchDesk::TypeName) {
      state.SkipWithError("the moves did not end on the desk");
      return;
    }
    Opening o = c1.Against(desk, list);
    state.SetIterationTime(o.peak.Total());
    call1.runs.push_back(o);
    call2.runs.push_back(c2.Against(desk, list));
    back1.runs.push_back(r1.Against(list, desk));
    back2.runs.push_back(r2.Against(list, desk));
    deskOrdinary.push_back(desk);
    listOrdinary.push_back(list);
  }
  call1.Report(state, "call_first");
  call2.Report(state, "call_second");
  back1.Report(state, "return_first");
  back2.Report(state, "return_second");
  state.counters["desk_ordinary_ms"] = Median(deskOrdinary) * 1e3;
  state.counters["list_ordinary_ms"] = Median(listOrdinary) * 1e3;
}

#define SHELL_BENCH(fn) \
  BENCHMARK(fn)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kIterations)
SHELL_BENCH(BM_OpenInform);
SHELL_BENCH(BM_OpenMessage);
SHELL_BENCH(BM_OpenSetting);
SHELL_BENCH(BM_OpenEnsure);
SHELL_BENCH(BM_OpenMessageCard);
SHELL_BENCH(BM_OpenLoading);
SHELL_BENCH(BM_OpenLog);
SHELL_BENCH(BM_CallReturn);

}  // namespace

BENCHMARK_MAIN();
