// Factor and solve pile-group skyline systems with the engine's LDL^T solver
// and, on the same matrices in the same run, with Eigen's SimplicialLDLT
// (natural ordering: the same elimination; and its default AMD ordering).
//
//   bench_skyline [scale]     scale 1 (default): about 1,000, 10,000 and
//                              50,000 equations
//
// The matrices have the profile of a pile-group system: P piles of N nodes
// with six degrees of freedom each, numbered pile by pile; neighbouring nodes
// are coupled by element blocks, and the six columns of every pile head reach
// equation 0 because the condensed superstructure couples all pile heads.
#include <Eigen/Sparse>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "zandor/fem/skyline.h"

namespace {

using zandor::fem::PivotCheck;
using zandor::fem::SkylineStorage;
using zandor::fem::SolveMode;

struct PileGroup {
  SkylineStorage k;
  std::vector<Eigen::Triplet<double>> lower;  // the same terms, lower triangle, for Eigen
};

PileGroup pile_group(int piles, int nodes, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> value(-1.0, 1.0);
  const int neq = 6 * nodes * piles;
  auto eq = [&](int p, int n, int d) { return 6 * nodes * p + 6 * n + d; };
  std::vector<int> low(neq);
  for (int p = 0; p < piles; ++p)
    for (int n = 0; n < nodes; ++n)
      for (int d = 0; d < 6; ++d) low[eq(p, n, d)] = n == 0 ? 0 : eq(p, n - 1, 0);
  PileGroup g{SkylineStorage(low), {}};
  auto add = [&](int i, int j, double t) { g.k.at(std::min(i, j), std::max(i, j)) += t; };
  auto add_gram = [&](const std::vector<int>& eqs, int rank, double scale, double shift) {
    const int m = static_cast<int>(eqs.size());
    std::vector<double> f(static_cast<std::size_t>(m) * rank);
    for (double& t : f) t = value(gen);
    for (int j = 0; j < m; ++j) {
      for (int i = 0; i <= j; ++i) {
        double s = 0.0;
        for (int c = 0; c < rank; ++c) s += f[i + static_cast<std::size_t>(c) * m] * f[j + static_cast<std::size_t>(c) * m];
        add(eqs[i], eqs[j], scale * s + (i == j ? shift : 0.0));
      }
    }
  };
  for (int p = 0; p < piles; ++p) {
    for (int n = 0; n + 1 < nodes; ++n) {
      std::vector<int> eqs;
      for (int d = 0; d < 6; ++d) eqs.push_back(eq(p, n + 1, d));
      for (int d = 0; d < 6; ++d) eqs.push_back(eq(p, n, d));
      add_gram(eqs, 6, 10.0, 0.0);
    }
    for (int n = 0; n < nodes; ++n)
      for (int d = 0; d < 6; ++d) add(eq(p, n, d), eq(p, n, d), 0.5 + std::abs(value(gen)));
  }
  std::vector<int> heads;
  for (int p = 0; p < piles; ++p)
    for (int d = 0; d < 6; ++d) heads.push_back(eq(p, 0, d));
  add_gram(heads, std::min<int>(static_cast<int>(heads.size()), 24), 5.0, 1.0);

  for (int j = 0; j < neq; ++j) {
    for (int i = zandor::fem::skyline_top_row(g.k.diag(), j); i <= j; ++i) {
      const double t = g.k.at(i, j);
      if (t != 0.0) g.lower.emplace_back(j, i, t);
    }
  }
  return g;
}

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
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

template <class Solver>
void time_eigen(const char* name, const Eigen::SparseMatrix<double>& m, const SkylineStorage& k,
                const std::vector<double>& b) {
  Solver solver;
  auto t0 = std::chrono::steady_clock::now();
  solver.compute(m);
  const double tf = seconds_since(t0);
  const Eigen::Map<const Eigen::VectorXd> bv(b.data(), static_cast<Eigen::Index>(b.size()));
  t0 = std::chrono::steady_clock::now();
  const Eigen::VectorXd x = solver.solve(bv);
  const double ts = seconds_since(t0);
  const std::vector<double> xs(x.data(), x.data() + x.size());
  std::printf("  %-28s factor %9.4f s   solve %8.4f s   L terms %11.0f   residual %.1e%s\n", name,
              tf, ts, static_cast<double>(solver.matrixL().nestedExpression().nonZeros()),
              relative_residual(k, xs, b), solver.info() == Eigen::Success ? "" : "  FAILED");
}

void run(int piles, int nodes) {
  const PileGroup g = pile_group(piles, nodes, 42);
  const int neq = g.k.neq();
  std::vector<double> b(neq);
  std::mt19937 gen(7);
  std::uniform_real_distribution<double> value(-1.0, 1.0);
  for (double& t : b) t = value(gen);
  const double flops = zandor::fem::skyline_factor_flops(g.k.diag());
  std::printf("%d piles x %d nodes: %d equations, %d stored terms, %.3g factor flops\n", piles,
              nodes, neq, g.k.terms(), flops);

  SkylineStorage k = g.k;
  std::vector<double> x = b;
  auto t0 = std::chrono::steady_clock::now();
  const auto res = zandor::fem::solve_skyline(k.values(), x, k.diag(), neq, 1, SolveMode::factor,
                                              PivotCheck::none, nullptr);
  const double tf = seconds_since(t0);
  t0 = std::chrono::steady_clock::now();
  zandor::fem::solve_skyline(k.values(), x, k.diag(), neq, 1, SolveMode::reduce, PivotCheck::none,
                             nullptr);
  zandor::fem::solve_skyline(k.values(), x, k.diag(), neq, 1, SolveMode::back_substitute,
                             PivotCheck::none, nullptr);
  const double ts = seconds_since(t0);
  std::printf("  %-28s factor %9.4f s   solve %8.4f s   %.2f GFLOP/s   residual %.1e%s\n",
              "skyline LDL^T", tf, ts, flops / tf * 1e-9, relative_residual(g.k, x, b),
              res.ok() ? "" : "  ZERO PIVOT");

  Eigen::SparseMatrix<double> m(neq, neq);
  m.setFromTriplets(g.lower.begin(), g.lower.end());
  time_eigen<Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>, Eigen::Lower,
                                   Eigen::NaturalOrdering<int>>>("Eigen LDLT, natural order", m,
                                                                 g.k, b);
  time_eigen<Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>, Eigen::Lower>>(
      "Eigen LDLT, AMD order", m, g.k, b);
}

}  // namespace

int main(int argc, char** argv) {
  const double scale = argc > 1 ? std::atof(argv[1]) : 1.0;
  // About 1,000, 10,000 and 50,000 equations.
  run(std::max(1, static_cast<int>(10 * scale)), 17);
  run(std::max(1, static_cast<int>(33 * scale)), 50);
  run(std::max(1, static_cast<int>(83 * scale)), 100);
  return 0;
}
