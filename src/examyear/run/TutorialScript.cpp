/*
 * Supplies the tutorial's fixed card lists, views and record ids, so its course does not depend on
 * random draws.
 */
#include "examyear/run/TutorialScript.h"

#include "examyear/run/GameMethod.h"

namespace {
// Pads to two digits: "BT_2_" with 6 gives "BT_2_01" to "BT_2_06".
std::vector<std::string> Numbered(const char* prefix, int count) {
  std::vector<std::string> ids;
  for (int i = 1; i <= count; ++i) ids.push_back(std::string(prefix) + (i < 10 ? "0" : "") + std::to_string(i));
  return ids;
}
}  // namespace

std::vector<std::string> TutorialScript::ListIds(int n) {
  switch (n) {
    case 1: return {"Res_0001", "Res_0002", "Res_0003"};
    case 2: return Numbered("BT_2_", 6);
    // Repeated ids are separate entries, two of each resource.
    case 3: return {"Res_0001", "Res_0001", "Res_0002", "Res_0002", "Res_0003", "Res_0003"};
    case 4: return Numbered("BT_5_", 4);
    case 5: return Numbered("BT_4_", 6);
    // An unknown list number gives an empty list, not an error.
    default: return {};
  }
}

// The result points into Views, so the caller must not free it; null means no view has that mode.
const TutorialScript::View* TutorialScript::FindView(std::string_view modeID) {
  for (const View& v : Views)
    if (v.modeID == modeID) return &v;
  return nullptr;
}

// Tutorial nodes share the run's table, so n is shifted by TNODE_DISTANCE before the id is built.
std::string TutorialScript::NodeRecordId(int n) { return GameMethod::Pad4("Tnode_", n + TNODE_DISTANCE); }

std::vector<std::string> TutorialScript::ResourceIds() {
  std::vector<std::string> ids;
  for (int i = 1; i <= RESOURCE_COUNT; ++i) ids.push_back(GameMethod::Pad4("Res_", i));
  return ids;
}
