#pragma once
// Choices as clicks on labelled cells: a row or column of buttons, the menu
// column on the right of the screen, and the question and choice boxes.
//
// Labels are fixed-length fields, all of one length (the longest label's
// length is taken as the field length). Cells split their rectangle evenly,
// counted from the top or from the left; an answer is the number of the cell
// picked, 1 to n. Only a pick inside the rectangle gives a cell, and the
// number is kept within 1 to n, so a pick on the rectangle's last edge counts
// for the last cell.
#include <span>
#include <string>
#include <string_view>

#include "zandor/toolkit/picks.h"

namespace zandor::toolkit {

enum class ButtonLayout { row, column };

// n labelled cells in the rectangle, each label centred in its cell, in
// the text colour, with lines between the cells in the line colour. Unless
// the line colour is the no-colour role the rectangle is first filled white
// and outlined. With `wait` it waits for a pick inside the rectangle, erases
// it (clear_box) and returns the cell; otherwise it returns 0 at once and
// leaves the cells drawn.
int draw_button_row(Graphics& g, ButtonLayout layout, float x1, float x2, float top, float bottom,
                    std::span<const std::string> labels, int line_colour, int text_colour, bool wait);

struct MenuPick {
  int box = 0;        // 1 to n for a pick in the menu column, else 0
  float x_left = 0;   // the column's left edge
  Pick pick;          // the pick, in the column or not
};

// The menu column from 0.84 of the screen width to its right edge, the full
// height, n boxes stacked from the top; takes one pick. A pick with its first
// corner at or right of the column's left edge (of any kind) selects its box,
// which is filled in the highlight role with its label redrawn in the
// highlight text role until the caller redraws the screen. A pick elsewhere
// gives box 0 and the pick for the caller's own use.
MenuPick menu_of_boxes(Graphics& g, std::span<const std::string> labels, int line_colour, int text_colour);

// Three lines and a row of n answers in the large dialog box; the answer
// picked. A line wider than the box is shown on as many lines as it needs,
// at the normal size (the box grows upwards where they need it).
int question_box(Graphics& g, std::string_view line1, std::string_view line2, std::string_view line3,
                 std::span<const std::string> answers);

// Three lines and a column of n options beside them, in the entry box; the
// option picked.
int choice_box(Graphics& g, std::string_view line1, std::string_view line2, std::string_view line3,
               std::span<const std::string> options);

// The same in the large dialog box, for longer lists.
int choice_box_b(Graphics& g, std::string_view line1, std::string_view line2, std::string_view line3,
                 std::span<const std::string> options);

// Where the widgets above put their cells, for scripts that pick them.
struct CellRect {
  float x1 = 0, x2 = 0, top = 0, bottom = 0;
};
// The question box's row of answers.
CellRect question_answer_row(const Graphics& g);
// The option column of choice_box (large = false) or choice_box_b (true)
// for labels of the given length.
CellRect choice_option_column(const Graphics& g, bool large, std::size_t label_length);
// The field length of a set of labels.
std::size_t label_length(std::span<const std::string> labels);

}  // namespace zandor::toolkit
