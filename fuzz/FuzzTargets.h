#pragma once
// The fuzz targets' bodies as plain functions, so that the libFuzzer
// programs (preset "fuzz", FuzzMain.cpp) and the ordinary regression test
// (tests/game/fuzz_regressions_test.cpp, built with GCC in the release and
// asan presets) run the same code on the same bytes.
//
// A body returns for every input it accepts or refuses the documented way;
// a broken property throws FuzzFailure, which libFuzzer reports as a crash
// (an uncaught exception) and the replay test as a failure naming the file.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

struct FuzzFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct FuzzTarget {
  std::string_view name;  // the program's name and its folder in fuzz/regressions
  void (*run)(const uint8_t* data, size_t size);
};

// Every target, in the order tools/reliability.sh runs them.
std::span<const FuzzTarget> FuzzTargets();
// The target of that name; nullptr when there is none.
const FuzzTarget* FindFuzzTarget(std::string_view name);

// Inputs larger than this are skipped (depth and size faults are reachable well below it).
inline constexpr size_t kFuzzMaxInput = 1 << 20;

void FuzzSave(const uint8_t* data, size_t size);
void FuzzTables(const uint8_t* data, size_t size);
void FuzzContent(const uint8_t* data, size_t size);
void FuzzResourcePath(const uint8_t* data, size_t size);
void FuzzText(const uint8_t* data, size_t size);
void FuzzLayout(const uint8_t* data, size_t size);
void FuzzCardText(const uint8_t* data, size_t size);
void FuzzWeb(const uint8_t* data, size_t size);
void FuzzNameInput(const uint8_t* data, size_t size);

// The libFuzzer programs keep a body's costly world (a booted engine) from
// one input to the next; the replay test, which runs bodies between other
// tests, has each input make and drop its own. Off unless set.
void FuzzSetKeepWorlds(bool keep);
bool FuzzKeepWorlds();

// Shared by the bodies: a shipped table's text ("" when it cannot be read),
// read once per process.
std::string_view FuzzShippedTable(std::string_view table);
// Is s well-formed UTF-8 (no overlongs, surrogates or code points past U+10FFFF)?
bool FuzzIsUtf8(std::string_view s);
