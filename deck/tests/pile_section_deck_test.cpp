// The PILE section's record: its cards taken where the run takes them, the
// segment groups read as records, what follows them read only as far as the
// run reads, and the whole written back the same.
#include "zandor/deck/pile_section_deck.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "zandor/deck/testing/deck_testing.h"

namespace zandor::deck {
namespace {

// The groups are elastic lines (nonlinear option 1) unless `nlopt` says
// otherwise.
std::optional<PileSectionDeck> parse(const std::string& text, int mode, int nlopt = 1) {
  std::istringstream in(text);
  HoldingEcho echo;
  return read_pile_section_deck(in, echo, DeckSettings{.mode = mode, .nlopt = nlopt});
}

// The reader accumulates a decimal digit by digit, so a value is checked to
// a few units of its last place.
void expect_values(const std::vector<double>& got, const std::vector<double>& expected) {
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t k = 0; k < got.size(); ++k) EXPECT_DOUBLE_EQ(got[k], expected[k]) << k;
}

constexpr int kMultipliers = 0;
constexpr int kLinearSoil = 1;

TEST(PileSectionDeck, CardsAreTakenWhereTheRunTakesThem) {
  const auto d = parse("PILE\n G=2 S=3.5 P=0.5\n K=1 L=30\n K=1 L=70\n F=10 Z=1 H=0 S=4 C=1 P=1 A=0.8 E=12\n"
                       " 3 2\n 10 0\n 8\n 0.8 0.6 0.4\n 1 1\nSOIL\n",
                       kMultipliers);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->header.groups, 2);
  EXPECT_EQ(d->header.slump, 3.5);  // exact in binary
  EXPECT_FALSE(d->header.density);  // the CONTROL section's value stands
  EXPECT_EQ(d->header.partial_fixity, 0.5);
  ASSERT_EQ(d->linear_groups.size(), 2u);
  EXPECT_TRUE(d->segment_groups.empty());
  EXPECT_EQ(d->linear_groups[0].k.value, 1);
  EXPECT_EQ(d->linear_groups[1].l.value, 70.0);
  ASSERT_TRUE(d->line);
  PileLine expected{.free_height = 10.0, .cap_gap = 1.0, .kfix = 0, .free_length_subelements = 4,
                    .cap_bearing = 1, .cap_lateral = 1, .axeff = 0.8, .cap_elevation = 12.0};
  ASSERT_TRUE(d->line->axeff);
  EXPECT_DOUBLE_EQ(*d->line->axeff, 0.8);
  expected.axeff = d->line->axeff;
  EXPECT_EQ(*d->line, expected);
  // A key the line does not give is held as absent, not as either
  // program's default.
  const auto bare = parse("PILE\n\n K=1\n H=0\n 1 1\n", kLinearSoil);
  ASSERT_TRUE(bare && bare->line);
  EXPECT_FALSE(bare->header.groups);
  PileLine only_h;
  only_h.kfix = 0;
  EXPECT_EQ(*bare->line, only_h);
  ASSERT_TRUE(d->grid);
  EXPECT_EQ(d->grid->grid, (std::array<int, 2>{3, 2}));
  ASSERT_TRUE(d->grid->spacings);
  EXPECT_EQ((*d->grid->spacings)[0], (std::vector<double>{10.0, 0.0}));
  EXPECT_EQ((*d->grid->spacings)[1], (std::vector<double>{8.0}));
  ASSERT_TRUE(d->grid->py_multipliers);
  expect_values((*d->grid->py_multipliers)[0], {0.8, 0.6, 0.4});
  expect_values((*d->grid->py_multipliers)[1], {1.0, 1.0});
}

TEST(PileSectionDeck, WhatFollowsIsReadOnlyAsFarAsTheRunReads) {
  struct Case {
    const char* what;
    const char* text;
    int mode;
    bool line, past_end, grid, spacings, multipliers;
  };
  const Case cases[] = {
      {"one pile: no spacings; no multipliers outside their soil mode", "PILE\n\n K=1\n F=0\n 1 1\n 5\n", kLinearSoil,
       true, false, true, false, false},
      {"one pile in the multipliers' mode: their lines, no spacings", "PILE\n\n K=1\n F=0\n 1 1\n 5\n 6\n",
       kMultipliers, true, false, true, false, true},
      {"a grid without a row stops the run before the spacings", "PILE\n\n K=1\n F=0\n 0 2\n 5\n", kMultipliers, true,
       false, true, false, false},
      {"the file ends among the groups", "PILE\n G=2\n K=1\n", kMultipliers, false, true, false, false, false},
      {"the file ends before the pile line", "PILE\n G=1\n K=1\n", kMultipliers, false, true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto d = parse(c.text, c.mode);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->line.has_value(), c.line);
    EXPECT_EQ(d->line_past_file_end, c.past_end);
    // The file's end is told where the run reads the pile line.
    EXPECT_EQ(!d->line_held.empty(), c.past_end);
    ASSERT_EQ(d->grid.has_value(), c.grid);
    if (!c.grid) continue;
    EXPECT_EQ(d->grid->spacings.has_value(), c.spacings);
    EXPECT_EQ(d->grid->py_multipliers.has_value(), c.multipliers);
  }
  EXPECT_FALSE(parse("PYLE\n G=1\n", kMultipliers));
  const auto density = parse("PILE\n G=1 M=0.15\n K=1\n F=0\n 1 1\n", kLinearSoil);
  ASSERT_TRUE(density && density->header.density);
  EXPECT_DOUBLE_EQ(*density->header.density, 0.15);
}

// Which line the file ends at: a program that needs the line refuses the
// file there, one that does not reads on.
TEST(PileSectionDeck, TheLineTheFileEndsAtIsMarked) {
  struct Case {
    const char* what;
    const char* text;
    bool header, grid;
    std::array<bool, 2> spacings, multipliers;
  };
  const Case cases[] = {
      {"at the header line", "PILE\n", true, false, {}, {}},
      {"at the grid line", "PILE\n G=1\n K=1\n F=0\n", false, true, {}, {}},
      {"at the X spacings", "PILE\n G=1\n K=1\n F=0\n 2 2\n", false, false, {true, true}, {true, true}},
      {"at the Y spacings", "PILE\n G=1\n K=1\n F=0\n 2 2\n 5\n", false, false, {false, true}, {true, true}},
      {"at the Y multipliers", "PILE\n G=1\n K=1\n F=0\n 2 2\n 5\n 6\n 1 1\n", false, false, {false, false},
       {false, true}},
      {"nowhere", "PILE\n G=1\n K=1\n F=0\n 2 2\n 5\n 6\n 1 1\n 1 1\n", false, false, {false, false},
       {false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto d = parse(c.text, kMultipliers);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->header_past_file_end, c.header);
    if (c.header) continue;
    ASSERT_TRUE(d->grid);
    EXPECT_EQ(d->grid->grid_past_file_end, c.grid);
    if (c.grid) continue;
    EXPECT_EQ(d->grid->spacings_past_file_end, c.spacings);
    EXPECT_EQ(d->grid->py_past_file_end, c.multipliers);
  }
}

// Cross sections (nonlinear options 2 and 3): each group as long as its kind
// and counts say, the pile line after the last.
TEST(PileSectionDeck, CrossSectionGroupsAreReadToTheirEnd) {
  const auto d = parse("PILE\n G=2\n K=2 L=30 M=1 C=4 S=60 0 0 0 29000\n W=24 N=2\n G=1\n 1 3 3 0 N=2 D=3\n"
                       " K=3 L=20\n R=2\n D=14 U=117\n F=0\n 1 1\n",
                       kLinearSoil, 2);
  ASSERT_TRUE(d && d->line && d->grid);
  ASSERT_EQ(d->segment_groups.size(), 2u);
  EXPECT_EQ(group_lines(d->segment_groups[0]).size(), 4u);
  EXPECT_EQ(group_lines(d->segment_groups[1]).size(), 3u);
  EXPECT_EQ(d->grid->grid, (std::array<int, 2>{1, 1}));
}

TEST(PileSectionDeck, GridsLargerThanALineHoldAreReadAsFarAsTheLineGoes) {
  // The run stops on the storage such a grid asks for, after the grid line;
  // the record must not ask for it first (16 GB of spacings here).
  const auto d = parse("PILE\n\n K=1\n F=0\n 2000000000 3\n 7 8\n 9\n", kMultipliers);
  ASSERT_TRUE(d && d->grid && d->grid->spacings);
  const std::vector<double>& x = (*d->grid->spacings)[0];
  ASSERT_EQ(x.size(), static_cast<std::size_t>(kValuesPerLine));
  EXPECT_EQ(x[0], 7.0);
  EXPECT_EQ(x[1], 8.0);
  EXPECT_EQ(x[2], 0.0);
}

TEST(PileSectionDeck, BadValuesAreToldWithTheirLine) {
  const auto d = parse("PILE\n G=1 S=1/0\n K=1\n A=1/0\n 2 2\n 1/0\n 5\n", kLinearSoil);
  ASSERT_TRUE(d && d->grid && d->grid->spacings);
  EXPECT_TRUE(d->header_card_held.empty());
  EXPECT_FALSE(d->header_keys_held.empty());
  EXPECT_FALSE(d->line_held.empty());
  EXPECT_TRUE(d->grid->grid_held.empty());
  EXPECT_FALSE(d->grid->spacings_held[0].empty());
  EXPECT_TRUE(d->grid->spacings_held[1].empty());
}

TEST(PileSectionDeck, WrittenAndReadAgainGivesTheSameRecord) {
  const char* texts[] = {
      "PILE\n G=2 S=3.5 P=0.5\n K=1 L=30\nC a comment among the groups\n K=1 L=70\n"
      " F=10 Z=1 H=0 S=4 C=1 P=1 A=0.8 E=12\n 3 2\n 10 0\n 8\n 0.8 0.6 0.4\n 1 1\n",
      "PILE\n G=1\n K=1\n F=0.1 E=-3\n 1 1\n 5\n 6\n",
      "PILE\n G=2\n K=1\nSTOP\n",
      "PILE\n G=2\n K=1\n",
      "PILE\n G=1\n K=1\n",
      "PILE\n M=0.15\n K=1 L=1\n F=0\n 1 3\n",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    auto first = parse(text, kMultipliers);
    ASSERT_TRUE(first);
    std::ostringstream out;
    write_pile_section_deck(*first, out);
    auto again = parse(out.str(), kMultipliers);
    ASSERT_TRUE(again);
    // The written lines are sound input: reading them tells nothing but a
    // file's end the source had too.
    EXPECT_TRUE(again->line_held.empty() || again->line_past_file_end);
    testing::forget_messages(*first);
    testing::forget_messages(*again);
    EXPECT_EQ(*again, *first) << out.str();
  }
}

}  // namespace
}  // namespace zandor::deck
