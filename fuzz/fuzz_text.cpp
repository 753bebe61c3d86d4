// Text routines fed by content and players: the rich-text parser, colour
// values, StringExtension.Format, card-text templates and timestamps. None
// may crash, hang or read out of bounds; the first byte picks the routine.
// The parse is checked against its promise: runs cover the plain text in
// order without gaps, each sprite stands on its U+FFFC, in order.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzTargets.h"
#include "engine/widgets/RichText.h"
#include "engine/widgets/TextLayout.h"
#include "examyear/net/TimeManager.h"
#include "examyear/run/GameMethod.h"
#include "examyear/util/StringExtension.h"

namespace {
void CheckRich(std::string_view markup) {
  engine::RichText rich = engine::ParseRichText(markup);
  size_t at = 0;
  for (const engine::RichRun& run : rich.runs) {
    if (run.begin != at || run.end < run.begin) throw FuzzFailure("rich-text runs leave a gap or overlap");
    at = run.end;
  }
  if (at != rich.plain.size() && !(rich.runs.empty() && rich.plain.empty()))
    throw FuzzFailure("rich-text runs do not cover the plain text");
  size_t last = 0;
  for (const engine::RichSprite& s : rich.sprites) {
    if (s.offset < last || rich.plain.compare(s.offset, engine::kObjectCharUtf8.size(), engine::kObjectCharUtf8) != 0)
      throw FuzzFailure("a sprite is not on its U+FFFC");
    if (rich.SpriteAt(s.offset) == nullptr) throw FuzzFailure("SpriteAt misses a sprite");
    last = s.offset + 1;
  }
  for (size_t i = 0; i <= rich.plain.size(); ++i) (void)rich.ColorAt(i);
}
}  // namespace

void FuzzText(const uint8_t* data, size_t size) {
  if (size == 0) return;
  std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 5) {
    case 0: CheckRich(text); break;
    case 1: (void)engine::ParseRichColor(text); break;
    case 2:
      try {  // a malformed format is refused with std::invalid_argument, as documented
        (void)StringExtension::Format(text, std::vector<std::string>{"a", "{0}", "{{", "}", "b", "c"});
      } catch (const std::invalid_argument&) {
      }
      break;
    case 3: (void)GameMethod::CheckCardTextTemplate(text); break;
    default:
      try {  // a timestamp of another length or range is refused (invalid_argument, out_of_range)
        (void)TimeManager::ConvertTimestamp(text);
      } catch (const std::logic_error&) {
      }
      break;
  }
}
