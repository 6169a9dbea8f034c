#!/usr/bin/env bash
# Sets up the machine, builds the engine and runs it on the shipped example.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -DZANDOR_BUILD_TESTS=OFF -DZANDOR_BUILD_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)" --target zandor
export ZANDOR_HEADLESS=1
if [ -f examples/pier.in ]; then
  build/engine/driver/zandor i:examples/pier.in o:build/pier.out
  echo "Report: build/pier.out"
else
  build/engine/driver/zandor /?
fi
