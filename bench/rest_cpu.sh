#!/usr/bin/env bash
# Idle CPU and memory of the program at rest in a window, side by side with
# the SDL2 clear-only loop (bench/ref/clear_loop.cpp), one after the other in
# one session, under Xvfb (OpenGL on Mesa llvmpipe):
#   xvfb-run -a -s "-screen 0 1080x1920x24" bench/rest_cpu.sh BUILD [ROUNDS]
# Each run settles for 4 s, then its user + system CPU over 5 s is read from
# /proc/PID/stat: "cpu" is the share of one core. VmRSS / VmHWM are the
# resident memory at that moment and its peak.
set -euo pipefail
build="$1"; rounds="${2:-3}"
measure() {
  "$@" >/dev/null 2>&1 &
  local pid=$! hz t0 t1 s0 s1
  hz=$(getconf CLK_TCK)
  sleep 4
  t0=$(awk '{print $14 + $15}' "/proc/$pid/stat"); s0=$(date +%s.%N)
  sleep 5
  t1=$(awk '{print $14 + $15}' "/proc/$pid/stat"); s1=$(date +%s.%N)
  local mem
  mem=$(grep -E "VmRSS|VmHWM" "/proc/$pid/status" | tr -s ' \t' ' ' | tr '\n' ' ')
  kill "$pid"; wait "$pid" 2>/dev/null || true
  awk -v a="$t0" -v b="$t1" -v hz="$hz" -v s="$s0" -v e="$s1" -v m="$mem" 'BEGIN { printf "cpu %.3f  %s\n", (b - a) / hz / (e - s), m }'
}
for ((r = 1; r <= rounds; r++)); do
  echo "round $r: examyear $(measure "$build/examyear")"
  echo "round $r: ref_clear_loop $(measure "$build/bench/ref_clear_loop")"
done
