/*
 * Checks three report blocks: the p-y multiplier table computed for a pile group, that table's
 * heading repeated across a page break, and the half-space coupling echo for each soil interaction
 * mode. Each test opens a page in a CapturedIo report, prints the block, and compares the text
 * after the page heading in full, so spacing and number formats count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zandor/common/testing/report_testing.h"
#include "zandor/report/py_multiplier_report.h"
#include "zandor/report/soil_coupling_echo.h"
#include "zandor/soil/py_multipliers.h"

namespace zandor::report {
namespace {

using model::SoilInteractionMode;
using model::UnitsOption;

// The report body after the heading of the first page (its line and a blank one).
std::string body(const std::string& text) { return text.substr(text.find("\n\n") + 2); }

TEST(PyMultiplierReport, ThreeByThreeGroupMovingInPlusX) {
  // A 3 by 3 grid whose table lists eight piles; the row multipliers 0.8, 0.4 and 0.3 apply along
  // X, pile 5 takes 0.3, and every Y multiplier prints as 1.
  const soil::PresenceGrid g = soil::presence_grid(3, 3, std::vector<int>{2, 2});
  const std::vector<double> rows = {0.8, 0.4, 0.3};
  CapturedIo io;
  io.report.new_page();
  // The same multiplier list serves both directions; values print in E format with three digits.
  print_py_multipliers(io.report, soil::apply_py_multipliers(g, rows, rows, 0.05, 0.0, UnitsOption::kips_inches));
  const std::string expected =
      " PY MULTIPLIERS APPLIED TO PILE GROUP\n"
      "\n"
      "         PILE#      X-PYM      Y-PYM\n"
      "            1  0.800E+00  0.100E+01\n"
      "            2  0.400E+00  0.100E+01\n"
      "            3  0.300E+00  0.100E+01\n"
      "            4  0.800E+00  0.100E+01\n"
      "            5  0.300E+00  0.100E+01\n"
      "            6  0.800E+00  0.100E+01\n"
      "            7  0.400E+00  0.100E+01\n"
      "            8  0.300E+00  0.100E+01\n";
  EXPECT_EQ(body(io.report_text.str()), expected);
}

TEST(PyMultiplierReport, APageBreakRepeatsTheHeading) {
  CapturedIo io;
  io.report.new_page();
  while (io.report.lines_used() < 62) io.report.text("x");
  print_py_multipliers(io.report, std::vector<soil::PyMultiplier>(3));
  const std::string text = io.report_text.str();
  const auto second = text.find(" PY MULTIPLIERS", text.find(" PY MULTIPLIERS") + 1);
  ASSERT_NE(second, std::string::npos);
  // The repeated column heading is followed by pile 2, so the heading and pile 1 fit on page 1.
  EXPECT_NE(text.find("         PILE#      X-PYM      Y-PYM\n            2", second), std::string::npos) << text;
  EXPECT_EQ(io.report.page_number(), 2);
}

TEST(SoilCouplingEcho, HalfspaceValuesAndTheFirstStageTolerances) {
  // GS = ES / 2.7 = 29629.630, the elastic relation E / (2(1 + nu)) with nu = 0.35.
  const soil::HalfspaceSoil h{80000.0, 80000.0 / 2.7, 0.35};
  const analysis::ConvergenceTolerances t{0.5, 15.0, 5.0, 150.0};
  struct Case {
    SoilInteractionMode mode;
    UnitsOption units;
    std::string lines;
  };
  const std::string halfspace_kn =
      "    HALF-SPACE SOIL MODULUS (MEAN AT PILES)  ES =    80000.000     KPa\n"
      "    HALF-SPACE SHEAR MODULUS                GS =    29629.630     KPa\n"
      "    HALF-SPACE POISSON'S RATIO            NUS =  0.350\n";
  // Only the two-stage mode adds the first-stage tolerance lines, and the nonlinear modes print
  // nothing at all.
  const Case cases[] = {
      {SoilInteractionMode::halfspace_linear, UnitsOption::metric_m_kn, halfspace_kn},
      {SoilInteractionMode::halfspace_two_stage, UnitsOption::metric_m_kn,
       halfspace_kn +
           "    FIRST-STAGE TOLERANCE (10 x TOLER)         =    5.0000000     kN\n"
           "    FIRST-STAGE MOMENT TOLERANCE               =    150.00000     kN-M\n"},
      {SoilInteractionMode::nonlinear_multipliers, UnitsOption::metric_m_kn, ""},
      {SoilInteractionMode::nonlinear_no_multipliers, UnitsOption::kips_inches, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    CapturedIo io;
    io.report.new_page();
    print_soil_coupling(io.report, c.units, c.mode, h, t);
    EXPECT_EQ(body(io.report_text.str()), c.lines);
  }
}

}  // namespace
}  // namespace zandor::report
