#pragma once
// The default stress-strain curves of a section of strengths (M=1) that a
// confined circle and a strand build from its values: Mander's confined and
// unconfined concrete, the strain-hardening steel and the strand. The run
// analyses with them and Zandor_gen draws them for the user, so that the
// curve shown is the curve used. Compression is positive while a concrete
// curve is built; `confined_concrete_curves` turns its tables so that
// strains rise and compression is negative.
#include <array>
#include <span>

#include "zandor/common/units.h"
#include "zandor/deck/concrete_domains.h"

namespace zandor::deck {

inline constexpr int default_curve_points = 15;
using CurveTable = std::array<double, default_curve_points>;

// Mander, Priestley and Park (1988), eq. 29 (the five-parameter surface
// under equal lateral pressure fl) and eq. 5:
//   f'cc = f'co (-1.254 + 2.254 sqrt(1 + 7.94 fl / f'co) - 2 fl / f'co),
//   ecc = eco (1 + 5 (f'cc / f'co - 1)),
// with eco the unconfined peak strain (`unconfined_peak_strain`). Kips and
// inches.
struct ConfinedStrength {
  double fcc = 0.0;
  double ecc = 0.0;
};
ConfinedStrength confined_strength(double fco, double fl);

// Mander's initial modulus 5000 sqrt(f'c) MPa, that is 60200 sqrt(f'c psi)
// psi, in ksi for f'c in ksi.
double mander_modulus(double fco);

// The unconfined peak strain: Mander's 0.002 leaves Popovics' r = Ec / (Ec
// - f'co / eco) defined only below f'co = 14.5 ksi. Stronger concrete
// peaks later: Collins and Mitchell, "Prestressed Concrete Structures"
// (1991), after Thorenfeldt, Tomaszewicz and Jensen (1987), eco = (f'co /
// Ec) n / (n - 1) with n = 0.8 + f'co / 2.5 ksi, taken where it exceeds
// 0.002 (from about 8.4 ksi), so the strain rises continuously and r stays
// finite for every strength.
double unconfined_peak_strain(double fco, double ec);

// The 15 points of a confined curve (compression positive): (-0.001, 0),
// the origin, ecc times 0.07, 0.21, 0.28, ..., 0.7, 0.9 and 1, then (ecc +
// ecu) / 2 and ecu = 0.004 + 0.0207 rho_f (rho_f the confining steels'
// ratios times their yields, ksi), stresses on Popovics' curve f'cc x r /
// (r - 1 + x^r), x = e / ecc (Mander eq. 3 to 6).
void confined_stress_points(double fcc, double ecc, double rho_f, double fco, std::span<double> stress,
                            std::span<double> strain);
// The 15 points of the unconfined cover (compression positive): Popovics'
// curve to 0.0036 for a peak at 0.002 (a later peak stretches them), half
// the last stress at spalling, then none.
void unconfined_stress_points(double fco, std::span<double> stress, std::span<double> strain);

// The cover (or shell-confined) and core curves of a confined circle of
// concrete strength `fpc`, 15 points each in the stress unit of `units`,
// strains rising, compression negative; with the core's and the shell's
// confined strengths and the diameter of the effectively confined core
// (in the length unit of `units`). The core takes the pressure of the
// spiral or hoops and the shell's, the shell's concrete the shell's alone;
// without a shell the cover is unconfined. The model's constants are in
// kips and inches: the circle is taken in them
// (`unit::length_unit_in_inches_rounded`, `unit::stress_unit_in_ksi`) and
// the stresses are turned back by `stress_conversion`.
struct ConfinedCurves {
  CurveTable cover_strain{}, cover_stress{};
  CurveTable core_strain{}, core_stress{};
  double core_diameter = 0.0;
  double core_strength = 0.0, shell_strength = 0.0;
  double stress_conversion = 1.0;  // ksi to the stress unit of `units`
};
ConfinedCurves confined_concrete_curves(double fpc, const ConfinedCircle& circle, UnitsOption units);

// The steel curve of a confined circle from the fit of steel_domains.h: the
// origin, (ey, fy), (esh, fy), then 12 points on Park's hardening branch, 8
// at steps p / 16 and 4 at steps p / 8 up to esu. Origin first; the curve
// routines mirror it for compression.
void hardening_steel_curve(double fy, double es, double f40, std::span<double> strain, std::span<double> stress);

// 40 ksi in the stress unit of `units`, the reference of the hardening fit.
double hardening_reference_stress(UnitsOption units);

// The strand's 7 points, origin first, for the ultimate strength fsu and
// modulus es in the stress unit of `units` (steel_domains.h): the tables of
// 250 and 270 ksi, their stresses in that unit, else the yield point
// (0.8871 fsu / es, 0.8871 fsu) and fsu (1 - 0.1 / (e / epy - 0.1)) at
// strains 0.01 to 0.03.
void strand_curve(double fsu, double es, UnitsOption units, std::span<double> strain, std::span<double> stress);

// The unconfined concrete curve of strength f'c and modulus Ec, 13 points,
// strains rising, compression negative: Hognestad's parabola to 0.85 f'c
// at 1.7 f'c / Ec, a straight drop to 0.7225 f'c at 0.0038, and, where the
// concrete takes tension, a short tension branch to 0.000131578 Ec.
inline constexpr int unconfined_curve_points = 13;
void unconfined_concrete_curve(double fc, double ec, bool tension, std::span<double> strain, std::span<double> stress);

}  // namespace zandor::deck
