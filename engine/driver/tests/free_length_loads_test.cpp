// FREELD section: the load pattern per case, the pile intensity factors, the
// component rows in pile order, the echo and the stop messages.
#include <gtest/gtest.h>

#include "zandor/common/testing/report_testing.h"

#include <sstream>
#include <string>
#include <vector>

#include "zandor/deck/testing/held_reader.h"
#include "zandor/common/diagnostics.h"
#include "zandor/common/report.h"
#include "zandor/common/run_stop.h"
#include "zandor/driver/free_length_loads.h"

namespace zandor::driver {
namespace {

// Bundles one FREELD deck with its report, sink and output arrays. The constructor fills loads and
// factors with 9.0, so a test can tell whether `read_free_length_loads` overwrote every entry;
// without a section both are zeroed.
struct FreeRun {
  FreeRun(std::string text, int nsub, int npile, int nload, model::UnitsOption units = model::UnitsOption::kips_inches)
      : text(std::move(text)), report(report_out, "test.in", RunDate{}), nsub(nsub), npile(npile), nload(nload),
        given(nload), units(units) {
    // Page counting starts on page 1 after the report's header lines, so `lines_used` measures
    // what the section adds.
    set_page_position(report, 1, report.lines_used());
    sink.attach(&screen, &report);
    // Six components per node, nsub + 1 nodes, per pile and per case. For example nsub 5, four
    // piles and two cases give 6·6·4·2 = 288 entries.
    loads.assign(static_cast<std::size_t>(6 * (nsub + 1) * npile * nload), 9.0);
    factors.assign(static_cast<std::size_t>(npile), 9.0);
  }
  // The section's record as the deck holds it.
  std::optional<deck::FreeLengthDeck> section() {
    // Parses `text` from its start. When there is no FREELD section, `read` returns false.
    deck::HeldReader r(text);
    return deck::read_free_length_deck(r.reader, r.echo);
  }
  bool read() {
    // Passing `given` makes cards for later cases (load combinations) stop the run.
    return read_free_length_loads(section(), echo, sink, report, units, loads, factors, nsub, npile, nload, given);
  }
  // Row (0-based, pile order) of node n, pile p, case c (all 1-based).
  double at(int node, int row, int pile, int load_case) const {
    const int n = 6 * (nsub + 1);
    // Each pile/case block spans n = 6(nsub+1) entries. For example, nsub 5, node 2, row 1, pile
    // 2, case 1 gives 6 + 1 + 36 = 43.
    return loads[static_cast<std::size_t>(6 * (node - 1) + row + n * ((pile - 1) + npile * (load_case - 1)))];
  }
  double sum() const {
    double s = 0.0;
    for (double v : loads) s += v;
    return s;
  }

  std::string text;
  std::ostringstream screen;
  std::ostringstream report_out;
  Report report;
  PageCheck page_check{report_out, report};
  DiagnosticSink sink;
  SinkEcho echo{sink};
  int nsub, npile, nload;
  int given;  // the cases after these are load combinations
  model::UnitsOption units;
  std::vector<double> loads;
  std::vector<double> factors;
};

TEST(FreeLengthLoads, FourPilesWithTheirIntensityFactors) {
  // The single card puts X = 2 on nodes 1 to 5 of case 1 for every pile. Each pile's factor scales
  // it: pile 2 gets 1.0 and pile 3 gets 0. Row 1 holds X.
  FreeRun run("FREELD\nI=1.0 0.5 0.0 1.0\n 1 5 F=2.0 L=1\n0\n", 5, 4, 2);
  ASSERT_TRUE(run.read());
  EXPECT_EQ(run.factors, (std::vector<double>{1.0, 0.5, 0.0, 1.0}));
  const double expected_x[4] = {2.0, 1.0, 0.0, 2.0};
  for (int p = 1; p <= 4; ++p) {
    for (int n = 1; n <= 5; ++n) EXPECT_DOUBLE_EQ(run.at(n, 1, p, 1), expected_x[p - 1]) << "pile " << p << " node " << n;
  }
  // 5 nodes times (2 + 1 + 0 + 2) = 25.
  EXPECT_DOUBLE_EQ(run.sum(), 5 * (2.0 + 1.0 + 0.0 + 2.0));  // nothing else, case 2 empty

  // The screen gets only the section title; the tables go to the report.
  EXPECT_EQ(run.screen.str(), " Pile Free Length Loads\n");
  const std::string row = "      2.00      0.00      0.00      0.00      0.00      0.00";
  const std::vector<std::string> expected = {
      "        *******************************",
      "          Loading on Pile Free Length",
      "        *******************************",
      "",
      " Pile intensity factors are multiplied times the",
      " concentrated distribution loads given below for",
      " each pile and load case.",
      "",
      " Pile Number     Intensity Factor",
      "       1               1.0000",
      "       2               0.5000",
      "       3               0.0000",
      "       4               1.0000",
      "",
      " *** Summary of Pile Free Length Distribution Load Cases ***",
      " Nodes start from ONE below the pile cap to the ground",
      " surface.  These nodes are NOT visable in the interface",
      "",
      "",
      "  FREE LOAD       X         Y         Z        XX        YY        ZZ",
      "  NODE          (Kips)    (Kips)    (Kips)  (Kip-in)  (Kip-in)  (Kip-in)",
      "     1     1" + row,
      "     2     1" + row,
      "     3     1" + row,
      "     4     1" + row,
      "     5     1" + row,
  };
  EXPECT_EQ(text_lines(run.report_out.str()), expected);
  // The 26 listed lines split as heading block 9, one row per pile 4, table heading 8 and one row
  // per node 5, plus one more.
  EXPECT_EQ(run.report.lines_used(), 1 + 9 + 4 + 8 + 5);  // every line written
}

TEST(FreeLengthLoads, NoSectionLeavesZeroLoads) {
  // Without FREELD, `read` returns false, zeroes all loads and factors, and writes nothing to the
  // report.
  FreeRun run("LOAD\n 1 F=1\n0\n", 5, 2, 1);
  EXPECT_FALSE(run.read());
  EXPECT_DOUBLE_EQ(run.sum(), 0.0);
  EXPECT_EQ(run.factors, (std::vector<double>{0.0, 0.0}));
  EXPECT_TRUE(run.report_out.str().empty());
}

TEST(FreeLengthLoads, CardsFillThePileRowsOfTheirNodeAndCase) {
  struct Case {
    const char* what;
    std::string cards;
    std::vector<std::tuple<int, int, int, double>> values;  // node, row, case, value (pile 1)
    double sum;
  };
  // Row order per node is axial, X, Y, torsion, about X, about Y, so the card's X, Y, Z, XX, YY,
  // ZZ land in rows 1, 2, 0, 4, 5, 3.
  const std::vector<Case> cases = {
      {"X, Y, Z, XX, YY, ZZ go to rows X, Y, axial, about X, about Y, torsion",
       " 2 F=1 2 3 4 5 6 L=1\n", {{2, 1, 1, 1.0}, {2, 2, 1, 2.0}, {2, 0, 1, 3.0}, {2, 4, 1, 4.0}, {2, 5, 1, 5.0}, {2, 3, 1, 6.0}},
       21.0},
      {"a second card on the node and case replaces the first", " 3 F=5 L=2\n 3 F=0 7\n",
       {{3, 1, 2, 0.0}, {3, 2, 2, 7.0}}, 7.0},
      {"a card without L= keeps the case before", " 1 F=1 L=2\n 4 F=0 0 1\n", {{1, 1, 2, 1.0}, {4, 0, 2, 1.0}}, 2.0},
      {"node range with increment", " 1 5 2 F=1 L=1\n", {{1, 1, 1, 1.0}, {3, 1, 1, 1.0}, {5, 1, 1, 1.0}, {2, 1, 1, 0.0}}, 3.0},
      {"nodes below 1 are skipped", " -1 1 F=1 L=1\n", {{1, 1, 1, 1.0}}, 1.0},
      {"an increment past the last node: the first only", " 2 5 2147483647 F=1 L=1\n", {{2, 1, 1, 1.0}}, 1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FreeRun run("FREELD\nI=1\n" + c.cards + "0\n", 5, 1, 2);
    ASSERT_TRUE(run.read());
    for (const auto& [node, row, lc, value] : c.values) {
      EXPECT_DOUBLE_EQ(run.at(node, row, 1, lc), value) << "node " << node << " row " << row << " case " << lc;
    }
    EXPECT_DOUBLE_EQ(run.sum(), c.sum);
  }
}

TEST(FreeLengthLoads, FirstCardOnlyGivesTheFactors) {
  // On the first card only I= counts; its node, F= and L= are ignored. Node 1's X = 1 times factor
  // 2 gives 2.
  FreeRun run("FREELD\n 2 I=2 F=9 L=1\n 1 F=1 L=1\n0\n", 3, 1, 1);
  ASSERT_TRUE(run.read());
  EXPECT_DOUBLE_EQ(run.at(1, 1, 1, 1), 2.0);
  EXPECT_DOUBLE_EQ(run.sum(), 2.0);
}

TEST(FreeLengthLoads, SkippedNodeIsEchoedWithItsNote) {
  // Node -1 is echoed and followed by a skip note, and nothing is stored.
  FreeRun run("FREELD\nI=1\n -1 F=1 L=1\n0\n", 3, 1, 1);
  ASSERT_TRUE(run.read());
  const std::string text = run.report_out.str();
  EXPECT_NE(text.find("    -1     1      1.00"), std::string::npos);
  EXPECT_NE(text.find("\n\n Above load on node    -1 is skipped - NO NODE EXISTS\n"), std::string::npos);
  EXPECT_DOUBLE_EQ(run.sum(), 0.0);
}

TEST(FreeLengthLoads, UnitsOption3ConvertsMomentsAfterTheFactors) {
  // Traced for pile 2 (factor 0.5): X 1 stays 0.5; XX 1, YY 2 and ZZ 3 become 0.5, 1 and 1.5
  // kip-ft, and ×12 gives 6, 12 and 18 kip-in.
  FreeRun run("FREELD\nI=1 0.5\n 2 F=1 0 0 1 2 3 L=1\n0\n", 5, 2, 1, model::UnitsOption::english_mixed);
  ASSERT_TRUE(run.read());
  EXPECT_DOUBLE_EQ(run.at(2, 1, 1, 1), 1.0);
  EXPECT_DOUBLE_EQ(run.at(2, 4, 1, 1), 12.0);
  EXPECT_DOUBLE_EQ(run.at(2, 4, 2, 1), 6.0);
  EXPECT_DOUBLE_EQ(run.at(2, 5, 2, 1), 12.0);
  EXPECT_DOUBLE_EQ(run.at(2, 3, 2, 1), 18.0);
  EXPECT_DOUBLE_EQ(run.at(2, 1, 2, 1), 0.5);
  EXPECT_NE(run.report_out.str().find("(Kip-ft)"), std::string::npos);
}

TEST(FreeLengthLoads, OutOfRangeStopsTheRun) {
  const std::vector<std::string> case_error = {
      " *** ERROR - Load case generation greater than total number of cases",
      " Either First or Last case in generation is in error", " Analysis is not run."};
  struct Case {
    const char* what;
    std::string cards;
    int given;  // of the two cases; the others are combinations
    std::vector<std::string> message;
  };
  const std::vector<Case> cases = {
      {"last node above NSUB", " 4 7 F=1 L=1\n", 2,
       {" *** ERROR - Load applied to node greater than total nodes", " Load applied to node number    7",
        " Analysis not run"}},
      {"first node above NSUB", " 6 F=1 L=1\n", 2,
       {" *** ERROR - Load applied to node greater than total nodes", " Load applied to node number    6",
        " Analysis not run"}},
      {"first card without L=", " 1 F=1\n", 2, case_error},
      {"case above NLOAD", " 1 F=1 L=3\n", 2, case_error},
      // The combination's free-length loads are the factored given ones: a
      // card of its own would be listed and then replaced.
      {"case of a load combination", " 1 F=1 L=1\n 2 F=1 L=2\n", 1,
       {" *** ERROR - FREELD card for load case   2 but only   1 load cases are given",
        " The load combinations are formed from the given cases by the program", " Analysis is not run."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FreeRun run("FREELD\nI=1\n" + c.cards + "0\n", 5, 1, 2);
    run.given = c.given;
    EXPECT_THROW(run.read(), RunStop);
    auto screen = text_lines(run.screen.str());
    ASSERT_FALSE(screen.empty());
    // Drops the first screen line, the section title, so only the stop message is compared.
    screen.erase(screen.begin());
    EXPECT_EQ(screen, c.message);
  }
}

TEST(FreeLengthLoads, AFactorTheLineCannotGiveWarnsOnlyWhenAPileTakesIt) {
  // The third factor cannot be formed: a group of two piles never reads it.
  for (const int piles : {2, 3}) {
    SCOPED_TRACE(piles);
    // The third factor divides by zero. It is read only when a third pile exists, and then it
    // warns and becomes 0.
    FreeRun run("FREELD\nI=1 2 1/0\n 1 F=1 L=1\n0\n", 1, piles, 1);
    ASSERT_TRUE(run.read());
    EXPECT_EQ(run.factors[1], 2.0);
    const bool warned = run.screen.str().find("Division by zero after I=") != std::string::npos;
    EXPECT_EQ(warned, piles == 3) << run.screen.str();
    if (piles == 3) {
      EXPECT_EQ(run.factors[2], 0.0);
    }
  }
}

TEST(FreeLengthLoads, SetupSizesTheChainAndSaysWhetherThereAreLoads) {
  for (const bool with_section : {true, false}) {
    SCOPED_TRACE(with_section ? "with FREELD" : "without");
    FreeRun run(with_section ? "FREELD\nI=2\n 1 F=0 0 3 L=1\n0\n" : "", 2, 1, 1);
    // With nsub 2 the chain has three nodes of six equations, hence neqc 18.
    fem::PileFreeLengthMesh mesh{.nsub = 2};
    model::PileMesh piles;
    piles.piles = 1;
    piles.free_length_subelements = 2;
    piles.kfix = 1;
    const auto chain = setup_free_length_mesh(run.section(), run.echo, run.sink, run.report, run.units, mesh, piles, 1, 1);
    EXPECT_EQ(mesh.neqc, 18);
    ASSERT_EQ(chain.loads.size(), 18u);
    // `load_switch` is 0 when FREELD is given and 1 when it is absent.
    EXPECT_EQ(mesh.load_switch, with_section ? 0 : 1);
    // Node 1's axial row is 3 × factor 2 = 6.
    EXPECT_EQ(chain.loads[0], with_section ? 6.0 : 0.0);  // Z of node 1 times its pile's factor
  }
}

}  // namespace
}  // namespace zandor::driver
