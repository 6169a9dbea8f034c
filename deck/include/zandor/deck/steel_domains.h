#pragma once
// The default steel curves of a section of strengths (M=1) and the range in
// which their fits give a curve that rises: the engine builds the curves
// from these fits, stops on a steel outside the range naming it, and
// Zandor_gen's Retrieve refuses the file in the same words.
#include <optional>
#include <span>

#include "zandor/common/message.h"
#include "zandor/common/units.h"

namespace zandor::deck {

// The steels of a section, in the order of the S= values.
enum class SteelKind { mild = 0, strand = 1, h_pile = 2, tube = 3 };

// The strain-hardening curve of the steels of a confined circle: a yield
// plateau from ey = fy / Es to esh = (32 - 18 fy / f40) ey (not below ey),
// then Park and Paulay's (1975) hardening branch
//   fs = fy ((m x + 2) / (60 x + 2) + x (60 - m) / (2 (30 p + 1)^2)),
// x = eps - esh, from fy at x = 0 up to fsu = 1.5 fy at the ultimate strain
// esu = 0.18 + 3 esh - (0.04 + 2 esh) fy / f40 (x = p = esu - esh), with
// m = ((fsu / fy) (30 p + 1)^2 - 60 p - 1) / (15 p^2). f40 is 40 ksi in the
// stress unit of fy. Its slope is fy (m - 60) (1 / (30 x + 1)^2 -
// 1 / (30 p + 1)^2) / 2 with m - 60 = 30 (30 p + 1)^2 / (900 p^2) > 0:
// it rises over the whole branch exactly when p > 0. The fit's p falls
// with fy and reaches 0 at fy = 151.07 ksi for Es = 29000 ksi (at lower fy
// for a smaller Es); past it the branch runs back to lower strains.
struct HardeningSteelFit {
  double yield_strain = 0.0;      // ey
  double hardening_strain = 0.0;  // esh
  double ultimate_strain = 0.0;   // esu
};
HardeningSteelFit hardening_steel_fit(double fy, double es, double f40);

// A steel whose hardening curve does not rise (p not above 0, or a yield
// strain or strength not above 0) stops the run naming the steel, fy, Es
// and the two strains.
std::optional<Message> hardening_steel_stop(SteelKind kind, double fy, double es, double f40);

// A strand's curve of ultimate strength fsu: the tables of 250 and 270 ksi
// when fsu is one of them, else the fit
//   fs = fsu (1 - 0.1 / (eps / epy - 0.1)) at strains 0.01 to 0.03,
// after the yield point (epy = 0.8871 fsu / E, 0.8871 fsu), which rises
// while epy lies below the first of those strains: fsu < 0.01 E / 0.8871
// = 0.011273 E (321.3 ksi for E = 28500 ksi).
// The grade is judged on fsu in ksi, so that one strand takes one curve in
// every units option `units`. In ksi (options 0 and 3) fsu is the typed
// number, compared as the input's 4-byte value. A metric strength is a
// rounded conversion: the metric grades 1725 and 1860 MPa are 250 and 270
// ksi (1723.7 and 1861.6 MPa) rounded to 5 MPa, at most 2.5 MPa or 1.45E-3
// of the grade, and the run's kPa factor lies 3.0E-5 from the exact one;
// a metric fsu within strand_grade_tolerance (relative) of a grade takes
// its table. Returns 250 or 270, or 0 for the fit.
inline constexpr double strand_grade_tolerance = 1.5E-3;
int strand_table_grade(double fsu, UnitsOption units);
inline bool strand_table_strength(double fsu, UnitsOption units) { return strand_table_grade(fsu, units) != 0; }
inline constexpr double strand_yield_ratio = 0.8871;
inline constexpr double strand_first_fitted_strain = 0.01;

// A strand whose fitted curve does not rise stops the run naming its fsu
// and E.
std::optional<Message> strand_curve_stop(double fsu, double es, UnitsOption units);

// The strength of a user steel curve (M=2), the strands' ultimate fsu among
// them: the highest stress of its points as typed, and at least 1.0E-5, so
// that a curve of no positive stress still has a strength above 0.
double user_curve_strength(std::span<const double> stresses);

// A strand stretched to its ultimate strength fsu has no strain left on its
// curve, which ends there. Where a section's strands are in use, every
// prestress it gives (each bar group's or layer's, mild ones among them, or
// a standard pile's) must lie below fsu: the first that does not stops the
// run naming it and fsu (one stress unit for both).
std::optional<Message> ultimate_prestress_stop(std::span<const double> prestresses, double fsu);

// The modulus a user steel curve (M=2) gives: a strand curve's first
// segment's slope (it gives no yield strain), any other steel's highest
// stress (0 at least) over its yield strain Y=. `stresses` and `strains`
// its points as typed.
double user_curve_modulus(SteelKind kind, std::span<const double> stresses, std::span<const double> strains,
                          double yield_strain);

// Every steel of a section's fibres must be in use (`used`: its yield and
// modulus given, M=1, or its curve switched on, M=2) with a strength and a
// modulus above 0; one that is not stops the run naming the steel.
std::optional<Message> steel_property_stop(SteelKind kind, bool used, double fy, double es);

}  // namespace zandor::deck
