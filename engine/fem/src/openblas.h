// LAPACK from OpenBLAS, loaded by its run-time name when a run first needs
// it (private to the fem library).
#pragma once

#include <cstddef>
#include <string>

namespace zandor::fem {

// LAPACK's reference interface (32-bit integers); the trailing lengths are
// the hidden lengths of the Fortran character arguments.
using PotrfFn = void(const char* uplo, const int* n, double* a, const int* lda, int* info, std::size_t uplo_len);
using PotriFn = PotrfFn;
using PotrsFn = void(const char* uplo, const int* n, const int* nrhs, const double* a, const int* lda, double* b,
                     const int* ldb, int* info, std::size_t uplo_len);
using SytrfFn = void(const char* uplo, const int* n, double* a, const int* lda, int* ipiv, double* work,
                     const int* lwork, int* info, std::size_t uplo_len);
using SytriFn = void(const char* uplo, const int* n, double* a, const int* lda, const int* ipiv, double* work,
                     int* info, std::size_t uplo_len);

// BLAS (reference interface), for the blocks of the coupled soil modes.
using TrsmFn = void(const char* side, const char* uplo, const char* transa, const char* diag, const int* m,
                    const int* n, const double* alpha, const double* a, const int* lda, double* b, const int* ldb,
                    std::size_t side_len, std::size_t uplo_len, std::size_t transa_len, std::size_t diag_len);
using GemmFn = void(const char* transa, const char* transb, const int* m, const int* n, const int* k,
                    const double* alpha, const double* a, const int* lda, const double* b, const int* ldb,
                    const double* beta, double* c, const int* ldc, std::size_t transa_len, std::size_t transb_len);
using SyrkFn = void(const char* uplo, const char* trans, const int* n, const int* k, const double* alpha,
                    const double* a, const int* lda, const double* beta, double* c, const int* ldc,
                    std::size_t uplo_len, std::size_t trans_len);
using GemvFn = void(const char* trans, const int* m, const int* n, const double* alpha, const double* a,
                    const int* lda, const double* x, const int* incx, const double* beta, double* y, const int* incy,
                    std::size_t trans_len);
using TrsvFn = void(const char* uplo, const char* trans, const char* diag, const int* n, const double* a,
                    const int* lda, double* x, const int* incx, std::size_t uplo_len, std::size_t trans_len,
                    std::size_t diag_len);

struct Lapack {
  PotrfFn* dpotrf = nullptr;
  PotriFn* dpotri = nullptr;
  PotrsFn* dpotrs = nullptr;
  SytrfFn* dsytrf = nullptr;
  SytriFn* dsytri = nullptr;
  TrsmFn* dtrsm = nullptr;
  GemmFn* dgemm = nullptr;
  SyrkFn* dsyrk = nullptr;
  GemvFn* dgemv = nullptr;
  TrsvFn* dtrsv = nullptr;
};

// OpenBLAS, loaded at the first call with one thread. It reads its thread
// count when it is loaded and then keeps a pool of threads that spin on idle
// cores: loaded with the program, every run (coupled or not) would pay for
// them, and a threaded factorisation may sum in another order, so that
// results would depend on the machine. nullptr when the library or a routine
// is missing.
const Lapack* lapack();

// Empty when `library` loads with every routine above, else what the loader
// said or the routine it lacks. The engine's own library (ZANDOR_OPENBLAS_SONAME)
// is the one lapack() keeps; another is loaded for the answer and closed.
std::string openblas_load_failure(const std::string& library);

}  // namespace zandor::fem
