#pragma once
// Generation of the structure above the pile cap from a few parameters: a pier
// (bridge bent: N columns, a cap beam with optional bearing positions,
// cantilevers beyond the outer columns), a high mast, a sound wall, a retaining
// wall whose stem follows its soil layers, or the single load node of a
// foundation-stiffness run; and the member list IBEAM of what was generated,
// with the connectors that tie each column base to the cap grid.
//
// Coordinates: X along the pile rows, Y across them, Z = 0 in the cap plane and
// negative upward (a column of height H ends at Z = -H).
#include <functional>
#include <vector>

#include "zandor/common/diagnostics.h"
#include "zandor/common/input_reader.h"
#include "zandor/deck/structure_deck.h"
#include "zandor/model/run_blocks.h"
#include "zandor/driver/structure_geometry.h"
#include "zandor/fem/wall_pressure.h"
#include "zandor/generation/bent.h"

namespace zandor {
class Report;
}

namespace zandor::driver {

struct BentContext {
  const deck::StructureDeck& deck;  // the structure line and a wall's lines
  ReaderEcho& echo;                 // hears their messages as their values are taken
  DiagnosticSink& sink;
  Report& report;
  model::UnitsOption units = model::UnitsOption::kips_inches;
  bool stiffness_run = false;
  // Passes the retaining wall's member property lines (see GeometryContext).
  std::function<void(int property_sets)> skip_section_lines;
};

struct BentResult {
  int cap_nodes = 0;                       // capnodes: the last cap-grid node
  std::vector<double> bearing_positions;   // X positions in beam order (with bearings)
  std::vector<double> wall_points;         // retaining wall: element end elevations
};

// What the structure line and a retaining wall's input give the generation.
struct BentInput {
  bool no_structure = false;        // N = 0 (or no kind): nothing above the cap
  std::vector<double> wall_points;  // retaining wall: element end elevations
};

// Reads O=, S=, H=, A= from the structure line (the current card) and, for a
// retaining wall, the wall input; checks them (a stop for each fault) and
// forces what the kind implies on `structure` (N = 1 for a mast or a wall, a
// retaining wall's C from its layers; W = 0, with a warning, where no
// cantilever can be generated). Values stay in the input's units.
BentInput read_bent_line(BentContext& ctx, const PileGroupLayout& group, model::StructureControl& structure);

// Appends the structure's nodes after the cap grid (all six codes 1). Converts
// O, S and H to inches in units option 3, sets N = 1 for a stiffness run and
// W = 0 without a cap beam.
BentResult generate_bent_nodes(DiagnosticSink& sink, const PileGroupLayout& group, model::StructureControl& structure,
                               const BentInput& input, bool stiffness_run, model::UnitsOption units, NodeArrays nodes,
                               int& nodecount);

// The three in order: read_bent_line, report::print_bent_summary (when there
// is a structure), generate_bent_nodes.
BentResult generate_bent(BentContext& ctx, const PileGroupLayout& group, model::StructureControl& structure,
                         NodeArrays nodes, int& nodecount);

// The X positions of the cap-beam and cantilever nodes in beam order, with the
// nodes nearest to the bearing pads moved onto them: the left cantilever's
// B2 + 1 nodes from its tip, column 1, the B1 nodes of span 1, column 2, ...,
// column N, the right cantilever's B2 + 1 nodes ending at its tip.
std::vector<double> gen_cap_beam_nodes(const model::StructureControl& structure, double x0);

// The retaining wall's element end elevations (the diagram points of its earth
// pressure without the base point 0).
std::vector<double> gen_column_nodes(const model::RetainingWall& wall, const generation::WallZero& zero);

// The generation's shape of the structure as the bent generation completed
// it (lengths in inches): column 1 at O for a pier, else at the group's
// centre in X; every column at the centre in Y.
generation::BentShape bent_shape(const model::StructureControl& structure, const PileGroupLayout& group,
                                 bool stiffness_run);

// The member part of the grid numbering: connectors from every column base to
// the cap grid (groups of at least two pile rows each way), then the column,
// cantilever and cap-beam members. `cap_nodes` is the last cap-grid node.
struct BentMembers {
  std::vector<Member> ibeam;  // the connectors first
  int connectors = 0;
};
BentMembers list_bent_members(const PileGroupLayout& group, const CapGrid& icap,
                              const model::StructureControl& structure, NodeArrays nodes, int cap_nodes,
                              bool stiffness_run);

// Members reserved for the structure: the generated ones and the extra members.
int member_capacity(const model::StructureControl& structure);

// What the node generation settles in a bent read from its line before it
// lays it out: no cantilevers without a cap beam, one column in a
// foundation-stiffness run.
void settle_bent(model::StructureControl& structure, bool stiffness_run);

}  // namespace zandor::driver
