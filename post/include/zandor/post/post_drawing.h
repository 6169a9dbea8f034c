#pragma once
// The post-processor's drawing layer over the toolkit: colours by name,
// cleared panels, lines through the zoom, markers, text and integer labels,
// and the menu of boxes every command asks through. World coordinates
// throughout (x right, y up, 0 to 950).
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "zandor/post/display_state.h"
#include "zandor/toolkit/graphics.h"

namespace zandor::post {

// Palette index of a colour name for a palette of n colours: RED 1, GREEN
// n / 2, BLUE n - 2, WHITE 0, BLACK and MENUTEXT n - 1, MENULINE 2n / 3, any
// other name 1.
int colour_index_of(std::string_view name, int n);
// Line, text and marker colour.
void set_colour_by_name(toolkit::Graphics& g, std::string_view name);

// The palette index that fills a picked menu box.
inline constexpr int kPickedBoxFill = 13;

// Fills the rectangle of points 0 and 2 with the background and, when
// `outline`, draws the closed outline through the five points.
void clear_panel(toolkit::Graphics& g, std::span<const float, 5> x, std::span<const float, 5> y, bool outline);
// The same for an axis-parallel rectangle.
void clear_panel_rect(toolkit::Graphics& g, float x1, float y1, float x2, float y2, bool outline);

// A line in its class's style (below 1 dotted, above 5 solid), clipped to
// the zoom window and mapped when zoomed in.
void post_draw_clipped_line(toolkit::Graphics& g, const DisplayState& ds, float x1, float y1, float x2, float y2,
                            int line_class);

// One square marker of size x 80 marker units at (x, y).
void draw_markers(toolkit::Graphics& g, float x, float y, float size);
void post_plot_text(toolkit::Graphics& g, float x, float y, std::string_view text);
// The value's integer part (toward zero) in the fewest columns that hold it.
void post_draw_int_label(toolkit::Graphics& g, float x, float y, float value);

// Where a world point of the model view is drawn under the zoom, and whether
// it lies strictly inside the zoom window.
bool inside_zoom(const DisplayState& ds, float x, float y);
float plot_x(const DisplayState& ds, float x);
float plot_y(const DisplayState& ds, float y);

enum class BoxOrientation { column, row };

// A menu of boxes. Column: box k spans y from bottom + (k - 1) size, box 1
// the lowest; its label at (text_position, bottom + k size - text_offset).
// Row: box k spans x from x0 + (k - 1) size; its label centred in the box
// at bottom + text_offset (text_position is not used).
struct BoxMenu {
  float x0 = 0.0F, x1 = 0.0F, top = 0.0F, bottom = 0.0F;
  float size = 0.0F;
  float text_position = 0.0F;
  float text_offset = 0.0F;
  std::array<float, 5> outline_x{};
  std::array<float, 5> outline_y{};
  std::span<const std::string> labels;
  BoxOrientation orientation = BoxOrientation::column;
  bool zoom_allowed = false;
};

// Draws the menu and waits for a pick. A row waits for a pick inside it;
// with zoom allowed, a drag, a right click or both buttons outside it zoom as
// below and give 0 (plain clicks outside stay ignored). A column takes the
// first pick: inside its x range the box under it (0 less than a world unit
// above the bottom); outside, with zoom allowed, a drag pushes the dragged
// window, both buttons reset the zoom, a click or right click steps back, and
// the result is 0; without zoom the pick is ignored and `choice` comes back
// as it was. A picked box is filled with index 13.
int box_menu(toolkit::Graphics& g, DisplayState& ds, const BoxMenu& menu, int choice);

}  // namespace zandor::post
