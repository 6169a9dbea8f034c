/*
 * Resets the display state, opens the graphics window, and sets the contour and member colour
 * counts from the number of colours the window reports. Only 16 or 236 colours are accepted; any
 * other count returns the console lines of a refusal instead.
 */
#include "zandor/post/display_state.h"

#include "zandor/common/fortran_format.h"
#include "zandor/post/result_palette.h"

namespace zandor::post {

DisplayState initial_display_state(int label_argument) {
  DisplayState ds;
  ds.label_offset = ds.world_width / 100.0F;
  // Any argument above 50 makes both label sizes negative, so 60 gives -0.13 and -0.17.
  ds.node_label_size = label_argument > 50 ? -0.13F : 0.13F;
  ds.element_label_size = label_argument > 50 ? -0.17F : 0.17F;
  ds.zoom.default_window = toolkit::PlotWindow{0.0F, 0.0F, ds.world_width, ds.world_height};
  ds.zoom.current_window = ds.zoom.default_window;
  ds.zoom.zoom_scale = 1.0F;
  ds.zoom.zoom_depth = 0;
  return ds;
}

std::optional<DisplayRefusal> post_init_display(toolkit::Graphics& g, DisplayState& ds, int label_argument) {
  // Everything set in ds before this call is overwritten.
  ds = initial_display_state(label_argument);
  const int colours = toolkit::init_graphics_window(g, ds.world_width, ds.world_height);
  ds.colour_count = colours;
  toolkit::set_char_height(g, 0.015F * ds.world_height);
  toolkit::update_screen(g);
  if (colours == 16) {
    ds.contour_colours = 11;
    ds.max_contour_colours = 14;
    ds.member_colour_count = 14;
  } else if (colours == 236) {
    ds.contour_colours = 30;
    ds.max_contour_colours = 234;
    ds.member_colour_count = 234;
    set_result_palette(g, colours);
  } else {
    DisplayRefusal r;
    r.console_lines = {"", " *** ERROR *** ", "", " UNSUPPORTED NUMBER OF COLORS ENCOUNTERED. ", "",
                       " NUM COLORS SPECIFIED = " + format_lines("(I3)", {colours}).front()};
    return r;
  }
  ds.member_level_count = 8;
  return std::nullopt;
}

}  // namespace zandor::post
