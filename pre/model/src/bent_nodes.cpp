#include "zandor/pre_model/bent_nodes.h"

#include <algorithm>
#include <cmath>

#include "zandor/pre_model/model_data.h"
#include "zandor/pre_model/wall_stem.h"

namespace zandor::pre_model {

namespace {

double width(ArrayView<float> spacings, std::int32_t count) {
  double w = 0.0;
  for (std::int32_t k = 0; k + 1 < count; ++k) w += spacings.data[static_cast<std::size_t>(k)];
  return w;
}

std::int32_t bearing_count(const PreModel& m) {
  // The distances list holds count - 1 entries.
  return std::clamp(m.pier.bearing_count, 0, static_cast<std::int32_t>(m.bearings.size()) + 1);
}

// The x of column 1: the offset of a pier, else the middle of the group.
double first_column_x(const PreModel& m) {
  if (structure_kind(m.structure) == StructureKind::pier && m.counts.stiffness_mode != 1) return m.pier.first_offset;
  return width(m.arrays.pspacx, m.grid.npx) / 2.0;
}

}  // namespace

StructureKind structure_kind(const StructureTypeFlags& f) {
  if (f.high_mast == 1) return StructureKind::high_mast;
  if (f.retaining_wall == 1) return StructureKind::retaining_wall;
  if (f.sound_wall == 1) return StructureKind::sound_wall;
  return StructureKind::pier;
}

NodeClass node_class(const PierNodeRanges& r, std::int32_t n) {
  if (n <= r.cap_grid_nodes) return NodeClass::cap_grid;
  if (r.column_last.empty()) return NodeClass::none;
  if (n <= r.column_last[0]) return NodeClass::column;
  if (n <= r.left_cantilever_last) return NodeClass::cantilever;
  for (std::size_t k = 0; k < r.beam_last.size(); ++k) {
    if (n <= r.beam_last[k]) return NodeClass::beam;
    if (n <= r.column_last[k + 1]) return NodeClass::column;
  }
  if (n <= r.right_cantilever_last) return NodeClass::cantilever;
  return NodeClass::none;
}

bool bearings_uniform(const PreModel& m) {
  const std::int32_t n = bearing_count(m);
  for (std::int32_t k = 1; k + 1 < n; ++k)
    if (m.bearings[static_cast<std::size_t>(k)] != m.bearings[0]) return false;
  return true;
}

std::vector<double> bearing_spacings(const PreModel& m) {
  const std::int32_t n = bearing_count(m);
  std::vector<double> s;
  const bool uniform = bearings_uniform(m);
  for (std::int32_t k = 0; k + 1 < n; ++k)
    s.push_back(uniform ? double(m.pier.bearing_spacing) : double(m.bearings[static_cast<std::size_t>(k)]));
  return s;
}

double bearing_mean_spacing(const PreModel& m) {
  if (bearings_uniform(m)) return m.pier.bearing_spacing;
  const std::vector<double> s = bearing_spacings(m);
  double sum = 0.0;
  for (const double v : s) sum += v;
  return sum / static_cast<double>(s.size());
}

BeamPositions place_bearing_nodes(const PierParameters& p, std::span<const double> spacings, double x1) {
  const std::int32_t n = std::max(p.columns, 1);
  const std::int32_t b = std::max(p.beam_nodes, 0);
  const std::int32_t c = std::max(p.cantilever_nodes, 0);
  const double w = p.cantilever_length;
  const double s = p.column_spacing;
  const double cant_step = w / (c + 1);
  const double span_step = s / (b + 1);

  // The regular places in beam order. Columns and the two free ends stay;
  // every other place may move onto a bearing. `step` is the regular step
  // a bearing is compared with there.
  struct Place {
    double x;
    bool movable;
    double step;
  };
  std::vector<Place> beam;
  beam.push_back({x1 - w, false, cant_step});
  for (std::int32_t j = 2; j <= c + 1; ++j) beam.push_back({x1 - w + (j - 1) * cant_step, true, cant_step});
  for (std::int32_t k = 1; k <= n; ++k) {
    const double xk = x1 + (k - 1) * s;
    double step = k < n ? span_step : cant_step;
    if (k > 1) step = std::min(step, span_step);
    if (k == 1) step = std::min(step, cant_step);
    if (step <= 0.0) step = std::max(span_step, cant_step);
    beam.push_back({xk, false, step});
    if (k < n)
      for (std::int32_t j = 1; j <= b; ++j) beam.push_back({xk + j * span_step, true, span_step});
  }
  const double xn = x1 + (n - 1) * s;
  for (std::int32_t j = 1; j <= c; ++j) beam.push_back({xn + j * cant_step, true, cant_step});
  beam.push_back({xn + w, false, cant_step});

  std::vector<double> bearing;
  double at = x1 + p.first_bearing;
  for (std::int32_t k = 0; k < p.bearing_count; ++k) {
    bearing.push_back(at);
    if (static_cast<std::size_t>(k) < spacings.size()) at += spacings[static_cast<std::size_t>(k)];
  }

  BeamPositions out;
  out.assigned.assign(bearing.size(), -1);
  std::vector<bool> placed(beam.size(), false);
  for (const Place& e : beam) out.x.push_back(e.x);
  std::size_t next = 0;
  for (std::size_t idx = 0; idx < beam.size() && next < bearing.size(); ++idx) {
    const Place& e = beam[idx];
    if (!e.movable) {
      while (next < bearing.size()) {
        const double bx = bearing[next];
        if (std::abs(e.x - bx) <= 0.1 * e.step) {
          out.assigned[next] = static_cast<std::int32_t>(idx);  // on the column top or free end
          ++next;
        } else if (bx < e.x) {
          // Short of this column or free end: the last place before it moves
          // onto the bearing; before the left free end there is none.
          if (idx > 0 && beam[idx - 1].movable && !placed[idx - 1]) {
            out.x[idx - 1] = bx;
            placed[idx - 1] = true;
            out.assigned[next] = static_cast<std::int32_t>(idx - 1);
          }
          ++next;
        } else {
          break;
        }
      }
      continue;
    }
    while (next < bearing.size() && e.x >= bearing[next] && !placed[idx]) {
      const double bx = bearing[next];
      const std::size_t moved = std::abs(e.x - bx) <= 0.5 * e.step || !(beam[idx - 1].movable && !placed[idx - 1])
                                    ? idx
                                    : idx - 1;
      out.x[moved] = bx;
      placed[moved] = true;
      out.assigned[next] = static_cast<std::int32_t>(moved);
      ++next;
    }
  }
  return out;
}

PierNodeRanges number_pier_nodes(const PreModel& m, std::int32_t before_pier) {
  const PierParameters& p = m.pier;
  PierNodeRanges r;
  r.cap_grid_nodes = before_pier;
  if (p.columns < 1) return r;
  if (m.counts.stiffness_mode == 1) {
    r.column_last.push_back(before_pier + 1);  // the single load node
    return r;
  }
  const bool cantilever = p.cantilever_length > 0.0f;
  const std::int32_t column = p.column_nodes + 2;
  const std::int32_t beam = std::max(p.beam_nodes, 0);
  const std::int32_t arm = p.cantilever_nodes + 1;
  std::int32_t end = before_pier + column;
  r.column_last.push_back(end);
  if (cantilever) {
    end += arm;
    r.left_cantilever_last = end;
  }
  for (std::int32_t k = 1; k < p.columns; ++k) {
    end += beam;
    r.beam_last.push_back(end);
    end += column;
    r.column_last.push_back(end);
  }
  if (cantilever && structure_kind(m.structure) == StructureKind::pier) r.right_cantilever_last = end + arm;
  return r;
}

void gen_bent_nodes(PreModel& m, GenerationState& st, const std::vector<double>& stem_points) {
  const PierParameters& p = m.pier;
  const bool stiffness = m.counts.stiffness_mode == 1;
  const StructureKind kind = structure_kind(m.structure);
  st.nodes_before_pier = st.node_count;
  st.column_base.clear();
  m.bearing_nodes.clear();
  if (p.columns < 1) {
    st.ranges = number_pier_nodes(m, st.node_count);
    return;
  }
  if (kind == StructureKind::retaining_wall) member_node_spacing(m, stem_points);

  const double x1 = first_column_x(m);
  const double y = width(m.arrays.pspacy, m.grid.npy) / 2.0;
  const bool bearings = !stiffness && kind == StructureKind::pier && p.bearing_count > 0 && p.beam_nodes >= 0;
  BeamPositions list;
  if (bearings) {
    const std::vector<double> spacings = bearing_spacings(m);
    PierParameters q = p;
    q.bearing_count = bearing_count(m);
    list = place_bearing_nodes(q, spacings, x1);
    std::fill(m.arrays.bpad.data.begin(), m.arrays.bpad.data.end(), 0.0f);
    for (std::size_t k = 0; k < list.x.size() && k < m.arrays.bpad.data.size(); ++k)
      m.arrays.bpad.data[k] = static_cast<float>(list.x[k]);
  }
  // The node generated at each place of the list, to find the bearings' nodes.
  std::vector<std::int32_t> node_at(list.x.size(), 0);
  const auto beam_x = [&](std::int32_t index, double regular) {
    if (!bearings) return regular;
    node_at[static_cast<std::size_t>(index)] = st.node_count + 1;
    return list.x[static_cast<std::size_t>(index)];
  };
  const auto add = [&](double x, double z) {
    const std::int32_t node = ++st.node_count;
    m.arrays.xyz(node - 1, 0) = static_cast<float>(x);
    m.arrays.xyz(node - 1, 1) = static_cast<float>(y);
    m.arrays.xyz(node - 1, 2) = static_cast<float>(z);
    for (int d = 0; d < 6; ++d) m.arrays.id(node - 1, d) = 1;
  };

  if (stiffness) {
    st.column_base.push_back(st.node_count + 1);
    add(x1, 0.0);
    st.ranges = number_pier_nodes(m, st.nodes_before_pier);
    return;
  }
  const std::int32_t n = p.columns;
  const std::int32_t cn = p.column_nodes;
  const std::int32_t b = p.beam_nodes;
  const std::int32_t c = p.cantilever_nodes;
  const double w = p.cantilever_length;
  const double s = p.column_spacing;
  const double h = p.height;
  const auto column_index = [&](std::int32_t k) { return c + 1 + (k - 1) * (b + 1); };
  for (std::int32_t k = 1; k <= n; ++k) {
    const double xk = x1 + (k - 1) * s;
    st.column_base.push_back(st.node_count + 1);
    add(xk, 0.0);
    for (std::int32_t j = 1; j <= cn; ++j) {
      const double z = kind == StructureKind::retaining_wall && static_cast<std::size_t>(j) <= stem_points.size()
                           ? -stem_points[static_cast<std::size_t>(j - 1)]
                           : -j * h / (cn + 1);
      add(xk, z);
    }
    if (bearings) node_at[static_cast<std::size_t>(column_index(k))] = st.node_count + 1;
    // A wall's stem ends where its layers end, whatever its height says (as
    // the engine places it).
    add(xk, kind == StructureKind::retaining_wall && !stem_points.empty() ? -stem_points.back() : -h);
    if (k == 1 && w > 0.0)
      for (std::int32_t j = 1; j <= c + 1; ++j) add(beam_x(j - 1, x1 - w + (j - 1) * w / (c + 1)), -h);
    if (k < n)
      for (std::int32_t j = 1; j <= b; ++j) add(beam_x(column_index(k) + j, xk + j * s / (b + 1)), -h);
  }
  if (kind == StructureKind::pier && w > 0.0) {
    const double xn = x1 + (n - 1) * s;
    for (std::int32_t j = 1; j <= c + 1; ++j) add(beam_x(column_index(n) + j, xn + j * w / (c + 1)), -h);
  }
  if (bearings && w <= 0.0) {
    // Without cantilevers the free ends are the outer column tops.
    node_at.front() = st.column_base.front() + cn + 1;
    node_at.back() = st.column_base.back() + cn + 1;
  }
  for (const std::int32_t index : list.assigned)
    m.bearing_nodes.push_back(index < 0 ? 0 : node_at[static_cast<std::size_t>(index)]);
  st.ranges = number_pier_nodes(m, st.nodes_before_pier);
}

}  // namespace zandor::pre_model
