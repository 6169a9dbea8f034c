// The file a whole headless pre-processor session saved (a pier on a 3 x 3
// group, one pile removed, one battered, two soil layers, two load cases) is
// read by the engine's own readers, section by section, into the values the
// session typed.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation_deck.h"
#include "engine_reading.h"
#include "example_run.h"
#include "zandor/pre_model/testing/retrieve_fixture.h"
#include "zandor/common/closing_records.h"
#include "zandor/common/testing/reader_testing.h"
#include "zandor/common/testing/test_paths.h"
#include "zandor/deck/testing/held_reader.h"
#include "zandor/deck/pile_section_deck.h"
#include "zandor/deck/section_group_reader.h"
#include "zandor/driver/pile_group_input.h"
#include "zandor/driver/run_control_input.h"
#include "zandor/pre_model/gen_struct.h"
#include "zandor/section/section_input.h"
#include "zandor/soil/soil_input.h"

namespace zandor::pre_model {
namespace {

std::string session_file() {
  std::ifstream in(std::string(ZANDOR_TEST_DATA) + "/session_pier.in", std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(SessionFile, EngineReadsControlPileSoilAndBatter) {
  const std::string text = session_file();
  ASSERT_FALSE(text.empty());
  {
    std::istringstream in(text);
    CapturedIo io;
    model::RunBlocks b;
    ASSERT_NO_THROW(driver::read_run_control(deck::read_run_control_deck(in), io.sink, b)) << io.screen.str();
    EXPECT_EQ(b.title.line1.substr(0, 21), "Pier on a 3 x 3 group");
    EXPECT_EQ(b.run.numlc, 2);
    EXPECT_EQ(b.run.iflex, 1);
    EXPECT_EQ(b.run.nlopt, 1);
  }
  deck::HeldReader source(text);
  CapturedIo out;
  section::SectionInput in{out.sink, model::UnitsOption::kips_inches};
  FreeFormatReader& reader = source.reader;
  ASSERT_TRUE(reader.find_section("PILE"));
  reader.read_card();
  int nseg = 0;
  reader.read_ints('G', std::span<int>(&nseg, 1));
  ASSERT_EQ(nseg, 1);
  section::SectionTables tables;
  section::PileDataRun run;
  run.nlopt = 1;
  run.nseg = 1;
  run.nodes_per_pile = 17;
  section::PileData d;
  ASSERT_NO_THROW({
    const std::vector<deck::LinearSectionLine> lines = deck::read_linear_section_lines(reader, source.echo, 1);
    const std::vector<double> lengths = section::read_pile_segments(in, {lines, {}}, tables, run);
    reader.read_card();
    d = section::pile_data_from_line(deck::read_pile_line(reader), lengths, run, out.sink, in.units);
  }) << out.screen.str();
  // The linear round pile typed in the segment form.
  EXPECT_NEAR(tables.slot(1).xpl, 40.0, 1e-4);
  EXPECT_NEAR(tables.slot(1).e, 4000.0, 1e-6);
  EXPECT_NEAR(tables.slot(1).area, 113.1, 1e-4);
  EXPECT_NEAR(tables.slot(1).dia, 12.0, 1e-6);
  EXPECT_NEAR(d.pile_length, 40.0, 1e-4);
  EXPECT_EQ(d.kfix, 1);

  deck::HoldingEcho held;
  const deck::PileGridLines grid = deck::read_grid_lines(reader, held, deck::DeckSettings{.mode = 1});
  EXPECT_EQ(grid.grid, (std::array<int, 2>{3, 3}));
  SinkEcho echo(out.sink);
  std::array<double, 3> sx{}, sy{};
  driver::pile_spacings(grid, echo, out.sink, sx, sy);
  EXPECT_EQ(sx[0] + sx[1], 20.0);
  EXPECT_EQ(sy[0] + sy[1], 20.0);

  const deck::PileDeck found = zandor::testing::foundation_deck(text);
  ASSERT_TRUE(found.missing);
  ASSERT_EQ(found.missing->count, 1);
  std::array<int, 2> missing{};
  driver::read_missing_positions(*found.missing, echo, out.sink, missing, 1, 3, 3);
  EXPECT_EQ(missing, (std::array<int, 2>{3, 3}));

  ASSERT_TRUE(found.soil);
  ASSERT_EQ(found.soil->layers, 2);
  soil::SoilSection soil;
  ASSERT_NO_THROW(soil = soil::soil_layers_from_deck(found.soil->body, out.sink, 2, 0, 0.0, UnitsOption::kips_inches)) << out.screen.str();
  ASSERT_EQ(soil.table.layers.size(), 2u);
  EXPECT_NEAR(soil.table.layers[1].top_elevation, -20.0, 1e-6);
  EXPECT_NEAR(soil.table.layers[1].bottom_elevation, -40.0, 1e-6);

  ASSERT_TRUE(found.batter);
  std::array<double, 24> batter{};
  driver::read_batter(*found.batter, echo, out.sink, out.report, batter, 8, 3);
  // A slope of 0.2 is a run of 2.4 per 12 of depth.
  EXPECT_NEAR(batter[0], 2.4, 1e-6);
  EXPECT_EQ(batter[1], 0.0);
}

// The structure and its loads: the engine's geometry from the file gives the
// nodes the pre-processor generates from the same file, and the loads land
// on them (nodes 1 and 2 are pile heads: six components each).
TEST(SessionFile, EngineGeneratesTheSameStructureAndLoads) {
  auto r = testing::retrieve_text(session_file());
  ASSERT_TRUE(r->outcome.ok);
  PreModel& m = r->model();
  gen_struct(m, r->notices);
  ASSERT_TRUE(m.model_present);
  testing::expect_engine_reads(m, UnitForm::kips_inches, model::StructureType::pier, "STRUCTURE", 2, 12);
}

// The session never opens Material Sel: its 40 in piles have no axial soil
// data (driven-pile layers without G or tau max) and no tip restraint, only
// a sand tip of 11 kips under 12.5 kips a pile. At the tolerance New
// proposes, which the file carries, the first load case cannot converge and
// the run says so (status 2). At a tolerance of 1 both cases end
// "converged", the structure reported as possibly unstable and the 40 in
// piles' heads settled millions of times their length (printed in exponent
// form): such a run is not a plain success either (status 2), and its last
// message says so.
TEST(SessionFile, EngineSaysItsGroupDoesNotCarryTheLoad) {
  std::string at_one = session_file();
  const std::string saved_line = "I= 200 T= 0.0001\n";
  const auto line = at_one.find(saved_line);
  ASSERT_NE(line, std::string::npos) << at_one;
  at_one.replace(line, saved_line.size(), "I= 50 T= 1.\n");

  struct Row {
    const char* name;
    std::string text;
    int converged_cases, unconverged_case;
    bool from_last_warning;  // the words stand after the report's last warning
    std::vector<std::string> words;
  };
  const Row rows[] = {
      {"as saved", session_file(), 0, 1, false, {"THE SOLUTION WOULD NOT CONVERGE IN"}},
      {"at a tolerance of 1", at_one, 2, 0, true,
       {"A PILE HEAD MOVED", "TIMES THE PILE'S LENGTH", "possibly unstable", "Results this large are not sound"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::filesystem::path dir = test_temp_path("session_run");
    ASSERT_EQ(zandor::testing::run_model(dir, row.text), 2);
    const auto closing = read_closing_file(dir / "m.NCV");
    ASSERT_TRUE(closing.has_value());
    EXPECT_EQ(closing->load_cases, row.converged_cases);
    EXPECT_EQ(closing->unconverged_case, row.unconverged_case);
    std::ifstream in(dir / "m.out");
    std::ostringstream report;
    report << in.rdbuf();
    const std::string text = report.str();
    const auto at = row.from_last_warning ? text.rfind(" *** Warning -") : 0;
    ASSERT_NE(at, std::string::npos);
    const std::string end = text.substr(at);
    for (const std::string& w : row.words) EXPECT_NE(end.find(w), std::string::npos) << w << "\n" << end;
    std::filesystem::remove_all(dir);
  }
}

}  // namespace
}  // namespace zandor::pre_model
