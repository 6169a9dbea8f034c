#pragma once
// The drawing half of draw_button_row, for widgets that lay out several
// columns of cells and trace them as a whole.
#include <span>
#include <string>

#include "zandor/toolkit/menus.h"

namespace zandor::toolkit::detail {

void draw_cells(Graphics& g, ButtonLayout layout, float x1, float x2, float top, float bottom,
                std::span<const std::string> labels, int line_colour, int text_colour);

}  // namespace zandor::toolkit::detail
