#pragma once
// The stress-strain curves that a section's standard material values imply,
// built for display only: unconfined concrete with a tension branch,
// Mander's confined concrete, elastic-perfectly-plastic or Park
// strain-hardening steel, and the prestressing strand. The confined
// concrete, the hardening steel and the strand are the run's own curves
// (deck/default_curves.h), so that what the user sees is what the run
// analyses. Compression is negative and strains rise along every table.
#include <array>
#include <optional>

#include "zandor/common/units.h"
#include "zandor/deck/concrete_domains.h"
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
  int icon = 0;  // 0 none, 1 spiral, 2 shell and spiral
  // The confined circle's values, as the run takes them (none where the
  // run would stop on them first).
  std::optional<deck::ConfinedCircle> circle;
};

// The editing copy's values, in full where the file gave them.
MaterialInputs material_inputs(const pre_model::PropertyValues& p, UnitsOption units_code);

// Curves 0 and 5 of a confined round section (f'c above 0): the run's own
// (deck/default_curves.h), the cover or shell-confined concrete and the
// core.
void pre_build_material_curves(double fc, const deck::ConfinedCircle& circle, UnitsOption units,
                               MaterialCurveTables& curves);

// Every curve of the inputs: concrete (curve 0, and 5 with confinement) and
// each included steel.
void build_stress_strain_curves(const MaterialInputs& in, MaterialCurveTables& curves);

// Builds the curves and shows each in turn in the curve graph.
void draw_stress_strain_curve(toolkit::Graphics& g, const MaterialInputs& in, MaterialCurveTables& curves);
// The same for the editing copy.
void show_material_curve(toolkit::Graphics& g, const pre_model::PropertyValues& p, UnitsOption units_code,
                         MaterialCurveTables& curves);

}  // namespace zandor::pre_editors
