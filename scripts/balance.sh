#!/usr/bin/env bash
# Lets the bot play SEEDS campaigns per difficulty for DAYS days, headless and in parallel over the
# machine's cores, and prints one table of how they went (scripts/balance_table.py).
#   scripts/balance.sh [-n SEEDS] [-d DAYS] [-k "0 1 2 3"] [-b BUILD_DIR] [-j JOBS] [-t] [-o "- 2 18"]
#     -n  seeds per difficulty, 1 to N (default 20)
#     -d  campaign days each (default 10)
#     -k  the difficulties to play (default "0 1 2 3")
#     -b  the build folder holding claimdesk (default build)
#     -j  games played at a time (default: one per core; keep it low on a shared machine)
#     -t  play the tutorial first, as a new player does (default: skipped, which is faster)
#     -o  tool numbers (the tool table's Id; "-" for none): the campaigns are played once per entry,
#         each starting on day 1 with that one tool already on the desk, and the script prints money
#         per day for each entry instead of the usual table (scripts/tool_table.py)
# Every run keeps its settings and saves in a temporary folder of its own, removed afterwards.
set -euo pipefail

usage() {
    echo "usage: scripts/balance.sh [-n SEEDS] [-d DAYS] [-k \"0 1 2 3\"] [-b BUILD_DIR] [-j JOBS] [-t] [-o TOOLS]" >&2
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
jobs="$(nproc)"
tools=""
owned=0
while [ $# -gt 0 ]; do
    case "$1" in
    -n | -d | -k | -b | -j | -o)
        [ $# -ge 2 ] || usage
        case "$1" in
        -n) seeds="$2" ;;
        -d) days="$2" ;;
        -k) difficulties="$2" ;;
        -b) build="$2" ;;
        -j) jobs="$2" ;;
        -o)
            tools="$2"
            owned=1
            ;;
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
is_count "$jobs" || usage
chosen=()
read -r -a wanted <<<"$difficulties" || true
for k in "${wanted[@]}"; do
    [[ "$k" =~ ^[0-3]$ ]] || usage
    [[ " ${chosen[*]:-} " == *" $k "* ]] || chosen+=("$k")
done
[ ${#chosen[@]} -gt 0 ] || usage
[ -n "$build" ] || usage
kits=()
if [ "$owned" = 1 ]; then
    read -r -a wanted <<<"$tools" || true
    for t in "${wanted[@]}"; do
        [[ "$t" == "-" || "$t" =~ ^(0|[1-9][0-9]{0,2})$ ]] || usage
        [[ " ${kits[*]:-} " == *" $t "* ]] || kits+=("$t")
    done
    [ ${#kits[@]} -gt 0 ] || usage
fi

# Absolute, so the runs need not care where the script was started from.
bin="$build/claimdesk"
[ -d "$build" ] && bin="$(cd -- "$build" && pwd)/claimdesk"
if [ ! -f "$bin" ] || [ ! -x "$bin" ]; then
    echo "balance: no game at $build/claimdesk; build it first (cmake --build $build)" >&2
    exit 1
fi
here="$(cd "$(dirname -- "$0")" && pwd)"
catalogue="$(dirname -- "$bin")/assets/content/ToolConfigList.csv"
for t in "${kits[@]}"; do
    # A number the shops do not sell would start a campaign with nothing, under a tool's name.
    if [ "$t" != "-" ] && ! cut -d, -f1 "$catalogue" 2>/dev/null | grep -qx "$t"; then
        echo "balance: no tool $t in $catalogue" >&2
        exit 1
    fi
done

work="$(mktemp -d "${TMPDIR:-/tmp}/claimdesk-balance.XXXXXX")"
trap 'rm -rf -- "$work"' EXIT

# One campaign; its report and exit status land in the work folder (under tool-T for tool T, "none"
# for "-"), its data folder is removed.
run_one() {
    local d="$1" s="$2" t="$3" data out="$work" rc=0 start=()
    data="$(mktemp -d "$work/data.XXXXXX")"
    if [ "$tutorial" != 1 ]; then
        # A data folder whose player has switched the tutorial off: the menu starts the campaign itself.
        printf '%s\n' '{"playerPrefs":[{"key":"firstTime","value":"0"},{"key":"TutorialToggle","value":"0"}]}' \
            >"$data/Preferences.json"
    fi
    if [ "$owned" = 1 ]; then
        # A record of day 0 that owns only the tool, set on the desk beside the money bag, continued at
        # the desk as the menu's "continue" does; without a tool the same start, so the rows compare.
        local record='{"Day":0}'
        [ "$t" != "-" ] && record='{"Day":0,"PurchasedTools":['"$t"'],"PurchasedToolDays":[0],"ToolPositionsX":[3.9],"ToolPositionsY":[-2.4],"ToolRotationsZ":[0]}'
        printf '{"Difficulty":{"type":"int","value":%s},"GAMEDATA":{"type":"string","value":"%s"},"LoadGame":{"type":"int","value":1}}\n' \
            "$d" "${record//\"/\\\"}" >"$data/PlayerPrefs.json"
        out="$work/tool-${t/-/none}"
        start=(--scene 1)
    fi
    SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy "$bin" --headless --autoplay --difficulty "$d" --seed "$s" \
        "${start[@]}" --days "$days" --frames "$frames" --report "$out/run-$d-$s.json" --data-dir "$data" \
        >"$out/run-$d-$s.log" 2>&1 </dev/null || rc=$?
    echo "$rc" >"$out/run-$d-$s.rc"
    rm -rf -- "$data"
}
export -f run_one
# A run that stops moving (a screen the bot cannot leave) ends after three days' worth of frames per
# day and shows as stopped early; a day is about 11,000 frames.
frames=$((days * 33000))
export bin work days tutorial owned frames

what="$seeds seeds each, $days days"
[ "$owned" = 1 ] && what="$what, owning ${kits[*]}"
echo "balance: difficulties ${chosen[*]}, $what, $jobs runs at a time ..." >&2
for t in "${kits[@]}"; do mkdir -p "$work/tool-${t/-/none}"; done
# The inner shell reads what xargs hands it as arguments, never as code.
# shellcheck disable=SC2016
for k in "${chosen[@]}"; do
    for ((s = 1; s <= seeds; s++)); do
        if [ "$owned" = 1 ]; then
            for t in "${kits[@]}"; do printf '%s %s %s\n' "$k" "$s" "$t"; done
        else
            printf '%s %s -\n' "$k" "$s"
        fi
    done
done | xargs -P "$jobs" -n 3 bash -c 'run_one "$1" "$2" "$3"' run_one

if [ "$owned" = 1 ]; then
    python3 "$here/tool_table.py" "$work" "$days" "$seeds" "$catalogue" "${chosen[*]}" "${kits[@]}"
else
    python3 "$here/balance_table.py" "$work" "$days" "$seeds" "$(dirname -- "$bin")/assets/scenes/Map.json" \
        "${chosen[@]}"
fi
