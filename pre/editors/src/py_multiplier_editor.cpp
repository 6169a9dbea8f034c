/*
 * Lets the user edit the PY multipliers of each pile row, in the X or the Y direction, but only
 * when the soil model's iflex is 0. A direction menu repeats until a pick other than the two
 * directions. Each pick copies the occupied rows of that pymult column into a form labelled by
 * py_multiplier_labels. The values are written back only once every one is positive.
 */
#include "zandor/pre_editors/py_multiplier_editor.h"

#include <algorithm>
#include <cstdio>

#include "zandor/pre_model/py_multipliers.h"
#include "zandor/toolkit/menus.h"
#include "zandor/toolkit/message_boxes.h"
#include "zandor/toolkit/value_form.h"

namespace zandor::pre_editors {

namespace pm = zandor::pre_model;

// Builds n labels with position 1 first. Position n is the lead pile and position 1 the trail
// pile; when n is 1, the lead label wins. The rows between count down from the lead, so with n =
// 4, positions 2 and 3 read "Pile Row #  3" and "Pile Row #  2".
std::vector<std::string> py_multiplier_labels(int n) {
  std::vector<std::string> labels;
  for (int pos = 1; pos <= n; ++pos) {
    std::string label;
    if (pos == n) {
      label = "Lead Pile";
    } else if (pos == 1) {
      label = "Trail Pile";
    } else {
      char text[32];
      std::snprintf(text, sizeof text, "Pile Row #%3d", n + 1 - pos);
      label = text;
    }
    // Every label is padded or cut to 13 characters so the form's fields line up.
    label.resize(13, ' ');
    labels.push_back(std::move(label));
  }
  return labels;
}

void edit_py_multipliers(toolkit::Graphics& g, pm::PreModel& m, std::array<int, 2>& row_counts) {
  if (m.soil.iflex != 0) {
    toolkit::message_box(g, "PY Multiplier Not Needed", "For Current Soil Model");
    return;
  }
  static const std::string options[] = {"X PY multipliers", "Y PY multipliers", "    Done        "};
  for (int pass = 0; pass < 999999; ++pass) {
    const int choice = toolkit::choice_box(g, "Chose Direction to edit", "Or Done", " ", options);
    // Defaults are refreshed after every pick, Done included, and before the row count is read.
    pm::refresh_py_multiplier_defaults(m, row_counts);
    if (choice != 1 && choice != 2) return;
    const int column = choice - 1;
    // The row count comes from the occupied positions in this direction, kept within 0..maxpil; a
    // count of 0 gives an empty form.
    const int n = std::clamp(pm::occupied_py_positions(m)[static_cast<std::size_t>(column)], 0, m.limits.maxpil);
    const std::vector<std::string> labels = py_multiplier_labels(n);
    std::vector<float> values(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) values[static_cast<std::size_t>(k)] = m.arrays.pymult(k, column);
    const char* title = column == 0 ? "Edit X PY" : "Edit Y PY";
    for (;;) {
      toolkit::value_form(g, title, "Multipliers", labels, values, m.control.units_code);
      // The form comes back with the values as typed until all of them are above zero; pymult is
      // not touched before then.
      if (std::all_of(values.begin(), values.end(), [](float v) { return v > 0.0f; })) break;
      toolkit::message_box(g, "PY Multipliers", "Should be positive");
    }
    for (int k = 0; k < n; ++k) m.arrays.pymult(k, column) = values[static_cast<std::size_t>(k)];
  }
}

}  // namespace zandor::pre_editors
