#pragma once
// Resource folders of the screen kinds and of the data tables.
#include <string_view>

namespace GamePath {
inline constexpr std::string_view MissionPath = "Prefabs/Missions/";
inline constexpr std::string_view FixedPath = "Prefabs/Fixeds/";
inline constexpr std::string_view WindowPath = "Prefabs/Windows/";
inline constexpr std::string_view OverlayPath = "Prefabs/Overlays/";
inline constexpr std::string_view DatafilePath = "GameData/";
}  // namespace GamePath
