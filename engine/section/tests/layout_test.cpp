#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <utility>
#include <vector>

#include "zandor/section/testing/section_testing.h"
#include "zandor/section/layout.h"
#include "zandor/section/tables.h"

namespace zandor::section {
namespace {

using testing::CapturedIo;

using Point = std::pair<double, double>;

std::vector<Point> positions(const FibreTable& f, int first, int count) {
  std::vector<Point> p;
  for (int i = first; i < first + count; ++i)
    p.emplace_back(f.coord2[static_cast<std::size_t>(i)], f.coord3[static_cast<std::size_t>(i)]);
  return p;
}

void expect_points(const std::vector<Point>& got, const std::vector<Point>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(got[i].first, want[i].first, 1e-9);
    EXPECT_NEAR(got[i].second, want[i].second, 1e-9);
  }
}

TEST(RectBarLayout, EightStrandsInTwelveInchPile) {
  const FibreTable f = rect_bar_layout(FibreTable{}, 12.0, 12.0, 8, 2.0, 0.115);
  // Left side bottom to top, the middle pairs, then the right side.
  expect_points(positions(f, 1, 8), {{-4, -4}, {-4, 0}, {-4, 4}, {0, -4}, {0, 4}, {4, -4},
                                     {4, 0}, {4, 4}});
  for (std::size_t i = 1; i <= 8; ++i) {
    EXPECT_EQ(f.material[i], mat::prestressing);
    EXPECT_NEAR(f.dim2[i] * f.dim3[i], 0.115, 1e-15);
  }
  EXPECT_EQ(f.dim2[0], 12.0);
  EXPECT_EQ(f.dim3[0], 12.0);
}

TEST(RectBarLayout, SixteenStrandsOfRectangleStayInside) {
  const FibreTable f = rect_bar_layout(FibreTable{}, 18.0, 24.0, 16, 3.5, 0.153);
  for (int i = 1; i <= 16; ++i) {
    EXPECT_LE(std::abs(f.coord2[static_cast<std::size_t>(i)]), 5.5 + 1e-12);
    EXPECT_LE(std::abs(f.coord3[static_cast<std::size_t>(i)]), 8.5 + 1e-12);
  }
  EXPECT_FALSE(bar_positions_stop(18.0, 24.0, f, 16));
}

// A builder writes only its own fibres: the rest of the table is the
// previous section's, which the carry rule of the section input relies on.
TEST(FibreTableBuilders, EntriesBeyondTheirReachKeepThePreviousTable) {
  FibreTable previous;
  for (std::size_t i = 0; i < previous.coord2.size(); ++i) {
    previous.coord2[i] = 1000.0 + static_cast<double>(i);
    previous.material[i] = 7;
  }
  const FibreTable rect = rect_bar_layout(previous, 12.0, 12.0, 8, 2.0, 0.115);
  EXPECT_EQ(rect.coord2[9], 1009.0);
  EXPECT_EQ(rect.material[9], 7);
  EXPECT_EQ(rect.coord2[4], 0.0);  // the first middle strand, on the centre line
  const FibreTable strips = hpile_fibres(previous, WebAxis::local2, 70, 14.0, 0.8, 14.0, 0.8);
  EXPECT_EQ(strips.coord2[10], 1010.0);
  EXPECT_EQ(strips.material[10], 7);
  EXPECT_EQ(strips.material[11], mat::hpile);
  EXPECT_EQ(strips.coord2[71], 1071.0);
}

TEST(BarsOnCircle, FourBarsAreTurnedHalfAStep) {
  FibreTable f;
  const std::array<double, 2> diameters{10.0, 20.0};
  const std::array<int, 2> bars{4, 8};
  f = bars_on_circle(std::move(f), 1, diameters, bars, 2);
  const double r = 5.0 / std::sqrt(2.0);
  expect_points(positions(f, 1, 4), {{r, r}, {-r, r}, {-r, -r}, {r, -r}});
  std::vector<Point> eight;
  for (int i = 0; i < 8; ++i)
    eight.emplace_back(10.0 * std::cos(i * kPi / 4.0), 10.0 * std::sin(i * kPi / 4.0));
  expect_points(positions(f, 5, 8), eight);
}

TEST(InitSectionBars, SquareOfTheBarArea) {
  FibreTable f;
  const std::array<double, 2> area{0.79, 1.27};
  const std::array<int, 2> material{mat::mild, mat::prestressing};
  const std::array<int, 2> bars{2, 3};
  f = init_section_bars(std::move(f), 1, area, material, bars, 2);
  for (std::size_t i = 1; i <= 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(f.dim2[i] * f.dim3[i], i <= 2 ? 0.79 : 1.27, 1e-14);
    EXPECT_EQ(f.material[i], i <= 2 ? mat::mild : mat::prestressing);
  }
  EXPECT_EQ(f.dim2[6], 0.0);
}

TEST(BarGroupLayout, CodesSpreadAlongTheirAxis) {
  BarGroups g;
  // Group 1: 3 bars along local 2 from (5, 2); group 2: 3 bars along local 3
  // from (5, 2); group 3: a single bar.
  g.bars = {3, 3, 1};
  g.run = {BarRun::along_local2, BarRun::along_local3, BarRun::along_local3};
  g.coord2 = {5.0, 5.0, -3.0};
  g.coord3 = {2.0, 2.0, 1.0};
  g.bar_area = {1.0, 0.44, 0.2};
  g.material = {mat::mild, mat::prestressing, mat::mild};
  g.prestress = {0.0, 150.0, 0.5};
  const FibreTable f = bar_group_layout(FibreTable{}, 12.0, 10.0, 3, g);
  expect_points(positions(f, 1, 7),
                {{5, 2}, {-5, 2}, {0, 2}, {5, 2}, {5, -2}, {5, 0}, {-3, 1}});
  EXPECT_EQ(f.material[4], mat::prestressing);
  EXPECT_EQ(f.prestress[5], 150.0);
  EXPECT_EQ(f.prestress[7], 0.5);
  EXPECT_NEAR(f.dim2[5] * f.dim3[5], 0.44, 1e-15);
  EXPECT_EQ(f.dim2[0], 12.0);
  EXPECT_EQ(f.dim3[0], 10.0);
}

TEST(CheckBarPositions, BarOnTheFaceIsOutside) {
  struct Case {
    const char* what;
    double c2, c3;
    bool stops;
  };
  const Case cases[] = {{"inside", 5.999, -4.999, false},
                        {"on the width face", 6.0, 0.0, true},
                        {"beyond the depth face", 0.0, -5.5, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FibreTable f;
    f.coord2[1] = 1.0;
    f.coord2[2] = c.c2;
    f.coord3[2] = c.c3;
    const auto stop = bar_positions_stop(12.0, 10.0, f, 2);
    if (c.stops) {
      ASSERT_TRUE(stop);
      const std::vector<std::string> expected{
          "", " *** Error - REINFORCEMENT POSITION EXCEEDS SECTION DIMENSIONS", " CHECK INPUT", ""};
      EXPECT_EQ(stop->lines(), expected);
    } else {
      EXPECT_FALSE(stop);
    }
  }
}

TEST(SectionStripPositions, RingsFillTheAnnulus) {
  FibreLayout rings;
  rings.ring_count = 5;
  rings.ring_radius[5] = 99.0;  // past the rings: left as it was
  const FibreLayout open = section_strip_positions(rings, 20.0, 0.0, 0.0, false);
  const std::span<const double> radius(open.ring_radius.data(), 5);
  const std::span<const double> area(open.ring_fibre_area.data(), 5);
  EXPECT_EQ(open.ring_radius[5], 99.0);
  const std::array<double, 5> want{1, 3, 5, 7, 9};
  for (std::size_t j = 0; j < 5; ++j) EXPECT_NEAR(radius[j], want[j], 1e-12);
  EXPECT_NEAR(area[0], 1.0471976, 1e-7);
  EXPECT_NEAR(12.0 * std::accumulate(area.begin(), area.end(), 0.0), kPi * 100.0, 1e-9);
}

// A confined circle's rings: the five rings of the plain section (bounds
// every fifth of the concrete's thickness from the void out), the one that
// the edge of the effective core (X, or the void where that is wider)
// crosses split in two. Each ring carries the area pi/4 (do^2 - di^2) and
// second moment pi/64 (do^4 - di^4) of its own annulus over its twelve
// fibres (sum of cos^2 over twelve angles 30 degrees apart = 6), so the core
// and the concrete outside it carry theirs, from ke = 0 (X = 0) to a tight
// spiral, with the edge inside a ring or on a bound, and where the void is
// wider than the effective core.
TEST(SectionStripPositions, ConfinedRingsSplitTheOneTheCoreEdgeCrosses) {
  struct Case {
    const char* what;
    double d, v, x;
    int split;  // the ring the edge crosses
  };
  const double m = 0.0254;
  const Case cases[] = {
      {"ke = 0: no core", 36.0, 0.0, 0.0, 0},
      {"small core", 36.0, 0.0, 2.0, 0},
      {"core of half the diameter", 36.0, 0.0, 18.0, 2},
      {"tight spiral", 36.0, 0.0, 27.5, 3},
      {"void inside the core", 36.0, 6.0, 30.0, 4},
      {"void as wide as the core", 36.0, 12.0, 12.0, 0},
      {"void wider than the core", 36.0, 20.0, 8.0, 0},
      {"void, ke = 0", 36.0, 10.0, 0.0, 0},
      {"edge on the second bound", 36.0, 0.0, 14.4, 2},
      {"edge on the second bound, metres", 36.0 * m, 0.0, 14.4 * m, 2},
      {"edge past the face", 36.0, 0.0, 40.0, 4},
  };
  auto area = [](double dout, double din) { return 0.25 * kPi * (dout * dout - din * din); };
  auto inertia = [](double dout, double din) { return kPi / 64.0 * (std::pow(dout, 4) - std::pow(din, 4)); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FibreLayout rings;
    rings.ring_count = 5;
    rings.ring_radius[6] = 99.0;
    const FibreLayout f = section_strip_positions(rings, c.d, c.v, c.x, true);
    EXPECT_EQ(f.ring_radius[6], 99.0);
    ASSERT_EQ(f.ring_count, 6);
    EXPECT_EQ(f.concrete_cell_count, 72);
    const double edge = std::clamp(c.x, c.v, c.d);  // where the concrete outside the core begins
    const double t = (c.d - c.v) / 10.0;            // a plain ring's thickness
    const double scale_a = area(c.d, c.v), scale_i = inertia(c.d, c.v);
    // The edge on a bound leaves one part of no thickness: either ring.
    if (c.split == 2 && c.x == c.v + 4.0 * t) {
      EXPECT_TRUE(f.core_ring_count == 2 || f.core_ring_count == 3) << f.core_ring_count;
    } else {
      ASSERT_EQ(f.core_ring_count, c.split + 1);
    }
    const int split = f.core_ring_count - 1;
    double core_a = 0, core_i = 0, out_a = 0, out_i = 0, previous = 0.5 * c.v;
    for (int j = 0; j < 6; ++j) {
      const auto k = static_cast<std::size_t>(j);
      const double a = 12.0 * f.ring_fibre_area[k], i = 6.0 * f.ring_fibre_area[k] * f.ring_radius[k] * f.ring_radius[k];
      EXPECT_GE(f.ring_fibre_area[k], 0.0) << j;
      EXPECT_GE(f.ring_radius[k], previous) << j;
      EXPECT_LE(f.ring_radius[k], 0.5 * c.d) << j;
      previous = f.ring_radius[k];
      (j < f.core_ring_count ? core_a : out_a) += a;
      (j < f.core_ring_count ? core_i : out_i) += i;
      // Rings not split are the plain section's annuli.
      const int plain = j <= split ? j : j - 1;
      const double di = c.v + 2.0 * t * plain, dout = plain == 4 ? c.d : di + 2.0 * t;
      if (j != split && j != split + 1) {
        EXPECT_NEAR(a, area(dout, di), 1e-13 * scale_a) << j;
      } else if (j == split) {
        EXPECT_NEAR(a + 12.0 * f.ring_fibre_area[k + 1], area(dout, di), 1e-13 * scale_a);
      }
    }
    EXPECT_NEAR(core_a, area(edge, c.v), 1e-13 * scale_a);
    EXPECT_NEAR(core_i, inertia(edge, c.v), 1e-13 * scale_i);
    EXPECT_NEAR(out_a, area(c.d, edge), 1e-13 * scale_a);
    EXPECT_NEAR(out_i, inertia(c.d, edge), 1e-13 * scale_i);
  }
}

// As the effective core widens from nothing to past the face, in steps of
// 1/1000 in, every ring's radius and area move by no more than the step
// allows (an annulus' area grows by pi r dX with its edge at r = X / 2), and a
// ring passes from the concrete outside the core to the core only while it
// holds no area: the section changes with ke without a step.
TEST(SectionStripPositions, ConfinedRingsMoveContinuouslyWithTheCore) {
  for (const double v : {0.0, 10.0}) {
    SCOPED_TRACE("void " + std::to_string(v));
    const double d = 36.0, dx = 1e-3;
    FibreLayout rings;
    rings.ring_count = 5;
    FibreLayout before = section_strip_positions(rings, d, v, 0.0, true);
    for (int step = 1; step <= 40000; ++step) {
      const double x = step * dx;
      rings.ring_count = 5;
      const FibreLayout now = section_strip_positions(rings, d, v, x, true);
      for (std::size_t j = 0; j < 6; ++j) {
        ASSERT_LE(std::abs(12.0 * now.ring_fibre_area[j] - 12.0 * before.ring_fibre_area[j]),
                  kPi * 0.5 * d * dx * 1.0001)
            << "X " << x << " ring " << j;
        ASSERT_LE(std::abs(now.ring_radius[j] - before.ring_radius[j]), 0.5 * dx) << "X " << x << " ring " << j;
      }
      for (int j = std::min(before.core_ring_count, now.core_ring_count);
           j < std::max(before.core_ring_count, now.core_ring_count); ++j)
        ASSERT_LE(12.0 * now.ring_fibre_area[static_cast<std::size_t>(j)], kPi * d * dx) << "X " << x << " ring " << j;
      before = now;
    }
  }
}

TEST(CheckCoordinateRange, ExtremesAndDuplicates) {
  struct Case {
    const char* what;
    std::vector<double> values;
    double max, min;
    bool duplicate;
  };
  const Case cases[] = {{"one value", {7.0}, 7.0, 7.0, false},
                        {"duplicate", {10.0, 20.0, 10.0}, 20.0, 10.0, true},
                        {"distinct", {10.0, 20.0, 30.0}, 30.0, 10.0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const CoordinateRange r = check_coordinate_range(c.values);
    EXPECT_EQ(r.maximum, c.max);
    EXPECT_EQ(r.minimum, c.min);
    EXPECT_EQ(r.duplicate, c.duplicate);
  }
}

// Fibre sums of the H strips: area and the second moments about both axes.
struct Sums {
  double area = 0, about3 = 0, about2 = 0;  // about3 = sum A x2^2
};
Sums fibre_sums(const FibreTable& f, int first, int last) {
  Sums s;
  for (int i = first; i <= last; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const double a = f.dim2[k] * f.dim3[k];
    s.area += a;
    s.about3 += a * f.coord2[k] * f.coord2[k];
    s.about2 += a * f.coord3[k] * f.coord3[k];
  }
  return s;
}

TEST(HPileFibres, OrientationNamesTheAxisOfTheWeb) {
  CapturedIo c;
  HPileShape given;
  given.d = 14.21;
  given.tw = 0.805;
  given.bf = 14.885;
  given.tf = 0.805;
  const HPileShape h = hpile_properties(0, 0, 0, given, model::UnitsOption::kips_inches, c.sink);
  for (int orientation : {2, 3}) {
    SCOPED_TRACE(orientation);
    const FibreTable f =
        hpile_fibres(FibreTable{}, static_cast<WebAxis>(orientation), 60, h.d, h.tw, h.bf, h.tf);
    const Sums s = fibre_sums(f, 1, 60);
    EXPECT_NEAR(s.area, h.a, 1e-9);
    // The strips lump each flange into two layers and the web into ten; the
    // strong-axis sum stays within 2 percent of the exact inertia.
    const double strong = orientation == 2 ? s.about3 : s.about2;
    const double weak = orientation == 2 ? s.about2 : s.about3;
    EXPECT_NEAR(strong / h.is, 1.0, 0.02);
    EXPECT_NEAR(weak / h.iw, 1.0, 0.02);
    for (std::size_t i = 1; i <= 60; ++i) EXPECT_EQ(f.material[i], mat::hpile);
    // Web along the named axis: the web strips spread along it.
    for (std::size_t i = 41; i <= 60; ++i) {
      const double across = orientation == 2 ? f.coord3[i] : f.coord2[i];
      EXPECT_NEAR(std::abs(across), 0.25 * h.tw, 1e-12);
    }
  }
}

}  // namespace
}  // namespace zandor::section
