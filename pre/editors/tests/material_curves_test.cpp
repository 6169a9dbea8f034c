// The material curves against hand calculations from their formulas:
// unconfined concrete, the strand (tables and power formula), plain and
// strain-hardening steel, Mander's confined strength, the unit conversion
// of the confined curves, and which curves are shown.
#include "zandor/pre_editors/material_curves.h"

#include <gtest/gtest.h>

#include <algorithm>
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
  // Any FSU but 250 and 270: the run's fit, epy = 0.8871 x 269 / 28500 =
  // 0.0083730 at 0.8871 FSU = 238.63, then FSU (1 - 0.1 / (e / epy - 0.1)):
  // 244.418 at 0.01 and 261.277 at 0.03.
  in.fy[1] = 269.0;
  build_stress_strain_curves(in, c);
  ASSERT_EQ(c[2].points, 13);
  expect_points(c[2], {{6, 0.0, 0.0},
                       {7, 0.0083730, 238.63},
                       {8, 0.01, 244.418},
                       {12, 0.03, 261.277},
                       {0, -0.03, -261.277},
                       {5, -0.0083730, -238.63}});
  in.fy[1] = 270.0;
  build_stress_strain_curves(in, c);
  expect_points(c[2], {{7, 0.0086, 245.1}, {9, 0.0124, 262.59}, {12, 0.03, 268.26}, {1, -0.0256, -267.84}});
  in.fy[1] = 250.0;
  build_stress_strain_curves(in, c);
  expect_points(c[2], {{8, 0.0091, 222.52}, {12, 0.03, 241.667}});
}

// The drawn strand of 250 or 270 ksi in kN-m and kN-mm: the table's points
// (ksi) in the option's stress unit, as 6.894757 kPa per psi converts them
// (the run's factor lies 3.0E-5 from it), E 20,000 ksi (on which the fit
// would fold); a metric strength of 270 as typed is no grade.
TEST(MaterialCurves, StrandTablesInTheMetricOptions) {
  const struct {
    UnitsOption units;
    double per_ksi;
  } options[] = {{UnitsOption::metric_m_kn, 6894.757}, {UnitsOption::metric_mm_kn, 6.894757e-3}};
  for (const auto& o : options) {
    SCOPED_TRACE(static_cast<int>(o.units));
    MaterialInputs in;
    in.units_code = o.units;
    in.ksteel = {0, 1, 0, 0};
    in.es[1] = 20000.0 * o.per_ksi;
    MaterialCurveTables c;
    in.fy[1] = 270.0 * o.per_ksi;
    build_stress_strain_curves(in, c);
    ASSERT_EQ(c[2].points, 13);
    expect_points(c[2],
                  {{7, 0.0086, 245.1 * o.per_ksi}, {9, 0.0124, 262.59 * o.per_ksi}, {1, -0.0256, -267.84 * o.per_ksi}});
    in.fy[1] = 250.0 * o.per_ksi;
    build_stress_strain_curves(in, c);
    expect_points(c[2], {{8, 0.0091, 222.52 * o.per_ksi}, {12, 0.03, 241.667 * o.per_ksi}});
  }
  // 270 kN/mm^2 is no strand grade: the fit, its yield point at 0.8871 x 270.
  MaterialInputs in;
  in.units_code = UnitsOption::metric_mm_kn;
  in.ksteel = {0, 1, 0, 0};
  in.es[1] = 196500.0;
  in.fy[1] = 270.0;
  MaterialCurveTables c;
  build_stress_strain_curves(in, c);
  expect_points(c[2], {{7, 0.8871 * 270.0 / 196500.0, 0.8871 * 270.0}});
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
  // Past fy = 68.9 ksi the fit's plateau would end before the yield: the
  // run starts hardening at ey. fy 80: ey = esh = 0.00275862, esu =
  // 0.18 + 3 esh - (0.04 + 2 esh) 2 = 0.0972414, 90.1346 at esh + p / 16.
  in.fy[0] = 80.0;
  build_stress_strain_curves(in, c);
  expect_points(t, {{15, 0.00275862, 80.0}, {16, 0.00275862, 80.0}, {17, 0.00275862 + 0.0944828 / 16, 90.1346},
                    {28, 0.0972414, 120.0}, {13, -0.00275862, -80.0}});
  for (int i = 1; i < t.points; ++i) EXPECT_LE(t.strain[i - 1], t.strain[i]);
}

// A 36 in column as its property set holds it: f'c 4, eight #9 bars (8.0
// in^2) on a 30 in first layer, four 0.6 in^2 strands (prestress 150 ksi)
// on a 24 in layer, a #4 bar (0.5 in) at a 3 in pitch, fyh 60. The run's
// confinement counts the first layer's circle and the mild bars alone.
pre_model::PropertyValues confined_set(int ispti) {
  pre_model::PropertyValues p;
  p.ktype = 1;
  p.matopt = 1;
  p.icon = 1;
  p.ispti = ispti;
  p.width = 36.0f;
  p.concrete = {4.0f, 3605.0f};
  p.steel[0] = {60.0f, 0.0f, 0.0f, 0.0f};
  p.steel[1] = {29000.0f, 0.0f, 0.0f, 0.0f};
  p.ksteel = {1, 0, 0, 0};
  p.bar_group_count = 2;
  p.bar_groups[0] = {1.0f, 30.0f, 0.0f, 0.0f, 0.0f, 8};
  p.bar_groups[1] = {0.6f, 24.0f, 0.0f, 150.0f, 0.0f, 4};
  p.confinement_yield = 60.0f;
  p.confinement_spacing = 3.0f;
  p.confinement_bar_diameter = 0.5f;
  return p;
}

// The drawn core curve is Mander's for the run's exponents, by hand (pi =
// 3.1415926535): rho_cc = 4 x 8 / (pi 30^2) = 0.0113177, rho_s = pi 0.5^2
// / (30 x 3) = 0.00872665, q = 1 - (3 - 0.5) / 60; a spiral's ke = q / (1 -
// rho_cc) (eq. 15), hoops' q^2 / (1 - rho_cc) (eq. 14); fl = 0.5 ke rho_s
// fyh, f'cc = f'c (-1.254 + 2.254 sqrt(1 + 7.94 fl / f'c) - 2 fl / f'c),
// ecc = 0.002 (1 + 5 (f'cc / f'c - 1)), ecu = 0.004 + 0.0207 rho_s fyh =
// 0.0148385, Popovics' stress f'cc x r / (r - 1 + x^r), x = e / ecc, r = Ec
// / (Ec - f'cc / ecc), Ec = 60200 sqrt(4000) / 1000. The cover is f'c's own
// curve, 3.99910 at 0.00196 (r = 2.10657). The exponents the other way
// round would draw the hoops' curve for a spiral.
TEST(MaterialCurves, TheDrawnConfinedCurveIsManderCurveTheRunUses) {
  struct Case {
    const char* what;
    int ispti;
    double fcc, ecc, f_ecu, e_07, f_07;
  };
  const Case cases[] = {
      {"spiral", 1, 5.53245658, 0.00583114144, 4.93266825, 0.00408179901, 5.40820030},
      {"hoops", 2, 5.47617487, 0.00569043717, 4.84486370, 0.00398330602, 5.35097033},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const MaterialInputs in = material_inputs(confined_set(c.ispti), UnitsOption::kips_inches);
    ASSERT_TRUE(in.circle.has_value());
    EXPECT_NEAR(in.circle->mild_area, 8.0, 1e-12);
    EXPECT_EQ(in.circle->first_circle, 30.0);
    MaterialCurveTables t;
    build_stress_strain_curves(in, t);
    ASSERT_EQ(t[5].points, 15);
    ASSERT_EQ(t[0].points, 15);
    expect_points(t[5], {{0, -0.0148385, -c.f_ecu},
                         {2, -c.ecc, -c.fcc},
                         {4, -c.e_07, -c.f_07},
                         {13, 0.0, 0.0},
                         {14, 0.001, 0.0}},
                  2e-6);
    expect_points(t[0], {{7, -0.00196, -3.99910}, {1, -0.005, 0.0}, {0, -0.006, 0.0}}, 2e-6);
  }
}

// The same column in each units option gives the same curve, its stresses
// in the option's unit (kN/m^2 and kN/mm^2 per ksi as the run converts them,
// its lengths in the rounded metre the confinement model was fitted with).
TEST(MaterialCurves, ConfinedCurvesAreTheSameInEveryUnitsOption) {
  const MaterialInputs inch = material_inputs(confined_set(1), UnitsOption::kips_inches);
  MaterialCurveTables a;
  build_stress_strain_curves(inch, a);
  for (const UnitsOption u : {UnitsOption::metric_m_kn, UnitsOption::metric_mm_kn, UnitsOption::english_mixed}) {
    SCOPED_TRACE(static_cast<int>(u));
    const double ksi = 1.0 / unit::stress_unit_in_ksi(u), l = 1.0 / unit::length_unit_in_inches_rounded(u);
    MaterialInputs m = inch;
    m.units_code = u;
    m.fc *= ksi;
    m.ec *= ksi;
    m.fy[0] *= ksi;
    m.es[0] *= ksi;
    deck::ConfinedCircle& c = *m.circle;
    c.yield *= ksi;
    c.spacing *= l;
    c.bar_diameter *= l;
    c.first_circle *= l;
    c.diameter *= l;
    c.mild_area *= l * l;
    MaterialCurveTables b;
    build_stress_strain_curves(m, b);
    for (std::size_t k : {std::size_t{0}, std::size_t{1}, std::size_t{5}}) {
      SCOPED_TRACE(k);
      ASSERT_EQ(b[k].points, a[k].points);
      for (std::size_t i = 0; i < static_cast<std::size_t>(a[k].points); ++i) {
        EXPECT_NEAR(b[k].strain[i], a[k].strain[i], 1e-6 * std::max(1e-3f, std::abs(a[k].strain[i])));
        EXPECT_NEAR(b[k].stress[i], a[k].stress[i] * ksi, 1e-5 * ksi * std::max(1.0f, std::abs(a[k].stress[i])));
      }
    }
  }
}

// Bars filling the core inside the spiral: the run stops on the set, and
// no confined curve (with its infinite ke) is drawn for it.
TEST(MaterialCurves, NoConfinedCurveForACircleTheRunStopsOn) {
  pre_model::PropertyValues p = confined_set(1);
  p.bar_groups[0].area = 100.0f;  // 800 in^2 > pi 30^2 / 4 = 706.9
  const MaterialInputs in = material_inputs(p, UnitsOption::kips_inches);
  MaterialCurveTables t;
  build_stress_strain_curves(in, t);
  EXPECT_EQ(t[5].points, 0);
  ASSERT_EQ(t[0].points, 13);
  for (int i = 0; i < t[0].points; ++i) EXPECT_TRUE(std::isfinite(t[0].stress[static_cast<std::size_t>(i)]));
}

class MaterialDisplay : public testing::CurveScreen {};

TEST_F(MaterialDisplay, TheAreaOfARoundSectionIsTheSameEveryTime) {
  pre_model::PropertyValues p = confined_set(1);
  p.bar_groups[0] = {0.79f, 20.0f, 0.0f, 0.0f, 0.0f, 8};
  p.bar_groups[1] = {0.6f, 16.0f, 0.0f, 0.0f, 0.0f, 4};
  const MaterialInputs a = material_inputs(p, UnitsOption::kips_inches);
  const MaterialInputs b = material_inputs(p, UnitsOption::kips_inches);
  ASSERT_TRUE(a.circle && b.circle);
  EXPECT_NEAR(a.circle->mild_area, 8 * 0.79 + 4 * 0.6, 1e-5);
  EXPECT_EQ(a.circle->mild_area, b.circle->mild_area);
  EXPECT_FLOAT_EQ(a.circle->first_circle, 20.0);
  // A square is never confined, whatever an earlier round shape left.
  pre_model::PropertyValues s = p;
  s.ktype = 2;
  s.istnopt = 1;
  s.width = 30.0f;
  EXPECT_EQ(material_inputs(s, UnitsOption::kips_inches).icon, 0);
  EXPECT_FALSE(material_inputs(s, UnitsOption::kips_inches).circle.has_value());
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
    deck::ConfinedCircle circle;
    circle.confinement = c.icon;
    circle.diameter = 24.0;
    circle.shell_thickness = 0.25;
    circle.shell_yield = 36.0;
    circle.first_circle = 20.0;
    circle.mild_area = 6.32;
    circle.yield = 60.0;
    circle.spacing = 3.0;
    circle.bar_diameter = 0.5;
    if (c.icon > 0) in.circle = circle;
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
