# Sourced by the build scripts: sets zandor_cache to the CMake option that
# compiles through ccache when it is installed (scripts/setup.sh installs it),
# else to none (an earlier launcher is cleared). The cache lives outside the clone
# (ZANDOR_CCACHE_DIR, by default ~/.cache/zandor-ccache), so every clone on the
# machine shares it. Paths below the clone are hashed relative to it, so a
# second clone finds what the first compiled; ccache hashes the compiler, its
# options and every header read, so a hit is the object the compiler would
# have made, and no shortcut that could hand back another is turned on.
zandor_cache=(-DCMAKE_CXX_COMPILER_LAUNCHER=)
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_DIR=${ZANDOR_CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/zandor-ccache}
  export CCACHE_BASEDIR=$PWD
  # The build folder's path (in the debug information) stays out of the hash;
  # it changes no result.
  export CCACHE_NOHASHDIR=1
  export CCACHE_COMPILERCHECK=content
  export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-10G}
  zandor_cache=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
