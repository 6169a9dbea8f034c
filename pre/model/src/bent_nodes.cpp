/*
 * Places the bent above the pile cap grid (its columns, cap beam, cantilevers or wall stem) and
 * numbers its nodes. gen_bent_nodes runs after the cap grid nodes are made, appending the bent's
 * nodes to xyz with all six freedoms free, and records the column bases, the bearing nodes and the
 * node ranges that node_class reads. Node coordinates come from pier_shape, built on the model's
 * 4-byte values. Bearings are placed on run_pier_shape, built on the lengths the run takes
 * (HeldCells::run_value), so that a tie falls where the run puts it.
 */
#include "zandor/pre_model/bent_nodes.h"

#include <algorithm>
#include <cmath>

#include "zandor/generation/bent.h"
#include "zandor/pre_model/cap_grid.h"
#include "zandor/pre_model/model_data.h"
#include "zandor/pre_model/wall_stem.h"

namespace zandor::pre_model {

namespace {

// A length of the structure line as the run takes it (HeldCells::run_value).
double structure_length(const PreModel& m, int row, int column, float held) {
  // Structure-line columns of row 0 used here: 0 height, 1 column spacing, 2 cantilever length, 3
  // first offset, 4 bearing spacing, 5 first bearing; row 1 holds the bearing distances by index.
  return m.in_full.run_value(ValuePlace::structure_line, row, column, held);
}

// The clamp keeps every index into m.bearings below count - 1, and a negative count reads as 0.
std::int32_t bearing_count(const PreModel& m) {
  // The distances list holds count - 1 entries.
  return std::clamp(m.pier.bearing_count, 0, static_cast<std::int32_t>(m.bearings.size()) + 1);
}

// The x of column 1: the offset of a pier, else the middle of the group.
double first_column_x(const PreModel& m) {
  // A foundation-stiffness run (mode 1) and every wall or mast put column 1 at the middle of the
  // pile group.
  if (structure_kind(m.structure) == StructureKind::pier && m.counts.stiffness_mode != 1) return m.pier.first_offset;
  return pile_group_plan(m).layout().width_x() / 2.0;
}

}  // namespace

StructureKind structure_kind(const StructureTypeFlags& f) {
  if (f.high_mast == 1) return StructureKind::high_mast;
  if (f.retaining_wall == 1) return StructureKind::retaining_wall;
  if (f.sound_wall == 1) return StructureKind::sound_wall;
  return StructureKind::pier;
}

// The ranges ascend: cap grid, column 1, left cantilever, then beam and column by turns, then the
// right cantilever. Example: cap grid 20 and column_last[0] 25 make node 23 a column node.
NodeClass node_class(const PierNodeRanges& r, std::int32_t n) {
  if (n <= r.cap_grid_nodes) return NodeClass::cap_grid;
  if (r.column_last.empty()) return NodeClass::none;
  if (n <= r.column_last[0]) return NodeClass::column;
  if (n <= r.left_cantilever_last) return NodeClass::cantilever;
  for (std::size_t k = 0; k < r.beam_last.size(); ++k) {
    if (n <= r.beam_last[k]) return NodeClass::beam;
    if (n <= r.column_last[k + 1]) return NodeClass::column;
  }
  if (n <= r.right_cantilever_last) return NodeClass::cantilever;
  return NodeClass::none;
}

// Compares distances 1 to n - 2 with the first; two bearings or fewer are always uniform.
bool bearings_uniform(const PreModel& m) {
  const std::int32_t n = bearing_count(m);
  for (std::int32_t k = 1; k + 1 < n; ++k)
    if (m.bearings[static_cast<std::size_t>(k)] != m.bearings[0]) return false;
  return true;
}

// Returns count - 1 spacings: the one S= repeated when uniform, else each distance of row 1.
std::vector<double> bearing_spacings(const PreModel& m) {
  const std::int32_t n = bearing_count(m);
  std::vector<double> s;
  const bool uniform = bearings_uniform(m);
  // As the run takes them (a pad summed onto a node's bound is placed as
  // the run places it).
  for (std::int32_t k = 0; k + 1 < n; ++k)
    s.push_back(uniform ? structure_length(m, 0, 4, m.pier.bearing_spacing)
                        : structure_length(m, 1, k, m.bearings[static_cast<std::size_t>(k)]));
  return s;
}

// Fewer than three bearings go the uniform branch, so the mean never runs on an empty list.
double bearing_mean_spacing(const PreModel& m) {
  if (bearings_uniform(m)) return m.pier.bearing_spacing;
  const std::vector<double> s = bearing_spacings(m);
  double sum = 0.0;
  for (const double v : s) sum += v;
  return sum / static_cast<double>(s.size());
}

// Example: 20 cap nodes, column_nodes 3, beam_nodes 2, cantilever_nodes 1, two columns with
// cantilevers: column_last 25 and 34, left cantilever 27, beam 29, right cantilever 36. A negative
// beam count adds no nodes, and only a pier gets a right cantilever.
PierNodeRanges number_pier_nodes(const PreModel& m, std::int32_t before_pier) {
  const PierParameters& p = m.pier;
  PierNodeRanges r;
  r.cap_grid_nodes = before_pier;
  if (p.columns < 1) return r;
  if (m.counts.stiffness_mode == 1) {
    r.column_last.push_back(before_pier + 1);  // the single load node
    return r;
  }
  // Both the numbering and the shape ask cantilevers_built, so the ranges and the generated nodes
  // agree.
  const bool cantilever = generation::cantilevers_built(p.cantilever_length, p.beam_nodes);
  const std::int32_t column = p.column_nodes + 2;
  const std::int32_t beam = std::max(p.beam_nodes, 0);
  const std::int32_t arm = p.cantilever_nodes + 1;
  std::int32_t end = before_pier + column;
  r.column_last.push_back(end);
  if (cantilever) {
    end += arm;
    r.left_cantilever_last = end;
  }
  for (std::int32_t k = 1; k < p.columns; ++k) {
    end += beam;
    r.beam_last.push_back(end);
    end += column;
    r.column_last.push_back(end);
  }
  if (cantilever && structure_kind(m.structure) == StructureKind::pier) r.right_cantilever_last = end + arm;
  return r;
}

generation::BentShape pier_shape(const PreModel& m) {
  const PierParameters& p = m.pier;
  generation::BentShape shape;
  shape.columns = p.columns;
  shape.column_nodes = p.column_nodes;
  shape.span_nodes = p.beam_nodes;
  shape.cantilever_nodes = p.cantilever_nodes;
  shape.x0 = first_column_x(m);
  shape.y0 = pile_group_plan(m).layout().width_y() / 2.0;
  shape.spacing = p.column_spacing;
  shape.height = p.height;
  // The W typed stays in the model; none is built without a cap beam.
  shape.cantilever_length = generation::cantilevers_built(p.cantilever_length, p.beam_nodes) ? p.cantilever_length : 0.0;
  shape.right_cantilever = structure_kind(m.structure) == StructureKind::pier;
  shape.load_node_only = m.counts.stiffness_mode == 1;
  return shape;
}

// The same shape with each length replaced by its run value; x0 follows the same choice as
// first_column_x.
generation::BentShape run_pier_shape(const PreModel& m) {
  const PierParameters& p = m.pier;
  generation::BentShape shape = pier_shape(m);
  const PileGroupPlan plan = run_pile_group_plan(m);  // the layout views its spacings
  const generation::PileGroupLayout group = plan.layout();
  shape.x0 = structure_kind(m.structure) == StructureKind::pier && m.counts.stiffness_mode != 1
                 ? structure_length(m, 0, 3, p.first_offset)
                 : group.width_x() / 2.0;
  shape.y0 = group.width_y() / 2.0;
  shape.spacing = structure_length(m, 0, 1, p.column_spacing);
  shape.height = structure_length(m, 0, 0, p.height);
  shape.cantilever_length = structure_length(m, 0, 2, p.cantilever_length);
  return shape;
}

void gen_bent_nodes(PreModel& m, GenerationState& st, const std::vector<double>& stem_points) {
  const PierParameters& p = m.pier;
  const bool stiffness = m.counts.stiffness_mode == 1;
  const StructureKind kind = structure_kind(m.structure);
  // Recorded before any node is added, so the ranges start after the cap grid.
  st.nodes_before_pier = st.node_count;
  st.column_base.clear();
  m.bearing_nodes.clear();
  if (p.columns < 1) {
    st.ranges = number_pier_nodes(m, st.node_count);
    return;
  }
  // The wall's COLAY rows are filled before its stem nodes are made from the same points.
  if (kind == StructureKind::retaining_wall) member_node_spacing(m, stem_points);

  generation::BentShape shape = pier_shape(m);
  if (kind == StructureKind::retaining_wall) shape.stem_points = stem_points;
  // Bearings are placed only on a pier outside a stiffness run with at least one pad and a beam
  // count that is not negative.
  const bool bearings = !stiffness && kind == StructureKind::pier && p.bearing_count > 0 && p.beam_nodes >= 0;
  generation::BeamPositions list;
  if (bearings) {
    // The bearings are placed on the lengths the run takes, so that a pad on
    // a node's bound moves the node the run moves.
    const std::vector<double> spacings = bearing_spacings(m);
    const double first_bearing = structure_length(m, 0, 5, p.first_bearing);
    list = generation::place_bearing_nodes(run_pier_shape(m), {bearing_count(m), first_bearing, spacings});
    // Zeroed first, so BPAD slots past the placed bearings hold nothing from an earlier
    // generation.
    std::fill(m.arrays.bpad.data.begin(), m.arrays.bpad.data.end(), 0.0f);
    for (std::size_t k = 0; k < list.x.size() && k < m.arrays.bpad.data.size(); ++k)
      m.arrays.bpad.data[k] = static_cast<float>(list.x[k]);
    shape.beam_positions = list.x;
  }

  const std::int32_t first = st.node_count + 1;
  const generation::BentNodes made = generation::bent_nodes(shape);
  for (const generation::Point3& at : made.points) {
    const std::int32_t node = ++st.node_count;
    m.arrays.xyz(node - 1, 0) = static_cast<float>(at.x);
    m.arrays.xyz(node - 1, 1) = static_cast<float>(at.y);
    m.arrays.xyz(node - 1, 2) = static_cast<float>(at.z);
    for (int d = 0; d < 6; ++d) m.arrays.id(node - 1, d) = 1;
  }
  const auto bases = generation::column_bases(shape, first);
  // A stiffness run keeps only the first base, its single load node.
  st.column_base.assign(bases.begin(), stiffness ? bases.begin() + 1 : bases.end());
  for (const int index : list.assigned) {
    const int at = index < 0 ? -1 : made.beam_node[static_cast<std::size_t>(index)];
    // A bearing with no beam node is recorded as 0; the others become model node numbers counted
    // from the first bent node.
    m.bearing_nodes.push_back(at < 0 ? 0 : first + at);
  }
  st.ranges = number_pier_nodes(m, st.nodes_before_pier);
}

}  // namespace zandor::pre_model
