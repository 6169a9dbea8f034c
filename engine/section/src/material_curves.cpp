#include "zandor/section/material_curves.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "curve_math.h"
#include "zandor/common/fortran_format.h"
#include "zandor/deck/concrete_domains.h"
#include "zandor/deck/default_curves.h"
#include "zandor/deck/steel_domains.h"
#include "zandor/model/unit_factors.h"

namespace zandor::section {
namespace {

std::size_t idx(int i) { return static_cast<std::size_t>(i); }

bool metric(model::UnitsOption u) {
  return u == model::UnitsOption::metric_m_kn || u == model::UnitsOption::metric_mm_kn;
}

// Elastic-perfectly-plastic steel of yield strength fy and modulus es.
void plastic_steel_curve(double fy, double es, std::span<double> x, std::span<double> y) {
  const double ey = fy / es;
  x[0] = -kPlasticSteelEndStrain;
  y[0] = -fy;
  x[1] = -ey;
  y[1] = -fy;
  x[2] = ey;
  y[2] = fy;
  x[3] = kPlasticSteelEndStrain;
  y[3] = fy;
}

// The strain of curve m at `stress`, found on its rising branch; false (and the
// cell untouched) when the stress lies outside it.
bool strain_at_stress(const MaterialCurves& c, int m, double stress, double& cell) {
  const int count = c.count[idx(m)];
  const deck::CurveBranch b =
      deck::rising_branch(std::span<const double>(c.strain[idx(m)].data(), idx(std::max(count, 0))),
                          std::span<const double>(c.stress[idx(m)].data(), idx(std::max(count, 0))));
  const int n = b.last - b.first + 1;
  if (n < 2) return false;
  const std::span<const double> xs(c.stress[idx(m)].data() + b.first, idx(n));
  const std::span<const double> ys(c.strain[idx(m)].data() + b.first, idx(n));
  return detail::lookup(xs, ys, stress, cell, n);
}

double stress_at_strain(const MaterialCurves& c, int m, double strain) {
  return detail::curve_at(c.stress[idx(m)], c.strain[idx(m)], strain, c.count[idx(m)]).stress;
}

// Initial stress and strain of a bar of material m: a strand is stretched to
// its prestress; other steel shortens with the concrete by `concrete_strain`.
void bar_initial_state(const MaterialCurves& c, int m, double strand_stress, double concrete_strain,
                       double& stress, double& strain) {
  if (m == mat::prestressing) {
    stress = strand_stress;
    // Out of range only when the prestress reaches the strand's strength,
    // which the prestress check of the reader then stops.
    double e = 0.0;
    strain_at_stress(c, mat::prestressing, strand_stress, e);
    strain = e;
  } else {
    strain = concrete_strain;
    stress = stress_at_strain(c, m, strain);
  }
}

// A strand curve given from the origin, made point-symmetric.
void mirror_strand_curve(MaterialCurves& c) {
  auto& x = c.strain[mat::prestressing];
  auto& y = c.stress[mat::prestressing];
  const int n = c.count[mat::prestressing];
  if (n >= 1 && x[0] == 0.0 && y[0] == 0.0 && 2 * n - 1 <= kCurvePoints) {
    std::array<double, kCurvePoints> ox = x, oy = y;
    for (int j = 0; j < n; ++j) {
      x[idx(n - 1 + j)] = ox[idx(j)];
      y[idx(n - 1 + j)] = oy[idx(j)];
    }
    for (int j = 0; j < n - 1; ++j) {
      x[idx(j)] = -ox[idx(n - 1 - j)];
      y[idx(j)] = -oy[idx(n - 1 - j)];
    }
    c.count[mat::prestressing] = 2 * n - 1;
  }
}

// The curves of a section whose MATOPT is 1: the default shapes from its
// strengths and moduli. `b` holds the section's own curves on entry.
void default_curves(const CurrentSection& s, const CurveBuildInput& in, model::UnitsOption units,
                    BuiltMaterials& b) {
  MaterialCurves& c = b.curves;
  // ksi to the run's stress unit; the hardening steel needs it even when
  // there is no concrete to confine.
  double conversion = 1.0;
  if (units == model::UnitsOption::metric_m_kn) conversion = 1.0 / model::unit::kpa_in_ksi;
  if (units == model::UnitsOption::metric_mm_kn) conversion = 1.0 / model::unit::kn_per_mm2_in_ksi;
  if (s.materials.fpc == 0.0) {
    c.count[mat::concrete] = 0;
  } else if (s.confinement() == Confinement::none) {
    deck::unconfined_concrete_curve(s.materials.fpc, s.ec(), in.concrete_tension, c.strain[mat::concrete],
                                    c.stress[mat::concrete]);
    c.count[mat::concrete] = deck::unconfined_curve_points;
  } else {
    const ConfinedConcrete confined = confined_concrete_curve(s, units);
    c.strain[mat::concrete] = confined.cover_strain;
    c.stress[mat::concrete] = confined.cover_stress;
    c.strain[mat::core] = confined.core_strain;
    c.stress[mat::core] = confined.core_stress;
    b.confined = confined.confined;
    conversion = confined.stress_conversion;
    c.count[mat::concrete] = kCurvePoints;
    c.count[mat::core] = kCurvePoints;
  }
  int last_steel = mat::tube;
  if (s.confinement() == Confinement::shell) {
    // A confining shell carries no longitudinal stress.
    auto& x = c.strain[mat::tube];
    auto& y = c.stress[mat::tube];
    x[0] = -1.0;
    y[0] = 0.0;
    x[1] = 1.0;
    y[1] = 0.0;
    c.count[mat::tube] = 2;
    last_steel = mat::hpile;
  }
  for (int m = mat::mild; m <= last_steel; ++m) {
    std::span<double> x = c.strain[idx(m)];
    std::span<double> y = c.stress[idx(m)];
    if (!s.uses_steel(m)) {
      c.count[idx(m)] = 0;
    } else if (m == mat::prestressing) {
      strand_curve(s.materials.material_fy[idx(m)], s.materials.material_e[idx(m)], units, x, y);
      c.count[idx(m)] = 7;
    } else if (s.confinement() == Confinement::none) {
      plastic_steel_curve(s.materials.material_fy[idx(m)], s.materials.material_e[idx(m)], x, y);
      c.count[idx(m)] = 4;
    } else {
      mild_steel_curve(conversion, s.materials.material_fy[idx(m)], s.materials.material_e[idx(m)], x, y, units);
      c.count[idx(m)] = kCurvePoints;
    }
  }
}

// The prestressed state of a section whose concrete carries `sigma_c0` under
// the prestress. `b` holds the curves built and, on entry, the section's own
// initial state.
void prestressed_state(const CurrentSection& s, const CurveBuildInput& in, double sigma_c0,
                       BuiltMaterials& b, DiagnosticSink& sink, const StopNaming& named_stop) {
  const MaterialCurves& c = b.curves;
  PrestressState& p = b.prestress;
  p.concrete_stress = sigma_c0;
  const int count = std::max(c.count[mat::concrete], 0);
  if (auto stop = deck::prestress_concrete_stop(std::span<const double>(c.strain[mat::concrete].data(), idx(count)),
                                                std::span<const double>(c.stress[mat::concrete].data(), idx(count)),
                                                sigma_c0, s.materials.fpc))
    sink.stop(named_stop ? named_stop(*stop) : stop->lines());
  strain_at_stress(c, mat::concrete, sigma_c0, p.concrete_strain);
  p.core_strain = 0.0;
  if (s.confinement() == Confinement::spiral) strain_at_stress(c, mat::core, sigma_c0, p.core_strain);

  if (const CircularGeometry* round = s.circular()) {
    int k = 1;
    for (int l = 0; l < round->layers; ++l) {
      const int bars = s.layout.groups.bars[idx(l)];
      if (bars <= 0) continue;
      double stress = 0.0, strain = 0.0;
      bar_initial_state(c, s.layout.fibres.material[idx(k)], s.layout.groups.prestress[idx(l)], p.concrete_strain, stress,
                        strain);
      for (int n = 0; n < bars; ++n, ++k) {
        p.fibre_stress[idx(k)] = stress;
        p.fibre_strain[idx(k)] = strain;
      }
    }
  } else if (const RectangularGeometry* r = s.rectangular()) {
    for (int i = 1; i <= s.layout.ns; ++i) {
      const int m = s.layout.fibres.material[idx(i)];
      // A user's bar group gives each strand its own prestress, read into the
      // fibre's initial stress.
      const double strand = r->bar_layout == BarLayout::standard ? in.standard_prestress : s.layout.fibres.prestress[idx(i)];
      double stress = 0.0, strain = 0.0;
      bar_initial_state(c, m, strand, p.concrete_strain, stress, strain);
      p.fibre_stress[idx(i)] = stress;
      p.fibre_strain[idx(i)] = strain;
    }
  }
}

}  // namespace

void strand_curve(double fsu, double eps, model::UnitsOption units, std::span<double> strain,
                  std::span<double> stress) {
  deck::strand_curve(fsu, eps, units, strain, stress);
}

std::optional<Message> default_steel_curve_stop(const CurrentSection& s, model::UnitsOption units) {
  // Only the steels of the section's fibres: a strength the S= list gives
  // for a steel the section has no bar of builds a curve no fibre reads.
  std::array<bool, kMaterials> in_fibres{};
  for (int i = 1; i <= s.layout.ns; ++i) {
    const int m = s.layout.fibres.material[idx(i)];
    if (m >= mat::mild && m <= mat::tube && s.uses_steel(m)) in_fibres[idx(m)] = true;
  }
  const auto& m = s.materials;
  if (in_fibres[mat::prestressing])
    if (auto stop = deck::strand_curve_stop(m.material_fy[mat::prestressing], m.material_e[mat::prestressing], units))
      return stop;
  if (s.confinement() == Confinement::none) return std::nullopt;
  // 40 ksi in the run's stress unit, as the hardening curve takes it.
  const double s40 = deck::hardening_reference_stress(units);
  // A confining shell's steel carries no longitudinal stress: no curve.
  const int last = s.confinement() == Confinement::shell ? mat::hpile : mat::tube;
  for (int k = mat::mild; k <= last; ++k) {
    if (k == mat::prestressing || !in_fibres[idx(k)]) continue;
    const auto kind = static_cast<deck::SteelKind>(k - mat::mild);
    if (auto stop = deck::hardening_steel_stop(kind, m.material_fy[idx(k)], m.material_e[idx(k)], s40)) return stop;
  }
  return std::nullopt;
}

void mild_steel_curve(double stress_conversion, double fy, double es, std::span<double> strain,
                      std::span<double> stress, model::UnitsOption units) {
  const double s40 = metric(units) ? 40.0 * stress_conversion : 40.0;
  deck::hardening_steel_curve(fy, es, s40, strain, stress);
}

BuiltMaterials build_material_curves(const CurrentSection& s, const CurveBuildInput& in,
                                     model::UnitsOption units, DiagnosticSink& sink,
                                     const StopNaming& named_stop) {
  BuiltMaterials b;
  b.curves = s.materials.curves;
  b.strength = s.materials.material_fy;
  b.confined = s.materials.confined;
  b.prestress.concrete_stress = s.materials.concrete_prestress;
  b.prestress.concrete_strain = s.materials.concrete_prestrain;
  b.prestress.core_strain = s.materials.core_prestrain;
  b.prestress.fibre_stress = s.layout.fibres.prestress;
  b.prestress.fibre_strain = s.layout.fibres.prestrain;

  // Concrete stress under the prestress; mild steel joins the transformed section.
  double sigma_c0 = 0.0;
  if (s.uses_steel(mat::prestressing) && s.uses_steel(mat::mild) && s.materials.material_area[mat::mild] != 0.0 &&
      s.materials.curve_source == CurveSource::user && s.materials.curves.count[mat::concrete] != 0) {
    if (auto stop = deck::user_concrete_modulus_stop(s.ec())) sink.stop(named_stop ? named_stop(*stop) : stop->lines());
  }
  if (s.uses_steel(mat::prestressing))
    sigma_c0 = deck::prestressed_concrete_stress(in.prestress_force, s.area, s.uses_steel(mat::mild),
                                                 s.materials.material_e[mat::mild], s.ec(),
                                                 s.materials.material_area[mat::mild]);

  if (s.materials.curve_source == CurveSource::default_shapes) {
    default_curves(s, in, units, b);
  } else {
    // The strength of a user's steel is the top of its curve.
    for (int m = mat::mild; m <= mat::tube; ++m) {
      if (!s.uses_steel(m)) continue;
      const auto& y = b.curves.stress[idx(m)];
      b.strength[idx(m)] = deck::user_curve_strength(std::span<const double>(y.data(), idx(b.curves.count[idx(m)])));
    }
  }

  PrestressState& p = b.prestress;
  if (!s.uses_steel(mat::prestressing)) {
    for (int i = 0; i <= s.layout.ns; ++i) {
      p.fibre_stress[idx(i)] = 0.0;
      p.fibre_strain[idx(i)] = 0.0;
    }
    p.concrete_stress = 0.0;
    p.concrete_strain = 0.0;
    p.core_strain = 0.0;
    return b;
  }

  mirror_strand_curve(b.curves);

  if (std::abs(sigma_c0) > 0.0001 * s.materials.fpc) {
    prestressed_state(s, in, sigma_c0, b, sink, named_stop);
  } else {
    p.concrete_stress = 0.0;
    p.concrete_strain = 0.0;
    p.core_strain = 0.0;
    for (int i = 1; i <= s.layout.ns; ++i) {
      p.fibre_stress[idx(i)] = 0.0;
      p.fibre_strain[idx(i)] = 0.0;
    }
  }
  return b;
}

void take_materials(CurrentSection& s, const BuiltMaterials& built) {
  s.materials.curves = built.curves;
  s.materials.material_fy = built.strength;
  s.materials.confined = built.confined;
  s.materials.concrete_prestress = built.prestress.concrete_stress;
  s.materials.concrete_prestrain = built.prestress.concrete_strain;
  s.materials.core_prestrain = built.prestress.core_strain;
  s.layout.fibres.prestress = built.prestress.fibre_stress;
  s.layout.fibres.prestrain = built.prestress.fibre_strain;
}

double concrete_cracking_strain(const MaterialCurves& curves) {
  double peak = -100.0;
  const auto& x = curves.strain[mat::concrete];
  const auto& y = curves.stress[mat::concrete];
  for (int k = 0; k + 1 < curves.count[mat::concrete]; ++k) {
    if (y[idx(k + 1)] > y[idx(k)]) peak = x[idx(k + 1)];
  }
  return peak;
}

MaterialCurves without_concrete_tension(const MaterialCurves& curves) {
  MaterialCurves c = curves;
  auto& x = c.strain[mat::concrete];
  auto& y = c.stress[mat::concrete];
  bool first = true;
  for (int i = 0; i < c.count[mat::concrete]; ++i) {
    if (x[idx(i)] >= 0.0) {
      y[idx(i)] = 0.0;
      if (first) x[idx(i)] = 0.0;
      first = false;
    }
    // A pull at a shortening strain is tension all the same.
    y[idx(i)] = std::min(y[idx(i)], 0.0);
  }
  return c;
}

}  // namespace zandor::section
