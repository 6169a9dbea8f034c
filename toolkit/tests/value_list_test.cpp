/*
 * Checks the value readers against fixed tables of text, wanted outcome and count. parse_real_list
 * reads leniently into a caller's span, stopping at the first thing it cannot use, and returns how
 * many values it stored. parse_number_token reads one number from a position and moves that
 * position past it. read_typed_values reads strictly, sorting a whole entry into one TypedReading.
 * typed_refusal turns that reading back into the message lines a user sees.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "zandor/toolkit/value_list.h"

namespace zandor::toolkit {
namespace {

// Operators are applied left to right with no precedence: "1+2*3" is (1+2)*3 = 9, while "2*3+1" is
// 6+1 = 7.
TEST(ValueList, ExpressionsExponentsAndBars) {
  struct Case {
    const char* text;
    // Cast straight to UnitsOption, so the same bar text can be checked against each of the three
    // conversions.
    int units;
    float expected;
  };
  // Bars: #8 is 0.79 square inches; 0.79 x 0.00064516 = 0.0005096764 square
  // metres and 0.79 x 645.16 = 509.6764 square millimetres.
  const Case cases[] = {
      {"2*3+1", 0, 7.0f},    {"1+2*3", 0, 9.0f},     {"10/4", 0, 2.5f},     {"1.5E3", 0, 1500.0f},
      {"1.5e3", 0, 1500.0f}, {"1.5D3", 0, 1500.0f},  {"1.5d3", 0, 1500.0f}, {"2E-2", 0, 0.02f},
      {"1E6", 0, 1.0e6f},    {"1E0", 0, 1.0f},       {"1E2.7", 0, 100.0f},  {"#8", 0, 0.79f},
      {"#8", 1, 0.0005096764f}, {"#8", 2, 509.6764f}, {"#12", 0, 1.0f},     {"#18", 0, 4.0f},
      {"2*#5", 0, 0.31f},    {"3+#5", 0, 0.31f},     {"-5", 0, -5.0f},      {"- 5", 0, -5.0f},
      {"+5", 0, 5.0f},       {"-+5", 0, 5.0f},       {"1.2.3", 0, 1.5f},    {"7x", 0, 7.0f},
      {"  ,12.5", 0, 12.5f}, {"2*-3", 0, -6.0f},     {"0.1", 0, 0.1f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Seeded with 99 so that a parser that stores nothing fails the value check even when it
    // returns 1.
    float v = 99.0f;
    EXPECT_EQ(parse_real_list(c.text, std::span<float>(&v, 1), static_cast<UnitsOption>(c.units)), 1);
    EXPECT_FLOAT_EQ(v, c.expected);
  }
}

// Each case gives the vector before and after, so untouched and zeroed slots are both checked.
TEST(ValueList, ListsAndWhatEndsThem) {
  struct Case {
    const char* what;
    const char* text;
    std::vector<float> before, after;
    int stored;
  };
  // When the text holds nothing but blanks and commas, every slot keeps its old value. Once a
  // value or operator is met, every slot not stored is zeroed: "5*" stores nothing yet leaves {0}.
  // The return counts only the values actually stored.
  const Case cases[] = {
      {"blanks and commas between values", "3 4,5", {9, 9, 9}, {3, 4, 5}, 3},
      {"one wanted", "3 4,5", {9}, {3}, 1},
      {"fewer given: the rest are zero", "3", {9, 9, 9}, {3, 0, 0}, 1},
      {"a letter ends the list after its value", "7x 8", {9, 9}, {7, 0}, 1},
      {"a trailing operator stores nothing", "5*", {9}, {0}, 0},
      {"a trailing operator after a value", "2 5*", {9, 9}, {2, 0}, 1},
      {"division by zero", "1/0", {9}, {0}, 0},
      {"division by zero after a value", "4 1/0 6", {9, 9, 9}, {4, 0, 0}, 1},
      {"too large for 4 bytes", "1E39", {9}, {0}, 0},
      {"a huge exponent", "1E99999", {9}, {0}, 0},
      {"a tiny one is zero", "1E-99999", {9}, {0}, 1},
      {"an empty text", "", {1, 2, 3}, {1, 2, 3}, 0},
      {"only blanks", "                ", {1, 2, 3}, {1, 2, 3}, 0},
      {"only blanks and commas", " , ,", {1, 2, 3}, {1, 2, 3}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<float> v = c.before;
    EXPECT_EQ(parse_real_list(c.text, v, UnitsOption::kips_inches), c.stored);
    EXPECT_EQ(v, c.after);
  }
}

// p is passed by reference and must be left just past the token that was read.
TEST(ValueList, NumberTokenStopsBeforeWhatIsNoDigit) {
  struct Case {
    const char* text;
    std::size_t from;
    double number;
    std::size_t to;
  };
  // "-3*2" stops at 2, before the '*'. "x" reads 0 and leaves p at 0. Starting at 3 in the
  // one-character "5" also reads 0 and leaves p at 3. In "- ,8" the sign reaches past the blank
  // and the comma, giving -8 with p at 4.
  const Case cases[] = {{"  12.5,3", 0, 12.5, 6}, {"-3*2", 0, -3.0, 2}, {"x", 0, 0.0, 0},
                        {"5", 3, 0.0, 3},          {".25", 0, 0.25, 3},  {"- ,8", 0, -8.0, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::size_t p = c.from;
    EXPECT_DOUBLE_EQ(parse_number_token(c.text, p), c.number);
    EXPECT_EQ(p, c.to);
  }
}


// Typed entries read strictly: the whole entry must be values, each finite
// in 4 bytes. The accepted values are the decimal numbers as written (5e-4
// is 5 x 10^-4), expressions as parse_real_list evaluates them.
TEST(TypedValues, EveryCharacterBelongsToAValue) {
  using R = TypedReading;
  // most is the largest count of values the entry may hold.
  struct Case {
    const char* text;
    std::size_t most;
    R reading;
    std::vector<float> values;
  };
  // The same text can pass or fail by most alone: "1,5" gives two values when most is 2, but
  // too_many when it is 1. Overflow in any step, even one that cancels later, is too_large.
  const Case cases[] = {
      {"5e-4", 1, R::values, {5.0e-4f}},      // the exponent kept
      {"5E-4", 1, R::values, {5.0e-4f}},
      {"1d3", 1, R::values, {1000.0f}},
      {"3.4E38", 1, R::values, {3.4e38f}},    // the largest decades of a 4-byte real
      {"-3e38", 1, R::values, {-3.0e38f}},
      {"1E-99999", 1, R::values, {0.0f}},     // below the range: zero, as written
      {"2*3+1", 1, R::values, {7.0f}},
      {"#8", 1, R::values, {0.79f}},
      {"2*#5", 1, R::values, {0.31f}},        // a bar replaces what stands before it
      {"-5", 1, R::values, {-5.0f}},
      {"- 5", 1, R::values, {-5.0f}},
      {"  12.5  ", 1, R::values, {12.5f}},
      {"-.5", 1, R::values, {-0.5f}},
      {"1, -2", 3, R::values, {1.0f, -2.0f}},
      {"1,-2", 3, R::values, {1.0f, -2.0f}},
      {"1, +5, +2", 3, R::values, {1.0f, 5.0f, 2.0f}},
      {"3 -5", 2, R::values, {3.0f, -5.0f}},
      {"1,5", 2, R::values, {1.0f, 5.0f}},
      {"", 1, R::empty, {}},
      {"   ", 1, R::empty, {}},
      {" , ", 1, R::empty, {}},
      {"abc", 1, R::not_a_number, {}},
      {"nan", 1, R::not_a_number, {}},
      {"NaN", 1, R::not_a_number, {}},
      {"inf", 1, R::not_a_number, {}},
      {"-inf", 1, R::not_a_number, {}},
      {"x1", 1, R::not_a_number, {}},
      {"7x", 1, R::not_a_number, {}},
      {"2x7", 3, R::not_a_number, {}},
      {"e5", 1, R::not_a_number, {}},         // an exponent with no number before it
      {"1e", 1, R::not_a_number, {}},         // nor after it
      {"5*", 1, R::not_a_number, {}},
      {"-", 1, R::not_a_number, {}},
      {".", 1, R::not_a_number, {}},
      {"1.2.3", 1, R::not_a_number, {}},
      {"1/0", 1, R::not_a_number, {}},
      {"#", 1, R::not_a_number, {}},
      {"1,5", 1, R::too_many, {}},            // a decimal comma is a second value
      {"1 5", 1, R::too_many, {}},
      {"1 2 3 4", 3, R::too_many, {}},
      {"1e308", 1, R::too_large, {}},
      {"-1e308", 1, R::too_large, {}},
      {"1E39", 1, R::too_large, {}},
      {"1E99999", 1, R::too_large, {}},
      {"1234567890123456789012345678901234567890", 1, R::too_large, {}},  // 1.2E39
      {"1e200*1e200", 1, R::too_large, {}},
      {"1e308*10-1e308*10", 1, R::too_large, {}},  // infinity less infinity
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const TypedValues r = read_typed_values(c.text, c.most, UnitsOption::kips_inches);
    EXPECT_EQ(r.reading, c.reading);
    // Values are compared only for an accepted reading; for a refusal the test does not look at
    // them.
    if (c.reading == R::values) {
      ASSERT_EQ(r.values.size(), c.values.size());
      for (std::size_t k = 0; k < c.values.size(); ++k) EXPECT_FLOAT_EQ(r.values[k], c.values[k]);
    }
    // ok() must agree with the reading, true for R::values and for nothing else.
    EXPECT_EQ(r.ok(), c.reading == R::values);
  }
}

// Each refusal names what is wrong and shows the entry as typed.
TEST(TypedValues, RefusalsSayWhy) {
  using R = TypedReading;
  // Only the first line is checked. The entry is trimmed, so " abc " is shown as "abc".
  EXPECT_EQ(typed_refusal(" abc ", 1, R::not_a_number)[0], "Not a number: abc");
  EXPECT_EQ(typed_refusal("1,5", 1, R::too_many)[0], "One value only, not 1,5");
  // The count in the message follows most: "One value" for 1 and "3 values" for 3.
  EXPECT_EQ(typed_refusal("1 2 3 4", 3, R::too_many)[0], "3 values only, not 1 2 3 4");
  EXPECT_EQ(typed_refusal("1e308", 1, R::too_large)[0], "Too large a number: 1e308");
  // A long entry is cut to its first 17 characters with "..." after them.
  EXPECT_EQ(typed_refusal("1234567890123456789012345678901234567890", 1, R::too_large)[0],
            "Too large a number: 12345678901234567...");
  // An accepted or empty reading still returns a first line, and it is empty.
  EXPECT_EQ(typed_refusal("5", 1, R::values)[0], "");
  EXPECT_EQ(typed_refusal("", 1, R::empty)[0], "");
}

}  // namespace
}  // namespace zandor::toolkit
