# Sourced by the build scripts: the options of the two builds that
# scripts/test.sh makes, and the generator a new build folder takes.
#
# normal_build: optimised as released, with the tests, the benchmarks and the
# header checks. Its debug information is line tables only (-g1): a failing
# test's backtrace still names file, line and function, and the compiler
# spends a third less time than with full -g. Debug information changes no
# generated code.
normal_build=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
              -DZANDOR_BUILD_TESTS=ON -DZANDOR_BUILD_BENCH=ON)

# sanitizer_build (folder build-sanitizers): every test again in a debug
# build (contract checks on) under AddressSanitizer and
# UndefinedBehaviorSanitizer, compiled by clang so that the same libraries,
# instrumented for coverage as well, serve the fuzz targets: one compilation
# where a separate fuzzing build would compile the libraries a third time
# (and clang with line tables compiles the tests in two thirds of the time
# GCC took with full debug information). The
# libraries at -O1, the tests at -O0 (ZANDOR_LIBRARY_OPTIONS in
# CMakeLists.txt). The benchmarks and the header checks (compiled in the
# normal build) are left out.
sanitizer_folder=build-sanitizers
sanitizer_build=(-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1
                 -DZANDOR_LIBRARY_OPTIONS=-O1 -DZANDOR_SANITIZE=ON -DZANDOR_FUZZ=ON -DZANDOR_BUILD_TESTS=ON
                 -DZANDOR_BUILD_BENCH=OFF -DZANDOR_HEADER_CHECK=OFF)

# generator_for <folder>: Ninja for a folder not yet configured, when it is
# installed (scripts/setup.sh installs it): it starts a test's compilation
# as soon as its sources can compile, where Make waits for every library the
# test links. A folder already configured keeps its generator, which CMake
# cannot change.
generator_for() {
  if [ ! -f "$1/CMakeCache.txt" ] && command -v ninja >/dev/null 2>&1; then
    echo "-GNinja"
  fi
}
