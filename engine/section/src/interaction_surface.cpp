#include <algorithm>
#include <cassert>
#include <cmath>
#include <memory>

#include "curve_math.h"
#include "integration_support.h"
#include "zandor/section/interaction.h"

namespace zandor::section {

using detail::at;

namespace {

// Single-precision constants of the phi rule, kept as stored.
constexpr double kSteelTensionPhi = 0.949999988079071;
constexpr double kSteelCompressionPhi = 0.8999999761581421;
constexpr double kTenth = 0.10000000149011612;

// 90/7 degrees: four directions from each axis cover one quadrant.
constexpr double kAngleStep = 0.2243994681165328;

double stress_of(const CurrentSection& s, int m, double strain) {
  return detail::curve_at(s.materials.curves.stress[at(m)], s.materials.curves.strain[at(m)], strain,
                          s.materials.curves.count[at(m)])
      .stress;
}

bool circular(const SectionCapacity& cap) {
  return cap.kind == SectionKind::circular;
}

}  // namespace

ExtremeBars section_strain_extremes(const CurrentSection& s, SectionCapacity& cap) {
  ExtremeBars out;
  double min3 = 1.0E30;
  double min2 = 1.0E30;
  const auto& fb = s.layout.fibres;
  for (int i = 1; i <= s.layout.ns; ++i) {
    const int m = fb.material[at(i)];
    ++out.bars;
    out.material = m;
    if (fb.coord3[at(i)] < min3) min3 = fb.coord3[at(i)];
    if (fb.coord2[at(i)] < min2) {
      min2 = fb.coord2[at(i)];
      if (m == mat::prestressing) {
        out.prestrain = fb.prestrain[at(i)];
      } else {
        out.prestrain = 0.0;
        out.yield_strain = s.materials.material_fy[at(m)] / s.materials.material_e[at(m)];
      }
    }
  }
  cap.bar2[0] = min2;
  cap.bar3[0] = min3;
  if (out.bars == 0) return out;
  if (s.rectangular() || s.hpile()) {
    for (int q = 1; q < 4; ++q) {
      // The bar farthest from the quadrant's compression corner.
      const int k = farthest_bar(cap.sign3[at(q)] * cap.half3, cap.sign2[at(q)] * cap.half2,
                                 fb, s.layout.ns);
      cap.bar2[at(q)] = fb.coord2[at(k)];
      cap.bar3[at(q)] = fb.coord3[at(k)];
    }
  }
  return out;
}

int farthest_bar(double point3, double point2, const FibreTable& fibres, int count) {
  int best = 0;
  double most = 1.0E-30;
  for (int i = 1; i <= count; ++i) {
    const double d2 = point2 - fibres.coord2[at(i)];
    const double d3 = point3 - fibres.coord3[at(i)];
    const double d = std::sqrt(d2 * d2 + d3 * d3);
    if (d >= most) {
      most = d;
      best = i;
    }
  }
  return best;
}

CapacityTerms section_capacity_terms(const CurrentSection& s, double compression_strain,
                                     double concrete_shift) {
  CapacityTerms t;
  double bars = 0.0;
  const auto& fb = s.layout.fibres;
  for (int i = 1; i <= s.layout.ns; ++i) {
    const double strain = fb.prestrain[at(i)] + compression_strain + concrete_shift;
    bars += fb.dim2[at(i)] * fb.dim3[at(i)] * stress_of(s, fb.material[at(i)], strain);
  }
  for (int m = mat::mild; m <= mat::tube; ++m) {
    t.as += s.materials.material_area[at(m)];
    t.pt += s.materials.material_area[at(m)] * s.materials.material_fy[at(m)];
  }
  t.po = bars - 0.85 * s.materials.fpc * (s.area - t.as);
  return t;
}

PlasticCentroid stress_block_forces(const CurrentSection& s, double compression_strain,
                                    double concrete_shift) {
  const auto& fb = s.layout.fibres;
  const double fc = 0.85 * s.materials.fpc * s.area;
  double fs = 0.0;
  double s3 = 0.0;
  double s2 = 0.0;
  for (int i = 1; i <= s.layout.ns; ++i) {
    const double strain = fb.prestrain[at(i)] + compression_strain + concrete_shift;
    // Net of the displaced concrete, compression positive.
    const double f = -(0.85 * s.materials.fpc + stress_of(s, fb.material[at(i)], strain)) *
                     fb.dim2[at(i)] * fb.dim3[at(i)];
    fs += f;
    s3 += f * fb.coord3[at(i)];
    s2 += f * fb.coord2[at(i)];
  }
  PlasticCentroid c;
  c.x3_compression = (fb.coord3[0] * fc + s3) / (fc + fs);
  c.x2_compression = (fb.coord2[0] * fc + s2) / (fc + fs);
  c.x3_tension = s3 / fs;
  c.x2_tension = s2 / fs;
  return c;
}

NeutralAxisOffset neutral_axis_offset(const SectionCapacity& cap, int quadrant, double ec,
                                      double es, double theta, int flag) {
  assert(es > ec);
  NeutralAxisOffset out;
  const double b2 = std::abs(cap.bar2[at(quadrant)]);
  const double b3 = std::abs(cap.bar3[at(quadrant)]);
  if (circular(cap)) {
    const double r = cap.concrete_radius;
    const double ds = flag == 1 ? b2 : b3;
    const double c = -(r + ds) * ec / (es - ec);
    out.x0 = (r - c) / std::cos(theta);
    return out;
  }
  const double d3 = b3 + cap.half3;
  const double d2 = cap.half2 + b2;
  const double l = std::sqrt(d2 * d2 + d3 * d3);
  const double c = -l * ec / (es - ec);
  out.c3 = d3 * c / l;
  out.c2 = d2 * c / l;
  out.x0 = flag == 1 ? cap.half2 - out.c2 : cap.half3 - out.c3;
  return out;
}

StrainPlane neutral_axis_limits(const SectionCapacity& cap, int quadrant, double ec,
                                const NeutralAxisOffset& axis, double theta, int flag) {
  assert(flag == 1 || flag == 2);
  const double t = std::tan(theta);
  const double x0 = axis.x0;
  // Points (local 2, local 3): two on the neutral axis, the third the
  // extreme compression point.
  std::array<double, 3> y2{};
  std::array<double, 3> y3{};
  if (circular(cap)) {
    const double r = cap.concrete_radius;
    if (flag == 1) {
      y2 = {x0 + r * t, x0 - r * t, r * std::cos(theta)};
      y3 = {-r, r, r * std::sin(theta)};
    } else {
      y2 = {r, -r, r * std::sin(theta)};
      y3 = {x0 - r * t, x0 + r * t, r * std::cos(theta)};
    }
  } else {
    const double s2 = cap.sign2[at(quadrant)];
    const double s3 = cap.sign3[at(quadrant)];
    if (flag == 1) {
      y2 = {s2 * (x0 + (cap.dim3 - axis.c3) * t), s2 * (x0 - axis.c3 * t), s2 * cap.half2};
      y3 = {-s3 * cap.half3, s3 * cap.half3, s3 * cap.half3};
    } else {
      y2 = {s2 * cap.half2, -s2 * cap.half2, s2 * cap.half2};
      y3 = {s3 * (x0 - axis.c2 * t), s3 * (x0 + (cap.dim2 - axis.c2) * t), s3 * cap.half3};
    }
  }
  // strain = e0 + a y2 + b y3 with strains (0, 0, ec): Cramer's rule.
  const std::array<double, 3> e{0.0, 0.0, ec};
  auto det3 = [](const std::array<double, 3>& c0, const std::array<double, 3>& c1,
                 const std::array<double, 3>& c2) {
    return c0[0] * (c1[1] * c2[2] - c1[2] * c2[1]) - c1[0] * (c0[1] * c2[2] - c0[2] * c2[1]) +
           c2[0] * (c0[1] * c1[2] - c0[2] * c1[1]);
  };
  const std::array<double, 3> ones{1.0, 1.0, 1.0};
  const double d = det3(ones, y2, y3);
  StrainPlane p;
  p.eps0 = det3(e, y2, y3) / d;
  const double a = det3(ones, e, y3) / d;
  const double b = det3(ones, y2, e) / d;
  // The integrators take eps = eps0 - x2 kappa3 - x3 kappa2.
  p.kappa2 = -b;
  p.kappa3 = -a;
  return p;
}

SectionForces ultimate_resultants(const CurrentSection& s, const StrainPlane& plane) {
  // The ultimate mode writes no secants and no extremes: scratch state.
  auto secants = std::make_unique<FibreSecantModuli>();
  StrainExtremes extremes;
  FibreState state{*secants, extremes, 1.0};
  constexpr auto mode = SectionIntegrationMode::ultimate;
  constexpr auto end = ElementEnd::first;
  if (s.circular())
    return integrate_fibre_section(s, plane, mode, end, state);
  SectionForces f = integrate_rect_section(s, plane, mode, end, state);
  if (s.rectangle_void() != 0.0) {
    const SectionForces v = integrate_circular_rings(s, plane, mode, end, state);
    f.m3 -= v.m3;
    f.m2 -= v.m2;
    f.n -= v.n;
  }
  return f;
}

SectionPoint section_point(const CurrentSection& s, const SectionCapacity& cap, int quadrant,
                           double ec, double es, double theta, int flag) {
  SectionPoint p;
  p.bar_strain = es;
  const NeutralAxisOffset axis = neutral_axis_offset(cap, quadrant, ec, es, theta, flag);
  p.x0 = axis.x0;
  p.forces = ultimate_resultants(s, neutral_axis_limits(cap, quadrant, ec, axis, theta, flag));
  return p;
}

PointSearch interaction_point(const CurrentSection& s, const SectionCapacity& cap, int quadrant,
                              double ec, const SectionPoint& start, int flag, double target,
                              double theta) {
  const bool steel = cap.steel_only;
  const double fraction = steel ? 0.5 : (target < 0.0 && cap.prestressed ? 0.05 : 0.1);
  auto eval = [&](double es) { return section_point(s, cap, quadrant, ec, es, theta, flag); };
  // The residual at the starting strain in this direction (the start may
  // come from another angle, where the same strain carries another force).
  PointSearch out;
  out.point = eval(start.bar_strain);
  double r0 = out.point.forces.n - target;
  if (r0 == 0.0) {
    out.converged = true;
    return out;
  }
  double es = start.bar_strain;
  double step = std::abs(es) * fraction;
  if (r0 < 0.0) {
    if (!steel) step = std::max(step, 0.003);
  } else {
    step = -step;
    if (!steel) step = std::max(step, -0.003);
  }
  double ea = es;
  double ra = r0;
  SectionPoint trial;
  bool bracketed = false;
  for (int i = 0; i < 300; ++i) {
    es += step;
    // The bar may not reach the concrete strain limit: no neutral axis.
    if (es <= ec) es = 0.95 * ec;
    trial = eval(es);
    const double r = trial.forces.n - target;
    if (r0 * r == 0.0) {
      out.point = trial;
      out.converged = true;
      return out;
    }
    if (r0 * r < 0.0) {
      bracketed = true;
      ra = r0;
      break;
    }
    r0 = r;
    ea = es;
  }
  if (!bracketed) {
    out.point = trial;
    return out;
  }
  double eb = es;
  double rb = trial.forces.n - target;
  // Regula falsi, Illinois form: an end kept twice running has its residual
  // halved, so that the other end moves too and the bracket closes
  // superlinearly (Dowell and Jarratt, BIT 11, 1971); plain regula falsi
  // creeps towards a tight tolerance from one side.
  int kept = 0;  // -1: the last step kept ea, +1: eb
  for (int i = 0; i < 100 && rb != ra; ++i) {
    const double e = (rb * ea - ra * eb) / (rb - ra);
    trial = eval(e);
    const double r = trial.forces.n - target;
    if (std::abs(r) <= cap.axial_tolerance) {
      out.point = trial;
      out.converged = true;
      return out;
    }
    if (ra * r <= 0.0) {
      eb = e;
      rb = r;
      if (kept == -1) ra *= 0.5;
      kept = -1;
    } else {
      ea = e;
      ra = r;
      if (kept == 1) rb *= 0.5;
      kept = 1;
    }
  }
  // Not converged: the moments of the last trial at the starting position.
  out.point.forces = trial.forces;
  return out;
}

namespace {

// The moments about local 3 and local 2 through the plastic centroid.
struct CentroidMoments {
  double m3 = 0.0;
  double m2 = 0.0;
};
CentroidMoments about_centroid(const SectionForces& f, double p, const PlasticCentroid& c) {
  const bool compression = p < 0.0;
  const double x2 = compression ? c.x2_compression : c.x2_tension;
  const double x3 = compression ? c.x3_compression : c.x3_tension;
  return {f.m3 + x2 * p, f.m2 + x3 * p};
}

}  // namespace

void interaction_surface(const CurrentSection& s, const SectionCapacity& cap, double tension_cap,
                         double ec, int quadrant, InteractionSurface& surface) {
  auto& tab = surface.table;
  for (int k = 0; k < surface.levels; ++k) {
    auto& row = tab[at(k)];
    auto dropped = [&](double p) {
      if (p > tension_cap) return true;
      const double previous = k == 0 ? tension_cap : tab[at(k - 1)][col::axial];
      return std::abs((p - previous) / p) <= 0.01;
    };
    int j = 0;
    bool drop = false;
    for (int flag = 1; flag <= 2 && !drop; ++flag) {
      SectionPoint point =
          section_point(s, cap, quadrant, ec, surface.level_strain[at(k)], 0.0, flag);
      if (flag == 1 && quadrant == 0) {
        row[col::axial] = point.forces.n;
        drop = dropped(point.forces.n);
      } else {
        drop = dropped(row[col::axial]);
        if (!drop)
          point = interaction_point(s, cap, quadrant, ec, point, flag, row[col::axial], 0.0).point;
      }
      if (drop) {
        surface.point_count[at(k)] = 0;
        break;
      }
      const double p = row[col::axial];
      CentroidMoments m = about_centroid(point.forces, p, cap.centroid);
      // Flag 1 turns the strain along local 2, a moment about local 3; flag
      // 2 along local 3. On an axis the other moment is left out of the fit.
      if (flag == 1) {
        surface.moment3_point[at(k)][at(j)] = m.m3;
        surface.moment2_point[at(k)][at(j)] = 1.0E-30;
      } else {
        surface.moment2_point[at(k)][at(j)] = m.m2;
        surface.moment3_point[at(k)][at(j)] = 1.0E-30;
      }
      if (quadrant == 0 && flag == 1) row[col::moment3_pos] = m.m3;
      if (quadrant == 0 && flag == 2) row[col::moment2_neg] = m.m2;
      if (quadrant == 1 && flag == 1) row[col::moment3_neg] = m.m3;
      if (quadrant == 2 && flag == 2) row[col::moment2_pos] = m.m2;
      ++j;
      double theta = 0.0;
      for (int a = 0; a < 3; ++a) {
        theta += kAngleStep;
        point = interaction_point(s, cap, quadrant, ec, point, flag, p, theta).point;
        m = about_centroid(point.forces, p, cap.centroid);
        surface.moment2_point[at(k)][at(j)] = m.m2;
        surface.moment3_point[at(k)][at(j)] = m.m3;
        ++j;
      }
    }
    if (!drop) surface.point_count[at(k)] = j;
  }
}

double apply_phi_factors(int concrete_points, SectionKind kind, TransverseSteel transverse, double pt, double area,
                         double fpc, std::span<ContourRow> rows) {
  if (kind == SectionKind::hpile || concrete_points == 0) {
    for (auto& row : rows)
      row[col::axial] *= row[col::axial] > 0.0 ? kSteelTensionPhi : kSteelCompressionPhi;
    return kSteelTensionPhi * pt;
  }
  const double phi_c =
      kind == SectionKind::circular && transverse == TransverseSteel::spiral ? 0.75 : 0.70;
  const double gross = fpc * area;
  // The transition is linear in the design load: phi = 0.9 - (0.9 - phi_c)
  // phi Pn / (0.1 f'c Ag) while phi Pn is below 0.1 f'c Ag. Solved for phi
  // with Pn = -P this is 0.9 / (1 + (0.9 - phi_c) Pn / (0.1 f'c Ag)), which
  // reaches phi_c exactly where phi Pn reaches 0.1 f'c Ag, so the reduced
  // capacities run on without a step. Each level stands alone: a threshold
  // that scaled with the previous level's phi cut the transition short and
  // dropped phi from near 0.76 straight to 0.7 between two neighbouring
  // levels, printing a dip in the design moment beside the balanced point.
  const double tenth_gross = kTenth * gross;
  for (auto& row : rows) {
    const double pn = -row[col::axial];
    const double factor =
        pn <= 0.0 ? 0.9 : std::max(0.9 / (1.0 + (0.9 - phi_c) * pn / tenth_gross), phi_c);
    for (int c = col::axial; c <= col::moment2_pos; ++c) row[at(c)] *= factor;
  }
  return 0.9 * pt;
}

}  // namespace zandor::section
