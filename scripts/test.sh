#!/usr/bin/env bash
# Builds everything (release preset) and runs the whole test suite.
# With the argument "asan" it does the same under AddressSanitizer and
# UndefinedBehaviorSanitizer. Warnings fail the build (EXAMYEAR_WERROR).
# With "fuzz" it builds the libFuzzer targets (clang, preset fuzz) and runs
# each for 30 s, side by side (tools/reliability.sh fuzz --short); a crash
# fails the run and is kept in fuzz/regressions/.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
scripts/install-deps.sh
if [ "$preset" = fuzz ]; then
  tools/reliability.sh fuzz --short
  exit
fi
cmake --preset "$preset" -DEXAMYEAR_WERROR=ON >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset"
