// Factor and solve pile-group systems with the engine's skyline LDL^T solver,
// in the pile system's own equation order and in the solver's (each pile
// from its tip, heads last), and on the same matrices in the same run with
// Eigen's SimplicialLDLT (AMD ordering) and CHOLMOD's simplicial LDL^T and
// supernodal LL^T (AMD ordering); then a full profile of 5,000 equations
// against LAPACK's dpotrf (OpenBLAS). Everything runs on one core: the
// program pins itself to one processor and runs OpenBLAS single-threaded.
// Each timing is the best of a few repetitions (the machine is shared).
//
//   bench_skyline [repeats]   repeats 3 by default
//
// It prints, per case: the profile (stored terms) and the factor's non-zero
// count, the times, and the ratios the solver is held to: the factorisation
// in the solver's order at 11k and 50k equations at least as fast as CHOLMOD
// simplicial LDL^T, and the full profile within 1.5 times dpotrf. The
// solutions of the two orders must agree to 1e-12 relative. It exits with 1
// when a target is missed.
#include <sched.h>
#include <unistd.h>

#include <Eigen/Sparse>
#include <algorithm>
#include <chrono>
#include <cholmod.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "zandor/fem/pile_equation_order.h"
#include "zandor/fem/testing/pile_matrix_testing.h"
#include "zandor/fem/skyline.h"

extern "C" void dpotrf_(const char* uplo, const int* n, double* a, const int* lda, int* info);
extern "C" char* openblas_get_corename();

namespace {

using zandor::fem::EquationOrder;
using zandor::fem::PileEquationOrder;
using zandor::fem::PivotCheck;
using zandor::fem::SkylineRunIndex;
using zandor::fem::SkylineStorage;
using zandor::fem::SolveMode;
using zandor::fem::testing::random_pile_matrix;
using zandor::fem::testing::SoilCoupling;

int repeats = 3;
bool all_met = true;

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Best time of `repeats` runs of `run`, each after `prepare` (not timed).
double best_of(const std::function<void()>& prepare, const std::function<void()>& run) {
  double best = 1e300;
  for (int r = 0; r < repeats; ++r) {
    prepare();
    const auto t0 = std::chrono::steady_clock::now();
    run();
    best = std::min(best, seconds_since(t0));
  }
  return best;
}

// The upper triangle's non-zeros, column by column (CSC).
struct UpperCsc {
  std::vector<long> colptr;
  std::vector<long> rows;
  std::vector<double> values;
};
UpperCsc upper_csc(const SkylineStorage& k) {
  UpperCsc m;
  m.colptr.push_back(0);
  for (int j = 0; j < k.neq(); ++j) {
    for (int i = zandor::fem::skyline_top_row(k.diag(), j); i <= j; ++i) {
      const double t = k.at(i, j);
      if (t != 0.0) {
        m.rows.push_back(i);
        m.values.push_back(t);
      }
    }
    m.colptr.push_back(static_cast<long>(m.rows.size()));
  }
  return m;
}

double relative_residual(const SkylineStorage& k, const std::vector<double>& x,
                         const std::vector<double>& b) {
  std::vector<double> kx(x.size());
  zandor::fem::skyline_matvec(kx, k.values(), x, k.diag());
  double num = 0.0, den = 0.0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    num += (b[i] - kx[i]) * (b[i] - kx[i]);
    den += b[i] * b[i];
  }
  return std::sqrt(num / den);
}

double relative_difference(const std::vector<double>& x, const std::vector<double>& y) {
  double num = 0.0, den = 0.0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    num += (x[i] - y[i]) * (x[i] - y[i]);
    den += y[i] * y[i];
  }
  return std::sqrt(num / den);
}

struct SkylineTimes {
  double factor = 0.0, solve = 0.0;
  long long nonzeros = 0;
  std::vector<double> x;  // in the pile system's numbering
};

SkylineTimes time_skyline(const char* name, const SkylineStorage& k0, const PileEquationOrder& order,
                          const std::vector<double>& b_text, const SkylineStorage& text_matrix) {
  SkylineTimes t;
  SkylineStorage k = k0;
  SkylineRunIndex runs;
  std::vector<double> none;
  zandor::fem::SkylineSolveResult res;
  t.factor = best_of([&] { k = k0; },
                     [&] { res = zandor::fem::solve_skyline(k.values(), none, k.diag(), k.neq(), 0,
                                                            SolveMode::factor, PivotCheck::none, &runs); });
  std::vector<double> b(b_text.size()), x(b_text.size());
  order.vectors_to_solver(b_text, b, 1);
  t.solve = best_of([&] { x = b; }, [&] {
    zandor::fem::solve_skyline(k.values(), x, k.diag(), k.neq(), 1, SolveMode::reduce,
                               PivotCheck::none, &runs);
    zandor::fem::solve_skyline(k.values(), x, k.diag(), k.neq(), 1, SolveMode::back_substitute,
                               PivotCheck::none, &runs);
  });
  t.x.resize(x.size());
  order.vectors_to_text(x, t.x, 1);
  t.nonzeros = runs.rows() + k.neq();
  std::printf("  %-34s factor %9.2f ms  solve %7.2f ms  profile %11d  non-zeros %10lld  residual %.1e%s\n",
              name, 1e3 * t.factor, 1e3 * t.solve, k.terms(), t.nonzeros,
              relative_residual(text_matrix, t.x, b_text), res.ok() ? "" : "  ZERO PIVOT");
  return t;
}

template <class Solver>
double time_eigen(const char* name, const Eigen::SparseMatrix<double>& m, const SkylineStorage& k,
                  const std::vector<double>& b) {
  Solver solver;
  const double ta = best_of([] {}, [&] { solver.analyzePattern(m); });
  const double tf = best_of([] {}, [&] { solver.factorize(m); });
  const Eigen::Map<const Eigen::VectorXd> bv(b.data(), static_cast<Eigen::Index>(b.size()));
  Eigen::VectorXd x;
  const double ts = best_of([] {}, [&] { x = solver.solve(bv); });
  const std::vector<double> xs(x.data(), x.data() + x.size());
  std::printf("  %-34s factor %9.2f ms  solve %7.2f ms  (ordering %7.2f ms)  non-zeros %10.0f  residual %.1e%s\n",
              name, 1e3 * tf, 1e3 * ts, 1e3 * ta,
              static_cast<double>(solver.matrixL().nestedExpression().nonZeros()),
              relative_residual(k, xs, b), solver.info() == Eigen::Success ? "" : "  FAILED");
  return tf;
}

double time_cholmod(const char* name, bool supernodal, const UpperCsc& u, int neq,
                    const SkylineStorage& k, const std::vector<double>& b) {
  cholmod_common c;
  cholmod_l_start(&c);
  c.nmethods = 1;
  c.method[0].ordering = CHOLMOD_AMD;
  c.postorder = 1;
  c.supernodal = supernodal ? CHOLMOD_SUPERNODAL : CHOLMOD_SIMPLICIAL;
  c.final_ll = supernodal ? 1 : 0;  // simplicial: LDL^T
  cholmod_sparse a{};
  a.nrow = a.ncol = static_cast<std::size_t>(neq);
  a.nzmax = u.rows.size();
  a.p = const_cast<long*>(u.colptr.data());
  a.i = const_cast<long*>(u.rows.data());
  a.x = const_cast<double*>(u.values.data());
  a.stype = 1;  // upper triangle
  a.itype = CHOLMOD_LONG;
  a.xtype = CHOLMOD_REAL;
  a.dtype = CHOLMOD_DOUBLE;
  a.sorted = 1;
  a.packed = 1;
  cholmod_factor* l = nullptr;
  const double ta = best_of([&] { if (l) cholmod_l_free_factor(&l, &c); },
                            [&] { l = cholmod_l_analyze(&a, &c); });
  // Each factorisation starts from the symbolic factor, as a first one does.
  cholmod_factor* work = nullptr;
  const double tf = best_of([&] {
    if (work) cholmod_l_free_factor(&work, &c);
    work = cholmod_l_copy_factor(l, &c);
  }, [&] { cholmod_l_factorize(&a, work, &c); });
  cholmod_dense* bd = cholmod_l_zeros(static_cast<std::size_t>(neq), 1, CHOLMOD_REAL, &c);
  std::memcpy(bd->x, b.data(), sizeof(double) * b.size());
  cholmod_dense* x = nullptr;
  const double ts = best_of([&] { if (x) cholmod_l_free_dense(&x, &c); },
                            [&] { x = cholmod_l_solve(CHOLMOD_A, work, bd, &c); });
  const double* xp = static_cast<const double*>(x->x);
  const std::vector<double> xs(xp, xp + neq);
  std::printf("  %-34s factor %9.2f ms  solve %7.2f ms  (ordering %7.2f ms)  non-zeros %10.0f  residual %.1e%s\n",
              name, 1e3 * tf, 1e3 * ts, 1e3 * ta, c.lnz, relative_residual(k, xs, b),
              c.status == CHOLMOD_OK ? "" : "  FAILED");
  cholmod_l_free_dense(&x, &c);
  cholmod_l_free_dense(&bd, &c);
  cholmod_l_free_factor(&work, &c);
  cholmod_l_free_factor(&l, &c);
  cholmod_l_finish(&c);
  return tf;
}

void pile_case(int piles, int nodes, bool held_to_cholmod) {
  // Random pile-group matrices (pile_matrix_testing.h) with the pile system's
  // profile; one seed gives the same matrix in both orders.
  const SkylineStorage text = random_pile_matrix(piles, nodes, SoilCoupling::none, 42, EquationOrder::text);
  const SkylineStorage tips = random_pile_matrix(piles, nodes, SoilCoupling::none, 42, EquationOrder::tips_first);
  const int neq = text.neq();
  std::vector<double> b(static_cast<std::size_t>(neq));
  std::mt19937 gen(7);
  std::uniform_real_distribution<double> value(-1.0, 1.0);
  for (double& t : b) t = value(gen);
  std::printf("\n%d piles x %d nodes: %d equations\n", piles, nodes, neq);

  const SkylineTimes st = time_skyline("skyline, text order", text, PileEquationOrder(EquationOrder::text, piles, nodes), b, text);
  const SkylineTimes sp = time_skyline("skyline, tips first, heads last", tips, PileEquationOrder(EquationOrder::tips_first, piles, nodes), b, text);
  const double agree = relative_difference(sp.x, st.x);

  Eigen::SparseMatrix<double> m(neq, neq);
  {
    std::vector<Eigen::Triplet<double>> lower;
    for (int j = 0; j < neq; ++j)
      for (int i = zandor::fem::skyline_top_row(text.diag(), j); i <= j; ++i)
        if (text.at(i, j) != 0.0) lower.emplace_back(j, i, text.at(i, j));
    m.setFromTriplets(lower.begin(), lower.end());
  }
  time_eigen<Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>, Eigen::Lower>>("Eigen SimplicialLDLT, AMD", m, text, b);
  const UpperCsc u = upper_csc(text);
  const double simplicial = time_cholmod("CHOLMOD simplicial LDL^T, AMD", false, u, neq, text, b);
  time_cholmod("CHOLMOD supernodal LL^T, AMD", true, u, neq, text, b);

  const double ratio = sp.factor / simplicial;
  std::printf("  ratios: text order / tips first %.1f;  tips first / CHOLMOD simplicial %.2f%s;"
              "  two orders agree to %.1e%s\n",
              st.factor / sp.factor, ratio,
              held_to_cholmod ? (ratio <= 1.0 ? " (target <= 1: met)" : " (target <= 1: MISSED)") : "",
              agree, agree <= 1e-12 ? "" : " (target 1e-12: MISSED)");
  if ((held_to_cholmod && ratio > 1.0) || agree > 1e-12) all_met = false;
}

void dense_case(int n) {
  std::printf("\nfull profile: %d equations\n", n);
  std::vector<int> diag(static_cast<std::size_t>(n));
  zandor::fem::full_matrix_addresses(diag, zandor::fem::MatrixForm::full);
  SkylineStorage k0 = SkylineStorage::from_addresses(diag);
  std::mt19937 gen(11);
  std::uniform_real_distribution<double> value(-1.0, 1.0);
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < j; ++i) k0.at(i, j) = value(gen);
    k0.at(j, j) = n;  // diagonally dominant: positive definite
  }
  std::vector<double> full(static_cast<std::size_t>(n) * n);
  auto fill_full = [&] {
    for (int j = 0; j < n; ++j)
      std::copy_n(&k0.at(0, j), j + 1, full.begin() + static_cast<std::ptrdiff_t>(j) * n);
  };
  int info = 0;
  const double tl = best_of(fill_full, [&] { dpotrf_("U", &n, full.data(), &n, &info); });
  SkylineStorage k = k0;
  std::vector<double> none;
  zandor::fem::SkylineSolveResult res;
  const double ts = best_of([&] { k = k0; }, [&] {
    res = zandor::fem::solve_skyline(k.values(), none, k.diag(), n, 0, SolveMode::factor, PivotCheck::none);
  });
  // The two factors agree: D(j) = R(j,j)^2 for the Cholesky factor R of dpotrf.
  double worst = 0.0;
  for (int j = 0; j < n; ++j) {
    const double r = full[static_cast<std::size_t>(j) * n + j];
    worst = std::max(worst, std::abs(k.at(j, j) - r * r) / (r * r));
  }
  const double flops = static_cast<double>(n) * n * n / 3.0;
  std::printf("  %-34s factor %9.2f ms  %6.1f GFLOP/s  profile %11d%s\n", "skyline, blocked", 1e3 * ts,
              flops / ts * 1e-9, k.terms(), res.ok() ? "" : "  ZERO PIVOT");
  std::printf("  %-34s factor %9.2f ms  %6.1f GFLOP/s%s\n", "LAPACK dpotrf (OpenBLAS)", 1e3 * tl,
              flops / tl * 1e-9, info == 0 ? "" : "  FAILED");
  const double ratio = ts / tl;
  std::printf("  ratio skyline / dpotrf %.2f%s;  pivots agree to %.1e\n", ratio,
              ratio <= 1.5 ? " (target <= 1.5: met)" : " (target <= 1.5: MISSED)", worst);
  if (ratio > 1.5 || worst > 1e-10) all_met = false;
}

// One core, OpenBLAS on one thread: OpenBLAS reads its thread count when it
// is loaded, so the program starts itself again with the setting made.
// OpenBLAS 0.3.21 does not recognise every newer processor and then falls
// back to its SSE3 kernels; unless the caller chose a core type, the one of
// the widest vector unit present is named, so that dpotrf runs at its best.
void run_on_one_core(char** argv) {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
      if (CPU_ISSET(cpu, &set)) {
        CPU_ZERO(&set);
        CPU_SET(cpu, &set);
        sched_setaffinity(0, sizeof set, &set);
        break;
      }
    }
  }
  const char* threads = std::getenv("OPENBLAS_NUM_THREADS");
  if (threads == nullptr || std::string(threads) != "1") {
    setenv("OPENBLAS_NUM_THREADS", "1", 1);
    setenv("OMP_NUM_THREADS", "1", 1);
    if (std::getenv("OPENBLAS_CORETYPE") == nullptr) {
      if (__builtin_cpu_supports("avx512f")) {
        setenv("OPENBLAS_CORETYPE", "SkylakeX", 1);
      } else if (__builtin_cpu_supports("avx2")) {
        setenv("OPENBLAS_CORETYPE", "Haswell", 1);
      }
    }
    execv("/proc/self/exe", argv);
  }
}

}  // namespace

int main(int argc, char** argv) {
  run_on_one_core(argv);
  if (argc > 1) repeats = std::max(1, std::atoi(argv[1]));
  std::printf("best of %d runs each, one core; OpenBLAS kernels: %s\n", repeats, openblas_get_corename());
  pile_case(10, 17, false);   // 1,020 equations
  pile_case(36, 51, true);    // 11,016
  pile_case(83, 100, true);   // 49,800
  dense_case(5000);
  std::printf("\n%s\n", all_met ? "all targets met" : "TARGET MISSED");
  return all_met ? 0 : 1;
}
