// Texts drawn in a box keep their ink inside it, clear of the outline: the
// ink's columns, read back from the raster, against the box's own pixel
// columns. Labels and box widths are those of the narrow menu columns and
// choice boxes where text ran onto the lines.
#include <algorithm>
#include <sstream>
#include <vector>
#include <string>

#include "screen_fixture.h"
#include "zandor/toolkit/menus.h"
#include "zandor/toolkit/text_in_box.h"

namespace zandor::toolkit {
namespace {

class TextFit : public testing::Screen {
 protected:
  struct Ink {
    int first = -1;
    int last = -1;
  };
  // The columns holding the palette index `ink` within a font height of the
  // pixel row of world height y.
  Ink ink_columns(int ink, float y) const {
    const int row = world_to_device_y(g_, y);
    const int rows = 20;
    const auto snap = p_.snapshot();
    Ink r;
    for (int yy = row - rows; yy <= row + rows; ++yy)
      for (int x = 0; x < snap.width(); ++x) {
        if (!snap.contains(x, yy) || snap.at(x, yy) != ink) continue;
        if (r.first < 0 || x < r.first) r.first = x;
        r.last = std::max(r.last, x);
      }
    return r;
  }
};

TEST_F(TextFit, CentredAndLeftTextsKeepClearOfTheirBoxEdges) {
  const float x1 = 300.0f, y = 500.0f;
  // Widths from the narrowest the smallest font can hold (the font has a
  // least size in pixels) up to room to spare.
  for (const std::string text : {"Sand (Reese,Cox,Koop)", "Return Prop Menu", "X-Y Plane"}) {
    for (const float width : {100.0f, 115.0f, 130.0f, 160.0f, 200.0f}) {
      for (const bool centred : {true, false}) {
        update_screen(g_);
        const float before = g_.font.font_height;
        if (centred)
          text_centred_in_box(g_, text, x1, x1 + width, y, g_.roles.dialog_text);
        else
          text_left_in_box(g_, text, x1, x1 + width, y, g_.roles.dialog_text);
        const Ink ink = ink_columns(index_of(g_.roles.dialog_text), y);
        const int c1 = world_to_device_x(g_, x1), c2 = world_to_device_x(g_, x1 + width);
        SCOPED_TRACE(text + " in " + std::to_string(c2 - c1) + " pixels" + (centred ? ", centred" : ", left"));
        ASSERT_GE(ink.first, 0) << "nothing drawn";
        EXPECT_LE(ink.last, c2 - 2) << "the text runs onto or past the right edge";
        if (centred) {
          EXPECT_GE(ink.first, c1 + 2) << "the text runs onto or past the left edge";
        }
        EXPECT_EQ(g_.font.font_height, before) << "the font is put back";
      }
    }
  }
}

TEST_F(TextFit, TableRowsOfAColumnMenuKeepClearOfItsEdges) {
  // Heads and tails set as a table: the widest row decides the font. The
  // lines in another colour than the text, so that only text counts as ink.
  const std::vector<std::string> rows = {"Layer Elevations        1", "Bottom Lateral Props    12",
                                         "Water Table Elevat.     3"};
  const float x1 = 300.0f, x2 = 430.0f, top = 600.0f, bottom = 450.0f;
  draw_button_row(g_, ButtonLayout::column, x1, x2, top, bottom, rows, g_.roles.drawing0, g_.roles.dialog_text,
                  false);
  const int c1 = world_to_device_x(g_, x1), c2 = world_to_device_x(g_, x2);
  const float dh = (top - bottom) / 3.0f;
  for (int i = 0; i < 3; ++i) {
    const Ink ink = ink_columns(index_of(g_.roles.dialog_text), top - (static_cast<float>(i) + 0.5f) * dh);
    ASSERT_GE(ink.first, 0);
    EXPECT_GE(ink.first, c1 + 2) << rows[static_cast<std::size_t>(i)];
    EXPECT_LE(ink.last, c2 - 2) << rows[static_cast<std::size_t>(i)];
  }
}

TEST_F(TextFit, TableRowsKeepTheirWordsWhole) {
  // The pile segment form's labels: three share a split point (18), and the
  // words of the others run across it ("Length", "dir"). Every word of every
  // label must be drawn whole, in one piece of text.
  const std::vector<std::string> rows = {"Segment Pile Length XPL", "Elasticity        (E)  ", "Inertia @ 2 axis (I2)  ",
                                         "Polar Moment      (J)  ", "Area              (A)  ", "Diam. or Width(3 dir)  ",
                                         "Depth (if rect) 2 dir  ", "Round or Square (Ktype)"};
  p_.clear_log();
  draw_button_row(g_, ButtonLayout::column, 100.0f, 500.0f, 700.0f, 300.0f, rows, g_.roles.drawing0,
                  g_.roles.dialog_text, false);
  std::vector<std::string> drawn;
  for (const auto& e : p_.log()) {
    if (e.kind != platform::LogKind::text) continue;
    std::istringstream words(e.text);
    for (std::string w; words >> w;) drawn.push_back(w);
  }
  for (const std::string& row : rows) {
    std::istringstream words(row);
    for (std::string w; words >> w;)
      EXPECT_NE(std::find(drawn.begin(), drawn.end(), w), drawn.end()) << "\"" << w << "\" of \"" << row << "\"";
  }
}

}  // namespace
}  // namespace zandor::toolkit
