#pragma once
// The property sets of the superstructure's frame members and the numbering
// of those sets for each kind of structure.
#include <vector>

#include "zandor/generation/member_sets.h"
#include "zandor/model/run_blocks.h"

namespace zandor::model {

// One property set and the set numbering: generation/ lays them out for
// both programs.
using PropertySet = generation::SetValues;
using PropertyLayout = generation::SetLayout;

// The frame members of the structure (the member table): node I, node J
// (1-based) and the property-set value as the geometry gave it (negative for
// a cantilever member; its magnitude is the set).
struct FrameMember {
  int node_i = 0;
  int node_j = 0;
  int property = 0;
  bool operator==(const FrameMember&) const = default;
};

}  // namespace zandor::model
