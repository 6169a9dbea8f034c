#include "zandor/soil/halfspace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "zandor/soil/soil_flexibility.h"

namespace zandor::soil {
namespace {

constexpr double pi = std::numbers::pi;

// Node coordinates (piles N) x 3 of vertical piles at the given plan points,
// nodes every 2.0 from the head down.
std::vector<double> vertical_piles(const std::vector<std::array<double, 2>>& plan, int n) {
  const int rows = static_cast<int>(plan.size()) * n;
  std::vector<double> c(static_cast<std::size_t>(3 * rows));
  for (std::size_t p = 0; p < plan.size(); ++p) {
    for (int j = 0; j < n; ++j) {
      const auto r = p * static_cast<std::size_t>(n) + static_cast<std::size_t>(j);
      c[r] = plan[p][0];
      c[r + static_cast<std::size_t>(rows)] = plan[p][1];
      c[r + 2 * static_cast<std::size_t>(rows)] = 2.0 * j;
    }
  }
  return c;
}

// The whole symmetric matrix from its packed upper triangle.
std::vector<std::vector<double>> unpack(const std::vector<double>& f, int m) {
  std::vector<std::vector<double>> a(static_cast<std::size_t>(m), std::vector<double>(static_cast<std::size_t>(m)));
  for (int j = 0; j < m; ++j) {
    for (int i = 0; i <= j; ++i) {
      a[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = f[packed_index(i, j)];
      a[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)] = f[packed_index(i, j)];
    }
  }
  return a;
}

TEST(Halfspace, SurfaceTermsAreBoussinesqAndCerruti) {
  // Two piles 2.0 apart in X; their heads at the ground (c = z = 0), G = 1000,
  // nu = 0.3. Published point-load displacements at the surface of a half-space:
  // vertical (Boussinesq) (1 - nu)/(2 pi G r); horizontal along the load
  // (Cerruti) 1/(2 pi G r), across it (1 - nu)/(2 pi G r).
  const SoilDofLayout l{2, 4, 3, 0.0};
  const auto coords = vertical_piles({{0.0, 0.0}, {2.0, 0.0}}, 4);
  const auto f = halfspace_flexibility(l, coords, 1000.0, 0.3);
  ASSERT_EQ(f.size(), packed_index(0, 24));
  // Head of pile 0 owns equations 0..2, head of pile 1 equations 12..14.
  const double zz = 0.7 / (2.0 * pi * 1000.0 * 2.0);
  const double xx = 1.0 / (2.0 * pi * 1000.0 * 2.0);
  EXPECT_NEAR(zz, 5.5704e-5, 5.0e-10);
  EXPECT_NEAR(xx, 7.9577e-5, 5.0e-10);
  // Sixteen times the 4-byte pi differs from 16 pi by 5E-8 of it.
  EXPECT_NEAR(f[packed_index(0, 12)], xx, 1.0E-7 * xx);
  EXPECT_NEAR(f[packed_index(1, 13)], zz, 1.0E-7 * zz);  // YY
  EXPECT_NEAR(f[packed_index(2, 14)], zz, 1.0E-7 * zz);  // ZZ
  EXPECT_EQ(f[packed_index(0, 13)], 0.0);                // XY with dy = 0
  EXPECT_EQ(f[packed_index(1, 12)], 0.0);
  EXPECT_EQ(f[packed_index(0, 14)], 0.0);                // horizontal and vertical never couple
  EXPECT_EQ(f[packed_index(2, 12)], 0.0);
}

TEST(Halfspace, OnePileHasNoTermsAndHeadsAboveGroundAreLeftOut) {
  const auto one = halfspace_flexibility({1, 5, 3, 0.0}, vertical_piles({{0.0, 0.0}}, 5), 1000.0, 0.3);
  ASSERT_EQ(one.size(), packed_index(0, 15));
  for (double v : one) EXPECT_EQ(v, 0.0);

  // Heads 1.0 above the ground: four soil nodes per pile, the first at the ground.
  const SoilDofLayout above{2, 5, 3, 1.0};
  auto coords = vertical_piles({{0.0, 0.0}, {2.0, 0.0}}, 5);
  for (std::size_t r = 0; r < 10; ++r) coords[20 + r] = r % 5 == 0 ? 0.0 : 1.0 + 2.0 * static_cast<double>(r % 5 - 1);
  const auto f = halfspace_flexibility(above, coords, 1000.0, 0.3);
  ASSERT_EQ(f.size(), packed_index(0, 24));
  EXPECT_NEAR(f[packed_index(0, 12)], 1.0 / (2.0 * pi * 1000.0 * 2.0), 1.0E-11);  // the ground nodes
}

TEST(Halfspace, SymmetricAndIndependentOfThePileOrder) {
  // Three piles off a line, so that every term type is non-zero; listing them
  // in the reverse order permutes the same matrix.
  const std::vector<std::array<double, 2>> plan = {{0.0, 0.0}, {2.5, 1.0}, {-1.0, 3.0}};
  const int n = 4, m = 3 * 3 * n;
  const SoilDofLayout l{3, n, 3, 0.0};
  const auto a = unpack(halfspace_flexibility(l, vertical_piles(plan, n), 2000.0, 0.25), m);
  const auto b = unpack(halfspace_flexibility(l, vertical_piles({plan[2], plan[1], plan[0]}, n), 2000.0, 0.25), m);
  auto moved = [&](int e) { return (2 - e / (3 * n)) * 3 * n + e % (3 * n); };
  for (int i = 0; i < m; ++i) {
    for (int j = 0; j < m; ++j) {
      EXPECT_NEAR(a[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)],
                  b[static_cast<std::size_t>(moved(i))][static_cast<std::size_t>(moved(j))], 1.0E-18)
          << i << " " << j;
    }
  }
  // The load and field nodes exchanged give the same terms (Maxwell-Betti).
  for (const auto& [dx, dy, c, z] : {std::array<double, 4>{2.0, 0.5, 1.0, 6.0}, {0.3, -3.0, 4.0, 0.0}}) {
    const auto h1 = halfspace_block(dx, dy, c, z, 1500.0, 0.3);
    const auto h2 = halfspace_block(-dx, -dy, z, c, 1500.0, 0.3);
    EXPECT_DOUBLE_EQ(h1.xx, h2.xx);
    EXPECT_DOUBLE_EQ(h1.xy, h2.xy);
    EXPECT_DOUBLE_EQ(h1.yy, h2.yy);
    EXPECT_DOUBLE_EQ(h1.zz, h2.zz);
  }
}

TEST(Halfspace, PilesApartInXOnly) {
  // XY vanishes with dy = 0, and XX exceeds YY by dx^2 B.
  const double c = 2.0, z = 4.0, dx = 3.0, g = 1000.0, nu = 0.3;
  const auto h = halfspace_block(dx, 0.0, c, z, g, nu);
  EXPECT_EQ(h.xy, 0.0);
  const double cc = 1.0 / (g * 16.0 * static_cast<double>(3.1415925f) * (1.0 - nu));
  const double a = 3.0 - 4.0 * nu, b = 4.0 * (1.0 - nu) * (1.0 - 2.0 * nu);
  const double r1 = std::sqrt(9.0 + 4.0), r2 = std::sqrt(9.0 + 36.0);
  const double bb = cc * (1.0 / std::pow(r1, 3) + a / std::pow(r2, 3) - 6.0 * c * z / std::pow(r2, 5) -
                          b / (r2 * std::pow(r2 + z + c, 2)));
  EXPECT_NEAR(h.xx - h.yy, dx * dx * bb, 1.0E-15);
}

}  // namespace
}  // namespace zandor::soil
