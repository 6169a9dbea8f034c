// The confined concrete's range: Mander et al.'s eq. 29 rises with the
// confining pressure up to fl / f'co = 2.395 (its slope 2.254 x 7.94 /
// (2 sqrt(1 + 7.94 x)) - 2 is 0 where sqrt(1 + 7.94 x) = 4.4742, x = 2.3953),
// falls back to f'co at 7.83 and below 0 past 8.93.
#include "zandor/deck/concrete_domains.h"
#include "zandor/deck/default_curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace zandor::deck {
namespace {

double strength_ratio(double x) { return -1.254 + 2.254 * std::sqrt(1.0 + 7.94 * x) - 2.0 * x; }

TEST(ConcreteDomains, TheConfinedStrengthIsTakenOnlyWhereItRisesWithTheConfinement) {
  // The limit is the fit's peak, by hand: rising just below, falling above.
  const double peak = (std::pow(2.254 * 7.94 / 4.0, 2) - 1.0) / 7.94;
  EXPECT_NEAR(peak, largest_confinement_ratio, 1e-3);
  EXPECT_GT(strength_ratio(2.39), strength_ratio(2.38));
  EXPECT_LT(strength_ratio(2.41), strength_ratio(2.40));
  const struct {
    const char* what;
    double fpc, fl;
    bool stops;
  } cases[] = {
      {"no confinement", 4.0, 0.0, false},
      {"a real spiral, 4 ksi", 4.0, 0.27, false},
      {"at the peak", 1.0, 2.395, false},
      {"just past it", 1.0, 2.396, true},
      {"f'c of 1e-9 under a real spiral", 1.0e-9, 0.2652, true},
      {"metric: 27.6 MPa under 1.8 MPa", 27600.0, 1800.0, false},
      {"a confining steel of negative yield", 4.0, -0.27, true},
      {"no concrete", 0.0, 0.27, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto stop = confinement_stop(c.fpc, c.fl);
    ASSERT_EQ(stop.has_value(), c.stops);
    if (!stop) continue;
    EXPECT_NE(stop->lines()[0].find(" *** ERROR - THE CONCRETE STRENGTH FPC ="), std::string::npos) << stop->lines()[0];
    EXPECT_NE(stop->lines()[1].find("FL / FPC ="), std::string::npos);
  }
}

// The spiral section of input_echo.in by hand: D = 36 in, six #9 bars at
// 3 in cover (circle 36 - 6 - 1.128 = 28.872 in) and eight #8, a #4
// spiral (db 0.5 in, Asp 0.19635 in^2) at 3 in of fyh 60 ksi, or hoops;
// with a shell, one of 0.25 in and 36 ksi.
ConfiningSteel echo_spiral(bool spiral, bool shell) {
  ConfiningSteel c;
  c.spiral = spiral;
  c.shell = shell;
  c.shell_thickness = 0.25;
  c.shell_inside = 36.0 - 2 * 0.25;
  c.shell_yield = 36.0;
  c.yield = 60.0;
  c.spacing = 3.0;
  c.bar_diameter = 0.5;
  c.circle = 28.872;
  c.mild_area = 6 * 1.0 + 8 * 0.79;
  return c;
}

TEST(ConcreteDomains, TheLateralPressureIsMandersForSpiralsHoopsAndShells) {
  // Mander et al. (1988): rho_s = 4 Asp / (ds s), rho_cc = As / Acc with
  // Acc = pi ds^2 / 4, ke = (1 - s' / 2 ds)^a / (1 - rho_cc), a = 1 for a
  // spiral (eq. 15), 2 for hoops (eq. 14), fl = ke rho_s fyh / 2.
  // By hand: rho_s = 0.785398 / 86.616 = 0.0090676, rho_cc = 12.32 /
  // 654.70 = 0.018818, 1 - 2.5 / 57.744 = 0.956705; spiral ke = 0.975054,
  // fl = 0.265242 ksi; hoops ke = 0.932839, fl = 0.253758 ksi. A shell of
  // 0.25 in and 36 ksi on D = 36 in: rho_sh = 1 / 35.5, fl = 0.507042 ksi.
  const struct {
    const char* what;
    bool spiral, shell;
    double ke, fl, fl_shell;
  } cases[] = {
      {"spiral", true, false, 0.975054, 0.265242, 0.0},
      {"hoops", false, false, 0.932839, 0.253758, 0.0},
      {"spiral in a shell", true, true, 0.975054, 0.265242, 0.507042},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const LateralPressure p = lateral_pressure(echo_spiral(c.spiral, c.shell));
    EXPECT_NEAR(p.rho_s, 0.0090676, 1e-7);
    EXPECT_NEAR(p.rho_cc, 0.018818, 1e-6);
    EXPECT_NEAR(p.ke, c.ke, 1e-6);
    EXPECT_NEAR(p.fl, c.fl, 1e-5);
    EXPECT_NEAR(p.fl_shell, c.fl_shell, 1e-5);
    // The core's effective area ke (Acc - As) as a circle's.
    const double acc = 3.14159265358979 * 28.872 * 28.872 / 4.0;
    EXPECT_NEAR(3.14159265358979 * p.core_diameter * p.core_diameter / 4.0, c.ke * (acc - 12.32), 1e-6 * acc);
  }
}

TEST(ConcreteDomains, AConfinedSectionStopsOnItsCoreOrItsShellInAnyUnits) {
  // The spiral of 0.265242 ksi holds f'c down to 0.265242 / 2.395 =
  // 0.110748 ksi; its hoops of 0.253758 down to 0.105953; with the shell
  // (0.772284 ksi) the core holds down to 0.322457.
  const double m = 0.0254, kpa = 6894.757;  // a metre in inches, a ksi in kPa
  const struct {
    const char* what;
    double fpc;
    bool spiral, shell, metric, stops;
  } cases[] = {
      {"spiral, f'c 4", 4.0, true, false, false, false},
      {"spiral, f'c 0.112", 0.112, true, false, false, false},
      {"spiral, f'c 0.110", 0.110, true, false, false, true},
      {"hoops, f'c 0.107", 0.107, false, false, false, false},
      {"hoops, f'c 0.105", 0.105, false, false, false, true},
      {"spiral and shell, f'c 0.325", 0.325, true, true, false, false},
      {"spiral and shell, f'c 0.320", 0.320, true, true, false, true},
      {"spiral, f'c 1e-9", 1e-9, true, false, false, true},
      {"metric spiral, f'c 0.112 ksi", 0.112, true, false, true, false},
      {"metric spiral, f'c 0.110 ksi", 0.110, true, false, true, true},
      {"metric spiral and shell, f'c 0.320 ksi", 0.320, true, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ConfiningSteel steel = echo_spiral(c.spiral, c.shell);
    double fpc = c.fpc;
    if (c.metric) {
      for (double* l : {&steel.spacing, &steel.bar_diameter, &steel.circle, &steel.shell_thickness, &steel.shell_inside})
        *l *= m;
      steel.mild_area *= m * m;
      steel.yield *= kpa;
      steel.shell_yield *= kpa;
      fpc *= kpa;
    }
    const auto stop = confined_section_stop(fpc, steel);
    EXPECT_EQ(stop.has_value(), c.stops);
  }
}

TEST(ConcreteDomains, NoCoreIsConfinedOnceTheClearSpacingPassesTwiceTheCircle) {
  // Mander et al.'s arching between turns: the unconfined parabolas, of
  // rise s' / 4, meet the core's axis at s' = 2 ds; past it nothing is
  // confined. ke by hand on the 28.872 in circle with rho_cc = 0.018818:
  // q = max(0, 1 - s' / (2 ds)), ke = q^a / (1 - rho_cc).
  const double ds = 28.872, rho_cc = 0.018818, db = 0.5;
  for (const bool spiral : {true, false}) {
    for (int k = 0; k <= 12; ++k) {
      const double ratio = 0.25 * k;  // s' / ds, 0 to 3
      SCOPED_TRACE(std::string(spiral ? "spiral" : "hoops") + ", s'/ds " + std::to_string(ratio));
      ConfiningSteel steel = echo_spiral(spiral, false);
      steel.spacing = ratio * ds + db;
      const double q = ratio < 2.0 ? 1.0 - ratio / 2.0 : 0.0;
      const double ke = (spiral ? q : q * q) / (1.0 - rho_cc);
      const LateralPressure p = lateral_pressure(steel);
      EXPECT_NEAR(p.ke, ke, 1e-6);
      EXPECT_GE(p.fl, 0.0);
      EXPECT_NEAR(p.core_diameter, std::sqrt(ke * (ds * ds - 4.0 * 12.32 / 3.14159265358979)), 1e-4);
      // Past 2 ds the section runs unconfined; it is never refused.
      EXPECT_FALSE(confined_section_stop(4.0, steel).has_value());
    }
    // Continuous at 2 ds from both sides.
    ConfiningSteel below = echo_spiral(spiral, false), above = below;
    below.spacing = 2.0 * ds + db - 1e-7;
    above.spacing = 2.0 * ds + db + 1e-7;
    EXPECT_NEAR(lateral_pressure(below).ke, lateral_pressure(above).ke, 1e-8);
  }
}

TEST(ConcreteDomains, APitchBelowTheBarDiameterStops) {
  // Touching turns (s = db, s' = 0) confine fully: ke = 1 / (1 - rho_cc).
  const struct {
    const char* what;
    double spacing, bar;
    bool stops;
  } cases[] = {
      {"3 in pitch of a 0.5 in bar", 3.0, 0.5, false},
      {"touching turns", 0.5, 0.5, false},
      {"a pitch of 0.4 in of a 0.5 in bar", 0.4, 0.5, true},
      {"metres: 0.01 m of a 0.0127 m bar", 0.01, 0.0127, true},
      {"millimetres: 12.7 of 12.7", 12.7, 12.7, false},
  };
  for (const bool spiral : {true, false}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(spiral ? "spiral, " : "hoops, ") + c.what);
      ConfiningSteel steel = echo_spiral(spiral, false);
      steel.spacing = c.spacing;
      steel.bar_diameter = c.bar;
      const auto stop = confining_pitch_stop(steel);
      ASSERT_EQ(stop.has_value(), c.stops);
      // The section's rule stops on it first, whatever f'c.
      EXPECT_EQ(confined_section_stop(1.0e6, steel).has_value(), c.stops);
      if (!stop) {
        if (c.spacing == c.bar) EXPECT_NEAR(lateral_pressure(steel).ke, 1.0 / (1.0 - 0.018818), 1e-6);
        continue;
      }
      EXPECT_NE(stop->lines()[0].find(" *** ERROR - THE PITCH OF THE CONFINING STEEL S ="), std::string::npos);
      EXPECT_NE(stop->lines()[0].find("IS LESS THAN ITS BAR DIAMETER"), std::string::npos);
    }
  }
  ConfiningSteel steel = echo_spiral(true, false);
  steel.spacing = 0.4;
  EXPECT_EQ(confining_pitch_stop(steel)->lines()[0],
            " *** ERROR - THE PITCH OF THE CONFINING STEEL S =  0.4000E+00 IS LESS THAN ITS BAR DIAMETER =  0.5000E+00");
}

// The concrete stress under the prestress over the transformed section, by
// hand: 2.448 in^2 of strands at 200 ksi over 324 in^2 is -1.5111 ksi; with
// 3.16 in^2 of mild bars at 29000 / 1800 it is over 324 + 15.111 x 3.16 =
// 371.75 in^2, -1.3170 ksi.
TEST(ConcreteDomains, TheConcreteStressUnderThePrestressIsTheForceOverTheTransformedSection) {
  EXPECT_NEAR(prestressed_concrete_stress(2.448 * 200.0, 324.0, false, 29000.0, 1800.0, 3.16), -489.6 / 324.0, 1e-12);
  EXPECT_NEAR(prestressed_concrete_stress(2.448 * 200.0, 324.0, true, 29000.0, 1800.0, 3.16),
              -489.6 / (324.0 + (29000.0 / 1800.0 - 1.0) * 3.16), 1e-12);
  EXPECT_NEAR(prestressed_concrete_stress(2.448 * 200.0, 324.0, true, 29000.0, 1800.0, 3.16), -1.3170, 1e-4);
}

// The rising branch of the unconfined curve of f'c = 5 ksi, Ec = 4000 ksi
// runs from Hognestad's peak -0.85 f'c = -4.25 ksi to the tension strength
// 0.000131578 x 4000 = 0.5263 ksi (0 where the concrete takes no tension):
// a prestress stress on it, to a point's tolerance, starts the section; one
// past it stops it; one within 1.0E-4 f'c of 0 is no
// prestress at all.
TEST(ConcreteDomains, APrestressStopsOnlyPastTheRisingBranchOfTheConcreteCurve) {
  const auto curve = [](bool tension) {
    std::vector<double> x(unconfined_curve_points), y(unconfined_curve_points);
    unconfined_concrete_curve(5.0, 4000.0, tension, x, y);
    return std::pair{x, y};
  };
  const auto [x, y] = curve(true);
  const auto [xn, yn] = curve(false);
  const CurveBranch b = rising_branch(x, y);
  EXPECT_DOUBLE_EQ(y[static_cast<std::size_t>(b.first)], -4.25);
  EXPECT_NEAR(y[static_cast<std::size_t>(b.last)], 0.000131578 * 4000.0, 1e-12);
  const CurveBranch bn = rising_branch(xn, yn);
  EXPECT_DOUBLE_EQ(yn[static_cast<std::size_t>(bn.first)], -4.25);
  EXPECT_EQ(yn[static_cast<std::size_t>(bn.last)], 0.0);
  const struct {
    bool tension;
    double sigma;
    bool stops;
  } cases[] = {
      {true, -4.25, false},         {true, -4.25 - 0.5e-8, false}, {true, -4.25 - 1e-6, true},
      {true, -1.0, false},          {true, 0.5263, false},         {true, 0.53, true},
      {false, -4.0, false},         {false, 1e-3, true},           {false, 0.4e-3, false},
      {true, -5.0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sigma);
    const auto stop = c.tension ? prestress_concrete_stop(x, y, c.sigma, 5.0) : prestress_concrete_stop(xn, yn, c.sigma, 5.0);
    EXPECT_EQ(stop.has_value(), c.stops);
    if (stop) {
      EXPECT_EQ(stop->lines()[0], " *** ERROR - THE CONCRETE STRESS UNDER THE PRESTRESS LIES BEYOND THE CONCRETE CURVE");
    }
  }
}

// The modulus of a user's concrete curve is its slope at zero strain: that
// of the segment ending at the first point at or past 0. By hand: a curve
// through (-0.001, -2.5) to the origin rises at 2.5 / 0.001 = 2500; one
// ending at (-0.0005, 0) is flat there; one through (-0.001, 0.2) falls at
// -200; a curve from the origin takes its first segment; one ending short of
// 0 its last; a point past 0 without one at 0 the segment across it.
TEST(ConcreteDomains, AUserCurvesModulusIsItsSlopeAtZeroStrain) {
  const struct {
    const char* what;
    std::vector<double> strains, stresses;
    double ec;
  } cases[] = {
      {"rising to the origin", {-0.004, -0.002, -0.001, 0.0}, {-2.89, -3.4, -2.5, 0.0}, 2500.0},
      {"with a tension branch", {-0.002, -0.001, 0.0, 0.0001, 0.002}, {-3.4, -2.5, 0.0, 0.4, 0.0}, 2500.0},
      {"flat into the origin", {-0.004, -0.002, -0.0005, 0.0}, {-2.89, -3.4, 0.0, 0.0}, 0.0},
      {"falling into the origin", {-0.004, -0.002, -0.001, 0.0}, {-2.89, -3.4, 0.2, 0.0}, -200.0},
      {"from the origin, flat", {0.0, 0.001, 0.003}, {0.0, 0.0, 3.4}, 0.0},
      {"from the origin, rising", {0.0, 0.002, 0.004}, {0.0, 3.4, 2.89}, 1700.0},
      {"across zero strain", {-0.002, 0.001, 0.002}, {-3.4, 0.5, 0.0}, 3.9 / 0.003},
      {"ending short of zero strain", {-0.004, -0.002, -0.001}, {-2.89, -3.4, -2.5}, 0.9 / 0.001},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(user_concrete_modulus(c.strains, c.stresses), c.ec, 1e-9 * std::max(1.0, std::abs(c.ec)));
    const auto stop = user_concrete_modulus_stop(user_concrete_modulus(c.strains, c.stresses));
    EXPECT_EQ(stop.has_value(), !(c.ec > 0.0));
  }
  EXPECT_EQ(user_concrete_modulus_stop(-200.0)->lines(),
            (std::vector<std::string>{
                " *** ERROR - THE CONCRETE MODULUS MUST BE POSITIVE WHEN MILD BARS SHARE THE PRESTRESS",
                " The slope of the concrete curve C= at zero strain, EC = -0.2000E+03"}));
}

// Mild steel in use but of no bars adds nothing to the section whatever Ec:
// 2.448 in^2 of strands at 175 ksi over 324 in^2 is -1.3222 ksi, where Es / 0
// x 0 made it NaN. With 3.16 in^2 of bars at 30000 / 500 it is over 324 +
// 59 x 3.16 = 510.44 in^2: -0.83927 ksi.
TEST(ConcreteDomains, MildSteelOfNoBarsLeavesTheConcreteAlone) {
  EXPECT_NEAR(prestressed_concrete_stress(2.448 * 175.0, 324.0, true, 30000.0, 0.0, 0.0), -1.32222, 1e-5);
  EXPECT_NEAR(prestressed_concrete_stress(2.448 * 175.0, 324.0, true, 30000.0, 500.0, 0.0), -1.32222, 1e-5);
  EXPECT_NEAR(prestressed_concrete_stress(2.448 * 175.0, 324.0, true, 30000.0, 500.0, 3.16), -0.83927, 1e-5);
}

}  // namespace
}  // namespace zandor::deck
