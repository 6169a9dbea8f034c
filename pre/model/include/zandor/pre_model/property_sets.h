#pragma once
// Property sets: the full group of section, material and curve values of one
// pile segment or structure member property. Editors never change a set in
// place: they load it into working values (CurrentProperties, or the property
// part of the pile editing copy), change those and store them back.
#include <array>
#include <cstdint>

namespace zandor::pre_model {

class Notices;

// A stress-strain curve of up to 15 points.
struct MaterialCurve {
  static constexpr int max_points = 15;
  std::int32_t points = 0;
  std::array<float, max_points> strains{};
  std::array<float, max_points> stresses{};
};

// One group of reinforcing bars (a layer of bars in a circular section).
struct BarGroup {
  float area = 0.0f;
  float coord2 = 0.0f;  // the layer diameter in a circular section
  float coord3 = 0.0f;
  float prestress = 0.0f;
  // A whole number; a set keeps it truncated toward zero, as an integer.
  float steel_type = 0.0f;
  std::int32_t bar_count = 1;
};

// Every field of one property set, 4 bytes each, in the order they are copied.
struct PropertyValues {
  static constexpr int max_bar_groups = 20;
  std::array<float, 2> inertia{};  // I= two moments of inertia
  float torsion = 0.0f;            // J=
  float area = 0.0f;               // A=
  float section_value5 = 0.0f;
  float modulus = 0.0f;  // E=
  float width = 0.0f;    // W= (rectangular) or D= (circular: the diameter)
  float length = 0.0f;   // L= segment length
  std::int32_t material_model = 0;     // M=
  std::array<float, 2> concrete{};     // C=
  float depth = 0.0f;                  // D= of a rectangular section
  std::array<float, 2> section_values13{};
  std::int32_t ktype = 0;  // K=: 1 circular, 2 rectangular, 3 steel H-pile
  std::array<std::array<float, 4>, 2> steel{};  // S= eight values
  std::array<std::int32_t, 4> curve_numbers{};  // S= four values with material model 2
  MaterialCurve curve1;
  std::array<float, 5> values19{};
  std::array<MaterialCurve, 4> curves2to5;
  std::array<float, 8> reinforcement21{};
  std::int32_t bar_group_count = 0;
  std::array<BarGroup, max_bar_groups> bar_groups{};
};

struct PropertySets {
  static constexpr int max_sets = 100;
  std::array<PropertyValues, max_sets> sets{};  // set n in sets[n - 1]
  std::int32_t nseg = 0;                        // pile segments: sets 1 to nseg, head down
};

// Stores the working values as set n. A number outside 1 to 100 is refused
// with " TOTAL NUMBER OF NOLINEAR MATERIAL PROPERTIES" / " MAY NOT EXCEED 100."
// on the console and in a message box; the sets are left alone and false
// comes back.
bool put_propset(PropertySets& sets, const PropertyValues& current, int n, Notices& notices);
// Loads set n into the working values. Of each curve only its stored points
// are copied and of the bar groups only the stored groups; the counts always.
// False, with nothing changed, for a number outside 1 to 100.
bool get_propset(const PropertySets& sets, PropertyValues& current, int n);

// The same copies to and from the property fields of the pile editing copy.
struct PileEditCopy;
bool put_edit_propset(PropertySets& sets, const PileEditCopy& copy, int n, Notices& notices);
bool get_edit_propset(const PropertySets& sets, PileEditCopy& copy, int n);

}  // namespace zandor::pre_model
