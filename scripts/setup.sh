#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those missing;
# with --run (scripts/run-example.sh) only those that building and running the
# three programs need.
set -euo pipefail
packages=(cmake g++ make libgtest-dev libgmock-dev googletest libbenchmark-dev
          libfltk1.3-dev libeigen3-dev xvfb xauth hershey-fonts-data
          clang libclang-rt-14-dev python3
          libopenblas-dev      # LAPACK for the engine's dense soil flexibility
          libopenblas0         # its libopenblas.so.0, which the engine loads at run time
          libsuitesparse-dev   # bench_skyline only
          ccache               # the compiler cache of scripts/test.sh
          ninja-build)         # its generator (scripts/build_options.sh)
# Needed by the tests, the benchmarks and the sanitizer build alone.
test_only=" libgtest-dev libgmock-dev googletest libbenchmark-dev libeigen3-dev xvfb xauth
            clang libclang-rt-14-dev python3 libsuitesparse-dev "
missing=()
for p in "${packages[@]}"; do
  [[ ${1:-} == --run && $test_only == *[[:space:]]"$p"[[:space:]]* ]] && continue
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi
