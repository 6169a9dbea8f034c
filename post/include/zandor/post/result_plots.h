#pragma once
// The result plots the main loop draws over the picture, each when its mode
// is on, from the values the commands loaded for it: displacement contours
// and stress contours in BLUE, then the axial or moment plot.
#include <string_view>

#include "zandor/post/display_state.h"
#include "zandor/post/plot_run.h"
#include "zandor/post/post_main.h"
#include "zandor/toolkit/graphics.h"

namespace zandor::post {

// The displacement contours draw the first NN node values, the stress
// contours the first 8 ncap values (fewer when fewer were loaded).
void plot_selected_results(toolkit::Graphics& g, DisplayState& ds, const PlotRun& run, const ResultPlotValues& values,
                           std::string_view caption);

// The picture behind a continuing diagram or interaction mode: the moment
// plot of the current case, switched on only while it is drawn.
void plot_moments_behind_mode(PostSession& s);

}  // namespace zandor::post
