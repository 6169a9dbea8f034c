#include "openblas.h"

#include <dlfcn.h>

#include <cstdlib>
#include <optional>

namespace zandor::fem {

namespace {

using SetThreadsFn = void(int threads);

// LAPACK loaded from a library, or why it could not be: what the loader
// said, or the routine the library lacks.
struct LoadedLapack {
  std::optional<Lapack> lapack;
  std::string failure;
  void* handle = nullptr;
};

// A library that lacks a routine is closed again.
LoadedLapack load_lapack(const std::string& library) {
  setenv("OPENBLAS_NUM_THREADS", "1", 1);
  void* lib = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (lib == nullptr) {
    const char* why = dlerror();
    return {std::nullopt, why != nullptr ? why : library + ": cannot be loaded"};
  }
  // Already loaded by another part of the process: its pool is there; one
  // thread from now on.
  if (auto* threads = reinterpret_cast<SetThreadsFn*>(dlsym(lib, "openblas_set_num_threads"))) threads(1);
  Lapack l;
  l.dpotrf = reinterpret_cast<PotrfFn*>(dlsym(lib, "dpotrf_"));
  l.dpotri = reinterpret_cast<PotriFn*>(dlsym(lib, "dpotri_"));
  l.dpotrs = reinterpret_cast<PotrsFn*>(dlsym(lib, "dpotrs_"));
  l.dsytrf = reinterpret_cast<SytrfFn*>(dlsym(lib, "dsytrf_"));
  l.dsytri = reinterpret_cast<SytriFn*>(dlsym(lib, "dsytri_"));
  l.dtrsm = reinterpret_cast<TrsmFn*>(dlsym(lib, "dtrsm_"));
  l.dgemm = reinterpret_cast<GemmFn*>(dlsym(lib, "dgemm_"));
  l.dsyrk = reinterpret_cast<SyrkFn*>(dlsym(lib, "dsyrk_"));
  l.dgemv = reinterpret_cast<GemvFn*>(dlsym(lib, "dgemv_"));
  l.dtrsv = reinterpret_cast<TrsvFn*>(dlsym(lib, "dtrsv_"));
  const char* missing = !l.dpotrf   ? "dpotrf"
                        : !l.dpotri ? "dpotri"
                        : !l.dpotrs ? "dpotrs"
                        : !l.dsytrf ? "dsytrf"
                        : !l.dsytri ? "dsytri"
                        : !l.dtrsm  ? "dtrsm"
                        : !l.dgemm  ? "dgemm"
                        : !l.dsyrk  ? "dsyrk"
                        : !l.dgemv  ? "dgemv"
                        : !l.dtrsv  ? "dtrsv"
                                    : nullptr;
  if (missing != nullptr) {
    dlclose(lib);
    return {std::nullopt, library + " has no LAPACK routine " + missing};
  }
  return {l, "", lib};
}

// The engine's own library, loaded once and kept for the run.
const LoadedLapack& engine_lapack() {
  static const LoadedLapack loaded = load_lapack(ZANDOR_OPENBLAS_SONAME);
  return loaded;
}

}  // namespace

const Lapack* lapack() {
  const LoadedLapack& loaded = engine_lapack();
  return loaded.lapack ? &*loaded.lapack : nullptr;
}

std::string openblas_load_failure(const std::string& library) {
  if (library == ZANDOR_OPENBLAS_SONAME) return engine_lapack().failure;
  const LoadedLapack tried = load_lapack(library);
  if (tried.handle != nullptr) dlclose(tried.handle);
  return tried.failure;
}

}  // namespace zandor::fem
