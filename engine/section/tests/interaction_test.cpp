#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "zandor/common/run_stop.h"
#include "zandor/section/testing/input_testing.h"
#include "zandor/section/failure_ratio.h"
#include "zandor/section/interaction.h"
#include "zandor/section/material_curves.h"

namespace zandor::section {
namespace {


// Reads one property group (with the tension branch of its concrete curve
// removed, as the contours are formed) and returns the section.
CurrentSection read_section(const std::vector<const char*>& lines) {
  CurrentSection s = testing::read_group_section(lines);
  s.materials.curves = without_concrete_tension(s.materials.curves);
  return s;
}

// 12 x 12 in tied column, f'c 4 ksi (Ec = 57000 sqrt(4000) psi), four No. 8
// bars (0.79 in2, fy 60 ksi) at 3.5 in from both axes; Gauss order 25.
const std::vector<const char*> kTiedSquare{
    "K=2 L=30 M=1 C=4,3605 S=60,0,0,0,29000,0,0,0 I=25", "W=12 D=12 N=2", "NG=2 HPI=0",
    "0.79 3.5 3.5 0 N=2 D=3", "0.79 -3.5 3.5 0 N=2 D=3"};

// The same section with its four bars on the face x3 = +3.5 only: two
// groups of two, at x2 = +-3.5 and +-1.5.
const std::vector<const char*> kBarsOnOneFace{
    "K=2 L=30 M=1 C=4,3605 S=60,0,0,0,29000,0,0,0 I=25", "W=12 D=12 N=2", "NG=2 HPI=0",
    "0.79 3.5 3.5 0 N=2 D=3", "0.79 3.5 1.5 0 N=2 D=3"};

// A formed section with what its forming reported; each fixture is formed
// once for the tests that read it.
struct Formed {
  CurrentSection section;
  SectionContours contours;
  std::vector<Diagnostic> diagnostics;
};
Formed form(const std::vector<const char*>& lines) {
  Formed f;
  f.section = read_section(lines);
  DiagnosticSink sink;
  f.contours = gen_load_contour_curves(f.section, {1, {}, 1.0}, sink);
  f.diagnostics.assign(sink.entries().begin(), sink.entries().end());
  return f;
}
const Formed& tied_square() {
  static const Formed f = form(kTiedSquare);
  return f;
}
const Formed& bars_on_one_face() {
  static const Formed f = form(kBarsOnOneFace);
  return f;
}

double relative(double got, double want) { return std::abs(got - want) / std::abs(want); }

// Piecewise-linear table lookup (strains ascending), written out for the hand
// values.
double table_stress(const CurrentSection& s, int m, double e) {
  const auto& x = s.materials.curves.strain[static_cast<std::size_t>(m)];
  const auto& y = s.materials.curves.stress[static_cast<std::size_t>(m)];
  const int n = s.materials.curves.count[static_cast<std::size_t>(m)];
  for (int i = 1; i < n; ++i) {
    const auto a = static_cast<std::size_t>(i - 1);
    const auto b = static_cast<std::size_t>(i);
    if (e <= x[b] && x[b] > x[a]) return y[a] + (y[b] - y[a]) * (e - x[a]) / (x[b] - x[a]);
  }
  return y[static_cast<std::size_t>(n - 1)];
}

struct Resultant {
  double n = 0.0;
  double m = 0.0;  // -sum sigma A x2: the lever arm along local 2
};

// Concrete of width b between the neutral axis x2 = x0 and the compression
// face x2 = xc (strain ec there, linear in x2): Simpson's rule on every piece
// between the table's strains, exact for a piecewise-linear curve.
Resultant concrete_block(const CurrentSection& s, double b, double x0, double xc, double ec) {
  std::vector<double> cuts{x0, xc};
  const auto& x = s.materials.curves.strain[mat::concrete];
  for (int i = 0; i < s.materials.curves.count[mat::concrete]; ++i) {
    const double e = x[static_cast<std::size_t>(i)];
    if (e > ec && e < 0.0) cuts.push_back(x0 + (xc - x0) * e / ec);
  }
  std::sort(cuts.begin(), cuts.end());
  Resultant r;
  auto sigma = [&](double x2) { return table_stress(s, mat::concrete, ec * (x2 - x0) / (xc - x0)); };
  for (std::size_t i = 1; i < cuts.size(); ++i) {
    const double a = cuts[i - 1];
    const double c = cuts[i];
    const double mid = 0.5 * (a + c);
    const double w = (c - a) / 6.0;
    r.n += b * w * (sigma(a) + 4.0 * sigma(mid) + sigma(c));
    r.m -= b * w * (sigma(a) * a + 4.0 * sigma(mid) * mid + sigma(c) * c);
  }
  return r;
}

// A bar (elastic-perfectly plastic on its plateau) less the concrete it
// displaces when it lies in the compression zone.
Resultant bar(const CurrentSection& s, double area, double x2, double strain) {
  const double fy = 60.0;
  double sigma = std::clamp(29000.0 * strain, -fy, fy);
  if (strain < 0.0) sigma -= table_stress(s, mat::concrete, strain);
  return {area * sigma, -area * sigma * x2};
}

TEST(InteractionSurface, TiedSquareColumnMatchesHandValues) {
  const CurrentSection& s = tied_square().section;
  const SectionContours& c = tied_square().contours;
  const double as = 4 * 0.79;
  // Po = -(0.85 f'c (Ag - As) + As fy); Pt = As fy.
  const double po = -(0.85 * 4.0 * (144.0 - as) + as * 60.0);
  const double pt = as * 60.0;
  EXPECT_LT(relative(c.po, po), 1.0E-9);
  EXPECT_LT(relative(c.pt, pt), 1.0E-9);
  EXPECT_LT(relative(c.surface.max_tension, 0.9 * pt), 1.0E-9);

  // Balanced: ec = -0.003 at the face x2 = 6, ey = 60/29000 at the bars
  // x2 = -3.5: c = 9.5 x 0.003 / (0.003 + ey), neutral axis at 6 - c.
  const double ey = 60.0 / 29000.0;
  const double depth = 9.5 * 0.003 / (0.003 + ey);
  const double x0 = 6.0 - depth;
  auto strain = [&](double x2) { return -0.003 * (x2 - x0) / depth; };
  const Resultant conc = concrete_block(s, 12.0, x0, 6.0, -0.003);
  const Resultant top = bar(s, 2 * 0.79, 3.5, strain(3.5));
  const Resultant bottom = bar(s, 2 * 0.79, -3.5, strain(-3.5));
  const double nb = conc.n + top.n + bottom.n;
  const double mb = conc.m + top.m + bottom.m;
  EXPECT_LT(relative(c.balanced_force, nb), 0.005) << c.balanced_force << " vs " << nb;
  // The balanced level is the 19th; its moment about local 3 at theta 0
  // before phi.
  const SectionPoint p = section_point(s, c.capacity, 0, -0.003, ey, 0.0, 1);
  EXPECT_LT(relative(p.forces.n, nb), 0.005);
  EXPECT_LT(relative(p.forces.m3, mb), 0.005) << p.forces.m3 << " vs " << mb;
  EXPECT_DOUBLE_EQ(c.surface.level_strain[18], ey);

  // The most compressive level is PnMax = 0.8 Po, reduced by phi = 0.7.
  EXPECT_LT(relative(c.surface.table[29][col::axial], 0.7 * 0.8 * po), 0.005)
      << c.surface.table[29][col::axial];
  ASSERT_EQ(tied_square().diagnostics.size(), 1U);  // the progress note only
  EXPECT_EQ(tied_square().diagnostics[0].severity, Severity::note);
}

// Member end forces against the tied column's own contours: a point on the
// contour of a level gives 1, half of it 0.5, in every quadrant.
TEST(InteractionSurface, FailureRatiosOnTheTiedColumn) {
  const ContourSurface& c = tied_square().contours.stored;
  ASSERT_GE(c.rows.size(), 20U);
  const ContourRow& r = c.rows[18];
  ASSERT_LT(r[col::axial], 0.0);
  const double a3 = r[col::moment3_pos];
  const double a2 = r[col::moment2_neg];
  const double t = 0.6;
  const double m3 = a3 * std::pow(std::cos(t), 2.0 / r[col::exponent3(0)]);
  const double m2 = a2 * std::pow(std::sin(t), 2.0 / r[col::exponent2(0)]);
  for (double s3 : {1.0, -1.0})
    for (double s2 : {1.0, -1.0}) {
      SCOPED_TRACE(::testing::Message() << s3 << " " << s2);
      DiagnosticSink sink;
      int errors = 0;
      const FailureRatios f = failure_ratios(
          c, {r[col::axial], 0.5 * s3 * m3, 0.5 * s2 * m2, s3 * m3, s2 * m2}, 1, errors, sink);
      EXPECT_NEAR(f.end_j, 1.0, 0.005);
      // Half the forces lie on the same ray from the origin.
      const FailureRatios h = failure_ratios(
          c, {0.5 * r[col::axial], -0.5 * s3 * m3, -0.5 * s2 * m2, 0.5 * s3 * m3,
              0.5 * s2 * m2}, 1, errors, sink);
      EXPECT_NEAR(h.end_j, 0.5, 0.005);
      EXPECT_NEAR(h.end_i, 0.5, 0.005);
      EXPECT_TRUE(sink.entries().empty());
    }
}

// A 16 x 24 in column (width 16 along local 2, depth 24 along local 3),
// f'c 5 ksi, Ec 4000, four No. 11 bars (1.56 in2, fy 60) at 2.5 in cover:
// x2 = +-5.5, x3 = +-9.5; Gauss order 25.
const std::vector<const char*> kWideColumn{
    "K=2 L=30 M=1 C=5,4000 S=60,0,0,0,29000,0,0,0 I=25", "W=16 D=24 N=2", "NG=2 HPI=0",
    "1.56 9.5 5.5 0 N=2 D=2", "1.56 9.5 -5.5 0 N=2 D=2"};

// Pure bending by strain compatibility with the section's concrete curve:
// the face at +half reaches -0.003, two bars of 1.56 lie at +-bar from the
// axis, and the neutral axis is found by bisection for N = 0. `breadth` is
// the extent of the section along the neutral axis. Returns
// M = -sum sigma A x, x measured across the neutral axis.
double pure_bending_capacity(const CurrentSection& s, double breadth, double half, double bar_at) {
  auto resultant = [&](double depth) {
    const double x0 = half - depth;
    auto strain = [&](double x) { return -0.003 * (x - x0) / depth; };
    const Resultant conc = concrete_block(s, breadth, x0, half, -0.003);
    const Resultant near = bar(s, 2 * 1.56, bar_at, strain(bar_at));
    const Resultant far = bar(s, 2 * 1.56, -bar_at, strain(-bar_at));
    return Resultant{conc.n + near.n + far.n, conc.m + near.m + far.m};
  };
  double lo = 0.01;  // all but nothing in tension: N > 0
  double hi = half;  // compression to the axis: N < 0
  for (int i = 0; i < 200; ++i) {
    const double mid = 0.5 * (lo + hi);
    (resultant(mid).n > 0.0 ? lo : hi) = mid;
  }
  return resultant(0.5 * (lo + hi)).m;
}

// The width carries the moment about local 3 and the depth the moment about
// local 2: a pure moment of either kind at P = 0 against the stored surface
// gives M / (0.9 Mn), Mn by strain compatibility across the width (neutral
// axis along local 3, breadth 24) or across the depth (breadth 16).
TEST(InteractionSurface, RectangleCarriesItsWidthAboutLocal3AndItsDepthAboutLocal2) {
  const Formed f = form(kWideColumn);
  const CurrentSection& s = f.section;
  const double across_width = pure_bending_capacity(s, 24.0, 8.0, 5.5);
  const double across_depth = pure_bending_capacity(s, 16.0, 12.0, 9.5);
  // The depth is the stronger by more than half again.
  ASSERT_GT(across_depth, 1.5 * across_width);
  const ContourSurface& c = f.contours.stored;
  const double m = 1000.0;
  struct Case {
    const char* what;
    MemberEndForces forces;
    double capacity;
  };
  const Case cases[] = {
      {"about local 3, compression at +x2", {0.0, -m, 0.0, m, 0.0}, across_width},
      {"about local 3, compression at -x2", {0.0, m, 0.0, -m, 0.0}, across_width},
      {"about local 2, compression at +x3", {0.0, 0.0, m, 0.0, -m}, across_depth},
      {"about local 2, compression at -x3", {0.0, 0.0, -m, 0.0, m}, across_depth},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    DiagnosticSink sink;
    int errors = 0;
    const FailureRatios r = failure_ratios(c, k.forces, 1, errors, sink);
    EXPECT_LT(relative(r.end_j, m / (0.9 * k.capacity)), 0.01) << r.end_j << " vs " << m / (0.9 * k.capacity);
    EXPECT_LT(relative(r.end_i, m / (0.9 * k.capacity)), 0.01);
  }
}

// A doubly symmetric section: the same capacity in every direction and sign
// (the square also swaps its axes), the same exponents in every quadrant.
TEST(InteractionSurface, DoublySymmetricSectionGivesSymmetricSurface) {
  const SectionContours& c = tied_square().contours;
  ASSERT_GE(c.stored.rows.size(), 20U);
  for (const ContourRow& r : c.stored.rows) {
    SCOPED_TRACE(r[col::axial]);
    const double m = r[col::moment3_pos];
    EXPECT_GT(m, 0.0);
    for (int k : {col::moment2_neg, col::moment3_neg, col::moment2_pos})
      EXPECT_NEAR(r[static_cast<std::size_t>(k)], m, 1.0E-6 * m + 1.0E-9);
    for (int q = 1; q < 4; ++q) {
      EXPECT_NEAR(r[static_cast<std::size_t>(col::exponent3(q))], r[col::exponent3(0)], 1.0E-4);
      EXPECT_NEAR(r[static_cast<std::size_t>(col::exponent2(q))], r[col::exponent2(0)], 1.0E-4);
    }
    EXPECT_NEAR(r[col::exponent3(0)], r[col::exponent2(0)], 1.0E-4);
  }
}

// Bars on one face (x3 = 3.5) pull the plastic centroid toward them, and its
// shift enters only the moments about local 2, whose strain runs across that
// face: the pair about local 3 stays symmetric.
TEST(InteractionSurface, PlasticCentroidShiftsTowardTheBarsOnItsOwnAxis) {
  const SectionContours& c = bars_on_one_face().contours;
  // Compression: concrete 0.85 f'c Ag at the centre, bars net (fy - 0.85 f'c)
  // As at x3 = 3.5. Tension: the bars alone.
  const double as = 4 * 0.79;
  const double fc = 0.85 * 4.0 * 144.0;
  const double fs = (60.0 - 0.85 * 4.0) * as;
  EXPECT_NEAR(c.capacity.centroid.x3_compression, fs * 3.5 / (fc + fs), 1.0E-9);
  EXPECT_GT(c.capacity.centroid.x3_compression, 0.0);
  EXPECT_NEAR(c.capacity.centroid.x3_tension, 3.5, 1.0E-9);
  EXPECT_NEAR(c.capacity.centroid.x2_compression, 0.0, 1.0E-12);
  EXPECT_NEAR(c.capacity.centroid.x2_tension, 0.0, 1.0E-12);

  int compressive = 0;
  for (int k = 0; k < c.surface.levels; ++k) {
    const ContourRow& r = c.surface.table[static_cast<std::size_t>(k)];
    if (c.surface.point_count[static_cast<std::size_t>(k)] == 0 || r[col::axial] >= 0.0) continue;
    ++compressive;
    SCOPED_TRACE(r[col::axial]);
    EXPECT_NEAR(std::abs(r[col::moment3_pos]), std::abs(r[col::moment3_neg]),
                1.0E-6 * std::abs(r[col::moment3_pos]));
  }
  EXPECT_GT(compressive, 10);
  // The section does not resist bending across the bar face alike both ways.
  const ContourRow& mid = c.surface.table[18];
  EXPECT_GT(std::abs(std::abs(mid[col::moment2_neg]) - std::abs(mid[col::moment2_pos])),
            0.05 * std::abs(mid[col::moment2_neg]));
}

TEST(InteractionSurface, SectionWithoutBarsGetsNoDiagram) {
  // The tied column with its bars taken away.
  CurrentSection s = tied_square().section;
  s.layout.ns = 0;
  s.materials.material_area.fill(0.0);
  DiagnosticSink sink;
  const SectionContours c = gen_load_contour_curves(s, {7, {}, 1.0}, sink);
  EXPECT_FALSE(c.stored.formed);
  const auto lines = sink.lines(Severity::warning);
  ASSERT_EQ(lines.size(), 1U);
  EXPECT_EQ(lines[0], " *** Warning - Cross section   7 has no bars - no interaction diagram formed");
  EXPECT_TRUE(contour_record(c.stored).rows.empty());
}

// The partial-fixity pass scales every capacity of the section alike; the
// contour shapes stay.
TEST(InteractionSurface, PartialFixityScalesEveryCapacity) {
  DiagnosticSink sink;
  const SectionContours& full = tied_square().contours;
  const SectionContours half = gen_load_contour_curves(tied_square().section, {1, {}, 0.5}, sink);
  EXPECT_DOUBLE_EQ(half.stored.max_tension, 0.5 * full.stored.max_tension);
  ASSERT_EQ(half.stored.rows.size(), full.stored.rows.size());
  for (std::size_t k = 0; k < full.stored.rows.size(); ++k)
    for (std::size_t c = 0; c < static_cast<std::size_t>(kContourColumns); ++c)
      EXPECT_DOUBLE_EQ(half.stored.rows[k][c],
                       (c <= col::moment2_pos ? 0.5 : 1.0) * full.stored.rows[k][c]);
}

// Points u^a + v^b = 1 on the contour, with the two axis points the surface
// stores (the other moment 1.0E-30, raised to 1.0E-7).
// The Newton iteration stops once the gradient is below 0.001, which pins
// exponents near 1.5 to about 1.0E-3 and steeper contours more loosely.
struct FitCase {
  const char* what;
  double a;
  double b;
  double tol;
};
TEST(ContourFit, RecoversTheExponentsOfASyntheticContour) {
  const FitCase cases[] = {{"Bresler's 1.5", 1.5, 1.5, 1.0E-3},
                           {"unequal", 1.2, 2.0, 5.0E-3},
                           {"near a rectangle", 4.0, 3.0, 0.04}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<double> lu{0.0, std::log(1.0E-7)};
    std::vector<double> lv{std::log(1.0E-7), 0.0};
    for (int j = 1; j <= 6; ++j) {
      const double t = j * (std::numbers::pi / 2.0) / 7.0;
      lu.push_back(std::log(std::pow(std::cos(t), 2.0 / c.a)));
      lv.push_back(std::log(std::pow(std::sin(t), 2.0 / c.b)));
    }
    const ContourExponents e = solve_contour_exponents(lu, lv);
    ASSERT_TRUE(e.ok);
    EXPECT_NEAR(e.a, c.a, c.tol);
    EXPECT_NEAR(e.b, c.b, c.tol);
  }
}

// The fit of a level table: a level without points, or with a capacity of the
// wrong sign for the quadrant, is dropped and leaves the stored rows.
TEST(ContourFit, DroppedLevelsLeaveTheStoredRows) {
  InteractionSurface s;
  s.levels = 3;
  s.fitted.fill(true);
  for (int k = 0; k < 3; ++k) {
    auto& row = s.table[static_cast<std::size_t>(k)];
    row[col::axial] = -100.0 * (k + 1);
    row[col::moment3_pos] = 50.0;
    row[col::moment2_neg] = 40.0;
    s.point_count[static_cast<std::size_t>(k)] = 8;
    for (int j = 0; j < 8; ++j) {
      const double t = j * (std::numbers::pi / 2.0) / 7.0;
      s.moment3_point[static_cast<std::size_t>(k)][static_cast<std::size_t>(j)] =
          50.0 * std::pow(std::cos(t), 2.0 / 1.5);
      s.moment2_point[static_cast<std::size_t>(k)][static_cast<std::size_t>(j)] =
          -40.0 * std::pow(std::sin(t), 2.0 / 1.5);
    }
  }
  s.point_count[1] = 0;
  s.table[2][col::moment2_neg] = -40.0;  // wrong sign for quadrant 0
  EXPECT_EQ(fit_load_contours(s, 0), 1);
  EXPECT_NEAR(s.table[0][col::exponent3(0)], 1.5, 1.0E-3);
  EXPECT_NEAR(s.table[0][col::exponent2(0)], 1.5, 1.0E-3);
  const ContourSurface stored = store_interaction_surface(s, {});
  ASSERT_EQ(stored.rows.size(), 1U);
  EXPECT_EQ(stored.rows[0][col::axial], -100.0);
  EXPECT_EQ(stored.quadrant_levels, (std::array<int, 4>{1, 1, 1, 1}));
}

// ACI 318-95 Appendix B: phi 0.9 in tension and at zero load, 0.7 (tied) or
// 0.75 (spiral circle) once -phi P reaches 0.1 f'c Ag; steel 0.95 / 0.90.
TEST(PhiFactors, ConcreteAndSteelRules) {
  struct Case {
    const char* what;
    int points;
    int kind;
    int spiral;
    double p;
    double factor;
  };
  const double gross = 4.0 * 144.0;
  const Case cases[] = {
      {"tension", 13, 2, 2, 50.0, 0.9},
      {"zero load", 13, 2, 2, 0.0, 0.9},
      {"heavy compression, tied", 13, 2, 2, -gross, 0.7},
      {"heavy compression, spiral circle", 13, 1, 1, -gross, 0.75},
      {"spiral rectangle is tied", 13, 2, 1, -gross, 0.7},
      {"steel tension", 0, 1, 0, 50.0, 0.949999988079071},
      {"steel compression", 0, 1, 0, -50.0, 0.8999999761581421},
      {"H-pile compression", 13, 3, 0, -50.0, 0.8999999761581421},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::array<ContourRow, 1> rows{};
    rows[0][col::axial] = c.p;
    rows[0][col::moment3_pos] = 100.0;
    const double pt = apply_phi_factors(c.points, static_cast<SectionKind>(c.kind), static_cast<TransverseSteel>(c.spiral), 200.0, 144.0, 4.0, rows);
    EXPECT_NEAR(rows[0][col::axial], c.factor * c.p, 1.0E-12);
    const bool steel = c.points == 0 || c.kind == 3;
    EXPECT_NEAR(rows[0][col::moment3_pos], steel ? 100.0 : 100.0 * c.factor, 1.0E-12);
    EXPECT_NEAR(pt, steel ? 0.949999988079071 * 200.0 : 180.0, 1.0E-12);
  }
}

// Between zero load and 0.1 f'c Ag the phi of a compressive level follows
// ACI 318-95 9.3.2.2: linear in the design load phi Pn, from 0.9 at zero to
// 0.7 (tied) or 0.75 (spiral circle) at 0.1 f'c Ag. Each expected load is
// worked back from a chosen phi: phi Pn = (0.9 - phi) / (0.9 - phi_c) x
// 0.1 f'c Ag. All levels of one kind go through in one call, in the order of
// a real diagram, so a phi carried from the level before shows up here; the
// 36 x 24 section with f'c 4 (Ag f'c 3456) rated at Pn 345.6 was reduced by
// 0.7 in place of 0.75, a dip of 7 percent in its design moment.
TEST(PhiFactors, TransitionFollowsTheDesignLoad) {
  struct Case {
    const char* what;
    int kind;
    int spiral;
    double phi;  // the transition phi chosen
  };
  const double gross = 4.0 * 864.0;
  const double tenth = 0.1 * gross;
  const Case cases[] = {
      {"tied, early in the transition", 2, 2, 0.85},
      {"tied, phi 0.8", 2, 2, 0.8},
      {"tied, Pn at 0.1 f'c Ag (phi 0.75)", 2, 2, 0.75},
      {"tied, just short of the end", 2, 2, 0.705},
      {"spiral circle, phi 0.85", 1, 1, 0.85},
      {"spiral circle, phi 0.8", 1, 1, 0.8},
      {"spiral circle, just short of the end", 1, 1, 0.755},
  };
  for (const int kind : {2, 1}) {
    std::vector<const Case*> mine;
    std::vector<ContourRow> rows;
    ContourRow tension{};
    tension[col::axial] = 50.0;  // a tension level first, as in a diagram
    rows.push_back(tension);
    for (const auto& c : cases) {
      if (c.kind != kind) continue;
      const double phi_c = c.kind == 1 ? 0.75 : 0.7;
      ContourRow row{};
      row[col::axial] = -(0.9 - c.phi) / (0.9 - phi_c) * tenth / c.phi;
      row[col::moment3_pos] = 1000.0;
      rows.push_back(row);
      mine.push_back(&c);
    }
    const std::vector<ContourRow> before = rows;
    apply_phi_factors(13, static_cast<SectionKind>(kind), kind == 1 ? TransverseSteel::spiral : TransverseSteel::ties, 200.0, 864.0, 4.0, rows);
    EXPECT_NEAR(rows[0][col::axial], 45.0, 1.0E-12);
    for (std::size_t i = 0; i < mine.size(); ++i) {
      SCOPED_TRACE(mine[i]->what);
      EXPECT_NEAR(rows[i + 1][col::axial], mine[i]->phi * before[i + 1][col::axial], 1.0E-5);
      EXPECT_NEAR(rows[i + 1][col::moment3_pos], mine[i]->phi * 1000.0, 1.0E-4);
    }
  }
}

// Swept from zero load to f'c Ag, the factor falls without a step and the
// design load never falls back: a design diagram has no dip of its own.
TEST(PhiFactors, TransitionHasNoStep) {
  const double gross = 4.0 * 864.0;
  for (const int kind : {2, 1}) {
    SCOPED_TRACE(kind == 1 ? "spiral circle" : "tied");
    const int n = 2000;
    std::vector<ContourRow> rows(n + 1);
    for (int i = 0; i <= n; ++i) rows[static_cast<std::size_t>(i)][col::axial] = -gross * i / n;
    apply_phi_factors(13, static_cast<SectionKind>(kind), TransverseSteel::spiral, 200.0, 864.0, 4.0, rows);
    for (int i = 1; i <= n; ++i) {
      const double pn = gross * i / n, pn_before = gross * (i - 1) / n;
      const double phi = -rows[static_cast<std::size_t>(i)][col::axial] / pn;
      const double phi_before = i == 1 ? 0.9 : -rows[static_cast<std::size_t>(i - 1)][col::axial] / pn_before;
      EXPECT_LE(phi, phi_before + 1.0E-12) << "Pn " << pn;
      EXPECT_LT(phi_before - phi, 2.0E-3) << "Pn " << pn;
      EXPECT_GE(-rows[static_cast<std::size_t>(i)][col::axial], -rows[static_cast<std::size_t>(i - 1)][col::axial])
          << "Pn " << pn;
    }
  }
}

// Quadrant corners of a rectangle with one bar: all four name that bar; of
// two bars equally far from a corner the later one is the extreme bar.
TEST(InteractionSurface, ExtremeBarsOfTheQuadrants) {
  FibreTable f;
  f.coord2[1] = 1.0;
  f.coord3[1] = 2.0;
  EXPECT_EQ(farthest_bar(-6.0, -6.0, f, 1), 1);
  f.coord2[2] = 1.0;
  f.coord3[2] = -2.0;
  // Both 2 from the x3 = 0 line through x2 = 1: equally far from (1, 0).
  EXPECT_EQ(farthest_bar(0.0, 1.0, f, 2), 2);
}


// A formed section's group written to a load-contour file and read back by
// the post-processor's parser: every value as its 4-byte float.
TEST(ContourRecordsOfASection, WrittenAndReadBack) {
  const ContourSurface& c = bars_on_one_face().contours.stored;
  SequentialFile f = SequentialFile::scratch();
  write_sli_header(f, {1, 0, 0, {2}, kContourLevels, kContourColumns});
  write_contour_curves(f, contour_record(c));
  const auto got = read_contour_curves(f);
  ASSERT_TRUE(got.has_value());
  ASSERT_EQ(got->sections.size(), 1U);
  const SliSection& r = got->sections[0];
  EXPECT_EQ(r.max_tension, static_cast<float>(c.max_tension));
  EXPECT_EQ(r.x3_compression, static_cast<float>(c.centroid.x3_compression));
  EXPECT_EQ(r.x2_compression, static_cast<float>(c.centroid.x2_compression));
  EXPECT_EQ(r.x3_tension, static_cast<float>(c.centroid.x3_tension));
  EXPECT_EQ(r.x2_tension, static_cast<float>(c.centroid.x2_tension));
  ASSERT_EQ(r.rows.size(), c.rows.size());
  for (std::size_t k = 0; k < c.rows.size(); ++k)
    for (std::size_t j = 0; j < c.rows[k].size(); ++j)
      EXPECT_EQ(r.rows[k][j], static_cast<float>(c.rows[k][j]));
}


// A circle has one quadrant's contours, copied to the other three; its first
// level carries 0.9 As fy before phi, near the tension capacity, so that the
// levels spread over the tensions between it and P = 0.
TEST(InteractionSurface, CircularSectionIsTheSameInEveryQuadrant) {
  const CurrentSection s = read_section({"K=1 L=30 M=1 C=4,3600 S=60,0,0,0,29000,0,0,0 I=0",
                                         "NL=1 D=24 C=0 T=1", "0 12 D=18 A=0.79"});
  DiagnosticSink sink;
  const SectionContours c = gen_load_contour_curves(s, {1, {}, 1.0}, sink);
  ASSERT_GE(c.stored.rows.size(), 20U);
  for (const ContourRow& r : c.stored.rows) {
    EXPECT_EQ(r[col::moment3_neg], r[col::moment3_pos]);
    EXPECT_EQ(r[col::moment2_pos], r[col::moment2_neg]);
    for (int q = 1; q < 4; ++q)
      EXPECT_EQ(r[static_cast<std::size_t>(col::exponent3(q))], r[col::exponent3(0)]);
  }
  // Levels fall from the most tensile to the most compressive.
  for (std::size_t k = 1; k < c.stored.rows.size(); ++k)
    EXPECT_LT(c.stored.rows[k][col::axial], c.stored.rows[k - 1][col::axial]);
  const double pt = 12 * 0.79 * 60.0;
  EXPECT_NEAR(c.surface.table[0][col::axial], 0.9 * 0.9 * pt, 1.0E-6 * pt);
}


// A section whose strain limit is no compression has no strain plane to turn
// about its extreme fibre: the run stops with its message before any point is
// sought. A user's concrete curve of a circle without a compressive point
// gives the limit 0.
TEST(InteractionSurface, NoCompressionLimitStopsWithoutADiagram) {
  const CurrentSection s =
      read_section({"K=1 L=240 M=2 S=1,0,0,0 I=0", "NC=2,0,0.4", "0 0.01", "S1=2,-60,60",
                    "-0.01 0.01 Y=0.002", "NL=1 D=24 C=0 T=1", "0 8 D=17 A=0.79"});
  DiagnosticSink sink;
  EXPECT_THROW(gen_load_contour_curves(s, {1, {}, 1.0}, sink), RunStop);
  ASSERT_FALSE(sink.entries().empty());
  const Diagnostic& last = sink.entries().back();
  EXPECT_EQ(last.severity, Severity::stop);
  EXPECT_EQ(last.lines, (std::vector<std::string>{"", " *** Error - Cross section Bad - No diagram formed", ""}));
}

// Sections of every kind form a usable table: finite values, levels from
// tension to compression, positive capacities and exponents.
TEST(InteractionSurface, EveryKindFormsAUsableTable) {
  // A confined circle is formed as the same circle unconfined. The fully
  // yielded strips of a steel tube change their force only as the neutral
  // axis passes a strip, so many levels share one axial load.
  struct Named {
    const char* what;
    std::size_t rows;
    std::vector<const char*> lines;
  };
  const Named sections[] = {
      {"spirally confined circle", 15,
       {"K=1 L=30 M=1 C=4,3600 S=60,0,0,0,29000,0,0,0 I=0", "NL=1 D=24 C=1 T=1",
        "0 12 D=18 A=0.79", "Y=60 S=3 D=0.5"}},
      {"steel tube 24 x 0.5 without concrete", 8,
       {"K=1 L=30 M=1 C=0,0 S=0,0,0,36,0,0,0,29000 I=0", "NL=0 D=24 TH=0.5 C=0 T=1"}},
      {"prestressed square pile 14 in, 8 strands", 15,
       {"K=2 L=30 M=1 C=6,4700 S=0,270,0,0,0,28500,0,0 I=0", "W=14 N=1 P=175"}},
      {"rectangle 12 x 24 with a void of 6", 15,
       {"K=2 L=30 M=1 C=4,3600 S=60,0,0,0,29000,0,0,0 I=6", "W=12 D=24 V=6 N=2", "NG=2 HPI=0",
        "0.79 10 4 0 N=3 D=3", "0.79 -10 4 0 N=3 D=3"}},
  };
  for (const auto& n : sections) {
    SCOPED_TRACE(n.what);
    const CurrentSection s = read_section(n.lines);
    DiagnosticSink sink;
    const SectionContours c = gen_load_contour_curves(s, {1, {}, 1.0}, sink);
    ASSERT_TRUE(c.stored.formed);
    EXPECT_GE(c.stored.rows.size(), n.rows);
    EXPECT_GT(c.stored.max_tension, 0.0);
    EXPECT_LT(c.stored.rows.back()[col::axial], 0.0);
    for (const ContourRow& r : c.stored.rows)
      for (std::size_t j = 1; j < r.size(); ++j) {
        EXPECT_TRUE(std::isfinite(r[j]));
        EXPECT_GT(r[j], 0.0) << "column " << j << " at " << r[col::axial];
      }
  }
}


// The diagram of a confined circle rests on the plain section: its rows are
// those of the same circle unconfined (the same spiral or hoops for the
// factors), whatever rings the confined layout split, for a pitch that
// confines nothing, one near where whole rings once moved to the core and a
// tight one, with and without a void.
TEST(InteractionSurface, AConfinedCircleGivesThePlainCirclesDiagram) {
  struct Case {
    const char* what;
    const char* geometry;  // without the C= and T= keys
    const char* transverse;
    const char* pitch;
  };
  const Case cases[] = {
      {"spiral at 3 in", "NL=1 D=36 V=0 TH=0 HPI=0", "1", "3"},
      {"spiral at 11.14 in", "NL=1 D=36 V=0 TH=0 HPI=0", "1", "11.14"},
      {"spiral at s' = 2 ds", "NL=1 D=36 V=0 TH=0 HPI=0", "1", "56.5"},
      {"hoops at 20.5 in", "NL=1 D=36 V=0 TH=0 HPI=0", "2", "20.5"},
      {"hoops at 6 in around a void of 10", "NL=1 D=36 V=10 TH=0 HPI=0", "2", "6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string confined = std::string(c.geometry) + " C=1 T=" + c.transverse;
    const std::string plain = std::string(c.geometry) + " C=0 T=" + c.transverse;
    const std::string steel = std::string("Y=60 S=") + c.pitch + " D=0.5";
    const CurrentSection a = read_section({"K=1 L=240 M=1 C=5,4000 S=60,0,0,0,29000,0,0,0 I=0", confined.c_str(),
                                           "0 12 D=28 A=1", steel.c_str()});
    const CurrentSection b =
        read_section({"K=1 L=240 M=1 C=5,4000 S=60,0,0,0,29000,0,0,0 I=0", plain.c_str(), "0 12 D=28 A=1"});
    ASSERT_EQ(a.layout.ring_count, 6);
    DiagnosticSink sink;
    const SectionContours ca = gen_load_contour_curves(a, {1, {}, 1.0}, sink);
    const SectionContours cb = gen_load_contour_curves(b, {1, {}, 1.0}, sink);
    ASSERT_TRUE(ca.stored.formed);
    EXPECT_EQ(ca.stored.rows, cb.stored.rows);
    EXPECT_EQ(ca.stored.max_tension, cb.stored.max_tension);
  }
}

// Every pass number up to 100 keeps its own surface; a pass never stored
// holds no diagram.
TEST(InteractionSlots, StoreAndLoadByPass) {
  InteractionSlots slots;
  ContourSurface a;
  a.formed = true;
  a.rows.assign(3, ContourRow{});
  a.rows[2][col::axial] = -7.0;
  a.quadrant_levels = {3, 2, 3, 3};
  a.max_tension = 12.5;
  slots.store(100, a);
  const ContourSurface& b = slots.load_interaction_surface(100);
  EXPECT_EQ(b.rows, a.rows);
  EXPECT_EQ(b.max_tension, 12.5);
  EXPECT_EQ(current_level_count(b), 2);
  EXPECT_FALSE(slots.load_interaction_surface(1).formed);
}

TEST(ContourFit, ArrayExtremesHaveFloors) {
  const std::vector<double> v{-3.0, -1.0, -2.0};
  EXPECT_EQ(array_min(v), -3.0);
  EXPECT_EQ(array_max(v), 1.0E-30);
  EXPECT_EQ(array_max(std::vector<double>{}), 1.0E-30);
  EXPECT_EQ(array_min(std::vector<double>{2.0E30}), 1.0E30);
}

}  // namespace
}  // namespace zandor::section
