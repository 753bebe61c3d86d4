// CardTextFormat on fuzzed templates, resource ids and values, with the
// shipped resource table: bytes 0-11 the three values, then template and the
// three ids separated by NUL bytes. Well-formed UTF-8 in gives well-formed
// UTF-8 out, and the result parses as rich text.
#include <cstring>
#include <string_view>
#include <vector>

#include "FuzzTargets.h"
#include "FuzzWorld.h"
#include "engine/widgets/RichText.h"
#include "examyear/run/GameMethod.h"

void FuzzCardText(const uint8_t* data, size_t size) {
  if (size < 12) return;
  int32_t values[3];
  std::memcpy(values, data, sizeof values);
  std::string_view rest(reinterpret_cast<const char*>(data) + 12, size - 12);
  std::vector<std::string_view> parts;
  for (size_t i = 0; i < 3; ++i) {
    size_t nul = rest.find('\0');
    if (nul == std::string_view::npos) break;
    parts.push_back(rest.substr(0, nul));
    rest.remove_prefix(nul + 1);
  }
  parts.push_back(rest);
  parts.resize(4);
  FuzzWorld world;
  world.Shipped<Data_Res>();
  const std::string out = GameMethod::CardTextFormat(parts[0], parts[1], parts[2], parts[3], values[0], values[1], values[2]);
  if (FuzzIsUtf8(parts[0]) && !FuzzIsUtf8(out)) throw FuzzFailure("card text of a UTF-8 template is not UTF-8");
  (void)engine::ParseRichText(out);
}
