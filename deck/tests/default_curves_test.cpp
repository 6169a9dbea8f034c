// The default curves of a confined circle against Mander, Priestley and
// Park (1988) by hand, in every units option; the hardening steel's plateau
// floor; and the stop on longitudinal bars that fill the confined core.
#include "zandor/deck/default_curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "zandor/deck/concrete_domains.h"

namespace zandor::deck {
namespace {

// A 36 in column, f'c 4 ksi, eight #9 bars (8.0 in^2) on a 30 in circle,
// a #4 bar (0.5 in) at a 3 in pitch, fyh 60 ksi.
ConfinedCircle column(int transverse) {
  ConfinedCircle c;
  c.confinement = 1;
  c.transverse = transverse;
  c.yield = 60.0;
  c.spacing = 3.0;
  c.bar_diameter = 0.5;
  c.first_circle = 30.0;
  c.mild_area = 8.0;
  c.diameter = 36.0;
  return c;
}

// The column in the units of option `u`, with the rounded metre the model
// takes its lengths in (a stress unit of kN/m^2 or kN/mm^2).
ConfinedCircle in_units(ConfinedCircle c, UnitsOption u, double& fc) {
  const double ks = unit::stress_unit_in_ksi(u), kl = unit::length_unit_in_inches_rounded(u);
  c.yield /= ks;
  c.shell_yield /= ks;
  fc /= ks;
  for (double* l : {&c.spacing, &c.bar_diameter, &c.first_circle, &c.diameter, &c.shell_thickness}) *l /= kl;
  c.mild_area /= kl * kl;
  return c;
}

// Hand values (pi = 3.1415926535): rho_cc = 4 x 8 / (pi 30^2) = 0.0113177,
// rho_s = pi 0.5^2 / (30 x 3) = 0.00872665, s' = 2.5, q = 1 - 2.5 / 60.
// Spiral (eq. 15): ke = q / (1 - rho_cc) = 0.969304; hoops (eq. 14): ke =
// q^2 / (1 - rho_cc) = 0.928916. fl = 0.5 ke rho_s fyh; f'cc = f'c
// (-1.254 + 2.254 sqrt(1 + 7.94 fl / f'c) - 2 fl / f'c); ecc = 0.002 (1 +
// 5 (f'cc / f'c - 1)); ecu = 0.004 + 0.0207 rho_s fyh = 0.0148385; Ec =
// 60200 sqrt(4000) / 1000 ksi, r = Ec / (Ec - f'cc / ecc), stress f'cc x r
// / (r - 1 + x^r), x = e / ecc. The table's compression is negative; its
// points run from ecu: 0 at ecu, 1 at (ecc + ecu) / 2, 2 the peak at ecc,
// 4 at 0.7 ecc.
struct ManderCase {
  const char* what;
  int transverse;
  double fl, fcc, ecc;
  double f_ecu, e_mid, f_mid, e_07, f_07;
};
const ManderCase mander_cases[] = {
    {"spiral", 1, 0.253763091, 5.53245658, 0.00583114144, 4.93266825, 0.0103348180, 5.27671038, 0.00408179901,
     5.40820030},
    {"hoops", 2, 0.243189629, 5.47617487, 0.00569043717, 4.84486370, 0.0102644659, 5.20358382, 0.00398330602,
     5.35097033},
};

TEST(DefaultCurves, AConfinedCoreIsManderCurveForASpiralAndForHoopsInEveryUnitsOption) {
  const double ecu = 0.0148384947;
  for (const ManderCase& m : mander_cases) {
    for (const UnitsOption u : {UnitsOption::kips_inches, UnitsOption::metric_m_kn, UnitsOption::metric_mm_kn,
                                UnitsOption::english_mixed}) {
      SCOPED_TRACE(std::string(m.what) + ", units " + std::to_string(static_cast<int>(u)));
      double fc = 4.0;
      const ConfinedCircle circle = in_units(column(m.transverse), u, fc);
      const double ksi = unit::stress_unit_in_ksi(u), inch = unit::length_unit_in_inches_rounded(u);
      EXPECT_NEAR(lateral_pressure(confining_steel(circle, ksi, inch)).fl, m.fl, 1e-8);
      const ConfinedCurves c = confined_concrete_curves(fc, circle, u);
      const auto stress = [&](double ksi_value) { return ksi_value / ksi; };
      EXPECT_NEAR(c.core_strength, stress(m.fcc), 1e-8 * stress(m.fcc));
      EXPECT_NEAR(c.shell_strength, stress(m.fcc), 1e-8 * stress(m.fcc));
      EXPECT_NEAR(c.stress_conversion, 1.0 / ksi, 1e-12 / ksi);
      struct Point {
        std::size_t i;
        double strain, stress;
      };
      for (const Point p : {Point{0, ecu, m.f_ecu}, Point{1, m.e_mid, m.f_mid}, Point{2, m.ecc, m.fcc},
                            Point{4, m.e_07, m.f_07}, Point{13, 0.0, 0.0}, Point{14, -0.001, 0.0}}) {
        SCOPED_TRACE(p.i);
        EXPECT_NEAR(c.core_strain[p.i], -p.strain, 1e-10);
        EXPECT_NEAR(c.core_stress[p.i], -stress(p.stress), 1e-8 * stress(5.0));
      }
      // The cover is unconfined: Popovics' curve for f'c at Mander's 0.002
      // (r = Ec / (Ec - 4 / 0.002) = 2.10657), 3.99910 ksi at 0.00196,
      // spalled to nothing at 0.005.
      EXPECT_NEAR(c.cover_strain[7], -0.00196, 1e-15);
      EXPECT_NEAR(c.cover_stress[7], -stress(3.99909752), 1e-8 * stress(4.0));
      EXPECT_EQ(c.cover_strain[1], -0.005);
      EXPECT_EQ(c.cover_stress[1], 0.0);
      // Each table rises in strain.
      for (std::size_t i = 1; i < 15; ++i) {
        EXPECT_GT(c.core_strain[i], c.core_strain[i - 1]);
        EXPECT_GT(c.cover_strain[i], c.cover_strain[i - 1]);
      }
    }
  }
}

// A steel shell of t = 0.375 in and 36 ksi on the same column: rho_sh = 4 t
// / (D - 2 t) = 1.5 / 35.25, fl_shell = 0.5 rho_sh 36 = 0.765957; the
// shell's concrete takes it alone, the core both pressures.
TEST(DefaultCurves, AShellConfinesTheCoverAndAddsToTheCore) {
  ConfinedCircle c = column(1);
  c.confinement = 2;
  c.shell_thickness = 0.375;
  c.shell_yield = 36.0;
  const double fl_shell = 0.5 * (1.5 / 35.25) * 36.0;
  auto fcc = [](double fl) { return 4.0 * (-1.254 + 2.254 * std::sqrt(1.0 + 7.94 * fl / 4.0) - 2.0 * fl / 4.0); };
  const ConfinedCurves curves = confined_concrete_curves(4.0, c, UnitsOption::kips_inches);
  EXPECT_NEAR(curves.shell_strength, fcc(fl_shell), 1e-9);
  EXPECT_NEAR(curves.core_strength, fcc(fl_shell + mander_cases[0].fl), 1e-8);
  EXPECT_NEAR(curves.cover_stress[2], -fcc(fl_shell), 1e-9);
  EXPECT_NEAR(curves.core_stress[2], -curves.core_strength, 1e-12);
}

// Above fy = 40 x 31 / 18 = 68.9 ksi the fit's plateau end (32 - 18 fy /
// 40) ey falls below ey: the plateau then has none (esh = ey). fy 80, E
// 29000: ey = 0.00275862 = esh, esu = 0.18 + 3 esh - (0.04 + 2 esh) 2 =
// 0.0972414, p = esu - esh, m = (1.5 (30 p + 1)^2 - 60 p - 1) / (15 p^2) =
// 114.902, 90.1346 ksi at esh + p / 16 and 1.5 fy at esu. fy 60 keeps its
// plateau to 5 ey.
TEST(DefaultCurves, TheHardeningSteelStartsHardeningNoEarlierThanItYields) {
  struct Case {
    double fy, ey, esh, esu, first_hardening;
  };
  for (const Case c : {Case{80.0, 0.00275862069, 0.00275862069, 0.0972413793, 90.1345661},
                       Case{60.0, 0.00206896552, 0.0103448276, 0.12, 68.13}}) {
    SCOPED_TRACE(c.fy);
    CurveTable x{}, y{};
    hardening_steel_curve(c.fy, 29000.0, 40.0, x, y);
    EXPECT_NEAR(x[1], c.ey, 1e-11);
    EXPECT_NEAR(x[2], c.esh, 1e-10);
    EXPECT_NEAR(x[14], c.esu, 1e-10);
    EXPECT_NEAR(y[3], c.first_hardening, 0.01);
    EXPECT_NEAR(y[14], 1.5 * c.fy, 1e-9);
    for (std::size_t i = 1; i < 15; ++i) EXPECT_GE(x[i], x[i - 1]);
  }
  // 40 ksi in each option's stress unit, by the run's factors (6894.56
  // kN/m^2 per ksi).
  EXPECT_EQ(hardening_reference_stress(UnitsOption::kips_inches), 40.0);
  EXPECT_EQ(hardening_reference_stress(UnitsOption::english_mixed), 40.0);
  EXPECT_NEAR(hardening_reference_stress(UnitsOption::metric_m_kn), 40.0 / unit::kpa_in_ksi, 1e-9);
  EXPECT_NEAR(hardening_reference_stress(UnitsOption::metric_mm_kn), 40.0 / unit::kn_per_mm2_in_ksi, 1e-15);
  EXPECT_NEAR(40.0 / unit::kpa_in_ksi, 275782.2, 0.1);
}

// Bars of an area As of pi ds^2 / 4 or more leave no concrete inside the
// spiral (rho_cc >= 1), where ke = q / (1 - rho_cc) is infinite or
// negative: the run stops naming both areas, before it judges the lateral
// pressure. Just below, ke is finite and the pressure's own range decides.
TEST(DefaultCurves, BarsFillingTheCoreStopTheRun) {
  const double core = 3.1415926535 * 30.0 * 30.0 / 4.0;  // 706.858
  struct Case {
    const char* what;
    double area;
    bool filled;
  };
  const Case cases[] = {
      {"eight #9 bars", 8.0, false},
      {"just below the core", 0.999 * core, false},
      {"the core's area", core, true},
      {"past the core", 1.5 * core, true},
      {"far past", 1.0e30, true},
  };
  for (const Case& c : cases) {
    for (const int transverse : {1, 2}) {
      SCOPED_TRACE(std::string(c.what) + (transverse == 1 ? ", spiral" : ", hoops"));
      ConfinedCircle circle = column(transverse);
      circle.mild_area = c.area;
      const ConfiningSteel steel = confining_steel(circle, 1.0, 1.0);
      const auto filled = filled_core_stop(steel);
      EXPECT_EQ(filled.has_value(), c.filled);
      const auto stop = confined_section_stop(4.0, steel);
      if (c.filled) {
        ASSERT_TRUE(stop.has_value());
        ASSERT_EQ(stop->lines().size(), 2u);
        EXPECT_NE(stop->lines()[0].find("LONGITUDINAL BARS OF A CONFINED SECTION HAVE AN AREA AS ="),
                  std::string::npos)
            << stop->lines()[0];
        EXPECT_NE(stop->lines()[1].find("0.7069E+03"), std::string::npos) << stop->lines()[1];
        EXPECT_EQ(stop->lines(), filled->lines());
      } else {
        // Below it the pressure is finite and positive.
        const LateralPressure p = lateral_pressure(steel);
        EXPECT_TRUE(std::isfinite(p.ke));
        EXPECT_GT(p.ke, 0.0);
      }
      // No concrete: nothing is confined and nothing stops.
      EXPECT_FALSE(confined_section_stop(0.0, steel).has_value());
    }
  }
  // Past s' = 2 ds the arch factor is 0, and bars past the core made ke
  // -0: a pressure of -0 that passed the pressure's range, and the run went
  // on with bars for a core. Eight 10 in^2 bars on a 10 in circle (80 >
  // 78.54 in^2) at a pitch of 30 in (s' = 29.5 > 20).
  ConfinedCircle wide = column(1);
  wide.first_circle = 10.0;
  wide.mild_area = 80.0;
  wide.spacing = 30.0;
  const ConfiningSteel steel = confining_steel(wide, 1.0, 1.0);
  EXPECT_FALSE(confinement_stop(4.0, lateral_pressure(steel).fl).has_value());
  const auto stop = confined_section_stop(4.0, steel);
  ASSERT_TRUE(stop.has_value());
  EXPECT_NE(stop->lines()[1].find("0.7854E+02"), std::string::npos) << stop->lines()[1];
}

// A clear spacing of exactly twice the spiral's circle (s' = 2 ds) confines
// nothing: ke 0 and no effective core in every units option, the lengths
// typed in metres or millimetres (their decimals, as the reader takes them)
// or converted by the exact 0.0254 m; the subtraction and the rounded metre
// leave s' a unit of its last digit from 2 ds, where ke came out 1E-16 in
// one option and 0 in another. A spacing a part in 1E-7 inside 2 ds still
// confines, by as little.
TEST(DefaultCurves, AClearSpacingOfTwiceTheCircleConfinesNothingInEveryUnitsOption) {
  struct Lengths {
    const char* what;
    UnitsOption units;
    double pitch, bar, circle, diameter;
  };
  const double m = 0.0254, mm = 25.4;
  const Lengths cases[] = {
      {"inches", UnitsOption::kips_inches, 56.5, 0.5, 28.0, 36.0},
      {"kips and feet (section lengths in inches)", UnitsOption::english_mixed, 56.5, 0.5, 28.0, 36.0},
      {"metres as typed", UnitsOption::metric_m_kn, std::stod("1.4351"), std::stod("0.0127"), std::stod("0.7112"),
       std::stod("0.9144")},
      {"metres by the exact factor", UnitsOption::metric_m_kn, 56.5 * m, 0.5 * m, 28.0 * m, 36.0 * m},
      {"millimetres as typed", UnitsOption::metric_mm_kn, std::stod("1435.1"), std::stod("12.7"), std::stod("711.2"),
       std::stod("914.4")},
      {"millimetres by the exact factor", UnitsOption::metric_mm_kn, 56.5 * mm, 0.5 * mm, 28.0 * mm, 36.0 * mm},
  };
  for (const int transverse : {1, 2}) {
    for (const Lengths& c : cases) {
      SCOPED_TRACE(std::string(transverse == 1 ? "spiral, " : "hoops, ") + c.what);
      ConfinedCircle circle = column(transverse);
      const double ks = unit::stress_unit_in_ksi(c.units), kl = unit::length_unit_in_inches_rounded(c.units);
      circle.yield /= ks;
      circle.mild_area = 12.0 / (kl * kl);
      circle.spacing = c.pitch;
      circle.bar_diameter = c.bar;
      circle.first_circle = c.circle;
      circle.diameter = c.diameter;
      const ConfiningSteel steel = confining_steel(circle, ks, kl);
      EXPECT_EQ(lateral_pressure(steel).ke, 0.0);
      EXPECT_EQ(lateral_pressure(steel).fl, 0.0);
      const ConfinedCurves curves = confined_concrete_curves(4.0 / ks, circle, c.units);
      EXPECT_EQ(curves.core_diameter, 0.0);
      // Inside 2 ds by a part in 1E-7 of the pitch: ke ~ 2E-7 (spiral) or its square.
      ConfinedCircle inside = circle;
      inside.spacing = c.pitch * (1.0 - 1e-7);
      const double q = 1e-7 * c.pitch / (2.0 * c.circle);
      const double rho_cc = 4.0 * 12.0 / (3.1415926535 * 28.0 * 28.0);
      const double want = (transverse == 1 ? q : q * q) / (1.0 - rho_cc);
      const double ke = lateral_pressure(confining_steel(inside, ks, kl)).ke;
      EXPECT_NEAR(ke, want, 1e-5 * want);
    }
  }
}

}  // namespace
}  // namespace zandor::deck
