/*
 * Builds the node geometry of a structure over a pile group and numbers its equations.
 * read_structure_geometry fixes the order: it clears the node arrays, generates the cap grid and
 * then the bent, checks the work lists against the store, applies REMOVE cells before listing the
 * bent members, and applies BOUNDA codes. Only after that does it count retained pile freedoms and
 * number equations, so each step sees the codes earlier steps left. Nodes are numbered from one
 * and stored at index node - 1, and a code of 1 gives that freedom an equation. One node may share
 * another's equations instead of taking its own, as chosen by shared_equations.
 */
#include "zandor/driver/structure_geometry.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "zandor/common/fortran_format.h"
#include "zandor/deck/structure_domains.h"
#include "zandor/driver/held_values.h"
#include "zandor/common/record_file.h"
#include "zandor/common/diagnostics.h"
#include "zandor/common/report.h"
#include "zandor/driver/bent.h"
#include "zandor/model/equations.h"
#include "zandor/report/plot_records.h"
#include "zandor/report/structure_report.h"

namespace zandor::driver {

namespace {

// Converts a one-based node number to its array index, so node 1 is element 0.
std::size_t at(int node) { return static_cast<std::size_t>(node - 1); }

// The caller in this file only tests the result for null, which happens for none.
const char* structure_header(model::StructureType kind) {
  switch (kind) {
    case model::StructureType::pier: return "STRUCT";
    case model::StructureType::retaining_wall: return "RETAIN";
    case model::StructureType::sound_wall: return "SOUND ";
    case model::StructureType::high_mast: return "MAST  ";
    case model::StructureType::none: break;
  }
  return nullptr;
}

}  // namespace

namespace {

[[noreturn]] void node_storage_exceeded(DiagnosticSink& sink, int required, int available) {
  const auto lines = format_lines(
      "(/,' *** ERROR - NOT ENOUGH NODE STORAGE FOR THE STRUCTURE',/,"
      "' NODES REQUIRED  = ',I8,/,' NODES AVAILABLE = ',I8,/)",
      {required, available});
  sink.stop(lines);
}

}  // namespace

int add_structure_node(DiagnosticSink& sink, NodeArrays nodes, int& nodecount, double x, double y, double z,
                       const DofCodes& codes) {
  // Checked before writing: the node goes at index nodecount, and the count after the increment is
  // its one-based number, so the first node added is 1.
  if (nodecount >= nodes.capacity()) node_storage_exceeded(sink, nodecount + 1, nodes.capacity());
  const auto i = static_cast<std::size_t>(nodecount);
  nodes.x[i] = x;
  nodes.y[i] = y;
  nodes.z[i] = z;
  nodes.codes[i] = codes;
  return ++nodecount;
}

int generate_cap_grid(DiagnosticSink& sink, const PileGroupLayout& g, NodeArrays nodes, int& nodecount) {
  sink.note({" USING GRID GENERATION "}, Shown::screen_only);
  // Pile positions with a point between each pair: npx 3 by npy 2 gives 5 × 3 = 15 points, all
  // checked against capacity before any is added.
  const int grid_points = (2 * g.npx - 1) * (2 * g.npy - 1);
  if (grid_points > nodes.capacity()) node_storage_exceeded(sink, grid_points, nodes.capacity());
  // Every cap node has its rotation about Z: the cap shell carries a torque
  // at any of its nodes into the cell, so one given there reaches the piles.
  const DofCodes node_codes{1, 1, 1, 1, 1, 1};
  // The grid always starts the node list, so any nodes counted before are dropped.
  nodecount = 0;
  for (const generation::Point3& p : generation::cap_grid_points(g)) {
    add_structure_node(sink, nodes, nodecount, p.x, p.y, p.z, node_codes);
  }
  return g.present_piles();
}

std::vector<RemoveCell> remove_cells(std::span<const deck::RemoveLine> lines, ReaderEcho& echo, DiagnosticSink& sink,
                                     const PileGroupLayout& g) {
  const HeldValues take(echo);
  std::vector<RemoveCell> cells;
  // An npx by npy group has (npx - 1)(npy - 1) cells, so no more lines are read than that; an i of
  // 0 ends the list early.
  const int max_lines = std::max(0, (g.npx - 1) * (g.npy - 1));
  for (int line = 0; line < max_lines && line < static_cast<int>(lines.size()); ++line) {
    take.card(lines[static_cast<std::size_t>(line)].card);
    std::array<int, 2> cell{0, 0};
    take.ints(lines[static_cast<std::size_t>(line)].cell, cell);
    const int i = cell[0];
    const int j = cell[1];
    if (i == 0) break;
    if (!generation::cap_cell_exists(g, i, j)) {
      generation::removed_cell_outside(i, j).warn(sink);
      continue;
    }
    cells.push_back({i, j});
  }
  return cells;
}

int remove_cap_cells(const PileGroupLayout& g, std::span<const RemoveCell> cells, CapGrid& icap, NodeArrays nodes) {
  const int removed = generation::remove_cap_cells(g, cells, icap);
  for (const int n : icap.node) {
    // A negative entry marks a node of a removed cell by its negated number; all six of its codes
    // are cleared so it takes no equation.
    if (n < 0) nodes.codes[at(-n)] = DofCodes{0, 0, 0, 0, 0, 0};
  }
  return removed;
}

std::vector<BoundaryLine> boundary_codes(std::span<const deck::BoundaryLine> given, ReaderEcho& echo,
                                         DiagnosticSink& sink, int max_lines, int nodecount) {
  const HeldValues take(echo);
  std::vector<BoundaryLine> lines;
  // The letters persist from line to line; before the first F= they set nothing.
  std::array<std::string, 6> letters{" ", " ", " ", " ", " ", " "};
  for (int line = 0; line < max_lines && line < static_cast<int>(given.size()); ++line) {
    take.card(given[static_cast<std::size_t>(line)].card);
    std::array<int, 3> range{0, 0, 0};
    take.ints(given[static_cast<std::size_t>(line)].range, range);
    if (range[0] == 0) break;
    take.words(given[static_cast<std::size_t>(line)].f, letters);
    // Only lines that gave F= are checked; other lines use the letters carried from the last F=.
    if (given[static_cast<std::size_t>(line)].f.value)
      if (auto stop = deck::boundary_code_stop(range, letters)) stop->stop(sink);
    // An out-of-range line is still kept after the warning, and apply_boundary_codes skips the
    // nodes outside 1 to nodecount.
    if (range[0] < 1 || std::max(range[1], range[0]) > nodecount) {
      sink.warning(message_lines("(' *** Warning - BOUNDA line',3I7,' names nodes outside 1 to',I6,"
                                "' - they are skipped')",
                                {range[0], range[1], range[2], nodecount}));
    }
    BoundaryLine b{range[0], range[1], range[2], {}};
    // Only the first letter of each word is kept; an empty word becomes a blank, which changes no
    // code.
    for (std::size_t d = 0; d < 6; ++d) b.letters[d] = letters[d].empty() ? ' ' : letters[d][0];
    lines.push_back(b);
  }
  return lines;
}

void apply_boundary_codes(std::span<const BoundaryLine> lines, NodeArrays nodes, int nodecount,
                          SharedEquations shared, DiagnosticSink& sink) {
  for (const BoundaryLine& line : lines) {
    const long long first = line.first;
    const long long last = std::max<long long>(line.last, first);
    const long long step = std::max(line.step, 1);
    long long node = first;
    // Steps forward to the first node at or above 1 in the sequence: first -3 with step 2 adds (1
    // + 3 + 1) / 2 * 2 = 4, giving node 1.
    if (node < 1) node += (1 - node + step - 1) / step * step;
    for (const long long end = std::min<long long>(last, nodecount); node <= end; node += step) {
      // The node that takes another's equations keeps its own codes, and the line goes on to the
      // next node.
      if (node == shared.node) {
        sink.warning(message_lines("(' *** Warning - BOUNDA line',3I7,' can not change the codes of node',I6,/,"
                                  "' It takes the equations of node',I6,' - its codes are left as they were')",
                                  {line.first, line.last, line.step, shared.node, shared.from}));
        continue;
      }
      DofCodes& codes = nodes.codes[at(static_cast<int>(node))];
      for (std::size_t d = 0; d < 6; ++d) {
        // R gives the freedom an equation and F removes it; any other letter leaves the code as it
        // was.
        if (line.letters[d] == 'R') codes[d] = 1;
        if (line.letters[d] == 'F') codes[d] = 0;
      }
    }
  }
}

NumberedEquations number_equations(const PileGroupLayout& g, const CapGrid& icap, std::span<const DofCodes> codes,
                                   const EquationNumbering& what) {
  NumberedEquations out;
  EquationNumbers& eq = out.nodes;
  const NodeEquations none{model::no_equation, model::no_equation, model::no_equation,
                           model::no_equation, model::no_equation, model::no_equation};
  eq.assign(static_cast<std::size_t>(what.nodecount), none);
  int& neq = out.neq;
  const auto number = [&](int node) {
    // Each freedom with code 1 takes the current neq and advances it; the others get no_equation.
    for (std::size_t d = 0; d < 6; ++d) eq[at(node)][d] = codes[at(node)][d] == 1 ? neq++ : model::no_equation;
  };
  const int grid_nodes = icap.rows * icap.cols;
  const SharedEquations shared = shared_equations(g, icap, what);

  // Numbering runs backward: nodes past the grid from the highest down, then grid points that are
  // not piles, then piles from the highest down, so pile 1 takes the last numbers. The load node
  // sharing node 1's equations is skipped and filled in at the end.
  for (int node = what.nodecount; node > grid_nodes; --node) {
    if (node == shared.node && shared.from == 1) continue;
    number(node);
  }
  // Across the shorter side of the grid, to keep the profile narrow.
  const auto grid_point = [&](int r, int c) {
    const int node = std::abs(icap.at(r, c));
    // Pile nodes are left for the pile loop; abs reads a removed point's node number through its
    // negative mark.
    if (node > what.piles) number(node);
  };
  // With 5 rows and 3 columns the outer loop walks rows and the inner loop the 3 columns, so
  // neighbouring numbers stay within a short row.
  if (icap.cols <= icap.rows) {
    for (int r = icap.rows - 1; r >= 0; --r) {
      for (int c = icap.cols - 1; c >= 0; --c) grid_point(r, c);
    }
  } else {
    for (int c = icap.cols - 1; c >= 0; --c) {
      for (int r = icap.rows - 1; r >= 0; --r) grid_point(r, c);
    }
  }
  for (int pile = what.piles; pile >= 1; --pile) number(pile);

  if (shared.node > 0 && shared.from == 1) {
    // The load node copies node 1's equations, the last ones numbered.
    eq[at(shared.node)] = eq[at(1)];
  } else if (shared.node == 1) {
    // The pile head shares the column base's equations; its own were the last.
    const auto own = std::count_if(eq[0].begin(), eq[0].end(), [](int e) { return e != model::no_equation; });
    neq -= static_cast<int>(own);
    // Node 1 then takes the equations of shared.from, so no numbers are left unused.
    eq[0] = eq[at(shared.from)];
  }
  return out;
}

SharedEquations shared_equations(const PileGroupLayout& g, const CapGrid& icap, const EquationNumbering& what) {
  const int grid_nodes = icap.rows * icap.cols;
  // Sharing arises only when the group has a single pile position.
  if (g.positions() != 1) return {};
  // A single-pile stiffness run loads the pile head through the load node,
  // which shares the head's equations instead of having its own.
  if (what.stiffness_run) return what.nodecount > grid_nodes ? SharedEquations{grid_nodes + 1, 1} : SharedEquations{};
  // With one column, node 1 takes the equations of node 2.
  if (what.columns == 1 && what.nodecount >= 2) return {1, 2};
  return {};
}

int count_retained_dofs(std::span<const DofCodes> codes, int piles) {
  int count = 0;
  for (int node = 1; node <= piles; ++node) {
    const DofCodes& c = codes[at(node)];
    // Only pile nodes 1 to piles are counted, one for each freedom whose code is 1.
    count += static_cast<int>(std::count(c.begin(), c.end(), 1));
  }
  return count;
}

std::int64_t bent_work_words(const model::StructureControl& given, std::int64_t member_capacity, int npx, int npy) {
  std::int64_t words = 0;
  // A retaining wall adds 12 words per column node plus 24: 10 column nodes give 144.
  if (given.kind == model::StructureType::retaining_wall) words += 12LL * given.column_nodes + 24;
  if (given.bearings > 0) {
    words += static_cast<std::int64_t>(given.columns - 1) * (given.span_nodes + 1) + 3 + 2LL * given.cantilever_nodes;
  }
  // Half a word per grid point, rounded up: npx 3 by npy 2 gives (15 + 1) / 2 = 8.
  const std::int64_t grid_words = ((2LL * npx - 1) * (2LL * npy - 1) + 1) / 2;
  return words + grid_words + 3 * member_capacity;
}

StructureGeometry read_structure_geometry(GeometryContext& ctx, const PileGroupLayout& group,
                                          model::StructureControl& structure, NodeArrays nodes) {
  DiagnosticSink& sink = ctx.sink;
  Report& report = ctx.report;
  const model::UnitsOption units = ctx.control.units;
  StructureGeometry out;

  if (!ctx.stiffness_run && structure.kind == model::StructureType::pier) {
    // Checked only for a pier outside a stiffness run.
    if (const auto stop = deck::single_pile_columns_stop(group.positions(), structure.columns)) stop->stop(sink);
  }

  // Cleared to the full capacity, so nodes never generated have zero coordinates and no retained
  // freedoms.
  std::fill(nodes.x.begin(), nodes.x.end(), 0.0);
  std::fill(nodes.y.begin(), nodes.y.end(), 0.0);
  std::fill(nodes.z.begin(), nodes.z.end(), 0.0);
  std::fill(nodes.codes.begin(), nodes.codes.end(), DofCodes{0, 0, 0, 0, 0, 0});

  GeometryCounts& counts = out.counts;
  counts.piles = generate_cap_grid(sink, group, nodes, counts.nodes);

  const model::StructureControl given = structure;  // as its line gave it, for the work lists

  BentContext bent{ctx.deck, ctx.echo, sink, report, units, ctx.stiffness_run, ctx.skip_section_lines};
  const BentResult generated = generate_bent(bent, group, structure, nodes, counts.nodes);
  counts.cap_nodes = generated.cap_nodes;

  if (group.npx > 0) {
    out.member_capacity = member_capacity(structure);
    // The run charged the work lists with its other arrays made later (and
    // the results of its load cases): they are checked against the store as
    // the arrays made so far leave it.
    const long long need = ctx.store.next_free() - ctx.store.ahead() +
                           bent_work_words(given, out.member_capacity, group.npx, group.npy);
    // With next_free 5001, ahead 1000 and 600 work words, need is 4601, compared with the store's
    // total words.
    if (need > ctx.store.total_words()) {
      std::vector<std::string> lines = format_lines(
          "(' *** ERROR - STORAGE EXCEEDED ',I8,' REQUIRED IN INPUT',' ***',/,/)", {static_cast<long>(need)});
      // With the words of the whole run, which were charged before.
      lines.insert(lines.begin() + 1, store_size_line(std::max<std::int64_t>(need, ctx.store.next_free() - 1)));
      sink.stop(std::move(lines));
    }
    // icap is filled only here, so with npx of 0 the removal and numbering steps use the grid as
    // StructureGeometry left it.
    out.icap = number_grid_nodes(group);
  }

  counts.removed_cells = 0;
  if (ctx.deck.remove) {
    const auto cells = remove_cells(*ctx.deck.remove, ctx.echo, sink, group);
    // The removal also clears the codes of removed nodes, so the BOUNDA lines below may still set
    // them.
    counts.removed_cells = remove_cap_cells(group, cells, out.icap, nodes);
  }

  // The connectors after the removal, so none ends on a removed grid point.
  if (group.npx > 0) {
    BentMembers members = list_bent_members(group, out.icap, structure, nodes, counts.cap_nodes,
                                            ctx.stiffness_run);
    // member_capacity also sized the work words checked above, so the member list must stay within
    // it.
    assert(static_cast<int>(members.ibeam.size()) <= out.member_capacity);
    out.ibeam = std::move(members.ibeam);
    out.connectors = members.connectors;
  }

  report::write_structure_records(ctx.plf, structure, counts.nodes, nodes.capacity(), units);

  // A nonzero coordinates print option lists pile geometry, ground elevation and structure data
  // here, and coordinates after the boundary codes.
  const bool list = ctx.print.coordinates != 0;
  if (list) {
    if (ctx.print_pile_geometry) ctx.print_pile_geometry();
    report::print_ground_elevation(report, units, ctx.ground_elevation);
    if (ctx.print_structure_data) ctx.print_structure_data(counts.nodes);
  }

  EquationNumbering what;
  what.nodecount = counts.nodes;
  what.piles = counts.piles;
  what.columns = structure.columns;
  what.stiffness_run = ctx.stiffness_run;
  if (ctx.deck.boundary) {
    // No more BOUNDA lines are read than the node capacity.
    const auto lines = boundary_codes(*ctx.deck.boundary, ctx.echo, sink, nodes.capacity(), counts.nodes);
    // Sharing is found from the same layout, grid and counts number_equations uses, so the node
    // left unchanged is the one that will take another's equations.
    apply_boundary_codes(lines, nodes, counts.nodes, shared_equations(group, out.icap, what), sink);
    out.boundary_read = true;
  }

  // The structure line found again, as the geometry's last reading.
  if (!ctx.stiffness_run && structure_header(structure.kind) && ctx.deck.line) {
    HeldValues(ctx.echo).card(ctx.deck.line->card);
  }

  // Counted after the BOUNDA codes, so their R and F changes are included.
  counts.retained_dofs = count_retained_dofs(nodes.codes, counts.piles);
  if (list) {
    report::print_structure_coordinates(report, units, nodes,
                                        {counts.piles, counts.cap_nodes, counts.nodes, group.positions() > 1});
  }
  report::write_coordinate_records(ctx.plf, nodes.x, nodes.y, nodes.z, counts.nodes);

  what.boundary_read = out.boundary_read;
  NumberedEquations numbered = number_equations(group, out.icap, nodes.codes, what);
  counts.equations = numbered.neq;
  out.equations = std::move(numbered.nodes);
  // Equation numbers are printed only when BOUNDA lines were read, but they are always written to
  // the plot records.
  if (out.boundary_read) report::print_equation_numbers(report, out.equations);
  report::write_equation_records(ctx.plf, out.equations);
  return out;
}

}  // namespace zandor::driver
