// A model begun with New in a metric model's units gets every value the
// user did not type in those units: Zandor_gen itself (headless, on a script
// of the user's gestures) switches a model to kN and m, or kN and mm, starts
// a new 2 x 2 group of linear round piles whose diameter is left as
// proposed, adds a soil layer, switches the tip from a drilled shaft on sand
// (30 blows) to a driven pile, builds a one-column pier, and saves. The
// saved file, read back, holds the pile diameter, the cap's modulus and
// Poisson's ratio, the layer's bottom, the cantilever length and the
// member's moduli in the model's units, and no blow count as the driven
// pile's shear modulus.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "gen_script.h"
#include "zandor/common/testing/test_paths.h"
#include "zandor/pre_model/testing/retrieve_fixture.h"

namespace zandor::testing {
namespace {

namespace fs = std::filesystem;

// 1 in = 0.0254 m exactly; 1 ksi = 6894.757 kPa (6.894757 MPa), 1 kN/mm2 =
// 10^6 kPa.
constexpr double metre_per_inch = 0.0254;
constexpr double kpa_per_ksi = 6894.757;

struct Units {
  const char* name;
  int option;            // 2 or 3 of the units choice: units code 1 or 2
  double length;         // one model length unit in metres
  double stress;         // one model stress unit in kPa
  const char* spacing;   // 3 ft
  const char* pile;      // 40 ft
  const char* cap;       // 4 ft
  const char* height;    // 20 ft
  // A round pile 0.254 m across: E 4000 ksi, I = pi d^4 / 64, J = 2 I,
  // A = pi d^2 / 4.
  const char* pile_e;
  const char* pile_i;
  const char* pile_j;
  const char* pile_a;
  const char* inertia;   // member values of a 0.3 m square
  const char* torsion;
  const char* area;
};

// The name, the units choice, a length and a stress unit; the grid's
// spacing, the pile length, the cap thickness and the pier height; the
// pile's E, I, J and A; the member's I, J and A.
const Units metres{"kN_m",    2,          1.0,        1.0,       //
                   "0.9144",  "12.192",   "1.2192",   "6.096",   //
                   "27.58e6", "2.043e-4", "4.086e-4", "0.05067",  //
                   "0.000675", "0.00114", "0.09"};
const Units millimetres{"kN_mm", 3,         0.001,     1.0e6,    //
                        "914.4", "12192",   "1219.2",  "6096",   //
                        "27.58", "2.043e8", "4.086e8", "50670",  //
                        "675e6", "1140e6",  "90000"};

// What the user did not type, as the saved file holds it, against the
// default stated in kips and inches converted by hand.
void expect_in_units(double held, double kips_inches, double to_metres_or_kpa, double unit, const char* what) {
  const double expected = kips_inches * to_metres_or_kpa / unit;
  // The file keeps 5 significant digits.
  EXPECT_NEAR(held, expected, 1.0e-4 * std::abs(expected)) << what;
}

// `text` with the unit weight (value 3) of its first soil layer, on the
// layer line and on the bottom line after it (and after any continuation
// line ending in '\\'), set to `weight`.
std::string with_layer_weight(const std::string& text, const std::string& weight) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  const auto third_value = [&](std::string& l) {
    std::istringstream words(l);
    std::vector<std::string> w{std::istream_iterator<std::string>(words), {}};
    w.at(2) = weight;
    l.clear();
    for (const std::string& x : w) l += (l.empty() ? "" : " ") + x;
  };
  std::size_t k = 0;
  while (k < lines.size() && lines[k] != "SOIL") ++k;
  k += 2;  // past the header
  third_value(lines.at(k));
  while (!lines.at(k).empty() && lines.at(k).back() == '\\') ++k;
  third_value(lines.at(k + 1));
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

class NewMetricModel : public ::testing::TestWithParam<Units> {};

TEST_P(NewMetricModel, SavedDefaultsAreInTheModelsUnits) {
  const Units& u = GetParam();
  const fs::path dir = test_temp_path(std::string("new_metric_") + u.name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  GenScript s;
  // A first model (one pile), switched to the metric units, then New again.
  s.main(2).at(300.0f, 300.0f);
  s.form(4, {{1, "1"}, {2, "1"}});
  s.form(1, {{1, "40"}});
  s.dismiss();
  s.main(15).option(u.option, {"Eng. in/K   ", "Met. M/KN   ", "Met. mm/KN  "}).answer(1, 2);
  s.main(2).answer(1, 2).at(300.0f, 300.0f);
  s.form(4, {{1, "2"}, {2, "2"}, {3, u.spacing}, {4, u.spacing}});
  s.form(1, {{1, u.pile}});
  s.form(4, {{1, u.cap}});  // the modulus and Poisson's ratio as proposed
  s.dismiss();
  // Piles: linear and round, the diameter as proposed.
  s.main(5).box(2, 12).box(6, 6).option(1, {"  Linear  ", "Non-linear", "Lin w/prop", "  Cancel  "});
  s.box(5, 6).pixel(227, 275);  // the segment, in its elevation view
  s.form(9, {{2, u.pile_e}, {3, u.pile_i}, {4, u.pile_i}, {5, u.pile_j}, {6, u.pile_a}, {9, "1"}});
  s.box(1, 6).box(1, 12);
  // Soil: p-y multipliers all 1.0; a layer at its proposed elevations; the
  // tip on a drilled shaft in sand, 30 blows, then a driven pile as proposed.
  s.main(6).choose(2, 4, 16, true);
  s.box(7, 12).dismiss().form(2);
  s.choose(12, 12, 20);
  s.box(4, 12).choose(1, 4, 14, true).choose(2, 5, 21, true).form(1, {{1, "30"}});
  s.box(4, 12).choose(1, 4, 14, true).choose(1, 5, 21, true).form(3);
  s.box(1, 12);
  // A pier of one column, its cantilever as proposed; linear members with
  // the moduli as proposed.
  s.main(8).option(2, {"   Cancel   ", "    Pier    ", " High Mast  ", "Retain. Wall", "Sound  Wall "});
  s.box(2, 14).on_plot().form(8, {{1, "1"}, {3, u.height}});
  s.box(4, 14).option(1, {"  Linear  ", "Non-linear", "Lin w/prop"});
  s.form(6, {{1, u.inertia}, {2, u.inertia}, {3, u.torsion}, {4, u.area}});
  s.box(5, 14).form(6);
  s.box(1, 14);
  // The layer, given no unit weight, is named: saved all the same.
  s.main(4).answer(2, 2).keys("New metric group").answer(2, 2).keys(u.name).file("m.in").answer(1, 2);
  s.main(1);
  ASSERT_EQ(run_gen_script(dir, s.text()), 0) << read_file(dir / "session.log");
  const std::string saved = read_file(dir / "m.in");
  ASSERT_FALSE(saved.empty()) << read_file(dir / "session.log");

  // The layer was given no unit weight, which its sand curve needs (Save
  // named it): read back with a sand's 20 kN/m3, typed short to keep the
  // line within its 80 columns.
  // The layer as proposed is 100 in deep, the pile as proposed 480 in long,
  // which the run stops on (its nodes below the layer): read back with the
  // pile as long as the layer is deep.
  std::string text = with_layer_weight(saved, u.option == 2 ? "20" : "2E-8");
  const std::size_t segment = text.find("\nL= ", text.find("NSEG="));
  ASSERT_NE(segment, std::string::npos) << saved;
  text.replace(segment + 4, text.find(' ', segment + 5) - (segment + 4), u.option == 2 ? "2.54" : "2540.");
  const auto r = pre_model::testing::retrieve_text(text);
  ASSERT_TRUE(r->outcome.ok) << r->outcome.failure.first << " " << r->outcome.failure.second << "\n" << saved;
  const pre_model::PreModel& m = r->model();
  ASSERT_EQ(static_cast<int>(m.control.units_code), u.option - 1) << saved;
  SCOPED_TRACE(saved);
  expect_in_units(m.property_sets.sets[0].width, 10.0, metre_per_inch, u.length, "pile diameter (D=)");
  expect_in_units(m.cap.e, 4400.0, kpa_per_ksi, u.stress, "cap modulus");
  EXPECT_FLOAT_EQ(m.cap.u, 0.2f);
  ASSERT_EQ(m.soil.layers, 1);
  expect_in_units(m.arrays.pydata(1, 15), -100.0, metre_per_inch, u.length, "layer bottom");
  EXPECT_EQ(pre_model::shown_tip_soil_model(m.soil.tip_soil_model), 1);
  EXPECT_EQ(m.soil.qz[0], 0.0f) << "the blow count is no shear modulus";
  expect_in_units(m.pier.cantilever_length, 30.0, metre_per_inch, u.length, "cantilever length");
  ASSERT_GE(m.limits.structure_properties, 2);
  expect_in_units(m.members.slots[1][4], 4400.0, kpa_per_ksi, u.stress, "member E");
  expect_in_units(m.members.slots[1][5], 1830.0, kpa_per_ksi, u.stress, "member G");
  if (!HasFailure()) fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(EachMetricOption, NewMetricModel, ::testing::Values(metres, millimetres),
                         [](const ::testing::TestParamInfo<Units>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace zandor::testing
