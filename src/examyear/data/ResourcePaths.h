#pragma once
// Where resources live on disk. A resource path has no extension
// ("GameData/data_res"); it is looked for under the authored root first and
// then under the generated root (files that tools write at build time).
//
// - Authored root: the environment variable EXAMYEAR_RESOURCES when set and
//   not empty (tests point it at broken copies), else EXAMYEAR_RESOURCE_DIR.
// - Generated root: EXAMYEAR_GENERATED_DIR.
// Paths that are absolute or climb out with ".." resolve to nothing.
#include <filesystem>
#include <string_view>

namespace ResourcePaths {
std::filesystem::path AuthoredRoot();
std::filesystem::path GeneratedRoot();
// The same roots as text, with no path object built (the table loader asks
// for them once a table); valid until the environment changes.
std::string_view AuthoredRootText();
std::string_view GeneratedRootText();
// The first existing file for the resource path with the extension; empty
// when none exists.
std::filesystem::path Resolve(std::string_view resourcePath, std::string_view extension);
}  // namespace ResourcePaths
