#pragma once
// Resolves a resource path without extension ("Audios/Sound/Click") to a
// file: the generated resource folder is searched first, then the authored
// one, trying each extension in order. Empty when nothing exists.
#include <filesystem>
#include <initializer_list>
#include <string_view>

namespace engine {
std::filesystem::path ResolveResourceFile(std::string_view resourcePath,
                                          std::initializer_list<std::string_view> extensions);
}  // namespace engine
