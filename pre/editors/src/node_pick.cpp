#include "zandor/pre_editors/node_pick.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zandor::pre_editors {

namespace {

// How far toward the viewer node k lies. The view matrix's first two rows
// give the display's x (right) and y (up); their cross product points out
// of the screen, so a larger value lies in front.
float toward_viewer(const toolkit::ModelViewState& view, const pre_model::ModelTable<float>& xyz, std::int32_t k) {
  const auto v = [&](int i, int j) { return view.view_matrix[static_cast<std::size_t>(i + 3 * j)]; };
  const float nx = v(0, 1) * v(1, 2) - v(0, 2) * v(1, 1);
  const float ny = v(0, 2) * v(1, 0) - v(0, 0) * v(1, 2);
  const float nz = v(0, 0) * v(1, 1) - v(0, 1) * v(1, 0);
  return nx * xyz(k, 0) + ny * xyz(k, 1) + nz * xyz(k, 2);
}

}  // namespace

std::int32_t pick_nearest_node(const toolkit::ModelViewState& view, const pre_model::ModelTable<float>& xyz,
                               const pre_model::ModelTable<float>& sxyz, std::int32_t node_count, float x, float y,
                               std::int32_t last_wanted_node) {
  const std::int32_t n = std::min({node_count, sxyz.rows, xyz.rows});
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
  struct Hit {
    std::int32_t node = 0;
    float front = 0.0f;
  };
  Hit wanted, other;
  for (std::int32_t k = 0; k < n; ++k) {
    const float d = distance[static_cast<std::size_t>(k)];
    if (d > best + pick_band || d > pick_limit) continue;
    const Hit h{k + 1, toward_viewer(view, xyz, k)};
    Hit& into = h.node <= last_wanted_node ? wanted : other;
    if (into.node == 0 || h.front >= into.front) into = h;
  }
  return wanted.node != 0 ? wanted.node : other.node;
}

}  // namespace zandor::pre_editors
