#!/usr/bin/env bash
# Runs the libFuzzer targets built in build-fuzz/ (see fuzz/CMakeLists.txt), each for SECONDS from its
# seed corpus in fuzz/corpus/<target>/, two at a time, and prints one line per target. New inputs go to a
# scratch corpus, so the checked-in seeds stay small; a finding is kept in build-fuzz/findings/.
#   scripts/fuzz.sh [SECONDS] [target...]     default 5 seconds, every target
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-5}"
[ $# -gt 0 ] && shift
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(engine_store game_record preference_file content_list recording scene)
fi
mkdir -p build-fuzz/findings
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

run_one() {
  local t="$1" work="$scratch/$1"
  mkdir -p "$work"
  local status=0
  # -timeout: one input may take a few seconds at most (a hang is a finding); -rss_limit_mb: memory
  # that grows past this is a finding too.
  ASAN_OPTIONS="detect_leaks=0:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1" \
    "build-fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="build-fuzz/findings/$t-" "$work" "fuzz/corpus/$t" \
    >"$scratch/$t.log" 2>&1 || status=$?
  local runs
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$scratch/$t.log" | tail -1)"
  if [ "$status" -eq 0 ]; then
    printf '%-16s %10s runs  %4ss  no finding\n' "$t" "${runs:-?}" "$seconds"
  else
    printf '%-16s %10s runs  %4ss  FINDING (status %s), log below\n' "$t" "${runs:-?}" "$seconds" "$status"
    grep -v '^#' "$scratch/$t.log" | tail -40
    return 1
  fi
}

failed=0
pids=()
for t in "${targets[@]}"; do
  [ -x "build-fuzz/fuzz_$t" ] || { echo "no build-fuzz/fuzz_$t: build fuzz/ first"; exit 2; }
  run_one "$t" >"$scratch/$t.out" &
  pids+=($!)
  if [ ${#pids[@]} -ge 2 ]; then
    wait "${pids[0]}" || failed=1
    pids=("${pids[@]:1}")
  fi
done
for p in "${pids[@]}"; do wait "$p" || failed=1; done
for t in "${targets[@]}"; do cat "$scratch/$t.out"; done
exit "$failed"
