/*
 * Edits the run controls (summary output, iteration limit and convergence tolerance) and the print
 * switches through small menus and forms. control_menu loops over four boxes, and each helper
 * writes straight into ModelControl. On Main Menu it reports whether the iteration limit or the
 * tolerance changed. print_options_menu turns the eleven flags into ±1 switches, flips them by
 * picks, and writes them back as 1 or 0 only when the user leaves with Main Menu.
 */
#include "zandor/pre_editors/run_options.h"

#include <cmath>
#include <limits>
#include <string>

#include "unit_labels.h"
#include "zandor/toolkit/menus.h"
#include "zandor/toolkit/message_boxes.h"
#include "zandor/toolkit/value_form.h"

namespace zandor::pre_editors {

namespace {

// The box numbers follow the order of the labels in control_menu.
enum ControlBox : int { main_menu = 1, summary = 2, iterations = 3, tolerance = 4 };

void ask_summary_output(toolkit::Graphics& g, pre_model::ModelControl& c) {
  static const std::string answers[] = {"Yes", "No "};
  // Only the first answer, Yes, sets 1; any other result sets 0.
  c.summary_output = toolkit::question_box(g, "Use Summary Output", "In ZANDOR ?", "", answers) == 1 ? 1 : 0;
}

void ask_iterations(toolkit::Graphics& g, pre_model::ModelControl& c) {
  static const std::string labels[] = {"Max Iteration"};
  float v = static_cast<float>(c.max_iterations);
  toolkit::value_form(g, "Maximum Number of Iterations", "for nonlinear solution", labels, std::span<float>(&v, 1),
                      c.units_code);
  // std::round takes halves away from zero. A count no integer can hold is
  // no count either, and leaves the limit as it was.
  const double n = std::round(static_cast<double>(v));
  // For example, 2.5 becomes 3, while 0.4 rounds to 0 and leaves the old limit in place.
  if (n > 0.0 && n <= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    c.max_iterations = static_cast<std::int32_t>(n);
}

void ask_tolerance(toolkit::Graphics& g, pre_model::ModelControl& c) {
  static const std::string labels[] = {"tolerance"};
  // The form is shown again, starting from the stored tolerance, until a positive value is typed;
  // the unit label is the force unit of the current system.
  for (;;) {
    float v = c.tolerance;
    const std::string unit = detail::unit_label(detail::Quantity::force, c.units_code);
    toolkit::value_form(g, "Convergence tolerance", "maximum out of balance force", labels, std::span<float>(&v, 1),
                        c.units_code, std::span<const std::string>(&unit, 1));
    if (v > 0.0f) {
      c.tolerance = v;
      return;
    }
    toolkit::message_box(g, "Tolerance must", "be positive");
  }
}

}  // namespace

bool control_menu(toolkit::Graphics& g, pre_model::ModelControl& c) {
  static const std::string labels[] = {"Main Menu   ", "Summary Out.", "Max # Iters.", "Tolerance   "};
  // Snapshots taken so that Main Menu can report a change. A changed summary setting is not
  // counted, and a value typed back to its old value counts as no change.
  const std::int32_t iterations_before = c.max_iterations;
  const float tolerance_before = c.tolerance;
  for (;;) {
    const toolkit::MenuPick pick = toolkit::menu_of_boxes(g, labels, g.roles.message_outline, g.roles.message_text);
    switch (pick.box) {
      case main_menu:
        return c.max_iterations != iterations_before || c.tolerance != tolerance_before;
      case summary:
        ask_summary_output(g, c);
        break;
      case iterations:
        ask_iterations(g, c);
        break;
      case tolerance:
        ask_tolerance(g, c);
        break;
      default:  // a pick outside the column
        break;
    }
  }
}

// Each label is padded to 17 characters and followed by Yes or No. Entry 12 is the Main Menu line,
// padded to 20 characters.
std::array<std::string, 12> print_option_entries(const std::array<int, 11>& switches) {
  static const char* const labels[] = {"Pile Coord.",     "Structure Prop",  "Pile & Cap Disp", "Out Bal. Forces",
                                       "Soil Forces",     "Pile Forces",     "Pier Displ.",     "Pier Forces",
                                       "Pile Cap Stress", "Brdg Sprg Force", "Interact. Dgrm"};
  std::array<std::string, 12> entries;
  for (std::size_t k = 0; k < 11; ++k) {
    std::string e = labels[k];
    e.resize(17, ' ');
    entries[k] = e + (switches[k] > 0 ? "Yes" : "No ");
  }
  entries[11] = "   Main Menu";
  entries[11].resize(20, ' ');
  return entries;
}

void print_options_menu(toolkit::Graphics& g, pre_model::PrePrintFlags& flags) {
  std::array<int, 11> on{};
  // A positive flag becomes +1 and any other value −1, so a toggle is just a change of sign.
  for (std::size_t k = 0; k < 11; ++k) on[k] = flags[k] > 0 ? 1 : -1;
  for (;;) {
    const std::array<std::string, 12> entries = print_option_entries(on);
    const int k = toolkit::choice_box(g, "Print Options", "Select to Toggle", "", entries);
    // Only pick 12 ends the loop; picks outside 1..11 are ignored. The flags are written back
    // after the loop, so they change only on Main Menu.
    if (k == 12) break;
    if (k >= 1 && k <= 11) on[static_cast<std::size_t>(k - 1)] = -on[static_cast<std::size_t>(k - 1)];
  }
  for (std::size_t k = 0; k < 11; ++k) flags[k] = on[k] > 0 ? 1 : 0;
}

}  // namespace zandor::pre_editors
