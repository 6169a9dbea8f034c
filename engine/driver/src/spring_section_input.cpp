/*
 * Reads the deck's spring section into bridge springs, echoing each card and stopping through the
 * sink on a bad count, joint or stiffness. A separate step scales stiffnesses 3 to 5 (from 0) of
 * each spring for English mixed units.
 */
#include "zandor/driver/spring_section_input.h"

#include <array>

#include "zandor/common/fortran_format.h"
#include "zandor/deck/model_stops.h"
#include "zandor/deck/structure_domains.h"
#include "zandor/driver/held_values.h"
#include "zandor/model/unit_factors.h"

namespace zandor::driver {

SpringInput bridge_springs(const deck::SpringSection& section, int joints, DiagnosticSink& sink, ReaderEcho& echo) {
  const HeldValues take(echo);
  take.card(section.card);
  std::array<int, 3> header{0, 0, 0};
  take.ints(section.counts, header);
  if (auto stop = deck::spring_count_stop(header[0])) stop->stop(sink);
  SpringInput out;
  out.second_value = header[1];
  // Reads the header's count of lines, or every line present if there are fewer: a count of 5 with
  // 3 lines reads 3.
  for (int n = 0; n < header[0] && n < static_cast<int>(section.springs.size()); ++n) {
    const deck::SpringLine& line = section.springs[static_cast<std::size_t>(n)];
    take.card(line.card);
    std::array<int, 3> head{0, 0, 0};
    take.ints(line.head, head);
    fem::BridgeSpring s;
    s.joint = head[0];
    // A joint of 0 ends the list, and no later line is read.
    if (s.joint == 0) {
      if (auto stop = deck::spring_joint_zero_stop(n + 1, header[0])) stop->stop(sink);
      break;
    }
    // The reals are echoed only when the line's a value is 0.0 or absent.
    if (take(line.a, 0.0) == 0.0) take.reals_told(line.s, s.k.size());
    s.k = deck::spring_line_stiffnesses(line);
    if (auto stop = deck::spring_joint_stop(s.joint, joints)) stop->stop(sink);
    if (auto stop = deck::spring_stiffness_stop(s.joint, s.k)) stop->stop(sink);
    out.springs.push_back(s);
  }
  return out;
}

std::vector<fem::BridgeSpring> springs_in_analysis_units(std::vector<fem::BridgeSpring> springs,
                                                         model::UnitsOption units) {
  // Any other units option returns the springs unchanged.
  if (units != model::UnitsOption::english_mixed) return springs;
  for (fem::BridgeSpring& s : springs) {
    for (std::size_t d = 3; d < 6; ++d) s.k[d] *= model::unit::feet_to_inches;
  }
  return springs;
}

}  // namespace zandor::driver
