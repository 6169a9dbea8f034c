#pragma once
// The form in which the pre-processor's editors change numeric values: a
// titled dialog with a row per value (label, "=", value), ten rows to a
// page with "back" and "forward" rows for longer lists, and a "Done" button.
// A value picked takes typed text, read at once by parse_real_list into the
// caller's value; there is no cancel.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "zandor/common/units.h"
#include "zandor/toolkit/graphics.h"
#include "zandor/toolkit/menus.h"
#include "zandor/toolkit/text_entry.h"
#include "zandor/toolkit/value_list.h"

namespace zandor::toolkit {

// Shows the form until "Done" is picked. Labels are shown cut or padded to
// 32 characters, values written with 7 significant digits in 15 positions
// (G15.7), whole numbers as integers. An entry from which no value can be read (nothing typed, blanks,
// "5*") leaves the value as it was; `units_option` is the model's, for bar
// sizes ("#8"). With no values the form shows its titles and "Done" only; a
// value beyond the labels given shows a blank label.
//
// Paging, for more than 10 values: the first page holds values 1 to 9 and
// "forward" in row 10; every later page holds "back" in row 1 and the next
// values from row 2, and "forward" in row 10 when more than 9 values remain
// from its first one (so that page holds 8 values). "forward" from the first
// page leads to value 10, from a later page 8 values on; "back" returns.
//
// `units`, when given, holds the unit of each value ("in", "kip", "ksi"; an
// empty text for a count), written beside its cell; the value cells are then
// narrower to make room for them.
void value_form(Graphics& g, std::string_view title1, std::string_view title2, std::span<const std::string> labels,
                std::span<float> values, UnitsOption units_option, std::span<const std::string> units = {});

// The one value of a typed entry, read strictly (read_typed_values): its
// reading is `values` with one value, or `empty` (nothing typed, which says
// nothing), or a refusal, shown in the message box: not a number, more than
// one value, too large for a 4-byte real, or typed past the field's end.
TypedValues typed_entry_value(Graphics& g, const TextEntry& entry, UnitsOption units);

// Where the form puts its cells, for scripts that pick them.
struct ValueFormGeometry {
  CellRect values;  // the value column (all rows)
  CellRect done;    // the "Done" button
  int rows = 0;     // rows on a page: 10 for more than 10 values, else n
  float row_height = 0;
};
ValueFormGeometry value_form_geometry(const Graphics& g, std::size_t n, bool with_units = false);

// A value as its cell shows it: a whole number below 10^7 in magnitude as
// an integer (I11), any other in G15.7; then blanks to 16 characters.
std::string value_cell_text(float value);

}  // namespace zandor::toolkit
