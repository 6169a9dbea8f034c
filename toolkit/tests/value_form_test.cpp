#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen_fixture.h"
#include "zandor/toolkit/value_form.h"

namespace zandor::toolkit {
namespace {

using platform::InputExhausted;
using testing::Screen;

// The page text of values first..last (from 1, each holding its own number),
// with "back" and "forward" rows.
std::string page(bool back, std::size_t first, std::size_t last, bool forward) {
  std::string t = back ? "back" : "";
  for (std::size_t k = first; k <= last; ++k) {
    if (!t.empty()) t += '\n';
    // Whole values as integers.
    t += "Value " + std::to_string(k) + " = " + std::to_string(k);
  }
  return forward ? t + "\nforward" : t;
}

class ValueForm : public Screen {
 protected:
  void make(std::size_t n) {
    labels_.clear();
    values_.clear();
    for (std::size_t k = 1; k <= n; ++k) {
      labels_.push_back("Value " + std::to_string(k));
      values_.push_back(static_cast<float>(k));
    }
  }
  void run() { value_form(g_, "Pile group", "spacings", labels_, values_, UnitsOption::kips_inches); }
  // The pages the form drew, each as its trace text.
  std::vector<std::string> pages() const {
    std::vector<std::string> out;
    for (const auto& e : p_.log())
      if (e.kind == platform::LogKind::widget && e.caption == "value_form page") out.push_back(e.text);
    return out;
  }
  std::vector<std::string> labels_;
  std::vector<float> values_;
};

TEST_F(ValueForm, ThreeValuesOnOnePage) {
  make(3);
  // The band runs from 712.5 - 5.8 x 24.7 = 569.24 down to 178.125 + 4 x 24.7
  // = 276.925: three rows of 97.44.
  const ValueFormGeometry geo = value_form_geometry(g_, 3);
  EXPECT_EQ(geo.rows, 3);
  EXPECT_NEAR(geo.row_height, 97.438f, 0.01f);
  script_.form_done();
  run();
  ASSERT_EQ(pages().size(), 1u);
  EXPECT_EQ(pages()[0], page(false, 1, 3, false));
  EXPECT_TRUE(trace_shows(p_, "Pile group\nspacings"));
  EXPECT_EQ(drawn_in(28.5f, 703.0f, 731.5f, 159.1f), 0) << "the form is erased";
}

TEST_F(ValueForm, PagesForwardAndBack) {
  struct Case {
    std::size_t n;
    std::vector<int> moves;  // +1 forward, -1 back
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {12, {+1, -1}, {page(false, 1, 9, true), page(true, 10, 12, false), page(false, 1, 9, true)}},
      {18, {+1}, {page(false, 1, 9, true), page(true, 10, 18, false)}},
      {26, {+1, +1, -1, -1},
       {page(false, 1, 9, true), page(true, 10, 17, true), page(true, 18, 26, false),
        page(true, 10, 17, true), page(false, 1, 9, true)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    p_.clear_log();
    make(c.n);
    for (int m : c.moves) {
      if (m > 0) {
        script_.form_forward(c.n);
      } else {
        script_.form_back(c.n);
      }
    }
    script_.form_done();
    run();
    EXPECT_EQ(pages(), c.expected);
    EXPECT_EQ(p_.script_left(), 0u);
  }
}

TEST_F(ValueForm, TypedEntriesAreReadAtOnce) {
  make(3);
  values_[2] = 4.5f;
  struct Entry {
    const char* what;
    int row;
    std::string keys;
    float expected;
  };
  const Entry entries[] = {
      {"an expression", 2, "2*3\r", 6.0f},
      {"Enter alone keeps the value", 3, "\r", 4.5f},
      {"blanks keep it", 3, std::string(16, ' ') + "\r", 4.5f},
      {"a trailing operator keeps it, with a word", 3, "5*\r", 4.5f},
      {"a bar", 1, "#8\r", 0.79f},
  };
  const ScreenLayout& s = g_.layout;
  for (const auto& e : entries) {
    script_.form_row(e.row, 3);
    script_.keys(e.keys);
    if (e.keys == "5*\r") script_.click(0.5f * (s.message_x1 + s.message_x2), 0.5f * (s.message_y1 + s.message_y2));
  }
  script_.form_done();
  run();
  EXPECT_FLOAT_EQ(values_[1], 6.0f);
  EXPECT_FLOAT_EQ(values_[2], 4.5f);
  EXPECT_FLOAT_EQ(values_[0], 0.79f);
  // A count shows as the integer it is; any other value in G15.7 and a
  // blank: 7 significant digits in 11 positions and 4 blanks.
  struct Cell {
    float value;
    const char* text;
  };
  for (const Cell& c : {Cell{6.0f, "          6     "}, Cell{-3.0f, "         -3     "}, Cell{0.0f, "          0     "},
                        Cell{4.5f, "   4.500000     "}, Cell{1.0e-3f, "  0.1000000E-02 "},
                        Cell{9999999.0f, "    9999999     "}, Cell{1.0e7f, "  0.1000000E+08 "},
                        Cell{2.5e9f, "  0.2500000E+10 "}}) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(value_cell_text(c.value), c.text);
  }
  EXPECT_TRUE(trace_shows(p_, "Value 2 = 6"));
  EXPECT_EQ(p_.script_left(), 0u);
}

// Hostile entries: what is no number, more than one value, too large for a
// 4-byte real or longer than the 16-character cell is refused with a message
// and leaves the value as it was; an exponent inside the range is kept.
TEST_F(ValueForm, EntriesThatAreNoNumberAreRefusedWithAWord) {
  struct Entry {
    const char* what;
    std::string keys;
    float expected;         // the value after the entry (it starts at 2)
    const char* message;    // the first line of the refusal; "" for none
  };
  const Entry entries[] = {
      {"empty", "", 2.0f, ""},
      {"letters", "abc", 2.0f, "Not a number: abc"},
      {"nan", "nan", 2.0f, "Not a number: nan"},
      {"inf", "inf", 2.0f, "Not a number: inf"},
      {"a letter first", "x1", 2.0f, "Not a number: x1"},
      {"a decimal comma", "1,5", 2.0f, "One value only, not 1,5"},
      {"1e308", "1e308", 2.0f, "Too large a number: 1e308"},
      {"-1e308", "-1e308", 2.0f, "Too large a number: -1e308"},
      {"40 digits", std::string(40, '9'), 2.0f, "More characters typed than"},
      {"17 characters", "12345678901234567", 2.0f, "More characters typed than"},
      {"17 typed, one taken back", "12345678901234567\b", 123456789012345.0f, ""},
      {"an exponent inside the range", "5e-4", 5.0e-4f, ""},
      {"16 characters", "1234567890123456", 1234567890123456.0f, ""},
  };
  const ScreenLayout& s = g_.layout;
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.what);
    make(1);
    values_[0] = 2.0f;
    p_.clear_log();
    script_.form_row(1, 1);
    script_.keys(e.keys);
    script_.enter();
    if (*e.message != '\0') script_.click(0.5f * (s.message_x1 + s.message_x2), 0.5f * (s.message_y1 + s.message_y2));
    script_.form_done();
    run();
    EXPECT_FLOAT_EQ(values_[0], e.expected);
    if (*e.message != '\0') {
      EXPECT_TRUE(trace_shows(p_, e.message));
    } else {
      EXPECT_FALSE(trace_shows(p_, "Click in box to continue"));
    }
    EXPECT_EQ(p_.script_left(), 0u);
  }
}

// Keys pressed while no field listens (an Enter after a notice, digits typed
// before the click) belong to no field: the field clicked next takes only
// what is typed after it started, and the entry after it lands where it is
// typed.
TEST_F(ValueForm, AFieldTakesOnlyKeysTypedAfterItStarted) {
  make(3);
  script_.keys("5\r");
  script_.form_row(2, 3);
  script_.keys("999\r");
  script_.form_row(3, 3);
  script_.keys("7\r");
  script_.form_done();
  run();
  EXPECT_FLOAT_EQ(values_[0], 1.0f);
  EXPECT_FLOAT_EQ(values_[1], 999.0f);
  EXPECT_FLOAT_EQ(values_[2], 7.0f);
  EXPECT_EQ(p_.script_left(), 0u) << "the early keys are dropped, not left waiting";
}

TEST_F(ValueForm, EditingOnALaterPage) {
  make(26);
  script_.form_forward(26);
  script_.form_forward(26);
  script_.form_row(10, 26);  // value 26 on the page of 18 to 26
  script_.keys("-1\r");
  script_.form_done();
  run();
  EXPECT_EQ(values_[25], -1.0f);
  EXPECT_EQ(values_[24], 25.0f);
}

TEST_F(ValueForm, OnlyTheDoneButtonEndsIt) {
  make(12);
  script_.form_forward(12);
  script_.form_row(6, 12);       // a blank row of the page of 10 to 12: nothing
  script_.click(260.0f, 227.0f);  // on "Click Here", outside the button
  script_.click(500.0f, 650.0f);  // on the titles
  p_.clear_log();
  EXPECT_THROW(run(), InputExhausted) << "the form waits on";
  EXPECT_EQ(pages().size(), 4u) << "the first page, the second, and a redraw after each stray pick";
  script_.form_done();
  run();
}

TEST_F(ValueForm, NoValuesShowsTitlesAndDone) {
  make(0);
  EXPECT_THROW(run(), InputExhausted);
  const ValueFormGeometry geo = value_form_geometry(g_, 0);
  EXPECT_EQ(geo.rows, 0);
  EXPECT_EQ(drawn_in(geo.values.x1, geo.values.x2, geo.values.top, geo.values.bottom), 0) << "no rows";
  EXPECT_GT(count_in(index_of(3), geo.done.x1 - 2.0f, geo.done.x2 + 2.0f, geo.done.top + 3.0f,
                     geo.done.bottom - 3.0f),
            80)
      << "the Done button";
  p_.clear_log();
  script_.form_done();
  run();
  ASSERT_EQ(pages().size(), 1u);
  EXPECT_EQ(pages()[0], "");
  EXPECT_TRUE(trace_shows(p_, "Pile group"));
}

TEST_F(ValueForm, AValueWithoutALabelShowsABlankOne) {
  make(2);
  labels_.resize(1);
  script_.form_done();
  run();
  EXPECT_EQ(pages(), std::vector<std::string>{"Value 1 = 1\n = 2"});
}

TEST_F(ValueForm, UnitsAreWrittenBesideTheirCellsInsideTheForm) {
  make(3);
  const std::string units[] = {"in", "", "kN/mm2"};
  script_.form_row(1, 3);  // the cell still takes its pick
  script_.keys("2.5");
  script_.enter();
  script_.form_done();
  value_form(g_, "Pile group", "spacings", labels_, values_, UnitsOption::kips_inches, units);
  EXPECT_FLOAT_EQ(values_[0], 2.5f);
  EXPECT_EQ(pages().front(), "Value 1 = 1 in\nValue 2 = 2\nValue 3 = 3 kN/mm2");
  const ValueFormGeometry geo = value_form_geometry(g_, 3, true);
  for (const auto& e : p_.log()) {
    if (e.kind != platform::LogKind::text || (e.text != "in" && e.text != "kN/mm2")) continue;
    SCOPED_TRACE(e.text);
    EXPECT_GT(static_cast<float>(e.world_x), geo.values.x2) << "beside the cell, not in it";
    const float right = static_cast<float>(e.world_x) + static_cast<float>(e.text.size()) * g_.layout.char_width;
    EXPECT_LT(right, g_.layout.dialog_x2) << "inside the form";
  }
}

TEST_F(ValueForm, TheFormAsDrawn) {
  make(3);
  for (float& v : values_) v += 0.25f;  // values that fill their cells
  EXPECT_THROW(run(), InputExhausted);
  const ValueFormGeometry geo = value_form_geometry(g_, 3);
  const CellRect& v = geo.values;
  EXPECT_GT(count_in(index_of(3), v.x1 - 2.0f, v.x2 + 2.0f, v.top + 3.0f, v.bottom - 3.0f), 700)
      << "value cells outlined and separated in the prompt role";
  EXPECT_GT(count_in(index_of(0), v.x1, v.x2, v.top, v.bottom), 50) << "values in the message text role";
  EXPECT_GT(count_in(index_of(4), 47.5f, 365.75f, v.top, v.bottom), 50) << "labels in the dialog text role";
  EXPECT_EQ(count_in(index_of(3), 47.5f, 365.75f, v.top, v.bottom), 0) << "label cells have no lines";
  const CellRect& d = geo.done;
  EXPECT_GT(count_in(index_of(3), d.x1 - 2.0f, d.x2 + 2.0f, d.top + 3.0f, d.bottom - 3.0f), 80);
}

}  // namespace
}  // namespace zandor::toolkit
