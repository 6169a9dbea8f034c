#include <gtest/gtest.h>

#include <cmath>

#include "zandor/section/hpile_contours.h"

namespace zandor::section {
namespace {

// HP14x117: d 14.21, bf 14.885, tf = tw = 0.805 in; Fy 50 ksi.
constexpr HShape kHp14{50.0, 14.885, 0.805, 14.21, 0.805};

double zx(const HShape& h) {
  return h.bf * h.tf * (h.d - h.tf) + h.tw * (h.d - 2 * h.tf) * (h.d - 2 * h.tf) / 4.0;
}
double zy(const HShape& h) { return h.tf * h.bf * h.bf / 2.0 + (h.d - 2 * h.tf) * h.tw * h.tw / 4.0; }
double area(const HShape& h) { return 2 * h.bf * h.tf + (h.d - 2 * h.tf) * h.tw; }

// A rectangle cut by a line at any angle, against a fine midpoint grid.
TEST(HPileContours, RectangleBlockMatchesAGrid) {
  struct Case {
    double b, h, x, theta;
  };
  const Case cases[] = {{2.0, 1.0, 0.5, 0.7},  {2.0, 1.0, -0.3, 0.9},  {2.0, 1.0, 1.7, 0.2},
                        {1.0, 3.0, -1.0, 0.5}, {1.0, 3.0, 0.4, 0.0},   {1.0, 3.0, 1.2, 1.5707963},
                        {2.0, 1.0, 5.0, 0.3},  {2.0, 1.0, -5.0, 0.3}};
  const double fy = 50.0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "x " << c.x << " theta " << c.theta);
    const int n = 600;
    double sn = 0.0, sa = 0.0, sb = 0.0;
    const double du = c.b / n, dw = c.h / n;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        const double u = (i + 0.5) * du, w = (j + 0.5) * dw;
        bool tension = false;
        if (std::abs(c.theta) < 0.001) tension = u < c.x;
        else if (std::abs(c.theta - 1.570796012878418) < 0.001) tension = w > c.x;
        else tension = u < c.x + w * std::tan(c.theta);
        const double f = (tension ? fy : -fy) * du * dw;
        sn += f;
        sa += f * (w - c.h / 2);
        sb += f * (c.b / 2 - u);
      }
    const BlockForces got = rect_compression_block(fy, c.b, c.h, c.x, c.theta);
    const double scale = fy * c.b * c.h;
    EXPECT_NEAR(got.n, sn, 5.0E-3 * scale);
    EXPECT_NEAR(got.ma, sa, 5.0E-3 * scale * c.h);
    EXPECT_NEAR(got.mb, sb, 5.0E-3 * scale * c.b);
  }
}

// Mpx = Zx Fy and Mpy = Zy Fy at P = 0; with the plastic neutral axis in the
// web, Mx = Mpx - P^2 / (4 Fy tw).
TEST(HPileContours, PlasticResultantsMatchTheClosedForm) {
  const HShape& h = kHp14;
  const double tol = 1.0E-3 * area(h) * h.fy;
  const NeutralLine strong = find_neutral_axis(h, 2.0 * std::atan(1.0), tol, 0.0);
  ASSERT_TRUE(strong.found);
  EXPECT_NEAR(strong.forces.ma, zx(h) * h.fy, 1.0E-3 * zx(h) * h.fy);
  const NeutralLine weak = find_neutral_axis(h, 0.0, tol, 0.0);
  ASSERT_TRUE(weak.found);
  EXPECT_NEAR(weak.forces.mb, zy(h) * h.fy, 1.0E-3 * zy(h) * h.fy);
  const double web = h.fy * h.tw * (h.d - 2 * h.tf);
  for (double p : {-0.9 * web, -0.5 * web, 0.3 * web, 0.8 * web}) {
    SCOPED_TRACE(p);
    const NeutralLine l = find_neutral_axis(h, 2.0 * std::atan(1.0), tol, p);
    ASSERT_TRUE(l.found);
    EXPECT_NEAR(l.forces.n, p, tol);
    const double m = zx(h) * h.fy - p * p / (4.0 * h.fy * h.tw);
    EXPECT_NEAR(std::abs(l.forces.ma), m, 2.0E-3 * m);
  }
}

CurrentSection hp14(int orientation) {
  CurrentSection s;
  HPileGeometry pile;
  pile.h.web_axis = static_cast<WebAxis>(orientation);  // OR as the input gives it
  pile.h.flange_width = kHp14.bf;
  pile.h.flange_thickness = kHp14.tf;
  pile.h.depth = kHp14.d;
  pile.h.web_thickness = kHp14.tw;
  s.geometry = pile;
  s.materials.material_fy[mat::hpile] = kHp14.fy;
  return s;
}

// The levels run from A Fy (1 - 1/15) to -A Fy (times the steel phi), and
// the strong-axis capacities of the levels in the web zone follow the closed
// form in both orientations, in the columns the orientation names.
TEST(HPileContours, LevelsAndUniaxialCapacitiesInBothOrientations) {
  const HShape& h = kHp14;
  const double py = area(h) * h.fy;
  const double web = h.fy * h.tw * (h.d - 2 * h.tf);
  for (int orientation : {2, 3}) {
    SCOPED_TRACE(orientation);
    DiagnosticSink sink;
    const SectionContours c = hpile_load_contours(hp14(orientation), {}, sink);
    const auto& t = c.surface.table;
    EXPECT_NEAR(t[0][col::axial], 0.949999988079071 * py * (1.0 - 1.0 / 15.0), 1.0E-9 * py);
    EXPECT_NEAR(t[29][col::axial], -0.8999999761581421 * py, 1.0E-9 * py);
    EXPECT_NEAR(c.surface.max_tension, 0.949999988079071 * py, 1.0E-9 * py);
    const bool turned = orientation == 3;
    const std::size_t strong = turned ? col::moment2_neg : col::moment3_pos;
    const std::size_t strong2 = turned ? col::moment2_pos : col::moment3_neg;
    const std::size_t weak = turned ? col::moment3_pos : col::moment2_neg;
    int in_web = 0;
    for (int k = 0; k < 30; ++k) {
      const double p = py - (k + 1) * (2.0 * py / 30.0);  // before phi
      if (std::abs(p) > web) continue;
      ++in_web;
      SCOPED_TRACE(p);
      const double m = zx(h) * h.fy - p * p / (4.0 * h.fy * h.tw);
      EXPECT_NEAR(t[static_cast<std::size_t>(k)][strong], m, 2.0E-3 * m);
      EXPECT_EQ(t[static_cast<std::size_t>(k)][strong2], t[static_cast<std::size_t>(k)][strong]);
    }
    EXPECT_GE(in_web, 5);
    // Level 15 carries no axial load: the weak axis is at Zy Fy.
    EXPECT_NEAR(t[14][weak], zy(h) * h.fy, 1.0E-3 * zy(h) * h.fy);
    EXPECT_GT(c.stored.rows.size(), 20U);
  }
}

}  // namespace
}  // namespace zandor::section
