/*
 * Maps node positions and rotations through the display's view matrix and fits the projected nodes
 * into the drawing area. It also scales deflections to that fit and keeps the zoom stack. Node
 * arrays are column-major: column c of node n sits at n + nodes * c. scale_deflections reads the
 * fit_scale that fit_to_window stores, so the fit must come first.
 */
#include "zandor/post/view_projection.h"

#include <algorithm>
#include <cmath>

namespace zandor::post {

namespace {

// The view matrix is stored column-major, so row i, column j is at i + 3 * j.
float vm(const DisplayState& ds, int i, int j) { return ds.view_matrix[static_cast<std::size_t>(i + 3 * j)]; }

std::size_t at(int node, int column, int nodes) { return static_cast<std::size_t>(node + nodes * column); }

}  // namespace

void project_nodes(const DisplayState& ds, std::span<const float> source, std::span<float> target, int nodes,
                   bool with_rotation) {
  for (int n = 0; n < nodes; ++n) {
    const float a = source[at(n, 0, nodes)], b = source[at(n, 1, nodes)], c = source[at(n, 2, nodes)];
    // Only the first two matrix rows give screen x and y; the third is used only on the rotations.
    target[at(n, 0, nodes)] = vm(ds, 0, 0) * a + vm(ds, 0, 1) * b + vm(ds, 0, 2) * c;
    target[at(n, 1, nodes)] = vm(ds, 1, 0) * a + vm(ds, 1, 1) * b + vm(ds, 1, 2) * c;
    // Without rotations, target column 2 is left as it was.
    if (with_rotation) {
      const float r1 = source[at(n, 3, nodes)], r2 = source[at(n, 4, nodes)], r3 = source[at(n, 5, nodes)];
      target[at(n, 2, nodes)] = vm(ds, 2, 0) * r1 + vm(ds, 2, 1) * r2 + vm(ds, 2, 2) * r3;
    }
  }
}

void fit_to_window(DisplayState& ds, std::span<float> sxy, int nodes) {
  if (nodes <= 0) return;
  float xmin = sxy[at(0, 0, nodes)], xmax = xmin;
  float ymin = sxy[at(0, 1, nodes)], ymax = ymin;
  for (int n = 1; n < nodes; ++n) {
    xmin = std::min(xmin, sxy[at(n, 0, nodes)]);
    xmax = std::max(xmax, sxy[at(n, 0, nodes)]);
    ymin = std::min(ymin, sxy[at(n, 1, nodes)]);
    ymax = std::max(ymax, sxy[at(n, 1, nodes)]);
  }
  float dx = xmax - xmin;
  float dy = ymax - ymin;
  // A zero span becomes 1 so a single node or a straight line does not divide by zero.
  if (dx == 0.0F) dx = 1.0F;
  if (dy == 0.0F) dy = 1.0F;
  ds.model_size = std::max(dx, dy);
  const float k = ds.y_per_x > 0.0F && std::isfinite(ds.y_per_x) ? ds.y_per_x : 1.0F;
  // The room is bx by by world units, which is bx by by / k in x units on
  // the pixels.
  const float h = ds.world_height;
  const float bx = h * ds.fit_fraction;
  const float x0 = h * ds.fit_margin;
  const float y0 = std::max(x0, h * ds.fit_bottom);
  const float by = std::max(x0 + bx - y0, 0.0F);
  // The smaller ratio fits both spans. With h = 100, fraction 0.8, margin and bottom 0.1, dx =
  // 200, dy = 100 and k = 1: bx = by = 80 and s = 0.4. The x span fills 80, and y is centred at
  // offset 10 + 0.5 * (80 - 40) = 30.
  const float s = std::min(bx / dx, by / (k * dy));
  const float x_offset = x0 + 0.5F * (bx - s * dx);
  const float y_offset = y0 + 0.5F * (by - k * s * dy);
  ds.fit_scale = s;
  for (int n = 0; n < nodes; ++n) {
    sxy[at(n, 0, nodes)] = s * (sxy[at(n, 0, nodes)] - xmin) + x_offset;
    sxy[at(n, 1, nodes)] = k * s * (sxy[at(n, 1, nodes)] - ymin) + y_offset;
  }
}

void scale_deflections(DisplayState& ds, std::span<float> dxy, int nodes) {
  float d = 0.0F;
  // Only the two translation columns set the largest value; rotations in column 2 are scaled
  // after.
  for (int n = 0; n < nodes; ++n)
    d = std::max({d, std::fabs(dxy[at(n, 0, nodes)]), std::fabs(dxy[at(n, 1, nodes)])});
  if (d == 0.0F) d = 1.0F;
  const float f = ds.world_height * ds.deflection_factor / d;
  ds.deflection_scale = f;
  // A slope of the drawing is a drawn offset over a drawn length: f / s
  // times the true one.
  const float rotation = f / ds.fit_scale * (ds.rotation_factor / kTrueShapeRotationFactor);
  const float k = ds.y_per_x > 0.0F && std::isfinite(ds.y_per_x) ? ds.y_per_x : 1.0F;
  for (int n = 0; n < nodes; ++n) {
    dxy[at(n, 0, nodes)] *= f;
    dxy[at(n, 1, nodes)] *= k * f;
    dxy[at(n, 2, nodes)] *= rotation;
  }
}

void push_zoom_window(DisplayState& ds, float x1, float x2, float y1, float y2, ZoomMode mode) {
  toolkit::ModelViewState& z = ds.zoom;
  auto reset = [&z] {
    z.zoom_scale = 1.0F;
    z.zoom_depth = 0;
    z.current_window = z.default_window;
  };
  if (mode == ZoomMode::reset) {
    reset();
    return;
  }
  if (mode == ZoomMode::back) {
    // At depth 1 there is no earlier zoom level to return to, so going back shows the default
    // window.
    if (z.zoom_depth < 2) {
      reset();
      return;
    }
    --z.zoom_depth;
    // History slot depth - 1 holds the level reached at that depth.
    const toolkit::ZoomLevel& level = z.zoom_history[static_cast<std::size_t>(z.zoom_depth - 1)];
    z.current_window = level.window;
    z.zoom_scale = level.scale;
    return;
  }
  // A rectangle with no width or no height is ignored, as is one past the last history slot.
  if (x1 == x2 || y1 == y2) return;
  if (z.zoom_depth >= toolkit::ModelViewState::zoom_levels) return;
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  // The larger side makes the window square. Dividing by zoom_scale turns screen units into model
  // units.
  const float w = std::max(x2 - x1, y2 - y1);
  const float side = w / z.zoom_scale;
  const toolkit::PlotWindow& d = z.default_window;
  float xmin = x1 / z.zoom_scale + z.current_window.x_from;
  float ymin = y1 / z.zoom_scale + z.current_window.y_from;
  // A window past the default one moves back inside it, its size kept.
  xmin = std::max(d.x_from, std::min(xmin, d.x_to - side));
  ymin = std::max(d.y_from, std::min(ymin, d.y_to - side));
  ++z.zoom_depth;
  z.current_window = toolkit::PlotWindow{xmin, ymin, xmin + side, ymin + side};
  // For example, w = 200 on a world width of 1000 multiplies the scale by 5.
  z.zoom_scale *= ds.world_width / w;
  z.zoom_history[static_cast<std::size_t>(z.zoom_depth - 1)] = toolkit::ZoomLevel{z.zoom_scale, z.current_window};
}

}  // namespace zandor::post
