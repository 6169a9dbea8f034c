#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test: once as a normal
# build, once as a debug build (contract checks on) under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the fuzzers (input reader, result files,
# whole runs), built with the second, for a bounded time. The builds' options
# are in scripts/build_options.sh. Each build uses every core; the time each
# step took is printed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc)
export ZANDOR_HEADLESS=1
source scripts/compiler_cache.sh
source scripts/build_options.sh

started=$SECONDS
timings=()
step() {
  local name=$1
  shift
  local t0=$SECONDS
  "$@"
  timings+=("$(printf '%-34s %5d s' "$name" $((SECONDS - t0)))")
}
checks=
report_timings() {
  # A step that failed while the checks run leaves them to end (their log stays).
  [ -z "$checks" ] || wait "$checks" || true
  printf 'test.sh: %s\n' "${timings[@]}" "$(printf '%-34s %5d s' total $((SECONDS - started)))"
}
trap report_timings EXIT

# Tests and benchmarks on explicitly: the example script builds the three
# programs without them in the same folder.
step "configure" cmake -S . -B build $(generator_for build) "${normal_build[@]}" "${zandor_cache[@]}" >/dev/null
step "build" cmake --build build -j"$jobs"

# The normal build's tests, then the verification manual (every check
# against its independent reference), run while the sanitizer build
# compiles: alone they would leave most cores idle, the verification running
# one model at a time. Their output goes to build/checks.log, shown when
# they have ended.
normal_checks() {
  local t0=$SECONDS
  ctest --test-dir build -j"$jobs" --output-on-failure --timeout 300
  local t1=$SECONDS
  scripts/verify.sh build/engine/driver/zandor
  printf '%-34s %5d s\n' "tests (beside the next build)" $((t1 - t0)) \
    "verification (beside it)" $((SECONDS - t1)) >build/checks.time
}
rm -f build/checks.time
normal_checks >build/checks.log 2>&1 &
checks=$!

b=$sanitizer_folder
step "configure (sanitizers)" cmake -S . -B "$b" $(generator_for "$b") "${sanitizer_build[@]}" "${zandor_cache[@]}" \
  >/dev/null
step "build (sanitizers)" cmake --build "$b" -j"$jobs"

t0=$SECONDS
if ! wait "$checks"; then
  checks=
  cat build/checks.log
  echo "test.sh: the normal build's tests or its verification failed (above; build/checks.log)"
  exit 1
fi
checks=
grep -E 'tests passed|Total Test time|^verification:' build/checks.log
mapfile -t -O "${#timings[@]}" timings <build/checks.time
timings+=("$(printf '%-34s %5d s' "waiting for them" $((SECONDS - t0)))")

export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
step "tests (sanitizers)" ctest --test-dir "$b" -j"$jobs" --output-on-failure --timeout 600
unset ASAN_OPTIONS UBSAN_OPTIONS

step "fuzzing" scripts/fuzz.sh "$b"
