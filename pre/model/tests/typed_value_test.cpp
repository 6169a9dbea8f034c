// A value of the model enters the deck as the value the file gave in full,
// or else as the value typed: the fewest digits that read as it (or as a
// 4-byte neighbour, where a unit conversion landed), held as the input
// reader reads those digits.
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

// The engine reads the file's number and takes it into the model's units in
// 8 bytes (x 12 for feet, / 144,000 for pounds per square foot): a value the
// file gave is written as digits that the engine takes to that very value,
// and a 4-byte value the file never gave as the fewest digits the engine
// takes to those 4 bytes.
TEST(TypedValue, ThroughAUnitTheEngineTakesTheModelsValue) {
  const FileUnit feet{12.0};
  const FileUnit psf{144000.0, true};
  const FileUnit pcf{1728000.0, true};
  const struct Case {
    const char* what;
    const char* typed;  // the file's number
    FileUnit unit;
  } given[] = {
      {"feet, 9 digits", "3.00000001", feet},
      {"feet, shares a 4-byte float with 3", "3.0000000001", feet},
      {"feet, a third", "8.333333333", feet},
      {"pounds per square foot", "250.0000001", psf},
      {"pounds per cubic foot", "120.96", pcf},
      {"no unit, 10 digits", "10.00000001", {}},
      {"negative feet", "-600.00001", feet},
  };
  for (const Case& c : given) {
    SCOPED_TRACE(c.what);
    const double read = deck::input_value(c.typed);
    const double model = c.unit.to_model(read);
    const double written = given_value(model, c.unit);
    EXPECT_EQ(c.unit.to_model(written), model) << "the engine takes the number written to the model's value";
    EXPECT_EQ(written, read) << "the number typed is the shortest that does";
    EXPECT_EQ(written_value(static_cast<float>(model), model, c.unit), read);
  }

  const struct Held {
    const char* what;
    float held;
    FileUnit unit;
    const char* typed;  // the fewest digits the engine takes to `held`
  } held[] = {
      {"36.5 inches", 36.5f, feet, "3.0416667"},
      {"100 inches", 100.0f, feet, "8.3333333"},
      {"whole feet", 36.0f, feet, "3."},
      {"a uniform surcharge", static_cast<float>(250.0 / 144000.0), psf, "250."},
  };
  for (const Held& c : held) {
    SCOPED_TRACE(c.what);
    const double written = typed_value(c.held, c.unit);
    EXPECT_EQ(static_cast<float>(c.unit.to_model(written)), c.held);
    EXPECT_EQ(written, deck::input_value(c.typed));
    EXPECT_EQ(written_value(c.held, std::nullopt, c.unit), written);
  }
  EXPECT_EQ(typed_value(static_cast<float>(120.96), FileUnit{}), deck::input_value("120.96")) << "no unit: typed_value";
}

// A value the file gave, in full, is written in full while its place of the
// model holds the 4 bytes read for it: two values of one 4-byte float each
// keep their own, and an edit that changes the 4 bytes writes the new value.
TEST(TypedValue, EachPlaceKeepsItsOwnValue) {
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
  EXPECT_EQ(held.written(r, r.a), 500.00001);
  EXPECT_EQ(held.written(r, r.b[1]), 500.0);
  r.a = 400.0f;
  EXPECT_EQ(held.of(r, r.a), 400.0) << "edited: the new value";
  EXPECT_EQ(held.written(r, r.a), 400.0);

  // Converted in 4 bytes (3.0000001 feet, x 12 in 4 bytes), the model may
  // hold the neighbour of the value's own 4 bytes: held against what it read.
  HeldCells cells;
  const double feet = 3.0000001;
  const float read = static_cast<float>(feet) * 12.0f;
  cells.hold(ValuePlace::cap_line, 0, 2, feet * 12.0, read);
  cells.hold(ValuePlace::cap_cells, 1, 1, 30.00000001 * 12.0, 360.0f);
  EXPECT_EQ(cells.written(ValuePlace::cap_line, 0, 2, read, FileUnit{12.0}), feet);
  EXPECT_EQ(cells.written(ValuePlace::cap_cells, 1, 1, 360.0f, FileUnit{12.0}), 30.00000001);
  EXPECT_EQ(cells.written(ValuePlace::cap_cells, 1, 2, 360.0f, FileUnit{12.0}), 30.0) << "another cell: none held";
  EXPECT_EQ(cells.written(ValuePlace::cap_line, 0, 2, 48.0f, FileUnit{12.0}), 4.0) << "edited: the new value";
}

}  // namespace
}  // namespace zandor::pre_model
