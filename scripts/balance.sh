#!/usr/bin/env bash
# Lets the bot play SEEDS campaigns per difficulty for DAYS days, headless and in parallel over the
# machine's cores, and prints one table of how they went (scripts/balance_table.py).
#   scripts/balance.sh [-n SEEDS] [-d DAYS] [-k "0 1 2 3"] [-b BUILD_DIR] [-t]
#     -n  seeds per difficulty, 1 to N (default 20)
#     -d  campaign days each (default 10)
#     -k  the difficulties to play (default "0 1 2 3")
#     -b  the build folder holding claimdesk (default build)
#     -t  play the tutorial first, as a new player does (default: skipped, which is faster)
# Every run keeps its settings and saves in a temporary folder of its own, removed afterwards.
set -euo pipefail

usage() {
    echo "usage: scripts/balance.sh [-n SEEDS] [-d DAYS] [-k \"0 1 2 3\"] [-b BUILD_DIR] [-t]" >&2
    exit 2
}

# A count: digits only, no leading zero, small enough to stay a count.
is_count() {
    [[ "$1" =~ ^[1-9][0-9]{0,4}$ ]]
}

seeds=20
days=10
difficulties="0 1 2 3"
build=build
tutorial=0
while [ $# -gt 0 ]; do
    case "$1" in
    -n | -d | -k | -b)
        [ $# -ge 2 ] || usage
        case "$1" in
        -n) seeds="$2" ;;
        -d) days="$2" ;;
        -k) difficulties="$2" ;;
        -b) build="$2" ;;
        esac
        shift 2
        ;;
    -t)
        tutorial=1
        shift
        ;;
    *) usage ;;
    esac
done
is_count "$seeds" || usage
is_count "$days" || usage
chosen=()
read -r -a wanted <<<"$difficulties" || true
for k in "${wanted[@]}"; do
    [[ "$k" =~ ^[0-3]$ ]] || usage
    [[ " ${chosen[*]:-} " == *" $k "* ]] || chosen+=("$k")
done
[ ${#chosen[@]} -gt 0 ] || usage
[ -n "$build" ] || usage

# Absolute, so the runs need not care where the script was started from.
bin="$build/claimdesk"
[ -d "$build" ] && bin="$(cd -- "$build" && pwd)/claimdesk"
if [ ! -f "$bin" ] || [ ! -x "$bin" ]; then
    echo "balance: no game at $build/claimdesk; build it first (cmake --build $build)" >&2
    exit 1
fi
here="$(cd "$(dirname -- "$0")" && pwd)"

work="$(mktemp -d "${TMPDIR:-/tmp}/claimdesk-balance.XXXXXX")"
trap 'rm -rf -- "$work"' EXIT

# One campaign; its report and exit status land in the work folder, its data folder is removed.
run_one() {
    local d="$1" s="$2" data rc=0
    data="$(mktemp -d "$work/data.XXXXXX")"
    if [ "$tutorial" != 1 ]; then
        # A data folder whose player has switched the tutorial off: the menu starts the campaign itself.
        printf '%s\n' '{"playerPrefs":[{"key":"firstTime","value":"0"},{"key":"TutorialToggle","value":"0"}]}' \
            >"$data/Preferences.json"
    fi
    SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy "$bin" --headless --autoplay --difficulty "$d" --seed "$s" \
        --days "$days" --report "$work/run-$d-$s.json" --data-dir "$data" \
        >"$work/run-$d-$s.log" 2>&1 </dev/null || rc=$?
    echo "$rc" >"$work/run-$d-$s.rc"
    rm -rf -- "$data"
}
export -f run_one
export bin work days tutorial

jobs="$(nproc)"
echo "balance: difficulties ${chosen[*]}, $seeds seeds each, $days days, $jobs runs at a time ..." >&2
# The inner shell reads the pair xargs hands it as two arguments, never as code.
# shellcheck disable=SC2016
for k in "${chosen[@]}"; do
    for ((s = 1; s <= seeds; s++)); do
        printf '%s %s\n' "$k" "$s"
    done
done | xargs -P "$jobs" -n 2 bash -c 'run_one "$1" "$2"' run_one

python3 "$here/balance_table.py" "$work" "$days" "$seeds" "$(dirname -- "$bin")/assets/scenes/Map.json" \
    "${chosen[@]}"
