/*
 * Maps a structure type to one of three frame kinds: mast for high masts, wall for retaining and
 * sound walls, and pier otherwise. Under that kind, it forwards set layout, grouping, grading and
 * extra-member requests to the generation routines. It also supplies the element-level pieces used
 * when members are formed. These are column positions for tapering, connector section values, and
 * fixed-end forces for linear and uniform span loads. They also include the member stiffness built
 * on frame_element_matrices and the rotation of local end loads to global.
 */
#include "zandor/fem/frame_members.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>

#include "zandor/common/fortran_format.h"
#include "zandor/fem/frame_element.h"
#include "zandor/generation/member_sets.h"

namespace zandor::fem {

namespace {

using model::StructureType;

generation::FrameKind frame_kind(StructureType kind) {
  if (kind == StructureType::high_mast) return generation::FrameKind::mast;
  if (kind == StructureType::retaining_wall || kind == StructureType::sound_wall) return generation::FrameKind::wall;
  return generation::FrameKind::pier;
}

}  // namespace

model::PropertyLayout property_layout(StructureType kind, int t1, int t2, int extra_sets) {
  return generation::set_layout(frame_kind(kind), t1, t2, extra_sets);
}

int property_group_set(StructureType kind, int t1, int t2, int k) {
  return generation::group_set(frame_kind(kind), t1, t2, k);
}

void set_member_properties(std::span<const model::PropertySet> groups, std::span<model::PropertySet> sets,
                           StructureType kind, bool stiffness_run, int t1, int t2, const model::PropertyLayout& layout,
                           std::span<const double> column_positions) {
  // A stiffness run keeps its existing sets; nothing is regenerated.
  if (stiffness_run) return;
  generation::fill_sets(groups, sets, frame_kind(kind), t1, t2, layout, column_positions);
}

std::vector<int> property_set_groups(StructureType kind, int t1, int t2, const model::PropertyLayout& layout) {
  return generation::set_groups(frame_kind(kind), t1, t2, layout);
}

std::vector<TaperedRun> tapered_runs(StructureType kind, int t1, int t2, std::span<const double> column_positions) {
  return generation::tapered_runs(frame_kind(kind), t1, t2, column_positions);
}

double taper_position(std::span<const double> positions, int j, int count) {
  return generation::taper_position(positions, j, count);
}

std::vector<double> column_set_positions(std::span<const double> z, std::span<const model::FrameMember> members,
                                         int count) {
  std::vector<double> mid(static_cast<std::size_t>(std::max(count, 0)), 0.0);
  std::vector<bool> seen(mid.size(), false);
  // Z is 0 at the cap and negative upward: heights are -Z.
  const auto height = [&z](int node) { return -z[static_cast<std::size_t>(node - 1)]; };
  double base = 0.0;
  double top = 0.0;
  bool any = false;
  for (const model::FrameMember& m : members) {
    const int p = std::abs(m.property);
    // Members outside the column sets, or with a node number outside z, are ignored.
    if (p < 2 || p > count + 1 || m.node_i < 1 || m.node_j < 1 || static_cast<std::size_t>(m.node_i) > z.size() ||
        static_cast<std::size_t>(m.node_j) > z.size()) {
      continue;
    }
    const auto k = static_cast<std::size_t>(p - 2);
    if (seen[k]) continue;  // a later column's or an extra member's
    seen[k] = true;
    const double hi = height(m.node_i);
    const double hj = height(m.node_j);
    mid[k] = 0.5 * (hi + hj);
    // base stays 0 when no set 2 member is found.
    if (p == 2) base = std::min(hi, hj);
    top = any ? std::max(top, std::max(hi, hj)) : std::max(hi, hj);
    any = true;
  }
  std::vector<double> positions(mid.size(), 1.0);
  if (!any || !(top > base)) return {};  // no column to measure: equal steps
  for (std::size_t k = 0; k < mid.size(); ++k) {
    if (seen[k]) positions[k] = (mid[k] - base) / (top - base);
  }
  return positions;
}

void member_section_values(std::span<model::PropertySet> sets, int k0, int count, std::span<const double> positions) {
  generation::grade_sets(sets, k0, count, positions);
}

// Area and I3 are 10000 times the column's; a released connector also gets zero J and I2, keeping
// axial and one bending stiffness. E and G are the column's.
model::PropertySet connector_properties(const model::PropertySet& column, bool released) {
  model::PropertySet p;
  p.a = 10000.0 * column.a;
  p.i3 = 10000.0 * column.i3;
  p.j = released ? 0.0 : 10000.0 * column.j;
  p.i2 = released ? 0.0 : 10000.0 * column.i2;
  p.e = column.e;
  p.g = column.g;
  return p;
}

// Square section of side t: area t squared, and 10000 t cubed over 12 for I3, and for J and I2
// unless released. G comes from E and Poisson's ratio as E / (2 (1 + nu)).
model::PropertySet stiffness_run_connector_properties(double t, double e, double nu, bool released) {
  model::PropertySet p;
  p.a = t * t;
  const double stiff = 10000.0 * t * t * t / 12.0;
  p.i3 = stiff;
  p.j = released ? 0.0 : stiff;
  p.i2 = released ? 0.0 : stiff;
  p.e = e;
  p.g = e / (2.0 + 2.0 * nu);
  return p;
}

int renumber_extra_member(StructureType kind, int m, int t1, int t2) {
  return generation::extra_member_set(frame_kind(kind), m, t1, t2);
}

void fixed_end_forces_linear(std::span<double> q, double a, double b, double c, double d, double length) {
  assert(q.size() >= 12);
  const double l = length;
  q[1] += l * (7.0 * a + 3.0 * b) / 20.0;
  q[7] += l * (3.0 * a + 7.0 * b) / 20.0;
  q[5] += l * l * (a / 20.0 + b / 30.0);
  q[11] -= l * l * (a / 30.0 + b / 20.0);
  q[0] += l * (2.0 * c + d) / 6.0;
  q[6] += l * (c + 2.0 * d) / 6.0;
}

void fixed_end_forces_dir2(std::span<double> q, double w, double length) {
  assert(q.size() >= 12);
  q[1] += w * length / 2.0;
  q[7] += w * length / 2.0;
  q[5] += w * length * length / 12.0;
  q[11] -= w * length * length / 12.0;
}

// Uniform load along local direction 3 has the same magnitudes as direction 2, with shears in
// slots 2 and 8, but its end moments in slots 4 and 10 carry the opposite signs: minus at I, plus
// at J.
void fixed_end_forces_dir3(std::span<double> q, double w, double length) {
  assert(q.size() >= 12);
  q[2] += w * length / 2.0;
  q[8] += w * length / 2.0;
  q[4] -= w * length * length / 12.0;
  q[10] += w * length * length / 12.0;
}

MemberMatrices frame_member_matrices(const Rotation& r, double length, const model::PropertySet& p,
                                     ReleaseCode release) {
  // The pile element's beam: its I2 bends about local axis 3 and its I1 about
  // local axis 2, which are this member's I3 and I2.
  model::MemberValues v;
  v.a = p.a;
  v.j = p.j;
  v.i2 = p.i3;
  v.i1 = p.i2;
  v.e = p.e;
  v.g = p.g;
  MemberMatrices m;
  // A released J end becomes a released upper end: frame_element_matrices then keeps axial and
  // torsion terms but uses only 3 E I / L^3 on the two transverse translations, with no moment
  // terms.
  frame_element_matrices(m.k, 12, m.s8, r, length, v,
                         release == ReleaseCode::released_j ? UpperEnd::released : UpperEnd::fixed);
  return m;
}

// Rotates each 3-vector (forces at I, moments at I, forces at J, moments at J) with the transpose
// of r: global component d sums rot(r, l, d) times local component l.
std::array<double, 12> member_loads_to_global(const Rotation& r, std::span<const double> q) {
  std::array<double, 12> g{};
  for (int group = 0; group < 4; ++group) {
    for (int d = 0; d < 3; ++d) {
      double sum = 0.0;
      for (int l = 0; l < 3; ++l) sum += rot(r, l, d) * q[static_cast<std::size_t>(3 * group + l)];
      g[static_cast<std::size_t>(3 * group + d)] = sum;
    }
  }
  return g;
}

}  // namespace zandor::fem
