#pragma once
// Scripting the curve table and the curve graph.
#include <string>
#include <vector>

#include "editor_script.h"
#include "zandor/pre_editors/curve_points.h"

namespace zandor::pre_editors::testing {

class CurveScreen : public Screen {
 protected:
  // Typed text in a cell of a table of n rows: column 0 the left (y)
  // column, 1 the right (x) column; rows from 1.
  void type_cell(int n, int row, int column, const std::string& text) {
    const CurveTableGeometry c = curve_table_geometry(g_, n);
    const toolkit::CellRect& r = column == 0 ? c.y_column : c.x_column;
    script_.click(0.5f * (r.x1 + r.x2), r.top - (static_cast<float>(row) - 0.5f) * c.row_height);
    script_.keys(text);
    script_.enter();
  }
  // The x values of the rows, typed into the right column.
  void type_x(int n, const std::vector<std::string>& xs) {
    for (std::size_t i = 0; i < xs.size(); ++i) type_cell(n, static_cast<int>(i) + 1, 1, xs[i]);
  }
  void table_done(int n) { click_centre(curve_table_geometry(g_, n).done); }
  void table_cancel(int n) { click_centre(curve_table_geometry(g_, n).cancel); }
  void click_centre(const toolkit::CellRect& r) { script_.click(0.5f * (r.x1 + r.x2), 0.5f * (r.top + r.bottom)); }
  // "   Done   " of the graph with (5 boxes) or without (4) "Edit Curve".
  void graph_done(bool edit = true) { script_.menu_box(1, edit ? 5 : 4); }
  void dismiss() { dismiss_message(script_, g_); }

  // Rows of the last table shown.
  int last_table_rows() const {
    const auto t = traced(p_, "curve table");
    if (t.empty()) return -1;
    return static_cast<int>(std::count(t.back().begin(), t.back().end(), '\n')) - 2;
  }
};

}  // namespace zandor::pre_editors::testing
