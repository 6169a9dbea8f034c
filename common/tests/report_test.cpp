/*
 * Tests for the paged report writer: the exact bytes of a page heading, when keep starts a new
 * page and how many empty lines fill the old one, and that output written through keep, block or a
 * ReportTable lands in 66-line pages with no block split. Each Report writes to an ostringstream,
 * and most tests attach a PageCheck to the same stream and report. set_page_position from the
 * testing header sets the line count without writing, so a break can be forced at any point. The
 * last test gives page_layout_faults the report's own text and three altered copies.
 */
#include "zandor/common/report.h"

#include <gtest/gtest.h>

#include "zandor/common/testing/report_testing.h"

#include <map>
#include <random>
#include <sstream>


namespace zandor {
namespace {

TEST(PageHeading, ByteExact) {
  // Month, day, hour and minute in 2 columns, year in 4, page in 5, blank-filled.
  struct Case {
    const char* what;
    std::string name;
    RunDate date;
    int page;
    std::string expected;
  };
  // A 300-character name shows the heading is not cut to a fixed width.
  const std::string long_name(300, 'n');
  const Case cases[] = {
      {"single digits get a leading blank", "x.in", {3, 7, 2026, 9, 5}, 1,
       " Input File = \"x.in\" Analysis Run on  3- 7-2026 at  9: 5  Page     1"},
      {"two digits everywhere", "pier 2.in", {12, 31, 1999, 23, 59}, 12345,
       " Input File = \"pier 2.in\" Analysis Run on 12-31-1999 at 23:59  Page 12345"},
      {"midnight", "a", {1, 1, 2000, 0, 0}, 7,
       " Input File = \"a\" Analysis Run on  1- 1-2000 at  0: 0  Page     7"},
      {"a long name widens the line", long_name, {3, 7, 2026, 9, 5}, 2,
       " Input File = \"" + long_name + "\" Analysis Run on  3- 7-2026 at  9: 5  Page     2"},
      {"blanks after the name are not part of it", "x.in     ", {3, 7, 2026, 9, 5}, 1,
       " Input File = \"x.in\" Analysis Run on  3- 7-2026 at  9: 5  Page     1"},
      {"the name ends at a NUL", std::string("x.in\0junk", 9), {3, 7, 2026, 9, 5}, 1,
       " Input File = \"x.in\" Analysis Run on  3- 7-2026 at  9: 5  Page     1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(page_heading(c.name, c.date, c.page), c.expected);
  }
}

TEST(Report, FirstPageHasNoFiller) {
  std::ostringstream out;
  Report report(out, "x.in", {3, 7, 2026, 9, 5});
  PageCheck page_check(out, report);
  report.new_page();
  // Only the heading and one empty line are written, yet lines_used is 3: the count reads as the
  // line the next output lands on, and later tests build on that base.
  EXPECT_EQ(out.str(), " Input File = \"x.in\" Analysis Run on  3- 7-2026 at  9: 5  Page     1\n\n");
  EXPECT_EQ(report.page_number(), 1);
  EXPECT_EQ(report.lines_used(), 3);
}

TEST(Report, KeepBreaksPast66AndFillsThePage) {
  // lines used + room > 66 breaks; the filler is 66 - lines used + 1 empty
  // lines, none when that is not positive.
  struct Case {
    const char* what;
    int used, room;
    bool breaks;
    int filler;  // empty lines before the new heading
  };
  // Worked cases: 60+7 = 67 > 66 breaks with 66-60+1 = 7 empty lines; 70+1 breaks but 66-70+1 =
  // -3, so no filler; 67+0 breaks even with no room asked.
  const Case cases[] = {
      {"ends on line 65: stays", 60, 6, false, 0},
      {"would end on line 66: breaks", 60, 7, true, 7},
      {"five from line 62: breaks", 62, 5, true, 5},
      {"four from line 62: fits", 62, 4, false, 0},
      {"page already overrun: no filler", 70, 1, true, 0},
      {"exactly full after an overrun writer", 67, 0, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::ostringstream out;
    Report report(out, "x.in", {3, 7, 2026, 9, 5});
  PageCheck page_check(out, report);
    report.new_page();
    // The count moves without output, so `written` holds only what keep itself emits.
    set_page_position(report, report.page_number(), c.used);
    const auto before = out.str().size();
    EXPECT_EQ(report.keep(c.room), c.breaks);
    // After a break the count restarts at 3 on page 2; without one, keep leaves it unchanged.
    EXPECT_EQ(report.lines_used(), c.breaks ? 3 : c.used);
    const std::string written = out.str().substr(before);
    if (c.breaks) {
      EXPECT_EQ(written, std::string(static_cast<std::size_t>(c.filler), '\n') +
                             page_heading("x.in", report.date(), 2) + "\n\n");
    } else {
      EXPECT_EQ(written, "");
    }
  }
}

TEST(Report, KeepCountsNothing) {
  std::ostringstream out;
  Report report(out, "x.in", {3, 7, 2026, 9, 5});
  PageCheck page_check(out, report);
  report.new_page();
  set_page_position(report, report.page_number(), 64);
  // 64+2 = 66 is not over the limit, so no break, and the count stays 64 because keep does not add
  // the room it checked.
  EXPECT_FALSE(report.keep(2));
  EXPECT_EQ(report.lines_used(), 64);
  // 64+3 = 67 does break.
  EXPECT_TRUE(report.keep(3));
  EXPECT_EQ(report.lines_used(), 3);
}

TEST(Report, EveryPageIs66LinesWhenWritersKeepTheRoom) {
  std::ostringstream out;
  Report report(out, "x.in", {3, 7, 2026, 9, 5});
  PageCheck page_check(out, report);
  report.new_page();
  std::mt19937 random(7);
  for (int block = 0; block < 400; ++block) {
    // Blocks are 1 to 12 lines long; the fixed seed makes the run repeat exactly.
    const int k = 1 + static_cast<int>(random() % 12);
    report.keep(k);
    for (int i = 0; i < k; ++i) report.print("(' block ',I4)", {block});
  }
  const auto lines = text_lines(out.str());
  int pages = 0;
  std::map<std::string, std::size_t> page_of_block;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind(" Input File =", 0) == 0) {
      // Every heading must sit on a 0-based index that is a multiple of 66.
      EXPECT_EQ(i % 66, 0u) << "heading on line " << i;
      EXPECT_EQ(lines[i], page_heading("x.in", report.date(), ++pages));
      if (i > 0) {
        EXPECT_TRUE(lines[i - 1].empty()) << "line 66 of a page holds " << lines[i - 1];
      }
    } else if (!lines[i].empty()) {
      // Every line of a block lies on one page.
      const auto [it, first] = page_of_block.try_emplace(lines[i], i / 66);
      // All lines of a block have the same text, so the first one records the page and each later
      // one must match it.
      EXPECT_EQ(it->second, i / 66) << lines[i];
    }
  }
  EXPECT_EQ(pages, report.page_number());
  EXPECT_GT(pages, 20);
  // 400 distinct texts means every block reached the output.
  EXPECT_EQ(page_of_block.size(), 400u);
}

TEST(Report, CountedBlocksGiveFullPagesAndNeverSplit) {
  // The counted calls alone: no caller counts, yet every page is 66 lines and
  // no block is split across a page.
  std::ostringstream out;
  Report report(out, "x.in", {3, 7, 2026, 9, 5});
  PageCheck page_check(out, report);
  report.new_page();
  std::mt19937 random(11);
  for (int block = 0; block < 400; ++block) {
    const int k = 1 + static_cast<int>(random() % 12);
    std::string layout = "(";
    // The '/' separators make one layout print k lines, so block returns k with no caller-side
    // counting.
    for (int i = 0; i < k; ++i) layout += i == 0 ? "' block ',I4" : ",/,' block ',I4";
    layout += ")";
    std::vector<FieldArg> values(static_cast<std::size_t>(k), FieldArg(block));
    EXPECT_EQ(report.block(layout, std::span<const FieldArg>(values)), k);
  }
  const auto lines = text_lines(out.str());
  std::map<std::string, std::size_t> page_of_block;
  int pages = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind(" Input File =", 0) == 0) {
      EXPECT_EQ(i % 66, 0u) << "heading on line " << i;
      ++pages;
    } else if (!lines[i].empty()) {
      const auto [it, first] = page_of_block.try_emplace(lines[i], i / 66);
      EXPECT_EQ(it->second, i / 66) << lines[i];
    }
  }
  EXPECT_EQ(pages, report.page_number());
  EXPECT_EQ(page_of_block.size(), 400u);
}

TEST(ReportTable, HeadingRepeatsOnEveryNewPageAndCounts) {
  // 3-line heading, 100 one-line rows: page 1 holds the page heading (2
  // lines), the table heading (3), 60 rows and the empty line 66.
  std::ostringstream out;
  Report report(out, "x.in", {3, 7, 2026, 9, 5});
  PageCheck page_check(out, report);
  report.new_page();
  ReportTable table(report, {"", " TABLE", "    N"});
  table.start(4);
  for (int n = 1; n <= 100; ++n) table.row("(I5)", {n});
  const auto lines = text_lines(out.str());
  // Page 2 starts at index 66 with the page heading, its empty line, the repeated three-line table
  // heading, then rows 61 and 62.
  const std::vector<std::string> page2(lines.begin() + 66, lines.begin() + 66 + 7);
  EXPECT_EQ(page2, (std::vector<std::string>{page_heading("x.in", report.date(), 2), "", "", " TABLE", "    N",
                                              "   61", "   62"}));
  EXPECT_EQ(lines[64], "   60");
  EXPECT_EQ(lines[65], "");
  EXPECT_EQ(report.page_number(), 2);
  // On page 2: 3 for the page heading, 3 for the table heading and 40 rows (61 to 100).
  EXPECT_EQ(report.lines_used(), 3 + 3 + 40);

  // A changed heading is the one repeated; an empty one repeats nothing.
  std::ostringstream out2;
  Report r2(out2, "x.in", {3, 7, 2026, 9, 5});
  r2.new_page();
  ReportTable parts(r2);
  for (int n = 1; n <= 62; ++n) parts.row("(I5)", {n});  // lines 3..64, nothing repeated
  parts.set_heading({" SECOND PART"});
  parts.heading_block();  // line 65
  for (int n = 63; n <= 66; ++n) parts.row("(I5)", {n});
  const auto l2 = text_lines(out2.str());
  EXPECT_EQ(l2[63], "   62");
  EXPECT_EQ(l2[64], " SECOND PART");
  EXPECT_EQ(l2[66], page_heading("x.in", r2.date(), 2));
  EXPECT_EQ(l2[68], " SECOND PART");
  EXPECT_EQ(l2[69], "   63");
}


TEST(PageLayoutCheck, FindsPagesThatRunOverOrMiscount) {
  // Two pages written by the report itself are sound; the same text with a
  // line slipped into page 1, or a line lost from the last page, or with page
  // 2's heading numbered wrongly, is not.
  std::ostringstream out;
  Report report(out, "x.in", {3, 7, 2026, 9, 5});
  report.new_page();
  // 70 one-line rows run past page 1, so the sound text spans two pages.
  for (int i = 0; i < 70; ++i) {
    report.keep(1);
    report.print("(' row ',I3)", {i});
  }
  const std::string sound = out.str();
  EXPECT_TRUE(page_layout_faults(sound, report).empty());

  struct Case {
    const char* what;
    std::string text;
  };
  const std::string page2 = page_heading("x.in", report.date(), 2);
  std::string wrong_number = sound;
  wrong_number.replace(wrong_number.find(page2), page2.size(), page_heading("x.in", report.date(), 3));
  // The first case adds a line just after page 1's heading and empty line, the second drops the
  // last row, and the third renumbers page 2's heading as 3.
  const Case cases[] = {
      {"an uncounted line on page 1", std::string(sound).insert(sound.find("\n\n") + 2, " extra\n")},
      {"a line missing from the last page", sound.substr(0, sound.size() - std::string(" row  69\n").size())},
      {"page 2 numbered 3", wrong_number},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(page_layout_faults(c.text, report).empty());
  }
}

}  // namespace
}  // namespace zandor
