/*
 * Takes log lines from the engine's threads, copies them to the live captures and prints them to
 * stderr with repeats collapsed. Write records a line first, then passes it to Emit or, while a
 * fold is open, adds it to the held list that ReleaseHeld later feeds to Emit. Emit compares the
 * line with the one printed last and translates the markup only when it prints. The helpers that
 * touch g_state take no lock: the public functions lock once and call them. The mutex is not
 * recursive, so calling Write or Flush from a helper would deadlock.
 */
#include "engine/log/Log.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

namespace engine::Log {
namespace {
// The captures now alive, not owned: a Capture adds its own address when built and removes it when
// destroyed. Read and changed only under g_state.lock.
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

// The ANSI colour nearest to a markup colour (name or #RRGGBB[AA]).
const char* Ansi(std::string_view c) {
  // A channel above 127 sets one bit: red 1, green 2, blue 4. "#FF8000" has red 255 and green 128,
  // so code is 3 and the result yellow. Alpha digits are not read.
  if (!c.empty() && c[0] == '#' && c.size() >= 7) {
    auto hex = [&](size_t at) { return std::strtol(std::string(c.substr(at, 2)).c_str(), nullptr, 16); };
    const long r = hex(1), g = hex(3), b = hex(5);
    const int code = (r > 127 ? 1 : 0) | (g > 127 ? 2 : 0) | (b > 127 ? 4 : 0);
    static const char* kCodes[8] = {"\x1b[90m", "\x1b[31m", "\x1b[32m", "\x1b[33m",
                                    "\x1b[34m", "\x1b[35m", "\x1b[36m", "\x1b[37m"};
    return kCodes[code];
  }
  struct Named {
    std::string_view name;
    const char* code;
  };
  static constexpr Named kNamed[] = {{"red", "\x1b[31m"},    {"green", "\x1b[32m"},  {"yellow", "\x1b[33m"},
                                     {"blue", "\x1b[34m"},   {"magenta", "\x1b[35m"}, {"cyan", "\x1b[36m"},
                                     {"white", "\x1b[37m"},  {"black", "\x1b[90m"},   {"orange", "\x1b[33m"},
                                     {"grey", "\x1b[90m"},   {"gray", "\x1b[90m"}};
  std::string lower(c);
  for (char& ch : lower) ch = char(std::tolower(static_cast<unsigned char>(ch)));
  for (const Named& n : kNamed)
    if (lower == n.name) return n.code;
  // An unknown name, or an empty one, is shown in bold.
  return "\x1b[1m";
}

bool StderrIsTerminal() {
  // Asked once and kept. NO_COLOR turns colours off by being set at all, even to an empty value.
  static const bool tty = isatty(STDERR_FILENO) == 1 && !std::getenv("NO_COLOR");
  return tty;
}

// The line printed last and how often it came again since; the lines held
// by the folds open. One lock over all of it: workers log too.
struct Repeat {
  LogLevel level = LogLevel::Info;
  std::string text;
  size_t again = 0;
};
struct Held {
  LogLevel level;
  std::string text;
  size_t count;
};
struct State {
  std::mutex lock;
  Repeat last;
  int folds = 0;
  std::vector<Held> held;                           // in order of first writing
  std::unordered_map<std::string, size_t> heldAt;  // level and text -> index in held
};
State g_state;  // before g_flushAtExit, so it outlives it

// A line written four times in a row was printed once and has again == 3, so this reports 3 more
// times. last keeps its text, so further copies start a new count.
void PrintRepeats() {
  Repeat& last = g_state.last;
  if (last.again == 0) return;
  std::fprintf(stderr, "%s: (the line above %zu more time%s)\n", Prefix(last.level), last.again,
               last.again == 1 ? "" : "s");
  last.again = 0;
}

// Prints a line that came count times, or counts it when it is the line
// printed last.
void Emit(LogLevel level, std::string_view text, size_t count) {
  Repeat& last = g_state.last;
  // The text is compared as written, markup included. Empty lines are printed each time; without
  // that test a first empty Info line would match the initial, empty Repeat and be counted as a
  // repeat of a line that was not printed.
  if (level == last.level && text == last.text && !text.empty()) {
    last.again += count;
    return;
  }
  // Must come before last is overwritten: the pending count belongs to the old line.
  PrintRepeats();
  last.level = level;
  last.text.assign(text);
  const std::string shown = ForTerminal(text, StderrIsTerminal());
  if (count > 1)
    std::fprintf(stderr, "%s: %s (\u00d7%zu)\n", Prefix(level), shown.c_str(), count);
  else
    std::fprintf(stderr, "%s: %s\n", Prefix(level), shown.c_str());
}

void ReleaseHeld() {
  // Both members are emptied together because heldAt stores indexes into held; a key left behind
  // would lead to a wrong entry or past the end.
  std::vector<Held> held = std::move(g_state.held);
  g_state.held.clear();
  g_state.heldAt.clear();
  for (const Held& h : held) Emit(h.level, h.text, h.count);
}

struct FlushAtExit {
  ~FlushAtExit() {
    std::lock_guard<std::mutex> guard(g_state.lock);
    ReleaseHeld();
    PrintRepeats();
  }
} g_flushAtExit;
}  // namespace

std::string ForTerminal(std::string_view text, bool colours) {
  std::string out;
  out.reserve(text.size());
  int open = 0;  // colour tags open
  size_t i = 0;
  auto starts = [&](std::string_view tag) { return text.substr(i, tag.size()) == tag; };
  while (i < text.size()) {
    if (text[i] == '<') {
      const size_t close = text.find('>', i);
      if (close != std::string_view::npos) {
        std::string_view tag = text.substr(i, close + 1 - i);
        if (starts("<color=")) {
          // Drops the 7 characters of "<color=" and the final '>': "<color=red>" has 11
          // characters, so 3 remain from position 7.
          std::string_view value = tag.substr(7, tag.size() - 8);
          if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
          if (colours) out += Ansi(value);
          ++open;
          i = close + 1;
          continue;
        }
        if (starts("</color>")) {
          if (open > 0) --open;
          if (colours) out += "\x1b[0m";
          i = close + 1;
          continue;
        }
        if (starts("<a ") || starts("</a>")) {
          i = close + 1;
          continue;
        }
      }
    }
    // Ordinary characters get here, and so does a '<' that starts no known tag or has no '>' after
    // it: "a < b" stays as written.
    out += text[i];
    ++i;
  }
  // A tag left open must not colour the lines that follow.
  if (colours && open > 0) out += "\x1b[0m";
  return out;
}

void Flush() {
  std::lock_guard<std::mutex> guard(g_state.lock);
  ReleaseHeld();
  PrintRepeats();
}

void Write(LogLevel level, std::string_view text) {
  std::lock_guard<std::mutex> guard(g_state.lock);
  // Comes before the quiet test and the folding, so a capture gets each copy of a line as it is
  // written.
  for (Capture* c : Captures()) c->m_lines.push_back({level, std::string(text)});
  if (g_quiet) return;
  if (g_state.folds == 0) {
    Emit(level, text, 1);
    return;
  }
  if (level == LogLevel::Error) {
    ReleaseHeld();
    Emit(level, text, 1);
    return;
  }
  // The level leads as a digit, so the same text as information (0) and as a warning (1) makes two
  // entries.
  std::string key(1, char('0' + int(level)));
  key += text;
  auto [at, added] = g_state.heldAt.try_emplace(std::move(key), g_state.held.size());
  if (added)
    g_state.held.push_back({level, std::string(text), 1});
  else
    ++g_state.held[at->second].count;
}

Fold::Fold() {
  std::lock_guard<std::mutex> guard(g_state.lock);
  ++g_state.folds;
}

Fold::~Fold() {
  std::lock_guard<std::mutex> guard(g_state.lock);
  // One count serves the whole program: while one thread has a fold open, information and warnings
  // from other threads are held too.
  if (--g_state.folds == 0) ReleaseHeld();
}

void Info(std::string_view text) { Write(LogLevel::Info, text); }
void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Error(std::string_view text) { Write(LogLevel::Error, text); }
void SetQuiet(bool quiet) {
  std::lock_guard<std::mutex> guard(g_state.lock);
  // Lines written before the switch are still printed, also when quiet is being turned on.
  ReleaseHeld();
  PrintRepeats();
  g_quiet = quiet;
}

Capture::Capture() {
  std::lock_guard<std::mutex> guard(g_state.lock);
  Captures().push_back(this);
}
Capture::~Capture() {
  std::lock_guard<std::mutex> guard(g_state.lock);
  auto& v = Captures();
  // Removal goes by address, so captures may end in any order.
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
