#include "engine/log/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine::Log {
namespace {
std::vector<Capture*>& Captures() {
  static std::vector<Capture*> captures;
  return captures;
}
bool g_quiet = false;
const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "";
}
}  // namespace

void Write(LogLevel level, std::string_view text) {
  for (Capture* c : Captures()) c->m_lines.push_back({level, std::string(text)});
  if (!g_quiet) std::fprintf(stderr, "%s: %.*s\n", Prefix(level), int(text.size()), text.data());
}

void Info(std::string_view text) { Write(LogLevel::Info, text); }
void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Error(std::string_view text) { Write(LogLevel::Error, text); }
void SetQuiet(bool quiet) { g_quiet = quiet; }

Capture::Capture() { Captures().push_back(this); }
Capture::~Capture() {
  auto& v = Captures();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}
bool Capture::Contains(std::string_view text) const {
  return std::any_of(m_lines.begin(), m_lines.end(),
                     [&](const LogLine& l) { return l.text.find(text) != std::string::npos; });
}
bool Capture::Contains(LogLevel level, std::string_view text) const {
  return std::any_of(m_lines.begin(), m_lines.end(), [&](const LogLine& l) {
    return l.level == level && l.text.find(text) != std::string::npos;
  });
}
size_t Capture::Count(LogLevel level) const {
  return size_t(std::count_if(m_lines.begin(), m_lines.end(),
                              [&](const LogLine& l) { return l.level == level; }));
}

}  // namespace engine::Log
