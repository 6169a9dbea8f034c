#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "zandor/section/testing/section_testing.h"
#include "zandor/deck/steel_domains.h"
#include "zandor/model/unit_factors.h"
#include "zandor/section/material_curves.h"

namespace zandor::section {
namespace {

using model::UnitsOption;
using testing::CapturedIo;

// The units-1 factors of the model: kN/m^2 per ksi and metres per inch.
constexpr double kKsiToKpa = 1.0 / 1.4504196991533552E-4;
constexpr double kInchToM = 1.0 / 39.3696;

// Builds the section's materials and puts them into it, as the reader does.
void build(CurrentSection& s, const CurveBuildInput& in, UnitsOption units, DiagnosticSink& sink) {
  take_materials(s, build_material_curves(s, in, units, sink));
}

CurrentSection plain_concrete(double fc, double ec) {
  CurrentSection s;
  s.geometry = RectangularGeometry{};
  s.materials.curve_source = CurveSource::default_shapes;
  s.materials.fpc = fc;
  s.ec() = ec;
  s.area = 144.0;
  return s;
}

TEST(DefaultConcreteCurve, PointsForFc4) {
  CapturedIo c;
  CurrentSection s = plain_concrete(4.0, 3600.0);
  build(s, {}, UnitsOption::kips_inches, c.sink);
  ASSERT_EQ(s.materials.curves.count[mat::concrete], 13);
  const auto& x = s.materials.curves.strain[mat::concrete];
  const auto& y = s.materials.curves.stress[mat::concrete];
  // e0 = 1.7 f'c / Ec = 0.00188889; 0.85 f'c at the peak; ft = 0.000131578 Ec.
  struct Case {
    int point;
    double strain, stress;
  };
  const Case cases[] = {{1, -0.0038, -2.89},           {2, -0.00188889, -3.4},
                        {8, -0.000269841, -0.971429}, {9, 0.0, 0.0},
                        {10, 0.000131578, 0.473681},  {11, 0.0003, 0.2368404},
                        {13, 0.005, 0.0}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.point);
    const auto p = static_cast<std::size_t>(k.point - 1);
    EXPECT_NEAR(x[p], k.strain, 5e-9);  // the values are given to 6 digits
    EXPECT_NEAR(y[p], k.stress, 1e-6);
  }
  for (std::size_t p = 1; p < 13; ++p) EXPECT_GT(x[p], x[p - 1]);

  // Without concrete tension (the input's switch 1) the branch is gone.
  CurrentSection t = plain_concrete(4.0, 3600.0);
  build(t, {0.0, 0.0, false}, UnitsOption::kips_inches, c.sink);
  for (std::size_t p : {8u, 9u}) {
    EXPECT_EQ(t.materials.curves.strain[mat::concrete][p], 0.0);
    EXPECT_EQ(t.materials.curves.stress[mat::concrete][p], 0.0);
  }
}

TEST(ConfinedStrength, ManderSurface) {
  struct Case {
    const char* what;
    double fco, fl, fcc, ecc;
  };
  const Case cases[] = {
      {"no confinement", 4.0, 0.0, 4.0, 0.002},
      {"f'l / f'co = 0.1", 4.0, 0.4, 1.565014 * 4.0, 0.002 * (1.0 + 5.0 * 0.565014)},
      {"f'l / f'co = 0.1 at 6 ksi", 6.0, 0.6, 1.565014 * 6.0, 0.002 * (1.0 + 5.0 * 0.565014)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ConfinedStrength r = confined_strength(c.fco, c.fl);
    EXPECT_NEAR(r.fcc, c.fcc, 1e-5 * c.fcc);
    EXPECT_NEAR(r.ecc, c.ecc, 1e-7);
  }
}

// Popovics' curve stays a curve for every strength: the peak strain eco is
// Mander's 0.002 up to the strength where Collins and Mitchell's (1991)
// (f'c / Ec) n / (n - 1), n = 0.8 + f'c / 2.5 ksi, passes it (about 8.4 ksi),
// and that value above, so r = Ec / (Ec - f'c / eco) = n there. Every point
// lies between 0 and the peak, the peak is f'c at eco (cover) and f'cc at
// ecc (core), the points below the peak rise and those beyond fall, and the
// stresses change continuously with f'c; 4 and 8 ksi keep their 0.002 table.
TEST(ConfinedConcreteCurve, DefinedForEveryStrength) {
  const double fl = 0.4;  // a No. 4 spiral at 3 in of fy 60 on 30 in, roughly
  for (double fco = 4.0; fco <= 20.0 + 1e-9; fco += 0.25) {
    SCOPED_TRACE(fco);
    const double ec = 60.2 * std::sqrt(1000.0 * fco);
    const double n = 0.8 + fco / 2.5;
    const double eco = std::max(0.002, fco / ec * n / (n - 1.0));
    std::array<double, 15> y1{}, x1{}, y6{}, x6{};
    unconfined_stress_points(fco, y1, x1);
    const ConfinedStrength c = confined_strength(fco, fl);
    EXPECT_NEAR(c.ecc, eco * (1.0 + 5.0 * (c.fcc / fco - 1.0)), 1e-15);
    confined_stress_points(c.fcc, c.ecc, 0.6, fco, y6, x6);
    // The cover: points 3 to 12 at 0.14 ... 1.8 eco.
    const double r = ec / (ec - fco / eco);
    if (fco > 8.5) {
      EXPECT_NEAR(r, n, 1e-9 * n);
    }
    for (int i = 2; i < 12; ++i) {
      const double x = x1[static_cast<std::size_t>(i)] / eco;
      EXPECT_NEAR(y1[static_cast<std::size_t>(i)], fco * x * r / (r - 1.0 + std::pow(x, r)), 1e-9 * fco);
      EXPECT_GE(y1[static_cast<std::size_t>(i)], 0.0);
      EXPECT_LE(y1[static_cast<std::size_t>(i)], fco * (1.0 + 1e-12));
    }
    EXPECT_NEAR(x1[11], 1.8 * eco, 1e-15);
    EXPECT_NEAR(x1[10], 1.4 * eco, 1e-15);
    // Beyond the peak the curve falls, without the plunge to nothing of an r
    // near infinity.
    EXPECT_GT(y1[10], 0.4 * fco);
    EXPECT_LT(y1[10], y1[9]);
    for (int i = 2; i < 15; ++i) {
      const auto k = static_cast<std::size_t>(i);
      EXPECT_GE(y6[k], 0.0);
      EXPECT_LE(y6[k], c.fcc * (1.0 + 1e-12));
      EXPECT_GT(x6[k], x6[k - 1]);
    }
    EXPECT_NEAR(y6[12], c.fcc, 1e-12 * c.fcc);
    if (fco == 4.0 || fco == 8.0) {
      EXPECT_EQ(eco, 0.002);
      EXPECT_DOUBLE_EQ(x1[2], 0.00028);
      EXPECT_DOUBLE_EQ(x1[14], 0.006);
    }
    // Continuity in f'c: a strength a hair above gives the same curve.
    std::array<double, 15> y1b{}, x1b{};
    unconfined_stress_points(fco * (1.0 + 1e-9), y1b, x1b);
    for (std::size_t i = 0; i < 15; ++i) EXPECT_NEAR(y1b[i], y1[i], 1e-6 * fco);
  }
}

// A 36 inch column, f'c 4 ksi, eight #9 bars on a 30 inch circle, #4 spiral
// at 3 inches, 60 ksi steel; converted to kN and metres for units 1.
CurrentSection confined_column(UnitsOption units, TransverseSteel transverse = TransverseSteel::spiral) {
  const bool m = units == UnitsOption::metric_m_kn;
  const double ks = m ? kKsiToKpa : 1.0;
  const double kl = m ? kInchToM : 1.0;
  CurrentSection s;
  CircularGeometry round;
  round.confinement = Confinement::spiral;
  round.transverse = transverse;
  round.outer_diameter = 36.0 * kl;
  round.confining = {60.0 * ks, 3.0 * kl, 0.5 * kl};
  round.layers = 1;
  s.geometry = round;
  s.materials.curve_source = CurveSource::default_shapes;
  s.materials.fpc = 4.0 * ks;
  s.ec() = 3605.0 * ks;
  s.layout.groups.layer_diameter[0] = 30.0 * kl;
  s.layout.groups.bars[0] = 8;
  s.materials.steel_used = {true, false, false, false};
  s.materials.material_fy[mat::mild] = 60.0 * ks;
  s.materials.material_e[mat::mild] = 29000.0 * ks;
  s.materials.material_area[mat::mild] = 8.0 * kl * kl;
  s.area = 0.785398163375 * 36.0 * 36.0 * kl * kl;
  s.layout.ns = 8;
  for (std::size_t i = 1; i <= 8; ++i) s.layout.fibres.material[i] = mat::mild;
  return s;
}

TEST(ConfinedConcreteCurve, SameSectionInKipsAndInMetres) {
  CapturedIo c;
  CurrentSection a = confined_column(UnitsOption::kips_inches);
  CurrentSection b = confined_column(UnitsOption::metric_m_kn);
  build(a, {}, UnitsOption::kips_inches, c.sink);
  build(b, {}, UnitsOption::metric_m_kn, c.sink);
  for (int m : {mat::concrete, mat::core, mat::mild}) {
    SCOPED_TRACE(m);
    ASSERT_EQ(a.materials.curves.count[static_cast<std::size_t>(m)], 15);
    ASSERT_EQ(b.materials.curves.count[static_cast<std::size_t>(m)], 15);
    for (std::size_t p = 0; p < 15; ++p) {
      const auto mm = static_cast<std::size_t>(m);
      EXPECT_NEAR(b.materials.curves.strain[mm][p], a.materials.curves.strain[mm][p], 1e-12);
      EXPECT_NEAR(b.materials.curves.stress[mm][p], a.materials.curves.stress[mm][p] * kKsiToKpa,
                  1e-9 * kKsiToKpa * std::max(1.0, std::abs(a.materials.curves.stress[mm][p])));
    }
  }
  EXPECT_NEAR(b.materials.confined.core_strength, a.materials.confined.core_strength * kKsiToKpa, 1e-6);
  EXPECT_NEAR(b.materials.confined.diameter, a.materials.confined.diameter * kInchToM, 1e-12);
}

// A confined steel tube without concrete builds no concrete curves, yet its
// bars still take the hardening curve, which must not depend on the units.
TEST(ConfinedConcreteCurve, HardeningSteelWithoutConcreteInKipsAndInMetres) {
  CapturedIo c;
  CurrentSection a = confined_column(UnitsOption::kips_inches);
  CurrentSection b = confined_column(UnitsOption::metric_m_kn);
  a.materials.fpc = b.materials.fpc = 0.0;
  build(a, {}, UnitsOption::kips_inches, c.sink);
  build(b, {}, UnitsOption::metric_m_kn, c.sink);
  ASSERT_EQ(b.materials.curves.count[mat::mild], 15);
  for (std::size_t p = 0; p < 15; ++p) {
    EXPECT_NEAR(b.materials.curves.strain[mat::mild][p], a.materials.curves.strain[mat::mild][p], 1e-12);
    EXPECT_NEAR(b.materials.curves.stress[mat::mild][p], a.materials.curves.stress[mat::mild][p] * kKsiToKpa,
                1e-9 * kKsiToKpa * std::max(1.0, a.materials.curves.stress[mat::mild][p]));
  }
}

TEST(ConfinedConcreteCurve, CoverAndCoreShapes) {
  CapturedIo c;
  CurrentSection s = confined_column(UnitsOption::kips_inches);
  build(s, {}, UnitsOption::kips_inches, c.sink);
  const auto& x1 = s.materials.curves.strain[mat::concrete];
  const auto& y1 = s.materials.curves.stress[mat::concrete];
  EXPECT_EQ(x1[0], -0.006);
  EXPECT_EQ(y1[0], 0.0);
  EXPECT_EQ(x1[14], 0.01);
  EXPECT_EQ(x1[13], 0.0);
  EXPECT_EQ(y1[13], 0.0);
  for (std::size_t p = 1; p < 15; ++p) {
    EXPECT_GT(x1[p], x1[p - 1]);
    EXPECT_GT(s.materials.curves.strain[mat::core][p], s.materials.curves.strain[mat::core][p - 1]);
  }
  // Spiral: ke = (1 - s'/(2 ds)) / (1 - rho_cc), Mander et al. (1988) eq. 15;
  // rho_s = pi db^2 / (ds s); f'l = 0.5 ke rho_s fyh.
  const double rho_cc = 4.0 * 8.0 / (kPi * 900.0);
  const double ke = (1.0 - 2.5 / 60.0) / (1.0 - rho_cc);
  const double fl = 0.5 * ke * (kPi * 0.25 / 90.0) * 60.0;
  EXPECT_NEAR(s.materials.confined.core_strength, confined_strength(4.0, fl).fcc, 1e-12);
  EXPECT_NEAR(s.materials.confined.diameter, std::sqrt(4.0 * ke * (kPi * 225.0 - 8.0) / kPi), 1e-12);
  // The core peaks at -f'cc.
  double lowest = 0.0;
  for (double v : s.materials.curves.stress[mat::core]) lowest = std::min(lowest, v);
  EXPECT_NEAR(lowest, -s.materials.confined.core_strength, 1e-9);

  // Circular hoops (tied) confine less than a spiral: eq. 14 squares the arch factor.
  CurrentSection tied = confined_column(UnitsOption::kips_inches, TransverseSteel::ties);
  build(tied, {}, UnitsOption::kips_inches, c.sink);
  const double ke_tied = (1.0 - 2.5 / 60.0) * (1.0 - 2.5 / 60.0) / (1.0 - rho_cc);
  EXPECT_NEAR(tied.materials.confined.core_strength,
              confined_strength(4.0, 0.5 * ke_tied * (kPi * 0.25 / 90.0) * 60.0).fcc, 1e-12);
  EXPECT_LT(tied.materials.confined.core_strength, s.materials.confined.core_strength);
}

TEST(MildSteelCurve, ParkHardeningReachesOneAndHalfFy) {
  std::array<double, 15> x{}, y{};
  mild_steel_curve(1.0, 60.0, 29000.0, x, y, UnitsOption::kips_inches);
  // esh = (32 - 18 fy/40) ey = 5 ey; esu = 0.18 + 3 esh - (0.04 + 2 esh) fy/40 = 0.12.
  EXPECT_NEAR(x[1], 60.0 / 29000.0, 1e-15);
  EXPECT_NEAR(x[2], 5.0 * 60.0 / 29000.0, 1e-15);
  EXPECT_EQ(y[2], 60.0);
  EXPECT_NEAR(x[14], 0.12, 1e-12);
  EXPECT_NEAR(y[14], 90.0, 1e-9);
  for (std::size_t p = 3; p < 15; ++p) EXPECT_GT(y[p], y[p - 1]);
}

TEST(MildSteelCurve, HighStrengthBarsKeepAnAscendingTable) {
  for (double fy : {71.0, 75.0, 80.0, 100.0}) {
    SCOPED_TRACE(fy);
    std::array<double, 15> x{}, y{};
    mild_steel_curve(1.0, fy, 29000.0, x, y, UnitsOption::kips_inches);
    EXPECT_GE(x[2], x[1]);
    for (std::size_t p = 3; p < 15; ++p) {
      EXPECT_GT(x[p], x[p - 1]);
      EXPECT_GT(y[p], y[p - 1]);
    }
    EXPECT_NEAR(y[14], 1.5 * fy, 1e-9 * fy);
  }
}

// The rule of the run (deck/steel_domains.h) and the curve it guards agree:
// where the rule lets a steel through, its 15 points rise, strains and
// stresses, to 1.5 fy at the fit's esu (the hardening branch's slope is
// fy (m - 60) (1 / (30 x + 1)^2 - 1 / (30 p + 1)^2) / 2 > 0 for 0 <= x < p);
// where it stops one, the points fold back. In ksi and in kN/m^2.
TEST(MildSteelCurve, TheRunTakesExactlyTheYieldsWhoseCurveRises) {
  const double kpa = 1.0 / model::unit::kpa_in_ksi;  // the run's ksi in kN/m^2
  for (const double es : {29000.0, 20000.0, 290.0}) {
    for (double fy = 40.0; fy <= 200.0; fy += 2.5) {
      for (const bool metric : {false, true}) {
        SCOPED_TRACE("fy " + std::to_string(fy) + ", Es " + std::to_string(es) + (metric ? ", kN/m^2" : ""));
        const double u = metric ? kpa : 1.0;
        std::array<double, 15> x{}, y{};
        mild_steel_curve(metric ? kpa : 1.0, fy * u, es * u, x, y,
                         metric ? UnitsOption::metric_m_kn : UnitsOption::kips_inches);
        bool rises = true;
        for (std::size_t p = 1; p < 15; ++p) rises = rises && x[p] >= x[p - 1] && y[p] >= y[p - 1];
        const auto stop = deck::hardening_steel_stop(deck::SteelKind::mild, fy * u, es * u, 40.0 * u);
        EXPECT_EQ(rises, !stop.has_value());
        if (stop) continue;
        EXPECT_NEAR(y[14], 1.5 * fy * u, 1e-9 * fy * u);
        EXPECT_NEAR(x[14], deck::hardening_steel_fit(fy, es, 40.0).ultimate_strain, 1e-9);
        EXPECT_GT(x[14], x[2]);
      }
    }
  }
}

// A strand curve of the fit rises while 0.8871 fsu / E < 0.01 and folds
// from there; the run's rule draws the line at the same strength.
TEST(StrandCurve, TheRunTakesExactlyTheStrengthsWhoseCurveRises) {
  for (double fsu = 250.0; fsu <= 330.0; fsu += 0.5) {
    SCOPED_TRACE(fsu);
    std::array<double, 15> x{}, y{};
    strand_curve(fsu, 28500.0, UnitsOption::kips_inches, x, y);
    bool rises = true;
    for (std::size_t p = 1; p < 7; ++p) rises = rises && x[p] > x[p - 1] && y[p] > y[p - 1];
    EXPECT_EQ(rises, !deck::strand_curve_stop(fsu, 28500.0, UnitsOption::kips_inches).has_value());
    EXPECT_EQ(rises, fsu < 0.01 * 28500.0 / 0.8871);
  }
}

TEST(StrandCurve, TablesAndFormula) {
  struct Case {
    const char* what;
    double fsu;
    double strain3, stress3, strain7, stress7;
  };
  // 269 ksi: epy = 0.8871 x 269 / 28500 = 0.00837298; f(e) = fsu (1 - 0.1 / (e/epy - 0.1)).
  const Case cases[] = {
      {"250 ksi table", 250.0, 0.0091, 222.52, 0.03, 241.667},
      {"250 ksi read as a 4-byte value", 250.000005, 0.0091, 222.52, 0.03, 241.667},
      {"270 ksi table", 270.0, 0.0102, 257.7, 0.03, 268.26},
      {"269 ksi formula", 269.0, 0.01, 244.4184812, 0.03, 261.2766713},
      {"250.001 falls to the formula", 250.001, 0.01, 250.001 * (1 - 0.1 / (0.01 / (0.8871 * 250.001 / 28500.0) - 0.1)), 0.03,
       250.001 * (1 - 0.1 / (0.03 / (0.8871 * 250.001 / 28500.0) - 0.1))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::array<double, 15> x{}, y{};
    strand_curve(c.fsu, 28500.0, UnitsOption::kips_inches, x, y);
    EXPECT_EQ(x[0], 0.0);
    EXPECT_EQ(y[0], 0.0);
    EXPECT_NEAR(x[2], c.strain3, 1e-12);
    EXPECT_NEAR(y[2], c.stress3, 1e-6);
    EXPECT_NEAR(x[6], c.strain7, 1e-12);
    EXPECT_NEAR(y[6], c.stress7, 1e-6);
  }
  std::array<double, 15> x{}, y{};
  strand_curve(269.0, 28500.0, UnitsOption::kips_inches, x, y);
  EXPECT_NEAR(x[1], 0.00837298, 1e-8);
  EXPECT_NEAR(y[1], 238.6299, 1e-4);
}

// A 12 inch square standard pile: 8 strands of 0.115 in^2 at 145 ksi, 250 ksi
// strand, f'c 6 ksi.
CurrentSection standard_pile() {
  CurrentSection s = plain_concrete(6.0, 4400.0);
  std::get<RectangularGeometry>(s.geometry).bar_layout = BarLayout::standard;
  s.layout.ns = 8;
  s.materials.steel_used = {false, true, false, false};
  s.materials.material_fy[mat::prestressing] = 250.0;
  s.materials.material_e[mat::prestressing] = 28500.0;
  s.materials.material_area[mat::prestressing] = 8 * 0.115;
  for (std::size_t i = 1; i <= 8; ++i) s.layout.fibres.material[i] = mat::prestressing;
  return s;
}

// A strand of 250 or 270 ksi takes its table in every units option: its
// strength typed in kN-m (kPa) or kN-mm (kN/mm^2) as 6.894757 kPa per psi
// converts it, its modulus 20,000 ksi (the fit would fold there: epy =
// 0.8871 x 270 / 20000 = 0.01198) or 28,500 ksi. The section's built curve,
// its 13 mirrored points, lies on the table's points (ksi) converted by the
// run's own factor, the strains the same.
TEST(StrandCurve, TheTablesInEveryUnitsOption) {
  const struct {
    UnitsOption units;
    double psi;  // the option's stress unit per psi
  } options[] = {
      {UnitsOption::kips_inches, 1.0e-3},
      {UnitsOption::english_mixed, 1.0e-3},
      {UnitsOption::metric_m_kn, 6.894757},
      {UnitsOption::metric_mm_kn, 6.894757e-6},
  };
  const struct {
    double grade;
    std::array<double, 7> strain, stress;
  } tables[] = {
      {250.0, {0.0, 0.0076, 0.0091, 0.0124, 0.0168, 0.0212, 0.03}, {0.0, 216.6, 222.52, 229.83, 235.11, 238.207, 241.667}},
      {270.0, {0.0, 0.0086, 0.0102, 0.0124, 0.019, 0.0256, 0.03}, {0.0, 245.1, 257.7, 262.59, 266.67, 267.84, 268.26}},
  };
  for (const auto& t : tables) {
    for (const auto& o : options) {
      for (const double e_ksi : {20000.0, 28500.0}) {
        SCOPED_TRACE(::testing::Message() << t.grade << " ksi, option " << static_cast<int>(o.units) << ", E " << e_ksi);
        CapturedIo c;
        CurrentSection s = standard_pile();
        s.materials.fpc = 6.0 * 1000.0 * o.psi;
        s.ec() = 4400.0 * 1000.0 * o.psi;
        s.materials.material_fy[mat::prestressing] = t.grade * 1000.0 * o.psi;
        s.materials.material_e[mat::prestressing] = e_ksi * 1000.0 * o.psi;
        EXPECT_FALSE(default_steel_curve_stop(s, o.units).has_value());
        build(s, {}, o.units, c.sink);
        const auto& xs = s.materials.curves.strain[mat::prestressing];
        const auto& ys = s.materials.curves.stress[mat::prestressing];
        ASSERT_EQ(s.materials.curves.count[mat::prestressing], 13);
        const double ksi = model::unit::stress_unit_in_ksi(o.units);
        for (std::size_t p = 0; p < 7; ++p) {
          EXPECT_EQ(xs[6 + p], t.strain[p]);
          EXPECT_EQ(xs[6 - p], -t.strain[p]);
          EXPECT_NEAR(ys[6 + p] * ksi, t.stress[p], 1e-12 * t.grade);
          EXPECT_NEAR(ys[6 - p] * ksi, -t.stress[p], 1e-12 * t.grade);
        }
      }
    }
  }
}

TEST(PrestressState, StandardPile) {
  CapturedIo c;
  CurrentSection s = standard_pile();
  const double p = 8 * 0.115 * 145.0;
  build(s, {p, 145.0, true}, UnitsOption::kips_inches, c.sink);
  // The strand curve is made point-symmetric: 13 points through the origin.
  ASSERT_EQ(s.materials.curves.count[mat::prestressing], 13);
  const auto& xs = s.materials.curves.strain[mat::prestressing];
  const auto& ys = s.materials.curves.stress[mat::prestressing];
  EXPECT_EQ(xs[0], -0.03);
  EXPECT_EQ(ys[0], -241.667);
  EXPECT_EQ(xs[6], 0.0);
  EXPECT_EQ(xs[12], 0.03);
  EXPECT_EQ(ys[12], 241.667);

  const double sigma = -p / 144.0;
  EXPECT_NEAR(s.materials.concrete_prestress, sigma, 1e-12);
  // On the first concrete segment below the origin the slope is Ec.
  EXPECT_NEAR(s.materials.concrete_prestrain, sigma / 4400.0, 1e-12);
  for (std::size_t i = 1; i <= 8; ++i) {
    EXPECT_EQ(s.layout.fibres.prestress[i], 145.0);
    EXPECT_NEAR(s.layout.fibres.prestrain[i], 145.0 / 216.6 * 0.0076, 1e-12);
  }
}

// Without concrete tension the curve holds the origin twice; the prestress
// still finds its strain below it.
TEST(PrestressState, StandardPileWithoutConcreteTension) {
  CapturedIo c;
  CurrentSection s = standard_pile();
  const double p = 8 * 0.115 * 145.0;
  build(s, {p, 145.0, false}, UnitsOption::kips_inches, c.sink);
  EXPECT_NEAR(s.materials.concrete_prestrain, -p / 144.0 / 4400.0, 1e-12);
  EXPECT_NEAR(s.layout.fibres.prestrain[1], 145.0 / 216.6 * 0.0076, 1e-12);
}

TEST(PrestressState, MildSteelOnlyClearsInitialState) {
  CapturedIo c;
  CurrentSection s = plain_concrete(4.0, 3600.0);
  s.layout.ns = 4;
  s.materials.steel_used = {true, false, false, false};
  s.materials.material_fy[mat::mild] = 60.0;
  s.materials.material_e[mat::mild] = 29000.0;
  s.materials.concrete_prestrain = 0.5;
  for (std::size_t i = 0; i <= 4; ++i) {
    s.layout.fibres.material[i] = mat::mild;
    s.layout.fibres.prestress[i] = 9.0;
    s.layout.fibres.prestrain[i] = 9.0;
  }
  build(s, {}, UnitsOption::kips_inches, c.sink);
  EXPECT_EQ(s.materials.curves.count[mat::mild], 4);
  EXPECT_EQ(s.materials.curves.stress[mat::mild][0], -60.0);
  EXPECT_EQ(s.materials.concrete_prestrain, 0.0);
  for (std::size_t i = 0; i <= 4; ++i) {
    EXPECT_EQ(s.layout.fibres.prestress[i], 0.0);
    EXPECT_EQ(s.layout.fibres.prestrain[i], 0.0);
  }
}

TEST(PrestressState, ConfinedCoverPrestrainIsOnTheRisingBranch) {
  // A prestressed confined column whose concrete stress under the prestress
  // (about -1.2 ksi) also occurs on the spalling branch of the cover curve.
  CapturedIo c;
  CurrentSection s = confined_column(UnitsOption::kips_inches);
  s.materials.steel_used = {false, true, false, false};
  s.materials.material_area[mat::mild] = 0.0;
  s.materials.material_fy[mat::prestressing] = 270.0;
  s.materials.material_e[mat::prestressing] = 28500.0;
  s.layout.groups.material[0] = mat::prestressing;
  s.layout.groups.prestress[0] = 150.0;
  for (std::size_t i = 1; i <= 8; ++i) s.layout.fibres.material[i] = mat::prestressing;
  const double p = 8 * 1.0 * 150.0 + 0.0;
  s.area = 1017.876;
  build(s, {p * 1.017876, 0.0, true}, UnitsOption::kips_inches, c.sink);
  EXPECT_LT(s.materials.concrete_prestress, -1.0);
  EXPECT_LT(s.materials.concrete_prestrain, 0.0);
  EXPECT_GT(s.materials.concrete_prestrain, -0.002);  // before the peak, not on the spalling branch
  EXPECT_GT(s.materials.core_prestrain, -0.002);
  EXPECT_LT(s.materials.core_prestrain, 0.0);
  for (std::size_t i = 1; i <= 8; ++i) {
    EXPECT_EQ(s.layout.fibres.prestress[i], 150.0);
    EXPECT_NEAR(s.layout.fibres.prestrain[i], 150.0 / 245.1 * 0.0086, 1e-12);
  }
}

TEST(WithoutConcreteTension, RemovesTheTensionBranchOnly) {
  CapturedIo c;
  CurrentSection s = plain_concrete(4.0, 3600.0);
  s.materials.steel_used = {true, false, false, false};
  s.materials.material_fy[mat::mild] = 60.0;
  s.materials.material_e[mat::mild] = 29000.0;
  build(s, {}, UnitsOption::kips_inches, c.sink);
  const MaterialCurves before = s.materials.curves;
  const MaterialCurves no_tension = without_concrete_tension(s.materials.curves);
  // Points 9 ... 13 of the default curve lie at or beyond zero strain: the
  // first stays at the origin, the others keep their strains with no stress.
  for (std::size_t p = 8; p < 13; ++p) EXPECT_EQ(no_tension.stress[mat::concrete][p], 0.0);
  EXPECT_EQ(no_tension.strain[mat::concrete][8], 0.0);
  EXPECT_EQ(no_tension.strain[mat::concrete][9], before.strain[mat::concrete][9]);
  EXPECT_NE(before.stress[mat::concrete][9], 0.0);  // the tension that was removed
  for (std::size_t p = 0; p < 8; ++p) {
    EXPECT_EQ(no_tension.strain[mat::concrete][p], before.strain[mat::concrete][p]);
    EXPECT_EQ(no_tension.stress[mat::concrete][p], before.stress[mat::concrete][p]);
  }
  EXPECT_EQ(no_tension.count, before.count);
  EXPECT_EQ(no_tension.stress[mat::mild], before.stress[mat::mild]);
  // The curves it was given are left as they were.
  EXPECT_EQ(s.materials.curves.stress, before.stress);
}

// The last rising point of the concrete curve: the tension peak ft / Ec of the
// default curve, the origin once the tension is switched off, and the -100
// of a section without concrete.
TEST(ConcreteCrackingStrain, LastRisingPoint) {
  CapturedIo c;
  CurrentSection with_tension = plain_concrete(4.0, 3600.0);
  build(with_tension, {}, UnitsOption::kips_inches, c.sink);
  CurrentSection no_tension = plain_concrete(4.0, 3600.0);
  build(no_tension, {0.0, 0.0, false}, UnitsOption::kips_inches, c.sink);
  CurrentSection steel = plain_concrete(0.0, 0.0);
  build(steel, {}, UnitsOption::kips_inches, c.sink);
  struct Case {
    const char* what;
    const CurrentSection* s;
    double strain;
  };
  for (const Case& k : {Case{"default curve", &with_tension, 0.000131578},
                        Case{"no tension", &no_tension, 0.0}, Case{"no concrete", &steel, -100.0}}) {
    SCOPED_TRACE(k.what);
    EXPECT_NEAR(concrete_cracking_strain(k.s->materials.curves), k.strain, 1e-15);
  }
}

// The builder reads the section and changes nothing of it: the curves come
// back as its result, the section holds them only once they are taken.
TEST(BuildMaterialCurves, LeavesTheSectionAlone) {
  CapturedIo c;
  const CurrentSection s = standard_pile();
  const BuiltMaterials built = build_material_curves(s, {8 * 0.115 * 145.0, 145.0, 0}, UnitsOption::kips_inches,
                                                     c.sink);
  EXPECT_EQ(s.materials.curves.count, MaterialCurves{}.count);
  EXPECT_EQ(s.materials.concrete_prestrain, 0.0);
  EXPECT_EQ(s.layout.fibres.prestress[1], 0.0);
  EXPECT_EQ(built.curves.count[mat::concrete], 13);
  EXPECT_EQ(built.curves.count[mat::prestressing], 13);
  EXPECT_EQ(built.prestress.fibre_stress[1], 145.0);
  EXPECT_LT(built.prestress.concrete_strain, 0.0);
}

// Elastic-perfectly-plastic steel (no confinement): yield at fy / Es on both
// sides, a plateau out to the end strain.
TEST(BuildMaterialCurves, PlasticSteelCurve) {
  CapturedIo c;
  CurrentSection s = plain_concrete(4.0, 3600.0);
  s.materials.steel_used = {true, false, true, false};
  s.materials.material_fy[mat::mild] = 60.0;
  s.materials.material_e[mat::mild] = 29000.0;
  s.materials.material_fy[mat::hpile] = 50.0;
  s.materials.material_e[mat::hpile] = 29000.0;
  const BuiltMaterials b = build_material_curves(s, {}, UnitsOption::kips_inches, c.sink);
  struct Case {
    int material;
    double fy;
  };
  for (const Case k : {Case{mat::mild, 60.0}, Case{mat::hpile, 50.0}}) {
    SCOPED_TRACE(k.material);
    const auto m = static_cast<std::size_t>(k.material);
    ASSERT_EQ(b.curves.count[m], 4);
    const double ey = k.fy / 29000.0;
    const std::array<double, 4> x{-kPlasticSteelEndStrain, -ey, ey, kPlasticSteelEndStrain};
    const std::array<double, 4> y{-k.fy, -k.fy, k.fy, k.fy};
    for (std::size_t p = 0; p < 4; ++p) {
      EXPECT_DOUBLE_EQ(b.curves.strain[m][p], x[p]);
      EXPECT_EQ(b.curves.stress[m][p], y[p]);
    }
  }
  EXPECT_EQ(b.curves.count[mat::prestressing], 0);
  EXPECT_EQ(b.curves.count[mat::tube], 0);
}

TEST(ShellConfinement, ShellCarriesNoLongitudinalStress) {
  CapturedIo c;
  CurrentSection s = confined_column(UnitsOption::kips_inches);
  auto& round = std::get<CircularGeometry>(s.geometry);
  round.confinement = Confinement::shell;
  round.shell_thickness = 0.5;
  s.materials.steel_used = {true, false, false, true};
  s.materials.material_fy[mat::tube] = 36.0;
  s.materials.material_e[mat::tube] = 29000.0;
  build(s, {}, UnitsOption::kips_inches, c.sink);
  EXPECT_EQ(s.materials.curves.count[mat::tube], 2);
  EXPECT_EQ(s.materials.curves.strain[mat::tube][0], -1.0);
  EXPECT_EQ(s.materials.curves.stress[mat::tube][1], 0.0);
  EXPECT_GT(s.materials.confined.core_strength, s.materials.confined.shell_strength);
  EXPECT_GT(s.materials.confined.shell_strength, 4.0);
}

}  // namespace
}  // namespace zandor::section
