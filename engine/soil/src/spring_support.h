#pragma once
// What the spring files share inside the library: node values of the pile
// segment tables, node depths, the axial rest threshold and the segment of
// the pile tip.
#include <cstddef>
#include <span>

#include "zandor/soil/node_soil.h"
#include "zandor/soil/soil_springs.h"

namespace zandor::soil::detail {

inline std::size_t ix(int i) { return static_cast<std::size_t>(i); }

// A per-segment pile property at pile node j.
inline double node_value(const SoilSpringModel& m, std::span<const double> per_segment, int node) {
  return pile_node_property(node, per_segment, m.segments.element_segments, m.segments.length);
}

// Plain depth below the ground of node j of pile p.
inline double node_depth(const SoilSpringModel& m, int pile, int node) {
  const int rows = m.layout.piles * m.layout.nodes_per_pile;
  const int row = pile * m.layout.nodes_per_pile + node;
  return m.node_coordinates[ix(row + 2 * rows)] - m.layout.heads_above_ground;
}

// The axial displacement (along the pile axis) up to which a node counts as
// at rest: 1.0E-8 inch in the run's length unit. The springs give no axial
// or tip force there, and the secant update keeps the initial stiffness.
inline double axial_rest(const SoilSpringModel& m) { return 1.0E-8 / m.length_unit_in_inches; }

// The segment (from 0) of the last pile element, which gives the tip values.
inline int tip_segment(const SoilSpringModel& m) {
  return m.segments.element_segments[ix(m.layout.nodes_per_pile - 2)] - 1;
}

}  // namespace zandor::soil::detail
