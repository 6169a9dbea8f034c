#pragma once
// The units the report and the result files print in, one row per units
// option: the factors between the units the engine computes in and those it
// prints, and every unit label. Input is converted once where it is read; a
// writer takes a value in the engine's units and prints it through this
// table, never converting the model itself. Zandor_plot labels the values of
// the result files from the same rows, so that a screen and the report name
// a quantity's unit alike.
//
// Units option 3 computes in kips and inches and prints some values back in
// the units they were given in (feet, kip-feet, pounds); the others print as
// they compute. A value that option 3 prints in kips and inches takes its
// label from `report_units(computing_units(units))` where the same label
// is printed converted elsewhere; otherwise the option 3 row holds the label
// option 3 prints.
#include <array>
#include <cstddef>

#include "zandor/common/units.h"

namespace zandor::common {

struct ReportUnits {
  // Engine units in one printed unit: a writer divides by these (or
  // multiplies by their inverse, each site as it always has, so that every
  // printed value keeps its last bit). 1.0 where nothing is converted.
  double length_scale = 1.0;  // inches per foot in option 3
  double moment_scale = 1.0;  // kip-inches per kip-foot in option 3

  // Printed units in one engine unit: a writer multiplies by these.
  double pressure = 1.0;          // psf per ksi in option 3 (soil input echo)
  double membrane_stress = 1.0;   // ksf per ksi in option 3 (cap stresses)
  double unit_weight = 1.0;       // pcf per kip/in^3 in option 3
  double line_load = 1.0;         // lb/ft per kip/in in option 3
  double subgrade_modulus = 1.0;  // lb/in^3 per kip/in^3 in option 3

  // Labels. Each is spelt as the report has always spelt it where it is used;
  // the suffix says the spelling (caps, parenthesised, padded, spaced).
  const char* system_name;        // the echo of the units option

  const char* force;              // "Kips"        pile results, soil coupling, pile segment echo
  const char* force_caps;         // "Kips"/"KN"   pile tip, spring forces
  const char* force_paren;        // "(Kips)"      pier and pile element forces, out of balance
  const char* force_column;       // "(Kips)"/" (KN) "  load summaries, six wide
  const char* force_spaced;       // " (Kips)"     interaction diagram
  const char* force_spaced_tail;  // " Kips"       pile tip soil
  const char* force_word;         // "KiloNewtons" interaction diagram
  const char* force_title;        // "Kilo-newtons" pile force summary, first heading
  const char* force_title_lower;  // "kilo-newtons" pile force summary, the rest
  const char* soil_resistance;    // "(Kips & Kip-in):" soil resistance titles, 16 wide

  const char* moment;             // "Kip-in"      pile force summary, pile results
  const char* moment_caps;        // "KN-M"        interaction diagram, pile tip, spring forces
  const char* moment_paren;       // "(Kip-in)"    pier and pile element forces, out of balance
  const char* moment_column;      // "(Kip-in)"/" (KN-M)"  load summaries
  const char* moment_reversed;    // "in-Kips"     soil coupling
  const char* moment_per_length;  // " Kip-in per in"  cap stresses

  const char* length;             // "in"          coordinates, pile segment shapes, shaft slump
  const char* long_length;        // "ft" in option 3: pile length, Z, soil elevations
  const char* length_paren;       // "(in)"        pile displacements
  const char* length_spaced;      // " (in)"       cap, structure, interaction diagram
  const char* length_leading;     // " in"         wall soil
  const char* length_words;       // "(in inches)" pile spacings
  const char* strain;             // "in/in"       p-y curves
  const char* area;               // "in^2"
  const char* area_spaced;        // " (in^2)"     member properties
  const char* inertia;            // "in^4"
  const char* inertia_spaced;     // " (in^4)"     member properties

  const char* modulus;            // "KSI"/"KPa"/"kN/mm^2"   pile segments, soil coupling, section
  const char* modulus_caps;       // "KSI"/"KPa"/"KN/mm^2"   section materials
  const char* modulus_spaced;     // " (KSI)"      cap, member properties, section curves
  const char* prestress;          // "KSI"/"(KPa)" section layers
  const char* soil_stress;        // "KSI"/"kPa"/"kN/mm^2"/"PSF"  soil echo
  const char* py_cu;              // "KSI"/"kN/M^2"  p-y curves
  const char* igm_modulus;        // "KSF" in option 3: the rock N column of t-z curves
  const char* cap_stress;         // " KSI"        cap stresses
  const char* wall_pressure;      // " KSI"        wall soil
  const char* subgrade;           // "Kips/in^3"   soil k
  const char* soil_weight;        // "Kips/in^3"/"PCF"  soil layers
  const char* py_weight;          // "Kips/in^3"/"lb/ft^3"  p-y curves
  const char* concrete_weight;    // "K/in^3"      shaft concrete
  const char* wall_weight;        // " K/in^3"     wall soil
  const char* wall_line_load;     // " K/in"       wall soil
  const char* wall_table;         // the units line of the wall's layer table
  const char* stiffness;          // "kips/in"     pile head springs
};

// The row whose labels fit a value that option 3 prints as computed, where
// the same label prints converted elsewhere.
constexpr UnitsOption computing_units(UnitsOption units) {
  return units == UnitsOption::english_mixed ? UnitsOption::kips_inches : units;
}

namespace detail {

inline constexpr std::array<ReportUnits, 4> report_units_table{{
    // Kips and inches.
    {1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0,
     "Kips and Inches",
     "Kips", "Kips", "(Kips)", "(Kips)", " (Kips)", " Kips", "Kips", "Kips", "Kips", "(Kips & Kip-in):",
     "Kip-in", "Kip-in", "(Kip-in)", "(Kip-in)", "in-Kips", " Kip-in per in",
     "in", "in", "(in)", " (in)", " in", "(in inches)", "in/in", "in^2", " (in^2)", "in^4", " (in^4)",
     "KSI", "KSI", " (KSI)", "KSI", "KSI", "KSI", "KSI", " KSI", " KSI", "Kips/in^3", "Kips/in^3", "Kips/in^3",
     "K/in^3", " K/in^3", " K/in",
     "          (in)                 (KSI)     (deg)    (deg)   (K/in^3) (K/in^3)",
     "kips/in"},
    // Metres and kilonewtons.
    {1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0,
     "Metric using Meters and Kilo-Newtons",
     "kN", "KN", "(kN)", " (KN) ", " (KN)", " kN", "KiloNewtons", "Kilo-newtons", "kilo-newtons", "(Kilo-Newtons): ",
     "kN-M", "KN-M", "(kN-M)", " (KN-M)", "kN-M", " kN-M per M",
     "M", "M", "(M)", " (M)", " M", "(in meters)", "M/M", "M^2", " (M^2)", "M^4", " (M^4)",
     "KPa", "KPa", " (KPa)", "(KPa)", "kPa", "kN/M^2", "kPa", " KN/M^2", " KN/M^2", "kN/M^3", "kN/M^3", "kN/M^3",
     "kN/M^3", " KN/M^3", " KN/M",
     "          (M)               (KN/M^2)   (deg)    (deg)   (KN/M^3) (KN/M^3)",
     "kN/M"},
    // Millimetres and kilonewtons.
    {1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0,
     "Metric using millimeters and Kilo-Newtons",
     "kN", "KN", "(kN)", " (KN) ", " (KN)", " kN", "KiloNewtons", "Kilo-newtons", "kilo-newtons", "(Kilo-Newtons): ",
     "kN-mm", "KN-mm", "(kN-mm)", "(KN-mm)", "kN-mm", " kN-mm per mm",
     "mm", "mm", "(mm)", " (mm)", " mm", "(in millimeters)", "mm/mm", "mm^2", " (mm^2)", "mm^4", " (mm^4)",
     "kN/mm^2", "KN/mm^2", " (KN/mm^2)", "(KN/mm^2)", "kN/mm^2", "kN/mm^2", "kN/mm^2", " kN/mm^2", " KN/mm^2",
     "kN/mm^3", "kN/mm^3", "kN/mm^3", "kN/mm^3", " KN/mm^3", " Kn/mm",
     "          (mm)               (KN/mm^2)   (deg)    (deg)   (KN/mm^3) (KN/mm^3)",
     "kN/mm"},
    // English mixed: kips and feet, some pounds.
    {unit::feet_to_inches, unit::feet_to_inches, unit::psf_per_ksi, unit::square_inches_per_square_foot,
     unit::pcf_per_kci, unit::plf_per_kpi, unit::pounds_per_kip,
     "English Mixed (Kips & Ft some lbs & in)",
     "Kips", "Kips", "(Kips)", "(Kips)", " (Kips)", " Kips", "Kips", "Kips", "Kips", "(Kips & Kip-in):",
     "Kip-ft", "Kip-ft", "(Kip-ft)", "(Kip-ft)", "in-Kips", " Kip-ft per ft",
     "in", "ft", "(in)", " (ft)", " ft", "(in inches)", "ft/ft", "in^2", " (in^2)", "in^4", " (in^4)",
     "KSI", "KSI", " (KSI)", "KSI", "PSF", "PSF", "KSF", " KSF", " PSF", "Lbs/in^3", "PCF", "lb/ft^3",
     "PCF", " lb/ft^3", " lb/ft",
     "          (ft)                 (PSF)     (deg)    (deg)    (PCF)   (PCF)",
     "kips/in"},
}};

}  // namespace detail

// The row of the units option; an option outside the four (never after the
// run-control stage) takes the kips-and-inches row.
constexpr const ReportUnits& report_units(UnitsOption units) {
  const auto i = static_cast<std::size_t>(units);
  return detail::report_units_table[i < detail::report_units_table.size() ? i : 0];
}

}  // namespace zandor::common
