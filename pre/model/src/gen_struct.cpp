#include "zandor/pre_model/py_multipliers.h"
#include "zandor/pre_model/gen_struct.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "zandor/generation/bent.h"
#include "zandor/pre_model/bent_nodes.h"
#include "zandor/pre_model/cap_grid.h"
#include "zandor/pre_model/notices.h"
#include "zandor/pre_model/pile_nodes.h"
#include "zandor/pre_model/reattach.h"
#include "zandor/pre_model/wall_stem.h"

namespace zandor::pre_model {

namespace {

constexpr std::int32_t pile_elements = 16;  // per pile, 17 nodes with the head

// What a failed generation must leave as it found it: the parameters the
// normalisation may have changed, the counters, the load and spring list and
// the extra members.
struct Kept {
  PierParameters pier;
  ModelCounts counts;
  std::vector<LoadSpringEntry> list_entries;
  std::vector<float> extra_places;
  std::vector<std::int32_t> extra_members;
  std::vector<std::int32_t> bearing_nodes;
  std::vector<std::uint8_t> extra_recorded;
};

Kept keep(const PreModel& m) {
  Kept k{m.pier, m.counts, m.load_list.entries, {}, {}, m.bearing_nodes, m.extra_end_recorded.data};
  k.extra_places.assign(m.arrays.lmxtrt.data.begin(), m.arrays.lmxtrt.data.end());
  k.extra_members.assign(m.arrays.lmxtra.data.begin(), m.arrays.lmxtra.data.end());
  return k;
}

void restore(PreModel& m, const Kept& k) {
  m.pier = k.pier;
  m.counts = k.counts;
  m.load_list.entries = k.list_entries;
  std::copy(k.extra_places.begin(), k.extra_places.end(), m.arrays.lmxtrt.data.begin());
  std::copy(k.extra_members.begin(), k.extra_members.end(), m.arrays.lmxtra.data.begin());
  m.extra_end_recorded.data = k.extra_recorded;
  m.bearing_nodes = k.bearing_nodes;
}

// The node count after the structure: the last of its ranges.
std::int32_t last_pier_node(const PierNodeRanges& r, std::int32_t before) {
  std::int32_t last = before;
  if (!r.column_last.empty()) last = std::max(last, r.column_last.back());
  return std::max({last, r.left_cantilever_last, r.right_cantilever_last});
}

void write_element(PreModel& m, std::int32_t e, std::int32_t kind, std::int32_t number,
                   std::initializer_list<std::int32_t> nodes) {
  auto& elem = m.arrays.elem;
  elem(e - 1, 0) = kind;
  elem(e - 1, 1) = number;
  int k = 2;
  for (const std::int32_t n : nodes) elem(e - 1, k++) = n;
  for (; k < 11; ++k) elem(e - 1, k) = 0;
}

// Frame elements from IBEAM; false when an entry has a bad property or node.
bool frame_elements(PreModel& m, const GenerationState& st, std::int32_t& elements) {
  bool sound = true;
  const std::int32_t n = st.ibeam_count;
  for (std::int32_t k = 1; k <= n; ++k) {
    const std::int32_t i = m.arrays.ibeam(0, k - 1);
    const std::int32_t j = m.arrays.ibeam(1, k - 1);
    const std::int32_t p = m.arrays.ibeam(2, k - 1);
    const bool extra = k > n - st.extras_appended;
    if (!extra && std::max(std::abs(p), 1) > m.limits.structure_properties) {
      sound = false;
    } else if (i < 1 || i > st.node_count) {
      sound = false;
    } else if (j < 1 || j > st.node_count) {
      sound = false;
    } else {
      const std::int32_t kind = k <= st.connectors ? 2 : extra ? 5 : 3;
      write_element(m, k, kind, k, {i, j});
    }
  }
  elements = n;
  return sound;
}

// Cap shells of the cells still present; returns the number written.
std::int32_t cap_shells(PreModel& m, std::int32_t& elements) {
  const auto& icap = m.arrays.icap;
  std::int32_t shells = 0;
  for (std::int32_t l = 1; l < m.grid.npy; ++l) {
    for (std::int32_t h = 1; h < m.grid.npx; ++h) {
      const std::int32_t r = 2 * l - 2;
      const std::int32_t c = 2 * h - 2;
      if (icap(r + 1, c + 1) <= 0) continue;
      const auto at = [&](std::int32_t dr, std::int32_t dc) { return std::abs(icap(r + dr, c + dc)); };
      // The eight outer nodes in ring order, corner first, then the centre.
      write_element(m, elements + 1, 4, ++shells,
                    {at(0, 0), at(0, 1), at(0, 2), at(1, 2), at(2, 2), at(2, 1), at(2, 0), at(1, 0), at(1, 1)});
      ++elements;
    }
  }
  return shells;
}

// From the highest node down, so the last pile node's free degrees of
// freedom get equations 1 to 6 and the pile heads the highest numbers.
std::int32_t number_equations(PreModel& m, std::int32_t nodes) {
  std::int32_t neq = 0;
  for (std::int32_t n = nodes; n >= 1; --n)
    for (int d = 0; d < 6; ++d) {
      std::int32_t& code = m.arrays.id(n - 1, d);
      code = code == 1 ? ++neq : 0;
    }
  return neq;
}

}  // namespace

void normalise_structure(PreModel& m) {
  PierParameters& p = m.pier;
  const StructureKind kind = structure_kind(m.structure);
  if (m.counts.stiffness_mode == 1) {
    p.columns = 1;
    p.column_nodes = 0;
    p.beam_nodes = 0;
    p.cantilever_nodes = 0;
    p.cantilever_length = 0.0f;
    return;
  }
  if (p.columns < 1) return;
  if (kind != StructureKind::pier) p.columns = 1;
  if (kind == StructureKind::retaining_wall || kind == StructureKind::sound_wall) p.cantilever_length = 0.0f;
  if (p.taper_column_steps > 0) {
    p.taper_column_steps = std::max(p.taper_column_steps, 2);
    p.column_nodes = p.taper_column_steps - 1;
  }
  const bool tapered_cantilever = p.cantilever_length > 0.0f && p.taper_cantilever_steps > 0;
  if (tapered_cantilever) {
    p.taper_cantilever_steps = std::max(p.taper_cantilever_steps, 2);
    p.cantilever_nodes = p.taper_cantilever_steps - 1;
  }
  // Pads stand on the cap beam: a pier without one (B= below 0) has no place
  // for them, and its columns stand free.
  if (kind == StructureKind::pier && p.bearing_count >= 1 && p.beam_nodes >= 0)
    raise_nodes_for_bearings(p, bearing_mean_spacing(m));
  if (kind == StructureKind::retaining_wall && m.wall.layers >= 1) {
    p.column_nodes = static_cast<std::int32_t>(wall_stem_points(m).size()) - 1;
    p.beam_nodes = 0;
    p.cantilever_nodes = 0;
  }
}

void raise_nodes_for_bearings(PierParameters& p, double s) {
  if (p.bearing_count < 1) return;
  const auto per_bearing = [&](double length) { return generation::pad_elements(length, s); };
  p.beam_nodes = std::max({p.beam_nodes, 4, per_bearing(p.column_spacing)});
  if (p.bearing_count >= 2 && generation::cantilevers_built(p.cantilever_length, p.beam_nodes)) {
    p.cantilever_nodes = std::max({p.cantilever_nodes, 4, per_bearing(p.cantilever_length)});
    if (p.taper_cantilever_steps > 0) p.taper_cantilever_steps = p.cantilever_nodes + 1;
  }
}

LastGeneratedLayout current_layout(const PreModel& m) {
  LastGeneratedLayout l;
  l.pier_columns = m.pier.columns;
  l.column_nodes = m.pier.column_nodes;
  l.beam_nodes = m.pier.beam_nodes;
  l.cantilever_nodes = m.pier.cantilever_nodes;
  l.npx = m.grid.npx;
  l.npy = m.grid.npy;
  l.structure_kind = static_cast<std::int32_t>(structure_kind(m.structure));
  l.stiffness_mode = m.counts.stiffness_mode;
  l.cantilever = generation::cantilevers_built(m.pier.cantilever_length, m.pier.beam_nodes);
  l.missing = missing_pile_positions(m);
  return l;
}

void gen_struct(PreModel& m, Notices& notices) {
  const Kept kept = keep(m);
  const auto fail = [&](std::string_view first, std::string_view second, std::string_view reduce) {
    restore(m, kept);
    reset_model(m, 0);
    std::fill(m.arrays.icap.data.begin(), m.arrays.icap.data.end(), 0);
    m.counts.nodes = 0;
    m.counts.equations = 0;
    m.counts.elements = 0;
    m.model_present = true;  // the model is still there to be changed
    notices.message_box(first, second);
    notices.message_box("Nothing generated, the model is kept", reduce);
  };

  normalise_structure(m);
  const PierParameters& p = m.pier;
  const StructureKind kind = structure_kind(m.structure);
  std::vector<double> stem;
  if (kind == StructureKind::retaining_wall && p.columns >= 1 && m.counts.stiffness_mode != 1 && m.wall.layers >= 1) {
    stem = wall_stem_points(m);
    // The run builds a node at every sub-layer boundary of the stem, however
    // many; the table of their places grows with them (the nodes' own limit
    // is checked with the bent's below).
    m.arrays.colay.hold_rows(std::max(p.column_nodes, static_cast<std::int32_t>(stem.size())));
  }
  // The member list grows with the bent, as the run builds any number of
  // members; past the model's element table there is no room for them.
  if (p.columns >= 1) {
    const long long members = generation::member_capacity(pier_shape(m), p.extra_members);
    if (members > m.limits.maxelm) {
      fail("Error in Structure Generation", "Temp array ibeam too small", "Reduce the columns or member nodes");
      return;
    }
    m.arrays.ibeam.hold_columns(static_cast<std::int32_t>(members));
  }

  // 1 and 2: an empty model, then the cap grid.
  reset_model(m, 0);
  std::fill(m.arrays.icap.data.begin(), m.arrays.icap.data.end(), 0);
  std::fill(m.arrays.ibeam.data.begin(), m.arrays.ibeam.data.end(), 0);
  GenerationState st;
  if (static_cast<std::int64_t>(2 * m.grid.npx - 1) * (2 * m.grid.npy - 1) > m.limits.maxnod) {
    fail("Error in pile generation", "Out of Memory for nodes", "Reduce the number of piles");
    return;
  }
  gen_cap_grid_nodes(m, st);
  const LastGeneratedLayout layout = current_layout(m);
  const bool layout_changed = !(layout == m.last_layout);

  // 3: the structure, then loads, springs and extra members on the new numbers.
  std::int32_t dropped = 0;
  if (p.columns >= 1) {
    if (last_pier_node(number_pier_nodes(m, st.node_count), st.node_count) > m.limits.maxnod) {
      fail("Error in Structure Generation", "Out of Memory for nodes", "Reduce the columns or member nodes");
      return;
    }
    gen_bent_nodes(m, st, stem);
    if (m.load_list.count() > 0) dropped = reattach_load_list(m, st.ranges, st.node_count, layout_changed);
    if (p.extra_members > 0) reattach_extra_members(m, st.ranges, st.node_count, layout_changed);
  } else {
    st.nodes_before_pier = st.node_count;
    st.ranges = number_pier_nodes(m, st.node_count);
    m.bearing_nodes.clear();
    if (m.structure.column_analysis != 1 && m.load_list.count() > 0)
      dropped = reattach_load_list(m, st.ranges, st.node_count, layout_changed);
  }

  // 4 and 5.
  number_cap_grid(m, st);
  const std::int32_t removed = st.removed_cells;
  m.counts.cap_pier_nodes = st.node_count;

  // 6: extra members whose two ends are cap or structure nodes.
  if (p.columns >= 1 && p.extra_members > 0) {
    const std::int32_t extras = std::min(p.extra_members, m.arrays.lmxtra.rows);
    if (st.ibeam_count + extras > m.limits.maxelm) {
      fail("Error in Structure Generation", "Temp array ibeam too small", "Reduce the extra members");
      return;
    }
    m.arrays.ibeam.hold_columns(st.ibeam_count + extras);
    for (std::int32_t k = 0; k < extras; ++k) {
      const std::int32_t i = m.arrays.lmxtra(k, 0);
      const std::int32_t j = m.arrays.lmxtra(k, 1);
      if (i < 1 || j < 1 || i > st.node_count || j > st.node_count) continue;
      m.arrays.ibeam(0, st.ibeam_count) = i;
      m.arrays.ibeam(1, st.ibeam_count) = j;
      m.arrays.ibeam(2, st.ibeam_count) = m.arrays.lmxtra(k, 2);
      ++st.ibeam_count;
      ++st.extras_appended;
    }
  }

  // 7 and 8: frame elements and cap shells.
  std::int32_t elements = 0;
  if (p.columns >= 1 && !frame_elements(m, st, elements)) {
    st.error = -1;
    notices.message_box("Error in beam generation", "In gen_struct");
  }
  const std::int32_t shells = cap_shells(m, elements);
  if (shells != (m.grid.npx - 1) * (m.grid.npy - 1) - removed) notices.message_box("Error in shell generation", " ");

  // 9 and 10: the piles.
  const std::int64_t pile_nodes = std::int64_t{m.counts.piles} * pile_elements;
  if (st.node_count + pile_nodes > m.limits.maxnod) {
    fail("Error in pile generation", "Out of Memory for nodes", "Reduce the number of piles");
    return;
  }
  if (elements + pile_nodes > m.limits.maxelm) {
    fail("Error in pile generation", "Not enough memory for elements", "Reduce the number of piles");
    return;
  }
  const std::int32_t first_pile_node = st.node_count + 1;
  for (std::int32_t n = first_pile_node; n < first_pile_node + pile_nodes; ++n)
    for (int d = 0; d < 6; ++d) m.arrays.id(n - 1, d) = 1;
  gen_pile_plan_coords(m);
  fill_batter_table(m);
  gen_pile_nodes(m, first_pile_node, notices);
  st.node_count += static_cast<std::int32_t>(pile_nodes);
  const std::int32_t first_number = p.columns >= 1 ? st.ibeam_count : 0;
  std::int32_t number = first_number;
  for (std::int32_t pile = 1; pile <= m.counts.piles; ++pile) {
    std::int32_t from = pile;
    for (std::int32_t k = 0; k < pile_elements; ++k) {
      const std::int32_t to = first_pile_node + (pile - 1) * pile_elements + k;
      write_element(m, ++elements, 1, ++number, {from, to});
      from = to;
    }
  }

  // 11 and 12.
  m.counts.equations = number_equations(m, st.node_count);
  m.counts.nodes = st.node_count;
  m.counts.elements = elements;
  m.model_present = true;
  m.last_layout = layout;
  if (dropped > 0)
    notices.message_box(std::to_string(dropped) + " Loads/Springs removed:", "no node of their kind is left");
}

}  // namespace zandor::pre_model
