#pragma once
// The units options of the CONTROL section and the factors between their
// units: one table for the engine, which converts input once where it reads
// it, and Zandor_gen, which converts the mixed form to its model and back.
namespace zandor {

// U= of the CONTROL section; option 3 is U=0 with V= 1 or more: kips and
// feet, pounds per foot, converted to kips and inches on reading.
enum class UnitsOption : int {
  kips_inches = 0,
  metric_m_kn = 1,
  metric_mm_kn = 2,
  english_mixed = 3,
};

namespace unit {

// Units option 3 input to kips and inches.
inline constexpr double feet_to_inches = 12.0;
inline constexpr double pcf_per_kci = 1728000.0;  // lb/ft^3 per kip/in^3: unit weights
inline constexpr double psf_per_ksi = 144000.0;   // lb/ft^2 per kip/in^2: pressures
inline constexpr double plf_per_kpi = 12000.0;    // lb/ft per kip/in: line loads
inline constexpr double pounds_per_kip = 1000.0;  // also lb/in^3 per kip/in^3 (subgrade moduli), psi per ksi
inline constexpr double square_inches_per_square_foot = 144.0;  // ksf per ksi

// Inches and square inches in the metric options' lengths and areas.
inline constexpr double inch_in_metres = 0.0254;
inline constexpr double inch_in_mm = 25.4;
inline constexpr double square_inch_in_m2 = 0.00064516;
inline constexpr double square_inch_in_mm2 = 645.16;

// Stresses of the metric options in ksi (units option 1 in kPa, option 2 in
// kN/mm^2), for the formulas calibrated in kips and inches.
inline constexpr double kpa_in_ksi = 1.4504196991533552E-4;
inline constexpr double kn_per_mm2_in_ksi = 145.04196991533553;
// Metres and millimetres in inches as the confinement model takes them: a
// rounded factor, a little below 1 / 0.0254, kept as that model was fitted.
inline constexpr double metre_in_inches_rounded = 39.3696;
inline constexpr double mm_in_inches_rounded = 0.0393696;

// An inch and a square inch in the option's length and area units (option 3
// computes in inches).
inline constexpr double length_of_inch(UnitsOption units) {
  switch (units) {
    case UnitsOption::metric_m_kn: return inch_in_metres;
    case UnitsOption::metric_mm_kn: return inch_in_mm;
    case UnitsOption::kips_inches:
    case UnitsOption::english_mixed: break;
  }
  return 1.0;
}
inline constexpr double area_of_square_inch(UnitsOption units) {
  switch (units) {
    case UnitsOption::metric_m_kn: return square_inch_in_m2;
    case UnitsOption::metric_mm_kn: return square_inch_in_mm2;
    case UnitsOption::kips_inches:
    case UnitsOption::english_mixed: break;
  }
  return 1.0;
}

// Ksi in one stress unit of the analysis (option 3 computes in ksi).
inline constexpr double stress_unit_in_ksi(UnitsOption units) {
  switch (units) {
    case UnitsOption::metric_m_kn: return kpa_in_ksi;
    case UnitsOption::metric_mm_kn: return kn_per_mm2_in_ksi;
    case UnitsOption::kips_inches:
    case UnitsOption::english_mixed: break;
  }
  return 1.0;
}

// Inches in one length unit of the option with the confinement model's
// rounded metre (option 3 computes in inches).
inline constexpr double length_unit_in_inches_rounded(UnitsOption units) {
  switch (units) {
    case UnitsOption::metric_m_kn: return metre_in_inches_rounded;
    case UnitsOption::metric_mm_kn: return mm_in_inches_rounded;
    case UnitsOption::kips_inches:
    case UnitsOption::english_mixed: break;
  }
  return 1.0;
}

}  // namespace unit
}  // namespace zandor
