// The material curves against hand calculations from their formulas:
// unconfined concrete, the strand (tables and power formula), plain and
// strain-hardening steel, Mander's confined strength, the unit conversion
// of the confined curves, and which curves are shown.
#include "zandor/pre_editors/material_curves.h"

#include <gtest/gtest.h>

#include <cmath>

#include "curve_fixture.h"

namespace zandor::pre_editors {
namespace {

struct Point {
  int index;  // from 0
  double strain, stress;
};

void expect_points(const MaterialCurveTable& t, std::initializer_list<Point> points, double tolerance = 2e-4) {
  for (const Point& p : points) {
    SCOPED_TRACE(p.index);
    const auto k = static_cast<std::size_t>(p.index);
    EXPECT_NEAR(t.strain[k], p.strain, 1e-6 + 1e-5 * std::abs(p.strain));
    EXPECT_NEAR(t.stress[k], p.stress, tolerance * std::max(1.0, std::abs(p.stress)));
  }
}

MaterialInputs concrete_and_steel(double fc, double ec) {
  MaterialInputs in;
  in.fc = fc;
  in.ec = ec;
  return in;
}

// f'c 5, Ec 4000: e0 = 1.7 x 5 / 4000 = 0.002125; the parabola
// -0.85 f'c (2r - r^2) at r = 1, 6/7, ..., 2/7, then the tangent at e0/7.
TEST(MaterialCurves, UnconfinedConcrete) {
  MaterialCurveTables c;
  build_stress_strain_curves(concrete_and_steel(5.0, 4000.0), c);
  const MaterialCurveTable& t = c[0];
  ASSERT_EQ(t.points, 13);
  const double e0 = 0.002125;
  expect_points(t, {{0, -0.0038, -3.6125},
                    {1, -e0, -4.25},
                    {2, -e0 * 6 / 7, -4.25 * 48.0 / 49.0},
                    {6, -e0 * 2 / 7, -4.25 * (4.0 / 7 - 4.0 / 49)},
                    {7, -0.00030357, -1.2142857},
                    {8, 0.0, 0.0},
                    {9, 0.000131578, 0.526312},
                    {10, 0.0003, 0.175437},
                    {11, 0.002, 0.0},
                    {12, 0.003, 0.0}});
  for (int i = 1; i < t.points; ++i) EXPECT_LT(t.strain[i - 1], t.strain[i]);
}

TEST(MaterialCurves, NoConcreteGivesAZeroLine) {
  MaterialCurveTables c;
  build_stress_strain_curves(concrete_and_steel(0.0, 0.0), c);
  ASSERT_EQ(c[0].points, 2);
  expect_points(c[0], {{0, -1.0, 0.0}, {1, 1.0, 0.0}});
}

TEST(MaterialCurves, Strand) {
  MaterialInputs in;
  in.ksteel = {0, 1, 0, 0};
  in.es[1] = 28500.0;
  MaterialCurveTables c;
  // Any FSU but 250 and 270: e1 = 0.8871 x 269 / 28500 = 0.0083730,
  // stress FSU (1 - 0.0744407 / (e / e1 - 0.163399)) beyond it.
  in.fy[1] = 269.0;
  build_stress_strain_curves(in, c);
  ASSERT_EQ(c[2].points, 13);
  expect_points(c[2], {{6, 0.0, 0.0},
                       {7, 0.0083730, 238.63},
                       {8, 0.01, 249.58},
                       {12, 0.03, 263.14},
                       {0, -0.03, -263.14},
                       {5, -0.0083730, -238.63}});
  in.fy[1] = 270.0;
  build_stress_strain_curves(in, c);
  expect_points(c[2], {{7, 0.0086, 245.1}, {9, 0.0124, 262.59}, {12, 0.03, 268.26}, {1, -0.0256, -267.84}});
  in.fy[1] = 250.0;
  build_stress_strain_curves(in, c);
  expect_points(c[2], {{8, 0.0091, 222.52}, {12, 0.03, 241.667}});
}

TEST(MaterialCurves, MildSteelWithoutConfinementIsElasticPlastic) {
  MaterialInputs in;
  in.ksteel = {1, 0, 1, 0};
  in.fy = {60.0, 0.0, 50.0, 0.0};
  in.es = {29000.0, 0.0, 29000.0, 0.0};
  MaterialCurveTables c;
  build_stress_strain_curves(in, c);
  ASSERT_EQ(c[1].points, 4);
  expect_points(c[1], {{0, -0.09999, -60}, {1, -0.0020690, -60}, {2, 0.0020690, 60}, {3, 0.09999, 60}});
  expect_points(c[3], {{2, 50.0 / 29000.0, 50}});
  EXPECT_EQ(c[4].points, 0) << "tubular steel not included";
}

// Park's curve for fy 60, E 29000 (fy / fref = 1.5): esh = 5 ey =
// 0.0103448, esu = 0.12, m = 111.011; 68.13 at esh + rho / 16 by hand, 1.5 fy
// at esu.
TEST(MaterialCurves, MildSteelWithConfinementHardens) {
  MaterialInputs in;
  in.icon = 1;
  in.ksteel = {1, 0, 0, 0};
  in.fy[0] = 60.0;
  in.es[0] = 29000.0;
  MaterialCurveTables c;
  build_stress_strain_curves(in, c);
  const MaterialCurveTable& t = c[1];
  ASSERT_EQ(t.points, 29);
  const double rho = 0.12 - 0.0103448;
  expect_points(t, {{14, 0.0, 0.0},
                    {15, 0.0020690, 60.0},
                    {16, 0.0103448, 60.0},
                    {17, 0.0103448 + rho / 16, 68.13},
                    {28, 0.12, 90.0},
                    {0, -0.12, -90.0}});
  for (int i = 1; i < t.points; ++i) EXPECT_LT(t.strain[i - 1], t.strain[i]);
}

// f'cc = f'co (2.254 sqrt(1 + 7.94 pl / f'co) - 2 pl / f'co - 1.254) by hand:
// f'co 5, pl 0.5 give 7.82507 and ecc = 0.002 (1 + 5 x 0.565014).
TEST(MaterialCurves, ConfinedStrength) {
  const ConfinedStrength none = pre_confined_strength(5.0, 0.0);
  EXPECT_NEAR(none.fcc, 5.0, 1e-9);
  EXPECT_NEAR(none.ecc, 0.002, 1e-12);
  const ConfinedStrength c = pre_confined_strength(5.0, 0.5);
  EXPECT_NEAR(c.fcc, 7.82507, 1e-4);
  EXPECT_NEAR(c.ecc, 0.00765014, 1e-7);
  MaterialCurveTable t;
  pre_confined_concrete_curve(c.fcc, c.ecc, 0.6, 5.0, t);
  ASSERT_EQ(t.points, 15);
  // Reversed: ecu = 0.004 + 0.0207 x 0.6 first, the peak f'cc at ecc third,
  // then 0 and the tension end.
  EXPECT_NEAR(t.strain[0], -0.016420, 1e-7);
  EXPECT_NEAR(t.strain[2], -c.ecc, 1e-8);
  EXPECT_NEAR(t.stress[2], -c.fcc, 1e-4);
  EXPECT_EQ(t.strain[13], 0.0f);
  EXPECT_FLOAT_EQ(t.strain[14], 0.001f);
}

// A round section of diameter 24 in, cover to a 20 in layer of 8 #8 bars,
// spiral #4 at 3 in with fyh 60: the same section in kN and metres gives
// the same curve, stresses times 6894.76 kN/m2 per ksi.
TEST(MaterialCurves, ConfinedCurvesAreTheSameInMetreUnits) {
  MaterialInputs in;
  in.icon = 1;
  in.ispti = 1;
  in.fc = 5.0;
  in.ec = 4000.0;
  in.diameter = 24.0;
  in.ds = 20.0;
  in.as = 8 * 0.79;
  in.fyh = 60.0;
  in.spacing = 3.0;
  in.bar_diameter = 0.5;
  MaterialCurveTables inch;
  build_stress_strain_curves(in, inch);
  const double l = 1.0 / 39.3696, ksi = 39.3696 * 39.3696 / 0.22481;
  MaterialInputs m = in;
  m.units_code = UnitsOption::metric_m_kn;
  m.fc *= ksi;
  m.ec *= ksi;
  m.fyh *= ksi;
  m.diameter *= l;
  m.ds *= l;
  m.as *= l * l;
  m.spacing *= l;
  m.bar_diameter *= l;
  MaterialCurveTables metre;
  build_stress_strain_curves(m, metre);
  for (std::size_t k : {std::size_t{0}, std::size_t{5}}) {
    ASSERT_EQ(metre[k].points, 15);
    for (std::size_t i = 0; i < 15; ++i) {
      EXPECT_NEAR(metre[k].strain[i], inch[k].strain[i], 1e-6);
      EXPECT_NEAR(metre[k].stress[i], inch[k].stress[i] * ksi, 1e-3 * ksi);
    }
  }
  // The spiral raises the strength above f'c; the cover curve peaks at f'c.
  const float peak5 = *std::min_element(inch[5].stress.begin(), inch[5].stress.begin() + 15);
  EXPECT_LT(peak5, -5.0f);
}

class MaterialDisplay : public testing::CurveScreen {};

TEST_F(MaterialDisplay, TheAreaOfARoundSectionIsTheSameEveryTime) {
  pre_model::PropertyValues p;
  p.ktype = 1;
  p.bar_group_count = 2;
  p.bar_groups[0] = {0.79f, 20.0f, 0.0f, 0.0f, 0.0f, 8};
  p.bar_groups[1] = {0.6f, 16.0f, 0.0f, 0.0f, 0.0f, 4};
  const MaterialInputs a = material_inputs(p, UnitsOption::kips_inches);
  const MaterialInputs b = material_inputs(p, UnitsOption::kips_inches);
  EXPECT_NEAR(a.as, 8 * 0.79 + 4 * 0.6, 1e-5);
  EXPECT_EQ(a.as, b.as);
  EXPECT_FLOAT_EQ(a.ds, 20.0);
  // A standard prestressed square: 4n - 4 strands of the table's area.
  pre_model::PropertyValues s;
  s.ktype = 2;
  s.istnopt = 1;
  s.width = 30.0f;
  EXPECT_NEAR(material_inputs(s, UnitsOption::kips_inches).as, 4.676, 1e-5);
  s.width = 0.455f;
  EXPECT_NEAR(material_inputs(s, UnitsOption::metric_m_kn).as, 1.57936E-3, 1e-9);
}

TEST_F(MaterialDisplay, WhichCurvesAreShownAndUnderWhichTitles) {
  struct Case {
    int icon;
    std::vector<std::string> seconds;
  };
  const Case cases[] = {
      {0, {"for Concrete", "for Mild Steel", "for Tubular Steel"}},
      {1, {"Unconfined (Cover) Concrete", "Confined (Spiral) Concrete", "for Mild Steel", "for Tubular Steel"}},
      {2, {"Confined (Spiral) Concrete", "Confined (Shell) Concrete", "for Mild Steel"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.icon);
    p_.clear_log();
    MaterialInputs in;
    in.icon = c.icon;
    in.fc = 5.0;
    in.ec = 4000.0;
    in.diameter = 24.0;
    in.shell = 0.25;
    in.ds = 20.0;
    in.as = 6.32;
    in.fyh = 60.0;
    in.spacing = 3.0;
    in.bar_diameter = 0.5;
    in.ksteel = {1, 0, 0, 1};
    in.fy = {60.0, 0.0, 0.0, 36.0};
    in.es = {29000.0, 0.0, 0.0, 29000.0};
    for (std::size_t k = 0; k < c.seconds.size(); ++k) graph_done(false);
    MaterialCurveTables curves;
    draw_stress_strain_curve(g_, in, curves);
    EXPECT_EQ(p_.script_left(), 0u);
    const auto graphs = testing::traced(p_, "curve graph");
    ASSERT_EQ(graphs.size(), c.seconds.size());
    for (std::size_t k = 0; k < graphs.size(); ++k)
      EXPECT_NE(graphs[k].find(c.seconds[k]), std::string::npos) << graphs[k];
  }
}

TEST_F(MaterialDisplay, EveryPointOfACurveIsMarkedAndLabelledInsideItsFrame) {
  // The standard concrete (f'c 5, Ec 4000) reaches its end points and its
  // peak at the edges of its range, and the elastic-plastic steel has all
  // four of its points at the corners: each must stay in the frame, marked
  // and labelled, and the curve must fill the frame.
  MaterialInputs in;
  in.fc = 5.0;
  in.ec = 4000.0;
  in.ksteel = {1, 0, 0, 0};
  in.fy = {60.0, 0.0, 0.0, 0.0};
  in.es = {29000.0, 0.0, 0.0, 0.0};
  MaterialCurveTables curves;
  build_stress_strain_curves(in, curves);
  const toolkit::CellRect a = curve_plot_area(g_);
  const int ink = index_of(g_.roles.dialog_text), curve = index_of(g_.roles.drawing2);
  const int fx1 = toolkit::world_to_device_x(g_, a.x1), fx2 = toolkit::world_to_device_x(g_, a.x2);
  const int fy1 = toolkit::world_to_device_y(g_, a.top), fy2 = toolkit::world_to_device_y(g_, a.bottom);
  for (std::size_t k : {std::size_t{0}, std::size_t{1}}) {
    SCOPED_TRACE(k == 0 ? "concrete" : "mild steel");
    MaterialCurveTable& t = curves[k];
    ASSERT_GE(t.points, 4);
    p_.clear_log();
    // The graph waits for "Done"; the picture is read when it asks again.
    int n = t.points;
    EXPECT_THROW(edit_curve_graphic(g_, std::span<float>(t.strain.data(), static_cast<std::size_t>(n)),
                                    std::span<float>(t.stress.data(), static_cast<std::size_t>(n)), n,
                                    {"Stress-Strain", "for the test", "Strain", "Stress"}, false, nullptr,
                                    UnitsOption::kips_inches),
                 platform::InputExhausted);
    int labels = 0;
    for (const auto& e : p_.log()) {
      if (e.kind != platform::LogKind::text) continue;
      const int number = std::atoi(e.text.c_str());
      if (number < 1 || number > t.points || e.text.size() != 2) continue;
      ++labels;
      SCOPED_TRACE(e.text);
      // The pen stands at the top of the capitals, which fill the upper half
      // of the font's cell.
      const float x = static_cast<float>(e.world_x), top = static_cast<float>(e.world_y);
      const float right = x + 2.0f * g_.layout.char_width, y = top - 0.5f * g_.font.font_height;
      EXPECT_GE(x, a.x1);
      EXPECT_LE(right, a.x2);
      EXPECT_GE(y, a.bottom);
      EXPECT_LE(top, a.top);
      // Still there after the frame was cleared round the panel.
      const auto drawn = pixel_box(ink, toolkit::world_to_device_x(g_, x), toolkit::world_to_device_y(g_, top),
                                   toolkit::world_to_device_x(g_, right), toolkit::world_to_device_y(g_, y));
      EXPECT_GE(drawn.x2, drawn.x1) << "label erased";
    }
    EXPECT_EQ(labels, t.points);
    // The curve and its markers: inside the frame's outline and filling it.
    const auto box = pixel_box(curve, fx1 + 1, fy1 + 1, fx2 - 1, fy2 - 1);
    ASSERT_GE(box.x2, box.x1);
    EXPECT_GT(box.x1, fx1 + 1);
    EXPECT_LT(box.x2, fx2 - 1);
    EXPECT_GT(box.y1, fy1 + 1);
    EXPECT_LT(box.y2, fy2 - 1);
    EXPECT_GE(box.width(), 0.8f * static_cast<float>(fx2 - fx1));
    EXPECT_GE(box.height(), 0.8f * static_cast<float>(fy2 - fy1));
  }
}

}  // namespace
}  // namespace zandor::pre_editors
