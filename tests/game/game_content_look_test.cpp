// Every card text and node notice of the shipped content, laid out by the
// real views at 1080 x 1920: no text takes more lines than its box holds or
// runs past its width, no number is cut from its unit, and no paragraph of
// a notice ends in a single character; each buff's line in the pile window
// fits its row. Writes sheets of all cards, the first notice and the first
// page of the pile window; with EXAMYEAR_CONTENT_SHOTS=1, every notice and
// every page (for reading them all).
#include <gtest/gtest.h>

#include <cstdlib>

#include <string>
#include <vector>

#include "engine/widgets/Label.h"
#include "engine/widgets/RichLabel.h"
#include "engine/widgets/TextLayout.h"
#include "examyear/modes/Prop_Card.h"
#include "examyear/modes/Window_Piles.h"
#include "examyear/shell/Window_Inform.h"
#include "game_panels_world.h"

namespace {

std::vector<char32_t> CodePoints(std::string_view s) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < s.size();) out.push_back(engine::DecodeUtf8(s, i));
  return out;
}

bool AllShots() {
  const char* v = std::getenv("EXAMYEAR_CONTENT_SHOTS");
  return v && std::string(v) == "1";
}

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
// A number's sign or digits, and the units that stay with it.
bool EndsNumber(char32_t c) { return IsDigit(c) || c == U'+' || c == U'-' || c == U'扣'; }
bool StartsUnitOrNumber(char32_t c) { return IsDigit(c) || c == U'分' || c == U'张' || c == U'门' || c == U'个'; }
bool IsPunctuation(char32_t c) {
  return c == U' ' || engine::IsNoLineStart(c) || engine::IsNoLineEnd(c) || c == U'…' || c == U'—' || c == U'·';
}

// What is wrong with a label's layout in its box ("" when nothing).
// `widows`: a paragraph of more than one line must not end in one character.
std::string LayoutFault(engine::Label* label, bool widows) {
  const auto& lines = label->Lines();
  const std::string& text = label->DisplayText();
  engine::Vec2 box = label->GetView()->Size();
  size_t holds = engine::LinesThatFit(1000, label->LineHeight(), label->lineSpacing, box.y);
  if (lines.size() > holds)
    return std::to_string(lines.size()) + " lines in a box that holds " + std::to_string(holds);
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string_view line(text.data() + lines[i].begin, lines[i].end - lines[i].begin);
    if (lines[i].width > box.x + 0.5f)
      return "line \"" + std::string(line) + "\" is " + std::to_string(lines[i].width) + " wide, the box " +
             std::to_string(box.x);
    bool paragraphEnd = lines[i].end >= text.size() || text[lines[i].end] == '\n';
    bool paragraphStart = i == 0 || text[lines[i - 1].end] == '\n';
    if (widows && paragraphEnd && !paragraphStart) {
      int letters = 0;
      for (char32_t c : CodePoints(line)) letters += !IsPunctuation(c);
      if (letters < 2) return "the paragraph ends in a line of its own: \"" + std::string(line) + "\"";
    }
    if (i + 1 < lines.size() && !paragraphEnd) {
      auto here = CodePoints(line);
      while (!here.empty() && here.back() == U' ') here.pop_back();
      auto next = CodePoints(std::string_view(text.data() + lines[i + 1].begin, lines[i + 1].end - lines[i + 1].begin));
      if (!here.empty() && !next.empty() && EndsNumber(here.back()) && StartsUnitOrNumber(next.front()))
        return "a number is cut from its unit between \"" + std::string(line) + "\" and the next line";
    }
  }
  return "";
}

}  // namespace

TEST(GameContentLook, EveryCardTextFitsItsCard) {
  GamePanelsWorld w;
  ASSERT_NE(w.root, nullptr);
  std::vector<CardModel> cards;
  for (auto& [id, r] : GameData::GetData<Data_Res>().Dict) cards.emplace_back(id, Enum_CardType::ResCard);
  for (auto& [id, r] : GameData::GetData<Data_Buff>().Dict) cards.emplace_back(id, Enum_CardType::BuffCard);
  for (auto& [id, r] : GameData::GetData<Data_Effect>().Dict) cards.emplace_back(id, Enum_CardType::EffectCard);

  // Sheets of 6 x 7 cards at 0.6 of their size over the whole design screen.
  constexpr int kColumns = 6, kRows = 7;
  constexpr float kScale = 0.6f;
  engine::View* layer = Project::s()->GetView()->Find("MissionParent");
  ASSERT_NE(layer, nullptr);
  for (size_t first = 0, page = 1; first < cards.size(); first += kColumns * kRows, ++page) {
    engine::View* sheet = layer->CreateChild("CardSheet");
    sheet->Rect().Stretch();
    std::vector<Prop_Card*> shown;
    for (size_t i = first; i < cards.size() && i < first + kColumns * kRows; ++i) {
      int at = static_cast<int>(i - first);
      engine::View* cell = sheet->CreateChild("Cell");
      cell->Rect().anchorMin = cell->Rect().anchorMax = {0, 1};
      cell->Rect().pivot = {0.5f, 0.5f};
      cell->Rect().sizeDelta = {1080.0f / kColumns, 1920.0f / kRows};
      cell->Rect().anchoredPosition = {1080.0f / kColumns * (at % kColumns + 0.5f), -1920.0f / kRows * (at / kColumns + 0.5f)};
      Prop_Card* card = Prop_Card::Create(cell);
      card->GetView()->Rect().localScale = {kScale, kScale, 1};
      card->SetCard(cards[i]);
      shown.push_back(card);
    }
    w.h.Step();
    for (Prop_Card* card : shown) {
      engine::Label* label = nullptr;
      switch (card->CurrentFace()) {
        case Prop_Card::FACE_RES: label = card->ref_resName.Get(); break;
        case Prop_Card::FACE_BUFF: label = card->ref_buffCaptionRich.Get(); break;
        case Prop_Card::FACE_EFFECT: label = card->ref_effectCaptionRich.Get(); break;
        default: break;
      }
      ASSERT_NE(label, nullptr) << card->ID;
      EXPECT_FALSE(label->DisplayText().empty()) << card->ID;
      std::string fault = LayoutFault(label, false);
      EXPECT_EQ(fault, "") << card->ID << ": " << label->Text();
      if (card->CurrentFace() == Prop_Card::FACE_EFFECT) {
        // Every shipped effect has a title, on one line of its own.
        engine::Label* title = card->ref_effectTitle.Get();
        ASSERT_NE(title, nullptr);
        EXPECT_FALSE(title->DisplayText().empty()) << card->ID;
        EXPECT_EQ(title->Lines().size(), 1u) << card->ID << ": " << title->Text();
      }
    }
    EXPECT_FALSE(w.h.Screenshot("content_cards_" + std::to_string(page)).empty());
    engine::View::Destroy(sheet);
    w.h.Step();
  }
}

TEST(GameContentLook, EveryNodeNoticeFitsAndEndsWell) {
  GamePanelsWorld w;
  ASSERT_NE(w.root, nullptr);
  // One window, opened once, shows each notice in turn.
  Window_Inform* win = WindowDirector::s()->Open<Window_Inform>();
  ASSERT_NE(win, nullptr);
  w.h.Advance(0.6f);
  bool first = true;
  for (auto& [id, node] : GameData::GetData<Data_TimeNode>().Dict) {
    if (node.label.empty()) continue;
    win->SetTitle(node.label.str())->SetContent(node.content.str());
    w.h.Step();
    EXPECT_EQ(LayoutFault(win->ref_title.Get(), true), "") << id << " title: " << node.label.str();
    EXPECT_EQ(win->ref_title.Get()->Lines().size(), 1u) << id << " title: " << node.label.str();
    EXPECT_EQ(LayoutFault(win->ref_content.Get(), true), "") << id << ": " << node.content.str();
    if (first || AllShots()) {
      EXPECT_FALSE(w.h.Screenshot("content_notice_" + id).empty());
    }
    first = false;
  }
}

TEST(GameContentLook, EveryBuffLineFitsThePileWindow) {
  GamePanelsWorld w;
  ASSERT_NE(w.root, nullptr);
  std::vector<std::string> buffs;
  for (auto& [id, b] : GameData::GetData<Data_Buff>().Dict) buffs.push_back(id);
  // Fifteen lines a page: the window's largest type.
  constexpr size_t kPage = 15;
  for (size_t first = 0, page = 1; first < buffs.size(); first += kPage, ++page) {
    std::vector<std::string> list(buffs.begin() + static_cast<long>(first),
                                  buffs.begin() + static_cast<long>(std::min(buffs.size(), first + kPage)));
    Window_Piles* win = WindowDirector::s()->Open<Window_Piles>();
    ASSERT_NE(win, nullptr);
    win->SetData(list);
    w.h.Advance(0.5f);
    auto items = win->Items();
    ASSERT_EQ(items.size(), list.size());
    for (size_t i = 0; i < items.size(); ++i) {
      engine::RichLabel* label = items[i]->ref_text.Get();
      ASSERT_EQ(label->Lines().size(), 1u) << list[i];
      EXPECT_LE(label->Lines()[0].width, label->GetView()->Size().x) << list[i] << ": " << label->Text();
    }
    if (page == 1 || AllShots()) {
      EXPECT_FALSE(w.h.Screenshot("content_piles_" + std::to_string(page)).empty());
    }
    WindowDirector::s()->Close<Window_Piles>(true);
    w.h.Advance(0.5f);
  }
}
