// Text routines fed by content and players: the rich-text parser, colour
// values, StringExtension.Format, card-text templates and timestamps. None
// may crash, hang or read out of bounds; the first byte picks the routine.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/widgets/RichText.h"
#include "examyear/net/TimeManager.h"
#include "examyear/run/GameMethod.h"
#include "examyear/util/StringExtension.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 5) {
    case 0: (void)engine::ParseRichText(text); break;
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
  return 0;
}
