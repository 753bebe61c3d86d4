// The cards read at 1080 x 1920: the shipped content's longest texts of
// each card kind, on a card in each deal mode's layout, measured on the
// drawn frame. Every glyph line is at least 26 px high, and the text stands
// at least 4.5:1 against the card behind it; an effect's title as well, set
// apart from its text.
//
// Each layout is saved as a screenshot (cards_<mode>.png) with a resource,
// a buff and an effect card on its bottom row; the card window as well
// (cards_window_effect.png).
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/widgets/Label.h"
#include "engine/widgets/RichLabel.h"
#include "examyear/modes/ModeBase.h"
#include "examyear/modes/Panel_Mode.h"
#include "examyear/modes/Prop_Card.h"
#include "examyear/modes/Window_MessageCard.h"
#include "examyear/run/GameMethod.h"
#include "examyear/shell/WindowDirector.h"
#include "game_panels_world.h"

namespace {

constexpr float kMinGlyph = 26;
constexpr double kMinContrast = 4.5;

double Linear(double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }
double Luminance(double r, double g, double b) { return 0.2126 * Linear(r) + 0.7152 * Linear(g) + 0.0722 * Linear(b); }
double Contrast(double la, double lb) { return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05); }

// Code points of a card text as shown: a markup tag counts as one (an icon).
size_t ShownLength(const std::string& text) {
  size_t n = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<') {
      i = text.find('>', i);
      if (i == std::string::npos) break;
      ++n;
      continue;
    }
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++n;
  }
  return n;
}

// The longest shown text of each card kind in the shipped tables.
std::vector<CardModel> LongestCards() {
  std::vector<CardModel> out;
  auto pick = [&](Enum_CardType type, auto& dict, auto textOf) {
    std::string best;
    size_t longest = 0;
    for (auto& [id, record] : dict) {
      size_t n = ShownLength(textOf(record));
      if (n > longest) longest = n, best = id;
    }
    if (!best.empty()) out.emplace_back(best, type);
  };
  pick(Enum_CardType::ResCard, GameData::GetData<Data_Res>().Dict, [](const Data_Res& r) { return std::string(r.name); });
  pick(Enum_CardType::BuffCard, GameData::GetData<Data_Buff>().Dict, [](const Data_Buff& b) {
    const Data_Vocab* v = GameData::GetData<Data_Vocab>().Dict.find(b.rule);
    return v ? GameMethod::CardTextFormat(v->text, b.res_a, b.res_b, b.res_c, b.value_x, b.value_y, b.value_z) : "";
  });
  pick(Enum_CardType::EffectCard, GameData::GetData<Data_Effect>().Dict, [](const Data_Effect& e) {
    return GameMethod::CardTextFormat(e.caption, e.res_a, e.res_b, e.res_c, e.value_x, e.value_y, e.value_z);
  });
  return out;
}

struct Measured {
  float glyph = 0;       // the median height of the text's glyph lines, px
  double contrast = 0;   // text colour against the mean of the card behind it
  int lines = 0;
  int top = 0, bottom = 0;       // the first and last row of ink (screen rows, down)
  double ink[3] = {0, 0, 0};     // the mean colour of the ink as drawn
  double weight = 0;             // ink pixels per pixel of the rows' ink spans
};

// How far a title is set apart from its text: the distance of their ink
// colours (0..441), the ratio of their stroke weights and of their heights.
struct Apart {
  double colour = 0, weight = 0, size = 0;
  bool Distinct() const { return colour >= 30 || weight >= 1.3 || size >= 1.15; }
};
Apart SetApart(const Measured& title, const Measured& text) {
  Apart a;
  double d2 = 0;
  for (int k = 0; k < 3; ++k) d2 += (title.ink[k] - text.ink[k]) * (title.ink[k] - text.ink[k]);
  a.colour = std::sqrt(d2);
  a.weight = text.weight > 0 ? title.weight / text.weight : 0;
  a.size = text.glyph > 0 ? title.glyph / text.glyph : 0;
  return a;
}

// Draws the frame with the label and without; the pixels that differ are
// its ink. Lines are the runs of rows holding ink.
Measured MeasureLabel(engine::testing::Harness& h, engine::Label* label) {
  engine::View* v = label->GetView();
  engine::Vec3 c[4];
  v->WorldCorners(c);
  SDL_Surface* with = h.GetApp().Capture();
  v->SetActive(false);
  SDL_Surface* without = h.GetApp().Capture();
  v->SetActive(true);
  Measured m;
  if (!with || !without) return m;
  const int W = with->w, H = with->h;
  int x0 = std::max(0, int(std::min(c[0].x, c[2].x))), x1 = std::min(W, int(std::max(c[0].x, c[2].x)));
  int y0 = std::max(0, H - int(std::max(c[0].y, c[2].y))), y1 = std::min(H, H - int(std::min(c[0].y, c[2].y)));
  auto px = [](SDL_Surface* s, int x, int y) { return static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4; };
  std::vector<int> rows;
  double bgSum = 0, inkSum[3] = {0, 0, 0};
  long bgCount = 0, spans = 0;
  for (int y = y0; y < y1; ++y) {
    int first = -1, last = -1;
    for (int x = x0; x < x1; ++x) {
      const Uint8 *a = px(with, x, y), *b = px(without, x, y);
      int d = std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
      if (d > 90) {
        if (first < 0) first = x;
        last = x;
        bgSum += Luminance(b[0] / 255.0, b[1] / 255.0, b[2] / 255.0);
        for (int k = 0; k < 3; ++k) inkSum[k] += a[k];
        ++bgCount;
      }
    }
    if (first >= 0) {
      rows.push_back(y);
      spans += last - first + 1;
    }
  }
  SDL_FreeSurface(with);
  SDL_FreeSurface(without);
  std::vector<float> heights;
  for (size_t i = 0; i < rows.size();) {
    size_t j = i;
    while (j + 1 < rows.size() && rows[j + 1] <= rows[j] + 1) ++j;
    heights.push_back(float(rows[j] - rows[i] + 1));
    i = j + 1;
  }
  if (heights.empty() || bgCount == 0) return m;
  std::sort(heights.begin(), heights.end());
  m.glyph = heights[heights.size() / 2];
  m.lines = int(heights.size());
  m.contrast = Contrast(Luminance(label->color.r, label->color.g, label->color.b), bgSum / double(bgCount));
  m.top = rows.front();
  m.bottom = rows.back();
  for (int k = 0; k < 3; ++k) m.ink[k] = inkSum[k] / double(bgCount);
  m.weight = double(bgCount) / double(spans);
  return m;
}

engine::Label* TextOf(Prop_Card* card, Enum_CardType type) {
  switch (type) {
    case Enum_CardType::ResCard: return card->ref_resName.Get();
    case Enum_CardType::BuffCard: return card->ref_buffCaptionRich.Get();
    case Enum_CardType::EffectCard: return card->ref_effectCaptionRich.Get();
    default: return nullptr;
  }
}

// The card's text as drawn: tall and contrasted enough; an effect's title as
// well, on one line above its text and set apart from it by its colour,
// weight or size.
void CheckCard(engine::testing::Harness& h, Prop_Card* card, const CardModel& model, const std::string& where) {
  ASSERT_NE(card, nullptr) << where;
  engine::Label* text = TextOf(card, model.cardType());
  ASSERT_NE(text, nullptr);
  Measured m = MeasureLabel(h, text);
  SCOPED_TRACE(where + " " + model.cardID() + " (" + std::to_string(m.lines) + " lines): " + text->Text());
  EXPECT_GE(m.glyph, kMinGlyph);
  EXPECT_GE(m.contrast, kMinContrast);
  if (model.cardType() != Enum_CardType::EffectCard) return;
  engine::Label* title = card->ref_effectTitle.Get();
  ASSERT_NE(title, nullptr);
  Measured t = MeasureLabel(h, title);
  const Apart apart = SetApart(t, m);
  SCOPED_TRACE("title " + title->Text() + ": colour distance " + std::to_string(apart.colour) + ", weight x" +
               std::to_string(apart.weight) + ", size x" + std::to_string(apart.size));
  EXPECT_EQ(t.lines, 1);
  EXPECT_GE(t.glyph, kMinGlyph);
  EXPECT_GE(t.contrast, kMinContrast);
  EXPECT_LT(t.bottom, m.top);
  EXPECT_TRUE(apart.Distinct());
}

}  // namespace

TEST(GameCardsReadable, LongestTextsInEveryLayoutAreTallAndContrastedEnough) {
  GamePanelsWorld w;
  Mission_Game* game = w.StartRun();
  ASSERT_NE(game, nullptr);
  WindowDirector::s()->CloseAll();
  w.h.Advance(1.0f);
  Panel_Mode* panel = w.h.Find<Panel_Mode>();
  ASSERT_NE(panel, nullptr);
  const std::vector<CardModel> cards = LongestCards();
  ASSERT_EQ(cards.size(), 3u);
  for (const char* name : {"normal", "choice", "blind", "random"}) {
    ModeBase* mode = panel->GetMode(name);
    ASSERT_NE(mode, nullptr) << name;
    for (ModeBase* m : {panel->GetMode("normal"), panel->GetMode("choice"), panel->GetMode("blind"), panel->GetMode("random")})
      m->Hide();
    mode->Show();
    // The bottom row, the one a player reads first (Choice's edges): a card
    // of each kind side by side.
    const int first = int(mode->CardTable.size()) - 3;
    for (size_t k = 0; k < cards.size(); ++k) {
      Prop_Card* card = mode->PropCard(first + int(k));
      ASSERT_NE(card, nullptr);
      card->ResetVanish();
      card->SetCard(cards[k]);
      card->SetRevealImmediately(true, true);
    }
    w.h.Advance(0.3f);
    for (size_t k = 0; k < cards.size(); ++k) CheckCard(w.h, mode->PropCard(first + int(k)), cards[k], name);
    EXPECT_FALSE(w.h.Screenshot(std::string("cards_") + name).empty());
  }
  // The card window (a spin's card) shows the card larger, on its own.
  for (ModeBase* m : {panel->GetMode("normal"), panel->GetMode("choice"), panel->GetMode("blind"), panel->GetMode("random")})
    m->Hide();
  for (const CardModel& card : cards) {
    Window_MessageCard* window = WindowDirector::s()->Open<Window_MessageCard>();
    ASSERT_NE(window, nullptr);
    window->SetData(card);
    w.h.Advance(0.6f);
    CheckCard(w.h, window->ref_card.Get(), card, "card window");
    if (card.cardType() == Enum_CardType::EffectCard) {
      EXPECT_FALSE(w.h.Screenshot("cards_window_effect").empty());
    }
    WindowDirector::s()->CloseAll();
    w.h.Advance(0.6f);
  }
}

// The larger type still fits: every shipped card text, laid out in its face's
// box, is no taller than the box (and a subject's name, one line, no wider).
TEST(GameCardsReadable, EveryShippedCardTextFitsItsBox) {
  GamePanelsWorld w;
  Mission_Game* game = w.StartRun();
  ASSERT_NE(game, nullptr);
  Prop_Card* card = w.h.Find<Prop_Card>(true);
  ASSERT_NE(card, nullptr);
  std::vector<CardModel> all;
  for (auto& [id, r] : GameData::GetData<Data_Res>().Dict) all.emplace_back(id, Enum_CardType::ResCard);
  for (auto& [id, b] : GameData::GetData<Data_Buff>().Dict) all.emplace_back(id, Enum_CardType::BuffCard);
  for (auto& [id, e] : GameData::GetData<Data_Effect>().Dict) all.emplace_back(id, Enum_CardType::EffectCard);
  for (const CardModel& model : all) {
    card->SetCard(model);
    engine::Label* text = TextOf(card, model.cardType());
    ASSERT_NE(text, nullptr);
    const engine::Vec2 box = text->GetView()->Rect().sizeDelta;
    const engine::Vec2 need = text->PreferredSize(text->wrap ? box.x : 0);
    EXPECT_LE(need.y, box.y) << model.cardID() << ": " << text->Text();
    EXPECT_LE(need.x, box.x) << model.cardID() << ": " << text->Text();
    if (model.cardType() != Enum_CardType::EffectCard) continue;
    engine::Label* title = card->ref_effectTitle.Get();
    ASSERT_NE(title, nullptr);
    const engine::Vec2 titleBox = title->GetView()->Rect().sizeDelta;
    const engine::Vec2 titleNeeds = title->PreferredSize(0);
    EXPECT_LE(titleNeeds.y, titleBox.y) << model.cardID() << ": " << title->Text();
    EXPECT_LE(titleNeeds.x, titleBox.x) << model.cardID() << ": " << title->Text();
  }
}
