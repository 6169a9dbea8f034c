// Free-length chain: numbering, profile, condensation against closed forms
// (the single element of the whole free length, the fixed-fixed and
// fixed-pinned beam under a midspan load), the pinned head, and the
// single-column placements.
#include <gtest/gtest.h>

#include "zandor/common/testing/report_testing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "zandor/common/diagnostics.h"
#include "zandor/fem/free_length.h"
#include "zandor/fem/frame_element.h"
#include "zandor/fem/skyline.h"

namespace zandor::fem {
namespace {

constexpr std::size_t at(int i, int j, int ld) { return static_cast<std::size_t>(i + ld * j); }

TEST(FreeLengthChain, ExistsOnlyAboveGroundWithNonlinearOptionsAndTwoSubElements) {
  struct Case {
    const char* what;
    double z;
    int nlopt;
    int nsub;
    bool exists;
  };
  const Case cases[] = {
      {"cap 60 above ground, NLOPT 2, default S=5", 60.0, 2, 5, true},
      {"NLOPT 3, two sub-elements", 60.0, 3, 2, true},
      {"cap on the ground", 0.0, 2, 5, false},
      {"cap embedded", -12.0, 3, 5, false},
      {"NLOPT 1", 60.0, 1, 5, false},
      {"a single sub-element", 60.0, 2, 1, false},
      {"S= 0", 60.0, 2, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(free_length_chain_exists(c.z, c.nlopt, c.nsub), c.exists);
  }
}

TEST(FreeLengthChain, SizeOfTheDefaultChain) {
  PileFreeLengthMesh fixed{.nsub = 5};
  free_length_chain_size(fixed, 1);
  EXPECT_EQ(fixed.nodes, 6);
  EXPECT_EQ(fixed.neqc, 36);
  EXPECT_EQ(fixed.ne, 24);
  PileFreeLengthMesh pinned{.nsub = 5};
  free_length_chain_size(pinned, 0);
  EXPECT_EQ(pinned.ne, 26);
}

TEST(FreeLengthChain, EquationMapAndProfile) {
  // Three sub-elements; rows: sub-element 1 (at the head) to 3 (at the ground),
  // lower node's six DOFs then the upper node's, worked out from the numbering.
  const std::vector<std::vector<int>> fixed = {
      {0, 1, 2, 3, 4, 5, 18, 19, 20, 21, 22, 23},
      {6, 7, 8, 9, 10, 11, 0, 1, 2, 3, 4, 5},
      {12, 13, 14, 15, 16, 17, 6, 7, 8, 9, 10, 11},
  };
  const std::vector<std::vector<int>> pinned = {
      {0, 1, 2, 3, 4, 5, 20, 21, 22, 23, 12, 13},
      {6, 7, 8, 9, 10, 11, 0, 1, 2, 3, 4, 5},
      {14, 15, 16, 17, 18, 19, 6, 7, 8, 9, 10, 11},
  };
  for (int kfix : {1, 0}) {
    SCOPED_TRACE(kfix ? "fixed head" : "pinned head");
    const auto& expected = kfix ? fixed : pinned;
    std::vector<int> map(36);
    free_length_chain_dofs(map, 3, kfix);
    for (int s = 0; s < 3; ++s)
      for (int k = 0; k < 12; ++k) EXPECT_EQ(map[at(s, k, 3)], expected[static_cast<std::size_t>(s)][static_cast<std::size_t>(k)]) << s << "," << k;

    std::vector<int> low(24);
    for (int i = 0; i < 24; ++i) low[static_cast<std::size_t>(i)] = i;
    chain_profile_rows(low, map, 3);
    // Each equation reaches the lowest equation of any sub-element it is in.
    for (int e = 0; e < 24; ++e) {
      int expected_low = e;
      for (const auto& row : expected) {
        if (std::find(row.begin(), row.end(), e) != row.end()) {
          expected_low = std::min(expected_low, *std::min_element(row.begin(), row.end()));
        }
      }
      EXPECT_EQ(low[static_cast<std::size_t>(e)], expected_low) << "equation " << e;
    }
    std::vector<int> diag = low;
    const int nterms = chain_profile_addresses(diag);
    int sum = 0;
    for (int e = 0; e < 24; ++e) sum += e - low[static_cast<std::size_t>(e)] + 1;
    EXPECT_EQ(nterms, sum);
    EXPECT_EQ(diag[0], 0);
    EXPECT_EQ(diag[23], nterms - 1);
  }
}

// A pile group of one pile with its cap 100 above the ground: pile length 400,
// 10 nodes, regular elements of 300/8 below the free length.
struct OnePile {
  explicit OnePile(double bx = 0.0, double by = 0.0) : batter{bx, by, 300.0 / 8.0} {}
  double free_length() const {
    const double axis = pile_length - (nodes - 2) * batter[2];
    return axis;
  }
  // The mesh of the pile with its free length divided into nsub sub-elements.
  model::PileMesh mesh(int nsub, int kfix) const {
    return {.piles = 1, .nodes_per_pile = nodes, .free_length_subelements = nsub, .kfix = kfix,
            .batter_table = batter, .free_height = 100.0, .pile_length = pile_length};
  }
  std::array<double, 3> batter;
  model::MemberValues member{3.0e4, 2.0e4, 4.5e4, 700.0, 4000.0, 1600.0};  // I1, I2, J, A, E, G
  double pile_length = 400.0;
  int nodes = 10;
};

// A chain of one pile and one load case; `loads` are (row, value) terms of
// the load table in the fixed-head numbering (node n, pile DOF d at row
// 6 (n - 1) + d), as the FREELD reader leaves them; none: no FREELD section.
struct ChainRun {
  ChainRun(const OnePile& pile, int nsub, int kfix, std::vector<std::pair<int, double>> loads = {})
      : kfix(kfix) {
    mesh.nsub = nsub;
    chain = size_free_length_mesh(mesh, kfix, 1, 1);
    for (const auto& [row, value] : loads) chain.loads[static_cast<std::size_t>(row)] = value;
    mesh.load_switch = loads.empty() ? 1 : 0;
    condense_free_length_loads(chain, mesh, pile.mesh(nsub, kfix), pile.member, 1, sink);
  }
  // Term (i, j) of the condensed block left in the chain matrix.
  double condensed(int i, int j) const {
    const int r = mesh.ne + std::min(i, j);
    const int c = mesh.ne + std::max(i, j);
    return chain.matrices[static_cast<std::size_t>(skyline_position(chain.diag, r, c))];
  }

  DiagnosticSink sink;  // the solver's zero-pivot lines
  int kfix;
  PileFreeLengthMesh mesh;
  FreeLengthArrays chain;
};

std::array<double, 144> whole_free_length_element(const OnePile& pile, UpperEnd upper) {
  std::array<double, 144> k{};
  std::array<double, recovery_rows * 12> s{};
  frame_element_stiffness(k, 12, s, pile.mesh(0, 1), {0, PileElementPlace::top, upper}, pile.member);
  return k;
}

double largest(const std::array<double, 144>& k) {
  double m = 0.0;
  for (double v : k) m = std::max(m, std::abs(v));
  return m;
}

TEST(FreeLengthChain, CondensedElasticChainIsTheWholeFreeLengthElement) {
  // Cubic beam shapes are exact for end loads, so the chain condensed onto its
  // ends is the single element over the whole length (up to round-off).
  struct Case {
    const char* what;
    double bx, by;
    int nsub;
  };
  const Case cases[] = {{"vertical, two sub-elements", 0.0, 0.0, 2},
                        {"vertical, five", 0.0, 0.0, 5},
                        {"battered in X and Y, seven", 2.0, -1.5, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const OnePile pile(c.bx, c.by);
    const ChainRun run(pile, c.nsub, 1);
    EXPECT_EQ(run.mesh.load_switch, 1);
    const auto k = whole_free_length_element(pile, UpperEnd::fixed);
    const double tol = 1e-9 * largest(k);
    for (int j = 0; j < 12; ++j)
      for (int i = 0; i <= j; ++i) EXPECT_NEAR(run.condensed(i, j), k[at(i, j, 12)], tol) << i << "," << j;
    // No free-length loads: no end forces.
    for (double f : run.chain.end_forces) EXPECT_EQ(f, 0.0);
    // A sound elastic chain meets no zero pivot.
    EXPECT_TRUE(run.sink.entries().empty());
  }
}

TEST(FreeLengthChain, PinnedHeadChainIsTheReleasedElementOfAVerticalPile) {
  const OnePile pile;
  const ChainRun run(pile, 4, 0);
  const auto k = whole_free_length_element(pile, UpperEnd::released);
  const double tol = 1e-9 * largest(k);
  for (int j = 0; j < 10; ++j)
    for (int i = 0; i <= j; ++i) EXPECT_NEAR(run.condensed(i, j), k[at(i, j, 12)], tol) << i << "," << j;
}

TEST(FreeLengthChain, PinnedHeadBlockOfTheFixedElement) {
  struct Case {
    const char* what;
    double bx, by;
  };
  for (const Case& c : {Case{"vertical", 0.0, 0.0}, Case{"battered", 3.0, 1.0}}) {
    SCOPED_TRACE(c.what);
    const OnePile pile(c.bx, c.by);
    auto k = whole_free_length_element(pile, UpperEnd::fixed);
    condense_pinned_head(k);
    const double tol = 1e-12 * largest(k);
    for (int i = 0; i < 12; ++i) {
      for (int j = 0; j < 12; ++j) {
        EXPECT_NEAR(k[at(i, j, 12)], k[at(j, i, 12)], tol) << "symmetry " << i << "," << j;
        if (i >= 10 || j >= 10) {
          EXPECT_EQ(k[at(i, j, 12)], 0.0);
        }
      }
    }
    if (c.bx == 0.0) {
      const auto released = whole_free_length_element(pile, UpperEnd::released);
      for (std::size_t t = 0; t < 144; ++t) EXPECT_NEAR(k[t], released[t], tol) << t;
    }
  }
}

TEST(FreeLengthChain, ZeroPivotEliminatesNothing) {
  std::array<double, 144> k{};
  for (int i = 0; i < 10; ++i) k[at(i, i, 12)] = 2.0;
  k[at(0, 1, 12)] = k[at(1, 0, 12)] = 0.5;
  auto before = k;
  condense_pinned_head(k);
  EXPECT_EQ(k, before);
}

TEST(FreeLengthChain, MidspanLoadGivesTheFixedEndForces) {
  // P = 10 in X at free-length node 1, the middle of two sub-elements, of a
  // vertical pile of free length L. With s = Z down from the head, the
  // rotation about Y is du_x/dZ, and the equivalent nodal loads of a beam
  // fixed at both ends are P/2 at each end, +PL/8 about Y at the head and
  // -PL/8 at the ground; pinned at the head (propped cantilever): 5P/16 at
  // the head, 11P/16 and -3PL/16 at the ground.
  const OnePile pile;
  const double p = 10.0;
  const double l = pile.free_length();
  struct Case {
    const char* what;
    int kfix;
    std::array<double, 12> forces;  // ground node 0-5, head 6-11, PileDofOrder
  };
  const Case cases[] = {
      {"fixed head", 1, {0, p / 2, 0, 0, 0, -p * l / 8, 0, p / 2, 0, 0, 0, p * l / 8}},
      {"pinned head", 0, {0, 11 * p / 16, 0, 0, 0, -3 * p * l / 16, 0, 5 * p / 16, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ChainRun run(pile, 2, c.kfix, {{1, p}});  // X at node 1
    EXPECT_EQ(run.mesh.load_switch, 0);
    for (int t = 0; t < 12; ++t) {
      EXPECT_NEAR(run.chain.end_forces[static_cast<std::size_t>(t)], c.forces[static_cast<std::size_t>(t)], 1e-9 * p * l)
          << "term " << t;
      EXPECT_EQ(run.chain.vectors[static_cast<std::size_t>(t)], run.chain.end_forces[static_cast<std::size_t>(t)]);
    }
  }
}

TEST(FreeLengthChain, AxialLoadSplitsByTheSubElementLengths) {
  // An axial load at node 1 of three equal sub-elements: a bar fixed at both
  // ends carries 2/3 of it to the head and 1/3 to the ground.
  const OnePile pile;
  const ChainRun run(pile, 3, 1, {{0, 6.0}});  // axial at node 1
  EXPECT_NEAR(run.chain.end_forces[0], 2.0, 1e-12);
  EXPECT_NEAR(run.chain.end_forces[6], 4.0, 1e-12);
}

TEST(FreeLengthChain, ChainWithoutTorsionalStiffnessReportsEachTorsionEquation) {
  // G = 0 leaves the torsion diagonal of every chain node at zero: the
  // factorisation repairs and reports each, in equation order counted from 1
  // (node n's torsion is chain equation 6 (n - 1) + 3 from 0; the ground
  // node is n = nsub, the head n = nsub + 1), and the lines reach the sink
  // as warnings for the screen and the report.
  OnePile pile;
  pile.member.g = 0.0;
  const ChainRun run(pile, 3, 1);
  EXPECT_EQ(run.sink.lines(Severity::warning),
            (std::vector<std::string>{" EQUATION #   4 DIAGONAL TERM =  0.0000000E+00",
                                      " EQUATION #  10 DIAGONAL TERM =  0.0000000E+00",
                                      " EQUATION #  16 DIAGONAL TERM =  0.0000000E+00",
                                      " EQUATION #  22 DIAGONAL TERM =  0.0000000E+00"}));
  for (const Diagnostic& d : run.sink.entries()) EXPECT_EQ(d.shown, Shown::screen_and_report);
}

TEST(FreeLengthChain, ColumnRunPlacements) {
  // Three nodes per pile, two load cases. Top and bottom loads per case in
  // the input order X, Y, Z, RX, RY, RZ.
  const int neq = 18, nload = 2;
  std::vector<double> f(4 * 6);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 6; ++c) f[at(r, c, 4)] = 10.0 * (r + 1) + (c + 1);
  std::vector<double> v(neq * nload, -1.0);
  place_column_end_loads(v, f, neq, nload, 3);
  // Pile DOFs axial (Z), X, Y, torsion (RZ), about X, about Y.
  const int component[6] = {3, 1, 2, 6, 4, 5};
  for (int l = 0; l < nload; ++l) {
    for (int d = 0; d < 6; ++d) {
      EXPECT_EQ(v[at(d, l, neq)], 10.0 * (2 * l + 1) + component[d]);
      EXPECT_EQ(v[at(12 + d, l, neq)], 10.0 * (2 * l + 2) + component[d]);
      EXPECT_EQ(v[at(6 + d, l, neq)], -1.0);  // the middle node keeps its terms
    }
  }

  std::vector<int> diag(neq);
  full_matrix_addresses(diag, MatrixForm::diagonal);
  std::vector<double> a(neq, 1.0);
  std::vector<double> s(12);
  for (int c = 0; c < 6; ++c) {
    s[at(0, c, 2)] = 100.0 + c + 1;
    s[at(1, c, 2)] = 200.0 + c + 1;
  }
  add_column_end_springs(a, diag, s, 3);
  for (int d = 0; d < 6; ++d) {
    EXPECT_EQ(a[static_cast<std::size_t>(d)], 1.0 + 100.0 + component[d]);
    EXPECT_EQ(a[static_cast<std::size_t>(6 + d)], 1.0);
    EXPECT_EQ(a[static_cast<std::size_t>(12 + d)], 1.0 + 200.0 + component[d]);
  }
}

TEST(FreeLengthChain, CopyRecords12TakesTheFirstTwelveTermsOfEachColumn) {
  std::vector<double> src(15 * 2);
  for (std::size_t i = 0; i < src.size(); ++i) src[i] = static_cast<double>(i);
  std::vector<double> dst(24, -1.0);
  copy_records12(dst, src, 2, 15);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(dst[at(i, 0, 12)], i);
    EXPECT_EQ(dst[at(i, 1, 12)], 15 + i);
  }
}

}  // namespace
}  // namespace zandor::fem
