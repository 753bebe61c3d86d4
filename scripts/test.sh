#!/usr/bin/env bash
# Builds everything (release preset) and runs the whole test suite.
# With the argument "asan" it does the same under AddressSanitizer and
# UndefinedBehaviorSanitizer. Warnings fail the build (EXAMYEAR_WERROR).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
scripts/install-deps.sh
cmake --preset "$preset" -DEXAMYEAR_WERROR=ON >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset"
