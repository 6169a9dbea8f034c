#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "zandor/analysis/foundation_stiffness.h"
#include "zandor/fem/frame_element.h"
#include "zandor/fem/frame_members.h"
#include "zandor/fem/geometry.h"
#include "zandor/fem/pile_system.h"

namespace zandor::analysis {
namespace {

using fem::no_equation;

// Four vertical linear piles at (+-s, +-s), heads at the level of the cap's
// centre, tips held by springs a million million times stiffer than any pile
// term, under a cap of four spokes from the centre to the heads made ten
// million times stiffer than the piles: a rigid cap on fixed-base piles. The
// centre is the reference node; its RZ can be left without an equation.
struct RigidCapGroup {
  static constexpr int piles = 4;
  static constexpr int nodes = 2;
  static constexpr double s = 60.0, length = 480.0;
  static constexpr double e = 4000.0, g = 1600.0, a = 300.0, i = 7000.0, j = 14000.0;
  std::array<double, 4> x{-s, s, -s, s};
  std::array<double, 4> y{-s, -s, s, s};

  CondensedSuperstructure cap;
  fem::SkylineStorage pile_system;
  std::vector<int> tops;
  std::array<int, 6> reference{};

  explicit RigidCapGroup(bool rz_restrained) {
    const int npile_eq = 6 * nodes * piles;
    tops.resize(6 * piles);
    fem::pile_top_dofs(tops, piles, nodes);

    // The superstructure: the centre's free directions first, then the 24
    // pile-head equations in the order of the pile-top list.
    const int ne = rz_restrained ? 5 : 6;
    for (int d = 0; d < 6; ++d) reference[d] = d < ne ? d : no_equation;
    cap.neq = ne + 6 * piles;
    cap.ne = ne;
    cap.m = 6 * piles;
    std::vector<int> diag(static_cast<std::size_t>(cap.neq));
    fem::full_matrix_addresses(diag, fem::MatrixForm::full);
    cap.matrix = fem::SkylineStorage::from_addresses(diag);
    const model::PropertySet stiff{a, j, i, i, e * 1e7, g * 1e7};
    for (int p = 0; p < piles; ++p) {
      const fem::MemberAxes axes = fem::member_local_axes(0.0, 0.0, 0.0, x[p], y[p], 0.0);
      const auto mm = fem::frame_member_matrices(axes.r, axes.length, stiff, fem::ReleaseCode::fixed);
      std::array<int, 12> lm{};
      for (int c = 0; c < 6; ++c) {
        lm[c] = reference[c];
        // Structure direction c of this head is the pile-system degree of
        // freedom fed by input component c.
        int d = 0;
        while (fem::PileDofOrder::input_component[d] != c) ++d;
        const int eq = fem::pile_equation(p, 0, d, nodes);
        lm[6 + c] = ne + static_cast<int>(std::find(tops.begin(), tops.end(), eq) - tops.begin());
      }
      fem::add_element_matrix(cap.matrix.values(), mm.k, cap.matrix.diag(), lm);
    }
    fem::solve_skyline(cap.matrix.values(), {}, cap.matrix.diag(), ne, 0, fem::SolveMode::factor,
                       fem::PivotCheck::report, &cap.index);
    cap.kc.resize(static_cast<std::size_t>(cap.m * cap.m));
    std::vector<double> no_loads(static_cast<std::size_t>(cap.neq)), rc(static_cast<std::size_t>(cap.m));
    fem::extract_condensed_block(cap.matrix.values(), no_loads, cap.matrix.diag(), ne, cap.kc, rc, 1);

    // The pile system with the condensed cap on the heads.
    std::vector<int> pdiag(static_cast<std::size_t>(npile_eq));
    fem::full_matrix_addresses(pdiag, fem::MatrixForm::full);
    pile_system = fem::SkylineStorage::from_addresses(pdiag);
    std::vector<double> table(3 * piles, 0.0);
    for (int p = 0; p < piles; ++p) table[2 * piles + p] = length;
    model::PileMesh mesh;
    mesh.piles = piles;
    mesh.nodes_per_pile = nodes;
    mesh.batter_table = table;
    mesh.pile_length = length;
    const model::MemberValues pile{i, i, j, a, e, g};
    for (int p = 0; p < piles; ++p) {
      std::array<double, 144> k{};
      std::array<double, 96> s8{};
      fem::frame_element_stiffness(k, 12, s8, mesh, {p, fem::PileElementPlace::regular, fem::UpperEnd::fixed}, pile);
      std::array<int, 12> lm{};
      fem::pile_element_dofs(lm, p, 0, nodes);
      fem::add_element_matrix(pile_system.values(), k, pile_system.diag(), lm);
      std::array<int, 6> tip{};
      std::array<double, 6> springs{};
      for (int d = 0; d < 6; ++d) {
        tip[d] = fem::pile_equation(p, 1, d, nodes);
        springs[d] = 1e14;
      }
      fem::add_diagonal_terms(pile_system.values(), springs, pile_system.diag(), tip);
    }
    fem::add_element_matrix(pile_system.values(), cap.kc, pile_system.diag(), tops);
  }
};

double rel(double a, double b) { return std::abs(a - b) / std::abs(b); }

// Rigid-cap closed forms (fixed-head, fixed-base piles of one element):
// sway 12 EI / L^3 per pile, vertical EA / L per pile, rocking
// sum (EA / L) y^2 (or x^2) plus each pile's own 4 EI / L, twist
// sum (12 EI / L^3)(x^2 + y^2) plus each pile's GJ / L. The double symmetry
// forbids every coupling but sway with rocking about the other axis.
TEST(FoundationStiffness, RigidCapGroupMatchesClosedForms) {
  RigidCapGroup g(false);
  const FoundationFlexibility f = foundation_flexibility(g.cap, g.pile_system, g.tops, g.reference, nullptr);
  ASSERT_EQ(f.dofs.size(), 6u);
  const FoundationStiffness k = foundation_stiffness(f.flexibility, 6);
  ASSERT_TRUE(k.ok());
  const double L = RigidCapGroup::length, E = RigidCapGroup::e, I = RigidCapGroup::i;
  const double sway = 12.0 * E * I / (L * L * L), axial = E * RigidCapGroup::a / L;
  const double own_rotation = 4.0 * E * I / L, twist = RigidCapGroup::g * RigidCapGroup::j / L;
  const double s2 = RigidCapGroup::s * RigidCapGroup::s;
  const struct {
    const char* what;
    int dof;
    double expected;
  } diagonal[] = {
      {"X", 0, 4 * sway},
      {"Y", 1, 4 * sway},
      {"Z", 2, 4 * axial},
      {"RX", 3, 4 * axial * s2 + 4 * own_rotation},
      {"RY", 4, 4 * axial * s2 + 4 * own_rotation},
      {"RZ", 5, 4 * sway * 2 * s2 + 4 * twist},
  };
  for (const auto& c : diagonal) {
    SCOPED_TRACE(c.what);
    EXPECT_LT(rel(k.stiffness[c.dof * 7], c.expected), 1e-5);
  }
  // Allowed: X with RY, Y with RX (6 EI / L^2 per pile).
  const double coupling = 4 * 6.0 * E * I / (L * L);
  EXPECT_LT(rel(std::abs(k.stiffness[0 + 4 * 6]), coupling), 1e-5);
  EXPECT_LT(rel(std::abs(k.stiffness[1 + 3 * 6]), coupling), 1e-5);
  // The forbidden couplings are rounding noise: far below the geometric mean
  // of their two diagonal terms.
  for (int r = 0; r < 6; ++r) {
    for (int c = 0; c < 6; ++c) {
      const bool allowed = r == c || (r == 0 && c == 4) || (r == 4 && c == 0) || (r == 1 && c == 3) ||
                           (r == 3 && c == 1);
      const double scale = std::sqrt(k.stiffness[r * 7] * k.stiffness[c * 7]);
      if (!allowed) {
        EXPECT_LT(std::abs(k.stiffness[r + 6 * c]), 1e-9 * scale) << r << "," << c;
      }
    }
  }
  // The flexibility times its inverse is the identity.
  std::vector<double> inverse = f.flexibility;
  ASSERT_TRUE(invert_symmetric(inverse, 6).ok());
  for (int r = 0; r < 6; ++r) {
    for (int c = 0; c < 6; ++c) {
      double sum = 0.0;
      for (int m = 0; m < 6; ++m) sum += f.flexibility[r + 6 * m] * inverse[m + 6 * c];
      EXPECT_NEAR(sum, r == c ? 1.0 : 0.0, 1e-8) << r << "," << c;
    }
  }
}

// A reference node restrained about Z: the matrices are 5 x 5 over the free
// directions, and the stiffness is the 6 x 6 one without the RZ row and
// column (a restraint deletes its row and column from a stiffness).
TEST(FoundationStiffness, RestrainedDirectionLeavesTheFreeBlock) {
  RigidCapGroup full(false), held(true);
  const auto kf = foundation_stiffness(
      foundation_flexibility(full.cap, full.pile_system, full.tops, full.reference, nullptr).flexibility, 6);
  const auto fh = foundation_flexibility(held.cap, held.pile_system, held.tops, held.reference, nullptr);
  ASSERT_EQ(fh.dofs, (std::vector<int>{0, 1, 2, 3, 4}));
  const auto kh = foundation_stiffness(fh.flexibility, 5);
  ASSERT_TRUE(kh.ok());
  for (int r = 0; r < 5; ++r) {
    for (int c = 0; c < 5; ++c) {
      const double scale = std::sqrt(kf.stiffness[r * 7] * kf.stiffness[c * 7]);
      EXPECT_LT(std::abs(kh.stiffness[r + 5 * c] - kf.stiffness[r + 6 * c]), 1e-5 * scale) << r << "," << c;
    }
  }
}

// Inversion: a dense 4 x 4 SPD matrix against its hand-checked inverse,
// and matrices whose pivot vanishes stop at that pivot instead of dividing.
TEST(InvertSymmetric, InverseAndSingularPivots) {
  // [[4,1,0,0],[1,3,1,0],[0,1,2,1],[0,0,1,2]]: det = 4*(3*3-2) - 1*(1*3) = 25.
  std::vector<double> a{4, 1, 0, 0, 1, 3, 1, 0, 0, 1, 2, 1, 0, 0, 1, 2};
  const std::vector<double> original = a;
  ASSERT_TRUE(invert_symmetric(a, 4).ok());
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      double sum = 0.0;
      for (int m = 0; m < 4; ++m) sum += original[r + 4 * m] * a[m + 4 * c];
      EXPECT_NEAR(sum, r == c ? 1.0 : 0.0, 1e-14);
    }
  }
  EXPECT_NEAR(a[0], 7.0 / 25.0, 1e-15);  // cofactor of (1,1): det[[3,1,0],[1,2,1],[0,1,2]] = 7

  const struct {
    const char* what;
    std::vector<double> m;
    int n;
    int pivot;
  } singular[] = {
      {"zero first pivot", {0, 1, 1, 0}, 2, 0},
      {"rank one", {1, 2, 2, 4}, 2, 1},
      {"dependent third row", {1, 0, 1, 0, 1, 1, 1, 1, 2}, 3, 2},
      {"all zero", {0, 0, 0, 0}, 2, 0},
  };
  for (auto c : singular) {
    SCOPED_TRACE(c.what);
    const InversionOutcome out = invert_symmetric(c.m, c.n);
    EXPECT_FALSE(out.ok());
    EXPECT_EQ(out.singular_pivot, c.pivot);
  }
}

// The clean-up: an off-diagonal stiffness exactly at 1.0E-4 (4-byte) times
// the smallest diagonal goes to 0.0, one slightly above stays. Built from a
// chosen stiffness K, inverted to its flexibility F = K^-1 by hand (2 x 2).
TEST(FoundationStiffness, OffDiagonalThresholdAndNonPositiveDiagonal) {
  const double threshold = 10.0 * static_cast<double>(1.0E-4f);
  for (const double off : {threshold, threshold * (1.0 + 1e-9)}) {
    // K = [[10, off], [off, 20]]; F = [[20, -off], [-off, 10]] / det.
    const double det = 200.0 - off * off;
    const std::vector<double> f{20.0 / det, -off / det, -off / det, 10.0 / det};
    const auto k = foundation_stiffness(f, 2);
    ASSERT_TRUE(k.ok());
    if (off == threshold) {
      EXPECT_EQ(k.stiffness[1], 0.0);
    } else {
      EXPECT_NE(k.stiffness[1], 0.0);
    }
  }
  const auto bad = foundation_stiffness(std::vector<double>{1.0, 0.0, 0.0, -1e-9}, 2);
  EXPECT_FALSE(bad.ok());
  EXPECT_EQ(bad.nonpositive_diagonal, 1);
}

}  // namespace
}  // namespace zandor::analysis
