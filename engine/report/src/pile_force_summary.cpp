/*
 * Prints one load case's pile force tables and, after all load cases, the final maxima. The
 * per-case tables read the element force table, whose rows run pile by pile with one row per
 * element. For each pile they take the largest-magnitude axial force, shear in two directions and
 * bending moment about two axes, and pass every printed value to `maxima`. Element torques also
 * reach `maxima`, but are never printed here. print_final_maxima prints those maxima in three
 * parts. Each entry is shown in the unit of the per-case table it summarises, as chosen by
 * maximum_unit.
 */
#include "zandor/report/pile_force_summary.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "zandor/common/fortran_format.h"
#include "zandor/common/report_units.h"
#include "zandor/soil/pile_geometry.h"

namespace zandor::report {

namespace {

using model::MaximumEntry;
using model::UnitsOption;


const char* moment_label(UnitsOption u) { return common::report_units(u).moment; }

// `a` is taken by value, so the caller's vector is untouched; this joins two format_lines results
// into one heading.
std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Keeps the first candidate of the largest magnitude, its sign and where.
struct Largest {
  double value = 0.0;
  int at = 0;
  // The comparison is strict, so a tie keeps the earlier candidate. A pile whose values are all
  // zero keeps value 0 at 0. Example: offering -5 at 3, then 5 at 4, leaves -5 at 3.
  void offer(double v, int where) {
    if (std::abs(v) > std::abs(value)) {
      value = v;
      at = where;
    }
  }
};

// "Test 1": a page break when not even one line fits, else a blank line.
void separate(Report& report) {
  if (!report.keep(1)) report.text("");
}

// Joins the load case title and the axial section heading into one list of lines, so the first
// table opens with both.
std::vector<std::string> axial_heading(int load_case, const char* force) {
  return concat(format_lines("(/,' SUMMARY OF PILE FORCES FOR LOAD CASE',I4,':',/,' ',"
                             "'_______________________________',/)",
                             {load_case}),
                format_lines("(' 1.  MAX AXIAL FORCE (in ',A,')',/,' _______________________',/,"
                             "T10,'PILE',T23,'MAX',/,T13,'#',T24,'AF',/)",
                             {force}));
}

std::vector<std::string> shear_heading(int direction, const char* force) {
  return format_lines("(/,' ',I1,'.  MAX SHEAR FORCE AT CAP IN ',I1,' DIRECTION (in ',A,')',/,"
                      "' ______________________________________',/,T10,'PILE',T22,'MAX',/,T13,'#',T21,'SHEAR',/)",
                      {direction, direction, force});
}

std::vector<std::string> moment_heading(int section, int axis, const char* moment) {
  return format_lines("(/,' ',I1,'.  MAX BENDING MOMENT ABOUT ',I1,' AXIS (in ',A,')',/,"
                      "' _________________________________________',/,"
                      "T10,'PILE',T22,'PILE',T36,'AT',/,T13,'#',T21,'NODE',T33,'DEPTH',T43,'MAX',/,"
                      "T29,'BELOW CAP',T43,'MOMENT',/)",
                      {section, axis, moment});
}

// The unit an entry prints in: that of the per-case table it is the largest
// of, by the same factor, so that a row reads beside the tables above it.
// Forces print as computed; moments and the pile torque as the pile force
// tables print them (kip-feet in units option 3); the torsional soil
// resistance as the soil resistance table prints it (kip-inches in option 3);
// head displacements in the length of the displacement tables.
struct PrintedUnit {
  double divisor = 1.0;
  const char* label = "";
};
// The default branch covers the shears, the axial force and the axial and lateral soil forces.
// These print unscaled, with the force label. The torsional soil entry takes its label from the
// computing units of `units`, not from `units` itself.
PrintedUnit maximum_unit(MaximumEntry e, UnitsOption units) {
  const common::ReportUnits& u = common::report_units(units);
  switch (e) {
    case MaximumEntry::moment_2:
    case MaximumEntry::moment_3:
    case MaximumEntry::torsional_force:
      return {u.moment_scale, u.moment_paren};
    case MaximumEntry::torsional_soil:
      return {1.0, common::report_units(common::computing_units(units)).moment_paren};
    case MaximumEntry::head_axial:
    case MaximumEntry::head_x:
    case MaximumEntry::head_y:
      return {1.0, u.length_paren};
    default:
      return {1.0, u.force_paren};
  }
}

}  // namespace

void print_pile_force_summary(Report& report, const analysis::PileForceTable& forces, const model::PileMesh& mesh,
                              int node_offset, int load_case, model::UnitsOption units,
                              model::ResultMaxima& maxima) {
  // Elements per pile, which is one fewer than the nodes. With no elements or no rows there is
  // nothing to print or raise.
  const int per_pile = mesh.nodes_per_pile - 1;
  if (per_pile < 1 || forces.rows < 1) return;
  // Rounds up, so a short last pile still gets a row. Example: 25 rows at 10 per pile gives 3
  // piles, and the third covers rows 20 to 24.
  const int piles = (forces.rows + per_pile - 1) / per_pile;
  auto row_of = [&](int p, int e) { return p * per_pile + e; };
  // Clips a pile's last row to the table, so a short last pile never reads past forces.rows - 1.
  auto last_row = [&](int p) { return std::min(forces.rows, (p + 1) * per_pile) - 1; };

  // Every element's torque, both ends, whatever the print switches.
  for (int p = 0; p < piles; ++p) {
    for (int r = row_of(p, 0); r <= last_row(p); ++r) {
      maxima.raise(MaximumEntry::torsional_force, forces.f(r, 3), load_case, p + 1);
      maxima.raise(MaximumEntry::torsional_force, forces.f(r, 9), load_case, p + 1);
    }
  }

  const common::ReportUnits& u = common::report_units(units);
  {
    // The table is built with the force_title heading, then its heading is replaced by the
    // force_title_lower form before any row is added.
    ReportTable table(report, axial_heading(load_case, u.force_title));
    table.start(11);
    table.set_heading(axial_heading(load_case, u.force_title_lower));
    for (int p = 0; p < piles; ++p) {
      Largest axial;
      for (int r = row_of(p, 0); r <= last_row(p); ++r) axial.offer(forces.f(r, 0), r);
      // Compression prints positive.
      const double value = -axial.value;
      table.row("(1X,I12,1X,G14.5)", {p + 1, value});
      // The maximum receives the sign-flipped value, as printed, so compression also counts
      // positive there.
      maxima.raise(MaximumEntry::axial_force, value, load_case, p + 1);
    }
  }

  const struct {
    int direction;
    int column;
    MaximumEntry entry;
  } shears[] = {{2, 7, MaximumEntry::shear_2}, {3, 8, MaximumEntry::shear_3}};
  for (const auto& s : shears) {
    separate(report);
    ReportTable table(report, shear_heading(s.direction, u.force_title_lower));
    table.start(8);
    for (int p = 0; p < piles; ++p) {
      Largest shear;
      for (int r = row_of(p, 0); r <= last_row(p); ++r) shear.offer(forces.f(r, s.column), r);
      // The shear prints with its sign; only the choice of row goes by magnitude.
      table.row("(1X,I12,1X,G14.5)", {p + 1, shear.value});
      maxima.raise(s.entry, shear.value, load_case, p + 1);
    }
  }

  const bool english = units == UnitsOption::english_mixed;
  // Depth prints fixed-point in the kips-inches and English mixed options and in exponent form
  // otherwise. The moment field is G11.4 either way.
  const char* row_layout = (units == UnitsOption::kips_inches || english) ? "(1X,I12,I12,F12.3,1X,G11.4)"
                                                                          : "(1X,I12,I12,E12.5,1X,G11.4)";
  const struct {
    int section;
    int axis;
    int upper_column;
    int lower_column;
    MaximumEntry entry;
  } moments[] = {{4, 2, 10, 4, MaximumEntry::moment_2}, {5, 3, 11, 5, MaximumEntry::moment_3}};
  for (const auto& m : moments) {
    separate(report);
    ReportTable table(report, moment_heading(m.section, m.axis, moment_label(units)));
    table.start(9);
    for (int p = 0; p < piles; ++p) {
      Largest moment;
      const int last = last_row(p);
      const int elements = last - row_of(p, 0) + 1;
      for (int n = 0; n < elements; ++n) moment.offer(forces.f(row_of(p, n), m.upper_column), n);
      // A full pile offers per_pile + 1 candidates, for nodes 0 to elements. Example: 10 elements
      // give nodes 0 to 10.
      moment.offer(forces.f(last, m.lower_column), elements);
      const int n = moment.at;
      // The head node (n = 0) prints as p + 1; other nodes are numbered from node_offset. Example:
      // node_offset 4, per_pile 10, p = 1, n = 3 gives 4 + 10 + 3 = 17.
      const int node = n == 0 ? p + 1 : node_offset + p * per_pile + n;
      const double depth = soil::pile_node_depth(n, p, mesh);
      table.row(row_layout, {p + 1, node, depth / u.length_scale, moment.value / u.moment_scale});
      // `maxima` gets the unscaled moment; maximum_unit divides it by the same moment_scale when
      // the final table prints it.
      maxima.raise(m.entry, moment.value, load_case, p + 1);
    }
  }
}

void print_final_maxima(Report& report, const model::ResultMaxima& maxima, bool torsional_soil,
                        model::UnitsOption units) {
  // `labels` is indexed by the integer value of MaximumEntry, and rows() casts the same index to
  // the entry. The 13 labels must therefore follow the enum's order.
  static constexpr const char* labels[13] = {
      " Max shear in 2 direction  ", " Max shear in 3 direction  ", " Max moment in 2 direction ",
      " Max moment in 3 direction ", " Max axial force           ", " Max torsional force       ",
      " Max axial soil force      ", " Max lateral in X direction", " Max lateral in Y direction",
      " Max torsional soil force  ", " Max displacement in axial ", " Max displacement in x     ",
      " Max displacement in y     "};
  const std::vector<std::string> heading =
      format_lines("(/,' ',46('*'),/,' ***** Final Maximums for all load cases *****',/,' ',46('*'),/,/,"
                   "10X,'Result Type',17X,'Value      Load     Pile')");
  // Builds one line per entry from first to last inclusive, each with its value divided by the
  // unit divisor and followed by its unit label.
  auto rows = [&](int first, int last) {
    std::vector<std::string> lines;
    for (int e = first; e <= last; ++e) {
      const model::ResultMaximum& m = maxima.entries[static_cast<std::size_t>(e)];
      const PrintedUnit unit = maximum_unit(static_cast<MaximumEntry>(e), units);
      for (auto& l : format_lines("(A29,4X,E12.4,3X,I4,5X,I4,3X,A)",
                                  {labels[e], m.value / unit.divisor, m.load_case, m.pile, unit.label})) {
        lines.push_back(l);
      }
    }
    return lines;
  };
  // A part that does not fit starts a page of its own under the heading.
  auto part = [&](int room, const char* title, int first, int last) {
    if (report.keep(room)) report.text(heading);
    report.text(std::string(title));
    report.text(rows(first, last));
  };
  // Asks for room for the heading and the pile forces part. The heading prints whether or not a
  // page break happened.
  report.keep(13);
  report.text(heading);
  report.text(std::string(" *** Maximum pile forces ***"));
  report.text(rows(0, 5));
  // Row 9, the torsional soil force, is included only when torsional_soil is set; otherwise the
  // part covers rows 6 to 8.
  part(5, " *** Maximum soil forces ***", 6, torsional_soil ? 9 : 8);
  part(4, " *** Maximum pile head displacements ***", 10, 12);
}

}  // namespace zandor::report
