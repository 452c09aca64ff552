#!/usr/bin/env bash
# Installs what the project needs, builds it into build/, then plays or tests.
#   scripts/setup.sh play [game flags...]   build and start the game in a window
#   scripts/setup.sh test                   build and run every test
#   scripts/setup.sh build                  build only
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libfontconfig-dev fonts-wqy-microhei fonts-dejavu-core
  libbox2d-dev nlohmann-json3-dev libpcre2-dev libcurl4-openssl-dev
  librsvg2-bin googletest libgtest-dev libbenchmark-dev
  clang-format cppcheck xvfb xdotool xauth
)

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q </dev/null
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
    "${missing[@]}" </dev/null
}

build() {
  cmake -S . -B build -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null
  cmake --build build -j"$(nproc)"
}

mode="${1:-play}"
[ $# -gt 0 ] && shift
install_packages
build
case "$mode" in
  play) exec build/claimdesk "$@" ;;
  test) cd build && ctest --output-on-failure -j"$(nproc)" </dev/null ;;
  build) ;;
  *) echo "usage: scripts/setup.sh [play|test|build] [flags...]" >&2; exit 2 ;;
esac
