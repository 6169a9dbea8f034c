#include "openblas.h"

#include <dlfcn.h>

#include <cstdlib>
#include <optional>

namespace zandor::fem {

namespace {
using SetThreadsFn = void(int threads);
}  // namespace

const Lapack* lapack() {
  static const std::optional<Lapack> loaded = []() -> std::optional<Lapack> {
    setenv("OPENBLAS_NUM_THREADS", "1", 1);
    void* lib = dlopen(ZANDOR_OPENBLAS_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr) return std::nullopt;
    // Already loaded by another part of the process: its pool is there; one
    // thread from now on.
    if (auto* threads = reinterpret_cast<SetThreadsFn*>(dlsym(lib, "openblas_set_num_threads"))) threads(1);
    Lapack l;
    l.dpotrf = reinterpret_cast<PotrfFn*>(dlsym(lib, "dpotrf_"));
    l.dpotri = reinterpret_cast<PotriFn*>(dlsym(lib, "dpotri_"));
    l.dpotrs = reinterpret_cast<PotrsFn*>(dlsym(lib, "dpotrs_"));
    l.dsytrf = reinterpret_cast<SytrfFn*>(dlsym(lib, "dsytrf_"));
    l.dsytri = reinterpret_cast<SytriFn*>(dlsym(lib, "dsytri_"));
    if (!l.dpotrf || !l.dpotri || !l.dpotrs || !l.dsytrf || !l.dsytri) return std::nullopt;
    return l;
  }();
  return loaded ? &*loaded : nullptr;
}

}  // namespace zandor::fem
