#include "zandor/deck/card_layout.h"

#include <gtest/gtest.h>

#include <sstream>

#include "zandor/common/testing/reader_testing.h"

namespace zandor::deck {
namespace {

TEST(SqueezeLine, NumbersLoseTrailingZerosAndTokensOneBlank) {
  struct Case {
    const char* what;
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"fixed point", "   1.50000", "1.5 "},
      {"whole real keeps its point", "  2.00", "2. "},
      {"exponent kept apart", " 0.12300E+05", "0.123E+05 "},
      {"bare point", " .000", "0.0 "},
      {"zero in exponent form", "0.00000E+00", "0.E+00 "},
      {"a comma after the digits keeps the zeros", "1.50,", "1.50, "},
      {"negative", " -0.500 -2.50", "-0.5 -2.5 "},
      {"integers untouched", "  100    30", "100 30 "},
      {"whole tens keep their zeros", "  100.", "100. "},
      {"asterisks are a token", " *****  1.0", "***** 1. "},
      {"remark tag", "    3    3 : NPX, NPY ", "3 3 : NPX, NPY "},
      {"all blank", "      ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(squeeze_line(c.in), c.out);
  }
}

TEST(PutLine, FormsTheValuesAsTheFileShowsThem) {
  struct Case {
    const char* what;
    const char* layout;
    std::vector<FieldArg> values;
    const char* line;
  };
  const Case cases[] = {
      {"G of 2.5, 100, 0 and 1E20", "(4G12.5)", {2.5, 100.0, 0.0, 1.0e20}, "2.5 100. 0. 1.E+20\n"},
      {"F5.2 of 1 and E12.4 of 0.5", "(F5.2,E12.4)", {1.0, 0.5}, "1. 0.5\n"},
      {"segment line", "('NSEG=',I3,' S= ',E12.4,' M= ',E12.4,' P= ',F10.5)", {2, 7.0, input_value("0.0000868"), 1.0},
       "NSEG= 2 S= 7. M= 0.0000868 P= 1.\n"},
      // The engine builds a number digit by digit and then scales it by its
      // exponent: 0.0069 and 0.69E-02 reach it as two different values.
      {"small values without an exponent", "(3G12.5)", {input_value("0.0069"), input_value("-0.0000636"), input_value("1.E-12")}, "0.0069 -0.0000636 1.E-12\n"},
      {"more digits than the field shows: all the value's", "(2G15.5,F6.3)", {164896.0, input_value("0.1234567"), 0.8125},
       "164896. 0.1234567 0.8125\n"},
      {"grid line with its tag", "(2I6,A)", {3, 3, " : NPX, NPY "}, "3 3 : NPX, NPY\n"},
      {"values run out: the text before the next field is written", "(I5,' U=',I5,' S=',I5)", {4},
       "4 U=\n"},
      {"no values: an empty line", "(60G12.5)", {}, "\n"},
      {"repeat groups", "(' S=',4(I2,','),' K=',I2)", {1, 0, 0, 0, 2}, "S= 1, 0, 0, 0, K= 2\n"},
      {"too wide for F: G15.7, not asterisks", "(' S=',F12.6)", {150000.0}, "S= 150000.\n"},
      {"too wide for I: the whole integer", "('H=',I1)", {12}, "H= 12\n"},
      {"too large for F even as G15.7 fixed", "('S=',F5.1)", {1.0e9}, "S= 1000000000.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ostringstream out;
    put_line(out, c.layout, std::span<const FieldArg>(c.values));
    EXPECT_EQ(out.str(), c.line);
  }
}

// The reader must give back the very value held.
TEST(PutLine, ExactFormReadsBackTheValueHeld) {
  const std::vector<double> held = {0.1, 1.0 / 3.0, 123.456, 120.96, 1.0e-7, -2.5e12, 0.0069, 150000.0, 0.0};
  std::vector<FieldArg> values(held.begin(), held.end());
  std::ostringstream out;
  put_line(out, "('V=',9(F12.6,','))", values);
  StringReader reader(out.str());
  reader.reader.read_card();
  std::vector<double> got(held.size());
  reader.reader.read_reals('V', got);
  for (std::size_t k = 0; k < held.size(); ++k) EXPECT_EQ(got[k], held[k]) << out.str();

  // The reader builds 120.96 digit by digit, a unit in the last place off
  // the nearest double: the value held is the one it reads, and its field is
  // what was typed.
  // A field that does not read back is replaced by the fewest digits that
  // do, without an exponent, as the value was typed: the reader scales by
  // the exponent after building the digits, so the two forms need not give
  // one value.
  StringReader typed_card(" V=120.96 123.456 0.0000636\n");
  typed_card.reader.read_card();
  std::vector<double> as_read(3);
  typed_card.reader.read_reals('V', as_read);
  std::ostringstream typed;
  put_line(typed, "(F10.3,F12.6,G15.5)", {as_read[0], as_read[1], as_read[2]});
  EXPECT_EQ(typed.str(), "120.96 123.456 0.0000636\n");
}

// A value held as the reader reads a typed text, whose field does not give
// it back, is written as that text again: a small value keeps its form
// without an exponent, which the reader scales differently from its digits.
TEST(PutLine, ExactFormWritesAValueAsTypedWhereItsFieldCannot) {
  const struct {
    const char* typed;
    const char* layout;
  } cases[] = {{"0.0000636", "(G12.5)"}, {"497.808", "(G12.5)"}, {"3733.56", "(G15.5)"}, {"-12.4452", "(G12.5)"},
               {"0.00000012", "(F12.6)"}, {"123456.789", "(G15.7)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const double held = input_value(c.typed);
    std::ostringstream out;
    put_line(out, c.layout, {held});
    EXPECT_EQ(out.str(), std::string(c.typed) + "\n");
  }
}

TEST(WriteWrappedLine, CutsAtABlankWithinSeventyEightColumns) {
  const std::string word9 = "123456789 ";  // ten columns a word
  std::string line78;
  for (int k = 0; k < 7; ++k) line78 += word9;
  line78 += "12345678";  // 78 characters
  ASSERT_EQ(line78.size(), 78u);
  std::ostringstream one;
  write_wrapped_line(one, line78 + "     ");
  EXPECT_EQ(one.str(), line78 + "\n");

  std::ostringstream two;
  write_wrapped_line(two, line78 + "9");  // 79: the last word moves on
  EXPECT_EQ(two.str(), line78.substr(0, 70) + "\\\n" + "123456789\n");

  // A number longer than a line is cut in its middle: whole, the reader
  // would lose the columns past 80.
  std::ostringstream unbroken;
  write_wrapped_line(unbroken, std::string(90, '7'));
  EXPECT_EQ(unbroken.str(), std::string(78, '7') + "\\\n" + std::string(12, '7') + "\n");
}

TEST(WriteWrappedLine, TheEngineReaderJoinsTheLineBack) {
  std::vector<FieldArg> values;
  for (int k = 1; k <= 40; ++k) values.emplace_back(k * 1.25);
  std::ostringstream out;
  put_line(out, "('V=',40(G12.5,','))", values);
  const std::string text = out.str();
  std::istringstream lines(text);
  for (std::string physical; std::getline(lines, physical);) EXPECT_LE(physical.size(), 79u) << physical;

  StringReader reader(text);
  reader.reader.read_card();
  std::vector<double> got(40);
  reader.reader.read_reals('V', got);
  for (int k = 1; k <= 40; ++k) EXPECT_DOUBLE_EQ(got[static_cast<std::size_t>(k - 1)], k * 1.25);

  // A number of 93 characters, cut in its middle.
  std::ostringstream long_number;
  write_wrapped_line(long_number, "W= 2 " + std::string(40, '0') + "1.5" + std::string(50, '0') + " 3");
  StringReader again(long_number.str());
  again.reader.read_card();
  std::vector<double> three(3);
  again.reader.read_reals('W', three);
  EXPECT_EQ(three, (std::vector<double>{2.0, 1.5, 3.0})) << long_number.str();
}

// A card is found too long exactly where the reader would lose its last
// value: n nines after V= join to 2 + 2n columns, and the reader holds 4000.
TEST(OverlongCard, FoundWhereTheReaderCutsTheJoinedCard) {
  for (const int n : {1, 1998, 1999, 2000, 2600}) {
    SCOPED_TRACE(n);
    std::string line = "V=";
    for (int k = 0; k < n; ++k) line += " 9";
    std::ostringstream out;
    out << "PROBLEM\n";
    write_wrapped_line(out, line);
    out << "LOAD\n";
    const std::string text = out.str();

    StringReader reader(text.substr(text.find('\n') + 1));
    reader.reader.read_card();
    std::vector<double> got(static_cast<std::size_t>(n), 0.0);
    reader.reader.read_reals('V', got);
    const bool whole = got.back() == 9.0;

    const auto card = overlong_card(text);
    EXPECT_EQ(!card.has_value(), whole);
    EXPECT_EQ(whole, 2 + 2 * n <= 4000);
    if (card) {
      EXPECT_EQ(card->line, 2);
      EXPECT_EQ(card->columns, static_cast<std::size_t>(2 + 2 * n));
    }
  }
  // Eighty columns of a line are read: text past them without a backslash
  // is not part of the card, so it makes no card too long.
  EXPECT_FALSE(overlong_card(std::string(5000, '1') + "\n").has_value());
}

TEST(CommentLine, NeitherSqueezedNorAHeaderNorAContinuation) {
  EXPECT_EQ(comment_line_text("AP  1.500   text"), "C AP  1.500   text" + std::string(62, ' '));
  EXPECT_EQ(comment_line_text(std::string(100, 'x')), "C " + std::string(78, 'x'));
  EXPECT_EQ(comment_line_text("a\\b"), "C a/b" + std::string(75, ' '));
}

}  // namespace
}  // namespace zandor::deck
