#pragma once
// Lateral p-y curves of the built-in sand and clay models: the lateral soil
// resistance p (force per unit length of pile) at depth z below the ground as a
// function of the lateral pile displacement y there, and the ultimate
// resistances, coefficient tables and step factor they share.
//
// Every curve is a pure function of the node's soil values, the width b, the
// depth z and the displacement y, and is odd in y: p(-y) = -p(y). Units are the
// run's (force, length); angles in degrees.
//
// Sources of the formulas:
// - sand after Reese, Cox and Koop: Reese, Cox and Koop, "Analysis of laterally
//   loaded piles in sand", OTC 2080, 1974 (the wedge/flow ultimate resistance,
//   the A and B coefficient curves, the parabola between b/60 and 3b/80);
// - sand after O'Neill and clay after O'Neill (integrated clay): O'Neill and
//   Gazioglu, "Evaluation of p-y relationships in cohesive soils", 1984, and
//   O'Neill and Murchison, "An evaluation of p-y relationships in sands", 1983;
// - soft clay below water: Matlock, "Correlations for design of laterally loaded
//   piles in soft clay", OTC 1204, 1970;
// - stiff clay below water: Reese, Cox and Koop, OTC 2312, 1975;
// - stiff clay above water: Welch and Reese, 1972 (Reese and Welch, ASCE JGED
//   101(7), 1975).
//
// Constants of the empirical fits are held as 4-byte reals widened to 8 bytes
// (0.387 is used as 0.38699999...), as the engine has always evaluated them, so
// results keep their last digits.
#include <optional>
#include <span>

#include "zandor/model/soil_profile.h"

namespace zandor::soil {

using model::LateralSoilModel;

// What the ultimate resistance of sand takes of the friction angle alone
// (sand_ultimate_resistance): formed once for a node that is evaluated many
// times, the trigonometry is not repeated.
struct SandFactors {
  double ka = 0.0;            // (1 - sin phir) / (1 + sin phir)
  double kp = 0.0;            // 1 / Ka
  double kp_less_ka = 0.0;    // Kp - Ka
  double tan_phi = 0.0;       // tan phir
  double tan_beta = 0.0;      // tan(pi/4 + phir/2)
  double flow_bracket = 0.0;  // Kp^3 + 2 K0 Kp^2 tan phir + tan phir - Ka
};
SandFactors sand_factors(double phi);

// Soil values of a node that the p-y curves read.
struct PySoil {
  double phi = 0.0;    // friction angle (degrees)
  double k = 0.0;      // subgrade modulus (force / length^3)
  double gamma = 0.0;  // effective unit weight (total less the water below the water table)
  double cu = 0.0;     // undrained shear strength
  double e50 = 0.0;    // strain at half the strength
  // Integrated clay: strain at full strength e100; stiff clay (both models):
  // the average undrained shear strength ca from the ground to the depth.
  double e100_or_ca = 0.0;
  // The friction angle's factors when the caller formed them for many
  // evaluations; the sand curves form them from phi otherwise.
  std::optional<SandFactors> sand;
};

// The unit weight g that makes the curves' overburden g z the vertical
// effective stress at depth z: stress / z below the ground (the mean
// effective unit weight above that depth, which is also what the transition
// depth xr of cyclic soft clay then takes); at or above the ground, where
// g z vanishes, `fallback`.
double py_unit_weight(double stress, double z, double fallback);

// What every evaluation shares besides the node's soil.
struct PyContext {
  double width = 0.0;  // b, the pile (or cap face) width, > 0
  // 0: static loading; otherwise cyclic loading, and for stiff clay above water
  // the number of load cycles.
  int kcyc = 0;
  double ei = 0.0;  // integrated clay only: E (I2 + I3) / 2 of the section at the node
  double xc = 0.0;  // integrated clay only: reference depth (clay_critical_depth)
  // The run's length unit in inches: the displacement and depth thresholds of
  // the curves were set in inches and are scaled by it.
  double length_unit_in_inches = 1.0;
  bool cyclic() const { return kcyc != 0; }
};

// A point of a curve. The tangent and the secant are even in y. At y = 0 both
// are the curve's initial slope, +infinity for the curves that start
// vertically (the power laws of integrated clay, stiff clay above water and
// static stiff clay below water).
struct PyResult {
  double p = 0.0;        // resistance, sign of y
  double tangent = 0.0;  // dp/dy
  double secant = 0.0;   // p / y
  // The curve's limit resistance, whatever y is: the value the limit-value
  // evaluation of the layer check integrates (A ps of Reese sand, pu of soft
  // clay and stiff clay above water, pc of stiff clay below water) and the pu
  // the O'Neill curves start from.
  double limit = 0.0;
};

// --- Shared quantities ------------------------------------------------------

// Ultimate resistance of sand, smaller of the wedge and the flow mechanism:
// phir = phi pi/180, beta = pi/4 + phir/2, Ka = (1 - sin phir)/(1 + sin phir),
// Kp = 1/Ka, K0 = 1 - sin phir;
// pw = g z [(Kp - Ka) b + Kp z tan phir tan beta];
// pf = g b z [Kp^3 + 2 K0 Kp^2 tan phir + tan phir - Ka].
double sand_ultimate_resistance(double gamma, double phi, double b, double z);
double sand_ultimate_resistance(double gamma, const SandFactors& f, double b, double z);

// Ultimate resistance of the integrated clay model including the step factor:
// Np = 3 + 6 z / (0.25 xc), at most 9; pu = Np F c b. Without a reference depth
// (xc <= 0) the soil is taken as deep (Np = 9).
double clay_ultimate_resistance(double z, double c, double f, double b, double xc);

// Step factor of the integrated clay model from the strain e (e100):
// e < 0.02: 0.5 static, 0.33 cyclic; e > 0.06: 1.0; between: 0.75 / 0.67.
double step_factor(double e, bool cyclic);

// Linear look-up of a coefficient table at r = z/b: the first segment whose
// right end exceeds r, the last segment beyond the table, the first below it.
double interp_10pt_table(double z, double b, std::span<const double> x, std::span<const double> y);

// The coefficient tables of Reese sand (A and B, static and cyclic) and of
// stiff clay below water (As static, Ac cyclic), each by z/b.
double sand_a_coefficient(double z, double b, bool cyclic);
double sand_b_coefficient(double z, double b, bool cyclic);
double stiff_clay_as_table(double z, double b);
double stiff_clay_ac_table(double z, double b);

// --- The curves (depth z below the ground, displacement y) -------------------

// Model 1, sand after O'Neill: p = A pu tanh(k z y / (A pu)), pu of
// sand_ultimate_resistance, A = max(3 - 0.8 z/b, 0.9) static, 0.9 cyclic.
PyResult py_sand_oneill(const PySoil& s, const PyContext& c, double z, double y);

// Model 2, sand after Reese, Cox and Koop: ps the smaller of the wedge and flow
// resistances (K0 = 0.4, Ka = tan^2(pi/4 - phir/2)); pult = A ps at
// yu = 3b/80, pm = B ps at ym = b/60; a straight line between them, the
// parabola C y^(1/n) through the origin up to ym, the initial line k z y up to
// its intersection yk with the parabola; never above k z |y|.
PyResult py_sand_reese(const PySoil& s, const PyContext& c, double z, double y);

// Model 3, integrated clay after O'Neill: yc = 0.8 e50 sqrt(b) (EI/Es)^0.125
// with Es = 100 c; p = 0.5 pu (|y|/yc)^0.387 up to 6 yc (static) or yc
// (cyclic), then the softening branch above the reference depth 0.25 xc,
// down to pu (F + (1 - F) z / (0.25 xc)) at 20 yc (static) or to
// 0.5 pu z / (0.25 xc) at 10 yc (cyclic); both meet the deep curve there.
PyResult py_clay_oneill(const PySoil& s, const PyContext& c, double z, double y);

// Model 4, soft clay below water (Matlock, J = 0.5): pu = min(3 + g z/c +
// 0.5 z/b, 9) c b; p = 0.5 pu (|y|/y50)^(1/3), y50 = 2.5 e50 b; static: pu
// from 8 y50; cyclic: 0.72 pu below xr, or the reduction to 0.72 pu z/xr at
// 15 y50 above it. Below |y| = 1.0E-14 inch the curve is the straight line
// through the origin and the curve's point there (its secant), so that p stays
// continuous and rising and the stiffness finite at y = 0. A transition depth
// xr below 1.0E-6 inch is taken as the width.
PyResult py_soft_clay(const PySoil& s, const PyContext& c, double z, double y);

// Model 5, stiff clay below water: pc = min(2 ca b + g b z + 2.83 ca z,
// 11 c b), y50 = e50 b, the static curve by As and the cyclic curve by Ac;
// never above k z |y|.
PyResult py_stiff_clay_below_water(const PySoil& s, const PyContext& c, double z, double y);

// Model 6, stiff clay above water: pu = min(3 ca b + g b z + 0.5 ca z, 9 c b),
// y50 = 2.5 e50 b; static p = 0.5 pu (|y|/y50)^0.25 up to 16 y50; cyclic with
// N load cycles y50 grows by 1 + 0.6 log10 N (a count below 1 counts as 1).
PyResult py_stiff_clay_above_water(const PySoil& s, const PyContext& c, double z, double y);

// The curve of a built-in model (1 to 6); no resistance for none and the user curve.
PyResult py_curve(LateralSoilModel model, const PySoil& s, const PyContext& c, double z, double y);

}  // namespace zandor::soil
