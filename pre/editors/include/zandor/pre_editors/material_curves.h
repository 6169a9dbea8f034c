#pragma once
// The stress-strain curves that a section's standard material values imply,
// built for display only (the analysis builds its own from the same
// values): unconfined concrete with a tension branch, Mander's confined
// concrete, elastic-perfectly-plastic or Park strain-hardening steel, and
// the prestressing strand. Compression is negative and strains rise along
// every table.
#include <array>

#include "zandor/common/units.h"
#include "zandor/pre_model/property_sets.h"
#include "zandor/toolkit/graphics.h"

namespace zandor::pre_editors {

struct MaterialCurveTable {
  static constexpr int max_points = 30;
  int points = 0;
  std::array<float, max_points> strain{};
  std::array<float, max_points> stress{};
};
// 0 concrete, 1 to 4 the mild, prestressing, H-section and tubular steels,
// 5 a second concrete curve (confinement only).
using MaterialCurveTables = std::array<MaterialCurveTable, 6>;

// The section and material values the curves are built from, in the
// model's units (units code 0 kip-inch, 1 kN-m, 2 kN-mm).
struct MaterialInputs {
  UnitsOption units_code = UnitsOption::kips_inches;
  double fc = 0.0, ec = 0.0;
  std::array<double, 4> fy{};  // FSU for the prestressing steel
  std::array<double, 4> es{};
  std::array<int, 4> ksteel{};
  int icon = 0;   // 0 none, 1 spiral, 2 shell and spiral
  int ispti = 1;  // 1 spiral, 2 tied
  double fyh = 0.0, spacing = 0.0, bar_diameter = 0.0;  // shear steel
  double shell = 0.0;     // steel shell thickness t
  double diameter = 0.0;  // section diameter D
  double as = 0.0;        // total longitudinal steel area
  double ds = 0.0;        // largest layer diameter
};

// The editing copy's values; As and ds from its reinforcement.
MaterialInputs material_inputs(const pre_model::PropertyValues& p, UnitsOption units_code);

struct ConfinedStrength {
  double fcc = 0.0;
  double ecc = 0.0;
};
// Mander's confined strength and its strain, kip-inch units.
ConfinedStrength pre_confined_strength(double fco, double pl);
// The 15-point confined curve for f'cc, εcc, the ultimate-strain term u and
// f'co, kip-inch units.
void pre_confined_concrete_curve(double fcc, double ecc, double u, double fco, MaterialCurveTable& out);
// Curves 0 and 5 of a confined round section (`icon` 1 or 2, f'c above 0).
void pre_build_material_curves(const MaterialInputs& in, MaterialCurveTables& curves);

// Every curve of the inputs: concrete (curve 0, and 5 with confinement) and
// each included steel.
void build_stress_strain_curves(const MaterialInputs& in, MaterialCurveTables& curves);

// Builds the curves and shows each in turn in the curve graph.
void draw_stress_strain_curve(toolkit::Graphics& g, const MaterialInputs& in, MaterialCurveTables& curves);
// The same for the editing copy.
void show_material_curve(toolkit::Graphics& g, const pre_model::PropertyValues& p, UnitsOption units_code,
                         MaterialCurveTables& curves);

}  // namespace zandor::pre_editors
