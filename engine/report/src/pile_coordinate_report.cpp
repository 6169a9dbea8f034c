/*
 * Prints the pile geometry table and the structure data table through ReportTable. Geometry values
 * are stored column after column, layout.rows values per column. They are printed in blocks of
 * layout.per_block columns, with a blank line between groups of layout.group rows. The structure
 * data table lists every pile node with six 'R' boundary codes and its three coordinates. Both
 * tables end with a blank line, or a page break when the page is full.
 */
#include "zandor/report/pile_coordinate_report.h"

#include <algorithm>
#include <cassert>
#include <string>
#include <vector>

#include "zandor/common/report.h"
#include "zandor/common/report_units.h"

namespace zandor::report {
namespace {

bool metric(model::UnitsOption units) {
  return units == model::UnitsOption::metric_m_kn || units == model::UnitsOption::metric_mm_kn;
}

// A blank line unless the page is full; a full page is broken instead.
void blank_or_break(Report& report) {
  if (!report.keep(1)) report.text("");
}

}  // namespace

void print_pile_geometry(Report& report, model::UnitsOption units, std::span<const double> table,
                         const PileTableLayout& layout) {
  assert(table.size() >= static_cast<std::size_t>(layout.rows) * static_cast<std::size_t>(layout.columns));
  ReportTable out(report, format_lines("(/,' PILE GEOMETRY:',/,5X,'PILE#',T20,'X',T30,'Y')"));
  out.start(4);
  // Style 5 prints a five-digit pile number with 11-column values; any other style prints seven
  // digits with 10-column values.
  const bool short_number = layout.style == 5;
  const std::string layout_text = short_number ? (metric(units) ? "(1X,I5,6(1X,G11.4))" : "(1X,I5,6(1X,F11.3))")
                                               : (metric(units) ? "(1X,I7,2X,6G10.3)" : "(1X,I7,2X,6F10.3)");
  // Clamping to 1 keeps the block loop advancing and the modulus below defined when a layout gives
  // zero or a negative count.
  const int per_block = std::max(layout.per_block, 1);
  const int group = std::max(layout.group, 1);
  for (int first = 0; first < layout.columns; first += per_block) {
    const int last = std::min(first + per_block, layout.columns);
    for (int i = 1; i <= layout.rows; ++i) {
      // With group 3, blank lines go before rows 4, 7, 10 and so on; a group of 1 adds none.
      if (i != 1 && i % group == 1 % group && group > 1) blank_or_break(report);
      std::vector<FieldArg> values{i};
      for (int c = first; c < last; ++c) {
        // Column c, row i comes from c * rows + i - 1; for example, with 5 rows, column 2 row 3 is
        // at 12.
        values.emplace_back(table[static_cast<std::size_t>(c) * static_cast<std::size_t>(layout.rows) +
                                  static_cast<std::size_t>(i - 1)]);
      }
      out.row(layout_text, std::span<const FieldArg>(values));
    }
  }
  blank_or_break(report);
}

void print_structure_data(Report& report, model::UnitsOption units, std::span<const double> coordinates,
                          int piles, int nodes_per_pile, int first_other) {
  // Coordinates hold all n X values, then all Y values, then all Z values.
  const std::size_t n = static_cast<std::size_t>(piles) * static_cast<std::size_t>(nodes_per_pile);
  assert(coordinates.size() >= 3 * n);
  const char* label = common::report_units(units).length;
  ReportTable table(report, format_lines("(/,/,' NODE',3X,'BOUNDARY CONDITION CODES',9X,"
                                         "' NODAL COORDINATES (units are ',A,')',/,"
                                         "' NUMBER',2X,'X    Y    Z',3X,'XX   YY   ZZ',12X,'X',12X,'Y',12X,'Z',/,"
                                         "' *** PILE COORDINATES ***')",
                                         {label}));
  table.start(6);
  // Only kips and inches print fixed three-decimal coordinates; other units use G14.5.
  const char* row = units == model::UnitsOption::kips_inches ? "(I5,6(4X,'R'),3F13.3)" : "(I5,6(4X,'R'),3G14.5)";
  int next = first_other;
  std::size_t at = 0;
  for (int p = 1; p <= piles; ++p) {
    blank_or_break(report);
    for (int k = 1; k <= nodes_per_pile; ++k, ++at) {
      // A pile's first node carries the pile number, and its other nodes are numbered on from
      // first_other. For example, with first_other 4 and three nodes per pile, pile 1 gets 1, 5, 6
      // and pile 2 gets 2, 7, 8.
      const int node = k == 1 ? p : ++next;
      table.row(row, {node, coordinates[at], coordinates[n + at], coordinates[2 * n + at]});
    }
  }
  blank_or_break(report);
}

}  // namespace zandor::report
