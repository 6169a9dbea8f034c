#include <algorithm>

#include "zandor/common/run_stop.h"
#include "zandor/section/section.h"

namespace zandor::section {
namespace {

template <typename T, std::size_t N>
void copy_first(const std::array<T, N>& from, std::array<T, N>& to, int count) {
  const auto n = static_cast<std::size_t>(std::clamp(count, 0, static_cast<int>(N)));
  std::copy_n(from.begin(), n, to.begin());
}

// Moves what the counts say is in use. `loading` selects the load rules: all
// six curve counts are taken, and the confinement values follow the ICON just
// copied.
void copy_section(const CurrentSection& from, CurrentSection& to, bool loading) {
  to.ktype = from.ktype;
  to.xpl = from.xpl;
  to.e = from.e;
  to.g = from.g;
  to.area = from.area;
  to.riner2 = from.riner2;
  to.riner3 = from.riner3;
  to.torj = from.torj;
  to.dia = from.dia;
  to.section_radius = from.section_radius;
  to.section_perimeter = from.section_perimeter;
  to.width = from.width;
  to.depth = from.depth;
  to.dsv = from.dsv;
  to.outer_diameter = from.outer_diameter;
  to.void_diameter = from.void_diameter;
  to.ring_count = from.ring_count;
  to.shell_thickness = from.shell_thickness;
  to.istnopt = from.istnopt;
  to.ispti = from.ispti;
  to.hpi = from.hpi;
  to.h_standard = from.h_standard;
  to.h_nominal_depth = from.h_nominal_depth;
  to.h_weight = from.h_weight;
  to.h_depth = from.h_depth;
  to.h_flange_width = from.h_flange_width;
  to.h_web_thickness = from.h_web_thickness;
  to.h_flange_thickness = from.h_flange_thickness;
  to.orientation = from.orientation;
  to.matopt = from.matopt;
  to.fpc = from.fpc;
  to.material_e[mat::concrete] = from.material_e[mat::concrete];
  to.concrete_gauss_points3 = from.concrete_gauss_points3;
  to.concrete_gauss_points2 = from.concrete_gauss_points2;
  to.concrete_cell_count = from.concrete_cell_count;
  to.concrete_prestress = from.concrete_prestress;
  to.concrete_prestrain = from.concrete_prestrain;
  to.core_prestrain = from.core_prestrain;
  to.concrete_curve_peak_strain = from.concrete_curve_peak_strain;
  to.nl = from.nl;
  to.ngrps = from.ngrps;
  to.ns = from.ns;

  // The four steel kinds.
  for (int k = 1; k <= 4; ++k) {
    to.material_e[k] = from.material_e[k];
    to.material_fy[k] = from.material_fy[k];
    to.material_area[k] = from.material_area[k];
    to.ksteel[k - 1] = from.ksteel[k - 1];
  }

  // Curves: a material without points leaves the target's points alone; a
  // store leaves its count alone too, a load takes the count.
  for (int m = 0; m < kMaterials; ++m) {
    const int count = from.curves.count[m];
    if (loading) to.curves.count[m] = count;
    if (count > 0) {
      to.curves.count[m] = count;
      copy_first(from.curves.strain[m], to.curves.strain[m], count);
      copy_first(from.curves.stress[m], to.curves.stress[m], count);
    }
  }

  // Layers of a circular section or groups of a rectangular one.
  int groups = 0;
  if (from.ktype == static_cast<int>(SectionKind::circular)) groups = from.nl;
  if (from.ktype == static_cast<int>(SectionKind::rectangular)) groups = from.ngrps;
  const auto& g = from.groups;
  auto& tg = to.groups;
  copy_first(g.bar_area, tg.bar_area, groups);
  copy_first(g.coord3, tg.coord3, groups);
  copy_first(g.coord2, tg.coord2, groups);
  copy_first(g.layer_diameter, tg.layer_diameter, groups);
  copy_first(g.prestress, tg.prestress, groups);
  copy_first(g.code, tg.code, groups);
  copy_first(g.material, tg.material, groups);
  copy_first(g.bars, tg.bars, groups);

  // The concrete region and the point fibres.
  const int fibres = from.ns + 1;
  const auto& f = from.fibres;
  auto& tf = to.fibres;
  copy_first(f.coord2, tf.coord2, fibres);
  copy_first(f.coord3, tf.coord3, fibres);
  copy_first(f.dim2, tf.dim2, fibres);
  copy_first(f.dim3, tf.dim3, fibres);
  copy_first(f.material, tf.material, fibres);
  copy_first(f.prestress, tf.prestress, fibres);
  copy_first(f.prestrain, tf.prestrain, fibres);

  // A slot keeps five rings.
  const int rings = std::min(from.ring_count, kSlotRings);
  copy_first(from.ring_radius, to.ring_radius, rings);
  copy_first(from.ring_fibre_area, to.ring_fibre_area, rings);

  to.icon = from.icon;
  if (from.icon > 0) {
    to.conf_fy = from.conf_fy;
    to.conf_spacing = from.conf_spacing;
    to.conf_bar_dia = from.conf_bar_dia;
  }
}

}  // namespace

std::array<double, 6> member_values_of(const CurrentSection& s) {
  return {s.riner2, s.riner3, s.torj, s.area, s.e, s.g};
}

void store_section(SectionTables& tables, int n, const CurrentSection& section,
                   const model::ControlParameters& control, EngineIo& io) {
  if (n > kSectionSlots) {
    fatal_stop(io, {" TOTAL NUMBER OF NOLINEAR MATERIAL PROPERTIES"});
  }
  assert(n >= 1);
  copy_section(section, tables.slot(n), /*loading=*/false);
  tables.member_values(n) = control.member;
}

void load_section(const SectionTables& tables, int n, CurrentSection& section,
                  model::ControlParameters& control) {
  section.current_number = n;
  copy_section(tables.slot(n), section, /*loading=*/true);
  control.member = tables.member_values(n);
  control.pile_width = section.dia;
}

}  // namespace zandor::section
