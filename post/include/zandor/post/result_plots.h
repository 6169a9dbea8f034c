#pragma once
// The result plots the main loop draws over the picture, each when its mode
// is on, from the values the commands loaded into VBUF: displacement
// contours and stress contours in BLUE, then the axial or moment plot.
#include <string_view>

#include "zandor/post/display_state.h"
#include "zandor/post/plot_run.h"
#include "zandor/post/post_main.h"
#include "zandor/toolkit/graphics.h"

namespace zandor::post {

// VBUF holds NN node values for the displacement contours, 8 ncap values for
// the stress contours; for the axial or moment plot the record's count in
// word 0 and its member values after it.
void plot_selected_results(toolkit::Graphics& g, DisplayState& ds, const PlotRun& run, std::string_view caption);

// The picture behind a continuing diagram or interaction mode: the moment
// plot of the current case, switched on only while it is drawn.
void plot_moments_behind_mode(PostSession& s);

}  // namespace zandor::post
