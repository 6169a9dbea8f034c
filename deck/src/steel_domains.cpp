/*
 * Checks steel inputs for confined sections, strands and user stress-strain curves, each check
 * returning a Message only when its input fails. hardening_steel_stop builds on the empirical
 * strains of hardening_steel_fit, the strand check first asks whether the strength is a table
 * strength, and steel_words and the name table supply each kind's wording.
 */
#include "zandor/deck/steel_domains.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace zandor::deck {

namespace {

const char* steel_words(SteelKind kind) {
  switch (kind) {
    case SteelKind::mild: return "MILD STEEL (BARS)";
    case SteelKind::strand: return "PRESTRESSING STEEL (STRANDS)";
    case SteelKind::h_pile: return "H-PILE STEEL";
    case SteelKind::tube: return "TUBULAR STEEL (SHELL)";
  }
  return "STEEL";
}

}  // namespace

// Example with fy = f40 = 40 and es = 29000: yield strain 0.00138, hardening strain 14 x 0.00138 =
// 0.0193, ultimate strain 0.18 + 0.0579 - (0.04 + 0.0386) = 0.1593.
HardeningSteelFit hardening_steel_fit(double fy, double es, double f40) {
  HardeningSteelFit f;
  f.yield_strain = fy / es;
  // The empirical plateau's length falls below the yield strain from fy =
  // 40 x 31 / 18 = 68.9 ksi on: the plateau then has none.
  f.hardening_strain = std::max((32.0 - 18.0 * fy / f40) * f.yield_strain, f.yield_strain);
  const double esh = f.hardening_strain;
  f.ultimate_strain = 0.18 + 3.0 * esh - (0.04 + 2.0 * esh) * fy / f40;
  return f;
}

std::optional<Message> hardening_steel_stop(SteelKind kind, double fy, double es, double f40) {
  const HardeningSteelFit f = hardening_steel_fit(fy, es, f40);
  // The comparisons are false for NaN, so a NaN input also reaches the message; isfinite rejects
  // an infinite ultimate strain.
  if (fy > 0.0 && f.yield_strain > 0.0 && f.ultimate_strain > f.hardening_strain &&
      std::isfinite(f.ultimate_strain))
    return std::nullopt;
  Message m;
  m.text(std::string(" *** ERROR - THE ") + steel_words(kind) + " OF A CONFINED SECTION HAS NO RISING HARDENING CURVE")
      .fmt("(' The input values for: FY=',E12.4,'  E=',E12.4)", {fy, es})
      .fmt("(' ITS ULTIMATE STRAIN',E12.4,' DOES NOT LIE PAST THE START OF HARDENING',E12.4)",
           {f.ultimate_strain, f.hardening_strain});
  return m;
}

// Tries 250 then 270 and returns the first that matches, or 0 for neither. In ksi both sides are
// rounded to float and must be equal, so 270.0000001 gives 270; other units convert fsu to ksi and
// allow a relative difference of strand_grade_tolerance.
int strand_table_grade(double fsu, UnitsOption units) {
  const double ksi = unit::stress_unit_in_ksi(units);
  for (const int grade : {250, 270}) {
    if (ksi == 1.0) {
      if (static_cast<float>(fsu) == static_cast<float>(grade)) return grade;
    } else if (std::abs(fsu * ksi / grade - 1.0) <= strand_grade_tolerance) {
      return grade;
    }
  }
  return 0;
}

std::optional<Message> strand_curve_stop(double fsu, double es, UnitsOption units) {
  // A strength that strand_table_strength accepts skips the yield-strain check.
  if (strand_table_strength(fsu, units)) return std::nullopt;
  const double epy = strand_yield_ratio * fsu / es;
  if (fsu > 0.0 && epy > 0.0 && epy < strand_first_fitted_strain) return std::nullopt;
  Message m;
  m.text(std::string(" *** ERROR - THE ") + steel_words(SteelKind::strand) + " HAS NO RISING CURVE")
      .fmt("(' The input values for: FSU=',E12.4,'  E=',E12.4)", {fsu, es})
      .fmt("(' ITS YIELD STRAIN 0.8871 FSU / E =',E12.4,' MUST LIE ABOVE 0 AND BELOW',F6.3)",
           {epy, strand_first_fitted_strain});
  return m;
}

double user_curve_strength(std::span<const double> stresses) {
  double top = stresses.empty() ? 0.0 : *std::max_element(stresses.begin(), stresses.end());
  // An empty list, or one with no stress above 1.0E-5, gives 1.0E-5, so the strength is never 0 or
  // below.
  return std::max(top, 1.0E-5);
}

std::optional<Message> ultimate_prestress_stop(std::span<const double> prestresses, double fsu) {
  for (const double p : prestresses) {
    // A prestress equal to fsu also stops, and the first offending one is the one reported.
    if (p < fsu) continue;
    Message m;
    m.text(" *** Error - PRESTRESSING STRESS SHOULD BE LESS THAN ULTIMATE STRESS")
        .fmt("(' The input values for: PREST=',E12.4)", {p})
        .fmt("(' FSU=',E12.4)", {fsu});
    return m;
  }
  return std::nullopt;
}

double user_curve_modulus(SteelKind kind, std::span<const double> stresses, std::span<const double> strains,
                          double yield_strain) {
  // Strands take the slope between the first two points, and fewer than two points give 0; other
  // kinds divide the largest stress, floored at 0, by the yield strain.
  if (kind == SteelKind::strand) {
    if (stresses.size() < 2 || strains.size() < 2) return 0.0;
    return (stresses[1] - stresses[0]) / (strains[1] - strains[0]);
  }
  double top = 0.0;
  for (const double y : stresses) top = std::max(top, y);
  return top / yield_strain;
}

std::optional<Message> steel_property_stop(SteelKind kind, bool used, double fy, double es) {
  if (used && fy > 0.0 && es > 0.0) return std::nullopt;
  // The names are 12-character fields: short ones end in blanks.
  static constexpr const char* names[] = {"MILD STEEL", "PRESTRESSED STEEL", "H-PILE STEEL", "TUBULAR STEEL"};
  Message m;
  m.text(" *** Error - Steel Property Missing or Negative for Steel Type -")
      .text("           - " + (std::string(names[static_cast<int>(kind)]) + "            ").substr(0, 12));
  return m;
}

}  // namespace zandor::deck
