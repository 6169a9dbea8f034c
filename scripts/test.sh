#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test: once as a normal
# build, once as a debug build (contract checks on) under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the fuzzers (input reader, result files,
# whole runs) for a bounded time. Each build uses every core; the time each
# step took is printed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc)
export ZANDOR_HEADLESS=1
source scripts/compiler_cache.sh

started=$SECONDS
timings=()
step() {
  local name=$1
  shift
  local t0=$SECONDS
  "$@"
  timings+=("$(printf '%-34s %5d s' "$name" $((SECONDS - t0)))")
}
report_timings() {
  printf 'test.sh: %s\n' "${timings[@]}" "$(printf '%-34s %5d s' total $((SECONDS - started)))"
}
trap report_timings EXIT

# Tests on explicitly: the example script builds the engine alone in the same folder.
step "configure" cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZANDOR_BUILD_TESTS=ON \
  -DZANDOR_BUILD_BENCH=ON "${zandor_cache[@]}" >/dev/null
step "build" cmake --build build -j"$jobs"
step "tests" ctest --test-dir build -j"$jobs" --output-on-failure --timeout 300
# The verification manual: every check against its independent reference.
step "verification" scripts/verify.sh build/engine/driver/zandor

# The sanitizer build runs every test again; the benchmarks and the header
# checks (compiled above) are left out of it.
step "configure (sanitizers)" cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DZANDOR_SANITIZE=ON \
  -DZANDOR_BUILD_TESTS=ON -DZANDOR_BUILD_BENCH=OFF -DZANDOR_HEADER_CHECK=OFF "${zandor_cache[@]}" >/dev/null
step "build (sanitizers)" cmake --build build-asan -j"$jobs"
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
step "tests (sanitizers)" ctest --test-dir build-asan -j"$jobs" --output-on-failure --timeout 600
unset ASAN_OPTIONS UBSAN_OPTIONS

if [ -x scripts/fuzz.sh ]; then
  step "fuzzing" scripts/fuzz.sh
fi
