#include <algorithm>

#include "zandor/pre_model/foundation_deck_of.h"
#include "zandor/pre_model/typed_value.h"

namespace zandor::pre_model {

std::optional<deck::MissingDeck> missing_deck_of(const PreModel& m) {
  if (m.grid.missing < 1) return std::nullopt;
  deck::MissingDeck d;
  d.count = m.grid.missing;
  const int n = std::min(m.grid.missing, m.arrays.mspile.columns);
  for (int k = 0; k < n; ++k) d.positions.push_back({m.arrays.mspile(0, k), m.arrays.mspile(1, k)});
  d.positions_held.resize(d.positions.size());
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
    line.x = typed_value(b(p, 0));
    line.y = typed_value(b(p, 1));
    line.corner = typed_value(b(p, 2));
    d.lines.push_back(line);
  }
  if (d.lines.empty()) return std::nullopt;
  d.lines.emplace_back();  // the line that ends the section
  return d;
}

}  // namespace zandor::pre_model
