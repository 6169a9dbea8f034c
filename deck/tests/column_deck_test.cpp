// COLUMN as read: the two spring lines and the load lines, each load line in
// the run's short form (end code, one case, forces) and in the LOAD form the
// pre-processor writes (node range, case range or list), to the line that
// closes them.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "zandor/deck/pile_group_deck.h"

namespace zandor::deck {
namespace {

ColumnDeck parse(const std::string& text) {
  std::istringstream in(text);
  HoldingEcho echo;
  FreeFormatReader reader(in, echo);
  return read_column_deck(reader, echo).value();
}

TEST(ColumnDeck, EachLoadLineHoldsBothFormsToTheLineThatClosesThem) {
  const ColumnDeck d = parse(
      "COLUMN\n S=1 2 3 4 5 6\n S=7 8 9 10 11 12\n 1 L=2 F=1 0 0 0 0 5\n 11 L=1 3 2 F=0 2\n 1 20 2 C=4 5 F=3\n"
      " 0\n 1 L=9 F=9\n");
  EXPECT_EQ(d.springs[0], (std::array<double, 6>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(d.springs[1], (std::array<double, 6>{7, 8, 9, 10, 11, 12}));
  EXPECT_EQ(d.springs_past_file_end, (std::array<bool, 2>{false, false}));
  // Three lines and the closing one, however many load cases the run has.
  ASSERT_EQ(d.loads.size(), 4u);
  struct Line {
    int end, load_case;
    std::array<int, 3> nodes, cases;
    int first_listed;
    double first_force;
  };
  const Line expected[] = {{1, 2, {1, 0, 0}, {2, 0, 0}, 0, 1.0},
                           {11, 1, {11, 0, 0}, {1, 3, 2}, 0, 0.0},
                           {1, 0, {1, 20, 2}, {0, 0, 0}, 4, 3.0}};
  for (std::size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const ColumnLoadLine& l = d.loads[k];
    EXPECT_EQ(l.end, expected[k].end);
    EXPECT_EQ(l.load_case, expected[k].load_case);
    EXPECT_EQ(l.nodes, expected[k].nodes);
    EXPECT_EQ(l.cases, expected[k].cases);
    EXPECT_EQ(l.case_list[0], expected[k].first_listed);
    EXPECT_EQ(l.forces[0], expected[k].first_force);
  }
  EXPECT_EQ(d.loads[1].forces[1], 2.0);
  EXPECT_EQ(d.loads[2].case_list[1], 5);
  EXPECT_EQ(d.loads[3].end, 0);

  // The file ends where a spring line should stand.
  EXPECT_EQ(parse("COLUMN\n S=1\n").springs_past_file_end, (std::array<bool, 2>{false, true}));
  EXPECT_EQ(parse("COLUMN\n").springs_past_file_end, (std::array<bool, 2>{true, true}));
}

TEST(ColumnDeck, WrittenAndReadAgainGivesTheSameRecord) {
  for (const char* text : {"COLUMN\n S=1 2 3 4 5 6\n S=7\n 1 L=2 F=1 0 0 0 0 5\n 11 L=1 3 2 F=0 2\n"
                           " 1 20 2 C=4 5 F=3\n 0\n",
                           "COLUMN\n S=1\n"}) {
    SCOPED_TRACE(text);
    ColumnDeck first = parse(text);
    std::ostringstream out;
    write_column_deck(first, out);
    ColumnDeck again = parse(out.str());
    // What reading told is not written.
    for (ColumnDeck* d : {&first, &again}) {
      for (auto& h : d->springs_held) h.clear();
      for (auto& l : d->loads) l.held.clear(), l.forces_held.clear();
    }
    EXPECT_EQ(again, first) << out.str();
  }
}

// The lines the run reads for its loads, by the number of load cases: two a
// case at most, to the line that ends them; the end code 1 is the top, any
// other the tip; a case outside the run's is given as typed, for its stop.
TEST(ColumnDeck, TheLoadLinesTheRunReads) {
  const ColumnDeck d = parse(
      "COLUMN\n S=1\n S=1\n 1 L=1 F=1\n 17 L=1 F=2\n -1 L=2 F=3\n 1 L=9 F=4\n 0\n 1 L=1 F=5\n");
  const struct {
    int load_cases;
    std::size_t lines;
    std::vector<std::array<int, 3>> loads;  // line, case, tip
  } cases[] = {
      {0, 0, {}},
      {1, 2, {{0, 1, 0}, {1, 1, 1}}},
      {2, 4, {{0, 1, 0}, {1, 1, 1}, {2, 2, 1}, {3, 9, 0}}},
      // The fifth line ends them; the one after it is not read.
      {3, 5, {{0, 1, 0}, {1, 1, 1}, {2, 2, 1}, {3, 9, 0}}},
      {9, 5, {{0, 1, 0}, {1, 1, 1}, {2, 2, 1}, {3, 9, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.load_cases);
    const ColumnLoadsRead read = column_end_loads(d, c.load_cases);
    EXPECT_EQ(read.lines, c.lines);
    std::vector<std::array<int, 3>> got;
    for (const ColumnEndLoad& l : read.loads) got.push_back({static_cast<int>(l.line), l.load_case, l.tip ? 1 : 0});
    EXPECT_EQ(got, c.loads);
  }
  EXPECT_FALSE(column_load_case_given(9, 2));
  EXPECT_FALSE(column_load_case_given(0, 2));
  EXPECT_TRUE(column_load_case_given(2, 2));
  // A file ending without the line that ends them: the lines it has.
  EXPECT_EQ(column_end_loads(parse("COLUMN\n S=1\n S=1\n 1 L=1 F=1"), 4).lines, 2u);
}

// In kips and feet the moments and rotational springs are per foot: 12 times
// the value in kip-inches; forces and translational springs as given.
TEST(ColumnDeck, RotationalValuesPerFootInKipsAndFeet) {
  const std::array<double, 6> given{1, 2, 3, 4, 5, 6};
  EXPECT_EQ(column_values_in_inches(given, false), given);
  EXPECT_EQ(column_values_in_inches(given, true), (std::array<double, 6>{1, 2, 3, 48, 60, 72}));
  EXPECT_EQ(column_values_in_file_units({1, 2, 3, 48, 60, 72}, true), given);
  EXPECT_EQ(column_values_in_file_units(given, false), given);
}

}  // namespace
}  // namespace zandor::deck
