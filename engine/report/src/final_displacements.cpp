/*
 * Gathers each node's six displacements from the solution vector through its equation numbers and
 * writes them to the plf file for every node. When asked, it also prints the cap and pier nodes as
 * a table on the report. Pile-head nodes reach the file but never the table, and the cap and pier
 * headings are inserted where the node numbering crosses into those parts.
 */
#include "zandor/report/final_displacements.h"

#include <ostream>
#include <string>
#include <vector>

#include "zandor/common/fortran_format.h"
#include "zandor/common/load_case_records.h"

namespace zandor::report {

void write_displacements(SequentialFile& plf, Report& report, std::ostream& screen, std::span<const double> x,
                         std::span<const model::NodeEquations> equations, const StructureNodeRanges& nodes,
                         bool print_table, model::UnitsOption units) {
  if (print_table) screen << "\n *** PRINT OF FINAL DISPLACEMENTS ***\n\n" << std::flush;
  // Kips-inches rows use fixed F10.4; every other units option prints the six values in E10.3.
  const char* row_layout =
      units == model::UnitsOption::kips_inches ? "(2X,I9,6(1X,F10.4))" : "(2X,I9,6(1X,E10.3))";
  ReportTable table(report);
  for (int node = 1; node <= nodes.last_node; ++node) {
    NodeValues d{};
    const model::NodeEquations& eq = equations[static_cast<std::size_t>(node - 1)];
    for (std::size_t k = 0; k < 6; ++k) {
      // A negative equation number, or one beyond the end of x, leaves that component at zero.
      if (eq[k] >= 0 && static_cast<std::size_t>(eq[k]) < x.size()) d[k] = x[static_cast<std::size_t>(eq[k])];
    }
    // Every node 1 .. last_node is written, whether or not the table is printed, so the file holds
    // one record per node in node order.
    write_node_values(plf, std::span<const NodeValues>(&d, 1));
    if (node <= nodes.pile_heads || !print_table) continue;
    if (node == nodes.cap_last + 1) {
      table.set_heading({" *** PIER NODES *****"});
      table.heading_block();
    }
    // The rest-of-cap heading comes only for a grid of two or more positions; with one position
    // those nodes print without a heading of their own.
    if (node == nodes.pile_heads + 1 && nodes.grid_positions >= 2) {
      table.set_heading({" *** REST OF PILE CAP *****"});
      table.heading_block();
    }
    table.row(row_layout, {node, d[0], d[1], d[2], d[3], d[4], d[5]});
  }
}

}  // namespace zandor::report
