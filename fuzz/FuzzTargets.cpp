/*
 * Looks fuzz targets up by name in a constant table and gives their bodies three shared services.
 * The keep-worlds flag is plain process state, so it has to be set before a body reads it. Shipped
 * table texts are cached under a mutex, and the UTF-8 check keeps no state.
 */
#include "FuzzTargets.h"

#include <array>
#include <map>
#include <mutex>

#include "engine/platform/Platform.h"
#include "examyear/data/ResourcePaths.h"

namespace {
constexpr std::array kTargets{
    FuzzTarget{"fuzz_save", FuzzSave},
    FuzzTarget{"fuzz_tables", FuzzTables},
    FuzzTarget{"fuzz_content", FuzzContent},
    FuzzTarget{"fuzz_resource_path", FuzzResourcePath},
    FuzzTarget{"fuzz_text", FuzzText},
    FuzzTarget{"fuzz_layout", FuzzLayout},
    FuzzTarget{"fuzz_card_text", FuzzCardText},
    FuzzTarget{"fuzz_web", FuzzWeb},
    FuzzTarget{"fuzz_name_input", FuzzNameInput},
};
}  // namespace

namespace {
bool g_keepWorlds = false;
}  // namespace

void FuzzSetKeepWorlds(bool keep) { g_keepWorlds = keep; }
bool FuzzKeepWorlds() { return g_keepWorlds; }

std::span<const FuzzTarget> FuzzTargets() { return kTargets; }

const FuzzTarget* FindFuzzTarget(std::string_view name) {
  for (const FuzzTarget& t : kTargets)
    if (t.name == name) return &t;
  return nullptr;
}

std::string_view FuzzShippedTable(std::string_view table) {
  static std::mutex mutex;
  static std::map<std::string, std::string, std::less<>> texts;
  std::lock_guard<std::mutex> lock(mutex);
  auto it = texts.find(table);
  if (it == texts.end()) {
    std::string path = ResourcePaths::Resolve("GameData/" + std::string(table), ".json").string();
    auto text = path.empty() ? std::nullopt : engine::Platform::ReadFile(path);
    // A failed read is stored as an empty text too, so it is not tried again.
    it = texts.emplace(std::string(table), text ? *text : std::string()).first;
  }
  // The view outlives the lock because map nodes stay put on later inserts and no entry is erased.
  return it->second;
}

bool FuzzIsUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    // Lead byte 0xE4 gives 3, since 0xE4 >> 4 is 14; a stray continuation byte such as 0x80 gives
    // 0 and is refused.
    size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    char32_t cp = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    for (size_t k = 1; k < n; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3F);
    }
    // Indexed by sequence length: C0 80 decodes to 0, below kMin[2], so it is refused as overlong.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += n;
  }
  return true;
}
