// A 4-byte value of the model enters the deck as the value typed: the fewest
// digits that read as it (or as a 4-byte neighbour, where a unit conversion
// landed), held as the input reader reads those digits.
#include "zandor/pre_model/typed_value.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace zandor::pre_model
