#pragma once
// Plot start-up, the screen's regions and colour roles, and the small plot
// primitives of the model view.
#include <array>
#include <atomic>

#include "zandor/toolkit/graphics.h"

namespace zandor::toolkit {

// A number handed out once per use, from any thread.
class DumpCounter {
 public:
  DumpCounter() = default;
  DumpCounter(const DumpCounter& o) : value_(o.value()) {}
  DumpCounter& operator=(const DumpCounter& o) {
    value_.store(o.value());
    return *this;
  }
  // Raises the counter and returns the new value.
  int next() { return value_.fetch_add(1) + 1; }
  int value() const { return value_.load(); }
  void reset() { value_.store(0); }

 private:
  std::atomic<int> value_{0};
};

struct PlotWindow {
  float x_from = 0.0f, y_from = 0.0f, x_to = 0.0f, y_to = 0.0f;
};

// One level of the zoom history: the window shown and its display scale.
struct ZoomLevel {
  float scale = 1.0f;
  PlotWindow window;
};

// The model view's state that the plot start-up sets and the clipped line reads.
struct ModelViewState {
  PlotWindow current_window;
  PlotWindow default_window;  // the full window, 0 to W and 0 to H
  float zoom_scale = 1.0f;  // above 1 lines are clipped to the current window and scaled
  int zoom_depth = 0;
  // Level k (from 1) is kept in entry k - 1: the window and scale after the
  // k-th zoom-in; zoom_depth levels are in use.
  static constexpr int zoom_levels = 39;
  std::array<ZoomLevel, zoom_levels> zoom_history{};
  std::array<float, 3> model_extents{};
  DumpCounter dump_counter;
  int view_mode = 0;
  int shrink = 0;
  float node_label_size = 0.0f;
  float element_label_size = 0.0f;
  float shrink_fraction = 0.0f;
  float label_offset = 0.0f;
  std::array<float, 9> view_matrix{};  // 3 x 3, by columns
};

// What the model view shows (0 not shown, 1 shown).
struct PlotToggles {
  int pile_node_numbers = 0;
  int structure_node_numbers = 0;
  int element_numbers = 0;
  int loads = 0;
  int piles = 0;
  int connectors = 0;
  int pier_beams = 0;
  int pile_cap = 0;
  int spring_markers = 0;
  int extra_beams = 0;
  int bearing_pads = 0;
};

struct PlotLayout {
  float fill_fraction = 0.0f;    // of the height that the model fills
  float margin_fraction = 0.0f;  // of the height, the drawing origin's margin
  float largest_extent = 0.0f;
};

struct PlotView {
  ModelViewState view;
  PlotToggles toggles;
  PlotLayout layout;
};

// The plot start-up: the model-view defaults, the world of 950 x 950 units,
// the graphics window (through init_graphics_window) cleared, and the plot
// windows. The palette size goes into the colour roles. The pre-processor's
// own records (comment counts, the column-analysis word) are its to reset.
void init_plot(Graphics& g, PlotView& plot);

// Fills the screen layout and colour roles from the world size and selects
// the layout's text size.
void layout_screen(Graphics& g);

// The palette index of a colour code for the palette size: 0 black (size - 1),
// 1 index 1, 2 trunc(126 size / 256), 3 size - 2, 4 trunc(3.5 size / 5),
// 5 white (0), any other index 1.
int class_colour_index(int code, int palette_size);
// Sets the fill, line, text and marker colours to the code's index.
void set_class_colour(Graphics& g, int code);

// A model line in its class's line style, clipped to the current plot window
// and scaled when the view is zoomed.
void draw_clipped_line(Graphics& g, const ModelViewState& view, float x1, float y1, float x2, float y2,
                       int line_class);
// One circle marker sized 50 x size marker factors.
void draw_sized_marker(Graphics& g, float x, float y, float size);
// The integer part of the value as text (1 to 5 characters, as
// int_label_text of an integer; asterisks when it does not fit).
void draw_int_label(Graphics& g, float x, float y, float value);
// The text draw_int_label draws.
std::string int_label_text(float value);

// The coordinate line of node information in both programs: "X=", " Y=" and
// " Z=", each followed by its value in 10 columns to four significant digits
// (38 characters; "X=    0.9144 Y=    -12.19 Z= 1.235E+04").
std::string xyz_line(float x, float y, float z);

}  // namespace zandor::toolkit
