#pragma once
// The node nearest a pick on the model view.
#include <cstdint>

#include "zandor/pre_model/model_table.h"
#include "zandor/toolkit/screen_layout.h"

namespace zandor::pre_editors {

// Farthest a node may lie from the pick (display units).
inline constexpr float pick_limit = 100.0f;
// Nodes this close to the best distance (display units) count as hit
// together: in a plan view a pile's nodes lie under its head.
inline constexpr float pick_band = 1.0f;

// The node whose display point lies nearest the display point (x, y), 0
// when none lies within pick_limit. Among the nodes within pick_band of the
// best distance a wanted node (1 to last_wanted_node) wins over the others,
// and of those the one nearest the viewer, the node the user sees there
// (in the plan a pile's head, not its tip below); the highest number when
// they lie as near. Callers that take any node pass the node count; the
// loads, springs and extra-member editors the cap and pier nodes. `xyz`
// holds the model coordinates that the view projected into `sxyz`.
std::int32_t pick_nearest_node(const toolkit::ModelViewState& view, const pre_model::ModelTable<float>& xyz,
                               const pre_model::ModelTable<float>& sxyz, std::int32_t node_count, float x, float y,
                               std::int32_t last_wanted_node);

}  // namespace zandor::pre_editors
