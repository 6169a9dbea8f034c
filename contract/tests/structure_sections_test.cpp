// The structure, cap, remove, springs and load sections as written, and the
// LOAD section read back by the engine's reader in both unit forms.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "foundation_deck.h"
#include "zandor/pre_model/foundation_deck_of.h"
#include "zandor/pre_model/testing/generation_fixture.h"
#include "zandor/pre_model/testing/recording_notices.h"
#include "zandor/common/testing/reader_testing.h"
#include "zandor/common/testing/report_testing.h"
#include "zandor/deck/testing/deck_testing.h"
#include "zandor/driver/nodal_loads.h"
#include "zandor/driver/pile_group_input.h"
#include "zandor/driver/spring_section_input.h"
#include "zandor/fem/bridge_springs.h"
#include "zandor/model/equations.h"
#include "zandor/pre_model/gen_struct.h"
#include "zandor/pre_model/input_writer.h"

namespace zandor::pre_model {
namespace {

using testing::CarvedModel;
using testing::Group;
using testing::RecordingNotices;
using testing::set_group;
using testing::set_pier;

// A two-column pier whose linear member properties are all given.
void linear_pier(PreModel& m) {
  set_group(m, Group{2, 2, {120.0f}, {60.0f}});
  set_pier(m, 2, 96.0f, 240.0f, 12.0f);
  m.pier.column_nodes = 3;
  m.pier.beam_nodes = 2;
  m.pier.cantilever_nodes = 2;
  m.members.pier_material_option = 1;
  // Every property slot gets the same nonzero linear values, so the structure writer always has a
  // linear set to write; NoLinearPropertiesRefuses zeroes these slots to get the opposite case.
  for (auto& slot : m.members.slots) slot = {1000.0f, 2000.0f, 500.0f, 36.0f, 3600.0f, 1500.0f, 0.0f};
}

// Holds one structure write: the text, whatever notices the writer raised, and the writer's own ok
// flag. The text is kept even when ok is false.
struct Written {
  std::string text;
  RecordingNotices notices;
  bool ok = true;
};

// Writes only the structure section into a string stream, kips and inches unless a form is given;
// ok is copied from the write's result, not inferred from the text.
Written structure_text(PreModel& m, UnitForm form = UnitForm::kips_inches) {
  Written w;
  std::ostringstream out;
  w.ok = write_structure_section(out, m, form, w.notices).ok;
  w.text = out.str();
  return w;
}

// The file's lines with continued lines joined.
std::vector<std::string> logical_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string joined;
  for (std::string line; std::getline(in, line);) {
    // A trailing backslash continues the line. The backslash is dropped and the text is held until
    // a line without one arrives, so "A= 1\" then "2" gives "A= 12".
    if (!line.empty() && line.back() == '\\') {
      joined += line.substr(0, line.size() - 1);
      continue;
    }
    lines.push_back(joined + line);
    joined.clear();
  }
  return lines;
}

std::string line_starting(const std::string& text, std::string_view start) {
  // rfind(start, 0) == 0 is a prefix test. The first matching logical line is returned, and an
  // empty string means no line starts so; the tests below compare against "" for that case.
  for (const std::string& line : logical_lines(text))
    if (line.rfind(start, 0) == 0) return line;
  return {};
}

TEST(StructureSection, LinesAndGroupsByType) {
  const struct {
    const char* what;
    std::function<void(PreModel&)> change;
    std::string header;
    std::string line;  // the structure line's start
    std::vector<int> groups;
  } cases[] = {
      {"equal individual spacings are uniform",
       [](PreModel& m) {
         // Three bearings at 30 with all 41 individual spacings also 30: equal spacings are
         // written as the uniform P= form (count, spacing, first offset) rather than as a V= list.
         m.pier.bearing_count = 3;
         m.pier.bearing_spacing = 30.0f;
         m.pier.first_bearing = 6.0f;
         m.bearings.assign(41, 30.0f);
       },
       "STRUCTURE", "N= 2 S= 96. H= 240. O= 12. C= 3 B= 2, 2 W= 0. A= 0, 0 P= 3, 30. , 6. J= 1 T= 0, 0", {2, 4, 5}},
      {"one different spacing is individual",
       [](PreModel& m) {
         m.pier.bearing_count = 3;
         m.pier.bearing_spacing = 30.0f;
         m.pier.first_bearing = 6.0f;
         m.bearings.assign(41, 30.0f);
         // Changing one spacing to 35 makes the writer drop P= and list V= with the count, the
         // first offset, then the spacings.
         m.bearings[1] = 35.0f;
       },
       "STRUCTURE", "N= 2 S= 96. H= 240. O= 12. C= 3 B= 2, 2 W= 0. A= 0, 0 J= 1 T= 0, 0 V= 3, 6. , 30. , 35. ,",
       {2, 4, 5}},
      {"tapered pier with an extra set: groups 2 to 8",
       [](PreModel& m) {
         m.pier.cantilever_length = 24.0f;
         m.pier.taper_column_steps = 3;
         m.pier.taper_cantilever_steps = 2;
         m.pier.extra_members = 1;
         m.pier.extra_property_sets = 1;
         // Row 0 of lmxtra holds the extra member's three codes; the expected group list then runs
         // unbroken from 2 to 8.
         m.arrays.lmxtra(0, 0) = 3;
         m.arrays.lmxtra(0, 1) = 12;
         m.arrays.lmxtra(0, 2) = -1;
       },
       "STRUCTURE", "N= 2 S= 96. H= 240. O= 12. C= 3 B= 2, 2 W= 24. A= 1, 1 P= 0, 0. , 0. J= 1 T= 3, 2",
       {2, 3, 4, 5, 6, 7, 8}},
      {"a cantilever taper without a cantilever is written 0",
       [](PreModel& m) { m.pier.taper_cantilever_steps = 4; },
       "STRUCTURE", "N= 2 S= 96. H= 240. O= 12. C= 3 B= 2, 2 W= 0. A= 0, 0 P= 0, 0. , 0. J= 1 T= 0, 0", {2, 4, 5}},
      {"mast: column and arm",
       [](PreModel& m) {
         // Turning the pier off and the mast on switches the header to MAST, and the line loses S=
         // and O=.
         m.structure.pier = 0;
         m.structure.high_mast = 1;
         m.pier.columns = 1;
         m.pier.cantilever_length = 120.0f;
       },
       "MAST", "N= 1 H= 240. C= 3 B= 2, 2 W= 120. A= 0, 0 J= 1 T= 0, 0", {2, 4}},
      {"mast with a tapered arm and an extra set",
       [](PreModel& m) {
         m.structure.pier = 0;
         m.structure.high_mast = 1;
         m.pier.columns = 1;
         m.pier.cantilever_length = 120.0f;
         m.pier.taper_cantilever_steps = 3;
         m.pier.extra_members = 2;
         m.pier.extra_property_sets = 1;
       },
       "MAST", "N= 1 H= 240. C= 3 B= 2, 2 W= 120. A= 2, 1 J= 1 T= 0, 3", {2, 6, 7, 8}},
      {"sound wall keeps its width",
       [](PreModel& m) {
         // A sound wall keeps S= 96. (the pier's width) and writes only group 2.
         m.structure.pier = 0;
         m.structure.sound_wall = 1;
         m.pier.columns = 1;
       },
       "SOUND", "H= 240. A= 0, 0 S= 96. J= 1 T= 0 C= 3", {2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh model, so one case's changes never carry into the next.
    auto carved = std::make_unique<CarvedModel>();
    PreModel& m = carved->model;
    linear_pier(m);
    // Each property number's own linear values, told apart by I=.
    for (int p = 1; p <= 20; ++p) m.members.slots[static_cast<std::size_t>(p - 1)][0] = 100.0f * p;
    c.change(m);
    const Written w = structure_text(m);
    ASSERT_TRUE(w.ok);
    // The header must be the first logical line and the structure line the second; continuation
    // joining lets a long line compare as one string.
    const std::vector<std::string> lines = logical_lines(w.text);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], c.header);
    EXPECT_EQ(lines[1], c.line);
    std::vector<int> groups;
    // Each "I= " line is one written property group. Dividing the leading integer by 100 recovers
    // its slot, e.g. "I= 400." gives stoi 400, so group 4; the expected list is the groups in
    // written order.
    for (const std::string& g : lines)
      if (g.rfind("I= ", 0) == 0) groups.push_back(std::stoi(g.substr(3)) / 100);
    EXPECT_EQ(groups, c.groups);
  }
}

TEST(StructureSection, ExtraMembersAndWhatIsNotWritten) {
  auto carved = std::make_unique<CarvedModel>();
  PreModel& m = carved->model;
  linear_pier(m);
  m.pier.extra_members = 2;
  m.pier.extra_property_sets = 2;
  // Each row fills one extra member's three lmxtra codes: row 0 is 3, 12, -1 and row 1 is 4, 13,
  // 3.
  const int codes[][3] = {{3, 12, -1}, {4, 13, 3}};
  for (int k = 0; k < 2; ++k)
    for (int c = 0; c < 3; ++c) m.arrays.lmxtra(k, c) = codes[k][c];
  const Written w = structure_text(m);
  // The first two codes lead each extra member line; the row ending in -1 is written M= 5 and the
  // row ending in 3 is written M= 3.
  EXPECT_EQ(line_starting(w.text, "3,"), "3, 12 M= 5");
  EXPECT_EQ(line_starting(w.text, "4,"), "4, 13 M= 3");
  // The section closes with a line holding only ":".
  EXPECT_EQ(w.text.substr(w.text.size() - 2), ":\n");

  // With stiffness_mode 1 nothing at all is written, and the same holds for a model with no
  // columns.
  m.counts.stiffness_mode = 1;
  EXPECT_EQ(structure_text(m).text, "");
  m.counts.stiffness_mode = 0;
  m.pier.columns = 0;
  EXPECT_EQ(structure_text(m).text, "");
}

TEST(StructureSection, NoLinearPropertiesRefuses) {
  auto carved = std::make_unique<CarvedModel>();
  PreModel& m = carved->model;
  linear_pier(m);
  // With every slot zeroed there is no linear property to write, and the write reports failure.
  for (auto& slot : m.members.slots) slot.fill(0.0f);
  const Written w = structure_text(m);
  EXPECT_FALSE(w.ok);
}

TEST(StructureSection, WallAndLoadFactorLinesInTheMixedForm) {
  auto carved = std::make_unique<CarvedModel>();
  PreModel& m = carved->model;
  linear_pier(m);
  m.structure.pier = 0;
  m.structure.sound_wall = 1;
  m.pier.columns = 1;
  m.control.load_cases = 2;
  m.arrays.prld(0, 0) = 0.0002f;  // ksi
  m.arrays.prld(1, 0) = 0.0f;
  // The engine divides by 144,000 on reading the mixed form: 28.8 psf. The
  // second case's 0 is left out, as the engine takes a case without a value.
  EXPECT_EQ(line_starting(structure_text(m, UnitForm::mixed).text, "L="), "L= 28.8 ,");
  // In kips and inches the ksi value is written as held. The second case's 0 is left out here too,
  // leaving one value and a trailing comma.
  EXPECT_EQ(line_starting(structure_text(m).text, "L="), "L= 0.0002,");
  m.arrays.prld(1, 0) = 0.0001f;
  // Once the second case is nonzero, both values are listed in case order.
  EXPECT_EQ(line_starting(structure_text(m).text, "L="), "L= 0.0002, 0.0001,");
  // The second case is reset to 0 so the wall lines below are written with the same load factors
  // as before.
  m.arrays.prld(1, 0) = 0.0f;

  m.structure.sound_wall = 0;
  // A retaining wall of one layer: in the mixed form its 120-inch thickness is written T= 10.
  // (feet), and its 0.001 ksi cohesion appears as 144. in P= (0.001 × 144,000 psf).
  testing::set_retaining_wall(m, 240.0f, 2, 36.0f, {{.cohesion = 0.001f, .thickness = 120.0f, .sublayers = 2.4f}});
  m.pier.column_spacing = 96.0f;
  const std::string text = structure_text(m, UnitForm::mixed).text;
  EXPECT_EQ(line_starting(text, "O="), "O= 2 S= 0 L= 1");
  EXPECT_EQ(line_starting(text, "A="), "A= 90. S= 0. H= 3. G= 62.3808 Q= 0. , 0. , 0.");
  EXPECT_EQ(line_starting(text, "T="), "T= 10. S= 2 P= 144. , 30. , 0. G= 120.96 , 138.24");
}

TEST(CapAndRemove, OwnThicknessAndGridSize) {
  auto carved = std::make_unique<CarvedModel>();
  PreModel& m = carved->model;
  set_group(m, Group{3, 2, {60.0f, 60.0f}, {48.0f}, {}, {{2, 1}}});
  m.cap.e = 3600.0f;
  m.cap.u = 0.2f;
  m.cap.t = 48.0f;
  // Two cells carry their own thickness. Column 0 and column 1 of each lthcap row give the cell,
  // and thcap holds the thickness in the same order.
  m.cap.own_thickness_cells = 2;
  m.arrays.lthcap(0, 0) = 1;
  m.arrays.lthcap(0, 1) = 1;
  m.arrays.thcap.data[0] = 48.0f;  // the cap's own: left out
  m.arrays.lthcap(1, 0) = 2;
  m.arrays.lthcap(1, 1) = 1;
  m.arrays.thcap.data[1] = 60.0f;
  std::ostringstream out;
  // In the mixed form thicknesses go out in feet: the cap's 48 in is T= 4., and cell (2, 1) at 60
  // in is T= 5. The REMOVE section's single "2, 1" comes from the group set above.
  write_cap_section(out, m, UnitForm::mixed);
  write_remove_section(out, m);
  EXPECT_EQ(out.str(), "CAP\nE= 3600. U= 0.2 T= 4.\n2, 1 T= 5.\n:\nREMOVE\n2, 1\n:\n");

  // Thicknesses set in inches, written in feet as digits that the engine,
  // multiplying by 12, takes to the very 4 bytes held: 40 and 100 inches
  // (3.333333 and 8.333334 feet would run on 39.999996 and 100.000008).
  m.cap.t = 40.0f;
  // Cell (1, 1) still holds 48, which no longer matches the cap's 40, so it is now written as its
  // own T= 4.
  m.arrays.thcap.data[1] = 100.0f;
  std::ostringstream thirds;
  write_cap_section(thirds, m, UnitForm::mixed);
  EXPECT_EQ(thirds.str(), "CAP\nE= 3600. U= 0.2 T= 3.3333333\n1, 1 T= 4.\n2, 1 T= 8.3333333\n:\n");

  // A group without cap cells: one pile, or a line of piles the editor
  // may leave.
  for (const Group& g : {Group{1, 1, {}, {}}, Group{1, 4, {}, {60.0f, 60.0f, 60.0f}}}) {
    // Each group is set on the same model, replacing the grid, and the cap section must then be
    // empty.
    set_group(m, g);
    std::ostringstream none;
    write_cap_section(none, m, UnitForm::kips_inches);
    EXPECT_EQ(none.str(), "") << g.npx << " x " << g.npy;
  }
}

TEST(LoadSection, EmptyListKeepsTheCaseCount) {
  auto carved = std::make_unique<CarvedModel>();
  PreModel& m = carved->model;
  m.control.load_cases = 3;
  std::ostringstream out;
  write_load_section(out, m, UnitForm::kips_inches);
  // An empty load list writes no LOAD section and leaves the case count at 3, unlike the next
  // test, where writing sets it from the list.
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(m.control.load_cases, 3);
}

TEST(LoadSection, EngineReadsTheLoadsAtTheSameNodesInBothForms) {
  for (const UnitForm form : {UnitForm::kips_inches, UnitForm::mixed}) {
    SCOPED_TRACE(form == UnitForm::mixed ? "mixed" : "kips and inches");
    auto carved = std::make_unique<CarvedModel>();
    PreModel& m = carved->model;
    linear_pier(m);
    RecordingNotices notices;
    // gen_struct builds the pier's nodes; counts.cap_pier_nodes, read below, sizes the equations
    // and the load vector.
    gen_struct(m, notices);
    const SixValues a{1.5f, -2.0f, 30.0f, 120.0f, 0.0f, -6.0f};
    const SixValues b{0.0f, 0.0f, -4.25f, 0.0f, 48.0f, 0.0f};
    // Case 1 has a load only at node 13; case 2 has loads at nodes 13 and 5. That leaves case 1 at
    // node 5 empty for the zero check.
    put_node_load(m.load_list, 1, 13, a, PutMode::overwrite, notices);
    put_node_load(m.load_list, 2, 13, b, PutMode::overwrite, notices);
    put_node_load(m.load_list, 2, 5, a, PutMode::overwrite, notices);
    std::ostringstream out;
    write_load_section(out, m, form);
    EXPECT_EQ(m.control.load_cases, 2);

    const int nodes = m.counts.cap_pier_nodes;
    model::EquationNumbers eq(static_cast<std::size_t>(nodes));
    // Node n's freedom d gets equation 6n + d, so the loads vector is laid out node by node. It
    // holds neq entries per case for two cases.
    for (int n = 0; n < nodes; ++n)
      for (int d = 0; d < 6; ++d) eq[static_cast<std::size_t>(n)][static_cast<std::size_t>(d)] = 6 * n + d;
    const int neq = 6 * nodes;
    std::vector<double> loads(static_cast<std::size_t>(neq * 2), 0.0);
    const deck::StructureDeck d = deck::structure_deck_of(out.str());
    ASSERT_TRUE(d.load);
    CapturedIo io;
    SinkEcho echo(io.sink);
    driver::read_nodal_loads(*d.load, echo, io.sink, io.report,
                             form == UnitForm::mixed ? model::UnitsOption::english_mixed : model::UnitsOption::kips_inches,
                             loads, eq, neq, nodes, 2);
    // at(c, node, d) indexes the loads vector: for case 2, node 13, d 2, the index is 6·12 + 2 +
    // neq = 74 + neq.
    const auto at = [&](int c, int node, int d) { return loads[static_cast<std::size_t>(6 * (node - 1) + d + neq * (c - 1))]; };
    for (int d = 0; d < 6; ++d) {
      EXPECT_NEAR(at(1, 13, d), a[static_cast<std::size_t>(d)], 1e-9);
      EXPECT_NEAR(at(2, 13, d), b[static_cast<std::size_t>(d)], 1e-9);
      EXPECT_NEAR(at(2, 5, d), a[static_cast<std::size_t>(d)], 1e-9);
      // Node 5 in case 1 must stay exactly zero, so a load is read into its own case only.
      EXPECT_EQ(at(1, 5, d), 0.0);
    }
  }
}

}  // namespace
}  // namespace zandor::pre_model

namespace zandor::pre_model {
namespace {

TEST(ColumnSection, EngineReadsTheEndSpringsAndLoadsInBothForms) {
  for (const UnitForm form : {UnitForm::kips_inches, UnitForm::mixed}) {
    SCOPED_TRACE(form == UnitForm::mixed ? "mixed" : "kips and inches");
    auto carved = std::make_unique<testing::CarvedModel>();
    PreModel& m = carved->model;
    testing::RecordingNotices notices;
    m.structure.column_analysis = 1;
    m.control.load_cases = 2;
    const SixValues top{50.0f, 50.0f, 0.0f, 1200.0f, 2400.0f, 0.0f};
    put_node_spring(m.load_list, 1, top, PutMode::overwrite, notices);  // the tip has none
    const SixValues a{1.0f, 2.0f, -30.0f, 120.0f, -60.0f, 0.0f};
    const SixValues b{0.0f, 0.0f, 4.0f, 0.0f, 0.0f, 36.0f};
    put_node_load(m.load_list, 1, 1, a, PutMode::overwrite, notices);
    put_node_load(m.load_list, 2, 17, b, PutMode::overwrite, notices);
    std::ostringstream out;
    // The column deck is written only when column_deck_of gives one; otherwise the text stays
    // empty and the ASSERT on found.column fails.
    if (const auto column = column_deck_of(m, form)) deck::write_column_deck(*column, out);

    const deck::PileDeck found = zandor::testing::foundation_deck(out.str(), 2);
    ASSERT_TRUE(found.column);
    CapturedIo io;
    SinkEcho echo(io.sink);
    // Springs hold 6 freedoms × 2 ends, and loads hold 6 × 2 ends × 2 cases. Both are prefilled
    // with -1, so an entry the reader never sets cannot pass as 0.
    std::vector<double> springs(12, -1.0), loads(24, -1.0);
    driver::read_column_springs(*found.column, echo, io.sink, io.report, springs, loads, 2,
                                form == UnitForm::mixed ? model::UnitsOption::english_mixed
                                                        : model::UnitsOption::kips_inches);
    for (int d = 0; d < 6; ++d) {
      const auto k = static_cast<std::size_t>(d);
      // Springs run as 2d + end (top 0, tip 1); loads as 4d + 2·(case − 1) + end, so +3 is case 2
      // at the tip (node 17) and +1 is case 1 at the tip.
      EXPECT_NEAR(springs[2 * k], top[k], 1e-9);                       // top
      EXPECT_NEAR(springs[2 * k + 1], d == 5 ? 1.0e14 : 0.0, 1e-9);     // tip: six zeros
      EXPECT_NEAR(loads[4 * k + 0], a[k], 1e-9);                        // case 1, top
      EXPECT_NEAR(loads[4 * k + 3], b[k], 1e-9);                        // case 2, tip
      EXPECT_EQ(loads[4 * k + 1], 0.0);
    }
  }
}

}  // namespace
}  // namespace zandor::pre_model

namespace zandor::pre_model {
namespace {

TEST(SpringsSection, LoadableNodesInOrderWithRotationsPerFoot) {
  auto carved = std::make_unique<testing::CarvedModel>();
  PreModel& m = carved->model;
  testing::RecordingNotices notices;
  // Twenty cap and pier nodes make node 25 a pile node, which the section leaves out; only two
  // springs are counted.
  m.counts.cap_pier_nodes = 20;
  put_node_spring(m.load_list, 12, SixValues{0.0f, 0.0f, 0.0f, 1200.0f, 0.0f, 0.0f}, PutMode::overwrite, notices);
  put_node_spring(m.load_list, 3, SixValues{100.0f, 50.0f, 0.0f, 0.0f, 0.0f, 0.0f}, PutMode::overwrite, notices);
  put_node_spring(m.load_list, 25, SixValues{1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}, PutMode::overwrite,
                  notices);  // a pile node
  std::ostringstream out;
  // Springs come out in ascending node order (3 before 12), though node 12 was put first. In the
  // mixed form node 12's 1200 kip-in rotation is written 100. (1200 / 12 kip-ft).
  write_springs_section(out, m, UnitForm::mixed);
  EXPECT_EQ(m.counts.springs, 2);
  EXPECT_EQ(out.str(),
            "SPRINGS\n2 : Number of springs\n3 S= 100. , 50. , 0. , 0. , 0. , 0. ,\n"
            "12 S= 0. , 0. , 0. , 100. , 0. , 0. ,\n:\n");

  // The engine's SPRING reader, as the superstructure stage calls it, gives
  // back the model's springs in kips and inches in both forms: 1200 kip-in
  // per radian is the 100 kip-ft written in the mixed form.
  for (const UnitForm form : {UnitForm::kips_inches, UnitForm::mixed}) {
    SCOPED_TRACE(form == UnitForm::mixed ? "mixed" : "kips and inches");
    std::ostringstream text;
    write_springs_section(text, m, form);
    const deck::StructureDeck d = deck::structure_deck_of(text.str());
    ASSERT_TRUE(d.spring);
    DiagnosticSink sink;
    SinkEcho echo(sink);
    const auto units = form == UnitForm::mixed ? model::UnitsOption::english_mixed : model::UnitsOption::kips_inches;
    // The reader is given the 20 loadable nodes, and its springs are converted back to kips and
    // inches, so both forms must give the same stiffnesses.
    const std::vector<fem::BridgeSpring> springs =
        driver::springs_in_analysis_units(driver::bridge_springs(*d.spring, 20, sink, echo).springs, units);
    ASSERT_EQ(springs.size(), 2u);
    // Every node gets equations 0 to 5, so spring_record's six values line up with the six
    // stiffnesses as put.
    const std::vector<model::NodeEquations> equations(20, model::NodeEquations{0, 1, 2, 3, 4, 5});
    const struct {
      int joint;
      std::array<double, 6> k;
    } expected[] = {{3, {100.0, 50.0, 0.0, 0.0, 0.0, 0.0}}, {12, {0.0, 0.0, 0.0, 1200.0, 0.0, 0.0}}};
    for (std::size_t n = 0; n < 2; ++n) {
      EXPECT_EQ(springs[n].joint, expected[n].joint);
      const fem::SpringResultRecord record = fem::spring_record(springs[n], equations);
      for (std::size_t d = 0; d < 6; ++d) EXPECT_NEAR(record.values[d], expected[n].k[d], 1e-9) << "spring " << n;
    }
  }
}

}  // namespace
}  // namespace zandor::pre_model
