#include "zandor/fem/cap_stresses.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "cap_mesh.h"
#include "zandor/fem/cap_elements.h"
#include "zandor/fem/cap_shell.h"

namespace zandor::fem {
namespace {

const model::CapMaterial concrete{3600.0, 0.2, 1500.0, 0.0};

TEST(CapStresses, ExtrapolationIsTheBilinearSurfaceThroughThePoints) {
  // f = 1 + 2 xi - 3 eta + 0.5 xi eta sampled at (+-c, +-c).
  const double c = 0.6;
  auto f = [](double xi, double eta) { return 1 + 2 * xi - 3 * eta + 0.5 * xi * eta; };
  const auto corners = extrapolate_to_corners({f(c, c), f(-c, c), f(-c, -c), f(c, -c)}, c);
  EXPECT_NEAR(corners[0], f(1, 1), 1e-13);
  EXPECT_NEAR(corners[1], f(-1, 1), 1e-13);
  EXPECT_NEAR(corners[2], f(-1, -1), 1e-13);
  EXPECT_NEAR(corners[3], f(1, -1), 1e-13);
}

// One 6 x 4 cell standing at (10, 20) under bilinear displacement and
// rotation fields: the corner values equal the exact stresses there.
TEST(CapStresses, RecoveryIsExactForBilinearFields) {
  const Mesh m = make_mesh(1, 1, 6.0, 4.0, [](double x, double y) { return std::array<double, 2>{x + 10.0, y + 20.0}; });
  const double t = 0.8;
  const double cu = 2e-4, du = -3e-4, er = 5e-5;  // u_X = cu XY, u_Y = du XY, rotation about Y = er XY
  const auto cell = model::cap_cell_nodes(m.grid(), 0, 0);
  for (double r : {numerics::default_rule_weight, 1.0}) {
    SCOPED_TRACE(r);
    const auto rules = numerics::shell_gauss_constants(r);
    std::vector<std::array<double, 3>> p;
    std::vector<double> u;
    std::vector<int> lm;
    for (int n : cell.element) {
      const double X = m.x[static_cast<std::size_t>(n - 1)], Y = m.y[static_cast<std::size_t>(n - 1)];
      p.push_back({X, Y, 0.0});
      for (double v : {cu * X * Y, du * X * Y, 0.0, 0.0, er * X * Y, 0.0}) {
        lm.push_back(static_cast<int>(u.size()));
        u.push_back(v);
      }
    }
    const auto g = *numerics::shell_local_geometry(p);
    ShellElementInput in{{true, true, true, true, true, true, true, true, true}, g.x, g.y, t, concrete};
    const auto local = form_shell_local(in, rules);
    const CapResultRecord rec = make_cap_result(1, cell.element, lm, local.m, g.t, rules);
    const CapElementStresses s = cap_shell_stresses(rec, u, 1.0);

    const double f = concrete.e / (1 - concrete.nu * concrete.nu);
    const double d = concrete.e * t * t * t / (12 * (1 - concrete.nu * concrete.nu));
    for (std::size_t k = 0; k < 4; ++k) {
      const auto n = static_cast<std::size_t>(cell.element[k] - 1);
      const double X = m.x[n], Y = m.y[n];
      // Global strains; the cell's axes are e1 = X, e2 = -Y, e3 = -Z.
      const double ex = cu * Y, ey = du * X, gxy = cu * X + du * Y;
      EXPECT_NEAR(s.membrane[k][0], f * (ex + concrete.nu * ey), 1e-9);
      EXPECT_NEAR(s.membrane[k][1], f * (ey + concrete.nu * ex), 1e-9);
      EXPECT_NEAR(s.membrane[k][2], -f * (1 - concrete.nu) / 2 * gxy, 1e-9);
      // Local rotation about y is -er XY: kappa_x = -er Y, kappa_xy = er X,
      // gamma_xz = -er XY.
      EXPECT_NEAR(s.moment[k][0], -d * er * Y, 1e-9);
      EXPECT_NEAR(s.moment[k][1], -d * concrete.nu * er * Y, 1e-9);
      EXPECT_NEAR(s.moment[k][2], d * (1 - concrete.nu) / 2 * er * X, 1e-9);
      EXPECT_NEAR(s.shear[k][0], -concrete.g * t / 1.2 * er * X * Y, 1e-9);
      EXPECT_NEAR(s.shear[k][1], 0.0, 1e-9);
      EXPECT_EQ(s.corner_nodes[k], cell.element[k]);
    }
    // Equations outside the displacement vector read as zero.
    std::vector<double> none;
    const CapElementStresses z = cap_shell_stresses(rec, none, 1.0);
    EXPECT_EQ(z.moment[0][0], 0.0);
  }
}

TEST(CapStresses, BoundaryPositionsGoCornerMidSideInComponentOrder) {
  CapElementStresses a;
  for (std::size_t k = 0; k < 4; ++k) {
    const double base = 10.0 * static_cast<double>(k + 1);
    a.membrane[k] = {base + 1, base + 2, base + 3};
    a.moment[k] = {base + 4, base + 5, base + 6};
    a.shear[k] = {base + 7, base + 8};
  }
  CapElementStresses b = a;
  b.moment[0][0] = -1.0;
  const std::vector<CapElementStresses> els{a, b};
  const CapStressPositions p = cap_stress_positions(els);
  ASSERT_EQ(p.components[0].size(), 16u);
  // Mx, My, Mxy, Sxz, Syz, Sy, Sx, Sxy at corner 1 of the first element.
  const std::array<float, 8> corner1{14, 15, 16, 17, 18, 12, 11, 13};
  for (std::size_t c = 0; c < 8; ++c) EXPECT_EQ(p.components[c][0], corner1[c]);
  EXPECT_EQ(p.components[0][1], (14.0f + 24.0f) / 2);  // mid-side 5 between corners 1 and 2
  EXPECT_EQ(p.components[0][2], 24.0f);
  EXPECT_EQ(p.components[0][7], (44.0f + 14.0f) / 2);  // mid-side 8 between corners 4 and 1
  EXPECT_EQ(p.components[0][8], -1.0f);                 // second element starts at 8
}

}  // namespace
}  // namespace zandor::fem
