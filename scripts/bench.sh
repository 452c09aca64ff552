#!/usr/bin/env bash
# Builds Release into build-release, runs every benchmark, then again pinned to two cores, and prints
# one table: each figure beside its target and beside the previous run's. Window measures run under Xvfb.
#   scripts/bench.sh            all of them (several minutes)
#   BENCH_PINNED=0 scripts/bench.sh   without the two-core pass
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BENCH_BUILD_DIR:-build-release}"
jobs="${BENCH_JOBS:-$(nproc)}"

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$jobs" >"$build/bench-build.log" 2>&1 || { tail -n 40 "$build/bench-build.log"; exit 1; }

# The programs' own JSON stays beside the build, for a closer look; the last run's is kept to compare.
out="$build/bench-results"
prev="$build/bench-results.previous"
pinned="$build/bench-results.2cores"
rm -rf "$prev"
[ -d "$out" ] && mv "$out" "$prev"
rm -rf "$pinned"
mkdir -p "$out" "$pinned"
run() {
    local dir="$1" name="$2"
    shift 2
    [ -x "$build/bench/$name" ] || return 0
    echo "running $name ($dir) ..." >&2
    "$@" "$build/bench/$name" --benchmark_out="$dir/$name.json" --benchmark_out_format=json >/dev/null </dev/null
}
xvfb=(xvfb-run -a -s "-screen 0 1600x900x24")
run "$out" bench_startup "${xvfb[@]}"
for b in bench_frame bench_desk bench_input bench_animation bench_content bench_persistence bench_run; do
    run "$out" "$b"
done
if [ "${BENCH_PINNED:-1}" != 0 ]; then
    run "$pinned" bench_startup taskset -c 0,1 "${xvfb[@]}"
    for b in bench_frame bench_desk; do run "$pinned" "$b" taskset -c 0,1; done
fi
python3 scripts/bench_table.py "$out" "$prev" "$pinned"
