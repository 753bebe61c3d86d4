/*
 * Exercises the log and the random number generator through their static calls. The log tests
 * watch two outputs at once: Log::Capture objects, which receive each written line, and stderr,
 * where repeated lines are folded into a count. What was printed last carries over from one test
 * to the next, so a test that reads stderr flushes the log before it starts to capture, and ends
 * the run of repeats with a flush or a frame step before it compares. The random test reseeds the
 * shared generator and probes half-open ranges out to the limits of the integer types.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/testing/Harness.h"

using namespace engine;

// Captures nest without hiding lines from each other: the error written while the inner one is
// open is still counted by the outer one after the inner one is gone. Quiet is global state, so it
// is switched off again at the end for the tests that read stderr.
TEST(Log, CaptureRecordsLevelsAndNests) {
  Log::SetQuiet(true);
  Log::Capture outer;
  Log::Warning("[A.B] first");
  {
    Log::Capture inner;
    Log::Error("[A.C] second");
    EXPECT_EQ(inner.Lines().size(), 1u);
    EXPECT_TRUE(inner.Contains(LogLevel::Error, "second"));
    EXPECT_FALSE(inner.Contains("first"));
  }
  EXPECT_EQ(outer.Count(LogLevel::Warning), 1u);
  EXPECT_EQ(outer.Count(LogLevel::Error), 1u);
  Log::SetQuiet(false);
}

TEST(Log, TerminalShowsMarkupAsColoursOrPlainText) {
  struct Case {
    const char* text;
    const char* plain;
    const char* coloured;
  };
  // A colour tag becomes an escape sequence, and #FF0000 gives the same code 31 as red. A link tag
  // leaves only its text in both modes. A colour left open is still reset at the end, or it would
  // tint whatever the terminal shows next.
  const Case cases[] = {
      {"File # <color=yellow>save.json</color> is Loaded.", "File # save.json is Loaded.",
       "File # \x1b[33msave.json\x1b[0m is Loaded."},
      {"<color=#FF0000>bad</color>", "bad", "\x1b[31mbad\x1b[0m"},
      {"(at <a href=\"/x/Savefile\" line=\"-1\">/x/Savefile/s.json</a>)", "(at /x/Savefile/s.json)",
       "(at /x/Savefile/s.json)"},
      {"<color=red>open to the end", "open to the end", "\x1b[31mopen to the end\x1b[0m"},
      {"a < b and <b>bold</b>", "a < b and <b>bold</b>", "a < b and <b>bold</b>"},  // not log markup
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Log::ForTerminal(c.text, false), c.plain) << c.text;
    EXPECT_EQ(Log::ForTerminal(c.text, true), c.coloured) << c.text;
  }
}

TEST(Log, ALineRepeatedRightAwayPrintsOnceWithACount) {
  // Ends any run of repeats left by an earlier test, whose count would otherwise land in the
  // captured text.
  Log::Flush();
  ::testing::internal::CaptureStderr();
  Log::Capture capture;
  // The first copy prints at once and the other 84 are only counted. The count comes out when a
  // different line arrives, here "next", whose own single repeat is released by the flush.
  for (int i = 0; i < 85; ++i) Log::Warning("[Card.Look] no sprite");
  Log::Info("next");
  Log::Info("next");
  Log::Flush();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err,
            "warning: [Card.Look] no sprite\nwarning: (the line above 84 more times)\n"
            "info: next\ninfo: (the line above 1 more time)\n");
  EXPECT_EQ(capture.Count(LogLevel::Warning), 85u);  // captures keep every line
}

// Inside a fold (a frame) every distinct line prints once where it first
// came, counted, whatever came between its copies; an error prints at once.
TEST(Log, LinesRepeatedInAFoldPrintOnceWithACount) {
  struct Step {
    char op;  // 'i' info, 'w' warning, 'e' error, '(' open a fold, ')' close one
    const char* text;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    const char* printed;
  };
  // In the error case the two held copies of A come out before E and counting starts afresh, so
  // the A after E prints as its own line. In the last case the second fold holds a single A equal
  // to the last line printed, so it becomes "1 more time", released just before B.
  const Case cases[] = {
      {"interleaved copies fold",
       {{'(', ""}, {'w', "A"}, {'w', "B"}, {'w', "A"}, {'w', "A"}, {'i', "C"}, {'w', "B"}, {')', ""}},
       "warning: A (\u00d73)\nwarning: B (\u00d72)\ninfo: C\n"},
      {"the same text at two levels is two lines",
       {{'(', ""}, {'i', "X"}, {'w', "X"}, {'i', "X"}, {')', ""}},
       "info: X (\u00d72)\nwarning: X\n"},
      {"an error prints at once, after what was held",
       {{'(', ""}, {'w', "A"}, {'w', "A"}, {'e', "E"}, {'w', "A"}, {')', ""}},
       "warning: A (\u00d72)\nerror: E\nwarning: A\n"},
      {"an inner fold prints nothing; the outer one folds both",
       {{'(', ""}, {'w', "A"}, {'(', ""}, {'w', "A"}, {')', ""}, {'w', "B"}, {')', ""}},
       "warning: A (\u00d72)\nwarning: B\n"},
      {"a line each frame folds with the frame before",
       {{'(', ""}, {'w', "A"}, {'w', "A"}, {')', ""}, {'(', ""}, {'w', "A"}, {')', ""}, {'w', "B"}},
       "warning: A (\u00d72)\nwarning: (the line above 1 more time)\nwarning: B\n"},
  };
  for (const Case& c : cases) {
    Log::Info(c.name);  // the case's lines do not follow the last case's
    Log::Flush();
    ::testing::internal::CaptureStderr();
    Log::Capture capture;
    // Used as a stack: creating a Fold opens it and pop_back destroys the innermost one, which
    // closes it.
    std::vector<std::unique_ptr<Log::Fold>> open;
    for (const Step& s : c.steps) {
      switch (s.op) {
        case '(': open.push_back(std::make_unique<Log::Fold>()); break;
        case ')': open.pop_back(); break;
        case 'i': Log::Info(s.text); break;
        case 'w': Log::Warning(s.text); break;
        case 'e': Log::Error(s.text); break;
      }
    }
    Log::Flush();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.printed) << c.name;
    size_t written = 0;
    for (const Step& s : c.steps) written += s.op != '(' && s.op != ')';
    EXPECT_EQ(capture.Lines().size(), written) << c.name << ": captures keep every line";
  }
}

// The app's frame is a fold: a warning written three times in one frame,
// with another line between, prints once.
TEST(Log, AFramesRepeatedWarningPrintsOnce) {
  engine::testing::Harness h;
  ASSERT_TRUE(h.Boot());
  // A frame before the service is added, so that the first frame's own lines stay out of the
  // capture.
  h.Step();
  int frames = 0;
  h.GetApp().AddFrameService("noisy", [&frames] {
    if (frames++ > 0) return;
    for (int i = 0; i < 3; ++i) {
      Log::Warning("[Noisy.Update] no sprite");
      Log::Info("[Noisy.Update] between");
    }
  });
  Log::Flush();
  ::testing::internal::CaptureStderr();
  // No flush follows, so the step itself must close its fold and print the counts.
  h.Step();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "warning: [Noisy.Update] no sprite (\u00d73)\ninfo: [Noisy.Update] between (\u00d73)\n");
  // The service holds a reference to the local counter, so it must go before the test returns.
  h.GetApp().RemoveFrameService("noisy");
}

TEST(Random, RangeIsHalfOpenAndSeedable) {
  Random::Seed(7);
  bool sawMin = false;
  for (int i = 0; i < 2000; ++i) {
    int v = Random::Range(3, 6);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 6);
    sawMin |= v == 3;
  }
  EXPECT_TRUE(sawMin);
  // An empty range gives its lower bound.
  EXPECT_EQ(Random::Range(5, 5), 5);
  // The widest ranges: no bound overflows.
  for (int i = 0; i < 200; ++i) {
    // The width of this range is 2^32 - 1, which does not fit in an int; the 64-bit one below has
    // the same problem with int64_t.
    int wide = Random::Range(INT_MIN, INT_MAX);
    EXPECT_LT(wide, INT_MAX);
    int64_t wider = Random::Range64(INT64_MIN, INT64_MAX);
    EXPECT_LT(wider, INT64_MAX);
  }
  EXPECT_EQ(Random::Range(INT_MAX - 1, INT_MAX), INT_MAX - 1);
  EXPECT_EQ(Random::Range(INT_MIN, INT_MIN + 1), INT_MIN);
  Random::Seed(42);
  int a = Random::Range(0, 1000000);
  Random::Seed(42);
  EXPECT_EQ(Random::Range(0, 1000000), a);
}
