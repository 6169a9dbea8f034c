#!/usr/bin/env bash
# Fuzzes the input reader, then the post-processor's reading of a run's
# result files, each for a bounded time in a build of its own (clang,
# libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer). Exits non-zero
# on a crash, a hang or a sanitizer report; the failing input is left in
# build-fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${ZANDOR_FUZZ_SECONDS:-60}
result_seconds=${ZANDOR_FUZZ_RESULT_SECONDS:-8}
build=build-fuzz

cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZANDOR_FUZZ=ON -DZANDOR_BUILD_TESTS=OFF -DZANDOR_BUILD_BENCH=OFF -DZANDOR_WINDOWED=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target reader_fuzz result_files_fuzz

# The seeds stay as they are; what the run learns goes to the build directory.
work="$build/corpus"
artifacts="$build/artifacts"
mkdir -p "$work" "$artifacts"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$build/common/reader_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -max_len=8192 -artifact_prefix="$artifacts/" -print_final_stats=1 \
  "$work" common/fuzz/corpus

# The result files: the target damages a sound run it writes itself; its
# seeds are the inputs that once found a fault, kept so that each is tried
# again. What it learns stays in the build directory.
mkdir -p "$build/result_corpus"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$build/contract/result_files_fuzz" -max_total_time="$result_seconds" -timeout=10 -rss_limit_mb=2048 \
  -max_len=4096 -artifact_prefix="$artifacts/" -print_final_stats=1 \
  "$build/result_corpus" contract/fuzz/corpus
