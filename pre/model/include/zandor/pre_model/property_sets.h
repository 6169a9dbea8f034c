#pragma once
// Property sets: the full group of section, material and curve values of one
// pile segment or structure member property. Editors never change a set in
// place: they load it into working values (CurrentProperties, or the property
// part of the pile editing copy), change those and store them back.
#include <array>
#include <cstdint>

#include "zandor/pre_model/typed_value.h"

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
  float steel_type = 0.0f;  // the generation direction 2 or 3
  std::int32_t bar_count = 1;
};

// Every field of one property set, 4 bytes each, in the order they are copied.
struct PropertyValues {
  static constexpr int max_bar_groups = 20;
  std::array<float, 2> inertia{};  // I= two moments of inertia
  float torsion = 0.0f;            // J=
  float area = 0.0f;               // A=
  float void_diameter = 0.0f;      // V=; 0 for a solid section
  float modulus = 0.0f;            // E=
  float width = 0.0f;   // W= (rectangular) or D= (round: the diameter)
  float length = 0.0f;  // L= segment length
  std::int32_t matopt = 0;          // M=: 2 custom curves, else standard curves
  std::array<float, 2> concrete{};  // C= strength f'c and modulus Ec
  float depth = 0.0f;               // D= of a rectangular section; 0 for a square one
  float shell_thickness = 0.0f;     // TH= steel shell of a round section
  std::int32_t istnopt = 0;         // N=: 1 standard prestressed section, 2 user bar groups
  std::int32_t ktype = 0;           // K=: 1 round, 2 square or rectangular, 3 steel H-section
  // S=: strengths, then moduli, of the mild, prestressing, H-section and
  // tubular steels.
  std::array<std::array<float, 4>, 2> steel{};
  std::array<std::int32_t, 4> ksteel{};  // S= switches of the four steels with custom curves
  MaterialCurve concrete_curve;          // NC= lines
  std::int32_t hpi = 0;                  // HPI=: an H-section inside the section
  std::int32_t ispti = 0;                // T=: 1 spiral, 2 tied
  std::int32_t icon = 0;                 // C= of a round section: confinement option
  std::int32_t h_orientation = 0;        // OR=: the H-section's web along 2 or 3
  float h_designation = 0.0f;            // U=
  std::array<MaterialCurve, 4> steel_curves;  // S1= to S4= lines
  float confinement_yield = 0.0f;        // Y= of the confinement line
  float confinement_spacing = 0.0f;      // S=
  float confinement_bar_diameter = 0.0f; // D=
  float h_depth = 0.0f;                  // D= of the H-section
  float h_flange_width = 0.0f;           // B=
  float h_web_thickness = 0.0f;          // TW=
  float h_flange_thickness = 0.0f;       // TF=
  float shear_modulus = 0.0f;            // G= of a linear pile group; 0 when not given
  // Values no editor shows, kept so that Save writes what the engine reads:
  // I= of the first line (concrete integration points per side, 0 for the
  // engine's 9) and the third value of C= (not 0: the concrete takes no
  // tension), each as it stands for this group after the carry-over from
  // the group before.
  std::int32_t concrete_gauss_points = 0;
  float concrete_tension_switch = 0.0f;
  std::int32_t bar_group_count = 0;  // NG=, or NL= for the layers of a round section
  std::array<BarGroup, max_bar_groups> bar_groups{};
  // The values of these fields as the file gave them, in full.
  HeldInFull in_full;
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
