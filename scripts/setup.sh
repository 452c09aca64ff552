#!/usr/bin/env bash
# Installs what the project needs, builds it into build/, then plays or tests.
#   scripts/setup.sh play [game flags...]   build and start the game in a window
#   scripts/setup.sh test                   lint, build and run every test, then again with sanitizers
#   scripts/setup.sh build                  build only
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake pkg-config git python3
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libfontconfig-dev fonts-wqy-microhei fonts-dejavu-core
  libbox2d-dev nlohmann-json3-dev libpcre2-dev libcurl4-openssl-dev
  librsvg2-bin googletest libgtest-dev libbenchmark-dev
  clang-format cppcheck xvfb xdotool xauth locales openssl clang libclang-rt-dev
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

# A second locale, so the number-format tests can show that the machine's locale never changes the
# game's texts (they skip where none is installed).
TEST_LOCALE="de_DE.UTF-8"
install_locale() {
  locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8' && return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "Generating locale: $TEST_LOCALE"
  if grep -q "^# *$TEST_LOCALE UTF-8" /etc/locale.gen; then
    "${sudo[@]}" sed -i "s/^# *$TEST_LOCALE UTF-8/$TEST_LOCALE UTF-8/" /etc/locale.gen
  elif ! grep -q "^$TEST_LOCALE UTF-8" /etc/locale.gen; then
    echo "$TEST_LOCALE UTF-8" | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
  fi
  "${sudo[@]}" locale-gen </dev/null
}

build() {
  cmake -S . -B build -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null
  cmake --build build -j"$(nproc)"
}

# The tests and a short bot run once more with AddressSanitizer and UndefinedBehaviorSanitizer, in
# build-asan/; any report stops the run with a failure.
sanitized_tests() {
  local flags="-O1 -g -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all"
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="$flags" -DCLAIMDESK_BENCHMARKS=OFF >/dev/null
  cmake --build build-asan -j"$(nproc)"
  export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
  export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
  local data
  data="$(mktemp -d)"
  echo "Sanitized autoplay: one day on difficulty 0"
  SDL_AUDIODRIVER=dummy build-asan/claimdesk --headless --autoplay --days 1 --difficulty 0 --seed 1 \
    --data-dir "$data" </dev/null
  rm -rf "$data"
  (cd build-asan && ctest --output-on-failure -j"$(nproc)" </dev/null)
}

# The libFuzzer targets (fuzz/) built with clang in build-fuzz/, a few seconds each from their seed
# corpora. Only the engine and the data layer are built again; skipped where clang has no libFuzzer.
fuzz_targets() {
  if ! command -v clang++ >/dev/null ||
    ! compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-*.a" >/dev/null; then
    echo "Fuzz targets skipped: no clang with libFuzzer"
    return 0
  fi
  cmake -S fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug >/dev/null
  cmake --build build-fuzz -j"$(nproc)"
  echo "Fuzz targets: 5 s each"
  scripts/fuzz.sh 5 </dev/null
}

mode="${1:-play}"
[ $# -gt 0 ] && shift
install_packages
install_locale
# The house rules are checked before anything is built, so a finding fails fast.
if [ "$mode" = test ]; then scripts/lint.sh; fi
build
case "$mode" in
  play) exec build/claimdesk "$@" ;;
  test)
    (cd build && ctest --output-on-failure -j"$(nproc)" </dev/null)
    sanitized_tests
    fuzz_targets
    ;;
  build) ;;
  *) echo "usage: scripts/setup.sh [play|test|build] [flags...]" >&2; exit 2 ;;
esac
