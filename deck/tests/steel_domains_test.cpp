// The default steel curves' fits and the range where they rise.
//
// Hardening steel: ey = fy / Es, esh = max((32 - 18 fy / 40) ey, ey),
// esu = 0.18 + 3 esh - (0.04 + 2 esh) fy / 40 (fy in ksi). Above fy = 68.9
// ksi esh = ey, and p = esu - esh = 0.18 + 2 ey - (0.04 + 2 ey) fy / 40; at
// Es = 29000 ksi, p = 0.18 - 9.31034e-4 fy - 1.72414e-6 fy^2, which is 0 at
// fy = (-9.31034e-4 + sqrt(8.66825e-7 + 1.24138e-6)) / 3.44828e-6 = 151.07.
//
// Strands: the fit's yield strain 0.8871 fsu / E reaches the next point's
// 0.01 at fsu = 0.01 E / 0.8871, 321.27 ksi for E = 28500 ksi. A strand's
// prestress must lie below fsu, where its curve ends.
#include "zandor/deck/steel_domains.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace zandor::deck {
namespace {

constexpr double ksi_in_kpa = 6894.757;  // a ksi in kN/m^2
constexpr double ksi_in_kn_mm2 = ksi_in_kpa * 1.0e-6;

TEST(SteelDomains, TheHardeningFitIsTheClosedForm) {
  // fy 60 ksi, Es 29000: ey = 0.00206897, esh = 5 ey = 0.0103448,
  // esu = 0.18 + 0.0310345 - 0.0606897 x 1.5 = 0.12. fy 100: esh = ey.
  const struct {
    const char* what;
    double fy, es, f40;  // f40: 40 ksi in the unit of fy and Es
    double ey, esh, esu;
  } cases[] = {
      {"60 ksi", 60.0, 29000.0, 40.0, 0.00206897, 0.0103448, 0.12},
      {"60 ksi in kN/m^2", 60.0 * ksi_in_kpa, 29000.0 * ksi_in_kpa, 40.0 * ksi_in_kpa, 0.00206897, 0.0103448, 0.12},
      {"60 ksi in kN/mm^2", 60.0 * ksi_in_kn_mm2, 29000.0 * ksi_in_kn_mm2, 40.0 * ksi_in_kn_mm2, 0.00206897,
       0.0103448, 0.12},
      // 0.18 + 3 x 0.00344828 - (0.04 + 0.00689655) 2.5 = 0.0731034
      {"100 ksi: no plateau", 100.0, 29000.0, 40.0, 0.00344828, 0.00344828, 0.0731034},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const HardeningSteelFit f = hardening_steel_fit(c.fy, c.es, c.f40);
    EXPECT_NEAR(f.yield_strain, c.ey, 1e-8);
    EXPECT_NEAR(f.hardening_strain, c.esh, 1e-7);
    EXPECT_NEAR(f.ultimate_strain, c.esu, 1e-7);
  }
  // The plateau closes continuously where 32 - 18 fy / 40 = 1.
  const double at = 40.0 * 31.0 / 18.0;
  EXPECT_NEAR(hardening_steel_fit(at - 1e-9, 29000.0, 40.0).hardening_strain,
              hardening_steel_fit(at + 1e-9, 29000.0, 40.0).hardening_strain, 1e-10);
}

TEST(SteelDomains, AHardeningCurveThatDoesNotRiseStopsInEveryUnits) {
  // The limit at Es 29000 by hand (header), in each stress unit; U=3 is in ksi.
  const double limit = (-9.31034e-4 + std::sqrt(9.31034e-4 * 9.31034e-4 + 4.0 * 1.72414e-6 * 0.18)) / (2.0 * 1.72414e-6);
  EXPECT_NEAR(limit, 151.07, 0.01);
  const struct {
    const char* what;
    double fy, es;  // ksi
    bool stops;
  } cases[] = {
      {"40 ksi", 40.0, 29000.0, false},
      {"60 ksi", 60.0, 29000.0, false},
      {"120 ksi", 120.0, 29000.0, false},
      {"150 ksi", 150.0, 29000.0, false},
      {"151.0 ksi, p 1.0e-4", 151.0, 29000.0, false},
      {"151.1 ksi, just past the limit", 151.1, 29000.0, true},
      {"165 ksi", 165.0, 29000.0, true},
      {"200 ksi", 200.0, 29000.0, true},
      // 60 / 290 = 0.207 yields past the plateau: esh 1.03, esu 0.12.
      {"60 ksi on Es 290", 60.0, 290.0, true},
      {"a negative yield", -60.0, 29000.0, true},
      {"a negative modulus", 60.0, -29000.0, true},
      {"both negative", -60.0, -29000.0, true},
  };
  for (const double unit : {1.0, ksi_in_kpa, ksi_in_kn_mm2}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " in a unit of " + std::to_string(unit) + " ksi^-1");
      const auto stop = hardening_steel_stop(SteelKind::mild, c.fy * unit, c.es * unit, 40.0 * unit);
      ASSERT_EQ(stop.has_value(), c.stops);
      if (!stop) continue;
      EXPECT_EQ(stop->lines()[0], " *** ERROR - THE MILD STEEL (BARS) OF A CONFINED SECTION HAS NO RISING HARDENING CURVE");
      EXPECT_NE(stop->lines()[1].find("FY="), std::string::npos);
    }
  }
  // Each steel is named as the S= list names it.
  EXPECT_NE(hardening_steel_stop(SteelKind::h_pile, 165.0, 29000.0, 40.0)->lines()[0].find("THE H-PILE STEEL OF"),
            std::string::npos);
  EXPECT_NE(hardening_steel_stop(SteelKind::tube, 165.0, 29000.0, 40.0)->lines()[0].find("THE TUBULAR STEEL (SHELL)"),
            std::string::npos);
  // The words carry the values: fy 165, Es 29000, esu -0.01487 below esh
  // 0.00569 (165 / 29000 = 0.0056897; 0.18 + 0.0113793 - 0.0513793 x 4.125).
  const auto stop = hardening_steel_stop(SteelKind::mild, 165.0, 29000.0, 40.0);
  EXPECT_EQ(stop->lines()[1], " The input values for: FY=  0.1650E+03  E=  0.2900E+05");
  EXPECT_EQ(stop->lines()[2], " ITS ULTIMATE STRAIN -0.1487E-01 DOES NOT LIE PAST THE START OF HARDENING  0.5690E-02");
}

TEST(SteelDomains, AStrandStopsWhereItsFitFoldsBackAndNeverOnItsTables) {
  constexpr UnitsOption kin = UnitsOption::kips_inches;
  constexpr UnitsOption kpa = UnitsOption::metric_m_kn;
  constexpr UnitsOption knmm = UnitsOption::metric_mm_kn;
  const struct {
    const char* what;
    double fsu, es;
    UnitsOption units;
    bool stops;
  } cases[] = {
      {"the 250 table", 250.0, 28500.0, kin, false},
      {"the 270 table", 270.0, 28500.0, kin, false},
      // The tables give strains of their own: no modulus folds them.
      {"the 270 table on E 20000", 270.0, 20000.0, kin, false},
      {"the 270 table on E 20000 in the mixed form", 270.0, 20000.0, UnitsOption::english_mixed, false},
      // 270 ksi = 1,861,584 kPa = 1.861584 kN/mm^2 (6.894757 kPa per psi);
      // E 20000 ksi = 137.9 GPa: the fit's epy would be 0.01198.
      {"the 270 table on E 20000 in kN-m", 1861584.0, 20000.0 * 6894.757, kpa, false},
      {"the 270 table on E 20000 in kN-mm", 1.861584, 20000.0 * 6.894757e-3, knmm, false},
      {"250 ksi, 1723.7 MPa, on E 20000 in kN-m", 1723689.0, 20000.0 * 6894.757, kpa, false},
      {"250 as a 4-byte value", 250.000005, 28500.0, kin, false},
      {"250.001 on the fit, E 20000: epy 0.0111", 250.001, 20000.0, kin, true},
      // 251 ksi (1730.6 MPa) lies 4.0E-3 off the grade: the fit, epy 0.01113.
      {"251 ksi in kN-m on the fit, E 20000", 251.0 * 6894.757, 20000.0 * 6894.757, kpa, true},
      {"300 ksi: epy 0.00934", 300.0, 28500.0, kin, false},
      {"321.2 ksi: epy 0.009998", 321.2, 28500.0, kin, false},
      {"321.3 ksi: epy 0.010001", 321.3, 28500.0, kin, true},
      {"330 ksi", 330.0, 28500.0, kin, true},
      {"1860 MPa in kN/m^2, E 197 GPa: the 270 table", 1.86e6, 1.97e8, kpa, false},
      {"2300 MPa in kN/m^2: epy 0.01036", 2.3e6, 1.97e8, kpa, true},
      {"2300 MPa in kN/mm^2", 2.3, 197.0, knmm, true},
      // A metric file's 270 typed as the number: 0.039 ksi, no grade.
      {"270 kN/mm^2 on E 197 kN/mm^2: epy 1.216", 270.0, 197.0, knmm, true},
      {"a negative strength", -300.0, 28500.0, kin, true},
      {"a negative modulus", 300.0, -28500.0, kin, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto stop = strand_curve_stop(c.fsu, c.es, c.units);
    ASSERT_EQ(stop.has_value(), c.stops);
    if (!stop) continue;
    EXPECT_EQ(stop->lines()[0], " *** ERROR - THE PRESTRESSING STEEL (STRANDS) HAS NO RISING CURVE");
    EXPECT_NE(stop->lines()[1].find("FSU="), std::string::npos);
  }
  EXPECT_EQ(strand_curve_stop(330.0, 28500.0, kin)->lines()[1],
            " The input values for: FSU=  0.3300E+03  E=  0.2850E+05");
}

// The grade of a strand by its strength in ksi: in ksi the typed number as
// a 4-byte value; in the metric options within 1.5E-3 of 250 or 270 ksi
// (the metric grades 1725 and 1860 MPa, and every conversion rounded to 5
// MPa), on both sides of each edge and in both metric units. The run's
// factors: 1.4504196991533552E-4 ksi per kPa, 145.04196991533553 per kN/mm^2.
TEST(SteelDomains, AStrandTakesItsTableByItsStrengthInKsi) {
  const double kpa = 1.4504196991533552E-4;
  const double knmm = 145.04196991533553;
  const struct {
    const char* what;
    double ksi;  // the strength in ksi
    int grade;
  } cases[] = {
      {"250", 250.0, 250},
      {"270", 270.0, 270},
      {"1725 MPa", 1725.0e3 * kpa, 250},
      {"1860 MPa", 1860.0e3 * kpa, 270},
      {"270 ksi as 6.894757 MPa per ksi", 270.0 * 6.894757e3 * kpa, 270},
      {"just inside 270 from below", 270.0 * (1.0 - 1.49e-3), 270},
      {"just outside 270 from below", 270.0 * (1.0 - 1.51e-3), 0},
      {"just inside 270 from above", 270.0 * (1.0 + 1.49e-3), 270},
      {"just outside 270 from above", 270.0 * (1.0 + 1.51e-3), 0},
      {"just inside 250 from below", 250.0 * (1.0 - 1.49e-3), 250},
      {"just outside 250 from above", 250.0 * (1.0 + 1.51e-3), 0},
      {"260", 260.0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(strand_table_grade(c.ksi / kpa, UnitsOption::metric_m_kn), c.grade);
    EXPECT_EQ(strand_table_grade(c.ksi / knmm, UnitsOption::metric_mm_kn), c.grade);
  }
  // In ksi no conversion rounds the typed number: 250.001 is no grade.
  for (const UnitsOption u : {UnitsOption::kips_inches, UnitsOption::english_mixed}) {
    EXPECT_EQ(strand_table_grade(270.0, u), 270);
    EXPECT_EQ(strand_table_grade(250.000005, u), 250);
    EXPECT_EQ(strand_table_grade(250.001, u), 0);
    EXPECT_EQ(strand_table_grade(269.9, u), 0);
  }
  // A metric file's typed 270 is 270 kPa or kN/mm^2, no strand grade.
  EXPECT_EQ(strand_table_grade(270.0, UnitsOption::metric_m_kn), 0);
  EXPECT_EQ(strand_table_grade(270.0, UnitsOption::metric_mm_kn), 0);
}

// Each prestress of the list against fsu, the first at or above it named in
// the run's three lines; in ksi (270) and in kN/mm^2 (270 ksi = 1.861584
// kN/mm^2, 6.894757E-3 kN/mm^2 per ksi), where a limit read in ksi would pass
// every strand.
TEST(UltimatePrestress, EveryPrestressBelowTheStrandsStrength) {
  const double below_270 = std::nextafter(270.0, 0.0);
  const double metric_fsu = 270.0 * 6.894757e-3;
  const struct {
    const char* what;
    std::vector<double> prestresses;
    double fsu;
    const char* named;  // the PREST line, nullptr: no stop
  } cases[] = {
      {"one step below fsu", {below_270}, 270.0, nullptr},
      {"mild bars and a strand below fsu", {0.0, 0.5, 200.0}, 270.0, nullptr},
      {"at fsu", {270.0}, 270.0, " The input values for: PREST=  0.2700E+03"},
      {"the second group past fsu, the third further", {0.0, 271.0, 300.0}, 270.0,
       " The input values for: PREST=  0.2710E+03"},
      {"a strand in kN/mm^2 below fsu", {1.8615}, metric_fsu, nullptr},
      {"a strand in kN/mm^2 at fsu", {metric_fsu}, metric_fsu, " The input values for: PREST=  0.1862E+01"},
      {"no prestress at all", {}, 270.0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto stop = ultimate_prestress_stop(c.prestresses, c.fsu);
    ASSERT_EQ(stop.has_value(), c.named != nullptr);
    if (!stop) continue;
    ASSERT_EQ(stop->lines().size(), 3u);
    EXPECT_EQ(stop->lines()[0], " *** Error - PRESTRESSING STRESS SHOULD BE LESS THAN ULTIMATE STRESS");
    EXPECT_EQ(stop->lines()[1], c.named);
  }
  EXPECT_EQ(ultimate_prestress_stop(std::vector<double>{270.0}, 270.0)->lines()[2], " FSU=  0.2700E+03");
}

// A user curve's strength is its highest stress as typed, wherever it
// stands on the curve; a curve of no positive stress keeps 1.0E-5, so any
// prestress above that stops.
TEST(UltimatePrestress, UserCurveStrengthIsItsHighestStress) {
  EXPECT_EQ(user_curve_strength(std::vector<double>{-270.0, 0.0, 240.0, 270.0}), 270.0);
  EXPECT_EQ(user_curve_strength(std::vector<double>{0.0, 250.0, 245.0}), 250.0);
  EXPECT_EQ(user_curve_strength(std::vector<double>{-5.0, -1.0}), 1.0E-5);
  EXPECT_EQ(user_curve_strength(std::vector<double>{}), 1.0E-5);
  EXPECT_TRUE(ultimate_prestress_stop(std::vector<double>{2.0E-5}, user_curve_strength(std::vector<double>{-5.0, 0.0})));
}

}  // namespace
}  // namespace zandor::deck
