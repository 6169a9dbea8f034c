#pragma once
// What one structure generation keeps between its steps, and the node-number
// ranges of the cap grid and the structure on it that loads, springs and
// extra members are classified by.
//
// Node numbers count from 1, as the input file gives them; node n is row
// n - 1 of XYZ and ID.
#include <cstdint>
#include <vector>

namespace zandor::pre_model {

struct StructureTypeFlags;

// The structure the pier parameters describe. A model with no type flag set
// is a pier, as the input file's STRUCTURE section makes it.
enum class StructureKind : std::int32_t { pier = 0, high_mast = 1, retaining_wall = 2, sound_wall = 3 };
StructureKind structure_kind(const StructureTypeFlags& flags);

// The place of a node in the structure; entries re-attached after a layout
// change only move to a node of the same class.
enum class NodeClass : std::int32_t { none = 0, cap_grid = 1, column = 2, beam = 3, cantilever = 4 };

// Last node of each group, in the order the groups are numbered. A beam or
// cantilever without nodes ends where the group before it ended; an absent
// cantilever ends at 0.
struct PierNodeRanges {
  std::int32_t cap_grid_nodes = 0;
  std::vector<std::int32_t> column_last;  // the column's top (its base in stiffness mode)
  std::vector<std::int32_t> beam_last;    // beam k joins column k and k + 1
  std::int32_t left_cantilever_last = 0;
  std::int32_t right_cantilever_last = 0;
};

// Class of node n by the ranges, every bound inclusive.
NodeClass node_class(const PierNodeRanges& ranges, std::int32_t node);

struct GenerationState {
  std::int32_t node_count = 0;
  std::int32_t nodes_before_pier = 0;
  PierNodeRanges ranges;
  std::vector<std::int32_t> column_base;  // first node of each pier column
  std::int32_t removed_cells = 0;  // cells the REMOVE list took from the cap
  std::int32_t connectors = 0;
  std::int32_t ibeam_count = 0;
  std::int32_t extras_appended = 0;
  std::int32_t error = 0;
};

}  // namespace zandor::pre_model
