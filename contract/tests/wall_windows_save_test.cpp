// A retaining wall and a sound wall built as a new user builds them, in
// Zandor_gen itself (headless, on a script of the user's gestures), in each
// unit system the program offers, on linear members, on a nonlinear section
// and on linear members whose values come from a section, with one screen of the wall's path left unvisited at a time and
// the units chosen before or after New. Each model is saved and then:
// - Save says a word (and asks Save or Back) exactly where the engine stops
//   on the file, and the words name the wall and what it lacks;
// - the saved file holds what the forms showed, in the model's units;
// - the engine runs the saved file to the end, or stops where Save spoke.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "example_run.h"
#include "gen_script.h"
#include "zandor/common/closing_records.h"
#include "zandor/common/testing/test_paths.h"
#include "zandor/pre_model/input_writer.h"
#include "zandor/pre_model/testing/retrieve_fixture.h"

namespace zandor::testing {
namespace {

namespace fs = std::filesystem;

// Dimensions of a typed value: a value given here in kips and inches is
// typed in the model's units.
enum class Dim { none, length, stress, weight, area, inertia, line_load };

struct UnitSystem {
  const char* name;
  int option;    // answer of the units choice: 1 kips-in, 2 kN-m, 3 kN-mm
  double inch;   // one inch in the system's length unit
  double kip;    // one kip in its force unit
};
// 1 in = 0.0254 m exactly; 1 kip = 4.4482216 kN.
const UnitSystem kips_in{"kips_in", 1, 1.0, 1.0};
const UnitSystem kn_m{"kN_m", 2, 0.0254, 4.4482216};
const UnitSystem kn_mm{"kN_mm", 3, 25.4, 4.4482216};

double in_units(double kips_inches, Dim d, const UnitSystem& u) {
  const double l = u.inch, f = u.kip;
  switch (d) {
    case Dim::none: return kips_inches;
    case Dim::length: return kips_inches * l;
    case Dim::stress: return kips_inches * f / (l * l);
    case Dim::weight: return kips_inches * f / (l * l * l);
    case Dim::area: return kips_inches * l * l;
    case Dim::inertia: return kips_inches * l * l * l * l;
    case Dim::line_load: return kips_inches * f / l;
  }
  return kips_inches;
}

std::string typed(double kips_inches, Dim d, const UnitSystem& u) {
  std::ostringstream s;
  s << std::setprecision(7) << in_units(kips_inches, d, u);
  return s.str();
}

enum class Kind { retaining, sound };
// Linear members (A, I, J, E, G); a nonlinear cross section; linear members
// whose values come from a cross section.
enum class Section { linear, nonlinear, from_section };
// When the units are chosen: kips and inches are the program's own, chosen
// by no one; otherwise after a first New (a new model is then begun) or
// right after the New of the model, whose values the user then types in the
// units about to be chosen (the Units box relabels the model's numbers).
enum class Switch { none, before_new, after_new };
// The screen of the path the user never visits.
enum class Skip {
  nothing,
  piles,
  soil,
  height,          // the wall's geometry form
  wall_properties,  // the member or section of the wall
  reinforcement,   // the section's reinforcement
  steel_yield,     // the materials form accepted as proposed
  wall_soil,       // the retaining wall's soil layers
  layer_thickness, // a wall soil layer's thickness
  wall_parameters, // the retaining wall's earth pressure and back
  wall_loads,      // the soil load or wind per load case
  load_case,       // no load case made
};

const char* skip_name(Skip s) {
  switch (s) {
    case Skip::nothing: return "nothing";
    case Skip::piles: return "piles";
    case Skip::soil: return "soil";
    case Skip::height: return "height";
    case Skip::wall_properties: return "wall_properties";
    case Skip::reinforcement: return "reinforcement";
    case Skip::steel_yield: return "steel_yield";
    case Skip::wall_soil: return "wall_soil";
    case Skip::layer_thickness: return "layer_thickness";
    case Skip::wall_parameters: return "wall_parameters";
    case Skip::wall_loads: return "wall_loads";
    case Skip::load_case: return "load_case";
  }
  return "";
}

struct Model {
  Kind kind;
  Section section;
  const UnitSystem* units;
  Switch when;
  Skip skip;
};

const std::initializer_list<std::string> unit_labels{"Eng. in/K   ", "Met. M/KN   ", "Met. mm/KN  "};
const std::initializer_list<std::string> member_types{"  Linear  ", "Non-linear", "Lin w/prop"};
const std::initializer_list<std::string> kinds{"   Cancel   ", "    Pier    ", " High Mast  ", "Retain. Wall",
                                               "Sound  Wall "};
const std::initializer_list<std::string> layer_choice{"Thickness     ", "Prop. or Press", "Properties    ",
                                                      "Done          "};

void build(GenScript& s, const Model& c) {
  const UnitSystem& u = *c.units;
  const auto v = [&u](double x, Dim d) { return typed(x, d, u); };
  // New: a 3 x 3 group at spacing 10, piles 40 long, a cap 4 thick; its
  // modulus and Poisson's ratio as proposed.
  if (c.when == Switch::before_new) {
    s.main(2).at(300.0f, 300.0f);
    s.form(4, {{1, "1"}, {2, "1"}});
    s.form(1, {{1, "40"}});
    s.dismiss();
    s.main(15).option(u.option, unit_labels).answer(1, 2);  // "Change the units?" Yes
    s.main(2).answer(1, 2).at(300.0f, 300.0f);
  } else {
    s.main(2).at(300.0f, 300.0f);
  }
  s.form(4, {{1, "3"}, {2, "3"}, {3, v(10, Dim::length)}, {4, v(10, Dim::length)}});
  s.form(1, {{1, v(40, Dim::length)}});
  s.form(4, {{1, v(4, Dim::length)}});
  s.dismiss();
  if (c.when == Switch::after_new) s.main(15).option(u.option, unit_labels).answer(1, 2);

  // Piles: linear, round, 12 across, E 4000 (I = pi 12^4 / 64, A = pi 12^2 / 4).
  if (c.skip != Skip::piles) {
    s.main(5).box(2, 12).box(6, 6).option(1, {"  Linear  ", "Non-linear", "Lin w/prop", "  Cancel  "});
    s.box(5, 6).pixel(227, 275);  // the segment, in its elevation view
    s.form(9, {{2, v(4000, Dim::stress)},
               {3, v(1018, Dim::inertia)},
               {4, v(1018, Dim::inertia)},
               {5, v(2036, Dim::inertia)},
               {6, v(113.1, Dim::area)},
               {7, v(12, Dim::length)},
               {9, "1"}});
    s.box(1, 6).box(1, 12);
  }
  // Soil: one sand layer from 0 to -40, a tip on a drilled shaft in sand.
  if (c.skip != Skip::soil) {
    s.main(6).choose(2, 4, 16, true);  // p-y multipliers all 1.0
    s.box(7, 12).dismiss();            // Add Layer
    s.form(2, {{2, v(-40, Dim::length)}});
    s.choose(3, 12, 20).form(3, {{1, "30"}, {2, v(0.09, Dim::weight)}, {3, v(0.0000723, Dim::weight)}});
    s.choose(6, 12, 20).form(3, {{1, v(3, Dim::stress)}, {2, "0.3"}, {3, v(0.005, Dim::stress)}});
    s.choose(12, 12, 20);
    s.box(4, 12).choose(1, 4, 14, true).choose(2, 5, 21, true).form(1, {{1, "12"}});
    s.box(1, 12);
  }
  if (c.skip != Skip::load_case) s.main(9).box(6, 7).answer(3, 5).box(1, 7);

  const bool retaining = c.kind == Kind::retaining;
  const int boxes = retaining ? 11 : 10;
  s.main(8).option(retaining ? 4 : 5, kinds);
  // 20 high, 10 wide; a sound wall's nodes as proposed.
  if (c.skip != Skip::height)
    s.box(2, boxes).on_plot().form(retaining ? 2 : 3, {{1, v(20, Dim::length)}, {2, v(10, Dim::length)}});
  if (c.section == Section::linear) {
    // Linear members: I 1000 about both axes, J 2000, A 144; E and G as proposed.
    if (c.skip != Skip::wall_properties)
      s.box(4, boxes).option(1, member_types).form(6, {{1, v(1000, Dim::inertia)},
                                                       {2, v(1000, Dim::inertia)},
                                                       {3, v(2000, Dim::inertia)},
                                                       {4, v(144, Dim::area)}});
    else
      s.box(3, boxes).option(1, member_types);
  } else if (c.skip == Skip::wall_properties) {
    s.box(3, boxes).option(c.section == Section::nonlinear ? 2 : 3, member_types);
  } else {
    // A rectangle 10 wide, 4 deep, of two groups of five 0.2 bars 1.5 from
    // the middle; standard curves: f'c and Ec as proposed, bars of 60 and
    // 29000.
    s.box(4, boxes).option(c.section == Section::nonlinear ? 2 : 3, member_types);
    s.box(2, 5).option(1, {"Square/Rect", "   Round   ", " H-Section "});
    s.form(4, {{1, v(10, Dim::length)}, {2, v(4, Dim::length)}});
    if (c.skip != Skip::reinforcement) {
      s.box(3, 5).form(2, {{1, "2"}});
      s.form(6, {{1, v(0.2, Dim::area)}, {2, v(-1.5, Dim::length)}, {3, v(-4, Dim::length)}, {4, "5"}});
      s.form(6, {{1, v(0.2, Dim::area)}, {2, v(1.5, Dim::length)}, {3, v(-4, Dim::length)}, {4, "5"}});
      s.box(1, 4);
    }
    s.box(4, 5).option(2, {"Custom  ", "Standard"});
    // The concrete's curve is shown, then the bars' when they have a yield.
    if (c.skip != Skip::steel_yield)
      s.form(10, {{3, v(60, Dim::stress)}, {4, v(29000, Dim::stress)}}).box(1, 4).box(1, 4);
    else
      s.form(10).box(1, 4);
    s.box(1, 5);
  }
  if (retaining && c.skip != Skip::wall_soil) {
    // One layer 20 thick of sand (phi 30, wall friction 20, weights).
    s.box(5, 11).dismiss();
    if (c.skip != Skip::layer_thickness) s.option(1, layer_choice).keys(v(20, Dim::length));
    s.option(3, layer_choice);
    s.form(6, {{2, "30"}, {3, "20"}, {4, v(0.0000723, Dim::weight)}, {5, v(0.0000723, Dim::weight)}, {6, "1"}});
    s.option(4, layer_choice);
    // At rest against a vertical back.
    if (c.skip != Skip::wall_parameters) s.box(4, 5).form(9, {{1, "1"}, {2, "90"}});
    s.box(5, 5);
  }
  if (c.skip != Skip::wall_loads) {
    if (c.skip == Skip::load_case)
      s.box(retaining ? 10 : 9, boxes).dismiss();  // no load case to load
    else if (retaining)
      s.box(10, 11).form(1, {{1, "1"}});  // the soil load in case 1
    else
      s.box(9, 10).form(1, {{1, v(0.0001, Dim::stress)}});  // wind pressure in case 1
  }
  s.box(1, boxes);
}

std::string name_of(const Model& c) {
  std::string n = c.kind == Kind::retaining ? "retaining" : "sound";
  n += c.section == Section::linear ? "_linear_" : c.section == Section::nonlinear ? "_nonlinear_" : "_from_section_";
  n += c.units->name;
  n += c.when == Switch::before_new ? "_units_before_new" : c.when == Switch::after_new ? "_units_after_new" : "";
  n += std::string("_skip_") + skip_name(c.skip);
  return n;
}

// A value of the saved model against the value the form showed or the user
// typed, given in kips and inches.
struct Shown {
  std::string what;
  double held;
  double kips_inches;
  Dim dim;
};

std::vector<Shown> shown_values(const Model& c, const pre_model::PreModel& m) {
  std::vector<Shown> v{{"pile length", m.pile.total_length, 40, Dim::length},
                       {"x spacing", m.arrays.pspacx(0, 0), 10, Dim::length},
                       {"cap thickness", m.cap.t, 4, Dim::length},
                       {"cap modulus (proposed)", m.cap.e, 4400, Dim::stress}};
  if (c.skip != Skip::piles) {
    const auto& p = m.property_sets.sets[0];
    v.push_back({"pile E", p.modulus, 4000, Dim::stress});
    v.push_back({"pile I", p.inertia[0], 1018, Dim::inertia});
    v.push_back({"pile A", p.area, 113.1, Dim::area});
    v.push_back({"pile width", p.width, 12, Dim::length});
  }
  if (c.skip != Skip::height) {
    v.push_back({"wall height", m.pier.height, 20, Dim::length});
    v.push_back({"wall width", m.pier.column_spacing, 10, Dim::length});
  } else {
    v.push_back({"wall height (proposed)", m.pier.height, 100, Dim::length});
    v.push_back({"wall width (proposed)", m.pier.column_spacing, 40, Dim::length});
  }
  if (c.section == Section::linear && c.skip != Skip::wall_properties) {
    const auto& s = m.members.slots[1];
    v.push_back({"member I", s[0], 1000, Dim::inertia});
    v.push_back({"member J", s[2], 2000, Dim::inertia});
    v.push_back({"member A", s[3], 144, Dim::area});
    v.push_back({"member E (proposed)", s[4], 4400, Dim::stress});
    v.push_back({"member G (proposed)", s[5], 1830, Dim::stress});
  }
  if (c.section != Section::linear && c.skip != Skip::wall_properties) {
    const auto& p = m.property_sets.sets[26];
    v.push_back({"section width", p.width, 10, Dim::length});
    v.push_back({"section depth", p.depth, 4, Dim::length});
    if (c.skip != Skip::steel_yield) {
      v.push_back({"bar yield", p.steel[0][0], 60, Dim::stress});
      v.push_back({"bar modulus", p.steel[1][0], 29000, Dim::stress});
    }
    if (c.skip != Skip::reinforcement) {
      v.push_back({"bar area", p.bar_groups[0].area, 0.2, Dim::area});
      v.push_back({"bar 2-coordinate", p.bar_groups[1].coord2, 1.5, Dim::length});
      v.push_back({"bar 3-coordinate", p.bar_groups[1].coord3, -4, Dim::length});
    }
  }
  if (c.kind == Kind::retaining && c.skip != Skip::wall_soil) {
    if (c.skip != Skip::layer_thickness) v.push_back({"layer thickness", m.arrays.rwdata(0, 5), 20, Dim::length});
    v.push_back({"layer friction angle", m.arrays.rwdata(0, 1), 30, Dim::none});
    v.push_back({"layer wall friction", m.arrays.rwdata(0, 2), 20, Dim::none});
    v.push_back({"layer unit weight", m.arrays.rwdata(0, 3), 0.0000723, Dim::weight});
    v.push_back({"layer saturated weight", m.arrays.rwdata(0, 4), 0.0000723, Dim::weight});
  }
  if (c.kind == Kind::retaining && c.skip != Skip::wall_soil && c.skip != Skip::wall_parameters) {
    v.push_back({"earth pressure option", double(m.wall.pressure_option), 1, Dim::none});
    v.push_back({"wall angle", m.wall.angle, 90, Dim::none});
  }
  if (c.skip != Skip::wall_loads && c.skip != Skip::load_case)
    v.push_back({"case 1 wall load", m.arrays.prld(0, 0), c.kind == Kind::retaining ? 1.0 : 0.0001,
                 c.kind == Kind::retaining ? Dim::none : Dim::stress});
  return v;
}

// What the user meets at Save and what the engine does with the file, by the
// screen left unvisited. Save's words are read back from the saved model
// (the same check Save makes) where Retrieve takes the file.
struct Outcome {
  Skip skip;
  int sections;  // 1 linear, 2 nonlinear, 4 from a section, 7 any
  int kinds;     // 1 retaining, 2 sound, 3 either
  int answers;   // Save's questions and notices the user answers ("Save all the same")
  bool save_refuses;                // Save writes nothing, with a message
  std::vector<std::string> words;   // Save's words on the saved model
  const char* retrieve_refuses;     // Retrieve's refusal of the saved file
  int engine;                       // the engine's exit status on the saved file
  std::vector<std::string> stop;    // lines of the engine's stop
};

const std::vector<Outcome>& outcomes() {
  static const std::vector<Outcome> table{
      {Skip::nothing, 7, 3, 0, false, {}, nullptr, 0, {}},
      {Skip::piles, 7, 3, 1, false, {"Pile segment 1: no material option"}, "THE VALUE OF MATOPT MUST BE 1 OR 2", 1,
       {"THE VALUE OF MATOPT MUST BE 1 OR 2", "In the cross section of pile segment   1 (PILE section)"}},
      // No soil: the engine fixes the pile tips and warns.
      {Skip::soil, 7, 3, 0, false, {}, nullptr, 0, {"With No Soil, you must fix the pile tips"}},
      // The wall as proposed: 100 high, 40 wide; a retaining wall's 20 of
      // layers do not make its 100 (a sound wall has none).
      {Skip::height, 7, 2, 0, false, {}, nullptr, 0, {}},
      {Skip::height, 7, 1, 1, false, {"Retaining wall: HEIGHT H="}, "HEIGHT H=", 1,
       {"OF THE RETAINING WALL (STRUCTURE LINE) DIFFERS FROM ITS SOIL LAYERS' THICKNESSES SUMMED"}},
      {Skip::wall_properties, 1, 3, 0, true, {}, nullptr, -1, {}},
      // The first pile segment's set stands in for the wall's, after a
      // notice; it has no curves.
      {Skip::wall_properties, 6, 3, 2, false, {"Wall (structure property 2): no material option"},
       "THE VALUE OF MATOPT MUST BE 1 OR 2", 1,
       {"THE VALUE OF MATOPT MUST BE 1 OR 2", "In the cross section of property group   1 of the structure"}},
      {Skip::reinforcement, 6, 3, 1, false, {}, "THE VALUE FOR ISTNOPT MUST BE 1 OR 2", 1,
       {"THE VALUE FOR ISTNOPT MUST BE 1 OR 2", "In the cross section of property group   1 of the structure"}},
      {Skip::steel_yield, 6, 3, 1, false, {"Wall (structure property 2): no mild steel (bars) yield and modulus"},
       "Reinforced sections are specified", 1,
       {"some CURVE data is missing", "In the cross section of property group   1 of the structure"}},
      // Retrieve refuses the saved file where the run stops, in its words:
      // the missing O= first, before the count of no layers.
      {Skip::wall_soil, 7, 1, 2, false,
       {"Retaining wall: no earth pressure option", "Retaining wall: no soil layers"},
       "SOIL PRESSURE CONTROL (O=) OF THE RETAINING WALL MUST BE 1 OR 2", 1,
       {"SOIL PRESSURE CONTROL (O=) OF THE RETAINING WALL MUST BE 1 OR 2"}},
      {Skip::layer_thickness, 7, 1, 1, false, {"Retaining wall soil layer 1: no thickness"},
       "THICKNESS OF SOIL LAYER  1 BEHIND RETAINING WALL MUST BE GREATER THAN 0.0", 1,
       {"THICKNESS OF SOIL LAYER  1 BEHIND RETAINING WALL MUST BE GREATER THAN 0.0"}},
      {Skip::wall_parameters, 7, 1, 1, false, {"Retaining wall: no earth pressure option"},
       "SOIL PRESSURE CONTROL (O=) OF THE RETAINING WALL MUST BE 1 OR 2", 1,
       {"SOIL PRESSURE CONTROL (O=) OF THE RETAINING WALL MUST BE 1 OR 2"}},
      // No soil load or wind in the case: the wall stands unloaded.
      {Skip::wall_loads, 7, 3, 0, false, {}, nullptr, 0, {}},
      {Skip::load_case, 7, 3, 0, false, {}, nullptr, 0, {}},
  };
  return table;
}

const Outcome* outcome_of(const Model& c) {
  const int section = c.section == Section::linear ? 1 : c.section == Section::nonlinear ? 2 : 4;
  const int kind = c.kind == Kind::retaining ? 1 : 2;
  for (const Outcome& o : outcomes())
    if (o.skip == c.skip && (o.sections & section) != 0 && (o.kinds & kind) != 0) return &o;
  return nullptr;
}

// Every screen left unvisited in turn in kips and inches; the whole path and
// the wall's pressure form in each metric system, the units chosen before
// New and after it.
std::vector<Model> models() {
  std::vector<Model> out;
  for (Kind k : {Kind::retaining, Kind::sound})
    for (Section sec : {Section::linear, Section::nonlinear, Section::from_section})
      for (const Outcome& o : outcomes()) {
        const Model m{k, sec, &kips_in, Switch::none, o.skip};
        if (outcome_of(m) != &o) continue;
        out.push_back(m);
        if (o.skip == Skip::nothing || o.skip == Skip::height || o.skip == Skip::wall_parameters)
          for (const UnitSystem* u : {&kn_m, &kn_mm})
            for (Switch w : {Switch::before_new, Switch::after_new}) out.push_back({k, sec, u, w, o.skip});
      }
  return out;
}

class WallWindowsSave : public ::testing::TestWithParam<Model> {};

TEST_P(WallWindowsSave, SaveSpeaksWhereTheEngineStopsAndKeepsWhatTheFormsShowed) {
  const Model& c = GetParam();
  const Outcome& o = *outcome_of(c);
  const fs::path dir = test_temp_path("wall_windows_" + name_of(c));
  fs::remove_all(dir);
  fs::create_directories(dir);
  GenScript s;
  build(s, c);
  s.main(4).answer(2, 2).keys("Wall").answer(2, 2).keys(c.units->name);
  s.file("m.in");
  if (o.save_refuses) s.dismiss();
  for (int k = 0; k < o.answers; ++k) s.answer(1, 2);  // Save all the same
  s.main(1);
  // QUIT over a model not saved: its question is answered No.
  const std::string script = s.text() + (o.save_refuses ? "answer no\n" : "");
  ASSERT_EQ(run_gen_script(dir, script), 0) << read_file(dir / "session.log");
  if (o.save_refuses) {
    EXPECT_FALSE(fs::exists(dir / "m.in"));
    if (!HasFailure()) fs::remove_all(dir);
    return;
  }
  const std::string saved = read_file(dir / "m.in");
  ASSERT_FALSE(saved.empty()) << read_file(dir / "session.log");
  SCOPED_TRACE(saved);

  const auto r = pre_model::testing::retrieve_text(saved);
  if (o.retrieve_refuses != nullptr) {
    EXPECT_FALSE(r->outcome.ok);
    EXPECT_NE(r->outcome.failure.first.find(o.retrieve_refuses), std::string::npos) << r->outcome.failure.first;
  } else {
    ASSERT_TRUE(r->outcome.ok) << r->outcome.failure.first << " " << r->outcome.failure.second;
    const pre_model::PreModel& m = r->model();
    EXPECT_EQ(static_cast<int>(m.control.units_code), c.units->option - 1);
    std::string said;
    for (const auto& g : pre_model::gaps_the_run_stops_on(m, pre_model::UnitForm::kips_inches))
      said += g.what + ": " + g.wrong + "\n";
    for (const std::string& w : o.words) EXPECT_NE(said.find(w), std::string::npos) << w << "\n" << said;
    EXPECT_EQ(said.empty(), o.words.empty()) << said;
    for (const Shown& v : shown_values(c, m)) {
      // After New the Units box relabels what New proposed (the cap's
      // modulus): the value is no longer what the form showed.
      if (c.when == Switch::after_new && v.what == "cap modulus (proposed)") continue;
      const double want = in_units(v.kips_inches, v.dim, *c.units);
      // Typed values are kept to the float; proposals are the program's
      // table in the model's units (its ksi is 6894.66 kPa).
      const double tolerance = v.what.find("proposed") != std::string::npos ? 1.0e-4 : 1.0e-6;
      EXPECT_NEAR(v.held, want, tolerance * std::abs(want)) << v.what;
    }
  }

  const fs::path run = dir / "run";
  EXPECT_EQ(run_model(run, saved), o.engine) << read_file(run / "m.out");
  const std::string report = read_file(run / "m.out");
  for (const std::string& line : o.stop) EXPECT_NE(report.find(line), std::string::npos) << line;
  if (o.engine == 0 && c.skip != Skip::load_case) {
    const auto closing = read_closing_file(run / "m.NCV");
    ASSERT_TRUE(closing.has_value()) << report;
    EXPECT_EQ(closing->unconverged_case, 0);
  }
  if (!HasFailure()) fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(EachScreenLeftOut, WallWindowsSave, ::testing::ValuesIn(models()),
                         [](const ::testing::TestParamInfo<Model>& i) { return name_of(i.param); });

}  // namespace
}  // namespace zandor::testing
