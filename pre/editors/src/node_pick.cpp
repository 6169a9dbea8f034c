#include "zandor/pre_editors/node_pick.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zandor::pre_editors {

std::int32_t pick_nearest_node(const toolkit::ModelViewState& view, const pre_model::ModelTable<float>& sxyz,
                               std::int32_t node_count, float x, float y, std::int32_t last_wanted_node) {
  const std::int32_t n = std::min(node_count, sxyz.rows);
  if (n < 1) return 0;
  const float f = view.zoom_scale;
  // The pick in plot coordinates; distances are measured on the display.
  const float px = x / f + view.current_window.x_from;
  const float py = y / f + view.current_window.y_from;
  std::vector<float> distance(static_cast<std::size_t>(n));
  float best = pick_limit;
  bool any = false;
  for (std::int32_t k = 0; k < n; ++k) {
    const float dx = (sxyz(k, 0) - px) * f, dy = (sxyz(k, 1) - py) * f;
    const float d = std::sqrt(dx * dx + dy * dy);
    distance[static_cast<std::size_t>(k)] = d;
    if (d <= best) {
      best = d;
      any = true;
    }
  }
  if (!any) return 0;
  std::int32_t wanted = 0, other = 0;
  for (std::int32_t k = 0; k < n; ++k) {
    const float d = distance[static_cast<std::size_t>(k)];
    if (d > best + pick_band || d > pick_limit) continue;
    const std::int32_t node = k + 1;
    if (node <= last_wanted_node)
      wanted = node;
    else
      other = node;
  }
  return wanted != 0 ? wanted : other;
}

}  // namespace zandor::pre_editors
