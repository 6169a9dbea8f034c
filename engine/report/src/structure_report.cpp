/*
 * Writes the structural part of the echo report: the bent summary, the ground elevation line, the
 * node coordinate table with restraint letters, and the equation-number table. Each printer takes
 * a Report and formats lines through Fortran-style edit descriptors. Unit labels and scales come
 * from common::report_units for the chosen units option. Table printers use ReportTable so their
 * headings repeat after a page break, while the summary uses block and keep to hold its lines
 * together. Node numbers are one-based throughout and become array indices only through the local
 * helper.
 */
#include "zandor/report/structure_report.h"

#include <algorithm>
#include <string>
#include <vector>

#include "zandor/model/equations.h"
#include "zandor/common/fortran_format.h"
#include "zandor/common/report.h"
#include "zandor/common/report_units.h"

namespace zandor::report {

namespace {

// Turns a one-based node number into a zero-based index, so node 1 maps to 0. A node of 0 or below
// would wrap to a huge size_t, so callers must pass nodes counted from 1.
std::size_t at(int node) { return static_cast<std::size_t>(node - 1); }

// Boundary code 1 prints as R; every other code, 0 or 2 alike, prints as F.
char code_letter(int code) { return code == 1 ? 'R' : 'F'; }

// The length label for the units option, shared by the summary lines and the ground elevation
// line.
const char* length_label(model::UnitsOption units) { return common::report_units(units).length_spaced; }

}  // namespace

// Any kind other than the three named ones falls to the default pier label.
const char* structure_kind_label(model::StructureType kind) {
  switch (kind) {
    case model::StructureType::high_mast: return "HIGH MAST LIGHTING";
    case model::StructureType::retaining_wall: return "RETAINING WALL";
    case model::StructureType::sound_wall: return "SOUND WALL";
    default: return "PIER STRUCTURE";
  }
}

// The kind as its 18-character field, blank-padded on the right.
namespace {

// resize both pads and truncates. For example, "PIER STRUCTURE" has 14 characters and gains 4
// blanks, while "HIGH MAST LIGHTING" already fills all 18.
std::string kind_field(model::StructureType kind) {
  std::string field = structure_kind_label(kind);
  field.resize(18, ' ');
  return field;
}

}  // namespace

// A stiffness run has no structure, so it prints a notice and returns before reading s. Otherwise
// counts print as elements, one more than the stored nodes, so 4 column nodes show as 5 elements.
void print_bent_summary(Report& report, const model::StructureControl& s, model::UnitsOption units, bool stiffness_run) {
  if (stiffness_run) {
    report.block("( / ' **************** STRUCTURAL SUMMARY *****************' / / / "
                 "' STIFFNESS OF FOUNDATION REQUESTED - NO STRUCTURE EXISTS' / "
                 "' *****************************************************' / )");
    return;
  }
  const double length_scale = common::report_units(units).length_scale;
  const char* label = length_label(units);
  report.block("( / ' **************** STRUCTURAL SUMMARY ******','***********' / / "
               "' TYPE OF STRUCTURE                       = ',A18 / "
               "' NUMBER OF COLUMNS                       = ',I10 / "
               "' NUMBER OF ELEMENTS PER COLUMN           = ',I10 / "
               "' SPACING BETWEEN COLUMNS                 = ',F10.3,A / "
               "' HEIGHT OF THE COLUMNS                   = ',F10.3,A / "
               "' OFFSET FROM PILE CAP TO FIRST COLUMN    = ',F10.3,A / "
               "' NUMBER OF ELEMENTS PER SPAN             = ',I10)",
               {kind_field(s.kind), s.columns, s.column_nodes + 1, s.spacing, label, s.height,
                label, s.offset, label, s.span_nodes + 1});
  // A cantilever length of zero or less means there are no cantilevers, so both cantilever lines
  // are left out.
  if (s.cantilever_length > 0.0) {
    report.block("(' LENGTH OF CANTILIVERS OFF OUTER COLUMNS = ',F10.3,A / "
                 "' NUMBER OF ELEMENTS PER CANTILIVER        = ',I10)",
                 {s.cantilever_length / length_scale, label,
                  s.cantilever_nodes + 1});
  }
  if (s.extra_members > 0) {
    report.block("(' NUMBER OF ADDITIONAL SUPERSTRUCTURE MEM. = ',I10 / "
                 "' NUMBER OF SUPERSTRUCTURE PROPERTIES      = ',I10)",
                 {s.extra_members, s.property_sets});
  }
  // The bearing lines keep room for the line after them as well.
  report.keep(3);
  report.print("(' Number of bearing pad locations specified  =',I5)", {s.bearings});
  if (s.bearings > 0) {
    const double scale = 1.0 / length_scale;
    std::vector<double> spacings;
    // A run of n pads has n - 1 spacings. Entries missing from bearing_spacings print as 0; with 3
    // pads and one stored spacing, the list is that spacing scaled, then 0.
    for (int k = 0; k + 1 < s.bearings; ++k) {
      const auto i = static_cast<std::size_t>(k);
      spacings.push_back(i < s.bearing_spacings.size() ? s.bearing_spacings[i] * scale : 0.0);
    }
    // Holds the offset line, the spacing heading and the first spacing line on one page.
    report.keep(3);
    report.print("(' Offset from the left column to start bearing pads =',G10.3,A)",
                 {s.bearing_offset * scale, label});
    // substr(1) drops the label's first character so the unit follows the heading text directly.
    report.print("(' Spacing between pads ',A)", {std::string_view(label).substr(1)});
    // A single pad has no spacing, so a blank line keeps the layout of the block.
    if (spacings.empty()) {
      report.text("");
    } else {
      // Six values go on each line; by format reversion a seventh spacing starts a new line.
      report.print("(6(1X,G10.3))", {FieldArg(std::span<const double>(spacings))});
    }
  }
  report.block("( / ' *****************************************************' / )");
}

void print_ground_elevation(Report& report, model::UnitsOption units, double elevation) {
  // Units option 3 prints no ground line.
  if (units == model::UnitsOption::english_mixed) return;
  // Kips-inches uses fixed F10.3. The other options use E10.3 with a blank before the label.
  report.block(units == model::UnitsOption::kips_inches ? "( / ' GROUND SURFACE ELEVATION   = ',F10.3,A)"
                                                        : "( / ' GROUND SURFACE ELEVATION   = ',E10.3,1X,A)",
               {elevation, length_label(units)});
}

// Lists only the nodes after the piles, up to parts.nodes. The cap heading is set at the first
// such node when several_piles is true, and the pier heading at cap_nodes + 1. If both fall on one
// node, the pier heading wins because it is assigned second.
void print_structure_coordinates(Report& report, model::UnitsOption units, model::NodeArrays nodes,
                                 const CoordinateParts& parts) {
  // Kips-inches rows print coordinates in fixed F13.3; the other options use G14.5 to cover wider
  // magnitudes.
  const bool row_fixed = units == model::UnitsOption::kips_inches;
  // Each part of the list has its heading, repeated on a new page.
  ReportTable table(report);
  for (int node = parts.piles + 1; node <= parts.nodes; ++node) {
    const char* starts = nullptr;
    if (node == parts.piles + 1 && parts.several_piles) starts = " *** PILE CAP COORDINATES ***";
    if (node == parts.cap_nodes + 1) starts = " *** PIER STRUCTURE COORDINATES ***";
    if (starts) {
      // The heading is set before heading_block, so later page breaks repeat the current part's
      // heading.
      table.set_heading({starts});
      table.heading_block();
    }
    const model::DofCodes& codes = nodes.codes[at(node)];
    const std::size_t i = at(node);
    // The six restraint codes print as single letters in degree-of-freedom order, followed by the
    // x, y and z coordinates.
    const std::initializer_list<FieldArg> values = {
        node, std::string(1, code_letter(codes[0])), std::string(1, code_letter(codes[1])),
        std::string(1, code_letter(codes[2])), std::string(1, code_letter(codes[3])),
        std::string(1, code_letter(codes[4])), std::string(1, code_letter(codes[5])),
        nodes.x[i], nodes.y[i], nodes.z[i]};
    table.row(row_fixed ? "(I5,6(4X,A1),3F13.3)" : "(I5,6(4X,A1),3G14.5)", values);
  }
}

void print_equation_numbers(Report& report, std::span<const model::NodeEquations> equations) {
  ReportTable table(report, format_lines("( / / ' EQUATION NUMBERS' / '    N    X    Y    Z   XX   YY   ZZ' )"));
  table.start(3);
  const int nodecount = static_cast<int>(equations.size());
  for (int node = 1; node <= nodecount; ++node) {
    model::NodeEquations e = equations[at(node)];
    // Each node's equation numbers pass through model::file_equation before printing, so the table
    // shows the file's numbering rather than the internal one.
    for (int& n : e) n = model::file_equation(n);
    table.row("(7I5)", {node, e[0], e[1], e[2], e[3], e[4], e[5]});
  }
}

}  // namespace zandor::report
