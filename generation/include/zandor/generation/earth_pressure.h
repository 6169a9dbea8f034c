#pragma once
// The earth-pressure coefficient K and the uniform-surcharge coefficient Kq of
// a backfill layer behind a retaining wall.
//
//   at rest (option 1): K = (1 - sin phi)(1 + sin beta)
//       Jaky's K0 = 1 - sin phi raised for ground sloping up from the wall at
//       beta, as Kezdi gives it and EN 1997-1:2004 Annex C, eq. (C.4) adopts
//       (K0;beta = K0 (1 + sin beta)): a rising backfill presses harder, never
//       less, so the factor multiplies.
//   Coulomb active (option 2):
//       K = sin^2(a + phi) / (sin^2 a sin(a - d) (1 + sqrt(sin(phi + d) sin(phi - b)
//           / (sin(a - d) sin(a + b))))^2)
//   Kq, uniform surcharge only: (cos d - sin phi cos w2) / (cos b + sin phi cos w1)
//       exp(-2 theta tan phi), w1 = asin(-sin b / sin phi), w2 = asin(sin d / sin phi),
//       theta = (b - d + w1 + w2) / 2 - (pi/2 - a); 1 for phi = 0; 0 for the
//       other surcharges (their pressure is added on its own).
// a = wall_angle (back of the wall from horizontal) and b = slope_angle in
// degrees; phi and delta (soil-wall friction) in radians.
namespace zandor::generation {

// O= of the first wall line: option 1 the at-rest coefficient, option 2
// Coulomb's active one; the report labels them "1=At rest,2=Active".
enum class EarthPressureOption : int { at_rest = 1, coulomb_active = 2 };

// S= of the first wall line.
enum class SurchargeKind : int { none = 0, uniform = 1, line_load = 2, strip = 3 };

// `defined` is false when the angles leave the formulas undefined (a negative
// square root, an arcsine argument beyond 1, a division by zero).
struct PressureCoefficients {
  double k = 0.0;
  double kq = 0.0;
  bool defined = true;
};
PressureCoefficients earth_pressure_coefficient(double wall_angle, double slope_angle, double phi, double delta,
                                                EarthPressureOption option, SurchargeKind surcharge);

// Degrees to radians with pi/2 taken as asin(1), the factor every wall angle
// is converted with, so that both programs see the same bits.
double degrees_to_radians(double degrees);

}  // namespace zandor::generation
