#pragma once
// Curves typed as tables of points (custom stress-strain curves of a
// section, custom soil and tip curves) and the graph that shows them. The
// arrays belong to the caller; every editor works on copies and hands back
// only what the user kept.
#include <span>
#include <string>
#include <string_view>

#include "zandor/common/units.h"
#include "zandor/toolkit/graphics.h"
#include "zandor/toolkit/menus.h"

namespace zandor::pre_editors {

inline constexpr int max_curve_points = 15;

// The texts around a curve: two title lines, the axis labels and the unit
// of each axis (empty for a pure number such as a strain).
struct CurveText {
  std::string_view title;
  std::string_view second;
  std::string_view x_label;
  std::string_view y_label;
  std::string x_unit{};
  std::string y_unit{};
};

// An axis label with its unit in brackets after it ("P (kN/m)"); the label
// alone when the unit is empty.
std::string label_with_unit(std::string_view label, std::string_view unit);

// Mode 1 asks the point count first (in a form titled by `question`), mode
// 0 goes straight to the table with the count given. `yield_strain` is the
// steel's yield strain for a steel curve (asked beside the count, above 0),
// null for concrete and soil curves. `count` comes back as the count kept:
// 0 when the user asked for no points. False after Cancel in the table, with
// the caller's points, count and yield strain as they were; true otherwise,
// with the yield strain typed stored. A curve the model needs
// (`least_points` above 0) is refused, with a message, below that count:
// in the count form, and after the table when rows left at a strain of 0
// drop it below.
bool curve_points_dialog(toolkit::Graphics& g, int mode, int& count, std::span<float> x, std::span<float> y,
                         const CurveText& text, std::string_view question, float* yield_strain,
                         UnitsOption units_code, int least_points = 0);

// The table of `count` rows (y in the left column, x in the right). True
// after "Done", with the rows copied into x and y; false after "Cancel",
// with nothing changed.
bool edit_curve_table(toolkit::Graphics& g, const CurveText& text, std::span<float> x, std::span<float> y,
                      int count, UnitsOption units_code);

// The graph of the curve with its menu; with `edit` it offers "Edit Curve",
// which runs the point dialog in mode 0 on the same curve (count, yield
// strain, units and least count as for the dialog) and ends the graph.
void edit_curve_graphic(toolkit::Graphics& g, std::span<float> x, std::span<float> y, int& count,
                        const CurveText& text, bool edit, float* yield_strain, UnitsOption units_code,
                        int least_points = 0);

// Where the table puts its cells, for scripts that pick them.
struct CurveTableGeometry {
  toolkit::CellRect y_column;  // the rows' cells, all rows
  toolkit::CellRect x_column;
  toolkit::CellRect done;
  toolkit::CellRect cancel;
  float row_height = 0.0f;
};
CurveTableGeometry curve_table_geometry(const toolkit::Graphics& g, int count);

// The plot panel of the graph.
toolkit::CellRect curve_plot_area(const toolkit::Graphics& g);

// The points as the graph draws them: a long flat first or last segment is
// shortened to one length of its neighbour (beyond the neighbour, on the
// end point's side), so the rest of the curve keeps its size.
void shorten_flat_ends(std::span<float> x, std::span<const float> y);

}  // namespace zandor::pre_editors
