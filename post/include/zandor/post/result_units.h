#pragma once
// The units of the values Zandor_plot shows, named as the report names them
// for the run's units option (the report's table of labels), each the unit
// the result file holds that value in. Units option 3 computes in kips and
// inches: its files hold lengths, translations and cap shears per length as
// computed, member moments and interaction capacities in kip-feet and cap
// membrane stresses in ksf, as its report prints them.
#include <string>
#include <string_view>

namespace zandor::post {

// Empty labels (the default) name no unit: a value whose units are not known
// is shown bare rather than under a wrong unit.
struct ResultUnits {
  std::string_view length;             // coordinates, translations, member lengths
  std::string_view rotation;           // rotations
  std::string_view force;              // axial forces, shears, pile forces
  std::string_view moment;             // member moments, interaction capacities
  std::string_view moment_per_length;  // cap plate moments
  std::string_view force_per_length;   // cap plate shears
  std::string_view stress;             // cap membrane stresses
};

// The labels of units option 0 to 3 as the plot file gives it; an option
// outside the four gets none.
ResultUnits result_units(int units_option);

// " (unit)", or nothing for an empty label.
std::string unit_suffix(std::string_view unit);
// The value's text, a blank and the unit ("13.8 Kips"); the text alone for
// an empty label.
std::string value_with_unit(std::string value, std::string_view unit);

// The unit of component k (from 1) of the cap contour selections: the stress
// components Plate Mx, My, Mxy, Sxz, Syz, Membrane Sy, Sx, Sxy, or the
// displacement components x, y, z translation, x, y, z rotation.
std::string_view stress_component_unit(const ResultUnits& u, int k);
std::string_view displacement_component_unit(const ResultUnits& u, int k);

}  // namespace zandor::post
