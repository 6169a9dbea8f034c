/*
 * Binds the geometry context's two printing callbacks to lambdas that hold the report, pile model
 * and run blocks by reference, so all three must outlive every call made through the context.
 */
#include "zandor/driver/pile_tables.h"

#include "zandor/common/report.h"
#include "zandor/report/pile_coordinate_report.h"

namespace zandor::driver {

void bind_pile_table_writers(Report& report, const PileModel& pile, const model::RunBlocks& blocks,
                             GeometryContext& ctx) {
  ctx.print_pile_geometry = [&report, &pile, &blocks] {
    report::PileTableLayout layout;
    layout.rows = pile.piles;
    layout.group = pile.piles;
    report::print_pile_geometry(report, blocks.control.units, pile.plan, layout);
  };
  // The node count comes from the caller at print time, not from the pile model.
  ctx.print_structure_data = [&report, &pile, &blocks](int nodecount) {
    report::print_structure_data(report, blocks.control.units, pile.nodes, pile.piles, blocks.run.nodes_per_pile,
                                 nodecount);
  };
}

}  // namespace zandor::driver
