// A 4-byte value of the model enters the deck as the value typed: the fewest
// digits that read as it (or as a 4-byte neighbour, where a unit conversion
// landed), held as the input reader reads those digits.
#include "zandor/pre_model/typed_value.h"

#include <gtest/gtest.h>

#include <array>

#include "zandor/common/testing/reader_testing.h"
#include "zandor/deck/card_layout.h"

namespace zandor::pre_model {
namespace {

TEST(TypedValue, TheFewestDigitsAsTheReaderReadsThem) {
  const struct Case {
    const char* what;
    double held;
    const char* typed;
  } cases[] = {
      {"4-byte 120.96", static_cast<double>(120.96f), "120.96"},
      {"4-byte 123.456, whose F12.6 shows 123.456001", static_cast<double>(123.456f), "123.456"},
      // 150 pounds per cubic foot held as kips per cubic inch, multiplied back.
      {"unit weight back in pounds per cubic foot", static_cast<double>(0.0000868f) * 1728000.0, "149.9904"},
      {"a length back in feet", static_cast<double>(100.0f) / 12.0, "8.333333"},
      {"small, without an exponent", static_cast<double>(0.0000636f), "0.0000636"},
      {"whole", 36.0, "36."},
      {"zero", 0.0, "0."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(deck::plain_real(c.held), c.typed);
    StringReader reader(std::string(" ") + c.typed + "\n");
    reader.reader.read_card();
    double read = -1.0;
    reader.reader.read_reals(' ', std::span<double>(&read, 1));
    EXPECT_EQ(typed_value(c.held), read);
  }
}

// While a Save keeps a file's numbers, a model value that is one of them in
// 4 bytes (or beside it, after a unit conversion) is that number again.
TEST(TypedValue, TheFileNumbersAsRead) {
  const ReadNumbers numbers("PILE\n E=27579029.08 I=6672.3324 A=0.6567729\n L=240 , 16286e0 X=1.0E20\n");
  const SavedAsRead keep(numbers);
  EXPECT_EQ(typed_value(static_cast<float>(27579029.08)), deck::input_value("27579029.08"));
  EXPECT_EQ(typed_value(static_cast<float>(6672.3324)), deck::input_value("6672.3324"));
  EXPECT_EQ(typed_value(static_cast<double>(static_cast<float>(6672.3324 * 12.0)) / 12.0), deck::input_value("6672.3324"));
  EXPECT_EQ(typed_value(static_cast<float>(0.6567729)), deck::input_value("0.6567729"));
  EXPECT_EQ(typed_value(16286.0f), 16286.0);
  EXPECT_EQ(typed_value(1.0e20f), 1.0e20);
  // Not among them: the fewest digits.
  EXPECT_EQ(typed_value(static_cast<double>(120.96f)), deck::input_value("120.96"));
}

// The numbers of the title and units lines, of comment cards and of remarks
// are no values: a value sharing their 4 bytes is not taken for them. A
// value the file gave in full is written in full: two values of one 4-byte
// float each keep their own, and an edit that changes the 4 bytes writes
// the new value.
TEST(TypedValue, OnlyTheFilesValuesAndEachFieldsOwn) {
  const ReadNumbers numbers(
      "PROBLEM\nPier of 500 kips, 10 ft\nkips and 5 inches\n:\nC a comment of 18 words\nCONTROL\n"
      " 1 U=0 N=11  : NUMLC 7\nLOAD\n 7 F=0 0 500.0000001 0 2000.0001 0\n 8 \\\nC=1 F=10.00000001\n");
  const SavedAsRead keep(numbers);
  const struct {
    const char* what;
    double held;      // the 4-byte value held
    double expected;  // what Save writes
  } cases[] = {
      {"500 of the title", static_cast<float>(500.0), 500.0000001},
      {"10 of the title; 10.00000001 on a continued line that starts with C=", static_cast<float>(10.0), 10.00000001},
      {"5 of the units line", 5.0f, 5.0},
      {"18 of a comment", 18.0f, 18.0},
      {"7 of a remark", 7.0f, 7.0},
      {"a moment", static_cast<float>(2000.0001), 2000.0001},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(typed_value(c.held), c.expected);
  }

  struct Record {
    float a = 0.0f;
    std::array<float, 2> b{};
  } r;
  HeldInFull held;
  r.a = static_cast<float>(500.00001);
  held.hold(r, r.a, 500.00001);
  r.b[1] = 500.0f;
  held.hold(r, r.b[1], 500.0);
  EXPECT_EQ(r.a, r.b[1]) << "one 4-byte float";
  EXPECT_EQ(held.of(r, r.a), 500.00001);
  EXPECT_EQ(held.of(r, r.b[1]), 500.0);
  const Record copy = r;
  EXPECT_EQ(held.of(copy, copy.a), 500.00001) << "held by place, wherever the record is copied";
  EXPECT_EQ(held.of(r, r.b[0]), 0.0) << "none held: the 4-byte value";
  r.a = 400.0f;
  EXPECT_EQ(held.of(r, r.a), 400.0) << "edited: the new value";
}

}  // namespace
}  // namespace zandor::pre_model
