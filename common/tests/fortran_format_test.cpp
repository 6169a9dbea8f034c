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

TEST(FortranFormat, MatchesGfortranReferenceTable) {
  const auto cases = read_reference();
  ASSERT_GT(cases.size(), 150u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layout + " with" + c.values_text);
    if (c.layout == "*") {
      ASSERT_EQ(c.lines.size(), 1u);
      EXPECT_EQ(list_line(c.values), c.lines[0]);
    } else {
      EXPECT_EQ(format_lines(c.layout, c.values), c.lines);
    }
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
  // Too wide for F, G (through its F form, counted once) and an exponent
  // longer than its digits; what fits, an integer too wide for its field (a
  // node number of a large model, not a result), a text cut to its field and
  // a NaN too wide for its field (counted as non-finite) are not counted.
  const auto lines =
      format_lines("(F8.2,I3,G5.3,E12.4E1,F9.2,I5,F2.0,A2)", {123456.0, 1000, 0.5, 1e10, 12345.67, 7, nan, "abc"});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], std::string(28, '*') + " 12345.67    7**ab");
  EXPECT_EQ(outer.count(), 3);
  EXPECT_EQ(overflowed_fields() - before, 3);
  {
    const OverflowWatch inner;
    format_lines("(F4.1)", {-100.0});
    EXPECT_EQ(inner.count(), 1);
  }
  EXPECT_EQ(outer.count(), 4);
  format_lines("(I4)", {10544});
  EXPECT_EQ(outer.count(), 4);
  std::thread([&] { format_lines("(F2.0)", {12.0}); }).join();
  EXPECT_EQ(outer.count(), 4);
}

}  // namespace
}  // namespace zandor