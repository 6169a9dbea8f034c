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
#include <optional>

namespace zandor::generation {

// O= of the first wall line: option 1 the at-rest coefficient, option 2
// Coulomb's active one; the report labels them "1=At rest,2=Active".
enum class EarthPressureOption : int { at_rest = 1, coulomb_active = 2 };

// S= of the first wall line.
enum class SurchargeKind : int { none = 0, uniform = 1, line_load = 2, strip = 3 };

// `defined` is false when the angles leave the formulas undefined (a negative
// square root, an arcsine argument beyond 1, a division by zero), give a
// negative K, whose square root the cohesion term takes, or, under Coulomb's
// option, a back overhanging so far that a + phi passes 180 degrees (no
// wedge then slides on it).
struct PressureCoefficients {
  double k = 0.0;
  double kq = 0.0;
  bool defined = true;
};
PressureCoefficients earth_pressure_coefficient(double wall_angle, double slope_angle, double phi, double delta,
                                                EarthPressureOption option, SurchargeKind surcharge);

// A= of the wall's second line is the back of the wall measured from the
// horizontal in degrees, on the side away from the backfill (the angle inside
// the wall at its heel): 90 is a vertical back; below 90 the back's top leans
// away from the backfill, which rests on the back (Coulomb's K grows, the
// thrust dips 90 - A + delta below the horizontal); above 90 the back
// overhangs the backfill. Only a back between 0 and 180 (exclusive) stands as a wall;
// at 0 the soil's pressure acts along the back (Coulomb's sin^2 a divides by
// zero, and water and surcharge turn with a).
inline constexpr double vertical_wall_back = 90.0;
constexpr bool wall_back_angle_stands(double a) { return a > 0.0 && a < 180.0; }

// Whether the back angle changes the wall's pressures at all: under
// Coulomb's option always; at rest only through the water (unit weight G and
// a table H above the cap), which presses normal to the back. At rest no wall
// friction is mobilised: the soil's K0 sigma_v and a surcharge's K0 q act
// across the wall whatever the angle.
constexpr bool wall_back_angle_acts(EarthPressureOption option, double water_height, double water_weight) {
  return option != EarthPressureOption::at_rest || (water_weight != 0.0 && water_height > 0.0);
}

// The back angle the run takes where the line gives no A=: a vertical back
// where the angle acts on nothing, so that every such run keeps its results;
// none where it acts (the run then asks for A=), since the value an absent
// key has always given, 0, is a back on which no wall stands.
constexpr std::optional<double> absent_wall_back_angle(bool angle_acts) {
  if (angle_acts) return std::nullopt;
  return vertical_wall_back;
}

// Degrees to radians with pi/2 taken as asin(1), the factor every wall angle
// is converted with, so that both programs see the same bits.
double degrees_to_radians(double degrees);

}  // namespace zandor::generation
