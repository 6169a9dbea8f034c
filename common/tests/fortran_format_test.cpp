#include "zandor/common/fortran_format.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace zandor {
namespace {

// One case of the reference table written by gfortran (tests/data/gen_fields.f90).
struct ReferenceCase {
  std::string layout;  // "*" for a list-directed line
  std::vector<FieldArg> values;
  std::string values_text;
  std::vector<std::string> lines;
};

std::vector<ReferenceCase> read_reference() {
  std::ifstream in(ZANDOR_TEST_DATA "/fields_reference.txt");
  EXPECT_TRUE(in) << "missing fields_reference.txt";
  std::vector<ReferenceCase> cases;
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("case ", 0) == 0) {
      cases.push_back(ReferenceCase{line.substr(5), {}, {}, {}});
    } else if (line.rfind("r ", 0) == 0) {
      cases.back().values.emplace_back(std::strtod(line.c_str() + 2, nullptr));
      cases.back().values_text += line.substr(1) + ";";
    } else if (line.rfind("i ", 0) == 0) {
      cases.back().values.emplace_back(std::stoll(line.substr(2)));
      cases.back().values_text += line.substr(1) + ";";
    } else if (line.rfind("a ", 0) == 0) {
      cases.back().values.emplace_back(line.substr(2));
      cases.back().values_text += " '" + line.substr(2) + "';";
    } else if (line.rfind("out ", 0) == 0) {
      EXPECT_EQ(line.back(), '|');
      cases.back().lines.push_back(line.substr(4, line.size() - 5));
    }
  }
  return cases;
}

// Where this writer departs from gfortran on purpose: a finite value too
// wide for its F field prints in exponent form in the same columns
// (gfortran: asterisks). Written out by hand: at the line's start no blank
// is kept before it; 999999.9995 rounds to four digits as 0.1000E+07; a
// minus sign leaves room for four digits only without the zero before the
// point.
struct Departure {
  const char* layout;
  double value;
  const char* line;
};
constexpr Departure departures[] = {
    {"(F10.3)", 9.99999999500000034E+005, "0.1000E+07"},
    {"(F10.3)", 1.234567E+006, "0.1235E+07"},
    {"(F10.3)", -9.999995E+005, "-.1000E+07"},
    {"(F10.3)", 1.0E+020, "0.1000E+21"},
};

const Departure* departure(const ReferenceCase& c) {
  if (c.values.size() != 1 || c.values[0].values().size() != 1) return nullptr;
  const auto* v = std::get_if<double>(&c.values[0].values()[0]);
  for (const Departure& d : departures)
    if (v != nullptr && c.layout == d.layout && *v == d.value) return &d;
  return nullptr;
}

TEST(FortranFormat, MatchesGfortranReferenceTable) {
  const auto cases = read_reference();
  ASSERT_GT(cases.size(), 150u);
  int departed = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layout + " with" + c.values_text);
    if (c.layout == "*") {
      ASSERT_EQ(c.lines.size(), 1u);
      EXPECT_EQ(list_line(c.values), c.lines[0]);
    } else if (const Departure* d = departure(c)) {
      ++departed;
      ASSERT_EQ(c.lines, std::vector<std::string>{std::string(10, '*')});
      EXPECT_EQ(format_lines(c.layout, c.values), std::vector<std::string>{d->line});
    } else {
      EXPECT_EQ(format_lines(c.layout, c.values), c.lines);
    }
  }
  EXPECT_EQ(departed, static_cast<int>(std::size(departures)));
}

// A finite value too wide for its F field, or for the fixed form of its G
// field, prints in exponent form in the same width: a blank where the column
// before is not blank, the sign, "0." where four digits remain with it (else
// "."), and as many digits as the width leaves, at most 17; the blank goes
// too to keep one digit. Each line is written by hand from the value; none
// is counted as too wide, as no asterisks are printed.
TEST(FortranFormat, ValuesTooWideForTheirFixedFieldPrintInExponentFormInTheSameWidth) {
  struct Case {
    const char* layout;
    std::vector<FieldArg> values;
    const char* line;
  };
  const Case cases[] = {
      {"(F11.6)", {10000.0}, "0.10000E+05"},                // a t-z resistance of 10,000 psf
      {"(F11.6)", {-10000.0}, "-0.1000E+05"},
      {"(F11.6)", {9999.9999996}, "0.10000E+05"},           // rounds past the field
      {"(F11.6)", {999.9999994}, " 999.999999"},            // still fits
      {"(F6.2,F11.6)", {1.0, 10000.0}, "  1.00 0.1000E+05"},  // a blank kept after a digit
      {"(1X,I5,6(1X,F11.6))", {3, 0.5, 10000.0}, "     3    0.500000 0.10000E+05"},
      {"(' M = ',F10.3)", {-1173000.0}, " M = -.1173E+07"},   // after a blank: no blank of its own
      {"(' M =',F10.3)", {-1173000.0}, " M = -.117E+07"},
      {"(F10.3,F10.3)", {0.0, -1173000.0}, "     0.000 -.117E+07"},
      {"(F16.8)", {5.0e7}, "0.5000000000E+08"},              // Em of 50 GPa in kPa
      {"(F10.4)", {-1.7751e8}, "-.1775E+09"},
      {"(F12.3)", {1.234e200}, "0.123400+201"},             // three-digit exponent, as E fields write it
      {"(F12.3)", {2.5e-3}, "       0.003"},                // small values keep the F form
      {"(F7.2)", {123456.0}, ".12E+06"},
      {"(F6.1)", {123456.0}, ".1E+06"},
      {"(F8.2)", {99999.999}, ".100E+06"},
      {"(F30.3)", {1.0e40}, "       0.10000000000000000E+41"},  // at most 17 digits
      {"(G8.5)", {1.5}, ".150E+01"},                        // the fixed part of G too narrow
      {"(I2,G8.5)", {7, 1.5}, " 7 .15E+01"},
      {"(I2,F7.1)", {7, -123456.0}, " 7-.1E+06"},           // no room for the blank
  };
  const OverflowWatch watch;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    const auto lines = format_lines(c.layout, c.values);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], c.line);
  }
  EXPECT_EQ(watch.count(), 0);
  // Too narrow for one digit: asterisks, counted.
  for (const auto& [layout, value] : {std::pair{"(F6.1)", -123456.0}, {"(F5.1)", 123456.0}, {"(F3.0)", 100.0}}) {
    const OverflowWatch narrow;
    EXPECT_EQ(format_lines(layout, {value}).front().find_first_not_of('*'), std::string::npos) << layout;
    EXPECT_EQ(narrow.count(), 1) << layout;
  }
}

TEST(FortranFormat, WriteFmtEndsEveryLineAndCountsThem) {
  std::ostringstream out;
  EXPECT_EQ(write_fmt(out, "(/,' STORAGE EXCEEDED BY ',I8,' UNITS',/)", {42}), 3);
  EXPECT_EQ(out.str(), "\n STORAGE EXCEEDED BY       42 UNITS\n\n");
  std::ostringstream list;
  write_list(list, {"LOAD CASE #=", 3});
  EXPECT_EQ(list.str(), " LOAD CASE #=           3\n");
}

TEST(FortranFormat, ArraysAndCharactersFeedTheFieldsInOrder) {
  const std::vector<double> reals{1.0, 2.0, 3.0, 4.0};
  const std::vector<int> ints{7, 8};
  // An empty array gives no value; the group after the integers takes the
  // reals and starts again on a new line.
  EXPECT_EQ(format_lines("(2I3,(2F8.2))", {std::span<const double>(), std::span<const int>(ints),
                                           std::span<const double>(reals)}),
            (std::vector<std::string>{"  7  8    1.00    2.00", "    3.00    4.00"}));
  EXPECT_EQ(format_lines("(1X,80A1)", {FieldArg::chars("ABC")}), (std::vector<std::string>{" ABC"}));
}

TEST(FortranFormat, MalformedLayoutsAreRejected) {
  for (const char* layout : {"I5", "(I5", "(I5))", "(F8)", "(E10)", "(Q5)", "('open)", "(T0)", "(2000(1000I1))"}) {
    SCOPED_TRACE(layout);
    EXPECT_THROW(format_lines(layout, {1}), std::invalid_argument);
  }
}

TEST(FortranFormat, LayoutsAreSharedSafelyBetweenThreads) {
  std::vector<std::thread> threads;
  std::vector<int> failures(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t, &failures] {
      for (int i = 0; i < 200; ++i) {
        const std::string layout = "(I" + std::to_string(3 + i % 20) + ",E12.4)";
        const auto lines = format_lines(layout, {t, 123.4});
        if (lines.size() != 1 || lines[0].substr(lines[0].size() - 12) != "  0.1234E+03") ++failures[t];
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(failures, std::vector<int>(4, 0));
}

TEST(FortranFormat, AWatchCountsTheNonFiniteValuesWrittenWhileItLives) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  format_lines("(F8.2)", {inf});  // before any watch: nobody counts
  const NonFiniteWatch outer;
  // Every real descriptor, a field too narrow for the word, and the list form;
  // finite values, however large, and integers are not counted.
  format_lines("(F8.2,E12.4,G14.5,F2.0,F8.2,I5)", {nan, -inf, inf, nan, 1e300, 7});
  static_cast<void>(list_line({1.0, nan}));
  EXPECT_EQ(outer.count(), 5);
  {
    const NonFiniteWatch inner;
    format_lines("(E12.4)", {inf});
    EXPECT_EQ(inner.count(), 1);
  }
  EXPECT_EQ(outer.count(), 6);
  // Another thread's values are its own.
  std::thread([&] { format_lines("(E12.4)", {nan}); }).join();
  EXPECT_EQ(outer.count(), 6);
}

TEST(FortranFormat, AWatchCountsTheFieldsTooNarrowForTheirValues) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const OverflowWatch outer;
  const long long before = overflowed_fields();
  // Too narrow for G in either form (counted once) and an exponent longer
  // than its digits; what fits, an F value that fits in exponent form, an
  // integer too wide for its field (a node number of a large model, not a
  // result), a text cut to its field and a NaN too wide for its field
  // (counted as non-finite) are not counted.
  const auto lines =
      format_lines("(F8.2,I3,G5.3,E12.4E1,F9.2,I5,F2.0,A2)", {123456.0, 1000, 0.5, 1e10, 12345.67, 7, nan, "abc"});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], ".123E+06" + std::string(20, '*') + " 12345.67    7**ab");
  EXPECT_EQ(outer.count(), 2);
  EXPECT_EQ(overflowed_fields() - before, 2);
  {
    const OverflowWatch inner;
    format_lines("(F4.1)", {-100.0});
    EXPECT_EQ(inner.count(), 1);
  }
  EXPECT_EQ(outer.count(), 3);
  format_lines("(I4)", {10544});
  EXPECT_EQ(outer.count(), 3);
  std::thread([&] { format_lines("(F2.0)", {12.0}); }).join();
  EXPECT_EQ(outer.count(), 3);
}

// A message's integer too wide for its field prints in full, a blank
// parting it from the text before; what fits keeps the layout's columns, and
// reals are written as format_lines writes them.
TEST(FortranFormat, MessageLinesPrintAnIntegerTooWideForItsFieldInFull) {
  struct Case {
    const char* layout;
    long long value;
    const char* line;
  };
  for (const Case& c : {Case{"('Node',I4)", 12, "Node  12"}, Case{"('Node',I4)", 9999, "Node9999"},
                        Case{"('Node',I4)", 10000, "Node 10000"}, Case{"(' node ',I4)", 44500, " node 44500"},
                        Case{"(I4)", 2147483647, "2147483647"}, Case{"('Node',I4)", -1000, "Node -1000"},
                        Case{"('Node',I4.3)", 5, "Node 005"}, Case{"('Node',I4.3)", 12345, "Node 12345"},
                        Case{"('x=',G5.1)", 123456, "x= 123456"}, Case{"(2I4)", 12345, "12345"}}) {
    SCOPED_TRACE(c.layout + std::string(" ") + std::to_string(c.value));
    EXPECT_EQ(message_lines(c.layout, {c.value}), std::vector<std::string>{c.line});
  }
  EXPECT_EQ(message_lines("(2I4,' end')", {12345, 7}), std::vector<std::string>{"12345   7 end"});
  EXPECT_EQ(message_lines("('x',F4.1)", {100.0}), format_lines("('x',F4.1)", {100.0}));
  // The report's own tables keep their columns.
  EXPECT_EQ(format_lines("('Node',I4)", {10000}), std::vector<std::string>{"Node****"});
}

}  // namespace
}  // namespace zandor