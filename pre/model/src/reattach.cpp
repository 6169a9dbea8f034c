#include "zandor/pre_model/reattach.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "zandor/pre_model/load_spring_list.h"
#include "zandor/pre_model/model_data.h"

namespace zandor::pre_model {

namespace {


bool in_layout(std::int32_t node, std::int32_t node_count) { return node >= 1 && node <= node_count; }

bool at_place(const PreModel& m, std::int32_t node, float x, float y, float z) {
  return m.arrays.xyz(node - 1, 0) == x && m.arrays.xyz(node - 1, 1) == y && m.arrays.xyz(node - 1, 2) == z;
}

}  // namespace

std::int32_t nearest_node_of_class(const PreModel& m, const PierNodeRanges& ranges, std::int32_t node_count,
                                   NodeClass wanted, float x, float y, float z) {
  double best = 100000.0;
  std::int32_t found = 0;
  for (std::int32_t n = 1; n <= node_count; ++n) {
    if (node_class(ranges, n) != wanted) continue;
    const double dx = double(m.arrays.xyz(n - 1, 0)) - x;
    const double dy = double(m.arrays.xyz(n - 1, 1)) - y;
    const double dz = double(m.arrays.xyz(n - 1, 2)) - z;
    const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (d < best) {
      best = d;
      found = n;
    }
  }
  return found;
}

std::int32_t reattach_load_list(PreModel& m, const PierNodeRanges& ranges, std::int32_t node_count,
                                bool layout_changed) {
  std::int32_t dropped = 0;
  const auto drop = [&](LoadSpringEntry& e) {
    // A free slot: it may take a new entry.
    e.key = 0;
    e.node = 0;
    ++dropped;
  };
  for (LoadSpringEntry& e : m.load_list.entries) {
    if (e.key == 0) continue;
    if (!e.recorded) {
      // Recorded from the layout the entry was given in, which is the layout
      // being generated: every generation records, not only those that
      // renumber, so a later renumbering finds the place it was meant for.
      const NodeClass cls = in_layout(e.node, node_count) ? node_class(ranges, e.node) : NodeClass::none;
      // The piles analysed alone read no SPRINGS section: a spring on a
      // node the model lacks is kept as the file gave it, to be saved so.
      if (cls == NodeClass::none && e.key == spring_key && piles_alone(m)) continue;
      if (cls == NodeClass::none) {
        drop(e);
        continue;
      }
      for (int d = 0; d < 3; ++d) e.place[static_cast<std::size_t>(d)] = m.arrays.xyz(e.node - 1, d);
      e.node_class = static_cast<std::int32_t>(cls);
      e.recorded = true;
      continue;
    }
    if (!layout_changed) continue;
    const auto [x, y, z] = e.place;
    if (in_layout(e.node, node_count) && at_place(m, e.node, x, y, z)) continue;
    const std::int32_t to = nearest_node_of_class(m, ranges, node_count, static_cast<NodeClass>(e.node_class), x, y, z);
    if (to == 0)
      drop(e);
    else
      e.node = to;
  }

  // Two entries of one key on one node become one; the first keeps its place.
  std::map<std::pair<std::int32_t, std::int32_t>, LoadSpringEntry*> first;
  for (LoadSpringEntry& e : m.load_list.entries) {
    if (e.key == 0) continue;
    const auto [it, fresh] = first.try_emplace({e.key, e.node}, &e);
    if (fresh) continue;
    for (std::size_t r = 0; r < e.values.size(); ++r) it->second->values[r] += e.values[r];
    e.key = 0;
    e.node = 0;
  }
  return dropped;
}

void reattach_extra_members(PreModel& m, const PierNodeRanges& ranges, std::int32_t node_count,
                            bool layout_changed) {
  const std::int32_t members = std::clamp(m.pier.extra_members, 0, m.arrays.lmxtra.rows);
  for (std::int32_t k = 0; k < members; ++k) {
    for (int end = 0; end < 2; ++end) {
      std::int32_t& node = m.arrays.lmxtra(k, end);
      std::int32_t& cls = m.arrays.lmxtra(k, 3 + end);
      const int row = 3 * end;
      std::uint8_t& recorded = m.extra_end_recorded(k, end);
      if (recorded == 0) {
        // An end off the cap and the structure stays unrecorded and keeps its node.
        if (!in_layout(node, node_count)) continue;
        for (int d = 0; d < 3; ++d) m.arrays.lmxtrt(row + d, k) = m.arrays.xyz(node - 1, d);
        recorded = 1;
        cls = static_cast<std::int32_t>(node_class(ranges, node));
        continue;
      }
      if (!layout_changed) continue;
      const float x = m.arrays.lmxtrt(row, k);
      const float y = m.arrays.lmxtrt(row + 1, k);
      const float z = m.arrays.lmxtrt(row + 2, k);
      if (in_layout(node, node_count) && at_place(m, node, x, y, z)) continue;
      const std::int32_t to = nearest_node_of_class(m, ranges, node_count, static_cast<NodeClass>(cls), x, y, z);
      if (to != 0) node = to;
    }
  }
}

}  // namespace zandor::pre_model
