// Line breaking of the game's texts: today's rules (a number keeps its
// unit, no single last character) beside the plain greedy breaking they
// replaced, copied here as it was, over the shipped content's texts (every
// string of the data tables with a CJK character) at the widths of the game
// screen's labels. The target: the new rules no slower than 1.2 x the old.
#include <benchmark/benchmark.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/widgets/TextLayout.h"

using namespace engine;

namespace {
// The old breaking, as it stood before the rules were added.
namespace before {
bool OldNoLineStart(char32_t c) {
  static constexpr std::u32string_view kClosing =
      U"，。、；：！？）】」』》〉〕｝］’”…—～·%‰℃,.;:!?)]}>％・ー々ゝゞ";
  return kClosing.find(c) != std::u32string_view::npos;
}

bool OldNoLineEnd(char32_t c) {
  static constexpr std::u32string_view kOpening = U"（【「『《〈〔｛［‘“([{<￥$＄";
  return kOpening.find(c) != std::u32string_view::npos;
}

bool OldCanBreak(char32_t a, char32_t b) {
  if (b == ' ' || OldNoLineStart(b) || OldNoLineEnd(a)) return false;
  if (a == ' ') return true;
  return IsCjk(a) || IsCjk(b);
}

size_t TrimRight(std::string_view s, size_t begin, size_t end) {
  while (end > begin && s[end - 1] == ' ') --end;
  return end;
}
size_t SkipSpaces(std::string_view s, size_t i, size_t end) {
  while (i < end && s[i] == ' ') ++i;
  return i;
}

void WrapParagraph(std::string_view s, size_t begin, size_t end, float maxWidth, const MeasureFn& measure,
                   std::vector<TextLine>& out) {
  auto emit = [&](size_t b, size_t e) {
    size_t te = TrimRight(s, b, e);
    out.push_back({b, te, measure(s.substr(b, te - b))});
  };
  size_t lineStart = begin;
  size_t lastBreak = std::string_view::npos;  // where a new line could begin
  size_t i = begin;
  while (i < end) {
    size_t next = i;
    char32_t cp = DecodeUtf8(s, next);
    size_t te = TrimRight(s, lineStart, next);
    if (i > lineStart && measure(s.substr(lineStart, te - lineStart)) > maxWidth) {
      if (lastBreak != std::string_view::npos && lastBreak > lineStart) {
        emit(lineStart, lastBreak);
        lineStart = SkipSpaces(s, lastBreak, end);
      } else {
        // No break opportunity: cut the word between characters.
        emit(lineStart, i);
        lineStart = i;
      }
      lastBreak = std::string_view::npos;
      i = lineStart;
      continue;
    }
    if (next < end) {
      size_t after = next;
      char32_t cn = DecodeUtf8(s, after);
      if (OldCanBreak(cp, cn)) lastBreak = next;
    }
    i = next;
  }
  emit(lineStart, end);
}

std::vector<TextLine> Wrap(std::string_view text, float maxWidth, const MeasureFn& measure) {
  std::vector<TextLine> lines;
  size_t pos = 0;
  while (true) {
    size_t nl = text.find('\n', pos);
    size_t pend = nl == std::string_view::npos ? text.size() : nl;
    WrapParagraph(text, pos, pend, maxWidth, measure, lines);
    if (nl == std::string_view::npos) break;
    pos = nl + 1;
  }
  return lines;
}
}  // namespace before

// A measure of fixed cost per character, like a font's cached advances.
float Measure(std::string_view s) {
  float w = 0;
  for (size_t i = 0; i < s.size();) w += DecodeUtf8(s, i) < 0x80 ? 19.0f : 38.0f;
  return w;
}

void Collect(const nlohmann::json& j, std::vector<std::string>& out) {
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    for (unsigned char c : s)
      if (c >= 0x80) {
        out.push_back(s);
        break;
      }
  } else if (j.is_structured()) {
    for (const auto& v : j) Collect(v, out);
  }
}

const std::vector<std::string>& Texts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> out;
    for (const char* table : {"data_timenode", "data_effect", "data_buff", "data_vocab", "data_task", "data_res"}) {
      std::ifstream in(std::string(EXAMYEAR_RESOURCE_DIR) + "/GameData/" + table + ".json");
      std::stringstream ss;
      ss << in.rdbuf();
      nlohmann::json j = nlohmann::json::parse(ss.str(), nullptr, false);
      if (!j.is_discarded()) Collect(j, out);
    }
    return out;
  }();
  return texts;
}

constexpr float kWidths[] = {560, 760, 920};  // card body, effect text, notice

void BM_WrapGameTexts_Before(benchmark::State& state) {
  const auto& texts = Texts();
  for (auto _ : state)
    for (float w : kWidths)
      for (const auto& t : texts) benchmark::DoNotOptimize(before::Wrap(t, w, Measure));
  state.counters["texts"] = double(texts.size());
}
BENCHMARK(BM_WrapGameTexts_Before)->Unit(benchmark::kMillisecond);

void BM_WrapGameTexts_Rules(benchmark::State& state) {
  const auto& texts = Texts();
  for (auto _ : state)
    for (float w : kWidths)
      for (const auto& t : texts) benchmark::DoNotOptimize(WrapText(t, w, true, Measure));
  state.counters["texts"] = double(texts.size());
}
BENCHMARK(BM_WrapGameTexts_Rules)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
