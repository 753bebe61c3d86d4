#!/usr/bin/env bash
# Builds the release program and starts it: in a window when a display is
# available, otherwise headless (dummy video and audio), where it lets
# five seconds of game time pass and writes a screenshot of its last frame.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target examyear
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/release/examyear "$@"
else
  mkdir -p out
  echo "No display found: running headless; the last frame is written to out/headless.png"
  exec build/release/examyear --headless --frames 300 --screenshot out/headless.png "$@"
fi
