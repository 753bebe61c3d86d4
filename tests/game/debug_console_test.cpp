// The debug console: its pages drawn into a recording sink and pressed by
// label (no ImGui frame), the edits they make on the live run, the key and
// the title's corner, the input it takes, the switch, and one real ImGui
// frame over the game screen.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/testing/Harness.h"
#include "engine/widgets/Label.h"
#include "examyear/data/Settings.h"
#include "examyear/debug/ConsoleRecorder.h"
#include "examyear/debug/DOG.h"
#include "examyear/debug/DebugConsole.h"
#include "examyear/debug/GameDebug.h"
#include "examyear/debug/ImGuiOverlay.h"
#include "examyear/game/Controller_Game.h"
#include "examyear/modes/ModeBase.h"
#include "examyear/modes/Panel_Mode.h"
#include "examyear/modes/Panel_Score.h"
#include "examyear/screens/Controller_Title.h"
#include "examyear/services/AdDirector.h"
#include "game_panels_world.h"

namespace {

constexpr engine::Vec2 kCanvas{1080, 1920};

struct Console {
  GamePanelsWorld w;
  DebugConsole* console = nullptr;
  ConsoleRecorder rec;

  explicit Console(bool editor) {
    Settings::Set(DebugConsole::EDITOR_SETTING, editor);
    if (w.root) console = InstallDebugConsole(w.h.GetApp(), *w.root);
  }
  ~Console() {
    Controller_Title::SetDebugHandler(nullptr);
    Settings::Reload();
  }
  // The page shown, drawn afresh.
  ConsoleRecorder& Draw() {
    console->Draw(rec, kCanvas);
    return rec;
  }
  // Presses the button `label` of the page shown, then draws the page again.
  void Press(const std::string& label) {
    Draw();
    ASSERT_NE(rec.Find(label), nullptr) << "no item " << label << " on page \"" << console->selected << "\"";
    rec.Press(label);
    Draw();  // the pass that presses
    Draw();
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& item : Draw().items) names.push_back(item.name);
    return names;
  }
  void Open(const std::string& page = "") {
    DOG::IsDebug(true);
    DOG::Selected(page);
  }
};

struct ConsoleWorld : ::testing::Test {
  Console c{true};
  GameStatus& Status() { return GameData::Status(); }
};

SDL_Event Key(SDL_EventType type, SDL_Keycode key, bool repeat) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  e.key.repeat = repeat ? 1 : 0;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  return e;
}

}  // namespace

TEST_F(ConsoleWorld, PagesFollowTheirTableInColumnsOfTwenty) {
  ASSERT_TRUE(c.w.StartRun());
  c.Open();
  EXPECT_EQ(c.Names(), (std::vector<std::string>{"关闭", "免广告=False", "实名=False", "当前资源种类= ", "# Timeline",
                                                 "# Res", "# Mode", "# Score"}));
  EXPECT_EQ(c.rec.Shown("当前资源种类= "), "当前资源种类=  (" + std::to_string(Status().currentReses.size()) + ")");
  const ConsoleRecorder& main = c.rec;
  EXPECT_FLOAT_EQ(main.padding, 12);
  ASSERT_EQ(main.columns.size(), 1u);
  EXPECT_FLOAT_EQ(main.columns[0], (1080 - 24) / 3.0f);
  for (const auto& item : main.items) {
    EXPECT_FLOAT_EQ(item.width, 180);
    EXPECT_FLOAT_EQ(item.height, 36);
    EXPECT_FLOAT_EQ(item.gap, 20);
  }

  c.Press("# Res");
  EXPECT_EQ(c.console->selected, "Res");
  // Four buttons for each resource the run holds, listed from the table: a
  // run of six fills a column of twenty and five more.
  for (const char* id : {"Res_0007", "Res_0008", "Res_0009"}) Status().currentReses.erase(id);
  const ConsoleRecorder& res = c.Draw();
  ASSERT_EQ(res.items.size(), 25u);
  ASSERT_EQ(res.columns.size(), 2u);
  for (size_t i = 0; i < res.items.size(); ++i) EXPECT_EQ(res.items[i].column, i < 20 ? 0 : 1) << res.items[i].name;
  // The held resources in the table's order, four buttons each.
  std::vector<std::string> expected{"返回"};
  for (const auto& [id, count] : Status().currentReses)
    for (const char* step : {" +1", " +10", " -1", " -10"}) expected.push_back(id + step);
  EXPECT_EQ(c.Names(), expected);

  struct Page {
    const char* key;
    std::vector<std::string> names;
  };
  for (const Page& page : std::vector<Page>{
           {"Score", {"返回", "分数 + 1", "分数 + 10", "分数 + 100", "分数 - 1", "分数 - 10", "分数 - 100"}},
           {"Timeline", {"返回", "Time Pass"}},
           {"Mode", {"返回"}}}) {
    c.Open(page.key);
    EXPECT_EQ(c.Names(), page.names) << page.key;
    c.Press("返回");
    EXPECT_EQ(c.console->selected, "") << page.key;
  }
}

TEST_F(ConsoleWorld, ScoreButtonsEditTheLiveRunAndTheScorePanelShowsIt) {
  Mission_Game* game = c.w.StartRun();
  ASSERT_TRUE(game);
  Panel_Score* panel = game->Con()->ref_panelScore.Get();
  ASSERT_TRUE(panel && panel->ref_attachedScore.Get());
  c.Open("Score");
  struct Case {
    const char* label;
    int delta;
  };
  for (const Case& k : {Case{"分数 + 100", 100}, Case{"分数 + 10", 10}, Case{"分数 + 1", 1}, Case{"分数 - 1", -1},
                        Case{"分数 - 10", -10}, Case{"分数 - 100", -100}, Case{"分数 - 1", -1}}) {
    const int before = Status().attachedScore;
    c.Press(k.label);
    EXPECT_EQ(Status().attachedScore, before + k.delta) << k.label;
    EXPECT_EQ(panel->ref_attachedScore->Text(), std::to_string(Status().attachedScore)) << k.label;
  }
}

TEST_F(ConsoleWorld, ResourceButtonsCountAgainstTheTaskAndActOnHeldResourcesOnly) {
  // Before any run nothing is held: the page has only its way back, and an
  // edit of a resource the run lacks changes nothing.
  c.Open("Res");
  EXPECT_EQ(c.Names(), std::vector<std::string>{"返回"});
  GameDebug::AddRes("Res_0001", 1);
  EXPECT_TRUE(c.w.h.Log().Contains("the run holds no Res_0001"));
  EXPECT_FALSE(c.w.h.Log().Contains("[GameMethod.AddRes]"));

  ASSERT_TRUE(c.w.StartRun());
  const std::string id = Status().currentReses.begin()->first;
  Status().currentTask.taskID = "Task_0001";
  Status().currentTask.isGoing = true;
  Status().currentTask.checkRes = id;
  Status().currentTask.checkValue = 5;
  const int held = *Status().currentReses.find(id);
  c.Press(id + " -10");
  EXPECT_EQ(*Status().currentReses.find(id), held - 10);
  EXPECT_EQ(Status().currentTask.checkValue, 15);
  c.Press(id + " +1");
  EXPECT_EQ(*Status().currentReses.find(id), held - 9);
  EXPECT_EQ(Status().currentTask.checkValue, 14);
}

TEST_F(ConsoleWorld, FreeAdvertReadsTrueAndTheNextRewardedRequestCompletesAtOnce) {
  ASSERT_TRUE(c.w.StartRun());
  c.Open();
  c.Press("免广告=False");
  EXPECT_TRUE(Status().isFreeAd);
  EXPECT_NE(c.rec.Find("免广告=True"), nullptr);
  int runs = 0;
  AdDirector::s()->RequestAdReward(Status(), [&] { ++runs; });
  EXPECT_EQ(runs, 1);

  c.Press("实名=False");
  EXPECT_TRUE(Status().has_antiAddict);
  EXPECT_NE(c.rec.Find("实名=True"), nullptr);
  c.Press("免广告=True");
  EXPECT_FALSE(Status().isFreeAd);
}

TEST_F(ConsoleWorld, TimePassEndsTheNodeAsTheLastPickDoesAndDealsAfresh) {
  Mission_Game* game = c.w.StartRun();
  ASSERT_TRUE(game);
  auto* panel = dynamic_cast<Panel_Mode*>(game->Con()->PanelMode());
  ASSERT_TRUE(panel);
  ModeBase* mode = panel->GetMode(Status().currentModeID);
  ASSERT_TRUE(mode);
  const int node = Status().time_index;
  size_t dealt = 0;
  for (const CardModel& card : mode->CardTable) dealt += !card.IsNull();
  ASSERT_GT(dealt, 0u);
  const size_t graves = Status().graveResCards.size() + Status().graveBuffCards.size() + Status().graveEffectCards.size();

  c.Open("Timeline");
  c.Press("Time Pass");
  c.w.h.Advance(0.6f);
  EXPECT_EQ(Status().time_index, node + 1);
  EXPECT_EQ(Status().graveResCards.size() + Status().graveBuffCards.size() + Status().graveEffectCards.size(),
            graves + dealt);
  ModeBase* next = panel->GetMode(Status().currentModeID);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->currentCardCount, next->maxCardCount);
  size_t fresh = 0;
  for (const CardModel& card : next->CardTable) fresh += !card.IsNull();
  EXPECT_GT(fresh, 0u);

  // Refused, the node staying: a pick or move under way, the run ended,
  // another screen.
  struct Case {
    const char* why;
    std::function<void()> set, undo;
  };
  for (const Case& k : std::vector<Case>{
           {"a pick or a move is under way", [] { Project::s()->SetNoTouch(true); }, [] { Project::s()->SetNoTouch(false); }},
           {"the run has ended", [this] { Status().isEnd = true; }, [this] { Status().isEnd = false; }}}) {
    k.set();
    const int at = Status().time_index;
    c.Press("Time Pass");
    c.w.h.Advance(0.6f);
    EXPECT_EQ(Status().time_index, at) << k.why;
    EXPECT_TRUE(c.w.h.Log().Contains(k.why)) << k.why;
    k.undo();
  }
}

TEST_F(ConsoleWorld, TheKeyTogglesOntoTheMainPageAndTheOpenConsoleTakesEveryTouch) {
  ASSERT_TRUE(c.w.StartRun());
  int reached = 0;  // pointer events that got past the console
  int typed = 0;    // text events that did
  engine::Input::AddEventHandler([&](const SDL_Event& e) {
    reached += e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP;
    typed += e.type == SDL_TEXTINPUT;
    return false;
  });
  SDL_Event backQuoteText{};
  backQuoteText.type = SDL_TEXTINPUT;
  backQuoteText.text.text[0] = '`';
  // A cover the game raised stays as the game left it.
  Project::s()->SetNoTouch(true);
  DOG::Selected("Res");
  engine::Input::InjectKeyDown(SDLK_BACKQUOTE);
  EXPECT_TRUE(DOG::IsDebug());
  EXPECT_EQ(DOG::Selected(), "");
  SDL_Event repeat = Key(SDL_KEYDOWN, SDLK_BACKQUOTE, true);
  engine::Input::HandleEvent(repeat);
  EXPECT_TRUE(DOG::IsDebug()) << "a repeat toggles nothing";

  engine::Input::InjectPointerDown({540, 960});
  engine::Input::InjectPointerUp({540, 960});
  EXPECT_EQ(reached, 0);
  // Open, frames build ImGui frames over the game and draw them.
  c.w.h.Step(1 / 60.0f, true);
  ASSERT_NE(c.console->Overlay(), nullptr);
  const int frames = c.console->Overlay()->Frames();
  EXPECT_GE(frames, 1);

  c.Open();
  c.Press("关闭");
  EXPECT_FALSE(DOG::IsDebug());
  EXPECT_TRUE(Project::s()->NoTouch());
  c.w.h.Step(1 / 60.0f, true);
  c.w.h.Step(1 / 60.0f, true);
  EXPECT_EQ(c.console->Overlay()->Frames(), frames) << "closed, no ImGui frame is built";
  engine::Input::InjectPointerDown({540, 960});
  engine::Input::InjectPointerUp({540, 960});
  EXPECT_EQ(reached, 2);

  // The key's own text never reaches a focused field; later text does.
  engine::Input::InjectKeyDown(SDLK_BACKQUOTE);
  EXPECT_TRUE(DOG::IsDebug());
  engine::Input::InjectKeyDown(SDLK_BACKQUOTE);
  EXPECT_FALSE(DOG::IsDebug());
  engine::Input::HandleEvent(backQuoteText);
  EXPECT_EQ(typed, 0);
  engine::Input::HandleEvent(backQuoteText);
  EXPECT_EQ(typed, 1);
  EXPECT_TRUE(Project::s()->NoTouch());
  Project::s()->SetNoTouch(false);
}

TEST_F(ConsoleWorld, TheTitleCornerOpensTheMainPage) {
  engine::View* v = c.w.h.Root()->CreateChild("Title");
  Controller_Title* title = v->AddComponent<Controller_Title>();
  DOG::Selected("Score");
  title->OnDebug();
  EXPECT_TRUE(DOG::IsDebug());
  EXPECT_EQ(DOG::Selected(), "");
  EXPECT_TRUE(GameData::Toggles()["debug_console"]);
}

TEST_F(ConsoleWorld, APageThatIsNotThereFallsBackToTheMainPageAndNoPageAtAllCloses) {
  c.Open("Nope");
  EXPECT_EQ(c.Draw().items.size(), 8u);
  EXPECT_EQ(c.console->selected, "");
  // A page registered from a page's button, which selects it.
  DOG::AddMenu("", [] { DOG::Enumerable("Extra", [] { DOG::Label("extra", true); }); });
  c.Press("Extra");
  EXPECT_EQ(c.rec.Shown("extra"), "extra (True)");
  c.console->menus.clear();
  EXPECT_FALSE(c.console->Draw(c.rec, kCanvas));
  EXPECT_FALSE(DOG::IsDebug());
}

TEST(ConsoleSwitchOff, KeyAndTitleCornerAreInertAndImGuiNeverStarts) {
  Console c(false);
  ASSERT_TRUE(c.console);
  int keys = 0;
  engine::Input::AddKeyHandler(SDLK_BACKQUOTE, [&] { ++keys; });
  engine::Input::InjectKeyDown(SDLK_BACKQUOTE);
  EXPECT_FALSE(DOG::IsDebug());
  EXPECT_EQ(keys, 1) << "the key reaches the game as any key";
  Controller_Title* title = c.w.h.Root()->CreateChild("Title")->AddComponent<Controller_Title>();
  title->OnDebug();
  EXPECT_FALSE(DOG::IsDebug());
  c.console->IsDebugging = true;  // even forced open, nothing draws
  EXPECT_FALSE(c.console->Draw(c.rec, kCanvas));
  c.w.h.Step(1 / 60.0f, true);
  EXPECT_EQ(c.console->Overlay(), nullptr);
}

TEST_F(ConsoleWorld, ResourcePageOverTheGameScreenLooksRight) {
  ASSERT_TRUE(c.w.StartRun());
  c.Open("Res");
  c.w.h.Step(1 / 60.0f, true);
  c.w.h.Step(1 / 60.0f, true);
  ImGuiOverlay* overlay = c.console->Overlay();
  ASSERT_TRUE(overlay && overlay->Ready());
  std::string shown;
  for (const char* page : {"", "Score", "Timeline", "Mode", "Res"}) {
    c.Open(page);
    for (const auto& item : c.Draw().items) shown += item.name + " (" + item.value + ")";
  }
  EXPECT_EQ(overlay->MissingGlyphs(shown), 0) << shown;
  c.Open("Res");
  c.w.h.Step(1 / 60.0f, true);
  EXPECT_FALSE(c.w.h.Screenshot("debug_console_res").empty());
}

// Below the design size the console's glyphs land on fractions of a pixel,
// and the software renderer copies each glyph quad as a rectangle: a quad
// whose width in pixels comes out a hair short is copied a column narrower
// (a thin "i" or "l" vanishes, "Timel ne"). A row of one glyph must show
// that many equal copies, at the window's console unit and at others.
TEST(ConsoleText, EveryGlyphKeepsItsColumnsBelowTheDesignSize) {
  engine::testing::Harness h;
  engine::AppConfig config;
  config.headlessSize = {540, 960};  // the window's size: half the design
  ASSERT_TRUE(h.Boot(config));
  engine::Renderer* r = engine::Renderer::Main();
  ASSERT_NE(r, nullptr);
  ImGuiOverlay overlay(*r, "", 18);
  ASSERT_TRUE(overlay.Ready());
  constexpr int kCount = 12;
  for (float scale : {0.84f, 0.5f, 0.7f, 1.0f}) {
    for (const std::string glyph : {"i", "l"}) {
      SCOPED_TRACE("glyph " + glyph + " at a console unit of " + std::to_string(scale) + " pixels");
      std::string word;
      for (int k = 0; k < kCount; ++k) word += k ? " " + glyph : glyph;  // spaced: the boxes never overlap
      overlay.NewFrame({540 / scale, 960 / scale}, scale, 1 / 60.0f);
      overlay.BeginArea(540 / scale, 960 / scale, 12);  // the button's corner at 24 units
      overlay.Button(word, 400, 36, 20);
      overlay.EndArea();
      overlay.EndFrame();
      r->Clear();
      overlay.Render();
      SDL_Surface* shot = r->ReadPixels();
      ASSERT_NE(shot, nullptr);
      const int x0 = int(std::ceil(24 * scale)) + 1, x1 = int(std::floor(424 * scale)) - 1;
      const int y0 = int(std::ceil(24 * scale)) + 1, y1 = int(std::floor(60 * scale)) - 1;
      auto at = [&](int x, int y) {
        const auto* p = static_cast<const Uint8*>(shot->pixels) + size_t(y) * size_t(shot->pitch) + size_t(x) * 4;
        return int(p[0]) + int(p[1]) + int(p[2]);
      };
      const int ground = at(x0, (y0 + y1) / 2);
      // Each column's ink (brightness above the button's), from the first
      // inked column to the last.
      std::vector<int> ink;
      for (int x = x0; x < x1; ++x) {
        int sum = 0;
        for (int y = y0; y < y1; ++y) sum += std::max(0, at(x, y) - ground);
        if (sum > 0 || !ink.empty()) ink.push_back(sum);
      }
      SDL_FreeSurface(shot);
      while (!ink.empty() && ink.back() == 0) ink.pop_back();
      ASSERT_FALSE(ink.empty());
      // The shortest period the ink repeats with is one glyph's advance;
      // the row holds that many copies of it.
      const size_t n = ink.size();
      size_t period = 1;
      while (period < n && !std::equal(ink.begin() + std::ptrdiff_t(period), ink.end(), ink.begin())) ++period;
      std::string columns;
      for (int v : ink) columns += std::to_string(v) + " ";
      EXPECT_EQ((n + period - 1) / period, size_t(kCount)) << "columns' ink: " << columns;
    }
  }
}
