#!/usr/bin/env bash
# Checks the include rules between the layers; prints one "file:line: rule" per broken include and
# exits non-zero when there is any. Usage: scripts/lint_layers.sh (from anywhere in the repository).
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.." || exit 2

# Tracked and new (not ignored) C++ files, so a file not yet committed is checked too.
mapfile -t files < <(git ls-files -co --exclude-standard -- '*.h' '*.hpp' '*.cpp' '*.cc' '*.inl' | sort -u)

inc='[[:space:]]*#[[:space:]]*include[[:space:]]*'
status=0

# check RULE PATTERN ALLOWED FILE...: reports every include line of the files that matches PATTERN
# and not ALLOWED (empty: nothing is allowed).
check() {
    local rule=$1 pattern=$2 allowed=$3
    shift 3
    (($# == 0)) && return
    local hits
    hits=$(grep -HnE -- "^$inc$pattern" "$@" 2>/dev/null |
        { if [[ -n $allowed ]]; then grep -vE -- "^[^:]+:[0-9]+:$inc$allowed"; else cat; fi; } |
        cut -d: -f1,2) || true
    [[ -z $hits ]] && return
    status=1
    while IFS= read -r at; do printf '%s: %s\n' "$at" "$rule"; done <<<"$hits"
}

# under PREFIX...: the files under any of the folders; outside PREFIX...: the files under none of them.
under() {
    local f p
    for f in "${files[@]}"; do
        for p in "$@"; do [[ $f == "$p"/* ]] && printf '%s\n' "$f" && break; done
    done
}
outside() {
    local f p hit
    for f in "${files[@]}"; do
        hit=0
        for p in "$@"; do [[ $f == "$p"/* ]] && hit=1 && break; done
        ((hit == 0)) && printf '%s\n' "$f"
    done
}

mapfile -t engine < <(under engine)
mapfile -t game < <(under game)
mapfile -t data < <(under game/persistence game/content)
mapfile -t not_engine < <(outside engine tests/engine)
mapfile -t not_platform < <(outside engine tests)

check 'engine/ includes nothing of game/, app/ or tools/' '[<"](\.\./)*(game|app|tools)/' '' "${engine[@]}"
check 'game/ includes nothing of app/' '[<"](\.\./)*app/' '' "${game[@]}"
check 'only engine/ and tests/engine/ include engine/internal/' '[<"]engine/internal/' '' "${not_engine[@]}"
check 'game/persistence and game/content include no other game folder' \
    '[<"]game/[^/">]+/' '[<"]game/(persistence|content)/' "${data[@]}"
check 'only engine/ and tests/ include SDL headers' '<SDL' '' "${not_platform[@]}"

exit $status
