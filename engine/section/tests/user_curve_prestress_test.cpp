// A prestressed rectangle of user curves (M=2): the concrete's modulus is
// its curve's slope at zero strain, and the mild bars join the transformed
// section at Es / Ec. A curve flat or falling there gives no section to
// transform: the run stops naming the curve, where it took the stress under
// the prestress as -0 and the section as not prestressed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "zandor/section/testing/input_testing.h"

namespace zandor::section {
namespace {

using model::UnitsOption;
using testing::Harness;
using Lines = std::vector<std::string>;

// An 18 in square (324 in^2), four mild bars of 0.79 in^2 (3.16 in^2) at
// (6, 6) across to (6, -6) and sixteen strands of 0.153 in^2 (2.448 in^2)
// at 175 ksi, P = 428.4 kips; bars of 60 ksi yielding at 0.002 (Es =
// 30000), strands to 270 ksi. The concrete curves, in ksi:
//   rising:  -0.6, -0.85, -0.5, 0 at -0.004, -0.002, -0.001, 0: Ec = 500;
//   flat:    -0.6, -0.85, 0, 0 at -0.004, -0.002, -0.0005, 0: Ec = 0;
//   falling: -0.6, -0.85, 0.1, 0 at -0.004, -0.002, -0.001, 0: Ec = -100.
// By hand, with the bars: 324 + (30000 / 500 - 1) 3.16 = 510.44 in^2 and
// sigma = -428.4 / 510.44 = -0.83927 ksi, on the segment from (-0.001,
// -0.5) to (-0.002, -0.85): strain -0.001 - 0.33927 / 350 = -0.0019693.
// Without bars (the mild steel in use, none laid) sigma = -428.4 / 324 =
// -1.3222 ksi, past the peak of 0.85: beyond the curve, whatever its slope.
TEST(UserCurvePrestress, TheTransformedSectionTakesTheCurvesSlopeAtZeroStrain) {
  struct Option {
    UnitsOption units;
    double ksi, inch;  // a ksi and an inch in the option's units
  };
  const Option options[] = {{UnitsOption::kips_inches, 1.0, 1.0},
                            {UnitsOption::metric_m_kn, 6894.757293168361, 0.0254},
                            {UnitsOption::metric_mm_kn, 0.006894757293168361, 25.4},
                            {UnitsOption::english_mixed, 1.0, 1.0}};
  const char* modulus = " *** ERROR - THE CONCRETE MODULUS MUST BE POSITIVE WHEN MILD BARS SHARE THE PRESTRESS";
  const char* beyond = " *** ERROR - THE CONCRETE STRESS UNDER THE PRESTRESS LIES BEYOND THE CONCRETE CURVE";
  struct Case {
    const char* what;
    std::vector<double> stresses, strains;  // the concrete curve, ksi
    bool bars;                              // the mild bars laid
    const char* stop;                       // the stop's first line; none: the group reads
    double value;  // without a stop, sigma (ksi); with one, the value its second line gives (ksi)
  };
  const Case cases[] = {
      {"rising, with bars", {-0.6, -0.85, -0.5, 0.0}, {-0.004, -0.002, -0.001, 0.0}, true, nullptr, -428.4 / 510.44},
      {"flat, with bars", {-0.6, -0.85, 0.0, 0.0}, {-0.004, -0.002, -0.0005, 0.0}, true, modulus, 0.0},
      {"falling, with bars", {-0.6, -0.85, 0.1, 0.0}, {-0.004, -0.002, -0.001, 0.0}, true, modulus, -100.0},
      {"rising, no bars", {-0.6, -0.85, -0.5, 0.0}, {-0.004, -0.002, -0.001, 0.0}, false, beyond, -428.4 / 324.0},
      {"flat, no bars", {-0.6, -0.85, 0.0, 0.0}, {-0.004, -0.002, -0.0005, 0.0}, false, beyond, -428.4 / 324.0},
  };
  for (const Option& o : options) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", units option " + std::to_string(static_cast<int>(o.units)));
      const double k = o.ksi, l = o.inch;
      std::ostringstream t;
      t.precision(12);
      t << "K=2 L=30 M=2 S=1,1,0,0 I=0\nNC=4";
      for (const double y : c.stresses) t << "," << y * k;
      t << "\n";
      for (const double x : c.strains) t << x << " ";
      t << "\nS1=4," << -60.0 * k << "," << -60.0 * k << "," << 60.0 * k << "," << 60.0 * k
        << "\n-0.1 -0.002 0.002 0.1 Y=0.002\n"
        << "S2=3,0," << 240.0 * k << "," << 270.0 * k << "\n0 0.0085 0.03\n"
        << "W=" << 18.0 * l << " N=2\nNG=" << (c.bars ? 2 : 1) << " HPI=0\n";
      if (c.bars) t << 0.79 * l * l << " " << 6.0 * l << " " << 6.0 * l << " 0 N=4 D=2\n";
      t << 0.153 * l * l << " " << -6.0 * l << " " << -6.0 * l << " " << 175.0 * k << " N=16 D=2\nX=77\n";
      Harness h(t.str(), o.units);
      if (c.stop == nullptr) {
        ASSERT_NO_THROW(h.read());
        EXPECT_EQ(h.next_marker(), 77);
        EXPECT_NEAR(h.s.ec(), 500.0 * k, 1e-9 * k);
        EXPECT_NEAR(h.s.materials.concrete_prestress, c.value * k, 1e-5 * k);
        EXPECT_NEAR(h.s.materials.concrete_prestrain, -0.001 - (428.4 / 510.44 - 0.5) / 350.0, 1e-9);
        continue;
      }
      EXPECT_THROW(h.read(), RunStop);
      const Lines screen = h.out.screen_lines();
      const auto first = std::find_if(screen.begin(), screen.end(),
                                      [](const std::string& x) { return x.starts_with(" *** ERROR"); });
      ASSERT_NE(first, screen.end());
      EXPECT_EQ(*first, c.stop);
      ASSERT_NE(first + 1, screen.end());
      const std::string value = (first + 1)->substr((first + 1)->rfind('=') + 1);
      EXPECT_NEAR(std::stod(value), c.value * k, 6e-4 * std::abs(c.value * k) + 1e-12) << *(first + 1);  // four digits printed
    }
  }
}

}  // namespace
}  // namespace zandor::section
