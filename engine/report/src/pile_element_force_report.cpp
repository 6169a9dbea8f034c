/*
 * Prints pile element end forces from a PileForceTable, with element numbers continuing after the
 * frame members. Each element gets an i-end line, a j-end line and, when nlopt is not 1, a failure
 * ratio line. All of an element's lines go to the table as a single row, so they stay on one page.
 */
#include "zandor/report/pile_element_force_report.h"

#include <string>
#include <vector>

#include "pile_table.h"
#include "zandor/common/fortran_format.h"
#include "zandor/common/report_units.h"

namespace zandor::report {

namespace {

using model::UnitsOption;

std::vector<std::string> heading(UnitsOption u) {
  const char* f = common::report_units(u).force_paren;
  const char* m = common::report_units(u).moment_paren;
  return format_lines("(/,' *** Force Results For Structure ***',/,/,"
                      "' ELEM NODE   LOAD',T25,'FAX',T37,'F22',T45,'F33',T56,'M22',T64,'M33    TORQUE',/,"
                      "'  NO.  NO.   CASE',T23,A,T35,A,T43,A,T53,A,T61,A,2X,A,/,' *** Pile Element Forces ***')",
                      {f, f, f, m, m, m});
}

// One decimal when every value fits 9 columns that way (a negative value
// takes a column for its sign), otherwise the exponent form.
bool fits_one_decimal(const std::array<double, 12>& v) {
  for (double x : v) {
    // F9.1 holds up to 9999999.9 for positive values; a negative value gives one digit to its
    // sign, leaving -999999.9.
    if (x >= 0.0 ? x >= 9999999.95 : x <= -999999.95) return false;
  }
  return true;
}

}  // namespace

void print_pile_element_forces(Report& report, const analysis::PileForceTable& t, const PileVectorLayout& layout,
                               int frame_members, int load_case, int nlopt, UnitsOption units) {
  const std::vector<std::string> base = heading(units);
  ReportTable table(report, base);
  table.start(static_cast<int>(base.size()));
  const int per_pile = layout.nodes_per_pile - 1;
  // Moments are multiplied by the reciprocal of the moment scale, which divides them by it.
  const double m = 1.0 / common::report_units(units).moment_scale;
  const bool metric = units == UnitsOption::metric_m_kn || units == UnitsOption::metric_mm_kn;
  // For example, with 20 frame members, the first pile element is numbered 21.
  int element = frame_members;
  for (int p = 0; p < layout.piles; ++p) {
    begin_pile_rows(table, base, p, 4);
    for (int e = 0; e < per_pile; ++e) {
      const int r = p * per_pile + e;
      ++element;
      const int node_i = pile_node_number(p, e, layout.node_offset, layout.nodes_per_pile);
      const int node_j = pile_node_number(p, e + 1, layout.node_offset, layout.nodes_per_pile);
      // The i-end line uses table columns 6 to 11 and the j-end line columns 0 to 5. Within each
      // end, the scaled moments in columns 10 and 11 (or 4 and 5) come before the scaled column 9
      // (or 3), which prints last under TORQUE.
      std::array<double, 12> printed{t.f(r, 6), t.f(r, 7),  t.f(r, 8), t.f(r, 10) * m, t.f(r, 11) * m, t.f(r, 9) * m,
                                     t.f(r, 0), t.f(r, 1), t.f(r, 2), t.f(r, 4) * m,  t.f(r, 5) * m,  t.f(r, 3) * m};
      // Metric units always use E9.2, and a single value too wide for F9.1 sends the whole element
      // to E9.2.
      const bool fixed = !metric && fits_one_decimal(printed);
      const char* upper = fixed ? "(1X,I4,I5,3X,I3,3X,6(1X,F9.1))" : "(1X,I4,I5,3X,I3,3X,6(1X,E9.2))";
      const char* lower = fixed ? "(5X,I5,3X,I3,3X,6(1X,F9.1))" : "(5X,I5,3X,I3,3X,6(1X,E9.2))";
      std::vector<std::string> lines = format_lines(upper, {element, node_i, load_case, printed[0], printed[1],
                                                            printed[2], printed[3], printed[4], printed[5]});
      for (auto& l : format_lines(lower, {node_j, load_case, printed[6], printed[7], printed[8], printed[9],
                                          printed[10], printed[11]})) {
        lines.push_back(l);
      }
      if (nlopt != 1) {
        // Table column 12 holds the element's failure ratio.
        for (auto& l : format_lines("(' The failure ratio = ',F8.4)", {t.f(r, 12)})) lines.push_back(l);
      }
      table.row(lines);
    }
  }
  // A trailing blank line, unless the page is full and is broken instead.
  if (!report.keep(2)) report.text("");
}

}  // namespace zandor::report
