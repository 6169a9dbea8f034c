#pragma once
// Loads, springs and extra members name nodes by number, and a new pile grid
// or structure renumbers the nodes. Each entry therefore keeps the place and
// class of its node as first recorded; after a change of the numbering it
// moves to the nearest node of the same class in the new layout.
#include <cstdint>

#include "zandor/pre_model/generation_state.h"

namespace zandor::pre_model {

struct PreModel;

// The node nearest (x, y, z) among nodes 1 to node_count of the class, the
// lowest number on a tie; 0 when none lies within 100000.
std::int32_t nearest_node_of_class(const PreModel& model, const PierNodeRanges& ranges, std::int32_t node_count,
                                   NodeClass node_class, float x, float y, float z);

// The load and spring list over nodes 1 to node_count of the new layout.
// Entries not yet recorded are recorded from the node they name (dropped when
// it is no cap or structure node); with `layout_changed`, recorded entries
// whose node no longer stands at their place move to the nearest node of
// their class, or are dropped when the class has no node. Two entries of one
// key that land on one node merge (their components add). Returns the
// entries dropped.
std::int32_t reattach_load_list(PreModel& model, const PierNodeRanges& ranges, std::int32_t node_count,
                                bool layout_changed);

// The two ends of every extra member, as the load pass, except that an end
// whose class has no node keeps its node number.
void reattach_extra_members(PreModel& model, const PierNodeRanges& ranges, std::int32_t node_count,
                            bool layout_changed);

}  // namespace zandor::pre_model
