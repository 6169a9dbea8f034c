/*
 * Gathers a circular section's confinement inputs (spiral steel, the first layer's bar circle,
 * mild area, shell) and passes them to the deck's confined-concrete model. The resulting cover and
 * core curves, core diameter and strengths are copied into ConfinedConcrete. std::get throws for
 * any other geometry, so only circular sections may be passed.
 */
#include "zandor/section/material_curves.h"

namespace zandor::section {

deck::ConfinedCircle confined_circle(const CurrentSection& s) {
  // Only a circular section is confined.
  const CircularGeometry& g = std::get<CircularGeometry>(s.geometry);
  deck::ConfinedCircle c;
  c.confinement = static_cast<int>(s.confinement());
  c.transverse = static_cast<int>(s.transverse());
  c.yield = g.confining.fy;
  c.spacing = g.confining.spacing;
  c.bar_diameter = g.confining.bar_dia;
  c.first_circle = s.layout.groups.layer_diameter[0];
  c.mild_area = s.materials.material_area[mat::mild];
  c.diameter = g.outer_diameter;
  c.shell_thickness = g.shell_thickness;
  c.shell_yield = s.materials.material_fy[mat::tube];
  return c;
}

ConfinedConcrete confined_concrete_curve(const CurrentSection& s, model::UnitsOption units) {
  const deck::ConfinedCurves curves = deck::confined_concrete_curves(s.materials.fpc, confined_circle(s), units);
  ConfinedConcrete out;
  out.cover_strain = curves.cover_strain;
  out.cover_stress = curves.cover_stress;
  out.core_strain = curves.core_strain;
  out.core_stress = curves.core_stress;
  out.confined.diameter = curves.core_diameter;
  out.confined.core_strength = curves.core_strength;
  out.confined.shell_strength = curves.shell_strength;
  out.stress_conversion = curves.stress_conversion;
  return out;
}

}  // namespace zandor::section
