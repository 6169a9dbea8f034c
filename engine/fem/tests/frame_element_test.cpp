#include "zandor/fem/frame_element.h"

#include <gtest/gtest.h>

#include "zandor/common/testing/report_testing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <vector>

#include "zandor/common/report.h"
#include "zandor/common/run_stop.h"
#include "zandor/fem/geometry.h"

namespace zandor::fem {
namespace {

using Vec3 = std::array<double, 3>;

// A one-pile batter table (X batter, Y batter, regular element length).
std::vector<double> one_pile(double bx, double by, double length) { return {bx, by, length}; }

// The mesh of that one pile, 17 nodes, heads on the ground.
model::PileMesh one_pile_mesh(const std::vector<double>& table) {
  return {.piles = 1, .nodes_per_pile = 17, .batter_table = table};
}

model::MemberValues members(double i1, double i2, double j, double a, double e, double g) {
  return {i1, i2, j, a, e, g};
}

double kat(const std::vector<double>& k, int i, int j) { return k[static_cast<std::size_t>(i + 12 * j)]; }

// Solves the n x n system a x = b (column by column) by Gaussian elimination
// with partial pivoting; a test helper independent of the engine's solvers.
std::vector<double> dense_solve(std::vector<double> a, std::vector<double> b, int n) {
  auto m = [&](int i, int j) -> double& { return a[static_cast<std::size_t>(i + n * j)]; };
  for (int c = 0; c < n; ++c) {
    int p = c;
    for (int r = c + 1; r < n; ++r)
      if (std::abs(m(r, c)) > std::abs(m(p, c))) p = r;
    for (int j = 0; j < n; ++j) std::swap(m(c, j), m(p, j));
    std::swap(b[static_cast<std::size_t>(c)], b[static_cast<std::size_t>(p)]);
    for (int r = c + 1; r < n; ++r) {
      const double f = m(r, c) / m(c, c);
      for (int j = c; j < n; ++j) m(r, j) -= f * m(c, j);
      b[static_cast<std::size_t>(r)] -= f * b[static_cast<std::size_t>(c)];
    }
  }
  std::vector<double> x(static_cast<std::size_t>(n));
  for (int r = n - 1; r >= 0; --r) {
    double s = b[static_cast<std::size_t>(r)];
    for (int j = r + 1; j < n; ++j) s -= m(r, j) * x[static_cast<std::size_t>(j)];
    x[static_cast<std::size_t>(r)] = s / m(r, r);
  }
  return x;
}

// True when the symmetric n x n matrix is positive definite (Cholesky succeeds).
bool positive_definite(std::vector<double> a, int n) {
  auto m = [&](int i, int j) -> double& { return a[static_cast<std::size_t>(i + n * j)]; };
  for (int j = 0; j < n; ++j) {
    double d = m(j, j);
    for (int k = 0; k < j; ++k) d -= m(j, k) * m(j, k);
    if (!(d > 0.0)) return false;
    d = std::sqrt(d);
    m(j, j) = d;
    for (int i = j + 1; i < n; ++i) {
      double s = m(i, j);
      for (int k = 0; k < j; ++k) s -= m(i, k) * m(j, k);
      m(i, j) = s / d;
    }
  }
  return true;
}

// Pile-order components (Z, X, Y) of a vector given as (X, Y, Z).
Vec3 pile_order(const Vec3& v) { return {v[2], v[0], v[1]}; }

Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

struct Member {
  const char* what;
  double bx, by;  // batter per 12 of depth
};

const Member kMembers[] = {
    {"vertical", 0.0, 0.0},
    {"battered in X", 3.0, 0.0},
    {"battered in Y", 0.0, -2.0},
    {"arbitrary", 2.5, -1.5},
    {"steep arbitrary", -9.0, 7.0},
};

TEST(PileElementAxes, VerticalPileHasTheAxesOfThePileFrame) {
  const auto table = one_pile(0.0, 0.0, 60.0);
  const PileAxes axes = pile_element_axes(table, 1, 0);
  // e1 = -Z, e_b = X, e_a = -Y; rows of R in pile order (Z, X, Y).
  const Rotation expected = {-1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, -1.0};
  for (std::size_t i = 0; i < 9; ++i) EXPECT_NEAR(axes.r[i], expected[i], 1e-15) << i;
}

TEST(PileElementAxes, TriadIsOrthonormalRightHandedAndPointsUpThePile) {
  for (const auto& m : kMembers) {
    SCOPED_TRACE(m.what);
    const auto table = one_pile(m.bx, m.by, 60.0);
    const PileAxes axes = pile_element_axes(table, 1, 0);
    const Vec3 e1{axes.e1[0], axes.e1[1], axes.e1[2]};
    const Vec3 eb{axes.e_b[0], axes.e_b[1], axes.e_b[2]};
    const Vec3 ea{axes.e_a[0], axes.e_a[1], axes.e_a[2]};
    const double s = std::sqrt(m.bx * m.bx + m.by * m.by + 144.0);
    // Up the pile in the z-down pile coordinates: the head lies at -(bx, by, 12).
    EXPECT_NEAR(e1[0], -m.bx / s, 1e-15);
    EXPECT_NEAR(e1[1], -m.by / s, 1e-15);
    EXPECT_NEAR(e1[2], -12.0 / s, 1e-15);
    const Vec3 c = cross(e1, eb);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(c[static_cast<std::size_t>(i)], ea[static_cast<std::size_t>(i)], 1e-15);
    // R R^T = I.
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < 3; ++b) {
        double dot = 0.0;
        for (int d = 0; d < 3; ++d) dot += rot(axes.r, a, d) * rot(axes.r, b, d);
        EXPECT_NEAR(dot, a == b ? 1.0 : 0.0, 1e-15);
      }
  }
}

TEST(FrameElement, SymmetricWithExactlySixRigidBodyModes) {
  const auto member = members(310.0, 520.0, 830.0, 144.0, 4000.0, 1600.0);
  for (const auto& m : kMembers) {
    for (UpperEnd upper : {UpperEnd::fixed, UpperEnd::released}) {
      SCOPED_TRACE(m.what);
      SCOPED_TRACE(upper == UpperEnd::fixed ? "fixed" : "released");
      const auto table = one_pile(m.bx, m.by, 48.0);
      std::vector<double> k(144), s(96);
      frame_element_stiffness(k, 12, s, one_pile_mesh(table), {0, PileElementPlace::regular, upper}, member);
      const double scale = *std::max_element(k.begin(), k.end());
      for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j) EXPECT_EQ(kat(k, i, j), kat(k, j, i));

      // Six rigid-body motions: three translations and three rotations about the
      // lower node, which carry the upper node at L e1 through theta x (L e1).
      const PileAxes axes = pile_element_axes(table, 1, 0);
      const Vec3 arm{48.0 * axes.e1[0], 48.0 * axes.e1[1], 48.0 * axes.e1[2]};
      for (int mode = 0; mode < 6; ++mode) {
        Vec3 t{}, theta{};
        if (mode < 3) t[static_cast<std::size_t>(mode)] = 1.0;
        else theta[static_cast<std::size_t>(mode - 3)] = 1.0;
        const Vec3 tu = [&] {
          const Vec3 w = cross(theta, arm);
          return Vec3{t[0] + w[0], t[1] + w[1], t[2] + w[2]};
        }();
        std::array<double, 12> u{};
        const Vec3 tl = pile_order(t), th = pile_order(theta), tup = pile_order(tu);
        for (int d = 0; d < 3; ++d) {
          u[static_cast<std::size_t>(d)] = tl[static_cast<std::size_t>(d)];
          u[static_cast<std::size_t>(3 + d)] = th[static_cast<std::size_t>(d)];
          u[static_cast<std::size_t>(6 + d)] = tup[static_cast<std::size_t>(d)];
          u[static_cast<std::size_t>(9 + d)] = th[static_cast<std::size_t>(d)];
        }
        for (int i = 0; i < 12; ++i) {
          double f = 0.0;
          for (int j = 0; j < 12; ++j) f += kat(k, i, j) * u[static_cast<std::size_t>(j)];
          EXPECT_NEAR(f, 0.0, 1e-12 * scale * 48.0) << "mode " << mode << " dof " << i;
        }
      }
      // No seventh: with the lower node held, a fixed element is positive definite.
      // The released element keeps a free upper rotation (no bending stiffness),
      // so only its translations and the twist are held.
      std::vector<double> kuu;
      std::vector<int> dofs;
      if (upper == UpperEnd::fixed) dofs = {6, 7, 8, 9, 10, 11};
      else dofs = {6, 7, 8};
      for (int j : dofs)
        for (int i : dofs) kuu.push_back(kat(k, i, j));
      EXPECT_TRUE(positive_definite(kuu, static_cast<int>(dofs.size())));
    }
  }
}

// Tip displacements of a cantilever held at its lower node, in local axes
// (along e1, e_b, e_a; twist; rotations about e_b, e_a), for a load in local
// axes at the upper node. Closed forms of a cantilever: P L^3 / 3EI, P L^2 / 2EI,
// P L / EA, T L / GJ (e.g. Timoshenko and Gere, Mechanics of Materials).
TEST(FrameElement, CantileverClosedFormsInBothBendingPlanes) {
  const double i1 = 310.0, i2 = 520.0, j = 830.0, a = 144.0, e = 4000.0, g = 1600.0;
  const auto member = members(i1, i2, j, a, e, g);
  const double l = 96.0, p = 7.5;
  struct Load {
    const char* what;
    int local_dof;  // 0 axial, 1 along e_b, 2 along e_a, 3 torque
    std::array<double, 6> expected;
  };
  // A rotation about e_a turns e1 toward e_b (e_a x e1 = e_b): positive; one
  // about e_b turns e1 toward -e_a: negative.
  const Load loads[] = {
      {"axial", 0, {p * l / (e * a), 0, 0, 0, 0, 0}},
      {"shear along e_b bends about I2", 1,
       {0, p * l * l * l / (3 * e * i2), 0, 0, 0, p * l * l / (2 * e * i2)}},
      {"shear along e_a bends about I1", 2,
       {0, 0, p * l * l * l / (3 * e * i1), 0, -p * l * l / (2 * e * i1), 0}},
      {"torque", 3, {0, 0, 0, p * l / (g * j), 0, 0}},
  };
  for (const auto& m : kMembers) {
    const auto table = one_pile(m.bx, m.by, l);
    std::vector<double> k(144), s(96);
    frame_element_stiffness(k, 12, s, one_pile_mesh(table), {0, PileElementPlace::regular, UpperEnd::fixed}, member);
    const PileAxes axes = pile_element_axes(table, 1, 0);
    std::vector<double> kuu;
    for (int c = 6; c < 12; ++c)
      for (int r = 6; r < 12; ++r) kuu.push_back(kat(k, r, c));
    for (const auto& load : loads) {
      SCOPED_TRACE(m.what);
      SCOPED_TRACE(load.what);
      // Global load = R^T times the local load, group by group.
      std::array<double, 6> local{};
      local[static_cast<std::size_t>(load.local_dof)] = p;
      std::vector<double> f(6);
      for (int grp = 0; grp < 2; ++grp)
        for (int d = 0; d < 3; ++d)
          for (int ll = 0; ll < 3; ++ll)
            f[static_cast<std::size_t>(3 * grp + d)] +=
                rot(axes.r, ll, d) * local[static_cast<std::size_t>(3 * grp + ll)];
      const auto u = dense_solve(kuu, f, 6);
      std::array<double, 12> u12{}, ul{};
      for (int i = 0; i < 6; ++i) u12[static_cast<std::size_t>(i)] = u[static_cast<std::size_t>(i)];
      rotate_dof_vector(axes.r, u12, ul);
      for (int i = 0; i < 6; ++i) {
        const double want = load.expected[static_cast<std::size_t>(i)];
        EXPECT_NEAR(ul[static_cast<std::size_t>(i)], want, 1e-9 * (std::abs(want) + 1e-3)) << i;
      }
    }
  }
}

TEST(FrameElement, VerticalPileCouplesXWithRotationAboutYThroughI2) {
  const auto member = members(100.0, 900.0, 50.0, 20.0, 29000.0, 11200.0);
  const auto table = one_pile(0.0, 0.0, 60.0);
  std::vector<double> k(144), s(96);
  frame_element_stiffness(k, 12, s, one_pile_mesh(table), {0, PileElementPlace::regular, UpperEnd::fixed}, member);
  const double e = 29000.0, l = 60.0;
  // Upper node: X (7) against rotation about Y (11) through I2, Y (8) against
  // rotation about X (10) through I1.
  EXPECT_NEAR(kat(k, 7, 7), 12 * e * 900.0 / (l * l * l), 1e-9);
  EXPECT_NEAR(std::abs(kat(k, 7, 11)), 6 * e * 900.0 / (l * l), 1e-9);
  EXPECT_NEAR(kat(k, 8, 8), 12 * e * 100.0 / (l * l * l), 1e-9);
  EXPECT_NEAR(std::abs(kat(k, 8, 10)), 6 * e * 100.0 / (l * l), 1e-9);
  EXPECT_EQ(kat(k, 7, 10), 0.0);
  EXPECT_EQ(kat(k, 8, 11), 0.0);
}

TEST(FrameElement, ReleasedUpperEndGivesThreeEIOverLCubedAndNoEndMoment) {
  const double i1 = 310.0, i2 = 520.0, e = 4000.0, l = 72.0;
  const auto member = members(i1, i2, 830.0, 144.0, e, 1600.0);
  for (const auto& m : kMembers) {
    SCOPED_TRACE(m.what);
    const auto table = one_pile(m.bx, m.by, l);
    std::vector<double> kf(144), sf(96), kr(144), sr(96);
    frame_element_stiffness(kf, 12, sf, one_pile_mesh(table), {0, PileElementPlace::regular, UpperEnd::fixed}, member);
    frame_element_stiffness(kr, 12, sr, one_pile_mesh(table), {0, PileElementPlace::regular, UpperEnd::released}, member);
    const PileAxes axes = pile_element_axes(table, 1, 0);
    // Move the upper node by 1 along e_b, then along e_a, lower node held.
    for (int dir = 1; dir <= 2; ++dir) {
      std::array<double, 12> u{};
      for (int d = 0; d < 3; ++d) u[static_cast<std::size_t>(6 + d)] = rot(axes.r, dir, d);
      std::array<double, 8> forces{};
      for (int row = 0; row < 8; ++row)
        for (int c = 0; c < 12; ++c)
          forces[static_cast<std::size_t>(row)] += sr[static_cast<std::size_t>(row + 8 * c)] * u[static_cast<std::size_t>(c)];
      const double ei = e * (dir == 1 ? i2 : i1);
      const double shear = 3.0 * ei / (l * l * l);
      EXPECT_NEAR(std::abs(forces[static_cast<std::size_t>(dir)]), shear, 1e-12 * shear);
      EXPECT_EQ(forces[4], 0.0);  // upper node moments
      EXPECT_EQ(forces[5], 0.0);
      // The whole shear is carried to the lower node as the moment shear x L.
      EXPECT_NEAR(std::abs(forces[dir == 1 ? 7 : 6]), shear * l, 1e-12 * shear * l);
      double ku = 0.0;
      for (int r = 6; r < 9; ++r)
        for (int c = 6; c < 9; ++c)
          ku += rot(axes.r, dir, r - 6) * kat(kr, r, c) * rot(axes.r, dir, c - 6);
      EXPECT_NEAR(ku, shear, 1e-12 * shear);
    }
    // A vertical pile: the torsion terms equal those of the fixed element and
    // the upper rotations about X and Y receive nothing.
    if (m.bx == 0.0 && m.by == 0.0) {
      for (int r : {3, 9})
        for (int c : {3, 9}) EXPECT_EQ(kat(kr, r, c), kat(kf, r, c));
      for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(kat(kr, 10, i), 0.0);
        EXPECT_EQ(kat(kr, 11, i), 0.0);
      }
    }
  }
}

// The recovery matrix gives the forces that K u puts on the element ends:
// rows 0-5 the upper node's forces and moments in local axes, rows 6-7 the
// lower node's moments about e_b and e_a.
TEST(FrameElement, RecoveryMatrixIsInEquilibriumWithTheStiffness) {
  const auto member = members(310.0, 520.0, 830.0, 144.0, 4000.0, 1600.0);
  const std::array<double, 12> u = {0.3, -0.7, 1.1, 0.02, -0.013, 0.007,
                                    -0.4, 0.9, 0.25, -0.011, 0.017, 0.005};
  for (const auto& m : kMembers) {
    for (UpperEnd upper : {UpperEnd::fixed, UpperEnd::released}) {
      SCOPED_TRACE(m.what);
      const auto table = one_pile(m.bx, m.by, 40.0);
      std::vector<double> k(144), s(96);
      frame_element_stiffness(k, 12, s, one_pile_mesh(table), {0, PileElementPlace::regular, upper}, member);
      const PileAxes axes = pile_element_axes(table, 1, 0);
      std::array<double, 12> f{}, fl{};
      for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j) f[static_cast<std::size_t>(i)] += kat(k, i, j) * u[static_cast<std::size_t>(j)];
      rotate_dof_vector(axes.r, f, fl);
      std::array<double, 8> sv{};
      for (int row = 0; row < 8; ++row)
        for (int c = 0; c < 12; ++c) sv[static_cast<std::size_t>(row)] += s[static_cast<std::size_t>(row + 8 * c)] * u[static_cast<std::size_t>(c)];
      const double tol = 1e-9 * std::max(1.0, std::abs(*std::max_element(fl.begin(), fl.end())));
      for (int i = 0; i < 6; ++i) EXPECT_NEAR(sv[static_cast<std::size_t>(i)], fl[static_cast<std::size_t>(6 + i)], tol) << i;
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(fl[static_cast<std::size_t>(i)], -fl[static_cast<std::size_t>(6 + i)], tol) << i;
      EXPECT_NEAR(sv[6], fl[4], tol);
      EXPECT_NEAR(sv[7], fl[5], tol);
    }
  }
}

TEST(FrameElement, TopElementLength) {
  struct Case {
    const char* what;
    double z;
    int nsub;
    PileElementPlace place;
    double expected;
  };
  // Pile length 600, 11 nodes, regular length 55: the top element above
  // ground spans 600 - 9 x 55 = 105.
  const Case cases[] = {
      {"regular element", 60.0, 0, PileElementPlace::regular, 55.0},
      {"top element above ground", 60.0, 0, PileElementPlace::top, 105.0},
      {"top element split into 5", 60.0, 5, PileElementPlace::free_length_subelement, 21.0},
      {"top element of a divided free length", 60.0, 5, PileElementPlace::top, 105.0},
      {"cap on the ground", 0.0, 0, PileElementPlace::top, 55.0},
      {"embedded cap", -24.0, 3, PileElementPlace::free_length_subelement, 55.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto table = one_pile(0.0, 0.0, 55.0);
    const model::PileMesh mesh{.piles = 1, .nodes_per_pile = 11, .free_length_subelements = c.nsub,
                               .batter_table = table, .free_height = c.z, .pile_length = 600.0};
    EXPECT_DOUBLE_EQ(frame_element_length(mesh, 0, c.place), c.expected);
  }
}

TEST(Geometry, MemberCosinesAndZeroLength) {
  const DirectionRecord c = member_cosines(1.0, 2.0, 3.0, 4.0, 6.0, 3.0);
  EXPECT_DOUBLE_EQ(c[0], 0.6);
  EXPECT_DOUBLE_EQ(c[1], 0.8);
  EXPECT_DOUBLE_EQ(c[2], 0.0);
  EXPECT_DOUBLE_EQ(c[3], 5.0);
  const DirectionRecord z = member_cosines(1.0, 2.0, 3.0, 1.0, 2.0, 3.0);
  for (double v : z) EXPECT_EQ(v, 0.0);
}

TEST(Geometry, VerticalWithinTolerance) {
  struct Case {
    const char* what;
    double dx;  // sideways offset over a length of 1000
    bool vertical;
  };
  const Case cases[] = {
      {"exactly vertical", 0.0, true},
      {"rounding noise", 1e-13, true},
      {"a micro-offset of 1e-7 of the length", 1e-4, true},
      {"a real inclination", 1.0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(is_vertical(member_cosines(0, 0, 0, c.dx, 0, -1000.0)), c.vertical);
  }
}

TEST(Geometry, MemberLocalAxes) {
  struct Case {
    const char* what;
    double dx, dy, dz;  // J - I
    Rotation expected;  // rows e1, e2, e3; columns X, Y, Z
  };
  const double c = 0.6, s = 0.8;
  const Case cases[] = {
      // A column standing up (Z negative upward): e1 = -Z, r = X, e3 = -Z x X = -Y, e2 = -Y x -Z = X.
      {"vertical column", 0, 0, -120, {0, 1, 0, 0, 0, -1, -1, 0, 0}},
      // A column off vertical by rounding noise keeps the vertical axes.
      {"vertical with rounding noise", 1e-14, -2e-14, -120, {0, 1, 0, 0, 0, -1, -1, 0, 0}},
      // A beam along X: r = Z, e3 = X x Z = -Y, e2 = -Y x X = Z.
      {"beam along X", 30, 0, 0, {1, 0, 0, 0, 0, -1, 0, 1, 0}},
      // An inclined member in the X-Z plane: e1 = (0.6, 0, 0.8), e3 = e1 x Z = (0, -0.6, 0) / 0.6,
      // e2 = e3 x e1 = (-0.8, 0, 0.6).
      {"inclined member", 3, 0, 4, {c, -s, 0, 0, 0, -1, s, c, 0}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    const MemberAxes axes = member_local_axes(1, 2, 3, 1 + k.dx, 2 + k.dy, 3 + k.dz);
    EXPECT_NEAR(axes.length, std::sqrt(k.dx * k.dx + k.dy * k.dy + k.dz * k.dz), 1e-12);
    for (std::size_t i = 0; i < 9; ++i) EXPECT_NEAR(axes.r[i], k.expected[i], 1e-12) << i;
  }
  const MemberAxes none = member_local_axes(5, 5, 5, 5, 5, 5);
  EXPECT_EQ(none.length, 0.0);
  for (double v : none.r) EXPECT_EQ(v, 0.0);
}

TEST(Geometry, CrossUnitStopsOnParallelDirections) {
  const DirectionRecord a = {0.0, 0.0, 1.0, 5.0};
  const DirectionRecord b = {0.0, 0.0, -1.0, 2.0};
  std::ostringstream screen, out;
  Report report(out, "test.in", RunDate{});
  PageCheck page_check(out, report);
  DiagnosticSink sink;
  sink.attach(&screen, &report);
  try {
    cross_unit(a, b, sink);
    FAIL() << "no stop";
  } catch (const RunStop& stop) {
    EXPECT_EQ(stop.status(), 1);
  }
  EXPECT_EQ(screen.str(), " ** K NODE IS ALONG ELEMENT SEE MANUAL **\n\n");
  EXPECT_EQ(out.str(), " ** K NODE IS ALONG ELEMENT SEE MANUAL **\n\n");

  const DirectionRecord x = {1.0, 0.0, 0.0, 1.0};
  const DirectionRecord y = {0.0, 3.0, 0.0, 1.0};  // only the first three terms count
  const DirectionRecord c = cross_unit(x, y, sink);
  EXPECT_DOUBLE_EQ(c[2], 1.0);
  EXPECT_DOUBLE_EQ(c[3], 3.0);
}

TEST(Geometry, TransformElementMatrix) {
  std::vector<double> k(144);
  for (std::size_t i = 0; i < k.size(); ++i) k[i] = std::sin(1.0 + static_cast<double>(i));
  // The identity returns k.
  const std::array<double, 9> id = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::vector<double> out(144);
  transform_element_matrix(id, k, out, 12, 3);
  EXPECT_EQ(out, k);
  // A rotation against the explicit product Tb^T k Tb.
  const auto table = one_pile(2.0, -5.0, 10.0);
  const Rotation r = pile_element_axes(table, 1, 0).r;
  transform_element_matrix(r, k, out, 12, 3);
  for (int i = 0; i < 12; ++i)
    for (int j = 0; j < 12; ++j) {
      double sum = 0.0;
      for (int a = 0; a < 12; ++a)
        for (int b = 0; b < 12; ++b) {
          const double ta = a / 3 == i / 3 ? rot(r, a % 3, i % 3) : 0.0;  // Tb(a, i)
          const double tb = b / 3 == j / 3 ? rot(r, b % 3, j % 3) : 0.0;  // Tb(b, j)
          sum += ta * kat(k, a, b) * tb;
        }
      EXPECT_NEAR(out[static_cast<std::size_t>(i + 12 * j)], sum, 1e-14) << i << "," << j;
    }
}

TEST(BeamEndForces, HandValues) {
  std::array<double, 12> d{};
  d[4] = 0.01;
  d[5] = -0.02;
  d[10] = 0.03;
  d[11] = 0.04;
  BeamResultants q;
  q.m1 = 100.0;
  q.m2 = 50.0;
  q.m3 = -20.0;
  q.m4 = 70.0;
  q.torque = 9.0;
  q.dn = 3.0;
  q.n = 200.0;
  q.psi_a = 0.001;
  q.psi_b = -0.002;
  const double h = 10.0;
  std::array<double, 12> f{};
  beam_end_forces(d, q, h, f);
  // Va = (70 - 50)/10 - 200(0.001) = 1.8; Vb = (100 + 20)/10 + 200(0.002) = 12.4.
  const std::array<double, 12> expected = {
      -3.0, 1.8, -12.4, -9.0,
      5 * 200 * 0.01 + 100 + 5 * 12.4,    // 172
      5 * 200 * -0.02 - 50 + 5 * 1.8,     // -61
      3.0, -1.8, 12.4, 9.0,
      5 * 200 * 0.03 + 20 + 5 * 12.4,     // 112
      5 * 200 * 0.04 + 70 + 5 * 1.8};     // 119
  for (std::size_t i = 0; i < 12; ++i) EXPECT_NEAR(f[i], expected[i], 1e-12) << i;
}

TEST(NeutralAxisOffset, HandValues) {
  SectionExtremes sec;
  sec.c1 = -6.0;
  sec.c2 = 8.0;
  sec.radius = 10.0;
  sec.x0 = 0.0;
  sec.y0 = 0.0;
  // Circular: (10 + (10 + 6)(-0.001)/(0.003 + 0.001)) / cos 0 = 10 - 4 = 6.
  EXPECT_NEAR(neutral_axis_offset(1, -0.001, 0.003, 0.0, 1, sec).y, 6.0, 1e-12);
  // Circular about axis 2, theta = 60 degrees: (10 + 18(-0.25)) / 0.5 = 11.
  EXPECT_NEAR(neutral_axis_offset(1, -0.001, 0.003, std::acos(0.5), 2, sec).y, 11.0, 1e-12);
  // Rectangular: a = 6, b = 8, D = 10, t = -10(-0.25) = 2.5, o1 = 2, o2 = 1.5.
  const NeutralAxis n1 = neutral_axis_offset(2, -0.001, 0.003, 0.0, 1, sec);
  EXPECT_NEAR(n1.o1, 2.0, 1e-12);
  EXPECT_NEAR(n1.o2, 1.5, 1e-12);
  EXPECT_NEAR(n1.y, -1.5, 1e-12);
  EXPECT_NEAR(neutral_axis_offset(3, -0.001, 0.003, 0.0, 2, sec).y, -2.0, 1e-12);
}

}  // namespace
}  // namespace zandor::fem
