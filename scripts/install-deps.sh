#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need.
# Skips apt-get when everything is already present.
set -euo pipefail
pkgs=(build-essential cmake ninja-build pkg-config
      libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
      libcurl4-openssl-dev libssl-dev nlohmann-json3-dev libsimdjson-dev
      libgtest-dev libgmock-dev libbenchmark-dev
      libimgui-dev  # the debug console (Dear ImGui 1.86 and its SDL backend)
      libcpp-httplib-dev  # tests only: a loopback web server
      clang libclang-rt-dev  # the libFuzzer targets (fuzz preset): compiler and its fuzzer/sanitizer runtimes
      fonts-noto-cjk xdg-utils
      xvfb xauth)  # xvfb: look at the windowed program without a display
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
