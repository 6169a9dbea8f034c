/*
 * Writes the pile section of an input file and checks batter slopes. write_pile_section makes sure
 * at least one property segment exists and writes the head. It then writes each segment's property
 * lines, keeping each segment's defaults, and updates the free length, the subelements and, when
 * iflex is 0, the p-y multipliers before writing the tail.
 */
#include <algorithm>
#include <cmath>
#include <ostream>
#include <utility>
#include <vector>

#include "zandor/pre_model/foundation_deck_of.h"
#include "zandor/pre_model/input_writer.h"
#include "zandor/pre_model/notices.h"
#include "zandor/pre_model/py_multipliers.h"

namespace zandor::pre_model {

PileSectionOutcome write_pile_section(std::ostream& out, PreModel& m, std::array<int, 2>& py_row_counts,
                                      UnitForm form) {
  SilentNotices quiet;
  PileSectionOutcome result;
  // With no segments, the whole pile length becomes segment 1.
  if (m.property_sets.nseg == 0) {
    m.current.length = m.pile.total_length;
    m.property_sets.nseg = 1;
    put_propset(m.property_sets, m.current, 1, quiet);
  }
  // The session keeps the values the section was written with.
  if (m.pile.partial_fixity <= 0.0f) m.pile.partial_fixity = 1.0f;
  deck::write_pile_head(pile_section_deck_of(m, form), out);
  for (int k = 1; k <= m.property_sets.nseg; ++k) {
    // write_property_lines works on m.current, so each segment is loaded into it and stored back
    // afterwards.
    get_propset(m.property_sets, m.current, k);
    result.outcome = write_property_lines(out, m, GroupMode::pile_segment, k, 0, 0, m.control.nlopt, form);
    // On failure the method returns at once, and the tail is not written.
    if (!result.outcome.ok) return result;
    // The material defaults the group took stay with the segment.
    put_propset(m.property_sets, m.current, k, quiet);
  }
  m.pile.free_length = m.pile.cap_elevation - m.control.ground_elevation;
  // A free length that is too long is only flagged, not refused.
  result.free_length_too_long = m.pile.free_length >= m.pile.total_length;
  m.grid.pile_s = free_length_subelements(m);
  if (m.soil.iflex == 0) {
    refresh_py_multiplier_defaults(m, py_row_counts);
    const std::array<int, 2> occupied = occupied_py_positions(m);
    for (int c = 0; c < 2; ++c)
      fill_unset_py_multipliers(m.arrays.pymult.column(c).first(static_cast<std::size_t>(occupied[c])));
  }
  deck::write_pile_tail(pile_section_deck_of(m, form), out);
  return result;
}

WriteOutcome check_batter(const PreModel& m) {
  // Above 0.5 the slope is written as a run per 12, at most 12 (1 to 1).
  const int piles = std::min(m.grid.piles, m.arrays.xycbat.rows);
  for (int p = 0; p < piles; ++p)
    for (int c = 0; c < 3; ++c)
      if (!(std::abs(m.arrays.xycbat(p, c)) <= 1.0f))
        return WriteOutcome::refused("Batter of pile " + std::to_string(p + 1) + " is steeper than 1 to 1",
                                     "give it as a slope of at most 1.0: horizontal run per unit of depth");
  return {};
}

}  // namespace zandor::pre_model
