// What the writer puts in the input file is read back by the engine's own
// readers, in both unit forms, into the values the model holds.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>

#include "foundation_deck.h"
#include "zandor/pre_model/testing/carved_model.h"
#include "zandor/pre_model/testing/recording_notices.h"
#include "zandor/pre_model/testing/sample_sections.h"
#include "zandor/common/diagnostics.h"
#include "zandor/common/testing/reader_testing.h"
#include "zandor/common/testing/report_testing.h"
#include "zandor/common/testing/test_paths.h"
#include "zandor/deck/testing/held_reader.h"
#include "zandor/deck/pile_section_deck.h"
#include "zandor/deck/section_group_reader.h"
#include "zandor/driver/pile_group_input.h"
#include "zandor/driver/run_control_input.h"
#include "zandor/pre_model/foundation_deck_of.h"
#include "zandor/pre_model/input_writer.h"
#include "zandor/section/section_input.h"
#include "zandor/soil/soil_input.h"

namespace zandor::pre_model {
namespace {

using testing::CarvedModel;

// A property group read from a text into the deck's record and the engine's
// section built from it, as the engine does.
struct SectionReading {
  // in takes out.sink, so out must be declared before in; the members are built in declaration
  // order.
  SectionReading(std::string text, model::UnitsOption units) : source(std::move(text)), in{out.sink, units} {}
  deck::HeldReader source;
  CapturedIo out;
  section::SectionInput in;
  section::CurrentSection s;
  // Reads one pile segment's group; the run status (0 when it went through).
  int read_group(int option) {
    try {
      if (option == section::kLinearGroups) {
        s = section::read_linear_section(in, deck::read_linear_section_line(source.reader, source.echo));
      } else {
        deck::SectionGroupCarry carry;
        s = section::read_cross_section(in, deck::read_section_group(source.reader, source.echo, carry),
                                        section::GroupOwner::pile_segment, 1);
      }
    } catch (const RunStop& stop) {
      // A stop with status 0 is returned as -1 so that 0 always means the group was read without a
      // stop.
      return stop.status() == 0 ? -1 : stop.status();
    }
    return 0;
  }
  // The segments' groups and the pile line after them.
  section::PileData read_pile_data(section::SectionTables& tables, const section::PileDataRun& run) {
    std::vector<deck::LinearSectionLine> linear;
    std::vector<deck::SectionGroup> groups;
    if (run.nlopt == section::kLinearGroups) {
      linear = deck::read_linear_section_lines(source.reader, source.echo, run.nseg);
    } else {
      groups = deck::read_section_groups(source.reader, source.echo, run.nseg);
    }
    const std::vector<double> lengths = section::read_pile_segments(in, {linear, groups}, tables, run);
    // Moves past the last segment onto the pile line.
    source.reader.read_card();
    return section::pile_data_from_line(deck::read_pile_line(source.reader), lengths, run, in.sink, in.units);
  }
  // Returns the X value of the next card; the tests expect 77, the marker group_text appends,
  // which shows the reader took exactly the group's own lines.
  int next_marker() {
    source.reader.read_card();
    int v = -1;
    source.reader.read_ints('X', std::span<int>(&v, 1));
    return v;
  }
};

// Writes one property group as pile segment 1 in the given option and form, then appends an X=77
// marker card.
std::string group_text(const PropertyValues& p, int option, UnitForm form) {
  auto c = std::make_unique<CarvedModel>();
  c->model.current = p;
  std::ostringstream out;
  EXPECT_TRUE(write_property_lines(out, c->model, GroupMode::pile_segment, 1, 0, 0, option, form).ok);
  return out.str() + "X=77\n";
}

// Maps a writer form to the units the engine reads the file with.
model::UnitsOption engine_units(UnitForm form) {
  return form == UnitForm::mixed ? model::UnitsOption::english_mixed : model::UnitsOption::kips_inches;
}

// Run control values set on the model are written as a deck and read back by the engine's run
// control reader.
TEST(EngineReadsTheFile, ControlSectionsInBothForms) {
  for (UnitForm form : {UnitForm::kips_inches, UnitForm::mixed}) {
    SCOPED_TRACE(form == UnitForm::mixed ? "mixed" : "kips and inches");
    auto c = std::make_unique<CarvedModel>();
    PreModel& m = c->model;
    m.texts.title = "Pier 7";
    m.texts.units_line = "kips, inches";
    m.print = {1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1};
    m.control.load_cases = 3;
    m.soil.iflex = 1;
    m.soil.itip = 1;
    m.soil.tstif = 250.5f;
    m.control.nlopt = 2;
    m.control.max_iterations = 80;
    m.control.tolerance = 0.05f;
    std::ostringstream out;
    deck::write_run_control_deck(run_control_deck_of(m, form), out);

    std::istringstream in(out.str());
    CapturedIo io;
    model::RunBlocks b;
    ASSERT_NO_THROW(driver::read_run_control(deck::read_run_control_deck(in), io.sink, b));
    // Only the first six characters are compared, the length of the title set above.
    EXPECT_EQ(b.title.line1.substr(0, 6), "Pier 7");
    EXPECT_EQ(b.print.coordinates, 1);
    EXPECT_EQ(b.print.soil_forces, 1);
    EXPECT_EQ(b.print.interaction, 1);
    EXPECT_EQ(b.print.pile_forces, 0);
    EXPECT_EQ(b.run.numlc, 3);
    EXPECT_EQ(b.control.units, engine_units(form));
    EXPECT_EQ(b.run.stiffness_run, 0);
    EXPECT_EQ(b.run.iflex, 1);
    EXPECT_EQ(b.analysis.itip, 1);
    // 250.5 is exact in float, so the value survives the float-to-double path unchanged.
    EXPECT_DOUBLE_EQ(b.analysis.tstif, 250.5);
    EXPECT_EQ(b.run.nlopt, 2);
    EXPECT_EQ(b.analysis.maxitn, 80);
    // 0.05f is not exact in float and differs from 0.05 by about 7.5e-10, inside the 1e-9
    // tolerance.
    EXPECT_NEAR(b.analysis.toler, 0.05, 1e-9);
  }
}

// Each sample section is written and read back in both unit forms; the same option goes to the
// writer and to read_group.
TEST(EngineReadsTheFile, EachFormOfPropertyGroup) {
  using namespace testing;
  for (UnitForm form : {UnitForm::kips_inches, UnitForm::mixed}) {
    SCOPED_TRACE(form == UnitForm::mixed ? "mixed" : "kips and inches");
    {
      SCOPED_TRACE("linear round");
      SectionReading r(group_text(linear_round(120.0f), 1, form), engine_units(form));
      ASSERT_EQ(r.read_group(1), 0) << r.out.screen.str();
      EXPECT_NEAR(r.s.xpl, 120.0, 1e-3);
      EXPECT_EQ(r.s.kind(), section::SectionKind::circular);
      EXPECT_NEAR(r.s.e, 3600.0, 1e-9);
      EXPECT_NEAR(r.s.area, 452.4, 1e-3);
      EXPECT_NEAR(r.s.dia, 24.0, 1e-9);
      // The marker right after the group shows that nothing was left unread or read past.
      EXPECT_EQ(r.next_marker(), 77);
    }
    {
      SCOPED_TRACE("rectangle with a group along the depth");
      SectionReading r(group_text(rect_with_group(), 2, form), engine_units(form));
      ASSERT_EQ(r.read_group(2), 0) << r.out.screen.str();
      EXPECT_NEAR(r.s.xpl, 40.0, 1e-3);
      ASSERT_NE(r.s.rectangular(), nullptr);
      EXPECT_EQ(r.s.rectangular()->width, 24.0);
      EXPECT_EQ(r.s.rectangular()->depth, 36.0);
      EXPECT_EQ(r.s.rectangular()->bar_layout, section::BarLayout::user);
      EXPECT_EQ(r.s.rectangular()->bar_groups, 1);
      EXPECT_NEAR(r.s.layout.groups.bar_area[0], 0.79, 1e-6);
      EXPECT_EQ(r.s.layout.groups.coord3[0], 15.0);  // the engine's depth direction
      EXPECT_EQ(r.s.layout.groups.coord2[0], 0.0);
      EXPECT_EQ(r.s.layout.groups.run[0], section::BarRun::along_local2);
      EXPECT_EQ(r.s.materials.fpc, 5.0);
      EXPECT_EQ(r.next_marker(), 77);
    }
    {
      SCOPED_TRACE("round with layers and confinement");
      SectionReading r(group_text(round_with_layers(), 2, form), engine_units(form));
      ASSERT_EQ(r.read_group(2), 0) << r.out.screen.str();
      EXPECT_EQ(r.s.kind(), section::SectionKind::circular);
      ASSERT_NE(r.s.circular(), nullptr);
      EXPECT_EQ(r.s.circular()->layers, 2);
      EXPECT_EQ(r.s.layout.groups.layer_diameter[1], 20.0);
      EXPECT_EQ(r.s.layout.groups.bars_given[0], 12);
      EXPECT_EQ(r.s.confinement(), section::Confinement::spiral);
      EXPECT_EQ(r.s.circular()->confining.spacing, 3.0);
      EXPECT_EQ(r.next_marker(), 77);
    }
    {
      SCOPED_TRACE("custom curves");
      SectionReading r(group_text(custom_curves(), 2, form), engine_units(form));
      ASSERT_EQ(r.read_group(2), 0) << r.out.screen.str();
      EXPECT_EQ(r.s.materials.curve_source, section::CurveSource::user);
      EXPECT_EQ(r.s.materials.curves.count[section::mat::concrete], 3);
      EXPECT_NEAR(r.s.materials.curves.strain[section::mat::concrete][0], -0.0038, 1e-9);
      EXPECT_NEAR(r.s.materials.curves.stress[section::mat::concrete][1], -3.4, 1e-6);
      EXPECT_NEAR(r.s.materials.fpc, 4.0, 1e-6);
      EXPECT_EQ(r.s.materials.curves.count[section::mat::mild], 2);
      // The expected modulus is the ratio 60 / 0.00207, about 28,986, allowed to differ by 1.
      EXPECT_NEAR(r.s.materials.material_e[section::mat::mild], 60.0 / 0.00207, 1.0);
      // The strand curve is rebuilt around its prestrain; its strength is
      // the largest stress given.
      EXPECT_NEAR(r.s.materials.material_fy[section::mat::prestressing], 270.0, 1e-9);
      EXPECT_EQ(r.next_marker(), 77);
    }
    {
      SCOPED_TRACE("H-pile");
      SectionReading r(group_text(h_pile(), 2, form), engine_units(form));
      ASSERT_EQ(r.read_group(2), 0) << r.out.screen.str();
      ASSERT_NE(r.s.hpile(), nullptr);
      const section::HShapeGeometry& h = r.s.hpile()->h;
      EXPECT_EQ(h.web_axis, section::WebAxis::local2);
      EXPECT_NEAR(h.depth, 14.0, 1e-9);
      EXPECT_NEAR(h.flange_width, 14.5, 1e-9);
      EXPECT_NEAR(h.web_thickness, 0.5, 1e-9);
      EXPECT_NEAR(h.flange_thickness, 0.75, 1e-9);
      EXPECT_EQ(r.next_marker(), 77);
    }
    {
      SCOPED_TRACE("standard square");
      SectionReading r(group_text(standard_square(), 2, form), engine_units(form));
      ASSERT_EQ(r.read_group(2), 0) << r.out.screen.str();
      ASSERT_NE(r.s.rectangular(), nullptr);
      EXPECT_EQ(r.s.rectangular()->bar_layout, section::BarLayout::standard);
      EXPECT_EQ(r.s.rectangular()->width, 18.0);
      EXPECT_EQ(r.s.materials.fpc, 6.0);
      EXPECT_EQ(r.next_marker(), 77);
    }
  }
}

// Writes a two-segment pile section with its grid, spacings, a missing pile and batters, then
// reads each part back with the engine's readers.
TEST(EngineReadsTheFile, PileSectionWithSpacingsMissingAndBatter) {
  for (UnitForm form : {UnitForm::kips_inches, UnitForm::mixed}) {
    SCOPED_TRACE(form == UnitForm::mixed ? "mixed" : "kips and inches");
    auto c = std::make_unique<CarvedModel>();
    PreModel& m = c->model;
    testing::RecordingNotices notices;
    put_propset(m.property_sets, testing::linear_round(48.0f), 1, notices);
    put_propset(m.property_sets, testing::linear_round(72.0f), 2, notices);
    m.property_sets.nseg = 2;
    m.control.nlopt = 1;
    m.pile.total_length = 120.0f;
    m.pile.partial_fixity = 0.8f;
    m.pile.cap_elevation = 112.0f;  // 12 above the ground at 100
    m.pile.axeff = 0.9f;
    m.control.ground_elevation = 100.0f;
    m.grid = {0, 1, 3, 3, 2, 1, 5};
    m.arrays.pspacx(0, 0) = 36.0f;
    m.arrays.pspacx(1, 0) = 48.0f;
    m.arrays.pspacy(0, 0) = 60.0f;
    // The missing pile sits at grid position (2, 2).
    m.arrays.mspile(0, 0) = 2;
    m.arrays.mspile(1, 0) = 2;
    // Batters: 0.25 for the first pile, 0.125 for the last; read back they are scaled to runs per
    // 12 of depth.
    m.arrays.xycbat(0, 0) = 0.25f;
    m.arrays.xycbat(4, 2) = 0.125f;
    m.soil.iflex = 1;
    std::array<int, 2> counts{};
    std::ostringstream out;
    ASSERT_TRUE(write_pile_section(out, m, counts, form).outcome.ok);
    // MISSING and BATTER decks are appended only when the model yields one.
    if (const auto missing = missing_deck_of(m)) deck::write_missing_deck(*missing, out);
    // The batter check must pass before its deck is written.
    ASSERT_TRUE(check_batter(m).ok);
    if (const auto batter = batter_deck_of(m)) deck::write_batter_deck(*batter, out);

    SectionReading r(out.str(), engine_units(form));
    FreeFormatReader& reader = r.source.reader;
    ASSERT_TRUE(reader.find_section("PILE"));
    reader.read_card();
    int nseg = 0;
    // The first card of the PILE section gives the segment count as its G value.
    reader.read_ints('G', std::span<int>(&nseg, 1));
    ASSERT_EQ(nseg, 2);
    section::SectionTables tables;
    section::PileData d;
    {
      // The engine has the ground from the SOIL section, in feet in the mixed form.
      section::PileDataRun run;
      run.nlopt = 1;
      run.nseg = nseg;
      run.nodes_per_pile = 17;
      // In the mixed form 100 becomes 100 / 12, about 8.333.
      run.ground_elevation = form == UnitForm::mixed ? 100.0 / 12.0 : 100.0;
      run.partial_fixity = 0.8;
      ASSERT_NO_THROW(d = r.read_pile_data(tables, run)) << r.out.screen.str();
    }
    EXPECT_NEAR(tables.slot(1).xpl, 48.0, 1e-3);
    EXPECT_NEAR(tables.slot(2).xpl, 72.0, 1e-3);
    EXPECT_NEAR(d.pile_length, 120.0, 1e-3);
    EXPECT_NEAR(d.free_height, 12.0, 1e-3);  // the cap 12 above the ground
    EXPECT_EQ(d.kfix, 1);
    EXPECT_EQ(d.free_length_subelements, 3);
    EXPECT_NEAR(d.axeff, 0.9, 1e-6);

    // The grid line, the spacings, then MISSING and BATTER.
    deck::HoldingEcho held;
    // Mode 1 here goes with IFLEX 1; the p-y multiplier test uses mode 0 with IFLEX 0.
    const deck::PileGridLines grid = deck::read_grid_lines(reader, held, deck::DeckSettings{.mode = 1});
    EXPECT_EQ(grid.grid, (std::array<int, 2>{3, 2}));
    SinkEcho echo(r.out.sink);
    // Three slots each, though a 3 by 2 grid fills two X spacings and one Y spacing.
    std::array<double, 3> sx{}, sy{};
    driver::pile_spacings(grid, echo, r.out.sink, sx, sy);
    EXPECT_EQ(sx[0], 36.0);
    EXPECT_EQ(sx[1], 48.0);
    EXPECT_EQ(sy[0], 60.0);

    const deck::PileDeck found = zandor::testing::foundation_deck(out.str());
    ASSERT_TRUE(found.missing);
    ASSERT_EQ(found.missing->count, 1);
    std::array<int, 2> missing{};
    // One missing pile is read for a 3 by 2 grid into its (x, y) pair.
    driver::read_missing_positions(*found.missing, echo, r.out.sink, missing, 1, 3, 2);
    EXPECT_EQ(missing, (std::array<int, 2>{2, 2}));

    ASSERT_TRUE(found.batter);
    std::array<double, 15> batter{};
    driver::read_batter(*found.batter, echo, r.out.sink, r.out.report, batter, 5, 3);
    // The batter deck must be taken as the current format, with no old-format notice on the
    // screen.
    EXPECT_EQ(r.out.screen.str().find("old format"), std::string::npos);
    // The table holds runs per 12 of depth; the diagonal batter of the last
    // pile points out of the grid's corner: +x, -y.
    EXPECT_DOUBLE_EQ(batter[0], 3.0);  // pile 1, X
    // 0.125 × 12 = 1.5, split equally along the diagonal, gives 1.5 / √2 ≈ 1.061 on each axis; the
    // X values of the five piles come first, so indices 4 and 9 are the last pile's X and Y.
    EXPECT_NEAR(batter[4], 1.5 / std::sqrt(2.0), 1e-6);
    EXPECT_NEAR(batter[9], -1.5 / std::sqrt(2.0), 1e-6);
  }
}

TEST(EngineReadsTheFile, PyMultiplierLinesOfAThreeByTwoGroup) {
  // With p-y multipliers (IFLEX 0) the writer ends the pile section with a
  // line of X multipliers and a line of Y multipliers, one value for each
  // position that holds a pile; the engine reads a line per direction, a
  // value per grid position, and positions the line does not reach are 0.0
  // (a position without piles takes no multiplier).
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> present;
    std::vector<float> x, y;  // the model's multipliers of the occupied positions
    std::array<double, 3> want_x;
    std::array<double, 2> want_y;
  };
  const Case cases[] = {
      {"every position holds a pile",
       {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}},
       {0.3f, 0.4f, 0.8f},
       {0.5f, 0.9f},
       {0.3, 0.4, 0.8},
       {0.5, 0.9}},
      {"the middle X position empty", {{1, 1}, {3, 1}, {1, 2}, {3, 2}}, {0.4f, 0.8f}, {0.5f, 0.9f}, {0.4, 0.8, 0.0},
       {0.5, 0.9}},
  };
  for (UnitForm form : {UnitForm::kips_inches, UnitForm::mixed}) {
    for (const Case& k : cases) {
      SCOPED_TRACE(std::string(form == UnitForm::mixed ? "mixed, " : "kips and inches, ") + k.what);
      auto c = std::make_unique<CarvedModel>();
      PreModel& m = c->model;
      testing::RecordingNotices notices;
      put_propset(m.property_sets, testing::linear_round(480.0f), 1, notices);
      m.property_sets.nseg = 1;
      m.control.nlopt = 1;
      m.pile.total_length = 480.0f;
      m.pile.cap_elevation = 100.0f;
      m.control.ground_elevation = 100.0f;
      m.grid.npx = 3;
      m.grid.npy = 2;
      m.arrays.pspacx(0, 0) = 72.0f;
      m.arrays.pspacx(1, 0) = 72.0f;
      m.arrays.pspacy(0, 0) = 72.0f;
      // Clearing the table leaves no position occupied until present marks it.
      std::fill(m.arrays.ptable.data.begin(), m.arrays.ptable.data.end(), 0.0f);
      for (auto [i, j] : k.present) c->present(i, j);
      // The positions left unmarked are listed as missing.
      c->list_unmarked_missing();
      // Column 0 holds the X multipliers and column 1 the Y multipliers, one row per occupied
      // position.
      for (std::size_t p = 0; p < k.x.size(); ++p) m.arrays.pymult(static_cast<std::int64_t>(p), 0) = k.x[p];
      for (std::size_t p = 0; p < k.y.size(); ++p) m.arrays.pymult(static_cast<std::int64_t>(p), 1) = k.y[p];
      m.soil.iflex = 0;
      // The multipliers were set for these occupied counts: the writer keeps them.
      std::array<int, 2> counts{static_cast<int>(k.x.size()), static_cast<int>(k.y.size())};
      std::ostringstream out;
      ASSERT_TRUE(write_pile_section(out, m, counts, form).outcome.ok);

      SectionReading r(out.str(), engine_units(form));
      FreeFormatReader& reader = r.source.reader;
      ASSERT_TRUE(reader.find_section("PILE"));
      reader.read_card();
      section::SectionTables tables;
      section::PileDataRun run;
      run.nlopt = 1;
      run.nseg = 1;
      run.nodes_per_pile = 17;
      run.ground_elevation = form == UnitForm::mixed ? 100.0 / 12.0 : 100.0;
      ASSERT_NO_THROW(r.read_pile_data(tables, run)) << r.out.screen.str();
      deck::HoldingEcho held;
      // The grid must come back as 3 by 2 before multipliers are read per position.
      const deck::PileGridLines grid = deck::read_grid_lines(reader, held, deck::DeckSettings{.mode = 0});
      ASSERT_EQ(grid.grid, (std::array<int, 2>{3, 2}));
      SinkEcho echo(r.out.sink);
      std::array<double, 3> sx{}, sy{};
      driver::pile_spacings(grid, echo, r.out.sink, sx, sy);
      std::array<double, 3> x{};
      std::array<double, 2> y{};
      // In the second case the two written X values fill the first two X slots, not the slots
      // around the empty middle, and the third stays 0.0.
      driver::py_multipliers(grid, echo, x, y);
      for (std::size_t p = 0; p < 3; ++p) EXPECT_NEAR(x[p], k.want_x[p], 1e-6) << out.str();
      for (std::size_t p = 0; p < 2; ++p) EXPECT_NEAR(y[p], k.want_y[p], 1e-6) << out.str();
    }
  }
}

// Two soil layers with user t-z and torsion curves and a tip model are written and read back, in
// kips and inches and in the mixed form.
TEST(EngineReadsTheFile, SoilLayersCurvesAndTipInBothForms) {
  for (UnitForm form : {UnitForm::kips_inches, UnitForm::mixed}) {
    SCOPED_TRACE(form == UnitForm::mixed ? "mixed" : "kips and inches");
    const bool mixed = form == UnitForm::mixed;
    auto c = std::make_unique<CarvedModel>();
    PreModel& m = c->model;
    m.soil.layers = 2;
    auto& py = m.arrays.pydata;
    // Layer 1: stiff clay below water, axial model 5 with its t-z curve,
    // torsional model 2 with its curve; 100 down to -20.
    const float top1[20] = {0, 0.2f, 0.0000723f, 0.0139f, 0.005f, 0.01f, 0, 0, 0, 120, 5, 5, 2, 0, 0, 0, 0, 0, 0, 0};
    const float bottom1[16] = {0, 0.3f, 0.0000723f, 0.0208f, 0.005f, 0.01f, 0, 0, 0, 0, 0, 0, 0, 0, 100, -20};
    // Layer 2: O'Neill clay round a drilled shaft (axial model 2), -20 to -60.
    const float top2[20] = {0, 0, 0.0000694f, 0.0069f, 0.007f, 0.02f, 2.5f, 0.45f, 0.0035f, 40, 3, 2, 1, 0, 0, 0, 0, 0, 0, 0};
    const float bottom2[16] = {0, 0, 0.0000694f, 0.0083f, 0.007f, 0.02f, 2.5f, 0.45f, 0.004f, 0, 0, 0, 0, 0, -20, -60};
    for (int col = 0; col < 20; ++col) {
      py(0, col) = top1[col];
      py(2, col) = top2[col];
    }
    for (int col = 0; col < 16; ++col) {
      py(1, col) = bottom1[col];
      py(3, col) = bottom2[col];
    }
    // Layer 1's t-z and torsion curves, with the same points at top and bottom.
    UserCurve& tz = m.user_curves.curves[static_cast<std::size_t>(user_curve_slot(1, 2))];
    tz.x_top = {0.0f, 0.1f, 0.4f};
    tz.y_top = {0.0f, 0.002f, 0.003f};
    tz.x_bottom = tz.x_top;
    tz.y_bottom = tz.y_top;
    UserCurve& tt = m.user_curves.curves[static_cast<std::size_t>(user_curve_slot(1, 3))];
    tt.x_top = {0.0f, 0.01f, 0.02f};
    tt.y_top = {0.0f, 0.001f, 0.0015f};
    tt.x_bottom = tt.x_top;
    tt.y_bottom = tt.y_top;
    // The first tip value is the one checked after reading.
    m.soil.qz = {0.0139f, 0.0f, 0.0f};
    m.soil.tip_soil_model = 3.0f;
    std::ostringstream out;
    if (const auto soil = soil_deck_of(m, form)) deck::write_soil_deck(*soil, out);

    const deck::PileDeck found = zandor::testing::foundation_deck(out.str());
    ASSERT_TRUE(found.soil);
    // The deck must carry both layers before the engine reads them.
    ASSERT_EQ(found.soil->layers, 2);
    CapturedIo io;
    soil::SoilSection got;
    ASSERT_NO_THROW(got = soil::soil_layers_from_deck(found.soil->body, io.sink, 2, 0, 0.0,
                                                     mixed ? UnitsOption::english_mixed : UnitsOption::kips_inches)) << io.screen.str();
    ASSERT_EQ(got.table.layers.size(), 2u);
    const soil::SoilLayer& l1 = got.table.layers[0];
    const soil::SoilLayer& l2 = got.table.layers[1];
    using V = model::LayerValue;
    // As written: pounds and feet in the mixed form, which the engine
    // converts after reading.
    const double k = mixed ? 1000.0 : 1.0, g = mixed ? 1728000.0 : 1.0, s = mixed ? 144000.0 : 1.0,
                 ft = mixed ? 1.0 / 12.0 : 1.0;
    // Each tolerance scales with its factor, so both forms are checked to the same relative
    // precision.
    EXPECT_NEAR(l1.top[V::k_modulus], 0.2 * k, 1e-6 * k);
    EXPECT_NEAR(l1.top[V::gamma], 0.0000723 * g, 1e-6 * g);
    EXPECT_NEAR(l1.bottom[V::cu], 0.0208 * s, 1e-6 * s);
    EXPECT_NEAR(l1.top[V::e100_or_ca], 0.01 * s, 1e-6 * s);  // Cavg of a stiff clay
    // Axial model 5 and torsional model 2 as written both come back as user curves.
    EXPECT_EQ(l1.axial, model::AxialSoilModel::user_curve);
    EXPECT_EQ(l1.torsional, model::TorsionalSoilModel::user_curve);
    ASSERT_TRUE(l1.tz_curve.has_value());
    EXPECT_NEAR(l1.tz_curve->x_top[1], 0.1, 1e-7);  // user curves go as held
    EXPECT_NEAR(l1.tz_curve->y_top[2], 0.003, 1e-7);
    ASSERT_TRUE(l1.torsion_curve.has_value());
    EXPECT_NEAR(l1.torsion_curve->x_bottom[2], 0.02, 1e-7);
    EXPECT_NEAR(l1.top_elevation, 100.0 * ft, 1e-4);
    EXPECT_NEAR(l1.bottom_elevation, -20.0 * ft, 1e-4);
    // The unit weight of a clay layer reaches the engine: the overburden of
    // every layer below sums it.
    EXPECT_NEAR(l2.top[V::gamma], 0.0000694 * g, 1e-6 * g);
    EXPECT_NEAR(l2.top[V::shear_modulus], 2.5, 1e-6);
    EXPECT_NEAR(l2.bottom[V::tau_max], 0.004 * s, 1e-6 * s);
    EXPECT_NEAR(l2.bottom_elevation, -60.0 * ft, 1e-4);
    // Tip soil model 3 as written is read as a drilled shaft in clay.
    EXPECT_EQ(got.table.tip.model, model::TipSoilModel::drilled_shaft_clay);
    // The tip line carries four significant digits.
    EXPECT_NEAR(got.table.tip.values[0], 0.0139 * s, 5e-4 * 0.0139 * s);
  }
}

}  // namespace
}  // namespace zandor::pre_model
