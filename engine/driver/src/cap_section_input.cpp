#include "zandor/driver/cap_section_input.h"

#include <array>

#include "zandor/common/fortran_format.h"
#include "zandor/deck/structure_domains.h"
#include "zandor/deck/model_stops.h"
#include "zandor/driver/held_values.h"
#include "zandor/model/unit_factors.h"
#include "zandor/numerics/shell_shape.h"

namespace zandor::driver {

model::CapInput cap_input(const std::optional<deck::CapSection>& section, model::UnitsOption units, int max_lines,
                          bool cap_required, DiagnosticSink& sink, ReaderEcho& echo) {
  model::CapInput cap;
  if (auto stop = deck::cap_section_stop(section.has_value(), cap_required)) stop->stop(sink);
  if (!section) return cap;
  const HeldValues take(echo);
  cap.present = true;
  take.card(section->card);
  cap.rule_weight = take(section->r, deck::cap_rule_weight_unset);
  if (auto stop = deck::cap_rule_weight_stop(cap.rule_weight)) stop->stop(sink);
  if (cap.rule_weight == deck::cap_rule_weight_unset) cap.rule_weight = numerics::default_rule_weight;
  model::CapMaterial m;
  m.e = take(section->e, deck::default_cap_modulus);
  m.nu = take(section->u, deck::default_cap_poisson);
  m.g = take(section->g, 0.0);
  // Cells without modulus have no stiffness at all: the solver's unit
  // springs would take the loads in their place and the piles none, yet
  // the run would converge. (A blank E= keeps its default; only E=0 or a
  // word, which reads as 0.0, gives a zero.) A ratio of -1 makes the
  // shells' matrices infinite, and the results not numbers.
  if (cap_required) {
    if (auto stop = deck::cap_material_stop(m.e, m.nu, m.g)) stop->stop(sink);
  }
  m.mass = take(section->m, 0.0);
  cap.thickness_as_read = take(section->t, cap.thickness_as_read);
  if (m.g == 0.0) m.g = m.e / (m.nu + 1.0) * 0.5;
  cap.material = m;
  const double length = units == model::UnitsOption::english_mixed ? model::unit::feet_to_inches : 1.0;
  cap.thickness = cap.thickness_as_read * length;
  for (int line = 0; line < max_lines && line < static_cast<int>(section->cells.size()); ++line) {
    const deck::CapCellLine& cell = section->cells[static_cast<std::size_t>(line)];
    take.card(cell.card);
    std::array<int, 2> ij{};
    take.ints(cell.cell, ij);
    if (ij[0] == 0) break;
    const double t = take(cell.t, 0.0);
    if (cell.t.given())
      if (auto stop = deck::cap_cell_thickness_stop(ij[0], ij[1], t)) stop->stop(sink);
    cap.lines.push_back({ij[0], ij[1], t * length});
  }
  return cap;
}

}  // namespace zandor::driver
