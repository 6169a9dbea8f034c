#!/usr/bin/env bash
# Sets up the machine, builds the engine and runs it on the shipped example.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -DZANDOR_BUILD_TESTS=OFF -DZANDOR_BUILD_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)" --target zandor
export ZANDOR_HEADLESS=1
if [ -f examples/pier.in ]; then
  # The result files are written beside the input: run a copy in build/.
  cp examples/pier.in build/pier.in
  build/engine/driver/zandor i:build/pier.in o:build/pier.out
  echo "Report: build/pier.out (result files build/pier.*)"
else
  build/engine/driver/zandor /?
fi
