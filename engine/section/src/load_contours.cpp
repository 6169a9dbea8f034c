#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "zandor/common/fortran_format.h"
#include "integration_support.h"
#include "zandor/section/interaction.h"
#include "zandor/section/layout.h"
#include "zandor/section/material_curves.h"

namespace zandor::section {

using detail::at;
using detail::stop_without_diagram;

namespace {

// Single-precision 0.001 of the gradient test.
constexpr double kGradientTolerance = 0.0010000000474974513;
constexpr std::array<int, 3> kLevelIntervals{10, 6, 10};

}  // namespace

double array_max(std::span<const double> values) {
  double v = 1.0E-30;
  for (double x : values)
    if (x >= v) v = x;
  return v;
}

double array_min(std::span<const double> values) {
  double v = 1.0E30;
  for (double x : values)
    if (x <= v) v = x;
  return v;
}

ContourFitSums contour_fit_sums(std::span<const double> ln_u, std::span<const double> ln_v,
                                double a, double b) {
  assert(ln_u.size() == ln_v.size());
  ContourFitSums s;
  for (std::size_t j = 0; j < ln_u.size(); ++j) {
    const double lu = ln_u[j];
    const double lv = ln_v[j];
    const double u = std::exp(a * lu);
    const double v = std::exp(b * lv);
    const double r = u + v - 1.0;
    s.ga += u * r * lu;
    s.gb += v * r * lv;
    s.haa += lu * lu * (u * r + u * u);
    s.hab += u * v * lu * lv;
    s.hbb += lv * lv * (v * r + v * v);
  }
  s.det = s.haa * s.hbb - s.hab * s.hab;
  return s;
}

ContourExponents solve_contour_exponents(std::span<const double> ln_u,
                                         std::span<const double> ln_v, int max_steps) {
  double a = 1.0;
  double b = 1.0;
  ContourFitSums s = contour_fit_sums(ln_u, ln_v, a, b);
  for (int i = 0; i < max_steps; ++i) {
    // A singular Hessian gives no Newton step.
    if (s.det == 0.0 || !std::isfinite(s.det)) break;
    a -= (s.hbb * s.ga - s.hab * s.gb) / s.det;
    b += (s.hab * s.ga - s.haa * s.gb) / s.det;
    if (!(std::abs(a) <= 20.0) || !(std::abs(b) <= 20.0)) break;
    s = contour_fit_sums(ln_u, ln_v, a, b);
    if (std::abs(s.ga) < kGradientTolerance && std::abs(s.gb) < kGradientTolerance) {
      if (a < 0.1 || b < 0.1) break;
      return {std::min(a, 20.0), std::min(b, 20.0), true};
    }
  }
  return {};
}

int fit_load_contours(InteractionSurface& surface, int quadrant) {
  int kept = surface.levels;
  // Capacity columns ("3" term, "2" term) of each quadrant.
  static constexpr std::array<int, 4> c3{col::moment3_pos, col::moment3_neg, col::moment3_neg,
                                         col::moment3_pos};
  static constexpr std::array<int, 4> c2{col::moment2_neg, col::moment2_neg, col::moment2_pos,
                                         col::moment2_pos};
  for (int k = 0; k < surface.levels; ++k) {
    auto& row = surface.table[at(k)];
    bool wrong_sign = false;
    switch (quadrant) {
      case 0: wrong_sign = !(row[col::moment3_pos] > 0.0 && row[col::moment2_neg] > 0.0); break;
      case 1: wrong_sign = !(row[col::moment3_neg] < 0.0); break;
      case 2: wrong_sign = !(row[col::moment2_pos] < 0.0); break;
      default: break;
    }
    ContourExponents e;
    const int n = surface.point_count[at(k)];
    if (n > 0 && !wrong_sign) {
      for (int c = col::moment3_pos; c <= col::moment2_pos; ++c) row[at(c)] = std::abs(row[at(c)]);
      const double cap3 = row[at(c3[at(quadrant)])];
      const double cap2 = row[at(c2[at(quadrant)])];
      std::array<double, kLevelPoints> lu{};
      std::array<double, kLevelPoints> lv{};
      for (int j = 0; j < n; ++j) {
        lu[at(j)] = std::log(std::max(std::abs(surface.moment3_point[at(k)][at(j)]) / cap3, 1.0E-7));
        lv[at(j)] = std::log(std::max(std::abs(surface.moment2_point[at(k)][at(j)]) / cap2, 1.0E-7));
      }
      e = solve_contour_exponents(std::span(lu).first(at(n)), std::span(lv).first(at(n)));
    }
    if (!e.ok) {
      --kept;
      surface.fitted[at(k)] = false;
    }
    row[at(col::exponent3(quadrant))] = e.a;
    row[at(col::exponent2(quadrant))] = e.b;
  }
  return kept;
}

void contour_load_levels(const CurrentSection& s, const SectionCapacity& cap, double ec,
                         const LevelAnchors& anchors, InteractionSurface& surface) {
  surface.levels = kContourLevels;
  if (cap.steel_only) {
    // From 30 times to a thirtieth of the yield strain (ec = -ey).
    for (int k = 1; k <= kContourLevels; ++k) {
      const double t = (31.0 - k) / 31.0;
      surface.level_strain[at(k - 1)] = -(t * ec) / (1.0 - t);
    }
    return;
  }
  std::array<double, 4> anchor{0.0, 0.0, anchors.balanced_strain, 0.0};
  anchor[1] = interaction_point(s, cap, 0, ec, anchors.balanced, 1, 0.0, 0.0).point.bar_strain;
  anchor[3] = interaction_point(s, cap, 0, ec, anchors.balanced, 1, anchors.max_design_load, 0.0)
                  .point.bar_strain;
  // The first level: the bar strain at which the axial force reaches
  // first_force, short of the 0.95 Pt above which levels are dropped, so that
  // the levels between it and P = 0 spread over the tensions the section
  // carries; no bar strained past the end of its curve (first_strain). The
  // axial force grows with the bar strain.
  double lo = anchor[1];
  // Without a curve end to keep to, the bar strain with the neutral axis at
  // a tenth of its depth at P = 0 bounds the search.
  double hi = std::isfinite(anchors.first_strain) ? anchors.first_strain : 10.0 * anchor[1] + 9.0 * std::abs(ec);
  hi = std::max(hi, lo);
  auto force = [&](double es) { return section_point(s, cap, 0, ec, es, 0.0, 1).forces.n; };
  if (force(hi) > anchors.first_force) {
    for (int i = 0; i < 60; ++i) {
      const double mid = 0.5 * (lo + hi);
      (force(mid) > anchors.first_force ? hi : lo) = mid;
    }
    hi = lo;
  }
  anchor[0] = hi;
  int k = 0;
  surface.level_strain[at(k++)] = anchor[0];
  for (int j = 0; j < 3; ++j) {
    const double step = (anchor[at(j)] - anchor[at(j + 1)]) / (kLevelIntervals[at(j)] + 1);
    for (int i = 0; i < kLevelIntervals[at(j)]; ++i, ++k)
      surface.level_strain[at(k)] = surface.level_strain[at(k - 1)] - step;
    surface.level_strain[at(k++)] = anchor[at(j + 1)];
  }
  assert(k == kContourLevels);
}

void stop_if_curve_folds(const CurrentSection& s, int m, DiagnosticSink& sink) {
  const auto& x = s.materials.curves.strain[at(m)];
  for (int j = 1; j < s.materials.curves.count[at(m)]; ++j)
    if (!(x[at(j)] > x[at(j - 1)])) stop_without_diagram(sink);
}

double axial_force_tolerance(const CapacityTerms& terms) {
  return 1.0E-8 * std::max(std::abs(terms.po), std::abs(terms.pt));
}

namespace {

// The concrete strain limit at the extreme fibre: 0.003 for the default
// curves (ACI 318-95, 10.2.3), else the end of the user's concrete curve.
double compression_strain_limit(const CurrentSection& s) {
  const auto& c = s.materials.curves;
  const int n1 = c.count[mat::concrete];
  if (s.rectangular() || s.materials.curve_source == CurveSource::default_shapes) return -0.003;
  return array_min(std::span(c.strain[mat::concrete]).first(at(n1)));
}

// The largest strain of the current quadrant's extreme bar, with the
// neutral axis across local 2 (level strains are set at theta = 0, flag 1),
// that strains no point fibre past the last point of its curve: beyond it a
// curve's last segment would be extrapolated (a strand's stress would climb
// above fpu, hardening steel above its ultimate). In the ultimate mode a
// fibre's strain is the plane's plus its decompression and initial strains;
// the plane runs linearly from ec at the compression face xc to the bar's
// strain at the lever d from the face.
double bar_strain_cap(const CurrentSection& s, const SectionCapacity& cap, double ec, double shift) {
  const bool round = cap.kind == SectionKind::circular;
  const double xc = round ? cap.concrete_radius : cap.half2;
  const double lever = xc + std::abs(cap.bar2[0]);
  const auto& fb = s.layout.fibres;
  const auto& curves = s.materials.curves;
  double most = std::numeric_limits<double>::infinity();  // no fibre with a curve beyond the face
  for (int i = 1; i <= s.layout.ns; ++i) {
    const int m = fb.material[at(i)];
    const int n = curves.count[at(m)];
    const double depth = xc - fb.coord2[at(i)];
    if (n < 2 || depth <= 0.0) continue;
    const double last = curves.strain[at(m)][at(n - 1)] - shift - fb.prestrain[at(i)];
    most = std::min(most, ec + (last - ec) * lever / depth);
  }
  return most;
}

}  // namespace

CurrentSection design_section(const CurrentSection& s, model::UnitsOption units, DiagnosticSink& sink) {
  const CircularGeometry* round = s.circular();
  if (!round || round->confinement == Confinement::none) return s;
  CurrentSection d = s;
  CircularGeometry g = *round;
  double concrete = g.outer_diameter;
  if (g.confinement == Confinement::shell) {
    // The shell confines the concrete and carries no longitudinal stress:
    // the section is the concrete inside it with its bars.
    concrete = g.outer_diameter - 2.0 * g.shell_thickness;
    FibreTable& fb = d.layout.fibres;
    int kept = 0;
    for (int i = 1; i <= d.layout.ns; ++i) {
      if (fb.material[at(i)] == mat::tube) continue;
      ++kept;
      fb.coord2[at(kept)] = fb.coord2[at(i)];
      fb.coord3[at(kept)] = fb.coord3[at(i)];
      fb.dim2[at(kept)] = fb.dim2[at(i)];
      fb.dim3[at(kept)] = fb.dim3[at(i)];
      fb.material[at(kept)] = fb.material[at(i)];
      fb.prestress[at(kept)] = fb.prestress[at(i)];
      fb.prestrain[at(kept)] = fb.prestrain[at(i)];
    }
    d.layout.ns = kept;
    d.materials.material_area[mat::tube] = 0.0;
    d.materials.steel_used[at(mat::tube - mat::mild)] = false;
    d.dia = concrete;
    d.area = (concrete * concrete - g.void_diameter * g.void_diameter) * 0.785398163375;
    g.outer_diameter = concrete;
    g.shell_thickness = 0.0;
  }
  g.confinement = Confinement::none;
  d.geometry = g;
  CurveBuildInput in;
  for (int l = 0; l < g.layers; ++l) {
    const auto& groups = d.layout.groups;
    if (groups.material[at(l)] == mat::prestressing)
      in.prestress_force += groups.bars[at(l)] * groups.bar_area[at(l)] * groups.prestress[at(l)];
  }
  in.concrete_tension = false;
  take_materials(d, build_material_curves(d, in, units, sink));
  d.materials.curves = without_concrete_tension(d.materials.curves);
  // The plain section's rings, not the confined layout's split ones.
  d.layout.ring_count = kCircleRings;
  d.layout.concrete_cell_count = 12 * kCircleRings;
  d.layout.core_ring_count = 0;
  if (d.materials.curves.count[mat::concrete] > 1)
    d.layout = section_strip_positions(std::move(d.layout), concrete, g.void_diameter, 0.0, false);
  return d;
}

SectionContours gen_load_contour_curves(const CurrentSection& given, const ContourOptions& options,
                                        DiagnosticSink& sink) {
  // The design diagram rests on nominal strengths; confinement changes only
  // the phi factor and the PnMax factor of a spiral, which follow the
  // transverse steel.
  const CurrentSection s = design_section(given, options.units, sink);
  SectionContours out;
  SectionCapacity& cap = out.capacity;
  InteractionSurface& surf = out.surface;
  cap.kind = s.kind();
  const bool round = s.circular() != nullptr;
  if (round) {
    cap.concrete_radius = s.dia / 2.0;
  } else {
    cap.dim2 = s.layout.fibres.dim2[0];
    cap.dim3 = s.layout.fibres.dim3[0];
    cap.half2 = cap.dim2 / 2.0;
    cap.half3 = cap.dim3 / 2.0;
  }
  const ExtremeBars bars = section_strain_extremes(s, cap);
  if (bars.bars == 0) {
    sink.warning(message_lines(
        "(' *** Warning - Cross section',I4,' has no bars - no interaction diagram formed')",
        {options.section_number}));
    return out;
  }

  const int n1 = s.materials.curves.count[mat::concrete];
  double ec = 0.0;
  double shift = 0.0;
  double eb = 0.0;
  LevelAnchors anchors;
  if (n1 == 0) {
    cap.steel_only = true;
    ec = -bars.yield_strain;
    eb = 2.0 * bars.yield_strain;
  } else {
    ec = compression_strain_limit(s);
    shift = std::abs(s.materials.concrete_prestrain);
    if (!s.uses_steel(mat::prestressing)) {
      eb = bars.yield_strain;
    } else {
      cap.prestressed = true;
      eb = 0.002;
    }
  }

  const CapacityTerms terms = section_capacity_terms(s, ec, shift);
  out.po = terms.po;
  out.pt = terms.pt;
  if (!round) cap.centroid = stress_block_forces(s, ec, shift);
  const double pn_factor = (round && s.transverse() == TransverseSteel::spiral) || n1 == 0 ? 0.85 : 0.80;
  anchors.max_design_load = pn_factor * terms.po;
  const double tension_cap = 0.95 * terms.pt;

  // Every point of the diagram turns a strain plane about the extreme
  // compression fibre at ec, and a bar strain es > ec places its neutral
  // axis. A limit that is not a compression (a user's concrete curve without
  // a compressive point, or a steel without a yield strain) leaves no such
  // plane: there is no diagram to form.
  if (!(ec < 0.0)) stop_without_diagram(sink);
  // Nor does a bar whose curve folds back.
  for (int i = 1; i <= s.layout.ns; ++i) stop_if_curve_folds(s, s.layout.fibres.material[at(i)], sink);
  if (n1 > 0) anchors.first_strain = bar_strain_cap(s, cap, ec, shift);
  anchors.first_force = 0.9 * terms.pt;
  anchors.balanced_strain = eb;
  anchors.balanced = section_point(s, cap, 0, ec, eb, 0.0, 1);
  out.balanced_force = anchors.balanced.forces.n;
  cap.axial_tolerance = axial_force_tolerance(terms);
  contour_load_levels(s, cap, ec, anchors, surf);

  sink.note({" GENERATING OF LOAD CONTOUR CURVES"}, Shown::screen_only);
  surf.fitted.fill(true);
  for (int q = 0; q < (round ? 1 : 4); ++q) {
    interaction_surface(s, cap, tension_cap, ec, q, surf);
    surf.quadrant_levels[at(q)] = fit_load_contours(surf, q);
  }
  if (round) {
    // A circle is the same in every quadrant.
    for (int k = 0; k < surf.levels; ++k) {
      auto& row = surf.table[at(k)];
      row[col::moment3_neg] = row[col::moment3_pos];
      row[col::moment2_pos] = row[col::moment2_neg];
      for (int q = 1; q < 4; ++q) {
        row[at(col::exponent3(q))] = row[at(col::exponent3(0))];
        row[at(col::exponent2(q))] = row[at(col::exponent2(0))];
      }
    }
    surf.quadrant_levels.fill(surf.quadrant_levels[0]);
  }
  surf.max_tension = apply_phi_factors(n1, s.kind(), s.transverse(), terms.pt, s.area, s.materials.fpc,
                                       std::span(surf.table).first(at(surf.levels)));
  scale_contour_capacities(surf, options);
  out.stored = store_interaction_surface(surf, cap.centroid);
  return out;
}

void scale_contour_capacities(InteractionSurface& surface, const ContourOptions& options) {
  for (auto& row : surface.table)
    for (int c = col::axial; c <= col::moment2_pos; ++c) row[at(c)] *= options.capacity_factor;
  surface.max_tension *= options.capacity_factor;
  if (options.units == model::UnitsOption::english_mixed)
    for (auto& row : surface.table)
      for (int c = col::moment3_pos; c <= col::moment2_pos; ++c) row[at(c)] *= 0.08333333333333333;
}

ContourSurface store_interaction_surface(const InteractionSurface& surface,
                                         const PlasticCentroid& centroid) {
  ContourSurface c;
  c.formed = true;
  for (int k = 0; k < surface.levels; ++k)
    if (surface.fitted[at(k)]) c.rows.push_back(surface.table[at(k)]);
  c.quadrant_levels.fill(static_cast<int>(c.rows.size()));
  c.max_tension = surface.max_tension;
  c.centroid = centroid;
  return c;
}

SliSection contour_record(const ContourSurface& surface) {
  SliSection r;
  r.max_tension = static_cast<float>(surface.max_tension);
  r.x3_compression = static_cast<float>(surface.centroid.x3_compression);
  r.x2_compression = static_cast<float>(surface.centroid.x2_compression);
  r.x3_tension = static_cast<float>(surface.centroid.x3_tension);
  r.x2_tension = static_cast<float>(surface.centroid.x2_tension);
  for (const ContourRow& row : surface.rows) {
    std::vector<float> v(row.size());
    for (std::size_t c = 0; c < row.size(); ++c) v[c] = static_cast<float>(row[c]);
    r.rows.push_back(std::move(v));
  }
  return r;
}

int current_level_count(const ContourSurface& surface) {
  int n = 999;
  for (int q : surface.quadrant_levels) n = std::min(n, q);
  return std::min(n, static_cast<int>(surface.rows.size()));
}

void InteractionSlots::store(int pass, ContourSurface surface) {
  assert(pass >= 1 && pass <= kSectionSlots);
  assert(surface.rows.size() <= static_cast<std::size_t>(kContourRows));
  slots_[at(pass - 1)] = std::move(surface);
}

const ContourSurface& InteractionSlots::load_interaction_surface(int pass) const {
  assert(pass >= 1 && pass <= kSectionSlots);
  return slots_[at(pass - 1)];
}

}  // namespace zandor::section
