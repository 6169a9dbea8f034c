#include <algorithm>
#include <span>
#include <utility>

#include "zandor/pre_model/foundation_deck_of.h"
#include "zandor/pre_model/py_multipliers.h"
#include "zandor/pre_model/typed_value.h"

#include "comment_card.h"
#include "mixed_units.h"

namespace zandor::pre_model {

namespace {

// A table's values, in full where the file gave them so (held by `row`
// and their place).
std::vector<double> typed_values(const PreModel& m, ValuePlace place, int row, std::span<const float> values) {
  std::vector<double> out;
  int column = 0;
  for (const float v : values) out.push_back(m.in_full.written(place, row, column++, v));
  return out;
}

// A value of the pile's lines, in full where the file gave it so.
double pile_value(const PreModel& m, int row, int column, float held, FileUnit unit = {}) {
  return m.in_full.written(ValuePlace::pile_line, row, column, held, unit);
}

}  // namespace

void fill_unset_py_multipliers(std::span<float> column) {
  const auto n = static_cast<int>(column.size());
  const auto at = [&](int pos) -> float& { return column[static_cast<std::size_t>(pos - 1)]; };
  if (n < 2 || at(n) != 0.0f || at(n - 1) != 0.0f) return;
  for (int k = 1; k <= n - 2; ++k) at(k) = 0.3f;
  at(n - 1) = 0.4f;
  at(n) = 0.8f;
}

int free_length_subelements(const PreModel& m) {
  // The run records the count it is given in the pile file, with heads
  // above the ground or not, an S= of 0 among them.
  return m.grid.pile_s < 0 ? 1 : m.grid.pile_s;
}

deck::PileSectionDeck pile_section_deck_of(const PreModel& m, UnitForm form) {
  const bool mixed = form == UnitForm::mixed;
  deck::PileSectionDeck d;
  d.header_card_held = comment_cards_of(m, comment_owner::pile_group);
  d.header.groups = std::max(m.property_sets.nseg, 1);
  d.header.slump = pile_value(m, 1, 0, m.pile.slump);
  d.header.density = pile_value(m, 1, 1, m.pile.unit_weight, mixed ? mixed_form::in_pcf : FileUnit{});
  d.header.partial_fixity = m.pile.partial_fixity <= 0.0f ? 1.0 : pile_value(m, 1, 2, m.pile.partial_fixity);

  // Comments read after linear groups belong to the pile group's end.
  d.line_held = comment_cards_of(m, comment_owner::after_linear_groups);
  deck::PileLine& line = d.line.emplace();
  // The cap elevation is written as held: E= 0 with the ground at 100 would
  // put the cap 100 below ground.
  const FileUnit length = mixed ? mixed_form::in_feet : FileUnit{};
  // Heads given F= over the ground stay so while cap and ground are as read:
  // the engine takes F= as given, where E= would come back less the ground,
  // in 8 bytes, off by the last bits of either.
  const auto free_height = m.in_full.given(ValuePlace::free_height, 0, 0, m.pile.cap_elevation);
  if (free_height && m.in_full.given(ValuePlace::ground, 0, 0, m.control.ground_elevation))
    line.free_height = given_value(*free_height, length);
  else
    line.cap_elevation = pile_value(m, 0, 0, m.pile.cap_elevation, length);
  line.kfix = m.grid.kfix;
  line.free_length_subelements = free_length_subelements(m);
  line.axeff = pile_value(m, 0, 1, m.pile.axeff);
  const EngineOnlyValues& kept = m.engine_only;
  if (kept.cap_gap.given) line.cap_gap = pile_value(m, 0, 2, kept.cap_gap.value);
  if (kept.cap_bearing != 0) line.cap_bearing = kept.cap_bearing;
  if (kept.cap_lateral != 0) line.cap_lateral = kept.cap_lateral;

  deck::PileGridLines& g = d.grid.emplace();
  g.grid = {m.grid.npx, m.grid.npy};
  if (m.grid.npx * m.grid.npy > 1) {
    const auto spacings = [&](const ModelTable<float>& a, int n, int direction) {
      return typed_values(m, ValuePlace::pile_spacings, direction,
                          a.column(0).first(static_cast<std::size_t>(std::clamp(n - 1, 0, a.rows))));
    };
    g.spacings = {spacings(m.arrays.pspacx, m.grid.npx, 0), spacings(m.arrays.pspacy, m.grid.npy, 1)};
  }
  if (m.soil.iflex == 0) {
    const std::array<int, 2> occupied = occupied_py_positions(m);
    std::array<std::vector<double>, 2> py;
    for (int c = 0; c < 2; ++c) {
      const auto held = m.arrays.pymult.column(c).first(static_cast<std::size_t>(occupied[c]));
      std::vector<float> column(held.begin(), held.end());
      fill_unset_py_multipliers(column);
      py[static_cast<std::size_t>(c)] = typed_values(m, ValuePlace::py_multipliers, c, column);
    }
    g.py_multipliers = std::move(py);
  }
  return d;
}

}  // namespace zandor::pre_model
