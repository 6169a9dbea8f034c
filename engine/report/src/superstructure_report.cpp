/*
 * Prints the pier superstructure echo and results: a linear-analysis warning, member connectivity,
 * member property sets, spring stiffness input and spring forces for a load case. Unit words come
 * from common::report_units through two small label structs. The tables use ReportTable with their
 * heading lines formatted once. The property printer first gathers each set's lines, reserves room
 * with keep, and only then writes them, so a set's headings stay with its values.
 */
#include "zandor/report/superstructure_report.h"

#include <string>
#include <vector>

#include "zandor/common/fortran_format.h"
#include "zandor/common/report.h"
#include "zandor/common/report_units.h"

namespace zandor::report {

namespace {

struct Labels {
  const char* area;
  const char* inertia;
  const char* modulus;
};

Labels property_labels(model::UnitsOption units) {
  const common::ReportUnits& u = common::report_units(units);
  return {u.area_spaced, u.inertia_spaced, u.modulus_spaced};
}

// Upper-case force and moment unit words, named once in the spring force heading.
struct ForceLabels {
  const char* force;
  const char* moment;
};

ForceLabels force_labels(model::UnitsOption units) {
  const common::ReportUnits& u = common::report_units(units);
  return {u.force_caps, u.moment_caps};
}

// Divider printed both above and below the pier column heading.
constexpr const char* rule = "-*-*-*-*-*-*-*-*-*-*-*-*-*-*";

}  // namespace

void print_linear_pier_warning(Report& report) {
  report.block("(/,/,' *** WARNING - Pier Columns and Cap are linear ***',/,"
               "' No P-Delta or moment magnification is included in analysis',/,"
               "' Nonlinear should be used for final design',/,/)");
}

void print_member_connectivity(Report& report, std::span<const ConnectivityRow> rows) {
  report.block("(/,/,' *** THREE DIMENSIONAL FRAME ELEMENTS ***')");
  ReportTable table(report, format_lines("(/,/,7X,'PIER MEMBER CONNECTIVITY',/,/,' ELEMENT',8X,'NODES',6X,"
                                         "'MATERIAL',/,'  NUMBER',5X,'I',4X,'J',4X,'K',4X,'NUMBER',/,/)"));
  table.start(8);
  // Each row prints the member number, nodes i and j, a constant 0 in the K column, and the
  // material set.
  for (const auto& r : rows) table.row("(1X,I4,5X,I4,1X,I4,1X,I4,5X,I2)", {r.number, r.node_i, r.node_j, 0, r.set});
}

// Walks sets in one-based order and stacks headings for the set that starts each part. Set 1 is
// the connectors and set 2 the columns, with a taper note when t1 > 0; layout.cap_beam and the set
// after it, a positive cantilever_start, and extra_start follow. Under material options 2 and 3,
// sets from 2 upward are sectioned. Option 2 prints headings and then describe; option 3 prints
// the numeric block and then describe. describe may be empty.
void print_member_properties(Report& report, std::span<const model::PropertySet> sets,
                             const model::PropertyLayout& layout, int t1, int t2, model::UnitsOption units,
                             int material_option, const std::function<void(int set)>& describe) {
  const Labels l = property_labels(units);
  report.block("(/,/,' NUMBER OF MEMBER PROPERTIES =',I4)", {static_cast<int>(sets.size())});
  for (int s = 1; s <= static_cast<int>(sets.size()); ++s) {
    std::vector<std::string> lines;
    // add formats one layout and appends every line it yields, so a slash-separated layout
    // contributes several lines.
    const auto add = [&lines](std::string_view layout_text, std::initializer_list<FieldArg> values = {}) {
      for (auto& line : format_lines(layout_text, values)) lines.push_back(std::move(line));
    };
    if (s == 1) add("(/,' Property for Connector Elements (defaulted)')");
    if (s == 2) {
      lines.push_back(rule);
      add("(' Property for Pier Columns')");
      lines.push_back(rule);
      if (t1 > 0) {
        add("(' The column is tapered.  The next ',I3,' properties are')", {t1});
        add("(' used in the column starting at the base')");
      }
    }
    if (s == layout.cap_beam) add("(' Property for Pier Cap (Beams)')");
    if (s == layout.cap_beam + 1) add("(' Property for Pier Center Beam')");
    // A cantilever_start of 0 means no cantilevers. When the heading does print, the taper note
    // with t2 follows it unconditionally.
    if (layout.cantilever_start > 0 && s == layout.cantilever_start) {
      add("(' Property for Pier Cantilever Ends')");
      add("(' The cantilevers are tapered.  The next ',I3,' properties')", {t2});
      add("(' are used in the cantilevers starting at the column connection')");
    }
    if (s == layout.extra_start) add("(' Property for Pier Extra Members')");
    const bool sectioned = s >= 2 && (material_option == 2 || material_option == 3);
    // For option 2, describe takes the place of the numeric block, and continue skips that block.
    if (sectioned && material_option == 2) {
      // Reserves 13 lines before writing, so the gathered headings do not part from what follows
      // them.
      report.keep(13);
      report.text(lines);
      if (describe) describe(s);
      continue;
    }
    // Set s is stored at index s - 1.
    const model::PropertySet& p = sets[static_cast<std::size_t>(s - 1)];
    add("(/,/,' MEMBER PROPERTY NUMBER ------- =',I4,/,' AXIAL AREA, A ---------------- =',G14.5,A,/,"
        "' TORSIONAL MOMENT OF INERTIA, J =',G14.5,A,/,' MOMENT OF INERTIA, 3 - AXIS -- =',G14.5,A,/,"
        "' MOMENT OF INERTIA, 2 - AXIS -- =',G14.5,A,/,' MODULUS OF ELASTICITY, E ----- =',G14.5,A,/,"
        "' SHEAR MODULUS, G ------------- =',G14.5,A,' (Used for Torsion)')",
        {s, p.a, l.area, p.j, l.inertia, p.i3, l.inertia, p.i2, l.inertia, p.e, l.modulus, p.g, l.modulus});
    report.keep(13);
    report.text(lines);
    if (sectioned && describe) describe(s);
  }
}

void print_spring_input(Report& report, std::span<const fem::BridgeSpring> springs) {
  ReportTable table(report, format_lines("(/,22X,'SPRING STIFFNESS - Must be Positive',/,' NODE',5X,'X',11X,'Y',"
                                         "11X,'Z',10X,'RX',10X,'RY',10X,'RZ')"));
  table.start(3);
  for (const auto& s : springs) {
    // One row per spring: its joint, then six stiffnesses in E11.4.
    table.row("(1X,I4,6(1X,E11.4))", {s.joint, s.k[0], s.k[1], s.k[2], s.k[3], s.k[4], s.k[5]});
  }
}

void print_spring_forces(Report& report, std::span<const fem::SpringForceRow> rows, int load_case,
                         model::UnitsOption units) {
  const ForceLabels l = force_labels(units);
  ReportTable table(report, format_lines("(' ------------- SPRING MEMBER FORCES--------------',/,/,"
                                         "' Forces are in units of ',A,', Moments are in units of ',A,/,"
                                         "' NODE LOAD',5X,'X',11X,'Y',11X,'Z',10X,'RX',10X,'RY',10X,'RZ')",
                                         {l.force, l.moment}));
  table.start(4);
  for (const auto& r : rows) {
    // Every row carries the same load_case beside its joint. Forces and moments share F10.3, with
    // their units named once in the heading.
    table.row("(1X,I4,1X,I4,6(1X,F10.3))", {r.joint, load_case, r.f[0], r.f[1], r.f[2], r.f[3], r.f[4], r.f[5]});
  }
}

}  // namespace zandor::report
