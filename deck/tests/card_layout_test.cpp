#include "zandor/deck/card_layout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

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

// The value the file reader gives for `text` typed right after "V=" or
// after a comma: the reference every shorter text is held to.
double typed(const std::string& text, bool after_key) {
  StringReader r((after_key ? " V=" : " V=0,") + text + " 7\n");
  r.reader.read_card();
  std::vector<double> v(3, 99.0);
  r.reader.read_reals('V', v);
  return v[after_key ? 0 : 1];
}

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Each value comes back from its shortest text as the very 8 bytes the run
// held for the text typed, and that text is never the longer. Values at the
// edges of the 4-byte store keep their last digit; a quotient the user typed
// stays a quotient where no short decimal gives the same bits.
TEST(ShortestRealText, ReadsBackAsTheValueTypedAndIsNoLonger) {
  const struct {
    const char* text;
    bool after_key;
    const char* shortest;  // nullptr: only as short as typed
  } cases[] = {
      {".01", true, ".01"},
      {"0.010", false, ".01"},
      {"1/3", true, "1/3"},
      {"-1/3", false, "-1/3"},
      {"0.3333333333333333", false, "1/3"},
      {"2/7", true, "2/7"},
      {"1E-7", false, "1E-7"},
      {"0.0000001", true, "1E-7"},
      {"3.4E38", false, "34E37"},
      {"-0.5", true, "-.5"},
      {"-0.5", false, "-.5"},
      {"12345678", false, "12345678"},
      {"12345678.000", true, "12345678"},
      {"100000.", true, "1E5"},
      {"1500.0", false, "1500"},
      {"120.96", false, "120.96"},
      // The largest 4-byte value, its smallest normal and its smallest
      // subnormal, as the fewest digits that name them.
      {"3.4028235E38", true, "34028235E31"},
      {"-3.4028235E38", false, nullptr},
      {"1.17549435E-38", true, "117549435E-46"},
      {"1.4E-45", false, "14E-46"},
      {"-1.4E-45", false, nullptr},
      {"-0", true, "-0"},
      {"0*-1", false, "0*-1"},
      {"0.000", false, "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + (c.after_key ? " after its key" : " after a comma"));
    const double value = typed(c.text, c.after_key);
    const std::string text = shortest_real_text(value, c.after_key);
    EXPECT_TRUE(same_bits(typed(text, c.after_key), value)) << text;
    EXPECT_LE(text.size(), std::string(c.text).size()) << text;
    if (c.shortest) {
      EXPECT_EQ(text, c.shortest);
    }
  }
}

// The values of every key on a card, as the file reader reads it.
std::vector<std::vector<double>> card_values(const std::string& card, const std::string& keys) {
  std::ostringstream file;
  write_wrapped_line(file, card);
  StringReader r(file.str());
  r.reader.read_card();
  std::vector<std::vector<double>> all;
  for (const char key : keys) {
    std::vector<double> v(12, 99.0);
    r.reader.read_reals(key, v);
    all.push_back(v);
  }
  return all;
}

// A card in Save's usual form and the form it takes where it would be too
// long: each key reads the very values it did.
TEST(CompactCard, EveryKeyReadsTheSameValues) {
  const struct {
    const char* what;
    const char* card;
    const char* compact;
    const char* keys;
  } cases[] = {
      {"a wall's factors", "L=0.01, 0.02, 0.03,", "L=.01 .02 .03", "L"},
      {"a mast's factors, a quotient and a minus", "LC=1., -0.5, 0.3333333333333333,", "LC=1 -.5 1/3", "CL"},
      {"a key's value standing apart", "L= -0.15E+04, 2.5", "L=-1500 2.5", "L"},
      {"two lists and their counts", "P=  3, 0.02, 0.5 V=  2, 1.5, 2.5,", "P=3 .02 .5 V=2 1.5 2.5", "PV"},
      {"integers and words kept", "1, 4 L=2 F= 1.5 2. 3. C=1 T=X Y", "1 4 L=2 F=1.5 2 3 C=1 T=X Y", " LFC"},
      {"a leading blank kept", " C=0.25, 100000.", " C=.25 1E5", "C"},
      {"a zero of either sign", "F= 0., 0*-1, -0.", "F=0 0*-1 0", "F"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string compact = compact_card(c.card);
    EXPECT_EQ(compact, c.compact);
    const auto before = card_values(c.card, c.keys);
    const auto after = card_values(compact, c.keys);
    for (std::size_t k = 0; k < before.size(); ++k)
      for (std::size_t i = 0; i < before[k].size(); ++i)
        EXPECT_TRUE(same_bits(before[k][i], after[k][i])) << c.keys[k] << " value " << i;
  }
}

// Only a card too long for the reader is rewritten; the lines before and
// after it stay byte for byte. The card a user typed ".01,.02,..." (900
// factors, 3603 columns) comes back within the 4000 columns the run reads,
// every factor as typed; one of 1400 factors of 4 digits cannot fit and is
// still found too long.
TEST(CompactOverlongCards, OnlyTheLongCardChangesAndFitsWhereItCan) {
  const auto file = [](int cases, const std::string& factor) {
    std::string line = "L=";
    for (int k = 0; k < cases; ++k) line += (k ? ", " : "") + factor + std::to_string(k % 3 + 1);
    std::ostringstream out;
    out << "SOUND\n N=1 C=3 H=120 S=100\n";
    write_wrapped_line(out, line);
    out << "CAP\n E=4400. U=0.2\n";
    return out.str();
  };
  const std::string head = "SOUND\n N=1 C=3 H=120 S=100\n";
  const std::string tail = "CAP\n E=4400. U=0.2\n";

  const std::string wall = file(900, "0.0");
  ASSERT_TRUE(overlong_card(wall).has_value());
  const std::string compact = compact_overlong_cards(wall);
  EXPECT_FALSE(overlong_card(compact).has_value());
  EXPECT_EQ(compact.substr(0, head.size()), head);
  EXPECT_EQ(compact.substr(compact.size() - tail.size()), tail);
  std::istringstream lines(compact);
  for (std::string l; std::getline(lines, l);) EXPECT_LE(l.size(), physical_line_text + 1) << l;
  // Typed compactly the card holds 2 + 900 x 4 - 1 = 3601 columns; so does
  // its shortest form.
  const std::string card = compact.substr(head.size(), compact.size() - head.size() - tail.size());
  StringReader r(card);
  r.reader.read_card();
  EXPECT_EQ(r.reader.card().length, 3601);
  std::vector<double> v(901, 99.0);
  EXPECT_EQ(r.reader.read_reals('L', v), 900u);
  for (int k = 0; k < 900; ++k) EXPECT_EQ(v[static_cast<std::size_t>(k)], (k % 3 + 1) / 100.0) << k;
  EXPECT_EQ(compact_overlong_cards(compact), compact);

  // 1400 factors of ".013" need 5 columns each.
  const std::string longer = file(1400, "0.01");
  const auto still = overlong_card(compact_overlong_cards(longer));
  ASSERT_TRUE(still.has_value());
  EXPECT_EQ(still->line, 3);
  EXPECT_EQ(still->columns, 2u + 1400u * 5u - 1u);
}

TEST(CommentLine, NeitherSqueezedNorAHeaderNorAContinuation) {
  EXPECT_EQ(comment_line_text("AP  1.500   text"), "C AP  1.500   text" + std::string(62, ' '));
  EXPECT_EQ(comment_line_text(std::string(100, 'x')), "C " + std::string(78, 'x'));
  EXPECT_EQ(comment_line_text("a\\b"), "C a/b" + std::string(75, ' '));
}

}  // namespace
}  // namespace zandor::deck
