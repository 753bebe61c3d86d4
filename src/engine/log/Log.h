#pragma once
// Diagnostics in three levels. Lines go to stderr; a Capture, while it
// lives, also records every line so tests can read what was logged.
//
// Game code tags its lines with the class and operation in square brackets,
// e.g. Log::Warning("[Controller_Game.DealCard] card.Count == 0.").
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

namespace Log {
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);

// Quiet mode keeps lines off stderr (captures still record them).
void SetQuiet(bool quiet);

// The in-game log's markup as stderr shows it: <color=NAME|#RRGGBB>..</color>
// becomes a terminal colour when colours is set and plain text otherwise;
// <a href=..>TEXT</a> becomes TEXT (the editor link is no use there).
// Lines go through this on their way to stderr (colours when it is a
// terminal); captures record the text as written.
std::string ForTerminal(std::string_view text, bool colours);

// A line written again right after itself is not printed again: the count
// is printed once a different line comes, or at Flush (the app flushes when
// it shuts down; the program's exit flushes too).
void Flush();

// While a Fold lives (the app keeps one over each frame), information and
// warning lines are held; when the outermost one ends, each distinct line is
// printed once, where it first came, with " (×N)" when it came N times, so
// a warning repeated in a frame is one line even with others between its
// copies. An error is printed at once, after the lines held before it (what
// follows an error may be a crash). Folds nest; Flush prints what is held.
class Fold {
 public:
  Fold();
  ~Fold();
  Fold(const Fold&) = delete;
  Fold& operator=(const Fold&) = delete;
};

// Records every line written while it is alive. Captures nest: each one
// sees the lines written during its own lifetime.
class Capture {
 public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  const std::vector<LogLine>& Lines() const { return m_lines; }
  // True when some line of the level (any level if omitted) contains text.
  bool Contains(std::string_view text) const;
  bool Contains(LogLevel level, std::string_view text) const;
  size_t Count(LogLevel level) const;
  void Clear() { m_lines.clear(); }

 private:
  friend void Write(LogLevel, std::string_view);
  std::vector<LogLine> m_lines;
};
}  // namespace Log

}  // namespace engine
