#!/usr/bin/env bash
# Runs the same benchmark programs of two release builds in turn, in one
# session, so a change is measured against the build before it on the same
# machine at the same moment:
#   bench/side_by_side.sh BEFORE_BUILD AFTER_BUILD [ROUNDS] [PROGRAM...]
# BEFORE_BUILD and AFTER_BUILD are build folders (build/release of two
# checkouts). Each round runs every program once in each build, alternating
# which goes first, pinned to one core. Programs default to the frame and
# run benchmarks; their output goes to stdout with a header per run.
set -euo pipefail
before="$1"; after="$2"; rounds="${3:-3}"; shift 3 || shift $#
programs=("$@")
[ ${#programs[@]} -gt 0 ] || programs=(game_run_bench game_pick_bench engine_frame_bench)
core="${BENCH_CORE:-2}"
for ((r = 1; r <= rounds; r++)); do
  for p in "${programs[@]}"; do
    order=("$before" "$after")
    ((r % 2 == 0)) && order=("$after" "$before")
    for b in "${order[@]}"; do
      echo "=== round $r: $p in $b"
      taskset -c "$core" "$b/bench/$p" --benchmark_format=console 2>/dev/null | grep -E "^(BM_|[-]{3})" || true
    done
  done
done
