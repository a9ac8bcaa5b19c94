#!/usr/bin/env bash
# Builds the fuzz targets (clang, -DZANDREL_FUZZ=ON, into build-fuzz/) and runs
# each for a given time or number of executions, on a working copy of its
# seeds (fuzz/corpus/<target>), with its dictionary (fuzz/dict/<target>.dict).
# New inputs the fuzzer keeps go to build-fuzz/fuzz-work/<target>; a crash,
# leak, broken property or oversized allocation leaves its input in
# build-fuzz/fuzz-artifacts/ and makes the script fail.
#
#   scripts/fuzz.sh --smoke                 each target a few seconds (the test command's step)
#   scripts/fuzz.sh --time 600 [targets]    each target 600 s
#   scripts/fuzz.sh --runs 10000000 [targets]
#   options: --jobs N (targets at once; default: cores, at most 6), --build-only,
#            --workers N (processes per target on one working corpus; they pick up
#            each other's finds; --runs is then shared out between them)
#
# The figures of each run (executions, speed, corpus size, outcome) are
# appended to build-fuzz/fuzz-report.txt; with several workers, executions
# and speeds are their sums.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="$root/build-fuzz"
cores="$(nproc)"
jobs=$(( cores < 6 ? cores : 6 ))
limit=(-max_total_time=4)
build_only=0
workers=1
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --smoke) limit=(-max_total_time=4) ;;
    --time) limit=(-max_total_time="$2"); shift ;;
    --runs) limit=(-runs="$2"); shift ;;
    --jobs) jobs="$2"; shift ;;
    --workers) workers="$2"; shift ;;
    --build-only) build_only=1 ;;
    -h|--help) sed -n '2,18p' "${BASH_SOURCE[0]}"; exit 0 ;;
    -*) echo "fuzz.sh: unknown option $1" >&2; exit 2 ;;
    *) targets+=("$1") ;;
  esac
  shift
done

for tool in clang clang++; do
  command -v "$tool" >/dev/null || { echo "fuzz.sh: $tool is not installed (scripts/setup.sh)" >&2; exit 2; }
done
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache); fi
echo "== fuzz build (build-fuzz/)"
CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZANDREL_FUZZ=ON \
  -DBUILD_BENCHMARKS=OFF "${launcher[@]}" >/dev/null
cmake --build "$dir" --target fuzz_all -j "$jobs"
[ "$build_only" -eq 1 ] && exit 0

if [ "${#targets[@]}" -eq 0 ]; then
  for exe in "$dir"/bin/fuzz_*; do targets+=("$(basename "$exe" | sed 's/^fuzz_//')"); done
fi
mkdir -p "$dir/fuzz-work" "$dir/fuzz-artifacts" "$dir/fuzz-logs"

# The largest single allocation a target may make: the pixel limit (256 MiB)
# and some room for the decoders' own buffers where pictures are decoded, the
# 64 MiB file limit and room elsewhere. Resident memory stays under 2.5 GiB.
malloc_limit() {
  case "$1" in
    png|jpeg|pvr|tiff|ccz|gzip|particle) echo 320 ;;
    *) echo 96 ;;
  esac
}

run_one() {
  local t="$1"; shift
  local exe="$dir/bin/fuzz_$t" work="$dir/fuzz-work/$t"
  [ -x "$exe" ] || { echo "fuzz.sh: no target fuzz_$t" >&2; return 2; }
  mkdir -p "$work"
  local seeds=()
  [ -d "$root/fuzz/corpus/$t" ] && seeds=("$root/fuzz/corpus/$t")
  local dict=()
  [ -f "$root/fuzz/dict/$t.dict" ] && dict=(-dict="$root/fuzz/dict/$t.dict")
  local logs=() pids=() k
  for k in $(seq 1 "$workers"); do
    local log="$dir/fuzz-logs/$t.log"
    [ "$k" -gt 1 ] && log="$dir/fuzz-logs/$t.w$k.log"
    logs+=("$log")
    "$exe" "$@" "${dict[@]}" -malloc_limit_mb="$(malloc_limit "$t")" -rss_limit_mb=2560 -timeout=20 \
      -print_final_stats=1 -artifact_prefix="$dir/fuzz-artifacts/$t-" "$work" "${seeds[@]}" >"$log" 2>&1 &
    pids+=($!)
  done
  # libFuzzer exits with 72 when it is interrupted (SIGINT, e.g. a worker
  # stopped by hand once the count is reached): its figures stand, no fault.
  local status=0 failed=() interrupted=0 i
  for i in "${!pids[@]}"; do
    local s=0
    wait "${pids[$i]}" || s=$?
    if [ "$s" -eq 72 ]; then
      interrupted=$((interrupted + 1))
    elif [ "$s" -ne 0 ]; then
      status=$s
      failed+=("build-fuzz/fuzz-logs/$(basename "${logs[$i]}")")
    fi
  done
  local runs=0 speed=0 log r v
  for log in "${logs[@]}"; do
    r="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
    v="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)"
    runs=$((runs + ${r:-0}))
    speed=$((speed + ${v:-0}))
  done
  local outcome="ok"
  [ "$interrupted" -gt 0 ] && outcome="ok, interrupted"
  [ "$status" -ne 0 ] && outcome="FAILED (exit $status, see ${failed[*]})"
  [ "$workers" -gt 1 ] && outcome="$outcome ($workers workers)"
  printf '%s fuzz_%-14s %12s runs %8s/s corpus %5s  %s\n' "$(date -u +%FT%TZ)" "$t" "$runs" "$speed" \
    "$(ls "$work" | wc -l)" "$outcome" | tee -a "$dir/fuzz-report.txt"
  return "$status"
}
export -f run_one malloc_limit
export dir root workers

# A number of executions is shared out between a target's workers.
if [ "$workers" -gt 1 ] && [[ "${limit[0]}" == -runs=* ]]; then
  total="${limit[0]#-runs=}"
  limit=(-runs=$(( (total + workers - 1) / workers )))
fi

echo "== fuzzing ${#targets[@]} targets, $jobs at a time (${limit[*]})"
if ! printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$1" "${@:2}"' _ {} "${limit[@]}"; then
  echo "fuzz.sh: a target failed; inputs are in build-fuzz/fuzz-artifacts/" >&2
  exit 1
fi
