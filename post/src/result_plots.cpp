#include "zandor/post/result_plots.h"

#include <algorithm>
#include <span>

#include "zandor/post/contour_plots.h"
#include "zandor/post/member_plots.h"
#include "zandor/post/post_commands.h"
#include "zandor/post/post_drawing.h"

namespace zandor::post {

namespace {

// The first n words of VBUF (fewer when it is shorter).
std::span<const float> first_values(const PlotRun& run, long long n) {
  const auto size = static_cast<long long>(run.work.VBUF.size());
  return std::span<const float>(run.work.VBUF).first(static_cast<std::size_t>(std::clamp(n, 0LL, size)));
}

}  // namespace

void plot_selected_results(toolkit::Graphics& g, DisplayState& ds, const PlotRun& run, std::string_view caption) {
  const PlotWorkArray& w = run.work;
  const int nn = run.node_count;
  if (ds.show_displacement_contours) {
    set_colour_by_name(g, "BLUE");
    plot_displacement_contours(g, ds, w.SXY, nn, w.ELEMS, first_values(run, nn), caption);
  }
  if (ds.show_stress_contours) {
    set_colour_by_name(g, "BLUE");
    plot_stress_contours(g, ds, w.SXY, nn, w.ELEMS, first_values(run, 8LL * run.cap_elements), caption);
  }
  if (ds.show_axial || ds.show_moment) {
    // The command left the record's count in word 0 and its values after it.
    const std::span<const float> vbuf(w.VBUF);
    const long long count = vbuf.empty() || !(vbuf[0] >= 0.0F) ? 0 : static_cast<long long>(vbuf[0]);
    const auto n = static_cast<std::size_t>(std::min<long long>(count, static_cast<long long>(vbuf.size()) - 1));
    plot_member_values(g, ds, w.SXY, nn, w.ELEMS, ds.geometry_line_style, vbuf.empty() ? vbuf : vbuf.subspan(1, n));
  }
}

void plot_moments_behind_mode(PostSession& s) {
  DisplayState& ds = s.ds;
  select_moment_plot(s, TextPlace{0.140625F, 0.6875F});
  if (ds.show_moment) plot_selected_results(s.g, ds, s.run, s.contour_caption);
  ds.show_moment = false;
}

}  // namespace zandor::post
