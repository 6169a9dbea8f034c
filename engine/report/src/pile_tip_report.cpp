/*
 * Prints pile tables that open each pile with the " Pile Number " lines, plus the tip results.
 * These cover the soil resistance at every pile node, the tip spring forces and the tip torques
 * with their total. The displacement vector `u` holds 6 degrees of freedom per node, with nodes
 * numbered pile by pile. A pile's tip is therefore its last node, starting at 6 * (n * p + n - 1).
 * Tip forces are spring stiffness times tip displacement, and the moments are scaled to the
 * printed moment unit.
 */
#include "zandor/report/pile_tip_report.h"

#include <cassert>
#include <string>
#include <vector>

#include "pile_table.h"
#include "zandor/common/fortran_format.h"
#include "zandor/common/report_units.h"
#include "zandor/fem/pile_system.h"

namespace zandor::report {

namespace {

using model::UnitsOption;


std::string soil_title(SoilResistanceTable kind, UnitsOption u) {
  const std::string units = common::report_units(u).soil_resistance;
  // The near and far field form names the springs; the near field form is padded with four
  // trailing spaces.
  if (kind == SoilResistanceTable::near_and_far_field) return "NF+FF SOIL SPRINGS RESISTANCES " + units;
  return "NEAR FIELD SOIL RESISTANCE " + units + "    ";
}

}  // namespace

void print_soil_resistances(Report& report, std::span<const double> r, const PileVectorLayout& layout,
                            int components, bool heads_above_ground, SoilResistanceTable kind, UnitsOption units) {
  assert(components == 3 || components == 4);
  const std::vector<std::string> base =
      format_lines("(/,1X,A,/,T23,'X',T35,'Y',T47,'Z',T57,'Rz')", {soil_title(kind, units)});
  ReportTable table(report, base);
  table.start(6);
  // One F10.3 column per component: X, Y, Z, and Rz when there is torsion.
  const char* row_layout = components == 4 ? "(2X,I9,4(2X,F10.3))" : "(2X,I9,3(2X,F10.3))";
  // `next` runs through `r` across all piles without restarting per pile.
  std::size_t next = 0;
  for (int p = 0; p < layout.piles; ++p) {
    begin_pile_rows(table, base, p, 3);
    for (int node = 0; node < layout.nodes_per_pile; ++node) {
      std::vector<FieldArg> v{pile_node_number(p, node, layout.node_offset, layout.nodes_per_pile)};
      // With heads above ground the head node has no soil spring: it prints zeros and uses no
      // entries. Example: 3 components and 5 nodes use 12 entries per pile.
      const bool above = node == 0 && heads_above_ground;
      for (int c = 0; c < components; ++c) v.emplace_back(above ? 0.0 : r[next + static_cast<std::size_t>(c)]);
      if (!above) next += static_cast<std::size_t>(components);
      table.row(row_layout, v);
    }
  }
}

void print_pile_tip_forces(Report& report, std::span<const double> u, double tstif, double rotation, int itip,
                           const PileVectorLayout& layout, int load_case, UnitsOption units) {
  const char* force = common::report_units(units).force_caps;
  const char* moment = common::report_units(units).moment_caps;
  // Tip option 1 has only the axial spring; otherwise the table has three forces and three
  // moments.
  std::vector<std::string> base =
      itip == 1 ? format_lines("(/,' ------------- Pile Tip SPRING FORCES--------------',/,"
                               "' Forces are in units of ',A,/,' Pile NODE LOAD',5X,'Z')",
                               {force})
                : format_lines("(/,' ------------- Pile Tip SPRING FORCES--------------',/,"
                               "' Forces are in units of ',A,', Moments are in units of ',A,/,"
                               "' Pile NODE LOAD',5X,'Z',11X,'X',11X,'Y',10X,'RZ',10X,'RX',10X,'RY')",
                               {force, moment});
  ReportTable table(report, base);
  table.start(5);
  const int n = layout.nodes_per_pile;
  // Moments are divided by moment_scale to print in the report's moment unit.
  const double m = 1.0 / common::report_units(units).moment_scale;
  for (int p = 0; p < layout.piles; ++p) {
    // Index of the tip node's first degree of freedom. Example: n = 5, p = 2 gives 6 * 14 = 84.
    const std::size_t tip = static_cast<std::size_t>(6 * (n * p + n - 1));
    const int node = pile_node_number(p, n - 1, layout.node_offset, n);
    if (itip == 1) {
      table.row("(1X,I4,1X,I4,1X,I4,1X,F10.3)", {p + 1, node, load_case, tstif * u[tip]});
    } else {
      // The translations use tstif and the rotations the rotation spring, scaled to the printed
      // unit.
      table.row("(1X,I4,1X,I4,1X,I4,6(1X,F10.3))",
                {p + 1, node, load_case, tstif * u[tip], tstif * u[tip + 1], tstif * u[tip + 2],
                 rotation * u[tip + 3] * m, rotation * u[tip + 4] * m, rotation * u[tip + 5] * m});
    }
  }
}

// The pile's tip torsion spring times the tip node's twist displacement, in computing units.
double pile_tip_torque(std::span<const double> u, std::span<const double> tip_springs, int nodes_per_pile, int pile) {
  const int n = nodes_per_pile;
  const auto twist = static_cast<std::size_t>(6 * (n * pile + n - 1) + fem::PileDofOrder::torsion);
  return tip_springs[static_cast<std::size_t>(pile)] * u[twist];
}

void print_pile_tip_torques(Report& report, std::span<const double> u, std::span<const double> tip_springs,
                            std::optional<double> soil_torsion, const PileVectorLayout& layout, int load_case,
                            UnitsOption units) {
  // One torsion spring per pile.
  assert(tip_springs.size() == static_cast<std::size_t>(layout.piles));
  const common::ReportUnits& r = common::report_units(units);
  const double m = 1.0 / r.moment_scale;
  const std::vector<std::string> base =
      format_lines("(/,' ------------- Pile Tip TORQUES --------------',/,"
                   "' Moments are in units of ',A,/,' Pile NODE LOAD',4X,'RZ')",
                   {r.moment_caps});
  ReportTable table(report, base);
  table.start(5);
  const int n = layout.nodes_per_pile;
  // Summed in computing units and scaled once when printed.
  double total = 0.0;
  for (int p = 0; p < layout.piles; ++p) {
    const double torque = pile_tip_torque(u, tip_springs, n, p);
    total += torque;
    table.row("(1X,I4,1X,I4,1X,I4,1X,F10.3)",
              {p + 1, pile_node_number(p, n - 1, layout.node_offset, n), load_case, torque * m});
  }
  std::vector<std::string> lines =
      format_lines("(' TOTAL AT THE TIPS            =',F14.3,1X,A)", {total * m, r.moment_caps});
  // The soil's torsion line prints only when the soil has a torsion component.
  if (soil_torsion) {
    for (auto& l : format_lines("(' TOTAL IN THE SOIL (TORSION)  =',F14.3,1X,A)", {*soil_torsion * m, r.moment_caps}))
      lines.push_back(l);
  }
  table.row(lines);
}

}  // namespace zandor::report
