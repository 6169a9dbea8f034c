#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test: once as a normal
# build, once as a debug build (contract checks on) under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the fuzzers (input reader, result files,
# whole runs) for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc)
export ZANDOR_HEADLESS=1

# Tests on explicitly: the example script builds the engine alone in the same folder.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZANDOR_BUILD_TESTS=ON -DZANDOR_BUILD_BENCH=ON >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build -j"$jobs" --output-on-failure --timeout 300
# The verification manual: every check against its independent reference.
scripts/verify.sh build/engine/driver/zandor

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DZANDOR_SANITIZE=ON -DZANDOR_BUILD_TESTS=ON -DZANDOR_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan -j"$jobs" --output-on-failure --timeout 600

if [ -x scripts/fuzz.sh ]; then
  scripts/fuzz.sh
fi
