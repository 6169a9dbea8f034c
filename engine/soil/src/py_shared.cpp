/*
 * Holds the pieces every p-y curve shares: sand earth-pressure factors and the sand ultimate
 * resistance, the clay ultimate resistance, coefficient tables interpolated by depth over width,
 * and the step factor. py_curve sends each lateral model to its curve function. Those functions
 * build on the resistance and coefficient helpers, and detail::finish turns the curve's value at
 * |y| into a signed result with its tangent and secant.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "py_support.h"
#include "zandor/soil/py_curves.h"

namespace zandor::soil {

using detail::f4;

// Takes phi in degrees and precomputes what sand_ultimate_resistance needs, so a layer can compute
// it once; k0 = 1 - sin(phi), and phi = 0 gives ka = kp = 1.
SandFactors sand_factors(double phi) {
  const double phir = phi * detail::pi4 / 180.0;
  const double beta = detail::quarter_pi4 + phir / 2.0;
  const double s = std::sin(phir);
  SandFactors f;
  f.ka = (1.0 - s) / (1.0 + s);
  f.kp = 1.0 / f.ka;
  const double k0 = 1.0 - s;
  f.tan_phi = std::tan(phir);
  f.tan_beta = std::tan(beta);
  f.kp_less_ka = f.kp - f.ka;
  const double kp = f.kp, ka = f.ka, tp = f.tan_phi;
  f.flow_bracket = kp * kp * kp + 2.0 * k0 * kp * kp * tp + tp - ka;
  return f;
}

// The smaller of the wedge and flow resistances; both are 0.0 at z = 0, so curves built on it
// start flat at the ground.
double sand_ultimate_resistance(double gamma, const SandFactors& f, double b, double z) {
  const double wedge = gamma * z * (f.kp_less_ka * b + f.kp * z * f.tan_phi * f.tan_beta);
  const double flow = gamma * b * z * f.flow_bracket;
  return std::min(wedge, flow);
}

double sand_ultimate_resistance(double gamma, double phi, double b, double z) {
  return sand_ultimate_resistance(gamma, sand_factors(phi), b, z);
}

// Np rises linearly from 3 at the ground to the cap 9 at z = 0.25 xc; for example xc = 40, z = 5
// gives 3 + 30/10 = 6. When xc is not positive, Np is 9 at every depth.
double clay_ultimate_resistance(double z, double c, double f, double b, double xc) {
  const double np = xc > 0.0 ? std::min(3.0 + 6.0 * z / (0.25 * xc), 9.0) : 9.0;
  return np * f * c * b;
}

// A step, not a blend: e below 0.02 gives 0.5 (0.33 cyclic), above 0.06 gives 1.0, and between
// them 0.75 (0.67 cyclic).
double step_factor(double e, bool cyclic) {
  if (e < f4(0.02f)) return cyclic ? f4(0.33f) : 0.5;
  if (e > f4(0.06f)) return 1.0;
  return cyclic ? f4(0.67f) : 0.75;
}

double interp_10pt_table(double z, double b, std::span<const double> x, std::span<const double> y) {
  const double r = z / b;
  const std::size_t m = x.size();
  std::size_t k = m - 1;
  for (std::size_t i = 1; i < m; ++i) {
    if (r < x[i]) {
      k = i;
      break;
    }
  }
  return y[k - 1] + (r - x[k - 1]) * (y[k] - y[k - 1]) / (x[k] - x[k - 1]);
}

namespace {

// The coefficient tables, 4-byte values widened as the program has always used them.
template <std::size_t N>
constexpr std::array<double, N> widen(const std::array<float, N>& v) {
  std::array<double, N> out{};
  for (std::size_t i = 0; i < N; ++i) out[i] = v[i];
  return out;
}

constexpr std::array<double, 10> sand_r = widen<10>({0.0f, 0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 4.0f, 5.0f, 6.0f});
constexpr std::array<double, 10> sand_a_static =
    widen<10>({2.83f, 2.48f, 2.11f, 1.76f, 1.48f, 1.23f, 1.06f, 0.90f, 0.88f, 0.88f});
constexpr std::array<double, 10> sand_a_cyclic =
    widen<10>({0.75f, 0.93f, 1.07f, 1.11f, 1.03f, 0.98f, 0.94f, 0.90f, 0.88f, 0.88f});
constexpr std::array<double, 10> sand_b_static =
    widen<10>({2.14f, 1.83f, 1.54f, 1.27f, 1.05f, 0.86f, 0.71f, 0.53f, 0.50f, 0.50f});
constexpr std::array<double, 10> sand_b_cyclic =
    widen<10>({0.53f, 0.72f, 0.83f, 0.86f, 0.82f, 0.77f, 0.70f, 0.55f, 0.55f, 0.55f});
constexpr std::array<double, 6> clay_as_r = widen<6>({0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f});
constexpr std::array<double, 6> clay_as = widen<6>({0.223f, 0.46f, 0.55f, 0.59f, 0.60f, 0.60f});
constexpr std::array<double, 4> clay_ac_r = widen<4>({0.0f, 1.0f, 2.0f, 3.0f});
constexpr std::array<double, 4> clay_ac = widen<4>({0.20f, 0.29f, 0.30f, 0.30f});

}  // namespace

double sand_a_coefficient(double z, double b, bool cyclic) {
  return interp_10pt_table(z, b, sand_r, cyclic ? sand_a_cyclic : sand_a_static);
}
double sand_b_coefficient(double z, double b, bool cyclic) {
  return interp_10pt_table(z, b, sand_r, cyclic ? sand_b_cyclic : sand_b_static);
}
double stiff_clay_as_table(double z, double b) { return interp_10pt_table(z, b, clay_as_r, clay_as); }
double stiff_clay_ac_table(double z, double b) { return interp_10pt_table(z, b, clay_ac_r, clay_ac); }

namespace detail {

// At y = 0, p keeps its default and both slopes take slope0. Otherwise p carries the sign of y,
// and the secant is pa / |y|.
PyResult finish(double y, double pa, double dpa, double slope0, double limit) {
  PyResult r;
  r.limit = limit;
  if (y == 0.0) {
    r.tangent = slope0;
    r.secant = slope0;
    return r;
  }
  r.p = y < 0.0 ? -pa : pa;
  r.tangent = dpa;
  r.secant = pa / std::abs(y);
  return r;
}

}  // namespace detail

PyResult py_curve(LateralSoilModel model, const PySoil& s, const PyContext& c, double z, double y) {
  switch (model) {
    case LateralSoilModel::sand_oneill: return py_sand_oneill(s, c, z, y);
    case LateralSoilModel::sand_reese: return py_sand_reese(s, c, z, y);
    case LateralSoilModel::clay_oneill: return py_clay_oneill(s, c, z, y);
    case LateralSoilModel::soft_clay_below_water: return py_soft_clay(s, c, z, y);
    case LateralSoilModel::stiff_clay_below_water: return py_stiff_clay_below_water(s, c, z, y);
    case LateralSoilModel::stiff_clay_above_water: return py_stiff_clay_above_water(s, c, z, y);
    // These models have no built-in curve and get a default PyResult.
    case LateralSoilModel::none:
    case LateralSoilModel::user_curve: break;
  }
  return PyResult{};
}

// Average unit weight from the overburden stress; at or above the ground, the fallback.
double py_unit_weight(double stress, double z, double fallback) { return z > 0.0 ? stress / z : fallback; }

}  // namespace zandor::soil
