#!/usr/bin/env bash
# Sets up the machine with what building and running need, builds the three
# programs (the engine, Zandor_gen and Zandor_plot) in the normal build's
# folder with its generator, build type and compiler cache, runs the engine
# on the shipped example and tells where its files are and how to open them.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --run
source scripts/compiler_cache.sh
source scripts/build_options.sh
# The tests and the benchmarks stay out (their packages are not installed);
# scripts/test.sh turns them on again in the same folder.
cmake -S . -B build $(generator_for build) "${normal_build[@]}" -DZANDOR_BUILD_TESTS=OFF \
  -DZANDOR_BUILD_BENCH=OFF "${zandor_cache[@]}" >/dev/null
cmake --build build -j"$(nproc)" --target zandor zandor_batch Zandor_gen Zandor_plot

# The result files are written beside the input: the run takes a copy.
run=build/example
mkdir -p "$run"
cp examples/pier.in "$run/pier.in"
status=0
ZANDOR_HEADLESS=1 build/engine/driver/zandor i:"$run/pier.in" o:"$run/pier.out" >"$run/pier.screen" || status=$?
root=$PWD
cat <<TEXT

The example ran (exit status $status; 0 is a completed run, 2 a load case not
converged, 1 a stop: the report says why).
  Input:        $root/$run/pier.in
  Report:       $root/$run/pier.out
  Result files: $root/$run/pier.{PLF,NCV,PIL,AXL,MOM,SLI,SOI,STR,VMD}
                (the engine's screen text: $root/$run/pier.screen)

To see the run in Zandor_plot, start it in the run's folder and open pier.PLF
in its file dialog:
  cd $root/$run && $root/build/post/Zandor_plot

To build or edit a model in Zandor_gen (File dialogs open in the current
folder; Retrieve reads an input file such as pier.in, Save writes one):
  cd $root/$run && $root/build/pre/editors/Zandor_gen

Then run the engine on a saved file:
  $root/build/engine/driver/zandor i:model.in o:model.out
or, for batch runs without a display:
  $root/build/engine/driver/zandor_batch i:model.in o:model.out

Both programs show the manual under Help > Zandor Manual; the same pages are
in $root/docs/help/zandor.html.
TEXT
exit "$status"
