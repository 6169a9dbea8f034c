// Cards (continuation, remark, comments, line ends, the end of the file) and
// section headers (indent, case, prefix, the ten header columns, the PROBLEM
// guard).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zandor/common/testing/reader_testing.h"

namespace zandor {
namespace {

std::string card_text(const FreeFormatReader& r) { return std::string(r.card().view()); }

struct CardCase {
  const char* what;
  std::string file;
  std::string card;  // columns 1..length of the first card read
  std::vector<std::string> screen;
};

TEST(ReadCard, LogicalLines) {
  const std::string pad80 = std::string(76, ' ');
  const CardCase cases[] = {
      {"continuation starts at the backslash's column", "X=1.0 \\\nY=2.0\n", "X=1.0 Y=2.0", {}},
      {"continuation inside a remark loses the next line", "A=1 : see next \\\nB=2\n", "A=1", {}},
      {"upper case up to the remark", "n=3 m=x : Lower\n", "N=3 M=X", {}},
      {"trailing blanks do not count", "N=3      \n", "N=3", {}},
      {"remark only", "   : just a remark\n", " ", {}},
      {"empty line", "\n", " ", {}},
      {"CR before the line end", "N=5\r\nM=6\r\n", "N=5", {}},
      {"columns past 80 are not read, and said so", "N=1" + std::string(77, ' ') + "M=2\n", "N=1",
       {" *** Warning - The input line below runs past column 80; \"M=2\" past it is not read", " N=1"}},
      {"tab reads as a blank", "N=1\t2\n", "N=1 2", {}},
      {"comment echoed, upper-cased up to its remark", "c This is a comment: yes\nN=1\n", "N=1",
       {" C THIS IS A COMMENT"}},
      {"C= in column 1 is a comment", "C=5\n C=5\n", " C=5", {" C=5"}},
      {"continued comment echoed on two lines", "C " + std::string(77, 'X') + "\\\nYY\nN=2\n", "N=2",
       {" C " + std::string(77, 'X') + "Y", " Y"}},
      {"last line without a line end", "N=5", "N=5", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StringReader s(c.file);
    s.reader.read_card();
    EXPECT_EQ(card_text(s.reader), c.card);
    EXPECT_EQ(s.echo.screen_lines, c.screen);
    // A warning goes to the report as well; comments only to the screen.
    const bool warns = !c.screen.empty() && c.screen.front().starts_with(" *** Warning");
    EXPECT_EQ(s.echo.report_lines.empty(), !warns);
  }
}

TEST(ReadCard, ContinuationStopsAt4000Columns) {
  // Each line holds 79 digits and a backslash in column 80: the card grows by
  // 79 columns per line, so line k (from 0) starts in column 1 + 79k.
  std::string file;
  for (int k = 0; k < 60; ++k) file += std::string(79, static_cast<char>('0' + k % 10)) + "\\\n";
  file += "N=1\n";
  StringReader s(file);
  s.reader.read_card();
  const auto& card = s.reader.card();
  EXPECT_EQ(card.length, 4000);
  // Column 3951 begins line 50, which ends with a backslash in column 4030,
  // past the card: line 50 keeps only its first 50 columns.
  EXPECT_EQ(card.at(3950), '9');  // the last digit of line 49
  EXPECT_EQ(card.at(3951), '0');
  EXPECT_EQ(card.at(4000), '0');
  // The card ended there: the next card is line 51.
  s.reader.read_card();
  EXPECT_EQ(s.reader.card().at(1), '1');
  EXPECT_TRUE(s.echo.report_lines.empty());
}

TEST(ReadCard, ContinuationRightAtTheLastColumn) {
  // A backslash in column 4000 takes one column of each further line, and a
  // line of backslashes keeps it there until a line without one.
  std::string file = "N=7";
  file += std::string(76, ' ') + "\\\n";
  for (int k = 1; k < 50; ++k) file += std::string(79, ' ') + "\\\n";
  file += std::string(49, ' ') + "\\\n";  // line 50 starts in column 3951
  file += "\\\n\\\nQ\nM=1\n";
  StringReader s(file);
  s.reader.read_card();
  EXPECT_EQ(s.reader.card().length, 4000);
  EXPECT_EQ(s.reader.card().at(4000), 'Q');
  int n[1] = {};
  s.reader.read_ints('N', n);
  EXPECT_EQ(n[0], 7);
  s.reader.read_card();
  EXPECT_EQ(card_text(s.reader), "M=1");
}

TEST(ReadCard, EndOfFileInsideASection) {
  StringReader s("LOAD\n N=3 \\\n");
  ASSERT_TRUE(s.reader.find_section("LOAD"));
  s.reader.read_card();
  const std::vector<std::string> message = {"", " *** ERROR IN READING THE FOLLOWING INPUT (FREE) ***", ""};
  // The dangling continuation is echoed as far as it was read...
  // (85 columns: the backslash's column plus 79).
  std::vector<std::string> expected = message;
  expected.push_back(" " + std::string(" N=3 \\") + std::string(74, ' '));
  expected.push_back(" " + std::string(5, ' '));
  EXPECT_EQ(s.echo.screen_lines, expected);
  EXPECT_EQ(s.echo.report_lines, expected);
  // ...but the caller gets a blank card.
  int n[1] = {9};
  s.reader.read_ints('N', n);
  EXPECT_EQ(n[0], 9);
  s.reader.read_ints(' ', n);
  EXPECT_EQ(n[0], 0);
  EXPECT_TRUE(s.reader.at_end());

  // Every further read repeats the message with a blank card.
  s.echo.screen_lines.clear();
  s.echo.report_lines.clear();
  s.reader.read_card();
  expected = message;
  expected.push_back(" " + std::string(80, ' '));
  EXPECT_EQ(s.echo.screen_lines, expected);
  EXPECT_EQ(s.echo.report_lines, expected);
  EXPECT_EQ(s.reader.card().length, 80);
  EXPECT_EQ(card_text(s.reader), std::string(80, ' '));
}

TEST(ReadCard, EndOfFileAfterAComment) {
  // A comment read just before the end of the file must not come back as data.
  StringReader s("C=5\n");
  s.reader.read_card();
  int c[1] = {9};
  s.reader.read_ints('C', c);
  EXPECT_EQ(c[0], 9);
}

TEST(ReadCard, PreProcessorCommentsAndSilentEnd) {
  ReaderOptions pre;
  pre.comments = CommentCards::skip;
  pre.end_of_file = EndOfFile::silent;
  StringReader s("c comment: kept?\nn=2\nc again\n", pre);
  s.reader.read_card();
  EXPECT_EQ(card_text(s.reader), "N=2");
  s.reader.read_card(CommentCards::keep);
  EXPECT_EQ(s.reader.card().length, 80);
  EXPECT_EQ(card_text(s.reader), "c again" + std::string(73, ' '));
  s.reader.read_card();
  EXPECT_EQ(card_text(s.reader), " ");
  EXPECT_TRUE(s.echo.screen_lines.empty());
  EXPECT_TRUE(s.echo.report_lines.empty());
}

struct HeaderCase {
  const char* what;
  std::string file;
  const char* key;
  bool found;
  const char* next_card;  // the card after the header, when found
};

TEST(FindSection, HeaderMatching) {
  const HeaderCase cases[] = {
      {"indented by four blanks", "x\n    PILE\nN=1\n", "PILE  ", true, "N=1"},
      {"CAP indented by seven blanks", "       CAP\nN=2\n", "CAP   ", true, "N=2"},
      {"letters past column 10", "     CONTROL\nN=3\n", "CONTRO", false, ""},
      {"lower case", "pile\nN=4\n", "PILE  ", true, "N=4"},
      {"prefix of a padded key", "PILECAP\nN=5\n", "PILE  ", true, "N=5"},
      {"short key is padded", "PILECAP\nN=5\n", "PILE", true, "N=5"},
      {"longer header word", "CONTROLS\nN=6\n", "CONTRO", true, "N=6"},
      {"shorter header word", "BATT\nN=7\n", "BATTER", false, ""},
      {"header with a remark", "LOAD : the loads\nN=8\n", "LOAD  ", true, "N=8"},
      {"first of two", "SOIL\nN=1\nSOIL\nN=2\n", "SOIL  ", true, "N=1"},
      {"PROBLEM absent", "PILE\n", "PROBLE", false, ""},
      {"CRLF lines", "PRINT\r\nL=1\r\n", "PRINT ", true, "L=1"},
      {"empty file", "", "PILE  ", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StringReader s(c.file);
    EXPECT_EQ(s.reader.find_section(c.key), c.found);
    if (c.found) {
      s.reader.read_card();
      EXPECT_EQ(card_text(s.reader), c.next_card);
    }
  }
}

TEST(FindSection, ProblemGuard) {
  const std::string pier =
      "PROBLEM\n"
      "Job: Pier 3\n"
      "LOAD tests on bent 4\n"
      ":\n"
      "CONTROL\n"
      " U= 0\n"
      "LOAD\n"
      " N=7\n";
  const HeaderCase cases[] = {
      {"title with a colon, title starting with LOAD", pier, "LOAD  ", true, " N=7"},
      {"section after the guard", pier, "CONTRO", true, " U= 0"},
      {"the PROBLEM key finds its header", pier, "PROBLE", true, "JOB"},
      {"sections before PROBLEM", "PILE\nN=1\nPROBLEM\nt\nt\n:\n", "PILE  ", true, "N=1"},
      {"no colon line: nothing else found", "PROBLEM\nt1\nt2\nLOAD\nN=1\n", "LOAD  ", false, ""},
      {"file ends inside the titles", "PROBLEM\nt1\n", "LOAD  ", false, ""},
      {"lines up to the colon line are passed", "PROBLEM\nt1\nt2\nLOAD x\n: \nLOAD\nN=2\n", "LOAD  ", true,
       "N=2"},
      {"only the first PROBLEM guards", "PROBLEM\nt1\nt2\n:\nPROBLEM\nLOAD\nN=3\n", "LOAD  ", true, "N=3"},
      {"indented lower-case problem", "  problem\nLOAD\nLOAD\n:\nLOAD\nN=4\n", "LOAD  ", true, "N=4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StringReader s(c.file);
    EXPECT_EQ(s.reader.find_section(c.key), c.found);
    if (c.found) {
      s.reader.read_card();
      EXPECT_EQ(card_text(s.reader), c.next_card);
    }
    // Every search rewinds and guards again.
    EXPECT_EQ(s.reader.find_section(c.key), c.found);
  }
}

TEST(FindSection, TitleLinesAreReadAsText) {
  StringReader s("PROBLEM\r\nJob: pier 3\tnorth\r\n" + std::string(90, 'x') + "\n:\n");
  ASSERT_TRUE(s.reader.find_section("PROBLE"));
  EXPECT_EQ(s.reader.read_text_line(70), "Job: pier 3 north" + std::string(53, ' '));
  EXPECT_EQ(s.reader.read_text_line(70), std::string(70, 'x'));
  EXPECT_EQ(s.reader.read_text_line(70), ":" + std::string(69, ' '));
  EXPECT_EQ(s.reader.read_text_line(70), std::nullopt);
}

TEST(FindSection, PreProcessorLineCountGuard) {
  ReaderOptions pre;
  pre.header_guard = HeaderGuard::title_lines_by_count;
  const HeaderCase cases[] = {
      {"header on line 1 without PROBLEM", "PILE\nN=1\n", "PILE  ", false, ""},
      {"header on line 4 without PROBLEM", "x\ny\nz\nPILE\nN=1\n", "PILE  ", true, "N=1"},
      {"three lines after PROBLEM are passed", "PROBLEM\nLOAD\nLOAD\nLOAD\nLOAD\nN=2\n", "LOAD  ", true, "N=2"},
      {"PROBLEM key on its own line", "PROBLEM\nt1\n", "PROBLE", true, "T1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StringReader s(c.file, pre);
    EXPECT_EQ(s.reader.find_section(c.key), c.found);
    if (c.found) {
      s.reader.read_card();
      EXPECT_EQ(card_text(s.reader), c.next_card);
    }
  }
}

}  // namespace
}  // namespace zandor
