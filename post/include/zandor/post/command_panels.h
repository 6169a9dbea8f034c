#pragma once
// The panel the main-menu commands and the parameter dialogs draw in, beside
// the menu column, and the few ways they ask: text lines from the top, a row
// of answer boxes along the panel's foot, a column of boxes at its left, a
// paged row of numbers and a typed value asked again until it lies in range.
//
// The geometry is fixed fractions of the world height so that a script (and
// a user's hand) finds a box at the same place each time.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zandor/post/display_state.h"
#include "zandor/post/model_plots.h"
#include "zandor/post/post_drawing.h"
#include "zandor/toolkit/graphics.h"
#include "zandor/toolkit/text_entry.h"

namespace zandor::post {

struct PanelRect {
  float x1 = 0.0F, y1 = 0.0F, x2 = 0.0F, y2 = 0.0F;
};

// The command panel: x from 0.5 to 0.87 of H, y from 0.25 to 0.86 of H
// (below the view-axes square, left of the menu column).
PanelRect command_panel(const DisplayState& ds);
// The view-axes square: side 0.125 H just left of the menu column at the top.
PanelRect view_axes_square(const DisplayState& ds);

// The geometry (labels not set) of a row of n answer boxes along the
// panel's foot, each (panel width - 0.02 H) / n wide and 0.05 H high.
BoxMenu panel_row(const DisplayState& ds, int n);
// A column of n boxes at the panel's left, box 1 the lowest, 0.045 H high,
// from 0.01 H above the panel's foot.
BoxMenu panel_column(const DisplayState& ds, int n);
// The main menu's column: 15 boxes of H / 15 at the right edge.
BoxMenu main_menu_column(const DisplayState& ds, int n = 15);
// Middle of box k (from 1) of a menu.
PlanePoint box_centre(const BoxMenu& m, int k);

// Text lines written from the panel's top down, one line spacing (0.03 H)
// apart.
class PanelText {
 public:
  PanelText(toolkit::Graphics& g, const DisplayState& ds);
  // Clears and outlines the panel and starts again at its top.
  void open();
  void line(std::string_view text, std::string_view colour = "GREEN");
  // The y of the next line.
  float next_y() const { return y_; }
  float left() const;
  void skip(int lines = 1);

 private:
  toolkit::Graphics& g_;
  const DisplayState& ds_;
  float y_ = 0.0F;
};

// Draws a row of answer boxes without waiting; returns its geometry.
BoxMenu draw_panel_row(toolkit::Graphics& g, const DisplayState& ds, std::span<const std::string> labels);
// True when the world point lies inside box k of the row.
bool inside_row_box(const BoxMenu& row, int k, float x, float y);

// Runs a row of boxes with these labels (no zoom); returns the box (from 1).
int ask_row(toolkit::Graphics& g, DisplayState& ds, std::span<const std::string> labels);
// Runs a column of boxes; picks outside it are passed over. Returns the box.
int ask_column(toolkit::Graphics& g, DisplayState& ds, std::span<const std::string> labels);

// A row "bck", seven numbers (3 columns each), "fwd" over first .. last,
// starting at the page from `first`: "bck" moves the page back 7 (not below
// `first`), "fwd" on 7 (a page passing `last` ends at `last`). Returns the
// number picked. With fewer than seven numbers in the range, the row holds
// them all and no paging boxes.
int ask_paged_number(toolkit::Graphics& g, DisplayState& ds, int first, int last);

// Typed entry of up to 31 characters at the panel line under the two
// prompt lines (RED), echoed in GREEN; asked again in place until the text
// is one number (read as the pre-processor's forms read it) in [lo, hi]. An
// entry that is no number is refused in the message panel first. Returns it.
float ask_value_in_range(toolkit::Graphics& g, DisplayState& ds, PanelText& text, std::string_view prompt1,
                         std::string_view prompt2, float lo, float hi);

// One typed entry of up to 31 characters at (x, y).
toolkit::TextEntry read_typed_entry(toolkit::Graphics& g, float x, float y);

// Up to `most` numbers of a typed entry, read strictly (toolkit's
// read_typed_values, no bar sizes); a refusal (not a number, too many, too
// large, typed past the field) is shown in the message panel and gives
// nothing, as does an empty entry.
std::optional<std::vector<float>> typed_numbers(toolkit::Graphics& g, const DisplayState& ds,
                                                const toolkit::TextEntry& entry, std::size_t most);

}  // namespace zandor::post
