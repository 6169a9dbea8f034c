/*
 * Tests the section tables: the torsion constant of a rectangle, the area and diameter of each
 * reinforcing bar size in each units option, and the H-pile shapes. H-pile shapes are either
 * standard ones found by depth and unit weight or a user shape computed from its own dimensions.
 * Each table of cases runs under SCOPED_TRACE so a failure names its case. Sizes or shapes missing
 * from the tables must stop the run, and expect_stop captures the exact lines written to the
 * diagnostic sink.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "zandor/section/testing/section_testing.h"
#include "zandor/section/tables.h"

namespace zandor::section {
namespace {

using model::UnitsOption;
using testing::CapturedIo;
using testing::expect_stop;

TEST(RectTorsionConstant, SquareAndSlenderRectangle) {
  struct Case {
    const char* what;
    double a, b, expected, tol;
    const char* source;
  };
  // Each expected value is beta times the long side times the short side cubed: the square gives
  // 0.14080 x 12 x 12^3 = 0.14080 x 20736, and at b/a = 8 beta is 1/3, so 48 x 6^3 / 3 = 3456.
  const Case cases[] = {
      {"square: beta(1) = 0.14080", 12.0, 12.0, 0.14080 * 20736.0, 0.01,
       "Timoshenko and Goodier, Theory of Elasticity, table for beta at b/a = 1: 0.141"},
      {"6 x 48, r = 8 takes 1/3", 6.0, 48.0, 3455.99, 0.01, "0.333333 x 48 x 6^3"},
      {"sides in either order", 48.0, 6.0, 3455.99, 0.01, "symmetric in a and b"},
      {"r = 2", 10.0, 20.0, 0.229 * 20.0 * 1000.0, 0.01 * 0.229 * 20000.0,
       "Timoshenko: beta = 0.229 at b/a = 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(rect_torsion_constant(c.a, c.b), c.expected, c.tol) << c.source;
  }
}

TEST(BarProperties, SizesAndUnits) {
  struct Case {
    const char* what;
    int size;
    UnitsOption units;
    double area, diameter;
  };
  // The metric rows are the inch values converted: 1.00 in^2 x 645.16 = 645.16 mm^2 and 1.128 in x
  // 25.4 = 28.6512 mm, or 0.00064516 m^2 and 0.0286512 m.
  const Case cases[] = {
      {"#3", 3, UnitsOption::kips_inches, 0.11, 0.375},
      {"#9 in inches", 9, UnitsOption::kips_inches, 1.00, 1.128},
      {"#9 in millimetres", 9, UnitsOption::metric_mm_kn, 645.16, 28.6512},
      {"#9 in metres", 9, UnitsOption::metric_m_kn, 0.00064516, 0.0286512},
      {"#9 in English mixed computes in inches", 9, UnitsOption::english_mixed, 1.00, 1.128},
      {"#14", 14, UnitsOption::kips_inches, 2.25, 1.693},
      {"#18", 18, UnitsOption::kips_inches, 4.00, 2.257},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CapturedIo io;
    const BarProperties p = bar_properties(c.size, c.units, io.sink);
    // The tolerance is relative (1e-9) for values above 1.0 and absolute 1e-9 below, which covers
    // the small metre areas.
    EXPECT_NEAR(p.area, c.area, 1e-9 * std::max(1.0, c.area));
    EXPECT_NEAR(p.diameter, c.diameter, 1e-9 * std::max(1.0, c.diameter));
  }
}

TEST(BarProperties, SizeNotInTableStops) {
  // Size 12 falls in the gap between 11 and 14, 2 lies below the smallest size and 19 above the
  // largest.
  for (int size : {12, 2, 19}) {
    SCOPED_TRACE(size);
    const auto lines = expect_stop([size](DiagnosticSink& sink) {
      bar_properties(size, UnitsOption::kips_inches, sink);
    });
    // The size is right-justified in three columns: "WAS  2" but "WAS 12".
    const std::vector<std::string> expected{" *** - ERROR BAR SIZE SHOUD BE 3 THRU 11,14 OR 18",
                                            "      BAR SIZE INPUT WAS" +
                                                std::string(size < 10 ? "  " : " ") +
                                                std::to_string(size)};
    EXPECT_EQ(lines, expected);
  }
}

TEST(HPileProperties, StandardShapes) {
  // AISC Manual, HP shapes; d, tw, bf, tf in inches, A in in^2, I and J in in^4.
  struct Case {
    const char* what;
    int depth, weight;
    UnitsOption units;
    HPileShape expected;
  };
  const double m4 = std::pow(0.0254, 4);
  const Case cases[] = {
      {"HP14x117", 14, 117, UnitsOption::kips_inches,
       {34.4, 14.21, 0.805, 14.885, 0.805, 1220, 443, 8.02}},
      {"HP12x74: flange thicker than web", 12, 74, UnitsOption::kips_inches,
       {21.8, 12.13, 0.605, 12.215, 0.610, 569, 186, 2.98}},
      {"HP10x42", 10, 42, UnitsOption::kips_inches,
       {12.4, 9.70, 0.415, 10.075, 0.420, 210, 71.7, 0.81}},
      {"HP8x36", 8, 36, UnitsOption::kips_inches,
       {10.6, 8.02, 0.445, 8.155, 0.445, 119, 40.3, 0.77}},
      {"HP14x117 English mixed", 14, 117, UnitsOption::english_mixed,
       {34.4, 14.21, 0.805, 14.885, 0.805, 1220, 443, 8.02}},
      {"HP14x117 in metres", 14, 117, UnitsOption::metric_m_kn,
       {34.4 * 0.00064516, 14.21 * 0.0254, 0.805 * 0.0254, 14.885 * 0.0254, 0.805 * 0.0254,
        1220 * m4, 443 * m4, 8.02 * m4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CapturedIo io;
    // A first argument of 1 with an empty given shape takes the standard shape for the depth and
    // weight.
    const HPileShape h = hpile_properties(1, c.depth, c.weight, HPileShape{}, c.units, io.sink);
    const HPileShape& e = c.expected;
    for (auto [got, want] : {std::pair{h.a, e.a}, {h.d, e.d}, {h.tw, e.tw}, {h.bf, e.bf},
                             {h.tf, e.tf}, {h.is, e.is}, {h.iw, e.iw}, {h.j, e.j}}) {
      EXPECT_NEAR(got, want, 1e-12 * std::max(1.0, std::abs(want)));
    }
  }
}

TEST(HPileProperties, UserShapeFromItsDimensions) {
  CapturedIo io;
  HPileShape given;
  given.d = 14.0;
  given.bf = 14.0;
  given.tf = 0.75;
  given.tw = 0.75;
  // The web height is 14 - 2 x 0.75 = 12.5, and the gaps beside it are 14 - 0.75 = 13.25 wide.
  // These dimensions are given in the metric option but come back unconverted.
  const HPileShape h = hpile_properties(0, 0, 0, given, UnitsOption::metric_mm_kn, io.sink);
  EXPECT_DOUBLE_EQ(h.a, 30.375);  // 2 x 14 x 0.75 + 12.5 x 0.75
  // Strong axis: the enclosing rectangle less the two open sides.
  EXPECT_NEAR(h.is, (14.0 * std::pow(14.0, 3) - 13.25 * std::pow(12.5, 3)) / 12.0, 1e-9);
  // Weak axis: two flanges on edge plus the web on its side.
  EXPECT_NEAR(h.iw, 2.0 * 0.75 * std::pow(14.0, 3) / 12.0 + 12.5 * std::pow(0.75, 3) / 12.0,
              1e-9);
  // Thin-walled open section: sum of b t^3 / 3.
  EXPECT_NEAR(h.j, (2.0 * 14.0 + 12.5) * std::pow(0.75, 3) / 3.0, 1e-9);
  EXPECT_EQ(h.d, 14.0);  // no conversion of given dimensions
}

TEST(HPileProperties, ShapeNotInTableStops) {
  const auto lines = expect_stop([](DiagnosticSink& sink) {
    // Depth 14 exists in the table, but weight 118 does not; 117 does.
    hpile_properties(1, 14, 118, HPileShape{}, UnitsOption::kips_inches, sink);
  });
  // The depth and weight print in four-column fields with no space before the second label.
  const std::vector<std::string> expected{" *** - ERROR - SECTION INPUT NOT STANDARD H-PILE",
                                          " INPUT VALUE OF DEPTH =  14INPUT UNIT WEIGHT=  118"};
  EXPECT_EQ(lines, expected);
}

}  // namespace
}  // namespace zandor::section
