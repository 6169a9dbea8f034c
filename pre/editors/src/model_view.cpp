/*
 * Draws the model view: nodes, elements, numbers, load arrows, spring and bearing markers, an axes
 * triad and a file and date stamp. plot_model works in a fixed order. The 3-D node coordinates are
 * projected through the first two rows of the view matrix into sxyz. set_plot_window then rescales
 * sxyz in place so the model fits the plot box. The node and element routines then read sxyz, and
 * marker and label positions pass through to_display for the zoom window. Element records hold the
 * kind in column 0, the number in column 1 and nodes from column 2.
 */
#include "zandor/pre_editors/model_view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "zandor/pre_model/load_spring_list.h"
#include "zandor/toolkit/boxes.h"

namespace zandor::pre_editors {

namespace {

using toolkit::Graphics;
using toolkit::ModelViewState;
using toolkit::PlotView;

// V(i, j) of the view matrix, i and j from 1.
float v_at(const ModelViewState& view, int i, int j) {
  // The matrix is stored column by column. For example, V(2,3) is element 1+6=7.
  return view.view_matrix[static_cast<std::size_t>((i - 1) + 3 * (j - 1))];
}

// A size that is not positive falls back to 950 world units.
float world_height(const Graphics& g) { return g.device.world_height > 0.0f ? g.device.world_height : 950.0f; }
float world_width(const Graphics& g) { return g.device.world_width > 0.0f ? g.device.world_width : 950.0f; }

// Label sizes are tenths of the screen height.
float label_char_height(const Graphics& g, float size) { return 0.1f * size * world_height(g); }

// The text height of the screen layout, which every widget draws with.
float layout_char_height(const Graphics& g) {
  // Half the layout font height, or 1.3% of the screen height when no font height is set.
  return g.layout.font_height > 0.0f ? 0.5f * g.layout.font_height : 0.013f * world_height(g);
}

bool strictly_inside(const ModelViewState& view, float x, float y) {
  const toolkit::PlotWindow& w = view.current_window;
  // A point exactly on the window edge counts as outside, so no label is drawn there.
  return x > w.x_from && x < w.x_to && y > w.y_from && y < w.y_to;
}

ScreenPoint node_point(const ModelTable<float>& sxyz, std::int32_t node) {
  // The sign of a node number is ignored, so -5 reads the same row as 5.
  const std::int32_t k = std::abs(node) - 1;
  return {sxyz(k, 0), sxyz(k, 1)};
}

bool node_in_table(const ModelTable<float>& sxyz, std::int32_t node) {
  // 0 marks an empty node place. A magnitude past the table's rows is rejected.
  return node != 0 && std::abs(node) <= sxyz.rows;
}

// The switch that shows an element kind; elements of other kinds are never drawn.
int kind_toggle(const toolkit::PlotToggles& t, std::int32_t kind) {
  switch (static_cast<ElementKind>(kind)) {
    case ElementKind::pile:
      return t.piles;
    case ElementKind::connector:
      return t.connectors;
    case ElementKind::pier_member:
      return t.pier_beams;
    case ElementKind::cap_shell:
      return t.pile_cap;
    case ElementKind::extra_member:
      return t.extra_beams;
  }
  return 0;
}

constexpr int ring_places = 8;

// The ring node of place i (0 to 7) of a cap shell record.
std::int32_t ring_node(const ModelTable<std::int32_t>& elem, std::int32_t e, int i) {
  // The place wraps modulo 8, so place 8 gives place 0 and closes the ring.
  return elem(e, 2 + i % ring_places);
}

void draw_label(Graphics& g, float x, float y, long long n) { toolkit::draw_text(g, x, y, std::to_string(n)); }

}  // namespace

ScreenPoint to_display(const ModelViewState& view, float x, float y) {
  const float f = view.zoom_scale;
  // Shifts by the window's lower corner, then scales by the zoom. At zoom 1 the point is only
  // shifted.
  return {(x - view.current_window.x_from) * f, (y - view.current_window.y_from) * f};
}

void project_model_nodes(const ModelViewState& view, const ModelTable<float>& xyz, ModelTable<float>& sxyz,
                         std::int32_t node_count) {
  // Only rows present in both tables and within the count are projected, and the z projection is
  // dropped.
  const std::int32_t n = std::min({node_count, xyz.rows, sxyz.rows});
  for (std::int32_t k = 0; k < n; ++k) {
    const float x = xyz(k, 0), y = xyz(k, 1), z = xyz(k, 2);
    sxyz(k, 0) = v_at(view, 1, 1) * x + v_at(view, 1, 2) * y + v_at(view, 1, 3) * z;
    sxyz(k, 1) = v_at(view, 2, 1) * x + v_at(view, 2, 2) * y + v_at(view, 2, 3) * z;
  }
}

PlotFit set_plot_window(ModelTable<float>& sxyz, std::int32_t node_count, const toolkit::PlotLayout& layout,
                        float h, float y_per_x) {
  const std::int32_t n = std::min(node_count, sxyz.rows);
  PlotFit fit;
  // With no nodes, a default fit is returned and sxyz is left unchanged.
  if (n < 1) return fit;
  float xmin = sxyz(0, 0), xmax = xmin, ymin = sxyz(0, 1), ymax = ymin;
  for (std::int32_t k = 1; k < n; ++k) {
    xmin = std::min(xmin, sxyz(k, 0));
    xmax = std::max(xmax, sxyz(k, 0));
    ymin = std::min(ymin, sxyz(k, 1));
    ymax = std::max(ymax, sxyz(k, 1));
  }
  float rx = xmax - xmin, ry = ymax - ymin;
  // A model flat in one direction gets a range of 1, so the division below stays finite.
  if (rx == 0.0f) rx = 1.0f;
  if (ry == 0.0f) ry = 1.0f;
  const float k = y_per_x > 0.0f && std::isfinite(y_per_x) ? y_per_x : 1.0f;
  // The square of side `box` world units is box by box / k in x units on the
  // pixels; the model keeps its shape there, filling one side.
  const float box = layout.fill_fraction * h;
  // The smaller ratio wins, so the model fills one side of the box and is centred on the other.
  // Example: box 760, rx 10, ry 20 and k 1 give min(76, 38)=38. The height fills the box, and the
  // width of 380 is centred with 190 spare on each side.
  fit.scale = std::min(box / rx, box / (k * ry));
  fit.y_scale = k * fit.scale;
  const float margin = layout.margin_fraction * h;
  fit.x_origin = margin + 0.5f * (box - fit.scale * rx) - fit.scale * xmin;
  fit.y_origin = margin + 0.5f * (box - fit.y_scale * ry) - fit.y_scale * ymin;
  // Overwrites the projected values, so this must follow a fresh projection each time.
  for (std::int32_t j = 0; j < n; ++j) {
    sxyz(j, 0) = fit.x_origin + fit.scale * sxyz(j, 0);
    sxyz(j, 1) = fit.y_origin + fit.y_scale * sxyz(j, 1);
  }
  return fit;
}

void plot_node_markers(Graphics& g, const PlotView& plot, const ModelTable<float>& sxyz, std::int32_t node_count,
                       const ModelTable<std::int32_t>& id, std::int32_t last_structure_node) {
  const ModelViewState& view = plot.view;
  const float label_size = view.node_label_size;
  // The marker is 15% of the label size. A negative size draws no labels and shrinks the marker to
  // 60%.
  float marker = std::fabs(label_size) * 0.15f;
  if (label_size < 0.0f) marker *= 0.6f;
  const bool labels = label_size > 0.0f;
  if (labels) toolkit::set_char_height(g, label_char_height(g, label_size));
  toolkit::set_class_colour(g, 2);
  const std::int32_t n = std::min({node_count, sxyz.rows, id.rows});
  for (std::int32_t k = 0; k < n; ++k) {
    bool free = false;
    // Only nodes with at least one positive degree-of-freedom entry are marked.
    for (int dof = 0; dof < 6; ++dof) free = free || id(k, dof) > 0;
    if (!free) continue;
    const ScreenPoint p = to_display(view, sxyz(k, 0), sxyz(k, 1));
    toolkit::draw_sized_marker(g, p.x, p.y, marker);
    if (!labels || !strictly_inside(view, sxyz(k, 0), sxyz(k, 1))) continue;
    const std::int32_t node = k + 1;
    // Nodes up to last_structure_node are structure nodes, and the rest are pile nodes. Each group
    // has its own numbering toggle.
    const bool structure = node <= last_structure_node;
    if ((structure && plot.toggles.structure_node_numbers > 0) || (!structure && plot.toggles.pile_node_numbers > 0))
      draw_label(g, p.x + view.label_offset, p.y + view.label_offset, node);
  }
  // The layout height and colour 1 are restored for the drawing that follows.
  if (labels) toolkit::set_char_height(g, layout_char_height(g));
  toolkit::set_class_colour(g, 1);
}

ScreenPoint element_centroid(const ModelTable<float>& sxyz, std::span<const std::int32_t> nodes) {
  // Sums are kept in double. Nodes that are 0 or outside the table are left out of the average.
  // With none left, the default point is returned.
  double sx = 0.0, sy = 0.0;
  int count = 0;
  for (std::int32_t node : nodes) {
    if (!node_in_table(sxyz, node)) continue;
    const ScreenPoint p = node_point(sxyz, node);
    sx += p.x;
    sy += p.y;
    ++count;
  }
  if (count == 0) return {};
  return {static_cast<float>(sx / count), static_cast<float>(sy / count)};
}

void shrink_segment(ScreenPoint& a, ScreenPoint& b, ScreenPoint centre, float factor) {
  // Each end moves the given fraction of the way to the centre. A factor of 0.2 shortens a segment
  // by 40% overall.
  a.x += factor * (centre.x - a.x);
  a.y += factor * (centre.y - a.y);
  b.x += factor * (centre.x - b.x);
  b.y += factor * (centre.y - b.y);
}

void plot_elements(Graphics& g, const PlotView& plot, const ModelTable<float>& sxyz,
                   const ModelTable<std::int32_t>& elem, std::int32_t element_count) {
  const ModelViewState& view = plot.view;
  const bool shrink = view.shrink == 1;
  const std::int32_t n = std::min(element_count, elem.rows);
  for (std::int32_t e = 0; e < n; ++e) {
    // A negative element number hides the element.
    if (elem(e, 1) < 0) continue;
    const std::int32_t kind = elem(e, 0);
    if (kind_toggle(plot.toggles, kind) <= 0) continue;
    toolkit::set_class_colour(g, kind == static_cast<std::int32_t>(ElementKind::extra_member) ? 3 : 1);
    const auto line = [&](ScreenPoint a, ScreenPoint b, ScreenPoint centre) {
      if (shrink) shrink_segment(a, b, centre, view.shrink_fraction);
      toolkit::draw_clipped_line(g, view, a.x, a.y, b.x, b.y, 1);
    };
    if (kind == static_cast<std::int32_t>(ElementKind::cap_shell)) {
      std::array<std::int32_t, 9> places{};
      // All nine places feed the centroid, but only the first eight form the ring.
      for (int i = 0; i < 9; ++i) places[static_cast<std::size_t>(i)] = elem(e, 2 + i);
      const ScreenPoint centre = shrink ? element_centroid(sxyz, places) : ScreenPoint{};
      for (int i = 0; i < ring_places; ++i) {
        const std::int32_t a = ring_node(elem, e, i);
        if (!node_in_table(sxyz, a)) continue;
        // An empty mid-side place is passed over to the next corner.
        std::int32_t b = ring_node(elem, e, i + 1);
        if (b == 0) b = ring_node(elem, e, i + 2);
        if (!node_in_table(sxyz, b)) continue;
        line(node_point(sxyz, a), node_point(sxyz, b), centre);
      }
      continue;
    }
    const std::int32_t a = elem(e, 2), b = elem(e, 3);
    if (!node_in_table(sxyz, a) || !node_in_table(sxyz, b)) continue;
    const ScreenPoint pa = node_point(sxyz, a), pb = node_point(sxyz, b);
    // For a two-node element the centre is its midpoint, so shrinking pulls both ends inward.
    line(pa, pb, {0.5f * (pa.x + pb.x), 0.5f * (pa.y + pb.y)});
  }
}

void plot_element_numbers(Graphics& g, const PlotView& plot, const ModelTable<float>& sxyz,
                          const ModelTable<std::int32_t>& elem, std::int32_t element_count) {
  const ModelViewState& view = plot.view;
  const float size = view.element_label_size;
  // A negative or zero size turns element numbers off.
  if (size < 0.0f) return;
  // A label of height 0 is drawn as nothing.
  if (size == 0.0f) return;
  toolkit::set_char_height(g, label_char_height(g, size));
  toolkit::set_class_colour(g, 3);
  const std::int32_t n = std::min(element_count, elem.rows);
  for (std::int32_t e = 0; e < n; ++e) {
    const std::int32_t number = elem(e, 1);
    const std::int32_t kind = elem(e, 0);
    if (number < 0 || kind_toggle(plot.toggles, kind) <= 0) continue;
    ScreenPoint at;
    if (kind == static_cast<std::int32_t>(ElementKind::cap_shell)) {
      std::array<std::int32_t, ring_places> ring{};
      for (int i = 0; i < ring_places; ++i) {
        const std::int32_t node = ring_node(elem, e, i);
        // Negative ring entries become 0, so the centroid skips them.
        ring[static_cast<std::size_t>(i)] = node > 0 ? node : 0;
      }
      at = element_centroid(sxyz, ring);
    } else {
      const std::int32_t a = elem(e, 2), b = elem(e, 3);
      if (!node_in_table(sxyz, a) || !node_in_table(sxyz, b)) continue;
      const ScreenPoint pa = node_point(sxyz, a), pb = node_point(sxyz, b);
      // Only two-node labels get the offset. A cap shell number sits on its centroid.
      at = {0.5f * (pa.x + pb.x) + view.label_offset, 0.5f * (pa.y + pb.y) + view.label_offset};
    }
    if (!strictly_inside(view, at.x, at.y)) continue;
    const ScreenPoint p = to_display(view, at.x, at.y);
    draw_label(g, p.x, p.y, number);
  }
  toolkit::set_char_height(g, layout_char_height(g));
  toolkit::set_class_colour(g, 1);
}

ScreenPoint project_vector(const ModelViewState& view, float vx, float vy, float vz) {
  return {v_at(view, 1, 1) * vx + v_at(view, 1, 2) * vy + v_at(view, 1, 3) * vz,
          v_at(view, 2, 1) * vx + v_at(view, 2, 2) * vy + v_at(view, 2, 3) * vz};
}

void plot_load_arrows(Graphics& g, const PlotView& plot, const ModelTable<float>& sxyz, std::int32_t node_count,
                      const ModelTable<float>& load) {
  const ModelViewState& view = plot.view;
  // Example: at height 950, the largest load is drawn 51.2 units long.
  const float reference = 0.07f * 0.77f * world_height(g);
  const std::int32_t n = std::min({node_count, sxyz.rows, load.rows});
  // Forces and moments each by their own largest value, so that a case of
  // moments alone still shows its arrows.
  float fmax = 0.0f, mmax = 0.0f;
  for (std::int32_t k = 0; k < n; ++k) {
    for (int c = 0; c < 3; ++c) fmax = std::max(fmax, std::fabs(load(k, c)));
    for (int c = 3; c < 6; ++c) mmax = std::max(mmax, std::fabs(load(k, c)));
  }
  // With no loads there is nothing to scale by. When only one group is non-zero, every entry of
  // the other group is 0 and is skipped, so neither maximum is ever a zero divisor.
  if (fmax == 0.0f && mmax == 0.0f) return;
  toolkit::set_class_colour(g, 3);
  // Arrows keep their shape on the pixels, as the model does.
  const float y_per_x = toolkit::world_y_per_x(g);
  const auto stroke = [&](ScreenPoint a, ScreenPoint b) { toolkit::draw_clipped_line(g, view, a.x, a.y, b.x, b.y, 1); };
  for (std::int32_t k = 0; k < n; ++k) {
    const ScreenPoint p{sxyz(k, 0), sxyz(k, 1)};
    for (int c = 0; c < 6; ++c) {
      float v = load(k, c);
      if (v == 0.0f) continue;
      const bool moment = c >= 3;
      const float largest = moment ? mmax : fmax;
      const float floor = 0.2f * largest;
      // Small loads are raised to 20% of their group's largest so they stay visible. Example:
      // largest 100 and value 5 draw as 20, one fifth of the reference length.
      if (std::fabs(v) < floor) v = std::copysign(floor, v);
      const float length = reference / largest * std::fabs(v);
      const float head = 0.11f * length;
      const int axis = c % 3;
      // The head leans back along the shaft, on the side the shaft lies.
      const float a = v < 0.0f ? head : -head;
      // The component along its axis and +-head along the two others.
      const auto along = [axis](float on_axis, float off) {
        std::array<float, 3> u{off, off, off};
        u[static_cast<std::size_t>(axis)] = on_axis;
        return u;
      };
      const auto project = [&](const std::array<float, 3>& u) {
        const ScreenPoint q = project_vector(view, u[0], u[1], u[2]);
        return ScreenPoint{q.x, y_per_x * q.y};
      };
      const ScreenPoint d = project(along(length, 0.0f));
      const ScreenPoint h1 = project(along(a, head));
      const ScreenPoint h2 = project(along(a, -head));
      // The shaft is drawn on the side opposite the load's sense, so the head sits on the node and
      // points the way the load acts.
      const float sign = v < 0.0f ? 1.0f : -1.0f;
      stroke(p, {p.x + sign * d.x, p.y + sign * d.y});
      const auto heads = [&](ScreenPoint from) {
        stroke(from, {from.x + h1.x, from.y + h1.y});
        stroke(from, {from.x + h2.x, from.y + h2.y});
      };
      heads(p);
      // A moment gets a second head 10% along its shaft, which is what tells it apart from a
      // force.
      if (moment) heads({p.x + sign * 0.1f * d.x, p.y + sign * 0.1f * d.y});
    }
  }
  toolkit::set_class_colour(g, 1);
}

void draw_view_axes(Graphics& g, const ModelViewState& view, float x0, float y0, float length) {
  static constexpr const char* letters[] = {"X", "Y", "Z"};
  // The axes are drawn to one scale on the pixels, as the model is.
  const float y_per_x = toolkit::world_y_per_x(g);
  for (int a = 1; a <= 3; ++a) {
    toolkit::set_class_colour(g, a);
    // Each axis end is column a of the view matrix, with its y stretched by y_per_x.
    const float x1 = x0 + length * v_at(view, 1, a), y1 = y0 + y_per_x * length * v_at(view, 2, a);
    const float xs[2] = {x0, x1};
    const float ys[2] = {y0, y1};
    toolkit::set_line_style(g, 1);
    toolkit::draw_polyline(g, xs, ys);
    toolkit::draw_text(g, x1, y1, letters[a - 1]);
  }
  // Leaves the drawing colour at class 4.
  toolkit::set_class_colour(g, 4);
}

void draw_axes_triad(Graphics& g, const ModelViewState& view) {
  const toolkit::ScreenLayout& s = g.layout;
  toolkit::fill_box(g, s.axes_x1, s.axes_x2, s.axes_y2, s.axes_y1);
  toolkit::outline_box(g, s.axes_x1, s.axes_x2, s.axes_y2, s.axes_y1, 4);
  // The axes keep to the box on the pixels whichever way they point.
  const float length = 0.35f * std::min(std::fabs(s.axes_x2 - s.axes_x1),
                                        std::fabs(s.axes_y2 - s.axes_y1) / toolkit::world_y_per_x(g));
  draw_view_axes(g, view, 0.5f * (s.axes_x1 + s.axes_x2), 0.5f * (s.axes_y1 + s.axes_y2), length);
}

std::string stamp_text(std::string_view file_name, const platform::LocalDateTime& now) {
  constexpr std::size_t width = 43;
  char date[32];
  // Fields are clamped so the date is at most 10 characters.
  std::snprintf(date, sizeof date, "%2d/%2d/%4d", std::clamp(now.day, 0, 99), std::clamp(now.month, 0, 99),
                std::clamp(now.year, 0, 9999));
  const std::string_view d(date);
  const auto slash = file_name.find_last_of("/\\");
  // Only the part after the last slash or backslash is kept, with trailing blanks removed.
  std::string_view name = slash == std::string_view::npos ? file_name : file_name.substr(slash + 1);
  const auto last = name.find_last_not_of(' ');
  name = last == std::string_view::npos ? std::string_view() : name.substr(0, last + 1);
  // As much of the name as leaves room for one blank and the date.
  name = name.substr(0, std::min(name.size(), width - 1 - d.size()));
  std::string text(name);
  text += ' ';
  text += d;
  // The result is always exactly 43 characters.
  text.resize(width, ' ');
  return text;
}

ScreenPoint stamp_position(float w, float h) { return {0.01f * w, 0.014f * h}; }

void stamp_date_and_file(Graphics& g, std::string_view file_name) {
  const std::string text = stamp_text(file_name, g.platform.local_time());
  toolkit::set_char_height(g, layout_char_height(g));
  toolkit::set_class_colour(g, g.roles.message_text);
  const ScreenPoint at = stamp_position(world_width(g), world_height(g));
  toolkit::draw_text(g, at.x, at.y, text);
  toolkit::set_class_colour(g, 1);
}

void draw_point_marker(Graphics& g, float x, float y, float half, int palette_index) {
  toolkit::draw_rectangle(g, x - half, y + half, x + half, y - half, palette_index);
}

void plot_spring_markers(Graphics& g, const ModelViewState& view, pre_model::PreModel& model) {
  const pre_model::LoadSpringList& list = model.load_list;
  // Springs count only up to the highest node of the model drawn. That is every node when
  // column_analysis is 1, and the cap and pier nodes otherwise.
  const std::int32_t highest =
      model.structure.column_analysis == 1 ? model.counts.nodes : model.counts.cap_pier_nodes;
  // This stores the spring count in the model as well as testing it.
  model.counts.springs = pre_model::count_springs(list, highest);
  if (model.counts.springs == 0) return;
  const ModelTable<float>& sxyz = model.arrays.sxyz;
  const int colour = toolkit::class_colour_index(spring_marker_class, g.roles.palette_size);
  const float half = point_marker_half_size * world_width(g);
  for (const pre_model::LoadSpringEntry& e : list.entries) {
    if (e.key != pre_model::spring_key) continue;
    const std::int32_t node = e.node;
    if (node < 1 || node > highest || !node_in_table(sxyz, node)) continue;
    // A spring entry whose values are all zero is not marked.
    if (std::all_of(e.values.begin(), e.values.end(), [](float v) { return v == 0.0f; })) continue;
    const ScreenPoint p = to_display(view, sxyz(node - 1, 0), sxyz(node - 1, 1));
    draw_point_marker(g, p.x, p.y, half, colour);
  }
}

void mark_node_list(Graphics& g, const ModelViewState& view, const ModelTable<float>& sxyz,
                    std::span<const std::int32_t> nodes) {
  const int colour = toolkit::class_colour_index(bearing_marker_class, g.roles.palette_size);
  const float half = point_marker_half_size * world_width(g);
  for (std::int32_t node : nodes) {
    if (node < 1 || !node_in_table(sxyz, node)) continue;
    const ScreenPoint p = to_display(view, sxyz(node - 1, 0), sxyz(node - 1, 1));
    draw_point_marker(g, p.x, p.y, half, colour);
  }
}

void plot_model(Graphics& g, PlotView& plot, pre_model::PreModel& model, std::span<const std::int32_t> bearing_nodes) {
  toolkit::update_screen(g);
  // The screen is refreshed even when there is no model to draw.
  if (!model.model_present) return;
  pre_model::ModelArrays& a = model.arrays;
  const std::int32_t nodes = std::min(model.counts.nodes, a.xyz.rows);
  const std::int32_t elements = std::min(model.counts.elements, a.elem.rows);
  project_model_nodes(plot.view, a.xyz, a.sxyz, nodes);
  set_plot_window(a.sxyz, nodes, plot.layout, world_height(g), toolkit::world_y_per_x(g));
  toolkit::set_class_colour(g, 1);
  plot_node_markers(g, plot, a.sxyz, nodes, a.id, model.counts.cap_pier_nodes);
  plot_elements(g, plot, a.sxyz, a.elem, elements);
  if (plot.toggles.element_numbers > 0) plot_element_numbers(g, plot, a.sxyz, a.elem, elements);
  if (plot.toggles.loads > 0 && model.counts.current_load_case > 0) {
    // The current case is expanded into a.load before the arrows read it.
    pre_model::expand_load_case(model.load_list, a.load, model.control, model.counts.current_load_case);
    plot_load_arrows(g, plot, a.sxyz, nodes, a.load);
  }
  if (plot.toggles.spring_markers > 0) plot_spring_markers(g, plot.view, model);
  if (plot.toggles.bearing_pads > 0) mark_node_list(g, plot.view, a.sxyz, bearing_nodes);
  // The triad box is filled, so it covers any model lines drawn under it.
  draw_axes_triad(g, plot.view);
  // A zoomed view reaches the whole screen; the strip above the fitted
  // model stays clear of it, for node information stands there and must
  // not hide what it tells about.
  if (plot.view.zoom_scale > 1.0f) {
    const toolkit::ScreenLayout& l = g.layout;
    // This fill covers any model drawn into the strip.
    toolkit::fill_box(g, l.info_x1, l.info_x2, l.info_y2, l.info_y1);
  }
  // Last, so that no line of the model crosses it.
  stamp_date_and_file(g, model.texts.file_name);
}

}  // namespace zandor::pre_editors
