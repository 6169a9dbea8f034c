#include "zandor/driver/pile_tables.h"

#include "zandor/driver/run_context.h"
#include "zandor/report/pile_coordinate_report.h"

namespace zandor::driver {

void bind_pile_table_writers(RunContext& run, GeometryContext& ctx) {
  ctx.print_pile_geometry = [&run] {
    const PileModel& p = run.pile;
    report::PileTableLayout layout;
    layout.rows = p.piles;
    layout.group = p.piles;
    report::print_pile_geometry(*run.report, run.blocks.control.units, p.plan, layout);
  };
  ctx.print_structure_data = [&run](int nodecount) {
    const PileModel& p = run.pile;
    report::print_structure_data(*run.report, run.blocks.control.units, p.nodes, p.piles, run.blocks.run.nodes_per_pile,
                                 nodecount);
  };
}

}  // namespace zandor::driver
