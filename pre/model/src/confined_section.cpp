#include "zandor/pre_model/confined_section.h"

#include <cstddef>

#include "zandor/deck/concrete_domains.h"
#include "zandor/deck/section_group_deck.h"

namespace zandor::pre_model {

std::optional<Message> confined_section_stop(const PropertyValues& p, UnitsOption units) {
  // Strengths (M=1) build the confined curve; user curves are taken as typed.
  if (p.ktype != 1 || (p.icon != 1 && p.icon != 2) || p.matopt != 1 || p.bar_group_count < 1) return std::nullopt;
  const auto full = [&p](const float& field) { return p.in_full.of(p, field); };
  deck::ConfiningSteel steel;
  steel.yield = full(p.confinement_yield);
  steel.spacing = full(p.confinement_spacing);
  steel.bar_diameter = full(p.confinement_bar_diameter);
  if (!(steel.yield > 0.0) || !(steel.spacing > 0.0) || !(steel.bar_diameter > 0.0)) return std::nullopt;
  // The spiral encloses the first layer; the mild bars are those of no
  // strand's prestress (a bar size is written with none).
  const double ksi = unit::stress_unit_in_ksi(units);
  const int layers = p.bar_group_count < PropertyValues::max_bar_groups ? p.bar_group_count
                                                                        : PropertyValues::max_bar_groups;
  for (int g = 0; g < layers; ++g) {
    const BarGroup& b = p.bar_groups[static_cast<std::size_t>(g)];
    const double prestress = full(b.prestress);
    if (prestress < 0.0) return std::nullopt;
    if (g == 0) steel.circle = full(b.coord2);
    if (!deck::strand_prestress(prestress, ksi)) steel.mild_area += b.bar_count * full(b.area);
  }
  steel.spiral = p.ispti == 1;
  steel.shell = p.icon == 2;
  steel.shell_thickness = full(p.shell_thickness);
  steel.shell_inside = full(p.width) - 2.0 * steel.shell_thickness;
  steel.shell_yield = full(p.steel[0][3]);
  return deck::confined_section_stop(full(p.concrete[0]), steel);
}

}  // namespace zandor::pre_model
