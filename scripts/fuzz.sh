#!/usr/bin/env bash
# Fuzzes the input reader, then the post-processor's reading of a run's
# result files, then whole engine runs on mutated examples, each for a
# bounded time (libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer).
# The three run side by side, each for its own time. Exits non-zero on a
# crash, a hang or a sanitizer report; the failing input is left in
# <build>/artifacts/ and each fuzzer's output in <build>/<name>.log.
#   scripts/fuzz.sh [build-folder]
# The fuzz targets are those of the sanitizer build (scripts/build_options.sh),
# taken from the folder given, where scripts/test.sh has built them, or else
# built in the sanitizer build's own folder.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${ZANDOR_FUZZ_SECONDS:-60}
result_seconds=${ZANDOR_FUZZ_RESULT_SECONDS:-8}
run_seconds=${ZANDOR_FUZZ_RUN_SECONDS:-40}
source scripts/compiler_cache.sh
source scripts/build_options.sh
build=${1:-$sanitizer_folder}
if [ $# -eq 0 ]; then
  cmake -S . -B "$build" $(generator_for "$build") "${sanitizer_build[@]}" "${zandor_cache[@]}" >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target reader_fuzz result_files_fuzz run_fuzz

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
artifacts="$build/artifacts"
mkdir -p "$artifacts"
names=()
pids=()
# Starts one fuzzer in the background, its output in $build/<name>.log.
start() {
  local name=$1
  shift
  "$@" -rss_limit_mb=2048 -artifact_prefix="$artifacts/" -print_final_stats=1 >"$build/$name.log" 2>&1 &
  names+=("$name")
  pids+=($!)
}

# The seeds stay as they are; what the run learns goes to the build directory.
mkdir -p "$build/corpus"
start reader "$build/common/reader_fuzz" -max_total_time="$seconds" -timeout=10 -max_len=8192 \
  "$build/corpus" common/fuzz/corpus

# The result files: the target damages a sound run it writes itself; its
# seeds are the inputs that once found a fault, kept so that each is tried
# again. What it learns stays in the build directory.
mkdir -p "$build/result_corpus"
start result_files "$build/contract/result_files_fuzz" -max_total_time="$result_seconds" -timeout=10 \
  -max_len=4096 "$build/result_corpus" contract/fuzz/corpus

# Whole runs: the shipped examples and the inputs kept for the rare paths
# they reach (engine/driver/fuzz/corpus) are the seeds and stay as they are.
# A run is far slower than a read, so the time per input is allowed more;
# the smallest store (m:9) keeps any mutated model small.
mkdir -p "$build/run_corpus"
start run "$build/engine/driver/run_fuzz" -max_total_time="$run_seconds" -timeout=30 -max_len=2048 \
  "$build/run_corpus" examples engine/driver/fuzz/corpus

failed=0
for k in "${!pids[@]}"; do
  if wait "${pids[$k]}"; then
    echo "fuzz.sh: ${names[$k]}: no fault found"
    grep '^stat::' "$build/${names[$k]}.log" || true
  else
    failed=1
    echo "fuzz.sh: ${names[$k]} failed:"
    tail -n 60 "$build/${names[$k]}.log"
  fi
done
exit "$failed"
