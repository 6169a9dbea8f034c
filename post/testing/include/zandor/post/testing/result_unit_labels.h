#pragma once
// The units a run's result files hold each quantity in, one row per units
// option, spelt as the report spells them: the expectations of the tests of
// Zandor_plot's unit labels. Option 3 computes in kips and inches; its
// moments and capacities come in kip-feet, its cap membrane stresses in ksf.
namespace zandor::post::testing {

struct OptionLabels {
  int option;
  const char* length;
  const char* force;
  const char* moment;
  const char* moment_per_length;
  const char* force_per_length;
  const char* stress;
};

inline constexpr OptionLabels kOptionLabels[] = {
    {0, "in", "Kips", "Kip-in", "Kip-in per in", "kips/in", "KSI"},
    {1, "M", "kN", "kN-M", "kN-M per M", "kN/M", "KN/M^2"},
    {2, "mm", "kN", "kN-mm", "kN-mm per mm", "kN/mm", "kN/mm^2"},
    {3, "in", "Kips", "Kip-ft", "Kip-ft per ft", "kips/in", "KSF"},
};

}  // namespace zandor::post::testing
