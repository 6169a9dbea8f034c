#pragma once
// The unit factors of the engine, in one place. Input is converted once, where
// it is read: units option 3 (kips and feet, pounds per foot) to the kips and
// inches it computes in; metric options keep their units, and the formulas
// calibrated in kips and inches convert to and from them with these factors.
// The report converts back where it prints values in the units of the input,
// through the table of zandor/common/report_units.h.
#include "zandor/common/units.h"
#include "zandor/model/run_blocks.h"

namespace zandor::model::unit {

// The factors between the options' units, shared with Zandor_gen.
using namespace zandor::unit;

// A length as the input gives it (feet in units option 3) in the analysis
// units (inches in option 3; the other options as given).
inline constexpr double input_length_in_analysis_units(double given, UnitsOption units) {
  return units == UnitsOption::english_mixed ? given * feet_to_inches : given;
}

// Inches in one length unit of the analysis (option 3 computes in inches).
// Constants that were set in inches, the size of a displacement that counts as
// none or a modulus per inch, are scaled by it so that every option gives the
// same answer.
inline constexpr double length_unit_in_inches(UnitsOption units) {
  switch (units) {
    case UnitsOption::metric_m_kn: return 1.0 / inch_in_metres;
    case UnitsOption::metric_mm_kn: return 1.0 / inch_in_mm;
    case UnitsOption::kips_inches:
    case UnitsOption::english_mixed: break;
  }
  return 1.0;
}

// A kip in kilonewtons, exactly, and a kip-inch in the analysis units' moment
// (kN-m, kN-mm; option 3 computes in kip-inches): a stiffness set in kips and
// inches, a restraint that holds, is the same in every option by it.
inline constexpr double kip_in_kn = 4.4482216152605;
inline constexpr double force_unit_in_kips(UnitsOption units) {
  return units == UnitsOption::metric_m_kn || units == UnitsOption::metric_mm_kn ? 1.0 / kip_in_kn : 1.0;
}
inline constexpr double kip_inch_in_analysis_units(UnitsOption units) {
  switch (units) {
    case UnitsOption::metric_m_kn: return kip_in_kn * inch_in_metres;
    case UnitsOption::metric_mm_kn: return kip_in_kn * inch_in_mm;
    case UnitsOption::kips_inches:
    case UnitsOption::english_mixed: break;
  }
  return 1.0;
}

}  // namespace zandor::model::unit
