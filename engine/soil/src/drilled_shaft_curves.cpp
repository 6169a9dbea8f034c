#include "zandor/soil/drilled_shaft_curves.h"

#include <algorithm>
#include <cmath>

#include "single_precision.h"
#include "zandor/common/ties.h"

namespace zandor::soil {
namespace {

using detail::widened;

double with_sign_of(double value, double sign_source) {
  return sign_source < 0.0 ? -value : value;
}

// Settlement in per cent of the base diameter.
double percent_of_diameter(double w, double diameter) { return 100.0 * w / diameter; }

double sand_base_trend(double a) {
  return ((( -0.0001079 * a + 0.0035584) * a - 0.045115) * a + 0.34861) * a;
}

// Where d/da of the sand base trend curve vanishes (the root of
// -4.316E-4 a^3 + 1.06752E-2 a^2 - 9.023E-2 a + 0.34861 near 13.85).
constexpr double sand_base_peak = 13.850428108675887;

}  // namespace

double shaft_side_limit_sand(double depth, double effective_stress, const SoilUnitConstants& u) {
  // Above the ground there is no soil and no depth.
  const double zm = std::max(u.to_metres * depth, 0.0);
  const double sv = u.to_kpa * effective_stress;
  const double beta = std::clamp(1.5 - 0.135 * std::sqrt(zm / 0.3048), 0.25, 1.2);
  const double fmax = std::min(beta * sv, 191.5);
  return fmax / u.to_kpa;
}

double shaft_side_tz_sand(double r, double depth, double effective_stress,
                          const SoilUnitConstants& u) {
  const double fmax = shaft_side_limit_sand(depth, effective_stress, u);
  const double a = std::abs(r);
  double t = 0.978112 * fmax;
  if (a < 0.908333) t = fmax * (((-2.16 * a + 6.34) * a - 7.36) * a + 4.15) * a;
  return with_sign_of(t, r);
}

double shaft_side_limit_clay(double depth, double tip_depth, double diameter, double cu,
                             const SoilUnitConstants& u) {
  const double zm = u.to_metres * depth;
  const double active_bottom = u.to_metres * (tip_depth - diameter);
  // The top 1.5 m and the last diameter carry no side friction, their ends
  // included: a node summed onto either end is on it in every units option.
  const double tolerance = common::length_tolerance(u.to_metres * tip_depth);
  double fmax = 0.0;
  if (zm > 1.5 + tolerance && zm < active_bottom - tolerance) fmax = widened(0.55f) * u.to_kpa * cu;
  fmax = std::min(fmax, 263.0);
  return fmax / u.to_kpa;
}

double shaft_side_tz_clay(double r, double depth, double tip_depth, double diameter, double cu,
                          const SoilUnitConstants& u) {
  const double fmax = shaft_side_limit_clay(depth, tip_depth, diameter, cu, u);
  const double a = std::abs(r);
  const double first = widened(0.12f);
  const double second = widened(0.74f);
  double t;
  if (a <= first)
    t = widened(0.593157f) * fmax * a / first;
  else if (a <= second)
    t = fmax * a / (0.095155 + 0.892937 * a);
  else if (a <= 2.0)
    t = fmax * (0.978929 - 0.115817 * (a - second));
  else
    t = 0.833 * fmax;
  return with_sign_of(t, r);
}

double shaft_tip_limit_sand(int blow_count, const ShaftBase& base, const SoilUnitConstants& u) {
  double qmax = blow_count <= 75 ? 57.5 * blow_count : 4300.0;
  const double dm = u.to_metres * base.diameter;
  if (dm > widened(1.27f)) qmax = qmax * 1.27 / dm;
  return qmax / u.to_kpa * base.area;
}

double shaft_tip_qz_sand(double w, int blow_count, const ShaftBase& base,
                         const SoilUnitConstants& u) {
  const double qmax = shaft_tip_limit_sand(blow_count, base, u);
  const double r = percent_of_diameter(w, base.diameter);
  const double a = std::min(std::abs(r), sand_base_peak);
  return with_sign_of(qmax * sand_base_trend(a), r);
}

double shaft_tip_limit_clay(double cu, double base_depth, const ShaftBase& base,
                            const SoilUnitConstants& u) {
  const double slenderness = base_depth / base.diameter;
  const double nc = std::min(6.0 * (1.0 + 0.2 * slenderness), 9.0);
  double qmax = std::min(nc * u.to_kpa * cu, 3830.0);
  const double dm = u.to_metres * base.diameter;
  // The limit is an 8-byte 1.9 (the 4-byte one lies below it), and a base
  // converted onto it (1900 mm x 0.001 is above 1.9) is on it: a base of
  // 1.9 m is left whole in every units option.
  if (dm > 1.9 + common::length_tolerance(1.9)) {
    const double a = std::min(widened(0.0071f) + widened(0.0021f) * slenderness, 1.0);
    const double b = std::clamp(widened(0.45f) * std::sqrt(u.to_kpa * cu / 47.88), 0.5, 1.5);
    const double fr = std::min(2.5 / (a * dm / 0.0254 + 2.5 * b), 1.0);
    qmax = fr * qmax;
  }
  return qmax / u.to_kpa * base.area;
}

double shaft_tip_qz_clay(double w, double cu, double base_depth, const ShaftBase& base,
                         const SoilUnitConstants& u) {
  const double qmax = shaft_tip_limit_clay(cu, base_depth, base, u);
  const double r = percent_of_diameter(w, base.diameter);
  const double a = std::abs(r);
  double q = 0.98 * qmax;
  if (a <= 6.5)
    q = qmax * ((((0.00011823 * a - 0.0037091) * a + 0.044944) * a - 0.26537) * a + 0.78436) * a;
  return with_sign_of(q, r);
}

}  // namespace zandor::soil
