/*
 * Draws the model in screen coordinates: members as lines, shells as closed outlines and other
 * elements as node markers. It also draws the deflected shape, the cap and pile outlines under a
 * contour, and local axis triads. Node positions arrive as one span with all x values, then all y
 * values; Nodes reads it with 1-based node numbers, and rows with a node out of range are skipped.
 * Rows flagged hidden are skipped by every plot, and mark_unplotted_range flips element numbers
 * negative or positive. The plot functions return false on every path.
 */
#include "zandor/post/model_plots.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "zandor/post/post_drawing.h"

namespace zandor::post {

namespace {

struct Nodes {
  std::span<const float> xy;
  int count = 0;
  // Node numbers run from 1 to count; 0 and negatives are invalid.
  bool valid(int n) const { return n >= 1 && n <= count; }
  float x(int n) const { return xy[static_cast<std::size_t>(n - 1)]; }
  float y(int n) const { return xy[static_cast<std::size_t>(n - 1 + count)]; }
};

// The edges of a shell outline: the edge slots 0 to 7 in walking order up
// to the first empty one, then back to slot 0.
template <class Edge>
void for_each_shell_edge(const ElementRow& row, Edge&& edge) {
  int last = 0;
  for (int k = 0; k < 7; ++k) {
    // With nodes in slots 0 to 3 and slot 4 empty, the edges are 0-1, 1-2 and 2-3, and the closing
    // edge is 3-0. Slots past 7 are never read.
    if (row.node(k + 1) == 0) break;
    edge(row.node(k), row.node(k + 1));
    last = k + 1;
  }
  edge(row.node(last), row.node(0));
}

bool shell_nodes_valid(const ElementRow& row, const Nodes& n) {
  // Slot 0 is checked on its own because a row with only slot 0 yields just the edge 0-0.
  bool ok = n.valid(row.node(0));
  for_each_shell_edge(row, [&](int a, int b) { ok = ok && n.valid(a) && n.valid(b); });
  return ok;
}

}  // namespace

std::optional<PlanePoint> post_element_centroid(std::span<const float> sxy, int nodes, const ElementRow& row,
                                                int n) {
  const Nodes at{sxy, nodes};
  float x = 0.0F, y = 0.0F;
  int count = 0;
  // Averages the valid nodes among the first n slots. Zero or out-of-range entries are left out,
  // and nullopt comes back when none is valid.
  for (int k = 0; k < n && k < kElementRowSlots; ++k) {
    const int node = row.node(k);
    if (!at.valid(node)) continue;
    x += at.x(node);
    y += at.y(node);
    ++count;
  }
  if (count == 0) return std::nullopt;
  return PlanePoint{x / static_cast<float>(count), y / static_cast<float>(count)};
}

void post_shrink_segment(float& x1, float& y1, float& x2, float& y2, float xc, float yc, float f) {
  // Moves each end the fraction f toward the centre: ends at 0 and 10 with centre 5 and f 0.1
  // become 0.5 and 9.5.
  x1 += f * (xc - x1);
  y1 += f * (yc - y1);
  x2 += f * (xc - x2);
  y2 += f * (yc - y2);
}

bool plot_geometry(toolkit::Graphics& g, const DisplayState& ds, std::span<const float> sxy, int nodes,
                   std::span<const ElementRow> elems, int line_class) {
  const Nodes at{sxy, nodes};
  // Shrinking applies only to the undeformed view, and only when shrink_on is exactly 1.
  const bool shrink = !ds.show_deflected && ds.shrink_on == 1;
  for (const ElementRow& row : elems) {
    if (row.hidden()) continue;
    if (row.is_member()) {
      const int i = row.node_i(), j = row.node_j();
      if (!at.valid(i) || !at.valid(j)) continue;
      float x1 = at.x(i), y1 = at.y(i), x2 = at.x(j), y2 = at.y(j);
      if (shrink) post_shrink_segment(x1, y1, x2, y2, 0.5F * (x1 + x2), 0.5F * (y1 + y2), ds.shrink_fraction);
      post_draw_clipped_line(g, ds, x1, y1, x2, y2, line_class);
    } else if (row.is_shell()) {
      if (!shell_nodes_valid(row, at)) continue;
      // If no shell node is valid there is no centroid, and the edges are drawn unshrunk.
      const auto centre = post_element_centroid(sxy, nodes, row, 9);
      for_each_shell_edge(row, [&](int a, int b) {
        float x1 = at.x(a), y1 = at.y(a), x2 = at.x(b), y2 = at.y(b);
        if (shrink && centre) post_shrink_segment(x1, y1, x2, y2, centre->x, centre->y, ds.shrink_fraction);
        post_draw_clipped_line(g, ds, x1, y1, x2, y2, line_class);
      });
    } else {
      const int n = row.node(0);
      // Other rows draw a marker at their slot-0 node if it is inside the zoom window. The colour
      // is then set back to red.
      if (!at.valid(n) || !inside_zoom(ds, at.x(n), at.y(n))) continue;
      set_colour_by_name(g, "BLUE");
      draw_markers(g, plot_x(ds, at.x(n)), plot_y(ds, at.y(n)), 0.15F * std::fabs(ds.node_label_size));
      set_colour_by_name(g, "RED");
    }
  }
  return false;
}

void plot_piles_under_contour(toolkit::Graphics& g, const DisplayState& ds, std::span<const float> sxy, int nodes,
                              std::span<const ElementRow> elems) {
  const Nodes at{sxy, nodes};
  set_colour_by_name(g, "BLACK");
  for (const ElementRow& row : elems) {
    if (row.hidden() || row.kind != ElementKind::pile) continue;
    const int i = row.node_i(), j = row.node_j();
    if (at.valid(i) && at.valid(j)) post_draw_clipped_line(g, ds, at.x(i), at.y(i), at.x(j), at.y(j), 1);
  }
}

void plot_cap_outline(toolkit::Graphics& g, const DisplayState& ds, std::span<const float> sxy, int nodes,
                      std::span<const ElementRow> elems) {
  const Nodes at{sxy, nodes};
  set_colour_by_name(g, "BLACK");
  for (const ElementRow& row : elems) {
    if (row.hidden() || !row.is_shell() || !shell_nodes_valid(row, at)) continue;
    for_each_shell_edge(row, [&](int a, int b) { post_draw_clipped_line(g, ds, at.x(a), at.y(a), at.x(b), at.y(b), 1); });
  }
}

std::string deflected_shape_caption(int load_case, double magnification) {
  char scale[32];
  // The magnification is shown to four significant digits.
  std::snprintf(scale, sizeof scale, "%.4G", magnification);
  return "Deflected shape, load case " + std::to_string(load_case) + ", displacements drawn x " + scale;
}

void draw_deflected_shape_caption(toolkit::Graphics& g, const DisplayState& ds) {
  // A fit_scale that is not positive shows a magnification of 0.
  const double magnification =
      ds.fit_scale > 0.0F ? static_cast<double>(ds.deflection_scale) / static_cast<double>(ds.fit_scale) : 0.0;
  set_colour_by_name(g, "GREEN");
  post_plot_text(g, 0.01F * ds.world_width, 0.04F * ds.world_height,
                 deflected_shape_caption(ds.current_load_case, magnification));
}

bool plot_deflected_shape(toolkit::Graphics& g, const DisplayState& ds, std::span<const float> dxy,
                          std::span<const float> sxy, int nodes, std::span<const ElementRow> elems,
                          int line_class) {
  const Nodes at{sxy, nodes};
  // The members' bending is drawn where one world unit is as many pixels
  // along y as along x (y divided by y_per_x), so that a slope on the screen
  // is the slope of the shape; drawing multiplies y back.
  const float k = ds.y_per_x > 0.0F && std::isfinite(ds.y_per_x) ? ds.y_per_x : 1.0F;
  // Component c of node n's displacement is stored at n-1+nodes*c: 0 for x, 1 for y, and 2 used as
  // the end rotation. The y part is divided by k like the positions.
  auto d = [&dxy, nodes, k](int n, int c) {
    const float v = dxy[static_cast<std::size_t>(n - 1 + nodes * c)];
    return c == 1 ? v / k : v;
  };
  auto ux_of = [&](int n) { return at.x(n); };
  auto uy_of = [&](int n) { return at.y(n) / k; };
  auto px = [&](int n) { return ux_of(n) + d(n, 0); };
  auto py = [&](int n) { return uy_of(n) + d(n, 1); };
  auto line = [&](float x1, float y1, float x2, float y2) {
    post_draw_clipped_line(g, ds, x1, k * y1, x2, k * y2, line_class);
  };
  for (const ElementRow& row : elems) {
    if (row.hidden()) continue;
    if (row.is_shell()) {
      if (!shell_nodes_valid(row, at)) continue;
      for_each_shell_edge(row, [&](int a, int b) { line(px(a), py(a), px(b), py(b)); });
      continue;
    }
    if (!row.is_member()) continue;
    const int i = row.node_i(), j = row.node_j();
    if (!at.valid(i) || !at.valid(j)) continue;
    const float xi = px(i), yi = py(i), xj = px(j), yj = py(j);
    const float dx = xj - xi, dy = yj - yi;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Bars and members that collapse to a point are drawn straight.
    if (row.kind == ElementKind::bar || length == 0.0F) {
      line(xi, yi, xj, yj);
      continue;
    }
    // The chord's turn: the deflection of J relative to I across the
    // undeformed member, over its length.
    const float ux = ux_of(j) - ux_of(i), uy = uy_of(j) - uy_of(i);
    const float undeformed = std::sqrt(ux * ux + uy * uy);
    // This is the cross product of the undeformed chord with the relative displacement, over the
    // squared length. For a member along x of length 2 whose J end rises 0.1 relative to I, psi =
    // 2*0.1/4 = 0.05.
    const float psi =
        undeformed > 0.0F ? (ux * (d(j, 1) - d(i, 1)) - uy * (d(j, 0) - d(i, 0))) / (undeformed * undeformed) : 0.0F;
    // The end rotations relative to the chord, times the deformed length, are the slope terms of
    // the cubic.
    float a_i = length * (d(i, 2) - psi);
    float a_j = length * (d(j, 2) - psi);
    // A released end takes its slope from the chord-relative slope of the other.
    switch (row.end_release()) {
      case 1: a_i = -a_j / 2.0F; break;
      case 2: a_j = -a_i / 2.0F; break;
      case 3: a_i = a_j = 0.0F; break;
      default: break;
    }
    // c and s are the direction cosines of the deformed chord. The offset w is applied at right
    // angles to it.
    const float c = dx / length, s = dy / length;
    const int n = std::max(ds.frame_segments, 1);
    float x0 = xi, y0 = yi;
    // This loop's k is the step counter; the line lambda still uses the y scale k it captured
    // earlier.
    for (int k = 1; k <= n; ++k) {
      const float xi_k = static_cast<float>(k) / static_cast<float>(n);
      const float w = a_i * (xi_k - 2.0F * xi_k * xi_k + xi_k * xi_k * xi_k) + a_j * (xi_k * xi_k * xi_k - xi_k * xi_k);
      const float along = xi_k * length;
      // The last step ends exactly on J, so rounding leaves no gap.
      const float x1 = k == n ? xj : xi + along * c - w * s;
      const float y1 = k == n ? yj : yi + along * s + w * c;
      line(x0, y0, x1, y1);
      x0 = x1;
      y0 = y1;
    }
  }
  return false;
}

std::optional<common::MemberAxes> member_axes_of(const ElementRow& row, std::span<const float> pxyz, int nodes) {
  const int i = row.node_i(), j = row.node_j(), k = row.node_k();
  auto valid = [nodes](int n) { return n >= 1 && n <= nodes; };
  if (!valid(i) || !valid(j)) return std::nullopt;
  auto c = [&pxyz, nodes](int n, int comp) {
    return static_cast<double>(pxyz[static_cast<std::size_t>(n - 1 + nodes * comp)]);
  };
  const common::DirectionRecord e1 = common::member_cosines(c(i, 0), c(i, 1), c(i, 2), c(j, 0), c(j, 1), c(j, 2));
  // The fourth entry of the I-to-J record must be positive, otherwise no axes are returned.
  if (!(e1[3] > 0.0)) return std::nullopt;
  // A K node, when given, sets the reference direction. Piles without one use the record
  // {1,0,0,1}, and other members use member_local_axes.
  if (k != 0) {
    if (!valid(k)) return std::nullopt;
    const common::DirectionRecord u = common::member_cosines(c(i, 0), c(i, 1), c(i, 2), c(k, 0), c(k, 1), c(k, 2));
    return common::member_axes_with_reference(e1, u);
  }
  if (row.kind == ElementKind::pile) return common::member_axes_with_reference(e1, {1.0, 0.0, 0.0, 1.0});
  return common::member_local_axes(c(i, 0), c(i, 1), c(i, 2), c(j, 0), c(j, 1), c(j, 2));
}

void draw_axis_triad(toolkit::Graphics& g, float x, float y, float length,
                     const std::array<std::array<float, 3>, 3>& axes) {
  static constexpr const char* kColours[3] = {"GREEN", "BLUE", "BLACK"};
  static constexpr const char* kDigits[3] = {"1", "2", "3"};
  for (int k = 0; k < 3; ++k) {
    const auto& a = axes[static_cast<std::size_t>(k)];
    const float tx = x + length * a[0], ty = y + length * a[1];
    set_colour_by_name(g, kColours[k]);
    const float xs[2] = {x, tx};
    const float ys[2] = {y, ty};
    toolkit::draw_polyline(g, xs, ys);
    post_plot_text(g, tx, ty, kDigits[k]);
  }
  set_colour_by_name(g, "RED");
}

bool plot_member_axes(toolkit::Graphics& g, const DisplayState& ds, std::span<const float> sxy,
                      std::span<const float> pxyz, int nodes, std::span<const ElementRow> elems) {
  const Nodes at{sxy, nodes};
  for (const ElementRow& row : elems) {
    if (row.hidden() || (row.kind != ElementKind::pile && row.kind != ElementKind::frame)) continue;
    const auto axes = member_axes_of(row, pxyz, nodes);
    if (!axes) continue;
    std::array<std::array<float, 3>, 3> screen{};
    for (int k = 0; k < 3; ++k)
      for (int i = 0; i < 3; ++i) {
        double v = 0.0;
        for (int j = 0; j < 3; ++j)
          v += static_cast<double>(ds.view_matrix[static_cast<std::size_t>(i + 3 * j)]) * common::rot(axes->r, k, j);
        screen[static_cast<std::size_t>(k)][static_cast<std::size_t>(i)] = static_cast<float>(v);
      }
    // Each screen component over the three axes to unit length: a view
    // matrix off orthonormal still draws a triad of its own size.
    for (std::size_t i = 0; i < 3; ++i) {
      const float len = std::sqrt(screen[0][i] * screen[0][i] + screen[1][i] * screen[1][i] + screen[2][i] * screen[2][i]);
      if (len > 0.0F)
        for (auto& axis : screen) axis[i] /= len;
    }
    // Both ends were already checked against nodes in member_axes_of.
    const int i = row.node_i(), j = row.node_j();
    const float mx = 0.5F * (at.x(i) + at.x(j)), my = 0.5F * (at.y(i) + at.y(j));
    if (!inside_zoom(ds, mx, my)) continue;
    draw_axis_triad(g, plot_x(ds, mx), plot_y(ds, my), 0.05F * ds.world_height, screen);
  }
  return false;
}

void mark_unplotted_range(std::span<ElementRow> elems, ElementKind kind, UnplotMode mode, int first, int last,
                          int step) {
  const bool hide = mode == UnplotMode::hide_range || mode == UnplotMode::hide_all;
  // Hiding makes the number negative and restoring makes it positive, whatever its sign was
  // before.
  auto mark = [hide](ElementRow& row) { row.number = hide ? -std::abs(row.number) : std::abs(row.number); };
  if (mode == UnplotMode::hide_all || mode == UnplotMode::restore_all) {
    for (ElementRow& row : elems)
      if (row.kind == kind) mark(row);
    return;
  }
  if (step < 1) return;
  // No element above the highest number of the kind: the count stops there,
  // so a typed range near the largest integer neither overflows it nor runs
  // for ever.
  int highest = 0;
  for (const ElementRow& row : elems)
    if (row.kind == kind) highest = std::max(highest, std::abs(row.number));
  // A 64-bit counter lets k += step pass the int limit without overflow. For example, first 2,
  // last 10 and step 3 visit 2, 5 and 8.
  const std::int64_t end = std::min<std::int64_t>(last, highest);
  std::size_t from = 0;
  for (std::int64_t k = first; k <= end; k += step) {
    // The search resumes after the last matched row. A number whose row comes before that point is
    // not found, so matches follow the order of the rows.
    for (std::size_t r = from; r < elems.size(); ++r) {
      if (elems[r].kind == kind && std::abs(elems[r].number) == k) {
        mark(elems[r]);
        from = r + 1;
        break;
      }
    }
  }
}

}  // namespace zandor::post
