#!/usr/bin/env bash
# Kills the game at many moments during its saves (just before and just after each step of a durable
# write: fsync, link, rename, unlink in the data folder) and starts it on damaged saves (truncations,
# bit flips, wrong types in the record's fields and the store's keys), then prints one table: tried,
# crashed, hung, unreadable, campaigns lost, backups missing (scripts/soak.py has the rules).
#   scripts/soak.sh [-k KILLS] [-n DAMAGED] [-j JOBS] [-b BUILD_DIR]
#     defaults: 500 kills, 2000 damaged files, 4 jobs, build/
# Every trial plays in a temporary folder of its own, removed afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    echo "usage: scripts/soak.sh [-k KILLS] [-n DAMAGED] [-j JOBS] [-b BUILD_DIR]" >&2
    exit 2
}
kills=500
damaged=2000
jobs=4
build=build
while [ $# -gt 0 ]; do
    [ $# -ge 2 ] || usage
    case "$1" in
    -k) kills="$2" ;;
    -n) damaged="$2" ;;
    -j) jobs="$2" ;;
    -b) build="$2" ;;
    *) usage ;;
    esac
    shift 2
done
for n in "$kills" "$damaged" "$jobs"; do [[ "$n" =~ ^[0-9]{1,6}$ ]] || usage; done

cmake --build "$build" -j3 --target claimdesk savecheck >/dev/null
shim="$(mktemp -d)/soak_kill.so"
trap 'rm -rf "$(dirname "$shim")"' EXIT
cc -shared -fPIC -O1 -Wall -Wextra -o "$shim" scripts/soak_kill.c -ldl
python3 scripts/soak.py --game "$build/claimdesk" --savecheck "$build/savecheck" --assets "$build/assets" \
    --shim "$shim" --kills "$kills" --damaged "$damaged" --jobs "$jobs"
