#include <algorithm>
#include <cassert>
#include <cmath>

#include "zandor/common/fortran_format.h"
#include "integration_support.h"
#include "zandor/section/interaction.h"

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
  std::array<double, 4> anchor{anchors.first_strain, 0.0, anchors.balanced_strain, 0.0};
  anchor[1] = interaction_point(s, cap, 0, ec, anchors.balanced, 1, 0.0, 0.0).point.bar_strain;
  anchor[3] = interaction_point(s, cap, 0, ec, anchors.balanced, 1, anchors.max_design_load, 0.0)
                  .point.bar_strain;
  // A circular section takes its own diameter.
  const double d = cap.kind == SectionKind::circular
                       ? s.dia
                       : std::min(cap.dim2, cap.dim3);
  if (d > 0.0) {
    // Bar strain with the neutral axis at a tenth of its pure-bending depth.
    const double e = std::abs(ec);
    const double t = (d * e / (anchor[1] + e)) / 10.0;
    anchor[0] = (d - t) * e / t;
  }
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

namespace {

// The concrete strain limit of the section.
double compression_strain_limit(const CurrentSection& s) {
  const auto& c = s.materials.curves;
  const int n1 = c.count[mat::concrete];
  if (s.rectangular()) return -0.003;
  if (s.materials.curve_source == CurveSource::default_shapes) {
    if (s.confinement() == Confinement::none) return -0.003;
    if (s.confinement() == Confinement::spiral) return array_min(std::span(c.strain[mat::core]).first(at(n1)));
  }
  return array_min(std::span(c.strain[mat::concrete]).first(at(n1)));
}

}  // namespace

SectionContours gen_load_contour_curves(const CurrentSection& s, const ContourOptions& options,
                                        DiagnosticSink& sink) {
  SectionContours out;
  SectionCapacity& cap = out.capacity;
  InteractionSurface& surf = out.surface;
  cap.kind = s.kind();
  const bool round = s.circular() != nullptr;
  if (round) {
    cap.concrete_radius = s.confinement() == Confinement::spiral   ? s.materials.confined.diameter / 2.0
                          : s.confinement() == Confinement::shell ? (s.dia - 2.0 * s.circular()->shell_thickness) / 2.0
                                        : s.dia / 2.0;
  } else {
    cap.dim2 = s.layout.fibres.dim2[0];
    cap.dim3 = s.layout.fibres.dim3[0];
    cap.half2 = cap.dim2 / 2.0;
    cap.half3 = cap.dim3 / 2.0;
  }
  const ExtremeBars bars = section_strain_extremes(s, cap);
  if (bars.bars == 0) {
    sink.warning(format_lines(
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
      const int m = bars.material;
      anchors.first_strain =
          round && (s.confinement() == Confinement::spiral || s.confinement() == Confinement::shell)
              ? array_max(std::span(s.materials.curves.strain[at(m)]).first(at(s.materials.curves.count[at(m)])))
              : 0.05;
    } else {
      cap.prestressed = true;
      eb = 0.002;
      anchors.first_strain = 0.03 - (bars.prestrain + shift);
    }
  }

  const CapacityTerms terms = section_capacity_terms(s, ec, shift);
  out.po = terms.po;
  out.pt = terms.pt;
  if (!round) cap.centroid = stress_block_forces(s, ec, shift);
  const double pn_factor = (round && s.transverse() == TransverseSteel::spiral) || n1 == 0 ? 0.85 : 0.80;
  anchors.max_design_load = pn_factor * terms.po;
  const double tension_cap = 0.95 * terms.pt;

  if (round && (s.confinement() == Confinement::spiral || s.confinement() == Confinement::shell)) {
    // The strain limit of the core, carried out to the outer face.
    const double b3 = 2.0 * std::abs(cap.bar3[0]);
    ec = (eb + ec) * (s.circular()->outer_diameter + b3) / (s.materials.confined.diameter + b3) - eb;
  }
  // Every point of the diagram turns a strain plane about the extreme
  // compression fibre at ec, and a bar strain es > ec places its neutral
  // axis. A limit that is not a compression (a steel without a yield strain,
  // or a confined core whose limit, carried out to the face, is outrun by a
  // yield strain as large as that of a far too soft steel) leaves no such
  // plane: there is no diagram to form.
  if (!(ec < 0.0)) stop_without_diagram(sink);
  anchors.balanced_strain = eb;
  anchors.balanced = section_point(s, cap, 0, ec, eb, 0.0, 1);
  out.balanced_force = anchors.balanced.forces.n;
  cap.axial_tolerance = std::abs(0.01 * out.balanced_force);
  contour_load_levels(s, cap, ec, anchors, surf);

  sink.note({" GENERATING OF LOAD CONTOUR CURVES"}, Shown::screen_only);
  surf.fitted.fill(true);
  for (int q = 0; q < (round ? 1 : 4); ++q) {
    interaction_surface(s, cap, tension_cap, ec, q, surf, sink);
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
