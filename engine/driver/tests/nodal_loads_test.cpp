// LOAD section: case ranges and lists, node ranges, persistent F=, the
// summary table, the two stop messages, units option 3 and the
// foundation-stiffness variant.
#include <gtest/gtest.h>

#include "zandor/common/testing/report_testing.h"

#include <sstream>
#include <string>
#include <vector>

#include "zandor/common/testing/reader_testing.h"
#include "zandor/common/diagnostics.h"
#include "zandor/common/report.h"
#include "zandor/common/run_stop.h"
#include "zandor/deck/testing/deck_testing.h"
#include "zandor/driver/nodal_loads.h"
#include "zandor/model/equations.h"

namespace zandor::driver {
namespace {

// A node table in which every degree of freedom of node n is free and takes
// equation 6 (n - 1) + d.
EquationNumbers all_free(int nnode) {
  // Row n - 1 holds node n's six degrees of freedom in the column order X, Y, Z, XX, YY, ZZ,
  // numbered from zero; for example node 3's YY (index 2, dof 4) takes equation 6 * 2 + 4 = 16.
  EquationNumbers eq(static_cast<std::size_t>(nnode));
  for (int n = 0; n < nnode; ++n)
    for (int d = 0; d < 6; ++d) eq[static_cast<std::size_t>(n)][static_cast<std::size_t>(d)] = 6 * n + d;
  return eq;
}

// Member order matters: report_out is declared before report, so the stream exists when report is
// built on it, and equations is built from the nnode parameter. The cards are wrapped in a LOAD
// section that ends with the 0 card.
struct LoadRun {
  LoadRun(std::string cards, int nnode, int nload, model::UnitsOption units = model::UnitsOption::kips_inches)
      : deck(deck::structure_deck_of("LOAD\n" + cards + "0\n")), report(report_out, "test.in", RunDate{}), nnode(nnode), nload(nload),
        units(units), equations(all_free(nnode)) {
    // The report starts on page 1 with 4 lines used, the base that the line counts in the summary
    // and page tests build on.
    set_page_position(report, 1, 4);
    // Diagnostics go to both the screen stream and the report, so a stop message can be checked in
    // each.
    sink.attach(&screen, &report);
  }
  // This holds only while every freedom is free: all_free gives each node six equations.
  int neq() const { return 6 * nnode; }
  void read() {
    ASSERT_TRUE(deck.load);
    // There is one zero-filled block of neq entries per load case, so any freedom a card never
    // touches reads 0.
    loads.assign(static_cast<std::size_t>(neq() * nload), 0.0);
    read_nodal_loads(*deck.load, echo, sink, report, units, loads, equations, neq(), nnode, nload);
  }
  double load(int node, int dof, int load_case) const {
    // This lookup is only meaningful for a free freedom: a restrained one holds
    // model::no_equation.
    const int e = equations[static_cast<std::size_t>(node - 1)][static_cast<std::size_t>(dof)];
    // Case c's block starts at neq * (c - 1); for 10 nodes, node 2's ZZ in case 3 is 11 + 60 * 2 =
    // 131.
    return loads[static_cast<std::size_t>(e + neq() * (load_case - 1))];
  }
  // The table rows (node, case) of the report, in order.
  std::vector<std::pair<int, int>> rows() const {
    std::vector<std::pair<int, int>> out;
    for (const auto& l : text_lines(report_out.str())) {
      // A summary row is 72 characters wide, has a digit in column 12 (the end of the case field)
      // and contains a decimal point; the heading lines fail at least one of these tests. Its
      // first six characters are the node and the next six the case.
      if (l.size() == 72 && l[11] != ' ' && l.find('.') != std::string::npos)
        out.emplace_back(std::stoi(l.substr(0, 6)), std::stoi(l.substr(6, 6)));
    }
    return out;
  }

  deck::StructureDeck deck;
  std::ostringstream screen;
  std::ostringstream report_out;
  Report report;
  PageCheck page_check{report_out, report};
  DiagnosticSink sink;
  SinkEcho echo{sink};
  int nnode;
  int nload;
  model::UnitsOption units;
  EquationNumbers equations;
  std::vector<double> loads;
};

TEST(NodalLoads, RangesListsAndPersistentForces) {
  using Rows = std::vector<std::pair<int, int>>;
  struct Case {
    const char* what;
    std::string cards;
    Rows rows;
    // Expected loads: node, dof, case, value.
    std::vector<std::tuple<int, int, int, double>> loads;
  };
  // The order is case first, then node, so all five odd nodes of case 1 come before case 2, giving
  // 15 rows.
  Rows fifteen;
  for (int c = 1; c <= 3; ++c)
    for (int n = 1; n <= 9; n += 2) fifteen.emplace_back(n, c);
  // In the fourth case node 2 is loaded twice, first with its own F= and then with the repeated
  // values, so X becomes 1 + 1 = 2 and ZZ 7 + 7 = 14. Node 3 repeats the same values and gets X =
  // 1.
  const std::vector<Case> cases = {
      {"one node, no L= and no C=: case 1", " 5 F=1 2 3 4 5 6\n", {{5, 1}},
       {{5, 0, 1, 1.0}, {5, 2, 1, 3.0}, {5, 5, 1, 6.0}, {5, 0, 2, 0.0}}},
      {"nodes 1-9 step 2 in cases 1-3: all nodes of case 1 first", " 1 9 2 L=1 3 1 F=2.5\n", fifteen,
       {{1, 0, 1, 2.5}, {9, 0, 3, 2.5}, {2, 0, 1, 0.0}, {3, 1, 2, 0.0}}},
      {"case list 3, 1, 0, 7 stops at the 0", " 4 C=3,1,0,7 F=0 1.5\n", {{4, 3}, {4, 1}},
       {{4, 1, 3, 1.5}, {4, 1, 1, 1.5}, {4, 1, 2, 0.0}}},
      {"a card without F= repeats the values before; two cards add", " 2 F=1 0 0 0 0 7\n 2 L=1\n 3\n",
       {{2, 1}, {2, 1}, {3, 1}}, {{2, 0, 1, 2.0}, {2, 5, 1, 14.0}, {3, 0, 1, 1.0}}},
      {"the first card without F= applies zeros", " 2\n", {{2, 1}}, {{2, 0, 1, 0.0}}},
      {"last case below 1 and increment below 1", " 1 L=2 0 -1 F=3\n", {{1, 2}}, {{1, 0, 2, 3.0}}},
      {"increments past the last node and case: the first only", " 1 5 2147483647 L=1 3 2147483647 F=3\n",
       {{1, 1}}, {{1, 0, 1, 3.0}, {1, 0, 2, 0.0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // There are 10 nodes and 3 cases; every case checks both its report rows and chosen load
    // entries.
    LoadRun run(c.cards, 10, 3);
    run.read();
    EXPECT_EQ(run.rows(), c.rows);
    for (const auto& [node, dof, lc, value] : c.loads) {
      EXPECT_DOUBLE_EQ(run.load(node, dof, lc), value) << "node " << node << " dof " << dof << " case " << lc;
    }
  }
}

TEST(NodalLoads, SummaryHeaderRowsAndSkipNotes) {
  LoadRun run(" 1 2 F=5.0 0 0 0 0 1.25\n", 4, 1);
  run.read();
  // Only the progress line reaches the screen, because the summary table goes to the report alone.
  EXPECT_EQ(run.screen.str(), " Forming Loads\n");
  const std::vector<std::string> expected = {
      "",
      "",
      " *** Summary of Load Cases ***",
      "",
      "  NODE  LOAD       X         Y         Z        XX        YY        ZZ",
      "                (Kips)    (Kips)    (Kips)  (Kip-in)  (Kip-in)  (Kip-in)",
      "     1     1      5.00      0.00      0.00      0.00      0.00      1.25",
      "     2     1      5.00      0.00      0.00      0.00      0.00      1.25",
  };
  EXPECT_EQ(text_lines(run.report_out.str()), expected);
  // The count starts at 4, adds the 6 heading lines (two blanks, the title, a blank and the two
  // label lines) and then the two node rows, for 12 in all.
  EXPECT_EQ(run.report.lines_used(), 4 + 6 + 2);  // the heading counts its 6 lines
  EXPECT_DOUBLE_EQ(run.load(1, 0, 1), 5.0);
  EXPECT_DOUBLE_EQ(run.load(2, 5, 1), 1.25);
}

TEST(NodalLoads, UnitLabelsFollowTheUnitsOption) {
  struct Case {
    model::UnitsOption units;
    const char* labels;
  };
  const std::vector<Case> cases = {
      {model::UnitsOption::metric_m_kn, "                 (KN)      (KN)      (KN)    (KN-M)   (KN-M)   (KN-M)"},
      {model::UnitsOption::metric_mm_kn, "                 (KN)      (KN)      (KN)   (KN-mm)  (KN-mm)  (KN-mm)"},
      {model::UnitsOption::english_mixed, "                (Kips)    (Kips)    (Kips)  (Kip-ft)  (Kip-ft)  (Kip-ft)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.labels);
    // With no cards before the terminating 0, the heading is still written, so its label line
    // (index 5) can be checked for each units option.
    LoadRun run("", 1, 1, c.units);
    run.read();
    const auto lines = text_lines(run.report_out.str());
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[5], c.labels);
  }
}

TEST(NodalLoads, RestrainedFreedomTakesNoLoad) {
  LoadRun run(" 2 F=1 2 3 4 5 6\n", 2, 1);
  // Node 2's Y value of 2 has no equation to go to and is dropped, so the loads add to 19.
  run.equations[1][1] = model::no_equation;  // node 2, Y restrained
  run.read();
  double total = 0.0;
  for (double v : run.loads) total += v;
  EXPECT_DOUBLE_EQ(total, 1 + 3 + 4 + 5 + 6);
}

TEST(NodalLoads, NewPageRepeatsTheHeader) {
  // With three rows the table still fits on the page, so no page break is written.
  LoadRun run(" 1 3 F=1\n", 3, 1);
  set_page_position(run.report, run.report.page_number(), 57);  // header (6) to 62, rows to 63, 64, 65
  run.read();
  EXPECT_EQ(run.report_out.str().find("Page"), std::string::npos);

  // A fourth row no longer fits, so a page break is written and the heading is repeated before
  // node 4's row.
  LoadRun full(" 1 4 F=1\n", 4, 1);
  set_page_position(full.report, full.report.page_number(), 57);
  full.read();
  const std::string text = full.report_out.str();
  const auto page = text.find("Page");
  ASSERT_NE(page, std::string::npos);
  const std::string after = text.substr(page);
  EXPECT_NE(after.find(" *** Summary of Load Cases ***"), std::string::npos);
  EXPECT_NE(after.find("     4     1      1.00"), std::string::npos);
  // On the new page the count is 3 for the page top, 6 for the repeated heading and 1 for the
  // single row.
  EXPECT_EQ(full.report.lines_used(), 3 + 6 + 1);
}

TEST(NodalLoads, UnitsOption3TurnsMomentsIntoKipInchesOnce) {
  LoadRun run(" 1 F=2 0 0 10 0 0\n 2 F=0 0 0 0 1 0\n", 2, 2, model::UnitsOption::english_mixed);
  // Node 1 shares node 2's equations (a single pile under a single column).
  run.equations[0] = run.equations[1];
  // Both cards land on the same equations, so a conversion applied to the shared entries instead
  // of to each card would multiply node 1's moment by 12 twice.
  run.read();
  EXPECT_DOUBLE_EQ(run.load(2, 0, 1), 2.0);     // forces stay
  // 10 kip-ft times 12 gives 120 kip-in; node 2's YY of 1 gives 12 in the same way.
  EXPECT_DOUBLE_EQ(run.load(2, 3, 1), 120.0);   // 10 kip-ft, converted once
  EXPECT_DOUBLE_EQ(run.load(2, 4, 1), 12.0);
  // The summary prints the moment as given on the card (10.00), not the converted value.
  EXPECT_NE(run.report_out.str().find("     1     1      2.00      0.00      0.00     10.00"), std::string::npos);
}

TEST(NodalLoads, OutOfRangeStopsTheRun) {
  struct Case {
    const char* what;
    std::string cards;
    std::vector<std::string> message;
  };
  // Four cases share this message: a last case, a first case or a list entry above NLOAD, or a
  // list with more entries than NLOAD.
  const std::vector<std::string> case_error = {
      " *** ERROR - Load case generation greater than total number of cases",
      " Either First or Last case in generation is in error", " Analysis is not run."};
  const std::vector<Case> cases = {
      {"last case above NLOAD", " 1 L=2 4\n", case_error},
      {"first case above NLOAD", " 1 L=4\n", case_error},
      {"case list longer than NLOAD", " 1 C=1,2,3,1\n", case_error},
      {"case list entry above NLOAD", " 1 C=2,5\n", case_error},
      {"case list entry below 1", " 1 C=2,-1\n",
       {" *** ERROR - LOAD line C=      -1 - load cases are numbered from 1", " Analysis is not run."}},
      {"first case below 1", " 1 L=-4 1\n",
       {" *** ERROR - LOAD line L=      -4 - load cases are numbered from 1", " Analysis is not run."}},
      {"first node below 1", " -1 2\n",
       {" *** ERROR - Load applied to node      -1 - the nodes are numbered from 1", " Analysis not run"}},
      {"last node above NNODE", " 18 22\n",
       {" *** ERROR - Load applied to node greater than total nodes", " Load applied to node number   22",
        " Analysis not run"}},
      {"first node above NNODE", " 21 25\n",
       {" *** ERROR - Load applied to node greater than total nodes", " Load applied to node number   21",
        " Analysis not run"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // There are 20 nodes and 3 cases, so nodes 21 and 22 and case 4 are out of range.
    LoadRun run(c.cards, 20, 3);
    EXPECT_THROW(run.read(), RunStop);
    auto screen = text_lines(run.screen.str());
    ASSERT_FALSE(screen.empty());
    screen.erase(screen.begin());  // " Forming Loads"
    EXPECT_EQ(screen, c.message);
    const auto report = text_lines(run.report_out.str());
    ASSERT_GE(report.size(), c.message.size());
    // The report ends with the same message lines as the screen.
    EXPECT_TRUE(std::equal(c.message.begin(), c.message.end(), report.end() - static_cast<long>(c.message.size())));
  }
}

// Only the deck's first card is passed, and its L=3 names the last of three nodes. Each of the six
// values becomes its own case at that node, so the second card plays no part.
TEST(NodalLoads, StiffnessRunPutsTheFirstCardAtTheLastNode) {
  struct Case {
    const char* what;
    model::UnitsOption units;
    bool x_restrained;
    const char* labels;
    double moment;  // expected load on the last node's XX equation
  };
  const std::vector<Case> cases = {
      {"kips and inches", model::UnitsOption::kips_inches, false,
       "                 (Kips)    (Kips)    (Kips)   (Kip-in)  (Kip-in)  (Kip-in)", 4.0},
      {"metric, X restrained", model::UnitsOption::metric_m_kn, true,
       "                  (KN)      (KN)      (KN)     (KN-M)   (KN-M)    (KN-M)", 4.0},
      {"units option 3: moments in kip-feet", model::UnitsOption::english_mixed, false,
       "                 (Kips)    (Kips)    (Kips)   (Kip-ft)  (Kip-ft)  (Kip-ft)", 48.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LoadRun run(" 1 L=3 F=1 2 3 4 5 6\n 2 F=9\n", 3, 1, c.units);
    if (c.x_restrained) run.equations[2][0] = model::no_equation;  // node 3, X
    ASSERT_TRUE(run.deck.load);
    // Every entry is prefilled with 7, so the sum below shows that the call overwrites the whole
    // vector and leaves only the six values.
    run.loads.assign(static_cast<std::size_t>(run.neq()), 7.0);
    form_stiffness_load_cases(run.deck.load->front(), run.echo, run.report, c.units, run.loads, run.equations, run.neq(), 3, 1);
    const auto lines = text_lines(run.report_out.str());
    // There are 3 lines before the table, 6 heading lines and one row for each of the six cases at
    // node 3.
    ASSERT_EQ(lines.size(), 3u + 6u + 6u);
    EXPECT_EQ(lines[1], " Forming Loads");
    EXPECT_EQ(lines[7], "  NODE  LOAD         X         Y         Z        XX        YY        ZZ");
    EXPECT_EQ(lines[8], c.labels);
    EXPECT_EQ(lines[9], "     3     1      1.00      0.00      0.00      0.00      0.00      0.00");
    EXPECT_EQ(lines[14], "     3     6      0.00      0.00      0.00      0.00      0.00      6.00");
    double sum = 0.0;
    for (double v : run.loads) sum += v;
    const double x = c.x_restrained ? 0.0 : 1.0;
    // For kips the sum is 1 + 2 + 3 + 4 + 5 + 6 = 21. With X restrained the 1 drops. Under units
    // option 3 the moments 4, 5 and 6 become 48, 60 and 72, which is where the factors 5/4 and 6/4
    // of the XX value come from.
    EXPECT_DOUBLE_EQ(sum, x + 2 + 3 + c.moment + c.moment * 5 / 4 + c.moment * 6 / 4);
    EXPECT_DOUBLE_EQ(run.load(3, 3, 1), c.moment);
  }
}

}  // namespace
}  // namespace zandor::driver
