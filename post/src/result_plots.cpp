/*
 * Draws the result layers a display state has switched on, over a run's screen positions and
 * elements: displacement contours, stress contours, and member axial or moment values, each from
 * its own slice of the plot values. The moment path first checks whether the current load case's
 * moments would draw nothing. Only if they would draw something does it select the moment plot,
 * draw when the moment flag is set, and clear that flag.
 */
#include "zandor/post/result_plots.h"

#include <algorithm>
#include <span>

#include "zandor/post/contour_plots.h"
#include "zandor/post/member_picks.h"
#include "zandor/post/member_plots.h"
#include "zandor/post/post_commands.h"
#include "zandor/post/post_drawing.h"

namespace zandor::post {

namespace {

// The first n values (fewer when there are fewer).
std::span<const float> first_values(std::span<const float> values, long long n) {
  // The count is clamped to 0..size, so a count of 20 on 12 values gives all 12, and a negative
  // count gives an empty span.
  const auto size = static_cast<long long>(values.size());
  return values.first(static_cast<std::size_t>(std::clamp(n, 0LL, size)));
}

}  // namespace

void plot_selected_results(toolkit::Graphics& g, DisplayState& ds, const PlotRun& run, const ResultPlotValues& values,
                           std::string_view caption) {
  const PlotWorkArray& w = run.work;
  const int nn = run.node_count;
  if (ds.show_displacement_contours) {
    set_colour_by_name(g, "BLUE");
    plot_displacement_contours(g, ds, w.screen_positions, nn, w.elements, first_values(values.node_contour, nn),
                               caption);
  }
  if (ds.show_stress_contours) {
    set_colour_by_name(g, "BLUE");
    // Eight stress values per cap element; the product is formed in 64 bits so a large element
    // count cannot wrap.
    plot_stress_contours(g, ds, w.screen_positions, nn, w.elements,
                         first_values(values.stress_contour, 8LL * run.cap_elements), caption);
  }
  if (ds.show_axial || ds.show_moment) {
    plot_member_values(g, ds, w.screen_positions, nn, w.elements, ds.geometry_line_style, values.member_values,
                       result_units(run.header.units_option));
  }
}

void plot_moments_behind_mode(PostSession& s) {
  DisplayState& ds = s.ds;
  // Moments that are all zero leave the model itself as the picture, drawn
  // by the caller, with no word at every pass of the mode.
  if (s.run.moments && !s.run.no_moment_data && ds.current_load_case >= 1 &&
      ds.current_load_case <= s.run.moments->records() && moment_plot_draws_nothing(s.run, ds.current_load_case))
    return;
  select_moment_plot(s, TextPlace{0.140625F, 0.6875F});
  if (ds.show_moment) plot_selected_results(s.g, ds, s.run, s.plot_values, s.contour_caption);
  // Cleared whether or not anything was drawn, once the early return is passed.
  ds.show_moment = false;
}

}  // namespace zandor::post
