#pragma once
// The nominal strength of a section by strain compatibility, summed over the
// section's own sample points, written for the tests apart from the engine's
// integrators and neutral-axis searches, as a hand sum goes (ACI 318-95,
// 10.2):
// - plane sections: the strain varies along one local axis only, the extreme
//   compression face at ec; a curvature kappa >= 0 gives the strain
//   ec + kappa d at the depth d from that face;
// - the concrete at each sample point from its curve's points by linear
//   interpolation, with no tension: nothing at a strain of 0 or more, nor
//   past a last point at strain 0 or below;
// - each bar at its curve's stress for the plane's strain plus the
//   decompression strain |c0| and its own initial strain (a strand's
//   prestrain), held to the ends of its curve, less the concrete it
//   displaces (the concrete's stress at the plane's strain).
// Sample points: a rectangle's Gauss-Legendre grid of its order each way
// (nodes and weights by Newton's method on the Legendre polynomial); a
// circle's rings of twelve points at 15 + 30 k degrees, radius and area per
// ring as the section lays them. Moments follow the section convention:
// M3 = -sum sigma A x2, M2 = -sum sigma A x3. Axial force tension positive.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "zandor/section/section.h"

namespace zandor::section::testing {

struct HandPoint {
  double x2 = 0.0;
  double x3 = 0.0;
  double area = 0.0;
};

struct HandBar {
  HandPoint at;
  int material = 0;
  double initial_strain = 0.0;
};

struct HandSection {
  std::vector<HandPoint> concrete;
  std::vector<HandBar> bars;
  MaterialCurves curves;
  double decompression = 0.0;  // |c0|
};

// Gauss-Legendre nodes and weights of order n on [-1, 1].
inline void legendre_rule(int n, std::vector<double>& x, std::vector<double>& w) {
  x.assign(static_cast<std::size_t>(n), 0.0);
  w.assign(static_cast<std::size_t>(n), 0.0);
  for (int i = 0; i < n; ++i) {
    double t = std::cos(std::numbers::pi * (i + 0.75) / (n + 0.5));
    double dp = 1.0;
    for (int it = 0; it < 100; ++it) {
      double p0 = 1.0, p1 = t;
      for (int k = 2; k <= n; ++k) {
        const double p2 = ((2.0 * k - 1.0) * t * p1 - (k - 1.0) * p0) / k;
        p0 = p1;
        p1 = p2;
      }
      const double pn = n == 1 ? t : p1;
      const double pm = n == 1 ? 1.0 : p0;
      dp = n * (t * pn - pm) / (t * t - 1.0);
      const double step = pn / dp;
      t -= step;
      if (std::abs(step) < 1.0E-16) break;
    }
    x[static_cast<std::size_t>(i)] = t;
    w[static_cast<std::size_t>(i)] = 2.0 / ((1.0 - t * t) * dp * dp);
  }
}

// The sample points and bars of a solid rectangle or circle read from its
// input (the positions as the section's layout placed them).
inline HandSection hand_section(const CurrentSection& s) {
  HandSection h;
  h.curves = s.materials.curves;
  h.decompression = std::abs(s.materials.concrete_prestrain);
  const auto& fb = s.layout.fibres;
  if (s.materials.curves.count[mat::concrete] >= 2) {
    if (s.circular()) {
      const int rings = s.layout.ring_count;
      for (int k = 0; k < 12; ++k) {
        const double angle = std::numbers::pi / 12.0 + k * std::numbers::pi / 6.0;
        for (int j = 0; j < rings; ++j) {
          const double r = s.layout.ring_radius[static_cast<std::size_t>(j)];
          h.concrete.push_back({r * std::cos(angle), r * std::sin(angle),
                                s.layout.ring_fibre_area[static_cast<std::size_t>(j)]});
        }
      }
    } else {
      std::vector<double> x2, w2, x3, w3;
      legendre_rule(s.layout.concrete_gauss_points2, x2, w2);
      legendre_rule(s.layout.concrete_gauss_points3, x3, w3);
      const double b = fb.dim2[0];
      const double d = fb.dim3[0];
      for (std::size_t i = 0; i < x3.size(); ++i)
        for (std::size_t j = 0; j < x2.size(); ++j)
          h.concrete.push_back({0.5 * b * x2[j], 0.5 * d * x3[i], 0.25 * b * d * w2[j] * w3[i]});
    }
  }
  for (int i = 1; i <= s.layout.ns; ++i) {
    const auto k = static_cast<std::size_t>(i);
    h.bars.push_back({{fb.coord2[k], fb.coord3[k], fb.dim2[k] * fb.dim3[k]}, fb.material[k], fb.prestrain[k]});
  }
  return h;
}

// Curve m's stress at strain e by linear interpolation, the end segments
// carried on.
inline double curve_stress(const MaterialCurves& c, int m, double e) {
  const auto& x = c.strain[static_cast<std::size_t>(m)];
  const auto& y = c.stress[static_cast<std::size_t>(m)];
  const auto n = static_cast<std::size_t>(c.count[static_cast<std::size_t>(m)]);
  std::size_t i = 1;
  while (i + 1 < n && e > x[i]) ++i;
  return y[i - 1] + (y[i] - y[i - 1]) * (e - x[i - 1]) / (x[i] - x[i - 1]);
}

// The concrete's design stress: compression only, nothing past a last point
// at strain 0 or below.
inline double concrete_design_stress(const MaterialCurves& c, double e) {
  const auto n = static_cast<std::size_t>(c.count[mat::concrete]);
  if (e >= 0.0 || e > c.strain[mat::concrete][n - 1]) return 0.0;
  return std::min(curve_stress(c, mat::concrete, e), 0.0);
}

struct HandResultant {
  double n = 0.0;
  double m3 = 0.0;
  double m2 = 0.0;
};

// The plane with the compression face at `face` along local axis `axis` (2
// or 3; the section lies on the side of the face towards the origin), ec
// there and curvature kappa.
inline HandResultant hand_resultant(const HandSection& h, int axis, double face, double ec, double kappa) {
  const double sign = face > 0.0 ? 1.0 : -1.0;
  auto strain = [&](const HandPoint& p) { return ec + kappa * sign * (face - (axis == 2 ? p.x2 : p.x3)); };
  HandResultant r;
  auto add = [&](const HandPoint& p, double force) {
    r.n += force;
    r.m3 -= force * p.x2;
    r.m2 -= force * p.x3;
  };
  for (const HandPoint& p : h.concrete) add(p, p.area * concrete_design_stress(h.curves, strain(p)));
  for (const HandBar& b : h.bars) {
    const auto m = static_cast<std::size_t>(b.material);
    const int n = h.curves.count[m];
    const double e = std::clamp(strain(b.at) + h.decompression + b.initial_strain, h.curves.strain[m][0],
                                h.curves.strain[m][static_cast<std::size_t>(n - 1)]);
    double sigma = curve_stress(h.curves, b.material, e);
    if (h.curves.count[mat::concrete] >= 2) sigma -= concrete_design_stress(h.curves, strain(b.at));
    add(b.at, b.at.area * sigma);
  }
  return r;
}

// The resultants on either side of the nominal axial force pn: the
// curvature by bisection on its logarithm (the axial force grows with it),
// from a uniform ec to a curvature that puts the far side far past every
// bar's yield. The two sides meet at pn, unless the force jumps there (a
// concrete curve that ends with a stress drops it where its last point is
// passed): then no plane carries pn, and `below` and `above` are the planes
// on either side of the jump.
struct HandBracket {
  HandResultant below;
  HandResultant above;
};
inline HandBracket hand_resultant_at(const HandSection& h, int axis, double face, double ec, double pn) {
  double lo = std::log(1.0E-9);
  double hi = std::log(10.0);
  for (int i = 0; i < 200; ++i) {
    const double mid = 0.5 * (lo + hi);
    (hand_resultant(h, axis, face, ec, std::exp(mid)).n < pn ? lo : hi) = mid;
  }
  return {hand_resultant(h, axis, face, ec, std::exp(lo)), hand_resultant(h, axis, face, ec, std::exp(hi))};
}

// ACI 318-95 9.3.2.2 with the design load: phi 0.9 in tension and bending,
// phi_c (0.70 tied, 0.75 a spiral circle) once phi Pn reaches 0.1 f'c Ag in
// compression, linear in phi Pn between. `pu` is the design load phi Pn,
// tension positive.
inline double phi_of_design_load(double pu, double phi_c, double fc, double ag) {
  if (pu >= 0.0) return 0.9;
  return std::max(0.9 - (0.9 - phi_c) * -pu / (0.1 * fc * ag), phi_c);
}

}  // namespace zandor::section::testing
