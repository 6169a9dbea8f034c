#pragma once
// The message box that waits for a click, the title over a menu, and the
// prompt area at the top of the plot in which a pick is awaited. Positions
// come from the screen layout, colours from the colour roles.
#include <string_view>

#include "zandor/toolkit/picks.h"

namespace zandor::toolkit {

// Shows the two lines and "Click in box to continue" in the message box,
// waits for a pick inside it and erases it. A line wider than the box, or
// holding line ends, is shown on as many lines as it needs, at the normal
// size.
void message_box(Graphics& g, std::string_view line1, std::string_view line2);

// The title in a white box across the top of the work area.
void menu_title(Graphics& g, std::string_view title);

struct PlotPick {
  int done = 0;         // 1 when the pick lay inside "Done"
  bool picked = false;  // false when the mode took no pick
  Pick pick;            // the pick, either way
};

// The prompt area from x = 0 to `right` and from `bottom` to the screen's
// top, with two lines. A mode other than 0 adds a "Done" button; a mode
// above 0 then takes one pick, and a pick inside the button sets done and
// erases the area. A mode of 0 or less takes no pick and leaves the area.
PlotPick pick_in_plot(Graphics& g, std::string_view line1, std::string_view line2, float right, float bottom,
                      int mode);

// pick_in_plot in the standard place: right edge at 0.98 of the work area's
// right edge, bottom at 0.88 of the screen height.
PlotPick prompt_and_pick(Graphics& g, std::string_view line1, std::string_view line2, int mode);

}  // namespace zandor::toolkit
