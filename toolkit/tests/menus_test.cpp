#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "screen_fixture.h"
#include "zandor/toolkit/menus.h"

namespace zandor::toolkit {
namespace {

using platform::InputExhausted;
using platform::MouseEventKind;
using testing::Screen;

std::vector<std::string> numbered(int n, const char* stem) {
  std::vector<std::string> labels;
  for (int k = 1; k <= n; ++k) {
    std::string l = stem + std::to_string(k);
    l.resize(12, ' ');
    labels.push_back(l);
  }
  return labels;
}

using Menu = Screen;

TEST_F(Menu, EighteenBoxesOnTheScreen) {
  // The column runs from x = 798 to 950; 18 boxes are 950 / 18 = 52.78 high.
  const auto labels = numbered(18, "Item ");
  struct Case {
    const char* what;
    std::function<void(GuiScript&)> gesture;
    int box;
    PickKind kind;
  };
  const Case cases[] = {
      {"y = 900 is box 1", [](GuiScript& s) { s.click(870.0f, 900.0f); }, 1, PickKind::click},
      {"y = 10 is box 18", [](GuiScript& s) { s.click(870.0f, 10.0f); }, 18, PickKind::click},
      {"y = 0, the bottom edge, is box 18", [](GuiScript& s) { s.click(870.0f, 0.0f); }, 18, PickKind::click},
      {"y = 500 is box 9", [](GuiScript& s) { s.click(870.0f, 500.0f); }, 9, PickKind::click},
      {"a right click selects", [](GuiScript& s) { s.right_click(900.0f, 900.0f); }, 1, PickKind::right_click},
      {"a drag pressed in the column selects",
       [](GuiScript& s) { s.drag(900.0f, 100.0f, 300.0f, 400.0f); }, 17, PickKind::drag},
      {"a click left of the column", [](GuiScript& s) { s.click(500.0f, 400.0f); }, 0, PickKind::click},
      {"a drag left of the column", [](GuiScript& s) { s.drag(100.0f, 100.0f, 400.0f, 300.0f); }, 0,
       PickKind::drag},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    update_screen(g_);
    c.gesture(script_);
    const MenuPick m = menu_of_boxes(g_, labels, 4, 0);
    EXPECT_EQ(m.box, c.box);
    EXPECT_EQ(m.pick.kind, c.kind);
    EXPECT_FLOAT_EQ(m.x_left, 798.0f);
    EXPECT_EQ(p_.script_left(), 0u);
  }
  // The last pick, the drag outside, comes back with both corners.
  update_screen(g_);
  script_.drag(100.0f, 100.0f, 400.0f, 300.0f);
  const MenuPick outside = menu_of_boxes(g_, labels, 4, 0);
  EXPECT_NEAR(outside.pick.x[0], 100.0f, 1.0f);
  EXPECT_NEAR(outside.pick.y[1], 300.0f, 1.1f);
  EXPECT_EQ(count_in(1, 798.0f, 950.0f, 950.0f, 0.0f), 0) << "nothing highlighted";
}

TEST_F(Menu, LabelsLongerThanTheColumnIsWideAreDrawnSmallerNotCut) {
  // Eighteen-character labels (the pile segments' menu) in a column 0.16 of
  // the screen wide: each label keeps all its letters inside its box, and a
  // label that fits keeps the font's full size.
  const std::string long_labels[] = {" Return pile menu ", "  Add new segment ", "Edit segment prop."};
  const std::string short_labels[] = {"  Done  "};
  const float xl = 0.84f * g_.layout.screen_width, xr = g_.layout.screen_width;
  const int text = class_colour_index(g_.roles.message_text, g_.roles.palette_size);
  auto ink_columns = [&](float top, float bottom) {
    const int c1 = world_to_device_x(g_, xl), c2 = world_to_device_x(g_, xr);
    const int r1 = world_to_device_y(g_, top), r2 = world_to_device_y(g_, bottom);
    int first = -1, last = -1;
    for (int c = c1; c <= c2; ++c)
      for (int r = r1 + 2; r <= r2 - 2; ++r)
        if (p_.pixel(c, r) == text) {
          if (first < 0) first = c;
          last = c;
        }
    return std::pair{first, last};
  };
  EXPECT_THROW(menu_of_boxes(g_, long_labels, g_.roles.message_outline, g_.roles.message_text), InputExhausted);
  const float h = g_.layout.screen_height, dh = h / 3.0f;
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(long_labels[k]);
    const auto [first, last] = ink_columns(h - static_cast<float>(k) * dh, h - static_cast<float>(k + 1) * dh);
    ASSERT_GE(first, 0);
    EXPECT_GT(first, world_to_device_x(g_, xl)) << "the label passes its box on the left";
    EXPECT_LT(last, world_to_device_x(g_, xr) - 1) << "the label passes its box on the right";
  }
  // The same platform measures a short label at the font's own size.
  const int full = p_.text_width("Done");
  EXPECT_THROW(menu_of_boxes(g_, short_labels, g_.roles.message_outline, g_.roles.message_text), InputExhausted);
  const auto [first, last] = ink_columns(h, 0.0f);
  EXPECT_NEAR(last - first + 1, full, 2);
}

TEST_F(Menu, ThePickedBoxIsHighlighted) {
  const auto labels = numbered(18, "Item ");
  script_.click(870.0f, 500.0f);  // box 9: y from 527.8 down to 475
  EXPECT_EQ(menu_of_boxes(g_, labels, 4, 0).box, 9);
  EXPECT_GT(count_in(index_of(1), 800.0f, 948.0f, 525.0f, 478.0f), 2000) << "filled in the highlight role";
  EXPECT_GT(count_in(index_of(3), 800.0f, 948.0f, 525.0f, 478.0f), 20) << "the label in the highlight text role";
  EXPECT_EQ(count_in(index_of(1), 800.0f, 948.0f, 946.0f, 531.0f), 0);
  EXPECT_EQ(count_in(index_of(1), 800.0f, 948.0f, 471.0f, 4.0f), 0);
  EXPECT_EQ(widget_trace(p_).back(), "menu_of_boxes answer: 9 Item 9");
}

TEST_F(Screen, QuestionBoxAnswersByHalf) {
  // The answer row spans x 92.1 to 639.4 and y 204.8 to 338.4; its right
  // half starts at 365.75.
  const std::vector<std::string> yes_no = {"Yes", "No "};
  script_.click(500.0f, 600.0f);  // in the dialog, above the row: ignored
  script_.click(500.0f, 270.0f);
  EXPECT_EQ(question_box(g_, "Save the model?", "", "", yes_no), 2);
  script_.click(200.0f, 270.0f);
  EXPECT_EQ(question_box(g_, "Save the model?", "", "", yes_no), 1);
  script_.answer(2, 2);
  EXPECT_EQ(question_box(g_, "Save the model?", "", "", yes_no), 2);
  EXPECT_TRUE(trace_shows(p_, "Save the model?"));
  EXPECT_EQ(widget_trace(p_).back(), "question_box answer: 2 No");
  EXPECT_EQ(drawn_in(28.5f, 703.0f, 731.5f, 159.1f), 0) << "the dialog is erased";
}

// A question longer than the large dialog box (Save's question on a soil
// layer given no unit weight) is broken at blanks into lines of the normal
// size, inside the box and clear of the answer row, which stays where it
// was; shrunk to fit on one line it came out at about 60 % of the size. A
// question whose lines fit keeps them at 0.83, 0.68 and 0.5 of the box.
TEST_F(Screen, ALongQuestionWrapsAtTheNormalSize) {
  // The dialog box spans x 47.5 to 684 and y 178.125 to 712.5; the answer
  // row's top is at 338.4.
  constexpr float x1 = 47.5f, x2 = 684.0f, bottom = 178.125f, top = 712.5f, row_top = 338.4f;
  const std::vector<std::string> save_back = {"Save", "Back"};
  const int text_index = index_of(g_.roles.dialog_text);
  const auto drawn_lines = [&] {
    std::vector<platform::LogEntry> lines;
    for (const platform::LogEntry& e : p_.log())
      if (e.kind == platform::LogKind::text && e.colour == text_index) lines.push_back(e);
    return lines;
  };
  // Runs of pixel rows holding the question's ink above the answer row.
  const auto ink_runs = [&] {
    std::vector<std::pair<int, int>> runs;
    // Inside the outline, which may be drawn in the text's colour.
    const int c1 = world_to_device_x(g_, x1) + 3, c2 = world_to_device_x(g_, x2) - 3;
    for (int r = world_to_device_y(g_, top) + 3; r <= world_to_device_y(g_, row_top) - 3; ++r) {
      bool inked = false;
      for (int c = c1; c <= c2; ++c) inked = inked || p_.pixel(c, r) == text_index;
      if (!inked) continue;
      if (!runs.empty() && runs.back().second == r - 1)
        runs.back().second = r;
      else
        runs.emplace_back(r, r);
    }
    return runs;
  };

  p_.clear_log();
  EXPECT_THROW(question_box(g_, "Save the model?", "PILE CAP", "Keep it?", save_back), InputExhausted);
  const auto short_lines = drawn_lines();
  ASSERT_EQ(short_lines.size(), 3u);
  const float h = top - bottom;
  // The log gives the top of each line's font cell: the lines stand 0.15 and
  // 0.33 of the box below the first.
  const std::array<float, 3> heights = {0.83f, 0.68f, 0.5f};
  for (std::size_t k = 0; k < 3; ++k) {
    ASSERT_TRUE(short_lines[k].world_known);
    EXPECT_NEAR(short_lines[0].world_y - short_lines[k].world_y, (heights[0] - heights[k]) * h, 0.5) << k;
  }
  const auto reference = ink_runs();
  ASSERT_EQ(reference.size(), 3u);
  const int normal = reference[1].second - reference[1].first + 1;  // capitals, nothing below the line

  const std::string line1 =
      "Soil: unit weight gamma 0 of soil layer 1 in the SOIL section must be above 0 (its p-y curve takes the "
      "soil's weight)";
  const std::string line2 = "ZANDOR stops on this file until it is set.";
  const std::string line3 = "Save the file all the same?";
  update_screen(g_);
  p_.clear_log();
  EXPECT_THROW(question_box(g_, line1, line2, line3, save_back), InputExhausted);
  EXPECT_TRUE(trace_shows(p_, line1 + "\n" + line2 + "\n" + line3)) << "the trace keeps the lines whole";
  std::string joined;
  const auto lines = drawn_lines();
  for (const platform::LogEntry& e : lines) {
    joined += (joined.empty() ? "" : " ") + e.text;
    EXPECT_LE(e.pixel_x + p_.text_width(e.text), world_to_device_x(g_, x2)) << e.text;
    EXPECT_GE(e.pixel_x, world_to_device_x(g_, x1)) << e.text;
    EXPECT_GT(e.world_y - g_.font.font_height, row_top) << e.text;
  }
  EXPECT_EQ(joined, line1 + " " + line2 + " " + line3) << "every word drawn, none cut";
  EXPECT_GE(lines.size(), 4u);
  const auto runs = ink_runs();
  EXPECT_EQ(runs.size(), lines.size()) << "lines apart from one another, none on the answers";
  for (const auto& [first, last] : runs) EXPECT_GE(last - first + 1, normal - 1) << "rows " << first << " to " << last;

  // The answers are where they were: a click in the right half answers 2.
  update_screen(g_);
  script_.click(500.0f, 270.0f);
  EXPECT_EQ(question_box(g_, line1, line2, line3, save_back), 2);
  EXPECT_EQ(drawn_in(28.5f, 703.0f, 731.5f, 159.1f), 0) << "the dialog is erased";
}

TEST_F(Screen, ChoiceBoxesReturnTheOptionPicked) {
  // choice_box: the entry box's right edge 598.5, w = 418, so the column's
  // right edge is 590.14; L = trunc(4 x 8.645) = 34 puts its left edge at
  // 553.42. It runs from 643.625 to 187.625, 152 a cell.
  const std::vector<std::string> soils = {"Sand", "Clay", "Rock"};
  script_.click(571.0f, 415.0f);
  EXPECT_EQ(choice_box(g_, "Soil type", "of layer 2", "now Sand", soils), 2);
  script_.click(540.0f, 415.0f);  // left of the column: ignored
  script_.click(571.0f, 200.0f);
  EXPECT_EQ(choice_box(g_, "Soil type", "of layer 2", "now Sand", soils), 3);

  const auto models = numbered(5, "Model ");
  for (int k : {1, 5}) {
    script_.option(k, models, true);
    EXPECT_EQ(choice_box_b(g_, "Tip model", "", "", models), k);
  }
  EXPECT_EQ(widget_trace(p_).back(), "choice_box_b answer: 5 Model 5");
}

// Labels of wide letters ("mm") are wider than their count of characters:
// each is centred in its cell by the width it is drawn with, so the same
// room stays clear on its left and its right, off the cell's outline.
TEST_F(Screen, ChoiceCellsCentreTheirLabelsByTheirDrawnWidth) {
  const std::vector<std::string> units = {"Eng. in/K   ", "Met. M/KN   ", "Met. mm/KN  "};
  const CellRect c = choice_option_column(g_, false, label_length(units));
  draw_button_row(g_, ButtonLayout::column, c.x1, c.x2, c.top, c.bottom, units, g_.roles.dialog_outline,
                  g_.roles.dialog_text, false);
  const int text = index_of(g_.roles.dialog_text);
  const int c1 = world_to_device_x(g_, c.x1), c2 = world_to_device_x(g_, c.x2);
  const float dh = (c.top - c.bottom) / 3.0f;
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(units[static_cast<std::size_t>(k)]);
    const int r1 = world_to_device_y(g_, c.top - static_cast<float>(k) * dh) + 2;
    const int r2 = world_to_device_y(g_, c.top - static_cast<float>(k + 1) * dh) - 2;
    int first = -1, last = -1;
    for (int col = c1 + 1; col < c2; ++col)
      for (int r = r1; r <= r2; ++r)
        if (p_.pixel(col, r) == text) {
          if (first < 0) first = col;
          last = col;
        }
    ASSERT_GE(first, 0);
    EXPECT_GE(c2 - last, 3) << "the label touches the cell's right edge";
    EXPECT_NEAR(first - c1, c2 - last, 2) << "not centred";
  }
}

TEST_F(Screen, ButtonRowWithoutWaitingStaysDrawn) {
  const std::vector<std::string> labels = {"One", "Two", "Three"};
  EXPECT_EQ(draw_button_row(g_, ButtonLayout::row, 100.0f, 400.0f, 300.0f, 200.0f, labels, 3, 0, false), 0);
  EXPECT_GT(count_in(index_of(3), 97.0f, 403.0f, 303.0f, 197.0f), 550) << "outline and two separators, about 580 pixels";
  EXPECT_GT(count_in(index_of(0), 100.0f, 400.0f, 300.0f, 200.0f), 30) << "the labels";
  // A column that waits: a pick on its bottom edge is no pick inside; then row 3.
  script_.click(250.0f, 200.0f - 3.0f);
  script_.click(250.0f, 210.0f);
  EXPECT_EQ(draw_button_row(g_, ButtonLayout::column, 100.0f, 400.0f, 300.0f, 200.0f, labels, 3, 0, true), 3);
  EXPECT_EQ(drawn_in(81.0f, 419.0f, 319.0f, 181.0f), 0);
}

}  // namespace
}  // namespace zandor::toolkit
