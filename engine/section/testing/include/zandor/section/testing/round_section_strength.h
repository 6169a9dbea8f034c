#pragma once
// The nominal and design strength of a round reinforced concrete section by
// strain compatibility, written for the tests apart from the engine's
// section code, as a hand calculation would go (ACI 318-95, 10.2 and 9.3):
// - the extreme fibre of the gross section at 0.003 in compression, plane
//   sections;
// - the concrete as the rectangular stress block, 0.85 f'c over the depth
//   beta1 c from the compression face (10.2.7), beta1 = 0.85 up to 4 ksi,
//   0.05 less per ksi above, not below 0.65; over a circle the block is a
//   circular segment, of area R^2 (t - sin t cos t) and centroid
//   2 R sin^3 t / (3 (t - sin t cos t)) from the centre, cos t = (R - a) / R;
// - bars elastic-perfectly plastic at fy (no strain hardening), a bar inside
//   the block less the 0.85 f'c of the concrete it displaces;
// - phi 0.9 in tension and in bending; in compression phi_c (0.75 with a
//   spiral, 0.70 with ties), raised linearly to 0.9 as phi Pn falls from
//   0.1 f'c Ag to zero (9.3.2.2).
// Bars lie evenly on their circle, the first on the compression side's axis
// (angle 0), as the input lays them. Axial force is positive in tension;
// kips and inches.
#include <algorithm>
#include <cmath>
#include <numbers>

namespace zandor::section::testing {

struct RoundSection {
  double diameter = 0.0;
  double fc = 0.0;  // f'c
  double fy = 0.0;
  double es = 29000.0;
  int bars = 0;
  double bar_area = 0.0;
  double circle = 0.0;  // diameter of the bars' circle
  bool spiral = true;
  double ec = 0.0;  // Ec, for the Hognestad curve
};

struct NominalPoint {
  double pn = 0.0;  // tension positive
  double mn = 0.0;
};

inline double stress_block_beta1(double fc) { return std::clamp(0.85 - 0.05 * (fc - 4.0), 0.65, 0.85); }

inline double gross_area(const RoundSection& s) { return std::numbers::pi * s.diameter * s.diameter / 4.0; }
inline double steel_area(const RoundSection& s) { return s.bars * s.bar_area; }

// The section's resultants with the neutral axis at depth c from the
// compression face (moment about the centre, compression face positive).
inline NominalPoint stress_block_point(const RoundSection& s, double c) {
  const double r = s.diameter / 2.0;
  const double a = std::min(stress_block_beta1(s.fc) * c, s.diameter);
  const double t = std::acos(std::clamp((r - a) / r, -1.0, 1.0));
  const double sector = t - std::sin(t) * std::cos(t);
  const double block = r * r * sector;
  const double arm = sector > 0.0 ? 2.0 * r * std::pow(std::sin(t), 3) / (3.0 * sector) : r;
  const double fblock = 0.85 * s.fc;
  double compression = fblock * block;  // compression positive while summing
  double moment = compression * arm;
  for (int i = 0; i < s.bars; ++i) {
    const double x = 0.5 * s.circle * std::cos(2.0 * std::numbers::pi * i / s.bars);
    const double depth = r - x;
    const double strain = 0.003 * (c - depth) / c;
    double stress = std::clamp(s.es * strain, -s.fy, s.fy);
    if (depth < a) stress -= fblock;
    compression += s.bar_area * stress;
    moment += s.bar_area * stress * x;
  }
  return {-compression, moment};
}

// The same with the concrete on Hognestad's curve (Hognestad, Univ. of
// Illinois Bulletin 399, 1951): f''c = 0.85 f'c, a parabola to f''c at
// e0 = 2 f''c / Ec, then linear to 0.85 f''c at 0.0038; no tension. The
// compression zone is cut into thin strips parallel to the neutral axis, of
// width 2 sqrt(R^2 - x^2) (midpoint rule).
inline double hognestad_stress(const RoundSection& s, double strain) {  // compression positive
  const double f = 0.85 * s.fc;
  const double e0 = 2.0 * f / s.ec;
  if (strain <= 0.0) return 0.0;
  if (strain <= e0) return f * (2.0 * strain / e0 - (strain / e0) * (strain / e0));
  return f * (1.0 - 0.15 * (strain - e0) / (0.0038 - e0));
}
inline NominalPoint hognestad_point(const RoundSection& s, double c) {
  const double r = s.diameter / 2.0;
  const double zone = std::min(c, s.diameter);
  const int strips = 4000;
  const double h = zone / strips;
  double compression = 0.0;
  double moment = 0.0;
  for (int j = 0; j < strips; ++j) {
    const double x = r - (j + 0.5) * h;  // from the centre, the face at +r
    const double force = hognestad_stress(s, 0.003 * (c - (r - x)) / c) * 2.0 * std::sqrt(r * r - x * x) * h;
    compression += force;
    moment += force * x;
  }
  for (int i = 0; i < s.bars; ++i) {
    const double x = 0.5 * s.circle * std::cos(2.0 * std::numbers::pi * i / s.bars);
    const double strain = 0.003 * (c - (r - x)) / c;
    const double stress = std::clamp(s.es * strain, -s.fy, s.fy) - hognestad_stress(s, strain);
    compression += s.bar_area * stress;
    moment += s.bar_area * stress * x;
  }
  return {-compression, moment};
}

// The concrete of a hand calculation.
enum class Concrete { stress_block, hognestad };

inline NominalPoint nominal_point(const RoundSection& s, double c, Concrete k) {
  return k == Concrete::stress_block ? stress_block_point(s, c) : hognestad_point(s, c);
}

// Nominal moment at the nominal axial force pn, between the pure tension
// As fy and the pure compression: the neutral axis depth by bisection (the
// axial force falls as the depth grows).
inline double nominal_moment_at(const RoundSection& s, double pn, Concrete k = Concrete::stress_block) {
  double lo = 1.0E-6 * s.diameter;
  double hi = 1.0E3 * s.diameter;
  for (int i = 0; i < 100; ++i) {
    const double mid = std::sqrt(lo * hi);
    (nominal_point(s, mid, k).pn > pn ? lo : hi) = mid;
  }
  return nominal_point(s, std::sqrt(lo * hi), k).mn;
}

// phi of a nominal axial force (tension positive).
inline double design_phi(const RoundSection& s, double pn) {
  if (pn >= 0.0) return 0.9;
  const double phic = s.spiral ? 0.75 : 0.70;
  // phi = 0.9 - (0.9 - phic) phi Pn / (0.1 f'c Ag), solved for phi.
  const double k = (0.9 - phic) / (0.1 * s.fc * gross_area(s));
  return std::max(0.9 / (1.0 + k * -pn), phic);
}

// phi Mn at the design axial force pu (tension positive): phi Pn = pu.
inline double design_moment_at(const RoundSection& s, double pu, Concrete k = Concrete::stress_block) {
  double phi = 0.9;
  if (pu < 0.0) {
    const double phic = s.spiral ? 0.75 : 0.70;
    const double tenth = 0.1 * s.fc * gross_area(s);
    phi = -pu < tenth ? 0.9 - (0.9 - phic) * -pu / tenth : phic;
  }
  return phi * nominal_moment_at(s, pu / phi, k);
}

// The design point (phi Pn, phi Mn) with the neutral axis at depth c.
inline NominalPoint design_point(const RoundSection& s, double c, Concrete k) {
  const NominalPoint n = nominal_point(s, c, k);
  const double phi = design_phi(s, n.pn);
  return {phi * n.pn, phi * n.mn};
}

// The ratio of the force point (p, m), m >= 0, to the design curve along the
// ray from the origin: |(p, m)| / |(Pu, Mu)| where the ray meets the curve.
// The ray's angle from the tension axis grows with the neutral axis depth.
inline double design_ratio(const RoundSection& s, double p, double m, Concrete k = Concrete::stress_block) {
  const double target = std::atan2(m, p);
  double lo = 1.0E-6 * s.diameter;
  double hi = 1.0E3 * s.diameter;
  for (int i = 0; i < 100; ++i) {
    const double mid = std::sqrt(lo * hi);
    const NominalPoint d = design_point(s, mid, k);
    // Under pure compression the moment is a rounding's width from 0.
    (std::atan2(std::max(d.mn, 0.0), d.pn) < target ? lo : hi) = mid;
  }
  const NominalPoint d = design_point(s, std::sqrt(lo * hi), k);
  return std::hypot(p, m) / std::hypot(d.pn, d.mn);
}

}  // namespace zandor::section::testing
