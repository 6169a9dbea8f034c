// The geometry, bearing and load-case forms of the structure menu, typed as
// the engineer types them; the checks read the stored parameters, the
// bearing list and PRLD, and the messages shown. Expected node counts are
// worked by hand from max(b, 4, round(3 L / s)).
#include "zandor/pre_editors/structure_geometry.h"

#include <gtest/gtest.h>

#include <sstream>

#include "structure_fixture.h"
#include "zandor/pre_model/gen_struct.h"

namespace zandor::pre_editors {
namespace {

class StructureForms : public testing::StructureEditors {
 protected:
  // A pier as a new one starts: no columns, the default node counts.
  void new_pier() {
    pre_model::PierParameters& p = model().pier;
    model().structure = {};
    model().structure.pier = 1;
    p.columns = 0;
    p.column_spacing = 0.0f;
    p.height = 100.0f;
    p.first_offset = 0.0f;
    p.cantilever_length = 30.0f;
    p.beam_nodes = 2;
    p.column_nodes = 3;
    p.cantilever_nodes = 2;
  }
};

// The pier form's eight fields: N, S, H, O, W, beam, column, cantilever
// nodes; the cap is 100 long in X.
TEST_F(StructureForms, PierGeometryIsTestedAndStored) {
  struct Case {
    const char* what;
    std::vector<std::string> typed;
    std::vector<std::string> refused;  // messages, in order
    std::vector<std::string> retyped;  // the form again, when refused
    std::int32_t columns;
    float spacing, offset, height;
    std::int32_t beam_nodes, column_nodes;
  };
  const std::vector<Case> cases{
      {"one column has no spacing", {"1", "25", "50", "10"}, {}, {}, 1, 0.0f, 10.0f, 50.0f, 2, 3},
      {"columns cut, nodes rounded", {"2.7", "30", "", "5", "", "2.5", "3.5"}, {}, {}, 2, 30.0f, 5.0f, 100.0f, 3, 4},
      {"length equal to the cap passes", {"3", "45", "", "10"}, {}, {}, 3, 45.0f, 10.0f, 100.0f, 2, 3},
      {"longer than the cap", {"3", "50", "", "10"}, {"Structure length must be\nless than cap length"},
       {"", "40"}, 3, 40.0f, 10.0f, 100.0f, 2, 3},
      {"negative offset", {"2", "20", "", "-1"}, {"Offset must be positive\nStructure not on pile cap"}, {"", "", "", "0"},
       2, 20.0f, 0.0f, 100.0f, 2, 3},
      {"negative height", {"2", "20", "-5"}, {"Structure height must be\npositive, Strucure below cap."}, {"", "", "5"},
       2, 20.0f, 0.0f, 5.0f, 2, 3},
      {"all three fail at once",
       {"3", "60", "-5", "-1"},
       {"Structure length must be\nless than cap length", "Offset must be positive\nStructure not on pile cap",
        "Structure height must be\npositive, Strucure below cap."},
       {"", "20", "5", "1"}, 3, 20.0f, 1.0f, 5.0f, 2, 3},
      {"negative counts", {"2", "20", "", "", "", "", "-2"}, {"Column and node counts\nmust be 0 or more"},
       {"", "", "", "", "", "", "0"}, 2, 20.0f, 0.0f, 100.0f, 2, 0},
      {"beam nodes below 0: no cap beam", {"2", "20", "", "", "", "-1"}, {}, {}, 2, 20.0f, 0.0f, 100.0f, -1, 3},
      {"negative cantilever nodes", {"2", "20", "", "", "", "", "", "-1"}, {"Column and node counts\nmust be 0 or more"},
       {"", "", "", "", "", "", "", "0"}, 2, 20.0f, 0.0f, 100.0f, 2, 3},
      {"negative columns", {"-1", "20"}, {"Column and node counts\nmust be 0 or more"}, {"0"}, 0, 0.0f, 0.0f, 100.0f, 2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    p_.clear_log();
    new_pier();
    model().pier.extra_members = 2;
    note();
    type_form(8, c.typed);
    for (std::size_t k = 0; k < c.refused.size(); ++k) dismiss();
    if (!c.refused.empty()) type_form(8, c.retyped);

    EXPECT_TRUE(structure_geometry(g_, model(), 100.0f));

    EXPECT_EQ(p_.script_left(), 0u);
    EXPECT_EQ(messages(), c.refused);
    const pre_model::PierParameters& p = model().pier;
    EXPECT_EQ(p.columns, c.columns);
    EXPECT_EQ(p.column_spacing, c.spacing);
    EXPECT_EQ(p.first_offset, c.offset);
    EXPECT_EQ(p.height, c.height);
    EXPECT_EQ(p.beam_nodes, c.beam_nodes);
    EXPECT_EQ(p.column_nodes, c.column_nodes);
    // Without columns the extra members have nothing to join.
    EXPECT_EQ(p.extra_members, c.columns == 0 ? 0 : 2);
  }
  EXPECT_TRUE(toolkit::trace_shows(p_, "Tapered sections overide number of column\nor cantilever nodes"));
}

// Lengths carry the model's length unit; counts carry none.
TEST_F(StructureForms, PierFormNamesLengthUnitsOnly) {
  for (const auto& [units, length] : {std::pair{0, "in"}, std::pair{1, "m"}, std::pair{2, "mm"}}) {
    SCOPED_TRACE(units);
    p_.clear_log();
    new_pier();
    model().control.units_code = UnitsOption{units};
    type_form(8, {"1"});
    EXPECT_TRUE(structure_geometry(g_, model(), 100.0f));
    const auto pages = testing::traced(p_, "value_form page");
    ASSERT_EQ(pages.size(), 1u);
    const std::string& page = pages[0];
    EXPECT_NE(page.find(std::string("Pier Height = 100 ") + length + "\n"), std::string::npos) << page;
    EXPECT_NE(page.find("# Column Nodes = 3\n"), std::string::npos) << page;
  }
}

// A sound wall stands at the middle of a cap 10 long with the width typed,
// which generation keeps; a mast's form leaves the beam nodes alone.
TEST_F(StructureForms, WallKeepsItsWidthAndMastItsBeamNodes) {
  group_under(0);
  pre_model::PreModel& m = model();
  m.structure = {};
  m.structure.sound_wall = 1;
  m.pier.beam_nodes = 7;
  note();
  type_form(3, {"30", "12.0", "4"});
  EXPECT_TRUE(structure_geometry(g_, m, pile_group_length_x(m)));
  pre_model::gen_struct(m, quiet_);
  EXPECT_EQ(m.pier.columns, 1);
  EXPECT_EQ(m.pier.column_spacing, 12.0f);
  EXPECT_EQ(m.pier.first_offset, 5.0f);
  EXPECT_EQ(m.pier.column_nodes, 4);
  EXPECT_EQ(m.pier.beam_nodes, 7);

  m.structure = {};
  m.structure.high_mast = 1;
  note();
  type_form(4, {"80", "25", "5", "6"});
  EXPECT_TRUE(structure_geometry(g_, m, 10.0f));
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(m.pier.height, 80.0f);
  EXPECT_EQ(m.pier.cantilever_length, 25.0f);
  EXPECT_EQ(m.pier.column_nodes, 5);
  EXPECT_EQ(m.pier.cantilever_nodes, 6);
  EXPECT_EQ(m.pier.beam_nodes, 7);
  EXPECT_TRUE(messages().empty());
}

const std::array<std::string, 3> bearing_kinds{"Uniform   ", "Individual", "Cancel    "};

// A pier of spacing 40 and cantilever 30 with 2 beam and 2 cantilever nodes.
// Raised counts: beam max(2, 4, round(120 / s)), cantilever (two bearings or
// more) max(2, 4, round(90 / s)).
TEST_F(StructureForms, BearingsRaiseTheNodeCounts) {
  struct Case {
    const char* what;
    int kind;                           // 1 Uniform, 2 Individual
    std::vector<std::string> first;     // the Uniform form, or the count
    std::vector<std::string> refused;
    std::vector<std::string> retyped;   // the first form again
    std::vector<std::string> positions; // Individual: position and distances
    std::int32_t count, option, beam_nodes, cantilever_nodes;
    float spacing;
  };
  const std::vector<Case> cases{
      {"uniform 4 at 10", 1, {"4", "10", "5"}, {}, {}, {}, 4, 1, 12, 9, 10.0f},
      {"uniform 1 at 10 leaves the cantilever", 1, {"1", "10", "5"}, {}, {}, {}, 1, 1, 12, 2, 10.0f},
      {"individual 1 is one bearing", 2, {"1"}, {}, {}, {"15"}, 1, 2, 4, 2, 0.0f},
      {"individual 3 at the mean spacing 22.5", 2, {"3"}, {}, {}, {"5", "20", "25"}, 3, 2, 5, 4, 22.5f},
      {"uniform spacing 0 refused for 3", 1, {"3", "0", "5"},
       {"SPACING   1 BETWEEN BEARING PADS =  0.0000E+00 MUST BE GREATER THAN 0.0\nThe pads are given from left to right"},
       {"", "40"}, {}, 3, 1, 4, 4, 40.0f},
      // The run takes any number of bearings: 42 at 10 on a 40 spacing still
      // raise the beam to 3 x 40 / 10 = 12 nodes and the 30 cantilever to 9.
      {"uniform 42 at 10 taken", 1, {"42", "10"}, {}, {}, {}, 42, 1, 12, 9, 10.0f},
      {"uniform count -1 refused", 1, {"-1", "10"}, {"Number of Bearing Locations\nmust be 0 or more"}, {"41"}, {}, 41, 1,
       12, 9, 10.0f},
      {"individual count -1 refused", 2, {"-1"}, {"Number of Bearing Locations\nmust be 0 or more"}, {"2"},
       {"0", "30"}, 2, 2, 4, 4, 30.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    p_.clear_log();
    new_pier();
    model().pier.columns = 2;
    model().pier.column_spacing = 40.0f;
    model().pier.bearing_count = 0;
    model().pier.bearing_option = 0;
    model().bearings.assign(41, 0.0f);
    plot_.toggles.bearing_pads = 0;
    script_.option(c.kind, bearing_kinds);
    const std::size_t fields = c.kind == 1 ? 3 : 1;
    type_form(fields, c.first);
    for (std::size_t k = 0; k < c.refused.size(); ++k) dismiss();
    if (!c.refused.empty()) type_form(fields, c.retyped);
    if (c.kind == 2) type_form(c.positions.size(), c.positions);

    EXPECT_TRUE(bearing_locations(g_, model(), plot_.toggles));

    EXPECT_EQ(p_.script_left(), 0u);
    EXPECT_EQ(messages(), c.refused);
    const pre_model::PierParameters& p = model().pier;
    EXPECT_EQ(p.bearing_count, c.count);
    EXPECT_EQ(p.bearing_option, c.option);
    EXPECT_EQ(p.beam_nodes, c.beam_nodes);
    EXPECT_EQ(p.cantilever_nodes, c.cantilever_nodes);
    EXPECT_FLOAT_EQ(p.bearing_spacing, c.spacing);
    EXPECT_EQ(plot_.toggles.bearing_pads, 1);
    // The count bears no unit, the spacing and every position the length's.
    const auto pages = testing::traced(p_, "value_form page");
    ASSERT_FALSE(pages.empty());
    const auto ends_in_inches = [](const std::string& line) {
      return line.size() > 3 && line.compare(line.size() - 3, 3, " in") == 0;
    };
    std::vector<std::string> lines;
    std::istringstream first(pages[0]);
    for (std::string line; std::getline(first, line);) lines.push_back(line);
    EXPECT_EQ(lines[0], "# of Bearing Locations = 0");
    for (std::size_t k = 1; k < lines.size(); ++k) EXPECT_TRUE(ends_in_inches(lines[k])) << lines[k];
    if (c.kind == 2) {
      std::istringstream positions(pages.back());
      for (std::string line; std::getline(positions, line);) EXPECT_TRUE(ends_in_inches(line)) << line;
    }
  }
}

// Each distance between bearings above 0, in the run's words: a refused
// one shows the form again, the bearings kept until it passes. Cancel then
// changes nothing.
TEST_F(StructureForms, BearingDistancesMustEachBePositiveAndCancelChangesNothing) {
  new_pier();
  model().pier.columns = 2;
  model().pier.column_spacing = 40.0f;
  model().pier.bearing_count = 2;
  model().pier.bearing_option = 1;
  script_.option(2, bearing_kinds);
  type_form(1, {"3"});
  type_form(3, {"0", "30", "-5"});
  dismiss();
  type_form(3, {"", "0", ""});
  dismiss();
  type_form(3, {"", "30", "0.001"});
  script_.option(3, bearing_kinds);
  EXPECT_TRUE(bearing_locations(g_, model(), plot_.toggles));
  EXPECT_EQ(messages(), (std::vector<std::string>{
                            "SPACING   2 BETWEEN BEARING PADS = -0.5000E+01 MUST BE GREATER THAN 0.0\n"
                            "The pads are given from left to right",
                            "SPACING   1 BETWEEN BEARING PADS =  0.0000E+00 MUST BE GREATER THAN 0.0\n"
                            "The pads are given from left to right"}));
  EXPECT_EQ(model().pier.bearing_count, 3);
  EXPECT_EQ(model().pier.bearing_option, 2);
  EXPECT_FLOAT_EQ(model().bearings[0], 30.0f);
  EXPECT_FLOAT_EQ(model().bearings[1], 0.001f);
  EXPECT_TRUE(toolkit::trace_shows(p_, "Bearing Location Spacing\nChoose Option\nCurrent is Uniform"));
  const pre_model::PierParameters before = model().pier;
  EXPECT_FALSE(bearing_locations(g_, model(), plot_.toggles));
  EXPECT_TRUE(toolkit::trace_shows(p_, "Bearing Location Spacing\nChoose Option\nCurrent is Individual"));
  EXPECT_EQ(model().pier.bearing_option, before.bearing_option);
  EXPECT_EQ(model().pier.bearing_count, 3);
  EXPECT_EQ(p_.script_left(), 0u);
}

// A pier's cantilevers and a mast's arm: a length below 0 refused in the
// run's words and the form shown again; 0 (none) taken.
TEST_F(StructureForms, CantileverLengthEachSideOfZero) {
  struct Case {
    const char* what;
    bool mast;
    const char* typed;
    bool refused;
    float kept;
  };
  const Case cases[] = {{"pier W -1", false, "-1", true, 12.0f},
                        {"pier W 0", false, "0", false, 0.0f},
                        {"mast arm -0.001", true, "-0.001", true, 12.0f},
                        {"mast arm 0", true, "0", false, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    p_.clear_log();
    new_pier();
    if (c.mast) {
      model().structure = {};
      model().structure.high_mast = 1;
    }
    note();
    const std::size_t fields = c.mast ? 4 : 8;
    std::vector<std::string> typed(c.mast ? 2 : 5, "");
    if (!c.mast) typed[0] = "1";
    typed.back() = c.typed;
    type_form(fields, typed);
    if (c.refused) {
      dismiss();
      std::vector<std::string> again(typed.size(), "");
      again.back() = "12";
      type_form(fields, again);
    }
    EXPECT_TRUE(structure_geometry(g_, model(), 100.0f));
    EXPECT_EQ(p_.script_left(), 0u);
    EXPECT_EQ(testing::times_shown(p_, "LENGTH OF CANTILEVERS W="), c.refused ? 1 : 0);
    EXPECT_EQ(model().pier.cantilever_length, c.kept);
  }
}

// Generation places the four bearings of 10 apart on nodes of the beam
// after the form raised its nodes to 12 (the engine's node rule).
TEST_F(StructureForms, UniformBearingsFallOnGeneratedNodes) {
  group_under(1);
  pre_model::PreModel& m = model();
  m.pier.columns = 2;
  m.pier.column_spacing = 10.0f;  // a cap 10 long: columns at 0 and 10
  m.pier.first_offset = 0.0f;
  m.pier.cantilever_length = 0.0f;
  script_.option(1, bearing_kinds);
  type_form(3, {"4", "2.5", "1.25"});
  EXPECT_TRUE(bearing_locations(g_, m, plot_.toggles));
  EXPECT_EQ(m.pier.beam_nodes, 12);  // round(3 x 10 / 2.5)
  pre_model::gen_struct(m, quiet_);
  ASSERT_EQ(m.bearing_nodes.size(), 4u);
  for (std::size_t k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const std::int32_t node = m.bearing_nodes[k];
    ASSERT_GT(node, 0);
    EXPECT_FLOAT_EQ(m.arrays.xyz(node - 1, 0), 1.25f + 2.5f * static_cast<float>(k));
    EXPECT_FLOAT_EQ(m.arrays.xyz(node - 1, 2), -20.0f);
  }
}

TEST_F(StructureForms, LoadCaseFormsOfWallsAndMasts) {
  pre_model::PreModel& m = model();
  m.structure = {};
  m.structure.high_mast = 1;
  m.control.load_cases = 0;
  dismiss();
  wall_load_cases(g_, m);
  EXPECT_EQ(messages(), (std::vector<std::string>{"There are Zero Load Cases Set\nCan NOT define loads"}));

  m.control.load_cases = 2;
  type_form(2, {"1.5", "2.5"});
  type_form(2, {"0.5"});
  wall_load_cases(g_, m);
  EXPECT_EQ(m.arrays.prld(0, 0), 1.5f);
  EXPECT_EQ(m.arrays.prld(1, 0), 2.5f);
  EXPECT_EQ(m.arrays.prld(0, 1), 0.5f);
  EXPECT_EQ(m.arrays.prld(1, 1), 0.0f);
  EXPECT_TRUE(toolkit::trace_shows(p_, "Give uniform wind line load for column portion\nOr Done to Finish"));
  // A mast's wind is a load along its length; a sound wall's a pressure.
  EXPECT_TRUE(toolkit::trace_shows(p_, "Load case # 1 = 0 kip/in\nLoad case # 2 = 0 kip/in"));
  EXPECT_TRUE(toolkit::trace_shows(p_, "Give uniform wind line load for arm portion\nOr Done to Finish"));
  EXPECT_EQ(load_case_label(2), "Load case # 2 ");
  EXPECT_EQ(load_case_label(2).size(), 14u);

  m.structure = {};
  m.structure.sound_wall = 1;
  m.control.units_code = UnitsOption::metric_m_kn;
  m.arrays.prld(0, 0) = 3.0f;
  m.arrays.prld(1, 0) = 4.0f;
  type_form(2, {});
  wall_load_cases(g_, m);
  EXPECT_TRUE(toolkit::trace_shows(p_, "Load case # 1 = 3 kN/m2\nLoad case # 2 = 4 kN/m2"));
  m.control.units_code = UnitsOption::kips_inches;

  p_.clear_log();
  m.structure = {};
  m.structure.retaining_wall = 1;
  type_form(2, {"", "0.75"});
  wall_load_cases(g_, m);
  EXPECT_EQ(m.arrays.prld(1, 0), 0.75f);
  EXPECT_TRUE(toolkit::trace_shows(p_, "Select Load Cases to Apply Soil Load\nOr Done to Finish"));
  // A switch per case, without a unit.
  EXPECT_TRUE(toolkit::trace_shows(p_, "Load case # 1 = 3\nLoad case # 2 = 4"));

  m.structure = {};
  m.structure.pier = 1;
  wall_load_cases(g_, m);  // a pier has no such form
  EXPECT_EQ(p_.script_left(), 0u);
}

}  // namespace
}  // namespace zandor::pre_editors
