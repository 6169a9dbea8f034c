// The report's units table against the definitions of the units: the
// international yard and pound (1959): 1 ft = 0.3048 m, 1 in = 0.0254 m,
// 1 lb = 0.45359237 kg; 1 kip = 1000 lb.
#include "zandor/common/report_units.h"

#include <gtest/gtest.h>

#include <string>

namespace zandor::common {
namespace {

constexpr double ft_m = 0.3048;
constexpr double in_m = 0.0254;
constexpr double lb_per_kip = 1000.0;

TEST(ReportUnits, FactorsOfEnglishMixedFollowTheUnitDefinitions) {
  const double in_per_ft = ft_m / in_m;
  const double in2_per_ft2 = in_per_ft * in_per_ft;
  const double in3_per_ft3 = in2_per_ft2 * in_per_ft;
  const ReportUnits& u = report_units(UnitsOption::english_mixed);
  struct Case {
    const char* what;
    double factor;
    double expected;
  } cases[] = {
      {"inches per foot", u.length_scale, in_per_ft},
      {"kip-inches per kip-foot", u.moment_scale, in_per_ft},
      {"psf per ksi: 1000 lb per kip, 144 in^2 per ft^2", u.pressure, lb_per_kip * in2_per_ft2},
      {"ksf per ksi", u.membrane_stress, in2_per_ft2},
      {"pcf per kip/in^3: 1000 lb per kip, 1728 in^3 per ft^3", u.unit_weight, lb_per_kip * in3_per_ft3},
      {"lb/ft per kip/in", u.line_load, lb_per_kip * in_per_ft},
      {"lb/in^3 per kip/in^3", u.subgrade_modulus, lb_per_kip},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(c.factor, c.expected, 1e-9 * c.expected);
  }
}

TEST(ReportUnits, OptionsThatPrintAsTheyComputeConvertNothing) {
  for (UnitsOption units : {UnitsOption::kips_inches, UnitsOption::metric_m_kn, UnitsOption::metric_mm_kn}) {
    SCOPED_TRACE(static_cast<int>(units));
    const ReportUnits& u = report_units(units);
    for (double f : {u.length_scale, u.moment_scale, u.pressure, u.membrane_stress, u.unit_weight, u.line_load,
                     u.subgrade_modulus}) {
      EXPECT_EQ(f, 1.0);
    }
  }
}

// Each option's labels name the units it computes in, or for option 3 the
// units the value is printed back in: force in kips or kilonewtons, lengths
// in inches, metres, millimetres or feet, moments as force times length.
TEST(ReportUnits, LabelsNameTheUnitsOfEachOption) {
  struct Case {
    UnitsOption units;
    const char* force;
    const char* moment;
    const char* long_length;
    const char* length;
    const char* area;
    const char* inertia;
    const char* modulus;
    const char* line_load;
  } cases[] = {
      {UnitsOption::kips_inches, "Kips", "Kip-in", "in", "in", "in^2", "in^4", "KSI", " K/in"},
      {UnitsOption::metric_m_kn, "kN", "kN-M", "M", "M", "M^2", "M^4", "KPa", " KN/M"},
      {UnitsOption::metric_mm_kn, "kN", "kN-mm", "mm", "mm", "mm^2", "mm^4", "kN/mm^2", " Kn/mm"},
      // Option 3: moments and long lengths printed back in feet, sections as computed.
      {UnitsOption::english_mixed, "Kips", "Kip-ft", "ft", "in", "in^2", "in^4", "KSI", " lb/ft"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.units));
    const ReportUnits& u = report_units(c.units);
    EXPECT_STREQ(u.force, c.force);
    EXPECT_STREQ(u.moment, c.moment);
    EXPECT_STREQ(u.long_length, c.long_length);
    EXPECT_STREQ(u.length, c.length);
    EXPECT_STREQ(u.area, c.area);
    EXPECT_STREQ(u.inertia, c.inertia);
    EXPECT_STREQ(u.modulus, c.modulus);
    EXPECT_STREQ(u.wall_line_load, c.line_load);
    ASSERT_NE(u.stiffness, nullptr);  // the last label: no row is short of one
    // The spelt variants say the same unit.
    EXPECT_EQ(std::string(u.moment_paren), "(" + std::string(u.moment) + ")");
    EXPECT_EQ(std::string(u.force_paren), "(" + std::string(u.force) + ")");
    EXPECT_EQ(std::string(u.area_spaced), " (" + std::string(u.area) + ")");
    EXPECT_EQ(std::string(u.inertia_spaced), " (" + std::string(u.inertia) + ")");
  }
}

TEST(ReportUnits, OptionThreeComputesInKipsAndInches) {
  EXPECT_EQ(computing_units(UnitsOption::english_mixed), UnitsOption::kips_inches);
  for (UnitsOption units : {UnitsOption::kips_inches, UnitsOption::metric_m_kn, UnitsOption::metric_mm_kn}) {
    EXPECT_EQ(computing_units(units), units);
  }
  const ReportUnits& computed = report_units(computing_units(UnitsOption::english_mixed));
  EXPECT_STREQ(computed.moment, "Kip-in");
  EXPECT_STREQ(computed.length_spaced, " (in)");
}

}  // namespace
}  // namespace zandor::common
