#include "zandor/post/result_units.h"

#include <algorithm>

#include "zandor/common/report_units.h"

namespace zandor::post {

namespace {

// The table pads some labels for the report's columns.
std::string_view trimmed(const char* label) {
  std::string_view s(label);
  s.remove_prefix(std::min(s.find_first_not_of(' '), s.size()));
  return s;
}

}  // namespace

ResultUnits result_units(int units_option) {
  if (units_option < 0 || units_option > 3) return {};
  const auto units = static_cast<UnitsOption>(units_option);
  const common::ReportUnits& printed = common::report_units(units);
  const common::ReportUnits& computed = common::report_units(common::computing_units(units));
  ResultUnits u;
  u.length = trimmed(computed.length);
  u.rotation = "rad";  // as the pile displacement table heads them in every option
  u.force = trimmed(printed.force);
  u.moment = trimmed(printed.moment);
  // A plate moment per length is a force: kip-inches per inch and kip-feet
  // per foot are the same number.
  u.moment_per_length = trimmed(printed.moment_per_length);
  u.force_per_length = trimmed(computed.stiffness);  // force per length, spelt as the spring stiffnesses
  u.stress = trimmed(printed.cap_stress);
  return u;
}

std::string unit_suffix(std::string_view unit) {
  return unit.empty() ? std::string() : " (" + std::string(unit) + ")";
}

std::string value_with_unit(std::string value, std::string_view unit) {
  if (!unit.empty()) value.append(" ").append(unit);
  return value;
}

std::string_view stress_component_unit(const ResultUnits& u, int k) {
  if (k >= 1 && k <= 3) return u.moment_per_length;
  if (k == 4 || k == 5) return u.force_per_length;
  if (k >= 6 && k <= 8) return u.stress;
  return {};
}

std::string_view displacement_component_unit(const ResultUnits& u, int k) {
  if (k >= 1 && k <= 3) return u.length;
  if (k >= 4 && k <= 6) return u.rotation;
  return {};
}

}  // namespace zandor::post
