// Keyed values of one card: integers, real expressions and words. Expected
// values are worked by hand from the reader's rules (left-to-right
// expressions, first "K=" on the card, separators collapse).
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "zandor/common/testing/reader_testing.h"

namespace zandor {
namespace {

bool has_warning(const CollectingEcho& echo) {
  for (const auto& line : echo.screen_lines) {
    if (line.starts_with(" *** Warning - ")) return true;
  }
  return false;
}

struct RealCase {
  const char* what;
  const char* line;
  char key;
  std::vector<double> initial;
  std::vector<double> expected;
  bool warns = false;
};

TEST(ReadReals, ExpressionsAndLists) {
  const RealCase cases[] = {
      {"no precedence", "T=2+3*4", 'T', {9}, {20}},
      {"exponent", "T=1.5E3", 'T', {9}, {1500}},
      {"negative exponent", "T=1.5E-3", 'T', {9}, {0.0015}},
      {"exponent truncated", "T=1E2.7", 'T', {9}, {100}},
      {"zero exponent", "T=12.5E0", 'T', {9}, {12.5}},
      {"lower-case exponent upper-cased", "t=2e2", 'T', {9}, {200}},
      {"subtract then scale", "T=5-3E2", 'T', {9}, {200}},
      {"second point restarts the fraction", "T=1.2.3", 'T', {9}, {1.5}},
      {"blanks after an operator", "T=5* 2", 'T', {9}, {10}},
      {"blank before an operator: two values", "T=5 *2", 'T', {9, 9}, {5, 0}},
      {"sign right after the operator", "T=2*-3", 'T', {9}, {-6}},
      {"minus after a blank is a subtraction", "T=2* -3", 'T', {9}, {-3}},
      {"sign after the equals", "X=-5", 'X', {9}, {-5}},
      {"minus after a blank", "X= -5", 'X', {9}, {-5}},
      {"D is no exponent", "T=1D3 4", 'T', {9, 9}, {1, 0}, true},
      {"operator at the card's end", "T=5*", 'T', {9}, {0}},
      {"letter ends the list", "T=5X 6", 'T', {9, 9}, {5, 0}, true},
      {"commas and blanks", "F= 1.0 ,-2.0 ,3.0", 'F', {9, 9, 9}, {1, -2, 3}},
      {"next key ends the list", "A= 5 X= 3", 'A', {9, 9}, {5, 0}},
      {"version with a blank", "V= 1.00", 'V', {9}, {1}},
      {"version without a blank", "V=1.00", 'V', {9}, {1}},
      {"absent key keeps the value", "X=3", 'T', {9, 8}, {9, 8}},
      {"fewer values than asked are cleared", "T=4", 'T', {9, 9, 9}, {4, 0, 0}},
      {"key at the end of a word", "NSEG=2 G=7", 'G', {9}, {2}},
      {"remark not seen", "A=1 : T=6", 'T', {9}, {9}},
      {"blank key", "4 5,6", ' ', {9, 9, 9}, {4, 5, 6}},
      {"blank key skips a key in columns 1-2", "T=4 5", ' ', {9, 9}, {4, 5}},
      {"empty card gives zeros", "", ' ', {9, 9}, {0, 0}},
      {"plus after minus", "T=-+2", 'T', {9}, {2}},
      {"leading point", "T=.5", 'T', {9}, {0.5}},
      {"division", "T=1/4", 'T', {9}, {0.25}},
      {"division by zero", "T=1/0 2", 'T', {9, 9}, {0, 0}, true},
      {"zero by zero after a good value", "T=4 0/0 3", 'T', {9, 9, 9}, {4, 0, 0}, true},
      {"exponent overflow", "T=2 1E999", 'T', {9, 9}, {2, 0}, true},
      {"product overflow", "T=1E300*1E300", 'T', {9}, {0}, true},
      {"huge exponent vanishes", "T=1E-99999", 'T', {9}, {0}},
      {"zero with a huge exponent", "T=0E999", 'T', {9}, {0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StringReader s(std::string(c.line) + "\n");
    s.reader.read_card();
    std::vector<double> values = c.initial;
    s.reader.read_reals(c.key, values);
    ASSERT_EQ(values.size(), c.expected.size());
    for (std::size_t i = 0; i < values.size(); ++i) EXPECT_DOUBLE_EQ(values[i], c.expected[i]) << i;
    EXPECT_EQ(has_warning(s.echo), c.warns);
    if (c.warns) {
      // The warning and the card reach the report as well.
      ASSERT_GE(s.echo.report_lines.size(), 2u);
      EXPECT_TRUE(s.echo.report_lines[0].starts_with(" *** Warning - "));
    }
  }
}

// A value finite in 8 bytes that no 4-byte real holds (past 3.40282E+38,
// or past it once scaled by the store's factor, 12 where feet are held as
// inches) is refused with its key, value and card, whichever way it is
// spelt; one just inside is read. The largest float is (2 - 2^-23) 2^127 and
// values below it plus half its last place, 2^103, round to it.
TEST(ReadReals, AValueNoFourByteRealHoldsIsRefusedWithItsKeyAndCard) {
  const double largest = 0x1.fffffep127;
  const struct {
    const char* what;
    const char* line;
    char key;
    double scale;
    bool refused;
    double value;  // read, or refused
  } cases[] = {
      {"the cap's E= of 3.5E38", "E=3.5E38 U=0.2 T=48", 'E', 1.0, true, 3.5e38},
      {"negative", "E=-3.5E38", 'E', 1.0, true, -3.5e38},
      {"the largest float", "E=3.4028234663852886E38", 'E', 1.0, false, largest},
      {"rounds to the largest float", "E=3.40282356779733E38", 'E', 1.0, false, 3.40282356779733e38},
      {"half a place above it", "E=3.4028235677973366E38", 'E', 1.0, true, 3.4028235677973366e38},
      {"an expression", "T=1E38*4", 'T', 1.0, true, 4e38},
      {"positional, second value", "1 5E38 2", ' ', 1.0, true, 5e38},
      {"1E300", "T=1E300", 'T', 1.0, true, 1e300},
      {"in feet: 3E37 x 12 passes it", "T=3E37", 'T', 12.0, true, 3e37},
      {"in feet: 2.8E37 x 12 does not", "T=2.8E37", 'T', 12.0, false, 2.8e37},
      {"3E37 unscaled", "T=3E37", 'T', 1.0, false, 3e37},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ReaderOptions options;
    options.store_scale = c.scale;
    StringReader s("PILE\n" + std::string(c.line) + "\n", options);
    ASSERT_TRUE(s.reader.find_section("PILE"));
    s.reader.read_card();
    std::vector<double> values(3, 9.0);
    if (!c.refused) {
      s.reader.read_reals(c.key, values);
      EXPECT_EQ(values[0], c.value);
      continue;
    }
    try {
      s.reader.read_reals(c.key, values);
      ADD_FAILURE() << "read";
    } catch (const ValueBeyondStore& refused) {
      EXPECT_EQ(refused.section, "PILE");
      EXPECT_EQ(refused.key, c.key);
      EXPECT_EQ(refused.value, c.value);
      EXPECT_EQ(refused.line, c.line);
    }
  }
  // Past the 8-byte range the reader's own warning stands: 0.0.
  StringReader s("T=1E999\n");
  s.reader.read_card();
  std::vector<double> one(1, 9.0);
  EXPECT_NO_THROW(s.reader.read_reals('T', one));
  EXPECT_EQ(one[0], 0.0);
}

// Every spelling of one value is the nearest double to it: the decimal
// number as a whole, exponent included, is rounded once. Scaling the digits
// by 0.1 per fraction digit and by a power of ten rounds several times and
// gives neighbouring doubles (1.6286E4 next to 16286, 0.3 next to 3E-1).
TEST(ReadReals, EverySpellingOfAValueIsTheSameDouble) {
  struct Spellings {
    double value;
    std::vector<const char*> texts;
  };
  const Spellings table[] = {
      {16286.0, {"16286", "1.6286E4", "1.6286e4", "1.6286E+4", "16286.0", "+16286.", "162.86E2", "1628600E-2",
                 "0.16286E5", "16286.000000000000000000001"}},
      {0.3, {"0.3", ".3", "3E-1", "30E-2", "0.30", "+.3", "0.0003E3"}},
      {4.2e-7, {"4.2E-7", "0.00000042", "42E-8", "0.42E-6"}},
      {-2.5e-3, {"-2.5E-3", "-0.0025", "-25E-4", "-.0025"}},
      {1e23, {"1E23", "100000000000000000000000", "10E22", "0.1E24"}},
      {2.2250738585072014e-308, {"2.2250738585072014E-308"}},
      // The largest value the reader takes: the largest 4-byte real.
      {3.4028234663852886e38, {"3.4028234663852886E38", "0.34028234663852886E39"}},
  };
  for (const auto& row : table) {
    for (const char* text : row.texts) {
      SCOPED_TRACE(text);
      StringReader s(std::string("T=") + text + "\n");
      s.reader.read_card();
      double t[1] = {9};
      s.reader.read_reals('T', t);
      EXPECT_EQ(t[0], row.value);  // the same double, bit for bit
      EXPECT_FALSE(has_warning(s.echo));
    }
  }
}

// An expression stays left to right; a value formed by one is rounded once
// per operation, the power of ten exact where the double has it.
TEST(ReadReals, ExpressionsRoundOncePerOperation) {
  const std::pair<const char*, double> cases[] = {
      {"T=2*1.5E-3", 3.0 / 1000.0},  // (2 x 1.5) / 1000, not 3 x 0.1^3
      {"T=1+2E3", 3000.0},           // (1 + 2) x 1000
      {"T=1.5E3E-2", 15.0},
      {"T=7/3", 7.0 / 3.0},
      {"T=1.2.3", 1.2 + 0.3},
  };
  for (const auto& [line, expected] : cases) {
    SCOPED_TRACE(line);
    StringReader s(std::string(line) + "\n");
    s.reader.read_card();
    double t[1] = {9};
    s.reader.read_reals('T', t);
    EXPECT_EQ(t[0], expected);
  }
}

// Text that is not a number where one is expected: a warning that shows the
// text, names the key and says what was taken, and the card echoed after it.
// What is taken follows the reader's rules, so that sound input reads as
// before: an integer stops at the first character that is not a digit and
// is not stored; a real keeps what stood before the letter.
TEST(ReadValues, MalformedNumbersWarnWithTheTextAndTheValueTaken) {
  struct Malformed {
    const char* line;
    char key;
    bool integers;
    std::vector<double> expected;
    const char* warning;  // nullptr: sound input, no warning
  };
  const Malformed table[] = {
      {"N=1X7", 'N', true, {0, 0}, "\"1X7\" after N= in the input line below is not a number; it is taken as 0"},
      {"N=17 2X", 'N', true, {17, 0}, "\"2X\" after N= "},
      {"N=NAN", 'N', true, {0}, "\"NAN\" after N="},
      {"N=inf", 'N', true, {0}, "\"INF\" after N="},
      {"N=-7Q", 'N', true, {0}, "\"-7Q\" after N="},
      {"N=12.5", 'N', true, {0}, "\"12.5\" after N="},
      {"3 4X", ' ', true, {3, 0}, "\"4X\" in the input line below"},
      {"F=0 0 3X0", 'F', false, {0, 0, 3, 0}, "\"3X0\" after F= in the input line below is not a number; it is taken as 3"},
      {"F=nan 5", 'F', false, {0, 0}, "\"NAN\" after F= in the input line below is not a number; it is taken as 0"},
      {"F=-inf", 'F', false, {0}, "\"-INF\" after F="},
      {"F=1.5D3", 'F', false, {1.5}, "\"1.5D3\" after F= in the input line below is not a number; it is taken as 1.5"},
      {"F=2*3Z", 'F', false, {6}, "\"2*3Z\" after F="},
      // Sound input: a key ends a positional list, a blank or comma a value.
      {"3 4 L=5", ' ', true, {3, 4, 0}, nullptr},
      {"N=3,4 L=5", 'N', true, {3, 4, 0}, nullptr},
      {"2.5 1E3 T=4", ' ', false, {2.5, 1000, 0}, nullptr},
      {"F=1 -2 +3 4E-1", 'F', false, {1, -2, 3, 0.4}, nullptr},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.line);
    StringReader s(std::string(row.line) + "\n");
    s.reader.read_card();
    std::vector<double> got;
    if (row.integers) {
      std::vector<int> v(row.expected.size(), 9);
      s.reader.read_ints(row.key, v);
      got.assign(v.begin(), v.end());
    } else {
      got.assign(row.expected.size(), 9);
      s.reader.read_reals(row.key, got);
    }
    EXPECT_EQ(got, row.expected);
    if (row.warning == nullptr) {
      EXPECT_FALSE(has_warning(s.echo));
      continue;
    }
    ASSERT_FALSE(s.echo.report_lines.empty());
    const std::string& message = s.echo.report_lines[0];
    EXPECT_TRUE(message.starts_with(" *** Warning - ")) << message;
    EXPECT_NE(message.find(row.warning), std::string::npos) << message;
    // The card follows the message, as typed (upper-cased).
    ASSERT_GE(s.echo.report_lines.size(), 2u);
    std::string card = row.line;
    for (char& c : card) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(s.echo.report_lines[1], " " + card);
  }
}

// Only 80 columns of a line are read; data typed past them is reported, not
// dropped without a word. A remark or a continuation that ends the line
// before column 80 leaves nothing unread.
TEST(ReadValues, DataPastColumnEightyIsReportedWithTheTextLost) {
  const std::string to_80 = "F=1 2" + std::string(75, ' ');  // columns 1..80
  struct Row {
    std::string line;
    std::vector<double> expected;
    const char* lost;  // nullptr: nothing lost, no warning
  };
  const Row table[] = {
      {to_80 + "3", {1, 2, 0}, "\"3\" past it is not read"},
      {"F=1 2" + std::string(74, ' ') + "34", {1, 2, 3}, "\"4\" past it"},
      {to_80 + "   ", {1, 2, 0}, nullptr},
      {to_80 + "\t \t", {1, 2, 0}, nullptr},
      {"F=1 2 : moment" + std::string(66, ' ') + "3", {1, 2, 0}, nullptr},
      {to_80 + ": a remark", {1, 2, 0}, nullptr},
      {"C a comment card" + std::string(64, ' ') + "F=3", {9, 9, 9}, nullptr},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.line);
    StringReader s(row.line + "\nF=9 9 9\n");
    s.reader.read_card();
    std::vector<double> got(row.expected.size(), 9);
    s.reader.read_reals('F', got);
    EXPECT_EQ(got, row.expected);
    if (row.lost == nullptr) {
      EXPECT_FALSE(has_warning(s.echo));
      continue;
    }
    ASSERT_FALSE(s.echo.report_lines.empty());
    EXPECT_TRUE(s.echo.report_lines[0].starts_with(" *** Warning - The input line below runs past column 80"))
        << s.echo.report_lines[0];
    EXPECT_NE(s.echo.report_lines[0].find(row.lost), std::string::npos) << s.echo.report_lines[0];
  }
  // A continued card: the line that continues ends at its backslash.
  StringReader s("F=1 \\" + std::string(75, ' ') + "X\n2 3\n");
  s.reader.read_card();
  std::vector<double> got(3, 9);
  s.reader.read_reals('F', got);
  EXPECT_EQ(got, (std::vector<double>{1, 2, 3}));
  EXPECT_FALSE(has_warning(s.echo));
}

TEST(ReadReals, DigitStringBeyondTheRealRangeWarns) {
  // 1 followed by 316 nines through four continuations: about 2E316.
  std::string text = "T=1\\\n";
  for (int i = 0; i < 4; ++i) text += std::string(79, '9') + "\\\n";
  text += "\n";
  StringReader s(text);
  s.reader.read_card();
  double t[1] = {9};
  s.reader.read_reals('T', t);
  EXPECT_EQ(t[0], 0.0);
  EXPECT_TRUE(has_warning(s.echo));
}

TEST(ReadReals, CountsTheValuesTheCardGives) {
  // What a caller needs to tell a value typed as 0 from one left out.
  struct Case {
    const char* what;
    const char* line;
    std::size_t room;
    std::size_t taken;
  };
  const Case cases[] = {
      {"a typed zero counts", "L=1 0", 3, 2},
      {"fewer than room", "L=1", 3, 1},
      {"more than room", "L=1 2 3", 2, 2},
      {"absent key", "X=1 2", 3, 0},
      {"key without values", "L=", 3, 0},
      {"operator at the card's end", "L=2 5*", 3, 1},
      {"a bad value ends the count", "L=4 0/0 3", 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StringReader s(std::string(c.line) + "\n");
    s.reader.read_card();
    std::vector<double> values(c.room, 9.0);
    EXPECT_EQ(s.reader.read_reals('L', values), c.taken);
  }
}

TEST(ReadReals, ZeroCountReadsNothing) {
  StringReader s("T=5\n");
  s.reader.read_card();
  s.reader.read_reals('T', std::span<double>());
  double v[1] = {3};
  s.reader.read_reals('Q', v);
  EXPECT_EQ(v[0], 3);
}

struct IntCase {
  const char* what;
  const char* line;
  char key;
  std::vector<int> initial;
  std::vector<int> expected;
  bool warns = false;
};

TEST(ReadInts, KeysSignsAndMalformedValues) {
  const IntCase cases[] = {
      {"letter inside the number", "N=5L=3", 'N', {9}, {0}, true},
      {"the second key of that card", "N=5L=3", 'L', {9}, {3}},
      {"separators collapse", "L=1,,,2", 'L', {9, 9, 9}, {1, 2, 0}},
      {"positional, stops at a key", "5 10 L=3", ' ', {9, 9, 9, 9}, {5, 10, 0, 0}},
      {"N of NSEG is not a key", "NSEG= 4 N= 3", 'N', {9}, {3}},
      {"G finds NSEG", "NSEG= 4 N= 3", 'G', {9}, {4}},
      {"first P before an equals", "ITIP= 2 P= 3", 'P', {9}, {2}},
      {"decimal point gives 0", "N=50.0", 'N', {9}, {0}, true},
      {"plain integer", "N=50", 'N', {9}, {50}},
      {"minus", "N=-7 +8", 'N', {9, 9}, {-7, 8}},
      {"plus after minus wins", "N=-+5", 'N', {9}, {5}},
      {"sign alone is 0", "N=- 3", 'N', {9, 9}, {0, 3}},
      {"blank key always column 1", "N=4 5", ' ', {9, 9}, {0, 0}},
      {"absent key keeps values", "M=1", 'N', {9, 8}, {9, 8}},
      {"lower case read as upper", "l= 5 : m=6", 'L', {9}, {5}},
      {"key in the remark", "l= 5 : m=6", 'M', {9}, {9}},
      {"tab separates", "N=1\t2", 'N', {9, 9}, {1, 2}},
      {"largest", "N=2147483647 -2147483648", 'N', {9, 9}, {2147483647, -2147483648}},
      {"one past the largest", "N=1 2147483648 4", 'N', {9, 9, 9}, {1, 0, 0}, true},
      {"below the smallest", "N=-2147483649", 'N', {9}, {0}, true},
      {"far out of range", "N=99999999999999999999999999", 'N', {9}, {0}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StringReader s(std::string(c.line) + "\n");
    s.reader.read_card();
    std::vector<int> values = c.initial;
    s.reader.read_ints(c.key, values);
    EXPECT_EQ(values, c.expected);
    EXPECT_EQ(has_warning(s.echo), c.warns);
  }
}

// The one-value reads: the value after the key, the current value when the
// key is absent, 0 when the key has no value, only the first of a list.
TEST(ReadOneValue, KeyPresentAbsentOrEmpty) {
  struct Case {
    const char* what;
    const char* line;
    char key;
    int int_value;
    double real_value;
  };
  const Case cases[] = {
      {"present", "N=4 T=2.5", 'N', 4, 4.0},
      {"absent keeps the current value", "M=4", 'N', 9, 9.5},
      {"key without a value", "N= : remark", 'N', 0, 0.0},
      {"first of a list", "N=3 7", 'N', 3, 3.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StringReader s(std::string(c.line) + "\n");
    s.reader.read_card();
    EXPECT_EQ(s.reader.read_int(c.key, 9), c.int_value);
    EXPECT_EQ(s.reader.read_real(c.key, 9.5), c.real_value);
  }
}

struct WordCase {
  const char* what;
  const char* line;
  char key;
  int width;
  std::vector<std::string> initial;
  std::vector<std::string> expected;
};

TEST(ReadWords, WidthsAndKeys) {
  const WordCase cases[] = {
      {"separated codes", "F=R R R F F F", 'F', 1, {"x", "x", "x", "x", "x", "x"}, {"R", "R", "R", "F", "F", "F"}},
      {"joined codes give only the first", "F=RRRFFF", 'F', 1, {"x", "x", "x"}, {"R", "", ""}},
      {"long word cut, next key ends", "M=STEEL,CONC X=3", 'M', 4, {"x", "x", "x"}, {"STEE", "CONC", ""}},
      {"absent key", "M=A", 'F', 4, {"x"}, {"x"}},
      {"blank key skips a key in columns 1-2", "F=AB CD", ' ', 2, {"x", "x"}, {"AB", "CD"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StringReader s(std::string(c.line) + "\n");
    s.reader.read_card();
    std::vector<std::string> words = c.initial;
    s.reader.read_words(c.key, words, c.width);
    EXPECT_EQ(words, c.expected);
  }
}

TEST(ReadValues, PreProcessorOptions) {
  ReaderOptions pre;
  pre.comments = CommentCards::skip;
  pre.header_guard = HeaderGuard::title_lines_by_count;
  pre.end_of_file = EndOfFile::silent;
  pre.blank_key_skips_column_key = false;
  pre.single_precision_reals = true;

  StringReader s("T=1/3 4\n", pre);
  s.reader.read_card();
  double t[2] = {};
  s.reader.read_reals('T', t);
  EXPECT_EQ(t[0], static_cast<double>(1.0f / 3.0f));
  EXPECT_EQ(t[1], 4.0);
  // Without the column-2 rule a blank-key read stops at the T.
  s.reader.read_reals(' ', t);
  EXPECT_EQ(t[0], 0.0);
  EXPECT_EQ(t[1], 0.0);
}

}  // namespace
}  // namespace zandor
