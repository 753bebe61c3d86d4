// The shipped card texts tell what their rules do: every number a rule
// reads is shown by its placeholder (none typed in by hand, none for a rule
// that does not read it), and no card promises what a run never gives.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "examyear/run/GameMethod.h"
#include "run_world.h"

namespace {

// Placeholders 0-5 that a template uses ("{{" is a brace, not a placeholder).
std::set<int> Placeholders(const std::string& text) {
  std::set<int> out;
  for (size_t i = 0; i + 2 < text.size(); ++i) {
    if (text[i] == '{' && text[i + 1] == '{') {
      ++i;
      continue;
    }
    if (text[i] == '{' && text[i + 1] >= '0' && text[i + 1] <= '5' && text[i + 2] == '}') out.insert(text[i + 1] - '0');
  }
  return out;
}

// A signed number written into the template itself ("+15", "扣3", "-3").
std::string TypedSignedNumber(const std::string& text) {
  for (const std::string sign : {"+", "-", "扣"})
    for (size_t at = text.find(sign); at != std::string::npos; at = text.find(sign, at + 1)) {
      size_t end = at + sign.size();
      while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
      if (end > at + sign.size()) return text.substr(at, end - at);
    }
  return "";
}

std::string Show(const std::set<int>& s) {
  std::string out = "{";
  for (int i : s) {
    out += ' ';
    out += std::to_string(i);
  }
  return out + " }";
}

struct TextWorld : RulesWorld {
  TextWorld() {
    root->Register_Data<Data_Res>();
    root->Register_Data<Data_Vocab>();
    root->Register_Data<Data_Buff>();
    root->Register_Data<Data_Effect>();
    root->Register_Data<Data_Task>();
  }
  int32_t PileCount(std::string_view res) const {
    const Data_Res* r = GameData::GetData<Data_Res>().Dict.find(std::string(res));
    return r ? r->count : 0;
  }
};

// Placeholder numbers: 0-2 the resources a..c, 3-5 the numbers x..z.
enum : int { A = 0, B = 1, C = 2, X = 3, Y = 4, Z = 5 };

}  // namespace

TEST(DataCardText, EffectCaptionsShowTheNumbersTheirRulesRead) {
  TextWorld w;
  // The fields each effect rule reads; `typed` is the one signed number the
  // rule itself fixes and a caption may write out.
  struct Reads {
    std::set<int> fields;
    const char* typed = "";
  };
  const std::map<std::string, Reads> rules = {
      {"supply", {{Y}}},           {"profit", {{X}, "+1"}},     {"robrich", {{Y}}},
      {"helppoor", {{Y}}},         {"growodd", {{Y}}},          {"groweven", {{Y}}},
      {"oneplusbetween", {{A, B, C, X, Y}}},                    {"growthree", {{A, B, C, X}}},
      {"growall", {{X}}},          {"point", {{Y}}},            {"balence", {{X, Y}}},
      {"most", {{A, X, Y}}},       {"cardpoint", {{A, X}}},     {"task", {{X}}},
      // The item rule counts a keepsake that no score or card reads: its
      // caption shows neither the item nor the count.
      {"item", {{}}},
  };
  for (auto& [id, e] : GameData::GetData<Data_Effect>().Dict) {
    auto rule = rules.find(e.rule.str());
    ASSERT_NE(rule, rules.end()) << id << ": rule " << e.rule;
    const int32_t values[3] = {e.value_x, e.value_y, e.value_z};
    std::set<int> expected;
    for (int f : rule->second.fields)
      if (f < X || values[f - X] != 0) expected.insert(f);  // a number of 0 changes nothing and is not shown
    std::set<int> shown = Placeholders(e.caption.str());
    EXPECT_EQ(shown, expected) << id << " (" << e.rule << "): the caption shows " << Show(shown)
                               << ", the rule reads " << Show(expected) << "\n" << e.caption;
    std::string typed = TypedSignedNumber(e.caption.str());
    if (typed != rule->second.typed) {
      EXPECT_TRUE(typed.empty()) << id << ": \"" << typed << "\" is typed into the caption, not taken from the record";
    }
    std::string text = GameMethod::CardTextFormat(e.caption, e.res_a, e.res_b, e.res_c, e.value_x, e.value_y, e.value_z);
    EXPECT_EQ(text.find('{'), std::string::npos) << id << ": " << text;
    EXPECT_EQ(text.find("+-"), std::string::npos) << id << ": " << text;
  }
}

TEST(DataCardText, BuffTemplatesShowEveryFieldTheirBuffsUse) {
  TextWorld w;
  for (auto& [id, b] : GameData::GetData<Data_Buff>().Dict) {
    const Data_Vocab* vocab = GameData::GetData<Data_Vocab>().Dict.find(b.rule.str());
    ASSERT_NE(vocab, nullptr) << id;
    std::set<int> expected;
    if (b.rule == "Point1" || b.rule == "Point2" || b.rule == "Point3") {
      expected = {A, X};
      if (!b.res_b.empty()) expected.insert({B, Y});
      if (!b.res_c.empty()) expected.insert({C, Z});
    } else if (b.rule == "Combine2" || b.rule == "Combine3") {
      expected = {A, B, X};
      if (!b.res_c.empty()) expected.insert(C);
    } else if (b.rule == "MoreThan") {
      expected = {A, B, X, Y};
    } else {  // Minus, OneMinus
      expected = {A, X, Y};
    }
    std::set<int> shown = Placeholders(vocab->text.str());
    EXPECT_EQ(shown, expected) << id << " (" << b.rule << "): the template shows " << Show(shown)
                               << ", the buff uses " << Show(expected);
    const int32_t values[3] = {b.value_x, b.value_y, b.value_z};
    for (int f : shown) {
      if (f >= X) {
        EXPECT_GT(values[f - X], 0) << id << ": the card would read +" << values[f - X];
      }
    }
    EXPECT_EQ(TypedSignedNumber(vocab->text.str()), "") << b.rule << ": a number typed into the template";
  }
}

TEST(DataCardText, NoCardPromisesWhatARunNeverGives) {
  TextWorld w;
  // The attached score only goes down if some card or task takes points.
  bool attachedCanFall = false;
  for (auto& [id, e] : GameData::GetData<Data_Effect>().Dict) {
    if (e.rule == "point" || e.rule == "balence") attachedCanFall |= e.value_y < 0;
    if (e.rule == "most") attachedCanFall |= e.value_x < 0 || e.value_y < 0;
    if (e.rule == "cardpoint" || e.rule == "task") attachedCanFall |= e.value_x < 0;
  }
  for (auto& [id, t] : GameData::GetData<Data_Task>().Dict) attachedCanFall |= t.award_score < 0;

  for (auto& [id, e] : GameData::GetData<Data_Effect>().Dict) {
    if (e.rule == "balence" && !attachedCanFall) {
      EXPECT_EQ(e.value_x, 0) << id << ": it gives " << e.value_x
                              << " when the attached score is below 0, which no card or task brings about";
    }
  }
  for (auto& [id, b] : GameData::GetData<Data_Buff>().Dict) {
    if (b.condition == "tutorial") continue;  // the tutorial deals its own cards
    int32_t pile = w.PileCount(b.res_a);
    if (b.rule == "MoreThan") {
      EXPECT_LT(b.value_x, pile) << id << ": more than " << b.value_x << " cards of " << b.res_a.str() << " never happens";
    }
    if (b.rule == "Minus" || b.rule == "OneMinus") {
      EXPECT_TRUE(b.value_x > 0 && b.value_x <= pile) << id << ": a mark of " << b.value_x << " cards";
    }
  }
  for (auto& [id, t] : GameData::GetData<Data_Task>().Dict)
    EXPECT_LE(t.cond_resCount, w.PileCount(t.cond_resID)) << id;
}
