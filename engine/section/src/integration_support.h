#pragma once
// Pieces the three section integrators and the interaction diagrams share.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>

#include "curve_math.h"
#include "zandor/common/diagnostics.h"
#include "zandor/section/fibre_integration.h"

namespace zandor::section::detail {

// The stop of a section whose strains form no interaction diagram.
[[noreturn]] inline void stop_without_diagram(DiagnosticSink& sink) {
  sink.stop({"", " *** Error - Cross section Bad - No diagram formed", ""});
}

inline std::size_t at(int i) {
  assert(i >= 0);
  return static_cast<std::size_t>(i);
}

// A section has concrete when its concrete curve has at least two points.
inline bool has_concrete(const CurrentSection& s) { return s.materials.curves.count[mat::concrete] >= 2; }

inline double fibre_strain(const StrainPlane& p, double x2, double x3) {
  return p.eps0 - x2 * p.kappa3 - x3 * p.kappa2;
}

// Curve m read with `points` points at strain + x0, the stress less f0.
inline CurvePoint material_at(const CurrentSection& s, int m, int points, double strain,
                              double x0 = 0.0, double f0 = 0.0) {
  return curve_at(s.materials.curves.stress[at(m)], s.materials.curves.strain[at(m)], strain, points, 0, x0, f0);
}

// Concrete curve m (`points` points) read at strain + x0, the stress less f0.
// A curve whose last point lies at strain 0 or below has no tension branch:
// past that point the concrete carries nothing (the curve's stress 0), where
// its last segment carried on would pull as hard as it pushed. A user's
// compression-only curve ends so, at (0, 0). A curve given a tension branch
// is read as given.
inline CurvePoint concrete_at(const CurrentSection& s, int m, int points, double strain, double x0 = 0.0,
                              double f0 = 0.0) {
  if (const double last = s.materials.curves.strain[at(m)][at(points - 1)]; last <= 0.0 && strain + x0 > last) {
    CurvePoint q;
    q.stress = -f0;
    q.secant = std::abs(strain) > 1.0E-8 ? q.stress / strain : 0.0;
    q.range = 1;
    return q;
  }
  return material_at(s, m, points, strain, x0, f0);
}

// Strict comparisons: a strain equal to a recorded extreme leaves it.
inline void widen(double v, double& lo, double& hi) {
  if (v < lo) lo = v;
  if (v > hi) hi = v;
}

// Stress of a concrete sample of material m at strain eps in the given mode:
// from the prestressed state (prestrain x0, the concrete prestress) storing
// its secant in `secant`, from that stored secant, or from the plain curve.
// Materials 1 and 6 are built with the same number of points.
inline double concrete_stress(const CurrentSection& s, int m, double eps, double x0,
                              SectionIntegrationMode mode, double& secant) {
  const int points = s.materials.curves.count[mat::concrete];
  switch (mode) {
    case SectionIntegrationMode::secant:
      return eps * secant;
    case SectionIntegrationMode::current_state: {
      const auto q = concrete_at(s, m, points, eps, x0, s.materials.concrete_prestress);
      secant = q.secant;
      return q.stress;
    }
    case SectionIntegrationMode::ultimate:
      break;
  }
  return concrete_at(s, m, points, eps).stress;
}

// Stress of steel fibre k at strain eps less that of the concrete it
// displaces (curve `displaced`; none when negative), in the given mode. The
// current state widens the steel extremes and stores the net secant.
inline double steel_stress(const CurrentSection& s, int k, double eps, SectionIntegrationMode mode,
                           int displaced, EndSecants& secants, StrainExtremes& extremes) {
  const auto& fb = s.layout.fibres;
  if (mode == SectionIntegrationMode::secant) return eps * secants.steel[at(k)];
  const int m = fb.material[at(k)];
  assert(m >= mat::mild && m <= mat::tube);
  const int points = s.materials.curves.count[at(m)];
  const bool current = mode == SectionIntegrationMode::current_state;
  double sigma = 0.0;
  double secant = 0.0;
  if (current) {
    const double ei = fb.prestrain[at(k)];
    widen(eps + ei, extremes.steel_min[at(m - 1)], extremes.steel_max[at(m - 1)]);
    const auto q = material_at(s, m, points, eps, ei, fb.prestress[at(k)]);
    sigma = q.stress;
    secant = q.secant;
  } else {
    // Decompressed and strained; without concrete, fully yielded.
    double ultimate = std::abs(s.materials.concrete_prestrain) + fb.prestrain[at(k)] + eps;
    if (!has_concrete(s)) ultimate = ultimate >= 0.0 ? 0.15 : -0.15;
    // Capacities take no stress from beyond the curve's ends: the last
    // segment, carried on, would lift a strand above fpu.
    const auto& x = s.materials.curves.strain[at(m)];
    ultimate = std::clamp(ultimate, x[0], x[at(points - 1)]);
    sigma = material_at(s, m, points, ultimate).stress;
  }
  if (displaced >= 0) {
    const int cp = s.materials.curves.count[mat::concrete];
    const auto q = current ? concrete_at(s, displaced, cp, eps, s.materials.concrete_prestrain,
                                         s.materials.concrete_prestress)
                           : concrete_at(s, displaced, cp, eps);
    sigma -= q.stress;
    secant -= q.secant;
  }
  if (current) secants.steel[at(k)] = secant;
  return sigma;
}

inline void add_fibre(SectionForces& f, double force, double x2, double x3) {
  f.m3 -= force * x2;
  f.m2 -= force * x3;
  f.n += force;
}

// Partial fixity scales what end 2 carries.
inline SectionForces at_end(SectionForces f, ElementEnd end, double end2_factor) {
  if (end == ElementEnd::second) {
    f.m3 *= end2_factor;
    f.m2 *= end2_factor;
    f.n *= end2_factor;
  }
  return f;
}

// The ring angles, accumulated in radians from these stored values: pi/12
// and pi/6 with pi as 3.1415926535, so that fibre positions repeat those the
// section's interaction diagrams and reports were made with.
inline constexpr double kFirstRingAngle = 0.26179938779166667;
inline constexpr double kRingAngleStep = 0.5235987755833333;

// Visits `points` ring points in fibre order: ring j = c mod n runs fastest,
// the angle advances after the outermost ring. visit(c, j, x2, x3).
template <class Visit>
void for_each_ring_point(const CurrentSection& s, int points, Visit&& visit) {
  const int n = s.layout.ring_count;
  assert(n >= 1 && n <= kMaxRings);
  double theta = kFirstRingAngle;
  int j = 0;
  for (int c = 0; c < points; ++c) {
    const double r = s.layout.ring_radius[at(j)];
    visit(c, j, r * std::cos(theta), r * std::sin(theta));
    if (++j == n) {
      j = 0;
      theta += kRingAngleStep;
    }
  }
}

}  // namespace zandor::section::detail
