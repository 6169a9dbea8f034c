#pragma once
// The nodes of the structure above the piles: the pile heads, the pile-cap grid
// and the generated pier, wall or mast, with their degree-of-freedom codes,
// removed cap cells, user boundary codes, the equation numbers numbered from
// the codes (pile heads last) and the node records of the plot file.
//
// Node numbers are the 1-based numbers the report prints and the result files
// carry; node n is entry n - 1 of the node arrays. A removed cap-grid point is
// stored negated in the grid table, which is why node numbers never start at 0.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "zandor/common/diagnostics.h"
#include "zandor/common/input_reader.h"
#include "zandor/deck/structure_deck.h"
#include "zandor/driver/store_budget.h"
#include "zandor/generation/cap_grid.h"
#include "zandor/model/equations.h"
#include "zandor/model/run_blocks.h"
#include "zandor/model/structure_nodes.h"

namespace zandor {
class Report;
class SequentialFile;
}  // namespace zandor

namespace zandor::driver {

// The node arrays are the model's (zandor/model/structure_nodes.h), and so
// are the equation numbers (zandor/model/equations.h).
using model::DofCodes;
using model::EquationNumbers;
using model::NodeArrays;
using model::NodeEquations;

// The plan of the pile group, its missing positions, the cap grid ICAP and a
// frame member of IBEAM are the generation's (zandor/generation/cap_grid.h),
// shared with the pre-processor.
using generation::CapGrid;
using generation::Member;
using generation::MissingPile;
using generation::PileGroupLayout;
using generation::RemoveCell;
using generation::number_grid_nodes;

// Everything read_structure_geometry reads, writes and calls.
struct GeometryContext {
  const deck::StructureDeck& deck;  // the structure line, REMOVE, BOUNDA and a wall's lines
  ReaderEcho& echo;                 // hears their messages as their values are taken
  DiagnosticSink& sink;
  Report& report;
  SequentialFile& plf;
  const model::ControlParameters& control;  // the units option
  const model::PrintFlags& print;
  bool stiffness_run = false;        // CONTROL S=
  double ground_elevation = 0.0;     // top of the first soil layer
  StoreBudget store;                 // the words taken so far and the total (a copy)
  // Report writers of the pile tables (printed with the print switch L); an
  // empty function prints nothing. The node table is given the structure's
  // node count, after which the pile nodes below the heads are numbered.
  std::function<void()> print_pile_geometry;
  std::function<void(int nodecount)> print_structure_data;
  // Passes the member property groups that follow the structure line of a
  // retaining wall: the stem's (two when tapered) and the extra sets.
  std::function<void(int property_sets)> skip_section_lines;
};

// Counts produced for the superstructure driver.
struct GeometryCounts {
  int nodes = 0;          // nodecount
  int piles = 0;          // present piles
  int cap_nodes = 0;      // last node of the cap grid (capnodes)
  int removed_cells = 0;
  int retained_dofs = 0;  // free codes (1) at the pile heads
  int equations = 0;      // NEQ
};

struct StructureGeometry {
  GeometryCounts counts;
  EquationNumbers equations;  // of nodes 1..counts.nodes
  CapGrid icap;
  std::vector<Member> ibeam;
  int connectors = 0;         // connector members at the start of ibeam
  int member_capacity = 0;    // members reserved, extra members included
  bool boundary_read = false;  // a BOUNDA section was applied
};

// Words of the bent's work lists that the numbering of the cap grid takes
// from the store: the wall points and bearing positions (from the structure
// as its line gives it, `given`), the cap grid's node numbers (npx x npy
// piles) and the list of `member_capacity` members.
std::int64_t bent_work_words(const model::StructureControl& given, std::int64_t member_capacity, int npx, int npy);

// Generates, numbers and prints every node of the structure above the piles and
// writes the plot-file records (sizes, structure parameters and dimensions,
// coordinates, equation numbers). Completes `structure` as the bent generation
// does (O, S, H, E, property sets, forced N, C, B1, B2, W). The stages below,
// in the order the report and the plot file need them.
StructureGeometry read_structure_geometry(GeometryContext& ctx, const PileGroupLayout& group,
                                          model::StructureControl& structure, NodeArrays nodes);

// Appends node nodecount + 1 with its coordinates and codes; a node beyond the
// capacity of the node arrays stops the run with the storage message.
int add_structure_node(DiagnosticSink& sink, NodeArrays nodes, int& nodecount, double x, double y, double z,
                       const DofCodes& codes);

// Stores nodes 1..(2NPX-1)(2NPY-1) of generation::cap_grid_points, all six
// codes 1 (a grid larger than the node arrays stops the run with the storage
// message). Returns the present pile count; nodecount becomes the number of
// grid points.
int generate_cap_grid(DiagnosticSink& sink, const PileGroupLayout& group, NodeArrays nodes, int& nodecount);

// The REMOVE section's lines up to a line with cell 0, at most one per cell
// of the grid; a cell outside the grid is skipped with a warning. The lines'
// messages are told to `echo` as they are taken.
std::vector<RemoveCell> remove_cells(std::span<const deck::RemoveLine> lines, ReaderEcho& echo, DiagnosticSink& sink,
                                     const PileGroupLayout& group);

// Takes the cells out of the grid (generation::remove_cap_cells) and gives
// the removed points code 0. Returns the number of cells removed.
int remove_cap_cells(const PileGroupLayout& group, std::span<const RemoveCell> cells, CapGrid& icap,
                     NodeArrays nodes);

// One BOUNDA line: first node, last node, step and the six letters in force.
struct BoundaryLine {
  int first = 0;
  int last = 0;
  int step = 0;
  std::array<char, 6> letters{};
};

// The BOUNDA section's lines (at most max_lines) up to a line whose first
// node is 0: first node, last node, step, then F= six letters R (free) or F
// (fixed); a line without F= uses the letters of the line before. A line
// naming nodes outside 1..nodecount gets a warning (those nodes are skipped
// when applied). The lines' messages are told to `echo` as they are taken.
std::vector<BoundaryLine> boundary_codes(std::span<const deck::BoundaryLine> lines, ReaderEcho& echo,
                                         DiagnosticSink& sink, int max_lines, int nodecount);

// Numbers the equations of nodes 1..nodecount from their codes (1 free: an
// equation; 0 fixed: none): the structure above the cap first, then the cap
// grid across its shorter side, the pile heads last, pile 1 last of all.
struct EquationNumbering {
  int nodecount = 0;
  int piles = 0;
  int columns = 0;  // N
  bool stiffness_run = false;
  bool boundary_read = false;
};

// A node that takes the equations of another in place of its own (node 0:
// none). On a single pile the head (node 1) takes those of the one column's
// base (node 2); in a single-pile stiffness run the load node takes the
// head's.
struct SharedEquations {
  int node = 0;
  int from = 0;
};
SharedEquations shared_equations(const PileGroupLayout& group, const CapGrid& icap, const EquationNumbering& what);

// Sets the codes the lines name: R free, F fixed, other letters leave a code.
// The node of `shared` keeps its codes: its equations are another node's, so
// codes given to it would change nothing but the count of the pile heads'
// equations; each line naming it gets a warning.
void apply_boundary_codes(std::span<const BoundaryLine> lines, NodeArrays nodes, int nodecount,
                          SharedEquations shared, DiagnosticSink& sink);
struct NumberedEquations {
  EquationNumbers nodes;  // node n at entry n - 1
  int neq = 0;            // NEQ
};
NumberedEquations number_equations(const PileGroupLayout& group, const CapGrid& icap,
                                   std::span<const DofCodes> codes, const EquationNumbering& what);

// Free codes (1) at the pile heads 1..piles.
int count_retained_dofs(std::span<const DofCodes> codes, int piles);

// The report writers (report/structure_report.h) and the plot-file writers
// (report/plot_records.h) of these nodes live in the report library.

}  // namespace zandor::driver
