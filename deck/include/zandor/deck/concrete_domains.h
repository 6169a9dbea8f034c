#pragma once
// The confined concrete of a circular section (spiral, hoops or a steel
// shell), Mander, Priestley and Park (1988): its confined strength
//   f'cc = f'co (-1.254 + 2.254 sqrt(1 + 7.94 fl / f'co) - 2 fl / f'co)
// (eq. 29, the five-parameter failure surface under equal lateral pressure
// fl) rises with the confinement only up to fl / f'co = 2.395, where its
// slope is 0 (sqrt(1 + 7.94 x) = 2.254 x 7.94 / 4); past it the fit gives a
// concrete that more steel weakens, back to f'co at 7.83 and below 0 past
// 8.93, where the curve's secant modulus passes its initial one and
// Popovics' curve has no value. A ratio outside 0 to 2.395 (a strength f'c
// near 0 under real steel, or a confining steel of negative yield or size)
// stops the run naming f'c and the pressure, in the words both programs use.
#include <optional>
#include <span>

#include "zandor/common/message.h"

namespace zandor::deck {

// The largest confinement ratio fl / f'co eq. 29 rises to.
inline constexpr double largest_confinement_ratio = 2.395;

// `fpc` the concrete strength, `fl` the lateral pressure of its confining
// steel (same stress unit).
std::optional<Message> confinement_stop(double fpc, double fl);

// The steel that confines a circular section's concrete, in one system of
// units (lengths in one unit, stresses in one: the pressures come out in
// the stress unit, their ratio to f'c in none).
struct ConfiningSteel {
  double yield = 0.0;         // fyh of the spiral or hoops
  double spacing = 0.0;       // their pitch s
  double bar_diameter = 0.0;  // of the spiral or hoop bar
  double circle = 0.0;        // ds, the first bar layer's circle, which the spiral encloses
  double mild_area = 0.0;     // the longitudinal mild bars' area
  bool spiral = true;         // a spiral (eq. 15), or circular hoops (eq. 14)
  bool shell = false;         // a steel shell confines the concrete too
  double shell_thickness = 0.0;
  double shell_inside = 0.0;  // the diameter inside the shell, D - 2 t
  double shell_yield = 0.0;
};

// A confined circle's values that its confining steel is built from, as
// the section gives them (one system of units): the confinement line, the
// first layer's bar circle, which the spiral encloses, the longitudinal
// bars' area (strand layers are prestressed: Mander's rho_cc counts the
// mild bars), the section's diameter and its shell.
struct ConfinedCircle {
  int confinement = 1;  // ICON: 1 the spiral or hoops, 2 a steel shell as well
  int transverse = 1;   // ISPTI: 1 a spiral, else circular hoops
  double yield = 0.0, spacing = 0.0, bar_diameter = 0.0;
  double first_circle = 0.0;
  double mild_area = 0.0;
  double diameter = 0.0;
  double shell_thickness = 0.0;
  double shell_yield = 0.0;  // of the tubular steel
};

// The circle's confining steel with its stresses times `ks` and its lengths
// times `kl` (1 and 1: as the section gives them).
ConfiningSteel confining_steel(const ConfinedCircle& circle, double ks, double kl);

// The lateral pressures of Mander, Priestley and Park (1988) for circular
// sections: rho_s = 4 Asp / (ds s) with Asp = pi db^2 / 4, rho_cc = As /
// (pi ds^2 / 4), ke = (1 - s' / (2 ds))^a / (1 - rho_cc) with s' = s - db the
// clear spacing, a = 1 for a spiral (eq. 15) and 2 for hoops (eq. 14), ke 0
// from s' = 2 ds on (the arch between turns then reaches the axis; an s'
// that ties with 2 ds as lengths tie, common/ties.h, is 2 ds), and
// fl = 0.5 ke rho_s fyh (the spiral's force 2 fyh Asp over ds s). A shell of thickness t adds
// fl_shell = 0.5 rho_sh fysh, rho_sh = 4 t / (D - 2 t), fully effective.
struct LateralPressure {
  double rho_s = 0.0, rho_cc = 0.0, ke = 0.0, fl = 0.0;
  double rho_sh = 0.0, fl_shell = 0.0;  // 0 without a confining shell
  double core_diameter = 0.0;           // of the core's effectively confined area ke (pi ds^2 / 4 - As)
};
LateralPressure lateral_pressure(const ConfiningSteel& steel);

// A pitch s below the bar diameter db lays each turn into the one before:
// the clear spacing s' = s - db is negative and ke's fit would exceed
// 1 / (1 - rho_cc). The run stops naming both.
std::optional<Message> confining_pitch_stop(const ConfiningSteel& steel);

// Longitudinal bars whose area As reaches the core's pi ds^2 / 4 (rho_cc 1
// or more) leave no concrete inside the spiral: ke's 1 / (1 - rho_cc) is
// infinite or negative. The run stops naming both areas.
std::optional<Message> filled_core_stop(const ConfiningSteel& steel);

// A section of concrete (f'c not 0; without it no confined curve is
// built): the pitch and the core's bars first; then the core takes the
// spiral's and the shell's pressures, the shell's concrete the shell's
// alone: the first of them outside the range stops.
std::optional<Message> confined_section_stop(double fpc, const ConfiningSteel& steel);

// The concrete's stress under the prestress: the strands' force P (each
// strand group's or layer's bars x bar area x prestress) over the
// transformed section, the concrete area A and the mild bars' area As at
// the modular ratio Es / Ec where mild steel is in use:
//   sigma = -P / (A + (Es / Ec - 1) As),
// compression negative. Mild steel of no bars leaves the section as it is,
// whatever Ec (0 x Es / 0 would make the stress NaN).
double prestressed_concrete_stress(double force, double area, bool mild, double mild_modulus, double ec,
                                   double mild_area);

// The modulus Ec of a user's concrete curve (strains rising, compression
// negative): its slope at zero strain, that of the segment ending at the
// first point at or past 0 (beyond the last point, the last segment's), as
// the run reads a curve's tangent there.
double user_concrete_modulus(std::span<const double> strains, std::span<const double> stresses);

// Mild bars beside the strands join the transformed section at n = Es / Ec,
// which is a section only where Ec > 0: a user curve flat or falling at zero
// strain would make the stress under the prestress -0 (a section taken as
// not prestressed) or of the wrong sign. The run stops naming the curve.
std::optional<Message> user_concrete_modulus_stop(double ec);

// The points [first, last] of a concrete curve (strains rising, compression
// negative) where its stress rises with its strain through the origin: the
// part a prestressed section starts on. A curve holding the origin twice
// (no tension) is taken from the first copy; a cover curve's spalling
// branch, holding the same stresses again further out, lies outside it.
struct CurveBranch {
  int first = 0;
  int last = -1;
};
CurveBranch rising_branch(std::span<const double> strains, std::span<const double> stresses);

// A concrete stress within a point's tolerance of the rising branch lies on
// it (the strain under the prestress is read there).
inline constexpr double curve_point_tolerance = 1.0E-8;

// A prestressed section (strands in use, a concrete stress under the
// prestress `sigma` beyond 1.0E-4 f'c) whose concrete curve's rising branch
// does not reach `sigma` has no strain to start from: the run stops.
std::optional<Message> prestress_concrete_stop(std::span<const double> strains, std::span<const double> stresses,
                                               double sigma, double fpc);

}  // namespace zandor::deck
