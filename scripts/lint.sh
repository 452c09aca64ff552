#!/usr/bin/env bash
# The house rules that a machine can check, run before every test build. Each finding is one line,
# "file:line: rule", and any finding fails the run. The build itself adds -Werror -Wshadow.
#   scripts/lint.sh            every check
#   scripts/lint.sh format     one check: layers, format or cppcheck
set -uo pipefail
cd "$(dirname "$0")/.."

jobs="$(nproc)"
failed=0

# Include boundaries between the layers (engine, game and its data layer, app, tools).
check_layers() {
    scripts/lint_layers.sh
}

# clang-format over every tracked C++ file; a misformatted file is named once.
check_format() {
    local bad
    bad="$(git ls-files -z '*.cpp' '*.h' '*.inl' |
        xargs -0 -P "$jobs" -n 16 sh -c 'for f; do clang-format --dry-run -Werror "$f" >/dev/null 2>&1 ||
            echo "$f:1: not formatted (clang-format -i $f)"; done' sh)"
    [ -z "$bad" ] && return 0
    echo "$bad" | sort
    return 1
}

# cppcheck's warnings, performance and portability checks. missingReturn is off: it misreads every
# coroutine (co_return ends them), and the compiler's -Wreturn-type, an error here, covers real ones.
check_cppcheck() {
    local out
    out="$(cppcheck --std=c++20 --enable=warning,performance,portability --inline-suppr -q -j "$jobs" \
        --suppress=missingReturn --suppress=missingIncludeSystem --suppress=unmatchedSuppression \
        -I . -I engine --template='{file}:{line}: cppcheck {id}: {message}' \
        engine game app tools 2>&1)"
    [ -z "$out" ] && return 0
    echo "$out"
    return 1
}

checks=("${@:-layers format cppcheck}")
for c in ${checks[*]}; do
    case "$c" in
    layers | format | cppcheck) "check_$c" || failed=1 ;;
    *)
        echo "usage: scripts/lint.sh [layers|format|cppcheck]..." >&2
        exit 2
        ;;
    esac
done
if [ "$failed" -ne 0 ]; then
    echo "lint: failed (see the lines above)" >&2
    exit 1
fi
echo "lint: ${checks[*]} clean"
