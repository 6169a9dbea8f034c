// The skyline solver against dense references (Eigen's pivoted LU), on random
// profiles with zero terms inside them, plus its reports and modes.
#include "zandor/fem/skyline.h"

#include <gtest/gtest.h>

#include "zandor/common/testing/report_testing.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "zandor/common/report.h"
#include "zandor/common/run_stop.h"
#include "zandor/fem/solver_report.h"

namespace zandor::fem {
namespace {

using Eigen::MatrixXd;
using Eigen::VectorXd;

enum class Kind { spd, indefinite };

// Where the profile's columns start.
enum class Shape {
  random,      // random heights; some columns hold only their diagonal
  heads,       // random, and every 30th group of six columns reaches row 0
  full,        // every column reaches row 0: the blocked dense path
  full_block,  // random, then from column 40 on every column reaches row 10
  heads_last,  // chains of six-equation nodes, then six columns per chain
               // reaching the chain's last node: long, mostly empty columns
  coupled,     // random, then from column 12 on nodes of six: three columns
               // reaching row 10, three the node above (coupled soil)
};

// Lowest coupled row of column j for the heads_last shape: chains of
// heads_last_nodes nodes, each node reaching the node before it, and the
// six columns of chain p (after all chains) reaching the last node of chain p.
constexpr int heads_last_nodes = 8;
int heads_last_low(int j, int neq) {
  const int chain = 6 * heads_last_nodes;
  const int chains = neq / (chain + 6);
  const int first_head = chains * chain;
  if (j >= first_head) return (j - first_head) / 6 * chain + chain - 6;
  const int node_first = j - j % 6;
  return node_first % chain == 0 ? node_first : node_first - 6;
}

// Fills the profile of k with random terms, about a quarter of them exactly
// 0.0, except those `skip(i, j, top of column j)` names, and a diagonal that
// dominates its row so that every leading block is regular and LDL^T needs
// no pivoting; the indefinite kind gives the diagonal random signs.
template <class Skip>
void fill_dominant(SkylineStorage& k, Kind kind, std::mt19937& gen, Skip skip) {
  std::uniform_real_distribution<double> value(-1.0, 1.0);
  std::uniform_int_distribution<int> pick(0, 99);
  const int neq = static_cast<int>(k.diag().size());
  std::vector<double> rowsum(static_cast<std::size_t>(neq), 0.0);
  for (int j = 0; j < neq; ++j) {
    const int top = skyline_top_row(k.diag(), j);
    for (int i = top; i < j; ++i) {
      if (skip(i, j, top)) continue;
      const double t = pick(gen) < 25 ? 0.0 : value(gen);
      k.at(i, j) = t;
      rowsum[i] += std::abs(t);
      rowsum[j] += std::abs(t);
    }
  }
  for (int j = 0; j < neq; ++j) {
    double d = rowsum[j] + 0.5 + std::abs(value(gen));
    if (kind == Kind::indefinite && pick(gen) < 50) d = -d;
    k.at(j, j) = d;
  }
}

// A random symmetric matrix in skyline form, about a quarter of the stored
// off-diagonal terms exactly 0.0, diagonally dominant so that every leading
// block is regular and LDL^T needs no pivoting. The indefinite kind gives
// the diagonal random signs. In the heads_last shape only the terms a pile
// group would hold are set: a head column's terms at its chain's last node
// and at the heads, the rows of the other chains left empty.
SkylineStorage random_skyline(int neq, Kind kind, unsigned seed, Shape shape = Shape::random) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> value(-1.0, 1.0);
  std::uniform_int_distribution<int> pick(0, 99);
  std::vector<int> low(static_cast<std::size_t>(neq));
  for (int j = 0; j < neq; ++j) {
    const int roll = pick(gen);
    if (shape == Shape::full || (shape == Shape::full_block && j >= 40)) {
      low[j] = shape == Shape::full ? 0 : 10;
    } else if (shape == Shape::heads_last) {
      low[j] = heads_last_low(j, neq);
    } else if (shape == Shape::coupled && j >= 12) {
      low[j] = j % 6 < 3 ? 10 : j - j % 6 - 6;
    } else if (shape == Shape::heads && j % 30 < 6) {
      low[j] = 0;
    } else if (j == 0 || roll < 15) {
      low[j] = j;
    } else if (roll < 30) {
      low[j] = 0;
    } else {
      low[j] = std::max(0, j - 1 - pick(gen) % 8);
    }
  }
  SkylineStorage k(low);
  const int first_head = shape == Shape::heads_last ? neq / (6 * heads_last_nodes + 6) * 6 * heads_last_nodes : neq;
  fill_dominant(k, kind, gen, [&](int i, int j, int top) { return j >= first_head && i >= top + 6 && i < first_head; });
  return k;
}

MatrixXd dense(const SkylineStorage& k) {
  const int n = k.neq();
  MatrixXd d = MatrixXd::Zero(n, n);
  for (int j = 0; j < n; ++j) {
    for (int i = skyline_top_row(k.diag(), j); i <= j; ++i) {
      d(i, j) = k.at(i, j);
      d(j, i) = k.at(i, j);
    }
  }
  return d;
}

MatrixXd random_loads(int neq, int nload, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> value(-10.0, 10.0);
  MatrixXd b(neq, nload);
  for (int j = 0; j < nload; ++j)
    for (int i = 0; i < neq; ++i) b(i, j) = value(gen);
  return b;
}

double relative_error(const MatrixXd& got, const MatrixXd& want) {
  return (got - want).norm() / want.norm();
}

template <class M>
std::span<double> span_of(M& m) {
  return {m.data(), static_cast<std::size_t>(m.size())};
}

// Report and screen streams for calls that may write messages.
using Io = CapturedIo;

struct RandomCase {
  const char* what;
  int neq;
  Kind kind;
  unsigned seed;
  Shape shape = Shape::random;
};

const RandomCase random_cases[] = {
    {"spd 1 equation", 1, Kind::spd, 1},
    {"spd 2 equations", 2, Kind::spd, 2},
    {"spd 40 equations", 40, Kind::spd, 3},
    {"spd 120 equations", 120, Kind::spd, 4},
    {"indefinite 25 equations", 25, Kind::indefinite, 5},
    {"indefinite 90 equations", 90, Kind::indefinite, 6},
    {"spd 150 equations, pile heads", 150, Kind::spd, 7, Shape::heads},
    {"indefinite 130 equations, pile heads", 130, Kind::indefinite, 8, Shape::heads},
    {"indefinite 230 equations, full (two blocks)", 230, Kind::indefinite, 10, Shape::full},
    {"indefinite 260 equations, full block below ragged rows", 260, Kind::indefinite, 11,
     Shape::full_block},
    {"indefinite 378 equations, heads last", 378, Kind::indefinite, 13, Shape::heads_last},
    {"indefinite 252 equations, coupled soil", 252, Kind::indefinite, 14, Shape::coupled},
};

TEST(SolveSkyline, CompleteSolutionMatchesDenseSolve) {
  for (const auto& c : random_cases) {
    SCOPED_TRACE(c.what);
    const SkylineStorage k0 = random_skyline(c.neq, c.kind, c.seed, c.shape);
    const MatrixXd kd = dense(k0);
    const MatrixXd b = random_loads(c.neq, 3, c.seed + 100);
    const MatrixXd want = kd.partialPivLu().solve(b);

    SkylineStorage k = k0;
    MatrixXd v = b;
    const auto res = solve_skyline(k.values(), span_of(v), k.diag(), c.neq, 3, SolveMode::all,
                                   PivotCheck::none);
    EXPECT_LT(relative_error(v, want), 1e-10);
    EXPECT_TRUE(res.ok());
    // The count of non-positive pivots is the inertia, the number of negative
    // eigenvalues; with strict diagonal dominance the Gershgorin discs of the
    // negative and of the positive diagonal terms lie apart on either side of
    // 0, so that is the number of negative diagonal terms.
    EXPECT_EQ(res.nonpositive_pivots, (kd.diagonal().array() < 0.0).count());

    // Factorise once, then reduce and back-substitute a second set of loads,
    // through the run index as mode all does, and over the whole profile.
    SkylineStorage f = k0;
    MatrixXd none = b;
    SkylineRunIndex runs;
    solve_skyline(f.values(), span_of(none), f.diag(), c.neq, 3, SolveMode::factor,
                  PivotCheck::none, &runs);
    EXPECT_EQ(none, b) << "factorising must leave the loads alone";
    EXPECT_EQ(runs.columns(), c.neq);
    for (std::size_t t = 0; t < k.values().size(); ++t) ASSERT_EQ(f.values()[t], k.values()[t]);
    MatrixXd v2 = b;
    solve_skyline(f.values(), span_of(v2), f.diag(), c.neq, 3, SolveMode::reduce,
                  PivotCheck::none, &runs);
    solve_skyline(f.values(), span_of(v2), f.diag(), c.neq, 3, SolveMode::back_substitute,
                  PivotCheck::none, &runs);
    EXPECT_EQ(v2, v);
    MatrixXd v3 = b;
    solve_skyline(f.values(), span_of(v3), f.diag(), c.neq, 3, SolveMode::reduce,
                  PivotCheck::none);
    solve_skyline(f.values(), span_of(v3), f.diag(), c.neq, 3, SolveMode::back_substitute,
                  PivotCheck::none);
    EXPECT_LT(relative_error(v3, v), 1e-13);
    // The one-vector substitutions give the dense solution, and the two
    // substitution modes' result to the bit (the preconditioner relies on it).
    for (int col = 0; col < 3; ++col) {
      VectorXd one = b.col(col);
      substitute_skyline(f.values(), std::span<double>(one.data(), static_cast<std::size_t>(c.neq)), f.diag());
      EXPECT_LT((one - want.col(col)).norm(), 1e-10 * want.col(col).norm());
      for (int i = 0; i < c.neq; ++i) ASSERT_EQ(one(i), v3(i, col)) << "equation " << i;
    }
    // Systems side by side: the original factors and a copy with D doubled
    // (L 2D L^T = 2 K, so its solution halves), each vector with its own
    // system's result.
    std::vector<double> two(2 * f.values().size());
    std::copy(f.values().begin(), f.values().end(), two.begin());
    std::copy(f.values().begin(), f.values().end(), two.begin() + static_cast<std::ptrdiff_t>(f.values().size()));
    for (const int d : f.diag()) two[f.values().size() + static_cast<std::size_t>(d)] *= 2.0;
    MatrixXd both(c.neq, 2);
    both.col(0) = b.col(0);
    both.col(1) = b.col(0);
    substitute_skyline(two, f.values().size(), span_of(both), static_cast<std::size_t>(c.neq), 2, f.diag());
    for (int i = 0; i < c.neq; ++i) ASSERT_EQ(both(i, 0), v3(i, 0)) << "equation " << i;
    EXPECT_LT((both.col(1) - 0.5 * want.col(0)).norm(), 1e-10 * want.col(0).norm());
  }
}

// With the heads last, a head column's rows between its chain and the heads
// stay empty: the factor's non-zeros never reach them, so the run index
// holds no more than the chains' bands, each head's six rows at its chain,
// and the rows of the heads.
TEST(SolveSkyline, HeadsLastFactorStaysOutOfTheEmptyRows) {
  for (const int neq : {378, 648}) {
    SCOPED_TRACE(neq);
    SkylineStorage k = random_skyline(neq, Kind::spd, 20 + neq, Shape::heads_last);
    const int first_head = neq / (6 * heads_last_nodes + 6) * 6 * heads_last_nodes;
    std::int64_t bound = 0, profile = 0;
    for (int j = 0; j < neq; ++j) {
      const int low = heads_last_low(j, neq);
      profile += j - low;
      bound += j < first_head ? j - low : 6 + j - first_head;
    }
    SkylineRunIndex runs;
    std::vector<double> none;
    const auto res = solve_skyline(k.values(), none, k.diag(), neq, 0, SolveMode::factor,
                                   PivotCheck::none, &runs);
    EXPECT_TRUE(res.ok());
    EXPECT_LE(runs.rows(), bound);
    EXPECT_LT(2 * bound, profile) << "the fixture must leave most of the profile empty";
    // And the emptied rows were not written.
    for (int j = first_head; j < neq; ++j) {
      const int low = heads_last_low(j, neq);
      for (int i = low + 6; i < first_head; ++i) ASSERT_EQ(k.at(i, j), 0.0) << i << "," << j;
    }
  }
}

// Exact zeros inside a factorisation, with exact arithmetic: K = U^T D U with
// U unit upper triangular of 0/1 terms and D small integers, one of them 0,
// so every reduced term is an integer and the pivots must come out as D
// exactly. A zero pivot is reported and kept; a zero diagonal set to 1.0 is
// reported and changes its pivot by exactly 1 - K(c,c) (its row of U is
// empty, so nothing else changes). The messages come in
// column order. 60 equations take the column-group path, 200 the blocked one.
TEST(SolveSkyline, ExactZerosAreReportedInColumnOrder) {
  struct Case {
    const char* what;
    int neq;
    int zero_pivot;
    int zero_diagonal;
  };
  const Case cases[] = {
      {"column groups", 60, 23, 41},
      {"blocked", 200, 150, 70},
      {"blocked, pivot at a block start", 300, 145, 299},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int n = c.neq;
    std::mt19937 gen(c.neq);
    std::uniform_int_distribution<int> pick(0, 99);
    MatrixXd u = MatrixXd::Identity(n, n);
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < j; ++i) u(i, j) = pick(gen) < 8 && i != c.zero_diagonal ? 1.0 : 0.0;
    // Positive pivots keep every other diagonal term away from 0.0; the zero
    // pivot's column meets row 0, so its diagonal term is not 0.0 either.
    VectorXd d(n);
    for (int i = 0; i < n; ++i) d(i) = 1 + pick(gen) % 3;
    d(c.zero_pivot) = 0.0;
    u(0, c.zero_pivot) = 1.0;
    MatrixXd kd = u.transpose() * d.asDiagonal() * u;
    VectorXd want = d;
    // Zeroing K(c,c) and repairing it to 1.0 changes that pivot by 1 - K(c,c).
    want(c.zero_diagonal) += 1.0 - kd(c.zero_diagonal, c.zero_diagonal);
    ASSERT_NE(want(c.zero_diagonal), 0.0) << "choose another fixture";
    ASSERT_NE(kd(c.zero_diagonal, c.zero_diagonal), 0.0) << "choose another fixture";
    kd(c.zero_diagonal, c.zero_diagonal) = 0.0;
    const std::vector<int> low(static_cast<std::size_t>(n), 0);
    SkylineStorage k(low);
    for (int j = 0; j < n; ++j)
      for (int i = 0; i <= j; ++i) k.at(i, j) = kd(i, j);
    std::vector<double> none;
    const auto res =
        solve_skyline(k.values(), none, k.diag(), n, 0, SolveMode::factor, PivotCheck::report);
    for (int i = 0; i < n; ++i) ASSERT_EQ(k.at(i, i), want(i)) << "pivot " << i;
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < j; ++i)
        ASSERT_EQ(k.at(i, j), d(i) == 0.0 ? 0.0 : u(i, j)) << "multiplier " << i << "," << j;
    ASSERT_EQ(res.messages.size(), 2u);
    const SkylineMessage pivot{SkylineMessage::Kind::zero_pivot, c.zero_pivot, 0.0};
    const SkylineMessage diagonal{SkylineMessage::Kind::zero_diagonal, c.zero_diagonal, 0.0};
    const auto& first = c.zero_pivot < c.zero_diagonal ? pivot : diagonal;
    const auto& second = c.zero_pivot < c.zero_diagonal ? diagonal : pivot;
    EXPECT_EQ(res.messages[0].kind, first.kind);
    EXPECT_EQ(res.messages[0].equation, first.equation);
    EXPECT_EQ(res.messages[1].kind, second.kind);
    EXPECT_EQ(res.messages[1].equation, second.equation);
    EXPECT_EQ(res.first_zero_pivot, c.zero_pivot);
    EXPECT_EQ(res.repaired_diagonals, 1);
    EXPECT_EQ(res.reported_pivots, 1);
  }
}

// Static condensation of the first ne equations: the retained block of the
// profile holds the Schur complement K_bb - K_ba K_aa^-1 K_ab, the trailing
// loads b_b - K_ba K_aa^-1 b_a, and back-substitution of the retained
// solution recovers the eliminated equations.
TEST(SolveSkyline, PartialEliminationGivesTheSchurComplement) {
  for (const auto& c : random_cases) {
    // Every cut for the small cases; for the large ones two that fall inside
    // the blocked path's first and second blocks.
    const std::vector<int> cuts = c.neq <= 150 ? std::vector<int>{0, 1, c.neq / 3, c.neq / 2, c.neq - 1, c.neq}
                                               : std::vector<int>{c.neq / 3, c.neq / 2 + 61};
    for (int ne : cuts) {
      if (ne < 0 || ne > c.neq) continue;
      SCOPED_TRACE(std::string(c.what) + ", ne = " + std::to_string(ne));
      const SkylineStorage k0 = random_skyline(c.neq, c.kind, c.seed, c.shape);
      const MatrixXd kd = dense(k0);
      const int nb = c.neq - ne;
      const MatrixXd b = random_loads(c.neq, 2, c.seed + 7);
      const MatrixXd kaa = kd.topLeftCorner(ne, ne);
      const MatrixXd kab = kd.topRightCorner(ne, nb);
      const MatrixXd kbb = kd.bottomRightCorner(nb, nb);
      MatrixXd schur = kbb;
      MatrixXd bcond = b.bottomRows(nb);
      if (ne > 0 && nb > 0) {  // (Eigen's products of empty blocks upset UBSan)
        const auto lu = kaa.partialPivLu();
        schur -= kab.transpose() * lu.solve(kab);
        bcond -= kab.transpose() * lu.solve(b.topRows(ne));
      }

      SkylineStorage k = k0;
      MatrixXd v = b;
      solve_skyline(k.values(), span_of(v), k.diag(), ne, 2, SolveMode::factor, PivotCheck::none);
      solve_skyline(k.values(), span_of(v), k.diag(), ne, 2, SolveMode::reduce, PivotCheck::none);
      const double scale = std::max(1.0, schur.norm());
      for (int j = 0; j < nb; ++j) {
        for (int i = 0; i <= j; ++i) {
          const int ei = ne + i, ej = ne + j;
          if (k.in_profile(ei, ej)) {
            EXPECT_NEAR(k.at(ei, ej), schur(i, j), 1e-10 * scale) << "K(" << ei << "," << ej << ")";
          } else {
            EXPECT_NEAR(schur(i, j), 0.0, 1e-10 * scale) << "fill outside the profile";
          }
        }
      }
      if (nb > 0) {
        EXPECT_LT(relative_error(v.bottomRows(nb), bcond), 1e-10);
      }

      // Recovery: the exact retained solution in, the eliminated equations out.
      const MatrixXd x = kd.partialPivLu().solve(b);
      MatrixXd w = v;
      w.bottomRows(nb) = x.bottomRows(nb);
      const MatrixXd trailing = w.bottomRows(nb);
      solve_skyline(k.values(), span_of(w), k.diag(), ne, 2, SolveMode::back_substitute,
                    PivotCheck::none);
      EXPECT_EQ(w.bottomRows(nb), trailing) << "back-substitution touched a retained equation";
      if (ne > 0) {
        EXPECT_LT(relative_error(w.topRows(ne), x.topRows(ne)), 1e-10);
      }

      // The read-only entry, column by column from factors it cannot touch:
      // the same bits.
      const SkylineStorage& factors = k;
      MatrixXd w1 = v;
      w1.bottomRows(nb) = x.bottomRows(nb);
      for (int col = 0; col < 2; ++col) {
        const std::span<double> column(w1.col(col).data(), static_cast<std::size_t>(c.neq));
        back_substitute_skyline(factors.values(), column, factors.diag(), ne);
      }
      EXPECT_EQ(w1, w);
    }
  }
}

// A fixture where the retained rows of a column lie below eliminated rows
// that couple to them: eliminating equation 0 of the 3 x 3 matrix
// [[4 2 1] [2 5 3] [1 3 6]] onto equations 1 and 2 gives, by hand,
// [[5 - 4/4, 3 - 2/4] [., 6 - 1/4]] = [[4 2.5] [2.5 5.75]].
// A superstructure as the condensation meets it: the eliminated equations a
// band (a cap) with a few columns reaching far above it (a pier's joints),
// then nt retained equations in nodes of six, each node coupled with one
// node of the band (at scattered places, some below the band, some high up,
// some of none) and with every other retained node. `diag_only` retained
// columns at the end hold only their diagonal.
SkylineStorage cap_like(int ne, int nt, Kind kind, unsigned seed, int diag_only = 0) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> value(-1.0, 1.0);
  std::uniform_int_distribution<int> pick(0, 99);
  const int neq = ne + nt;
  std::vector<int> low(static_cast<std::size_t>(neq));
  for (int j = 0; j < ne; ++j) {
    const int node = j - j % 6;
    low[j] = j % 97 == 50 ? std::max(0, j - 430) : std::max(0, node - 36 - pick(gen) % 6);
  }
  for (int j = ne; j < neq; ++j) {
    const int head = (j - ne) / 6;
    const int roll = (head * 37 + 11) % 100;
    low[j] = roll < 10 ? ne + (j - ne) / 6 * 6 : roll < 20 ? 6 * (roll % 3) : std::max(0, ne - 6 - 6 * (roll * 7 % (ne / 6)));
    if (j >= neq - diag_only) low[j] = j;
  }
  SkylineStorage k(low);
  // A retained column holds terms only at its node of the band and at the
  // retained rows.
  fill_dominant(k, kind, gen, [&](int i, int j, int top) { return j >= ne && i < ne && i >= top + 6; });
  return k;
}

// The condensation by blocks against a dense Schur complement and against
// the column-by-column method: the same retained block and condensed loads
// up to rounding, the same pivots, and factors and index that reduce and
// recover the loads as the method's do.
TEST(CondenseSkyline, BlocksGiveTheSchurComplementOfTheColumnMethod) {
  for (const Kind kind : {Kind::spd, Kind::indefinite}) {
    const int ne = 520, nt = 96;
    SCOPED_TRACE(kind == Kind::spd ? "positive definite" : "indefinite");
    const SkylineStorage k0 = cap_like(ne, nt, kind, 31, 6);
    const MatrixXd kd = dense(k0);
    const MatrixXd kaa = kd.topLeftCorner(ne, ne), kab = kd.topRightCorner(ne, nt);
    const MatrixXd schur = kd.bottomRightCorner(nt, nt) - kab.transpose() * kaa.partialPivLu().solve(kab);
    const MatrixXd b = random_loads(ne + nt, 3, 5);

    SkylineStorage blocks = k0, columns = k0;
    SkylineRunIndex block_index, column_index;
    std::vector<double> scratch(static_cast<std::size_t>(nt) * nt);
    const auto got = condense_skyline(blocks.values(), blocks.diag(), ne, PivotCheck::report, &block_index, scratch);
    const auto want = solve_skyline(columns.values(), {}, columns.diag(), ne, 0, SolveMode::factor,
                                    PivotCheck::report, &column_index);
    EXPECT_EQ(got.nonpositive_pivots, want.nonpositive_pivots);
    EXPECT_EQ(got.messages.size(), 0u);
    EXPECT_EQ(block_index.columns(), ne + nt);
    const double scale = schur.norm();
    for (int j = 0; j < nt; ++j) {
      for (int i = 0; i <= j; ++i) {
        if (blocks.in_profile(ne + i, ne + j)) {
          EXPECT_NEAR(blocks.at(ne + i, ne + j), schur(i, j), 1e-12 * scale) << i << ", " << j;
        } else {
          EXPECT_NEAR(schur(i, j), 0.0, 1e-12 * scale) << "fill outside the profile";
        }
      }
    }
    for (std::size_t t = 0; t < blocks.values().size(); ++t)
      ASSERT_NEAR(blocks.values()[t], columns.values()[t], 1e-12 * (1.0 + std::abs(columns.values()[t]))) << t;

    // The condensed loads and the recovered eliminated equations.
    MatrixXd v = b;
    solve_skyline(blocks.values(), span_of(v), blocks.diag(), ne, 3, SolveMode::reduce, PivotCheck::none,
                  &block_index);
    const MatrixXd bcond = b.bottomRows(nt) - kab.transpose() * kaa.partialPivLu().solve(b.topRows(ne));
    EXPECT_LT(relative_error(v.bottomRows(nt), bcond), 1e-12);
    const MatrixXd x = kd.partialPivLu().solve(b);
    v.bottomRows(nt) = x.bottomRows(nt);
    solve_skyline(blocks.values(), span_of(v), blocks.diag(), ne, 3, SolveMode::back_substitute, PivotCheck::none,
                  &block_index);
    EXPECT_LT(relative_error(v.topRows(ne), x.topRows(ne)), 1e-11);
  }
}

// The checks on the retained columns as the column method makes them: a zero
// diagonal repaired and reported, a Schur pivot of exactly 0.0 reported and
// kept, a column of its diagonal alone passed over, in column order. A zero
// pivot among the eliminated rows (kept undivided by the method) leaves the
// whole condensation to the column method, to the bit.
TEST(CondenseSkyline, ChecksAndZeroPivotsAsTheColumnMethod) {
  const int ne = 300, nt = 72;
  SkylineStorage k0 = cap_like(ne, nt, Kind::spd, 8, 6);
  // A retained column coupled with the retained rows only, its diagonal 0.0:
  // repaired under the report check; a zero pivot under the pivot check.
  int lone = -1;
  for (int c = ne; c < ne + nt - 6 && lone < 0; ++c)
    if (skyline_top_row(k0.diag(), c) >= ne && skyline_top_row(k0.diag(), c) < c) lone = c;
  ASSERT_GE(lone, 0);
  for (int i = skyline_top_row(k0.diag(), lone); i <= lone; ++i) k0.at(i, lone) = 0.0;
  for (int c = lone + 1; c < ne + nt; ++c)
    if (k0.in_profile(lone, c)) k0.at(lone, c) = 0.0;
  k0.at(ne + nt - 1, ne + nt - 1) = 0.0;  // diagonal alone: not checked
  for (const PivotCheck check : {PivotCheck::report, PivotCheck::pivots, PivotCheck::none}) {
    SkylineStorage blocks = k0, columns = k0;
    const auto got = condense_skyline(blocks.values(), blocks.diag(), ne, check, nullptr);
    const auto want = solve_skyline(columns.values(), {}, columns.diag(), ne, 0, SolveMode::factor, check);
    ASSERT_EQ(got.messages.size(), want.messages.size());
    EXPECT_EQ(got.messages.size(), check == PivotCheck::none ? 0u : 1u);
    for (std::size_t m = 0; m < got.messages.size(); ++m) {
      EXPECT_EQ(got.messages[m].kind, want.messages[m].kind);
      EXPECT_EQ(got.messages[m].equation, lone);
      EXPECT_EQ(got.messages[m].equation, want.messages[m].equation);
    }
    EXPECT_EQ(got.repaired_diagonals, want.repaired_diagonals);
    EXPECT_EQ(got.reported_pivots, want.reported_pivots);
    EXPECT_EQ(blocks.at(lone, lone), columns.at(lone, lone));
  }

  // An eliminated column of its diagonal alone, 0.0: a zero pivot.
  SkylineStorage k1 = cap_like(ne, nt, Kind::spd, 9);
  int empty = -1;
  for (int j = ne - 1; j > ne / 2 && empty < 0; --j) {
    bool alone = skyline_top_row(k1.diag(), j) == j;
    for (int c = j + 1; c < ne + nt && alone; ++c) alone = !k1.in_profile(j, c) || k1.at(j, c) == 0.0;
    if (alone) empty = j;
  }
  if (empty < 0) {  // make one: clear a row of couplings below the middle
    empty = ne - 20;
    for (int c = empty; c < ne + nt; ++c)
      for (int i = skyline_top_row(k1.diag(), c); i <= c; ++i)
        if ((i == empty) != (c == empty) || (i == empty && c == empty)) k1.at(i, c) = 0.0;
  }
  k1.at(empty, empty) = 0.0;
  SkylineStorage blocks = k1, columns = k1;
  const auto got = condense_skyline(blocks.values(), blocks.diag(), ne, PivotCheck::none, nullptr);
  const auto want = solve_skyline(columns.values(), {}, columns.diag(), ne, 0, SolveMode::factor, PivotCheck::none);
  EXPECT_EQ(got.first_zero_pivot, empty);
  EXPECT_EQ(want.first_zero_pivot, empty);
  EXPECT_TRUE(std::equal(blocks.values().begin(), blocks.values().end(), columns.values().begin()));
}

TEST(SolveSkyline, CondensesAThreeByThreeByHand) {
  const int low[] = {0, 0, 0};
  SkylineStorage k(low);
  k.at(0, 0) = 4.0; k.at(0, 1) = 2.0; k.at(0, 2) = 1.0;
  k.at(1, 1) = 5.0; k.at(1, 2) = 3.0; k.at(2, 2) = 6.0;
  std::vector<double> v = {8.0, 1.0, 2.0};
  solve_skyline(k.values(), v, k.diag(), 1, 1, SolveMode::factor, PivotCheck::none);
  solve_skyline(k.values(), v, k.diag(), 1, 1, SolveMode::reduce, PivotCheck::none);
  EXPECT_DOUBLE_EQ(k.at(1, 1), 4.0);
  EXPECT_DOUBLE_EQ(k.at(1, 2), 2.5);
  EXPECT_DOUBLE_EQ(k.at(2, 2), 5.75);
  EXPECT_DOUBLE_EQ(v[0], 2.0);   // 8 / 4
  EXPECT_DOUBLE_EQ(v[1], -3.0);  // 1 - 2/4 x 8
  EXPECT_DOUBLE_EQ(v[2], 0.0);   // 2 - 1/4 x 8
}

TEST(SolveSkyline, InverseAndProductsMatchDense) {
  for (const auto& c : random_cases) {
    SCOPED_TRACE(c.what);
    const SkylineStorage k0 = random_skyline(c.neq, c.kind, c.seed, c.shape);
    const MatrixXd kd = dense(k0);
    const VectorXd xv = random_loads(c.neq, 1, c.seed + 3);
    const std::vector<double> x(xv.data(), xv.data() + xv.size());
    const VectorXd want = kd * xv;
    VectorXd y1(c.neq), y2(c.neq);
    skyline_multiply(k0.values(), k0.diag(), span_of(y1), x);
    skyline_matvec(span_of(y2), k0.values(), x, k0.diag());
    EXPECT_LT(relative_error(y1, want), 1e-14);
    EXPECT_EQ(y1, y2);

    Io io;
    SkylineStorage k = k0;
    MatrixXd inv(c.neq, c.neq);
    const auto res = invert_skyline_matrix(k.values(), span_of(inv), k.diag());
    EXPECT_TRUE(res.ok());
    EXPECT_LT(relative_error(inv, kd.inverse()), 1e-10);
    EXPECT_TRUE(res.messages.empty());
  }
}

TEST(SkylineAddresses, ProfileFullAndDiagonal) {
  // Columns of heights 1, 2, 1, 4: low = (-, 0, 2, 0).
  const int low[] = {7, 0, 2, 0};
  int diag[4];
  EXPECT_EQ(profile_addresses(diag, low), 8);
  EXPECT_EQ(std::vector<int>(diag, diag + 4), (std::vector<int>{0, 2, 3, 7}));
  EXPECT_EQ(skyline_top_row(diag, 3), 0);
  EXPECT_EQ(skyline_top_row(diag, 2), 2);
  EXPECT_EQ(skyline_position(diag, 1, 3), 5);

  full_matrix_addresses(diag, MatrixForm::full);
  EXPECT_EQ(std::vector<int>(diag, diag + 4), (std::vector<int>{0, 2, 5, 9}));
  full_matrix_addresses(diag, MatrixForm::diagonal);
  EXPECT_EQ(std::vector<int>(diag, diag + 4), (std::vector<int>{0, 1, 2, 3}));
}

// ---------------------------------------------------------------------------
// Checks, messages and modes

TEST(SolveSkyline, ZeroDiagonalIsReportedAndRepaired) {
  // K(1,1) = 0 in a column with a term above it: reported, set to 1.0, and
  // the factorisation goes on as for [[2 1] [1 1]].
  const int low[] = {0, 0};
  SkylineStorage k(low);
  k.at(0, 0) = 2.0;
  k.at(0, 1) = 1.0;
  k.at(1, 1) = 0.0;
  std::vector<double> v = {3.0, 2.0};
  Io io;
  io.report.new_page();
  set_page_position(io.report, 1, 66);  // the page is full: the message opens the next one
  const auto res = solve_skyline(k.values(), v, k.diag(), 2, 1, SolveMode::all, PivotCheck::report);
  report_skyline_messages(io.sink, res.messages);
  const std::string line = " EQUATION #   2 DIAGONAL TERM =  0.0000000E+00\n";
  EXPECT_EQ(io.screen.str(), line);
  const std::string out = io.report_text.str();
  EXPECT_NE(out.find("  Page     2\n\n" + line), std::string::npos) << out;
  EXPECT_EQ(io.report.lines_used(), 4);
  EXPECT_EQ(res.repaired_diagonals, 1);
  EXPECT_FALSE(res.ok());
  // Solution of [[2 1] [1 1]] x = (3, 2): x = (1, 1).
  EXPECT_DOUBLE_EQ(v[0], 1.0);
  EXPECT_DOUBLE_EQ(v[1], 1.0);
}

TEST(SolverReport, EachMessageLineTakesItsOwnPageCheck) {
  // Three lines from line 65 of a 66-line page: the first still fits, the
  // second opens page 2 (the heading repeated, no line of the list moved
  // back), the third follows it. The screen takes the lines alone.
  const std::vector<SkylineMessage> messages = {
      {SkylineMessage::Kind::zero_diagonal, 11, 0.0},
      {SkylineMessage::Kind::zero_pivot, 12, -0.0},
      {SkylineMessage::Kind::zero_pivot, 1233, 0.0},
  };
  Io io;
  io.report.new_page();
  set_page_position(io.report, 1, 65);
  report_skyline_messages(io.sink, messages);
  const std::string lines[] = {" EQUATION #  12 DIAGONAL TERM =  0.0000000E+00\n",
                               " EQUATION #  13 DIAG DEVEL = -0.0000000E+00\n",
                               " EQUATION #1234 DIAG DEVEL =  0.0000000E+00\n"};
  EXPECT_EQ(io.screen.str(), lines[0] + lines[1] + lines[2]);
  // Page 1 ends after the first line (line 66), one blank line fills it to
  // the page length, and page 2 starts with its heading and a blank line.
  EXPECT_EQ(io.report_text.str(), page_heading("test.in", RunDate{}, 1) + "\n\n" + lines[0] + "\n" +
                                      page_heading("test.in", RunDate{}, 2) + "\n\n" + lines[1] + lines[2]);
  EXPECT_EQ(io.report.page_number(), 2);
  EXPECT_EQ(io.report.lines_used(), 5);
}

TEST(SolveSkyline, ZeroPivotIsReportedAndKept) {
  // [[1 1] [1 1]]: the second pivot is 1 - 1 = 0.
  const int low[] = {0, 0};
  SkylineStorage k(low);
  k.at(0, 0) = 1.0;
  k.at(0, 1) = 1.0;
  k.at(1, 1) = 1.0;
  std::vector<double> v = {1.0, 5.0};
  Io io;
  io.report.new_page();
  const int used = io.report.lines_used();
  const auto res = solve_skyline(k.values(), v, k.diag(), 2, 1, SolveMode::all, PivotCheck::report);
  report_skyline_messages(io.sink, res.messages);
  const std::string line = " EQUATION #   2 DIAG DEVEL =  0.0000000E+00\n";
  EXPECT_EQ(io.screen.str(), line);
  EXPECT_EQ(io.report_text.str().substr(io.report_text.str().size() - line.size()), line);
  EXPECT_EQ(io.report.lines_used(), used + 1);
  EXPECT_EQ(res.reported_pivots, 1);
  EXPECT_EQ(res.first_zero_pivot, 1);
  EXPECT_EQ(res.nonpositive_pivots, 1);
  EXPECT_EQ(k.at(1, 1), 0.0);
  // No division by the zero pivot: the reduced load stays 5 - 1 = 4, and
  // the back-substitution goes on with it.
  EXPECT_EQ(v[1], 4.0);
  EXPECT_EQ(v[0], 1.0 - 4.0);
}

TEST(SolveSkyline, UncheckedColumnsAndCheckOff) {
  struct Case {
    const char* what;
    std::vector<int> low;
    std::vector<double> terms;  // the value array
    PivotCheck check;
    const char* screen;
    int first_zero_pivot;
  };
  const Case cases[] = {
      {"column 0 is never checked", {0, 0}, {0.0, 1.0, 3.0}, PivotCheck::report, "", 0},
      {"a diagonal-only column is never checked", {0, 1}, {2.0, 0.0}, PivotCheck::report, "", 1},
      {"check off: no message, no repair", {0, 0}, {2.0, 1.0, 0.0}, PivotCheck::none, "", -1},
      {"check off: zero pivot silent", {0, 0}, {1.0, 1.0, 1.0}, PivotCheck::none, "", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SkylineStorage k(c.low);
    std::copy(c.terms.begin(), c.terms.end(), k.values().begin());
    std::vector<double> v(c.low.size(), 1.0);
    Io io;
    const auto res = solve_skyline(k.values(), v, k.diag(), static_cast<int>(c.low.size()), 1,
                                   SolveMode::factor, c.check);
    report_skyline_messages(io.sink, res.messages);
    EXPECT_EQ(io.screen.str(), c.screen);
    EXPECT_EQ(io.report_text.str(), "");
    EXPECT_EQ(res.first_zero_pivot, c.first_zero_pivot);
    EXPECT_EQ(res.repaired_diagonals, 0);
  }
}

TEST(SolveSkyline, ModeCodesOtherThanTwoToFourFactorOnly) {
  struct Case {
    int code;
    SolveMode mode;
  };
  const Case cases[] = {{0, SolveMode::factor}, {1, SolveMode::factor},
                        {2, SolveMode::reduce}, {3, SolveMode::back_substitute},
                        {4, SolveMode::all},    {5, SolveMode::factor},
                        {-1, SolveMode::factor}};
  const SkylineStorage k0 = random_skyline(30, Kind::spd, 11);
  SkylineStorage want = k0;
  std::vector<double> none;
  solve_skyline(want.values(), none, want.diag(), 30, 0, SolveMode::factor, PivotCheck::none);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(solve_mode_from_code(c.code), c.mode);
    if (c.mode != SolveMode::factor) continue;
    SkylineStorage k = k0;
    std::vector<double> v(30, 2.5);
    solve_skyline(k.values(), v, k.diag(), 30, 1, solve_mode_from_code(c.code), PivotCheck::none);
    EXPECT_EQ(v, std::vector<double>(30, 2.5));
    for (std::size_t t = 0; t < k.values().size(); ++t) ASSERT_EQ(k.values()[t], want.values()[t]);
  }
}

TEST(SolveSkyline, NothingEliminatedLeavesTheSystemAlone) {
  const SkylineStorage k0 = random_skyline(20, Kind::indefinite, 12);
  SkylineStorage k = k0;
  std::vector<double> v(20, 1.5);
  solve_skyline(k.values(), v, k.diag(), 0, 1, SolveMode::all, PivotCheck::none);
  EXPECT_EQ(v, std::vector<double>(20, 1.5));
  for (std::size_t t = 0; t < k.values().size(); ++t) ASSERT_EQ(k.values()[t], k0.values()[t]);
}

// ---------------------------------------------------------------------------
// Small routines

TEST(SmallRoutines, CopiesShiftsAndSums) {
  std::vector<double> u = {1, 2, 3, 4, 5};
  const std::vector<double> w = {8, 9};
  copy_backward(u, w, 5, 3, 2);
  EXPECT_EQ(u, (std::vector<double>{1, 2, 3, 8, 9}));
  copy_backward(u, w, 3, 3, 0);  // nothing to copy
  EXPECT_EQ(u, (std::vector<double>{1, 2, 3, 8, 9}));

  std::vector<double> s = {1, 2, 3, 0};
  shift_values_up(s, 3);
  EXPECT_EQ(s, (std::vector<double>{1, 1, 2, 3}));

  const std::vector<double> a = {1, 2, 4, 8, 16, 32};
  struct Case {
    int last, first, step;
    double sum;
  };
  for (const Case& c : {Case{5, 0, 2, 1 + 4 + 16}, Case{4, 1, 3, 2 + 16}, Case{5, 5, 1, 32},
                        Case{1, 3, 1, 0.0}, Case{0, 5, -2, 32 + 8 + 2}}) {
    SCOPED_TRACE(testing::Message() << c.first << ".." << c.last << " step " << c.step);
    EXPECT_EQ(strided_sum(a, c.last, c.first, c.step), c.sum);
  }

  // The first of equal largest differences wins; no difference leaves -1.
  const auto d = max_abs_difference(std::vector<double>{1, 5, 0, 5}, std::vector<double>{1, 2, 3, 8});
  EXPECT_EQ(d.dmax, 3.0);
  EXPECT_EQ(d.imax, 1);
  EXPECT_EQ(max_abs_difference(a, a).imax, -1);

  std::vector<int> idx(4);
  fill_index(idx);
  EXPECT_EQ(idx, (std::vector<int>{0, 1, 2, 3}));

  std::vector<double> col(2);
  copy_matrix_column(a, col, 2, 1);
  EXPECT_EQ(col, (std::vector<double>{4, 8}));
  EXPECT_EQ(dot_product(a, a), 1 + 4 + 16 + 64 + 256 + 1024);
}

TEST(SmallRoutines, MapsSkipMissingEquations) {
  const std::vector<double> x = {10, 20, 30};
  const std::vector<int> lm = {2, no_equation, 0};
  std::vector<double> v(3, -1.0);
  scale_by_map(lm, std::vector<double>{1, 2, 3}, v, x);
  EXPECT_EQ(v, (std::vector<double>{30, 0, 30}));

  // A is 2 x 3: columns (1,2), (3,4), (5,6).
  std::vector<double> y(2, 99.0);
  matvec_by_map(2, lm, std::vector<double>{1, 2, 3, 4, 5, 6}, y, x);
  EXPECT_EQ(y, (std::vector<double>{1 * 30 + 5 * 10, 2 * 30 + 6 * 10}));
}

}  // namespace
}  // namespace zandor::fem
