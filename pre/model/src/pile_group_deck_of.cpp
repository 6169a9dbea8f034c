#include <algorithm>

#include "zandor/pre_model/foundation_deck_of.h"
#include "zandor/pre_model/load_spring_list.h"
#include "zandor/pre_model/typed_value.h"

#include "comment_card.h"
#include "mixed_units.h"

namespace zandor::pre_model {

std::optional<deck::MissingDeck> missing_deck_of(const PreModel& m) {
  if (m.grid.missing < 1) return std::nullopt;
  deck::MissingDeck d;
  d.count = m.grid.missing;
  const int n = std::min(m.grid.missing, m.arrays.mspile.columns);
  for (int k = 0; k < n; ++k) d.positions.push_back({m.arrays.mspile(0, k), m.arrays.mspile(1, k)});
  d.positions_held.resize(d.positions.size());
  d.count_held = comment_cards_of(m, comment_owner::missing);
  return d;
}

std::optional<deck::BatterDeck> batter_deck_of(const PreModel& m) {
  const int piles = std::min(m.grid.piles, m.arrays.xycbat.rows);
  const auto& b = m.arrays.xycbat;
  deck::BatterDeck d;
  for (int p = 0; p < piles; ++p) {
    if (b(p, 0) == 0.0f && b(p, 1) == 0.0f && b(p, 2) == 0.0f) continue;
    deck::BatterLine line;
    line.range[0] = p + 1;
    // A slope above 0.5 as a run per 12 of depth, the form the run reads
    // it in (as a slope it would be taken as a run per 12 and divided by
    // 12); the fewest digits the run divides into the very slope.
    const auto written = [&](int c) {
      const FileUnit per_12{.factor = 12.0, .divides = true};
      return m.in_full.written(ValuePlace::batter, p, c, b(p, c), std::abs(b(p, c)) > 0.5f ? per_12 : FileUnit{});
    };
    line.x = written(0);
    line.y = written(1);
    line.corner = written(2);
    d.lines.push_back(line);
  }
  if (d.lines.empty()) return std::nullopt;
  d.lines.front().held = comment_cards_of(m, comment_owner::batter);
  d.lines.emplace_back();  // the line that ends the section
  return d;
}

std::optional<deck::ColumnDeck> column_deck_of(const PreModel& m, UnitForm form) {
  if (m.structure.column_analysis != 1) return std::nullopt;
  deck::ColumnDeck d;
  const std::array<std::int32_t, 2> ends = {1, m.structure.nodes_per_pile};
  // Rotations and moments per foot in the mixed form (as the engine takes
  // them: deck::column_values_in_inches).
  const auto six = [form](const LoadSpringEntry& e) {
    std::array<double, 6> v{};
    for (std::size_t r = 0; r < 6; ++r)
      v[r] = written_value(e.values[r], given_in_full(e, r),
                           form == UnitForm::mixed && r >= 3 ? mixed_form::in_feet : FileUnit{});
    return v;
  };
  for (std::size_t end = 0; end < 2; ++end) {
    d.spring_nodes[end] = ends[end];
    const auto e = find_spring_entry(m.load_list, ends[end]);
    d.springs[end] = six(e ? m.load_list.entries[*e] : LoadSpringEntry{});
  }
  for (std::int32_t c = 1; c <= m.control.load_cases; ++c) {
    for (const std::int32_t node : ends) {
      const auto e = find_load_entry(m.load_list, c, node);
      if (!e) continue;
      deck::ColumnLoadLine l;
      l.end = node;
      l.load_case = c;
      l.nodes = {node, 0, 0};
      l.cases = {c, 0, 0};
      l.forces = six(m.load_list.entries[*e]);
      d.loads.push_back(l);
    }
  }
  d.loads.emplace_back();  // the line that ends the loads
  // The loads' comments (all the column's) head the section, as they head
  // LOAD: none stands after the card it was put before.
  d.springs_held[0] = comment_cards_of(m, comment_owner::loads);
  return d;
}

}  // namespace zandor::pre_model
