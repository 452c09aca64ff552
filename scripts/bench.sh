#!/usr/bin/env bash
# Builds Release into build-release, runs every benchmark and prints one table:
# measure, figure, target, met. Window measures run under Xvfb.
#   scripts/bench.sh            all of them (a few minutes)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BENCH_BUILD_DIR:-build-release}"
jobs="${BENCH_JOBS:-$(nproc)}"

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$jobs" >"$build/bench-build.log" 2>&1 || { tail -n 40 "$build/bench-build.log"; exit 1; }

# The programs' own JSON stays beside the build, for a closer look.
out="$build/bench-results"
rm -rf "$out"
mkdir -p "$out"
run() {
    local name="$1"
    shift
    echo "running $name ..." >&2
    "$@" "$build/bench/$name" --benchmark_out="$out/$name.json" --benchmark_out_format=json >/dev/null </dev/null
}
run bench_startup xvfb-run -a -s "-screen 0 1600x900x24"
for b in bench_frame bench_desk bench_input bench_animation bench_content bench_persistence bench_run; do
    [ -x "$build/bench/$b" ] && run "$b"
done
python3 scripts/bench_table.py "$out"
