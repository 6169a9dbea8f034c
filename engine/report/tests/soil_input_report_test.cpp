/*
 * Checks the text echo of soil input: the layered p-y, t-z and T-theta tables, the tip and SPT
 * blocks, the per-node curve tables and the mixed-units conversion. Each test builds its input in
 * memory, mostly from the seven-layer profile(), and prints it into a CapturedIo report. It then
 * splits the text into lines and locates blocks with find() by exact heading lines. numbers()
 * pulls the numeric tokens out of a printed line, so values can be compared with the input rather
 * than whole lines. Whole-line matches are kept where spacing or a unit label is the point. Tests
 * loop over units options to see which labels and scale factors change.
 */
#include "zandor/report/soil_input_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "zandor/common/testing/report_testing.h"
#include "zandor/soil/soil_input.h"
#include "zandor/soil/user_curves.h"

namespace zandor::report {
namespace {

using model::AxialSoilModel;
using model::LateralSoilModel;
using model::TorsionalSoilModel;
using model::UnitsOption;

// Keeps only whitespace-separated tokens that std::stod consumes in full, so "250." and "0.1E+01"
// count while labels and a value glued to its unit such as "200.0PSF" are dropped; both
// invalid_argument and out_of_range from stod are caught and the token skipped.
std::vector<double> numbers(const std::string& line) {
  std::istringstream in(line);
  std::vector<double> out;
  for (std::string t; in >> t;) {
    try {
      std::size_t used = 0;
      const double v = std::stod(t, &used);
      if (used == t.size()) out.push_back(v);
    } catch (const std::exception&) {
    }
  }
  return out;
}

// Ten points with x growing linearly and y = y_scale*(i+1)*(12-i); for curve(0.25, 0.5) the first
// point is (0.25, 6) and the tenth (2.5, 15). The bottom curve doubles every top value, so a top
// row can't be mistaken for a bottom row.
model::LayerCurve curve(double x_scale, double y_scale) {
  model::LayerCurve c;
  for (std::size_t i = 0; i < 10; ++i) {
    c.x_top[i] = x_scale * static_cast<double>(i + 1);
    c.y_top[i] = y_scale * static_cast<double>((i + 1) * (12 - i));
    c.x_bottom[i] = 2.0 * c.x_top[i];
    c.y_bottom[i] = 2.0 * c.y_top[i];
  }
  return c;
}

// Seven layers of 10 units, lateral models 1 to 7, axial models 1 to 5 then 1,
// torsional 1 and 2 in turn; each value is layer + column / 8, exact in
// 4 digits, and grows by 1 to the bottom.
model::SoilLayerTable profile() {
  model::SoilLayerTable t;
  for (int n = 1; n <= 7; ++n) {
    model::SoilLayer l;
    // Column c holds n + (c+1)/8, so layer 1 runs 1.125 to 2.125 and layer 3's fourth column is
    // 3.5; each bottom value is one more than its top.
    for (std::size_t c = 0; c < 9; ++c) {
      l.top[c] = n + static_cast<double>(c + 1) / 8.0;
      l.bottom[c] = l.top[c] + 1.0;
    }
    l.thickness = 10.0;
    l.lateral = static_cast<LateralSoilModel>(n);
    // Layers 6 and 7 fall back to axial model 1, so three layers (1, 6, 7) share model 1.
    l.axial = static_cast<AxialSoilModel>(n <= 5 ? n : 1);
    // Odd layers are hyperbolic and the even ones (2, 4, 6) take user torsion curves, three in
    // all, which the T-theta heading count below relies on.
    l.torsional = n % 2 == 1 ? TorsionalSoilModel::hyperbolic : TorsionalSoilModel::user_curve;
    // Elevations fall 10 per layer from 100, so layer 4 spans 70 to 60 and layer 7 ends at 30,
    // while depths run down from 0.
    l.top_elevation = 100.0 - 10.0 * (n - 1);
    l.bottom_elevation = l.top_elevation - 10.0;
    l.water_b = 95.0;
    l.water_t = 90.0;
    l.top_depth = 10.0 * (n - 1);
    l.bottom_depth = l.top_depth + 10.0;
    // Only layer 4 gets these rock fields, echoed in the t-z block's rock rows.
    if (n == 4) {
      l.surface_type = 1.0;
      l.qu = 250.0;
      l.qt = 25.0;
      l.core_recovery = 87.5;
      l.em = 1500.0;
      l.em_ratio = 0.5;
    }
    // Layer 7 alone has a user p-y curve and layer 5 alone a user t-z curve, so each of those
    // tables shows one user curve block.
    if (n == 7) l.py_curve = curve(0.25, 0.5);
    if (n == 5) l.tz_curve = curve(0.125, 0.25);
    if (l.torsional == TorsionalSoilModel::user_curve) l.torsion_curve = curve(0.001, 2.0);
    t.layers.push_back(l);
  }
  // Tip on clay with Cu 200 as its first value, echoed in the tip block.
  t.tip.model = model::TipSoilModel::drilled_shaft_clay;
  t.tip.values = {200.0, 0.0, 0.0};
  return t;
}

// The line after the first one equal to `line` at or after `from`.
std::size_t find(const std::vector<std::string>& lines, const std::string& line, std::size_t from = 0) {
  // The search starts at `from`, so a caller can look for a heading that comes after an earlier
  // match.
  const auto it = std::find(lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end(), line);
  if (it == lines.end()) {
    ADD_FAILURE() << "no line: " << line;
    // On a miss the failure is recorded and the last index returned, so the test goes on to run
    // its other checks.
    return lines.size() - 1;
  }
  return static_cast<std::size_t>(it - lines.begin());
}

TEST(SoilLayerEcho, EveryModelShowsItsLayerValues) {
  for (UnitsOption units : {UnitsOption::kips_inches, UnitsOption::english_mixed}) {
    SCOPED_TRACE(static_cast<int>(units));
    const auto soil = profile();
    // One SPT row, echoed as 90.00 followed by three counts printed with a trailing dot.
    model::SptTable spt = {{90.0, 12.0, 14.0, 33.0}};
    CapturedIo io;
    io.report.new_page();
    print_soil_layers(io.report, units, soil, spt, {150.0, 7.0});
    const auto lines = text_lines(io.report_text.str());

    // Lateral: the top line of each layer holds n, the model and the columns
    // its model prints; the bottom line the same columns at the bottom.
    struct Lateral {
      // 1-based columns of layer.top that the layer's lateral model prints.
      int first, last;
    };
    // Entry k describes layer k+1; layer 7's user-curve model is checked separately below.
    const Lateral lateral[] = {{1, 3}, {1, 3}, {4, 6}, {3, 5}, {2, 6}, {3, 6}};
    std::size_t at = find(lines, "---------------------------" " LAYERED P-Y CURVES " "---------------------------");
    for (int n = 1; n <= 6; ++n) {
      SCOPED_TRACE(n);
      while (at < lines.size() && (numbers(lines[at]).size() < 3 || numbers(lines[at])[0] != n)) ++at;
      ASSERT_LT(at + 1, lines.size());
      const auto top = numbers(lines[at]);
      const auto bottom = numbers(lines[at + 1]);
      const auto& layer = soil.layers[static_cast<std::size_t>(n - 1)];
      // A top line holds the layer number, the model number, then the columns; for layer 3
      // (columns 4 to 6) that is 2 + 3 = 5 numbers.
      ASSERT_EQ(top.size(), static_cast<std::size_t>(2 + lateral[n - 1].last - lateral[n - 1].first + 1));
      EXPECT_EQ(top[1], n);
      for (int c = lateral[n - 1].first; c <= lateral[n - 1].last; ++c) {
        // Top values sit after the two leading numbers while the bottom line has none, so layer 3
        // column 4 is top[2] = 3.5 and bottom[0] = 4.5.
        EXPECT_DOUBLE_EQ(top[static_cast<std::size_t>(2 + c - lateral[n - 1].first)], layer.top[static_cast<std::size_t>(c - 1)]);
        EXPECT_DOUBLE_EQ(bottom[static_cast<std::size_t>(c - lateral[n - 1].first)], layer.bottom[static_cast<std::size_t>(c - 1)]);
      }
      // Stepping past the top line keeps the next search from matching it again; the bottom line
      // can't match because its values are never whole numbers.
      ++at;
    }
    // The user p-y curve of layer 7: its ten points at top and bottom.
    const std::size_t user = find(lines, "                 Y Value   P Value   Y Value   P Value", at);
    const auto& c = *soil.layers[6].py_curve;
    for (std::size_t i = 0; i < 10; ++i) {
      // The first point row carries one extra leading number, hence 5 values and an offset of 1.
      const auto v = numbers(lines[user + 2 + i]);
      ASSERT_EQ(v.size(), i == 0 ? 5u : 4u);
      const std::size_t o = i == 0 ? 1 : 0;
      // Printed values are rounded, so each is allowed 0.5% of its size.
      EXPECT_NEAR(v[o], c.x_top[i], 5e-3 * c.x_top[i]);
      EXPECT_NEAR(v[o + 1], c.y_top[i], 5e-3 * c.y_top[i]);
      EXPECT_NEAR(v[o + 2], c.x_bottom[i], 5e-3 * c.x_bottom[i]);
      EXPECT_NEAR(v[o + 3], c.y_bottom[i], 5e-3 * c.y_bottom[i]);
    }

    // Axial model 1: G, nu, tau max, top elevation, water level; the rock layer's block.
    const std::size_t tz = find(lines, "---------------------------" " LAYERED T-Z CURVES " "---------------------------");
    EXPECT_EQ(lines[tz + 1], " Properties for Drilled Shaft in Rock");
    // Layer 1 (axial model 1) echoes its columns 7 to 9 (1.875, 2.000, 2.125), top elevation 100
    // and water_b 95; the next line holds the bottom values, bottom elevation 90 and water_t 90.
    const std::size_t first = find(lines, "    1    1   1.875       2.000       2.125       100.0       95.00    ", tz);
    EXPECT_EQ(lines[first + 1], "             2.875       3.000       3.125       90.00       90.00    ");
    // Layer 4's rock line: layer and model number 4, then surface type 1, qu and qt.
    const std::size_t rock = find(lines, "    4     4    1    250.       25.0    ", tz);
    // Three lines on come core recovery, em and em_ratio, then 70, 60 and 90, equal to layer 4's
    // top and bottom elevations and its water_t.
    EXPECT_EQ(numbers(lines[rock + 3]), (std::vector<double>{87.5, 1500.0, 0.5, 70.0, 60.0, 90.0}));
    // Exactly one user t-z curve heading, which comes from layer 5.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "                 Z Value   T Value   Z Value   T Value"), 1);
    // The three even layers each give a T-theta user curve heading.
    EXPECT_GE(std::count(lines.begin(), lines.end(),
                         "                 Theta Value   T Value   Theta Value   T Value"), 3);
    const std::size_t tip = find(lines, " Drilled Shaft Tip on Clay");
    // Cu prints as 200 in either option, with its unit label joined to the number: PSF under
    // english_mixed, KSI otherwise.
    EXPECT_EQ(lines[tip + 1], std::string(" Cu at Tip                            =     200.00000000") +
                                  (units == UnitsOption::english_mixed ? "PSF" : "KSI"));
    const std::size_t sounding = find(lines, "------------------------------- SPT SOUNDING -------------------------------");
    // The SPT data row sits four lines below its heading.
    EXPECT_EQ(lines[sounding + 4], "      90.00        12.        14.        33.");
  }
}

TEST(SoilLayerEcho, MixedUnitsConvertAfterTheEchoAndThePyEchoPrintsPoundsAgain) {
  auto soil = profile();
  soil.layers[2].top[model::LayerValue::cu] = 200.0;  // PSF, clay layer 3
  // For english_mixed, pressures such as cu are divided by 144000 (144 in^2 per ft^2 and 1000 lb
  // per kip) and elevations multiplied by 12. Layer 1's second column, 1.25, is divided only by
  // 1000, and the tip Cu converts like cu.
  soil = soil::soil_layers_in_analysis_units(soil, UnitsOption::english_mixed);
  EXPECT_DOUBLE_EQ(soil.layers[2].top[model::LayerValue::cu], 200.0 / 144000.0);
  EXPECT_DOUBLE_EQ(soil.layers[2].top_elevation, 80.0 * 12.0);
  EXPECT_DOUBLE_EQ(soil.layers[0].top[model::LayerValue::k_modulus], 1.25 / 1000.0);
  EXPECT_DOUBLE_EQ(soil.tip.values[0], 200.0 / 144000.0);

  // One node carrying layer 3's converted values, echoed with no user curves.
  model::NodeSoilTable nodes(1);
  nodes[0].values = soil.layers[2].top;
  nodes[0].lateral = LateralSoilModel::clay_oneill;
  CapturedIo io;
  io.report.new_page();
  print_py_curves(io.report, UnitsOption::english_mixed, nodes, {});
  const auto lines = text_lines(io.report_text.str());
  const std::size_t row = find(lines, "PY CURVES DATA:") + 4;
  // Two lines above the first data row is the units line, which holds labels and no numbers.
  EXPECT_EQ(numbers(lines[row - 2]), std::vector<double>{});
  EXPECT_NE(lines[row - 2].find("Lbs/in^3    lb/ft^3"), std::string::npos) << lines[row - 2];
  // The row prints back in pounds: node 1, then 3.125 to 3.75, with cu back at 200 in the fourth
  // column and the second column shown as 3.25 again after its division by 1000.
  EXPECT_EQ(numbers(lines[row]), (std::vector<double>{1.0, 3.125, 3.25, 3.375, 200.0, 3.625, 3.75}));
}

// Each unit label of the node echoes and of the tip line printed whole and
// apart from its neighbour, as the soil's units read in each option; the
// strains of option 3 keep the "ft/ft" the report has always printed.
TEST(NodeCurveEcho, UnitLabelsStandWholeAndApart) {
  // Each case fixes whole lines, so a label that runs into its neighbour or is cut short fails the
  // comparison.
  struct Case {
    const char* what;
    UnitsOption units;
    const char* py_units;       // the units line of the p-y heading
    const char* t_theta_units;  // the units line of the T-theta heading
    const char* tip_modulus;    // the tip shear modulus line
  };
  const Case cases[] = {
      {"kips and inches", UnitsOption::kips_inches,
       "           (DEG)      Kips/in^3   Kips/in^3      KSI        in/in      in/in",
       "           KSI    KSI",
       " Shear Modulus at Tip                 =    2.0000000    KSI"},
      {"metres", UnitsOption::metric_m_kn,
       "           (DEG)      kN/M^3      kN/M^3         kN/M^2     M/M        M/M",
       "           kPa    kPa",
       " Shear Modulus at Tip                 =    2.0000000    kPa"},
      {"millimetres: Gi's unit reaches TAU MAX's column", UnitsOption::metric_mm_kn,
       "           (DEG)      kN/mm^3     kN/mm^3        kN/mm^2    mm/mm      mm/mm",
       "           kN/mm^2 kN/mm^2",
       " Shear Modulus at Tip                 =    2.0000000    kN/mm^2"},
      {"kips and feet", UnitsOption::english_mixed,
       "           (DEG)      Lbs/in^3    lb/ft^3        PSF        ft/ft      ft/ft",
       "           KSI    PSF",
       " Shear Modulus at Tip                 =        2.000    KSI"},
  };
  // A single sand_reese, hyperbolic node with default values is enough to print both headings.
  model::NodeSoilTable nodes(1);
  nodes[0].lateral = LateralSoilModel::sand_reese;
  nodes[0].torsional = TorsionalSoilModel::hyperbolic;
  // A soil table with no layers and only a driven-pile tip, whose first value 2.0 prints as the
  // tip shear modulus.
  model::SoilLayerTable soil;
  soil.tip.model = model::TipSoilModel::driven_pile;
  soil.tip.values = {2.0, 0.3, 100.0};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CapturedIo io;
    io.report.new_page();
    print_py_curves(io.report, c.units, nodes, {});
    print_t_theta_curves(io.report, c.units, nodes, {});
    print_soil_layers(io.report, c.units, soil, {}, {});
    const auto lines = text_lines(io.report_text.str());
    const std::size_t py = find(lines, "PY CURVES DATA:");
    ASSERT_LT(py + 2, lines.size());
    // The units line is two lines below the p-y title.
    EXPECT_EQ(lines[py + 2], c.py_units);
    const std::size_t t_theta = find(lines, "T-Theta CURVES DATA:");
    ASSERT_LT(t_theta + 2, lines.size());
    // The T-theta heading line is the same in every option; only the units line below it changes.
    EXPECT_EQ(lines[t_theta + 1], "           Gi     TAU MAX");
    EXPECT_EQ(lines[t_theta + 2], c.t_theta_units);
    const std::size_t tip = find(lines, "------------------------- PILE TIP SOIL PARAMETERS-------------------------");
    ASSERT_LT(tip + 2, lines.size());
    // english_mixed prints the tip modulus with fewer decimals than the other options.
    EXPECT_EQ(lines[tip + 2], c.tip_modulus);
  }
}

TEST(NodeCurveEcho, UserCurvesAtTheNodesHoldTheCurveValuesAtThePrintedPoints) {
  const auto soil = profile();
  // Nodes at depths 2.5 .. 67.5 in the seven layers, heads at the ground.
  std::vector<double> z;
  // Elevations 97.5, 92.5, down to 32.5 put two nodes in each 10-unit layer, at 2.5 and 7.5 below
  // its top, so node j lies in layer j/2.
  for (int j = 0; j < 14; ++j) z.push_back(100.0 - 2.5 - 5.0 * j);
  // User curves at each node elevation; curves.lateral, axial and torsional are indexed by node.
  const model::NodeUserCurves curves = soil::user_curves_at_nodes(soil, z, 0.0);
  model::NodeSoilTable nodes(z.size());
  for (std::size_t j = 0; j < z.size(); ++j) {
    const auto& layer = soil.layers[j / 2];
    // Values a quarter and three quarters of the way down the layer, matching where the two nodes
    // sit.
    nodes[j].values = layer.values_at((j % 2 == 0) ? 0.25 : 0.75);
    nodes[j].lateral = layer.lateral;
    nodes[j].axial = layer.axial;
    nodes[j].torsional = layer.torsional;
    nodes[j].socket = model::SocketSide{0.5, 12.0};
  }
  for (UnitsOption units : {UnitsOption::kips_inches, UnitsOption::english_mixed}) {
    SCOPED_TRACE(static_cast<int>(units));
    CapturedIo io;
    io.report.new_page();
    print_py_curves(io.report, units, nodes, curves);
    print_tz_curves(io.report, units, nodes, curves);
    print_t_theta_curves(io.report, units, nodes, curves);
    const auto lines = text_lines(io.report_text.str());

    struct Table {
      const char* title;
      const char* pairs;
      const std::vector<model::NodeCurve>* curves;
      // 0-based nodes in layers with a user curve of that kind: layer 7 for p-y, layer 5 for t-z,
      // and layers 2, 4 and 6 for torsion.
      std::vector<std::size_t> user_nodes;
    };
    const Table tables[] = {
        {"PY CURVES DATA:", "        Y Value     P Value     Y Value     P Value     Y Value     P Value   ",
         &curves.lateral, {12, 13}},
        {"TZ CURVES DATA:", "        Z Value     T Value     Z Value     T Value     Z Value     T Value   ",
         &curves.axial, {8, 9}},
        {"T-Theta CURVES DATA:", "        Z Value     T Value     Z Value     T Value     Z Value     T Value   ",
         &curves.torsional, {2, 3, 6, 7, 10, 11}},
    };
    for (const auto& t : tables) {
      SCOPED_TRACE(t.title);
      std::size_t at = find(lines, t.title);
      for (std::size_t j : t.user_nodes) {
        ASSERT_LT(j, t.curves->size());
        // Each user block starts two lines below its point-pair heading; searching on from the
        // last block keeps the blocks in node order.
        at = find(lines, t.pairs, at) + 2;
        ASSERT_LT(at + 3, lines.size());
        // The first row opens with the 1-based node number; once it is removed, this row and the
        // next three hold ten (x, y) pairs.
        std::vector<double> v = numbers(lines[at]);
        ASSERT_FALSE(v.empty());
        EXPECT_EQ(v[0], static_cast<double>(j + 1));
        v.erase(v.begin());
        for (int k = 1; k <= 3; ++k) {
          const auto more = numbers(lines[at + static_cast<std::size_t>(k)]);
          v.insert(v.end(), more.begin(), more.end());
        }
        ASSERT_EQ(v.size(), 20u);
        const auto& c = (*t.curves)[j];
        for (std::size_t p = 0; p < 10; ++p) {
          const double x = v[2 * p];
          const double y = v[2 * p + 1];
          // A 0.05% relative tolerance plus a tiny absolute term lets points at or near zero still
          // pass.
          EXPECT_NEAR(x, c.x[p], 5e-4 * std::abs(c.x[p]) + 5e-7);
          // The printed point lies on the node's curve.
          const double on_curve = soil::user_curve_at_node(c, x, 1.0);
          EXPECT_NEAR(y, on_curve, 5e-4 * std::abs(on_curve) + 5e-7) << "point " << p;
        }
      }
    }
    // Parameter rows: p-y node 1 (sand, model 1) and the t-z rows of models 1 to 3.
    const std::size_t py = find(lines, "PY CURVES DATA:") + 4;
    // Node 1's p-y row holds its number and six values.
    const auto row = numbers(lines[py]);
    ASSERT_EQ(row.size(), 7u);
    // The first value prints unscaled, while the second is multiplied by 1000 under english_mixed.
    EXPECT_NEAR(row[1], nodes[0].values[0], 1e-6);
    EXPECT_NEAR(row[2], nodes[0].values[1] * (units == UnitsOption::english_mixed ? 1000.0 : 1.0), 1e-3);
    const std::size_t tz = find(lines, "TZ CURVES DATA:") + 4;
    const auto tz_row = numbers(lines[tz]);
    ASSERT_EQ(tz_row.size(), 4u);
    // The last t-z value is the ninth node value, shown multiplied by 144000 under english_mixed.
    EXPECT_NEAR(tz_row[3], nodes[0].values[8] * (units == UnitsOption::english_mixed ? 144000.0 : 1.0),
                1e-3 * tz_row[3]);
    // This rock heading appears exactly once in the node output.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "           Fa           N   (Intermediate Geo Mat. rock)"), 1);
  }
}

}  // namespace
}  // namespace zandor::report
