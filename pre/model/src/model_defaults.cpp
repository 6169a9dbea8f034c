/*
 * Converts stored kips-and-inches defaults into the length or stress unit of a units option, and
 * converts values between two options through kips and inches. Metric options divide by the unit
 * table's stress factors, while kips-inches and the mixed English form use a stress factor of 1.
 */
#include "zandor/pre_model/model_defaults.h"

namespace zandor::pre_model {

namespace {

// One ksi in the option's stress unit.
double ksi_in_units(UnitsOption units) {
  switch (units) {
    case UnitsOption::metric_m_kn: return 1.0 / unit::kpa_in_ksi;
    case UnitsOption::metric_mm_kn: return 1.0 / unit::kn_per_mm2_in_ksi;
    case UnitsOption::kips_inches:
    case UnitsOption::english_mixed: break;
  }
  // Reached for the two English options and for any value outside the listed ones.
  return 1.0;
}

}  // namespace

float default_in_units(ModelDefault d, UnitsOption units) {
  double factor = 1.0;
  switch (d.dimension) {
    case DefaultDimension::length: factor = unit::length_of_inch(units); break;
    case DefaultDimension::stress: factor = ksi_in_units(units); break;
    case DefaultDimension::none: break;
  }
  return static_cast<float>(static_cast<double>(d.kips_inches) * factor);
}

// Divides by the from-option's factor, then multiplies by the to-option's factor, in double. With
// no dimension both factors are 1, so the value comes back unchanged.
float value_in_units(float value, DefaultDimension dimension, UnitsOption from, UnitsOption to) {
  if (from == to) return value;
  const double in_kips_inches = static_cast<double>(value) / static_cast<double>(default_in_units({1.0f, dimension}, from));
  return static_cast<float>(in_kips_inches * static_cast<double>(default_in_units({1.0f, dimension}, to)));
}

}  // namespace zandor::pre_model
