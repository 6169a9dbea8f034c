#pragma once
// Stress-strain curves of the materials of the section in hand and its
// initial state under prestress.
#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "zandor/common/diagnostics.h"
#include "zandor/common/message.h"
#include "zandor/deck/concrete_domains.h"
#include "zandor/deck/default_curves.h"
#include "zandor/model/run_blocks.h"
#include "zandor/section/section.h"

namespace zandor::section {

// What the curve builder needs beyond the section.
struct CurveBuildInput {
  double prestress_force = 0.0;  // P: sum of bars x bar area x prestress
  double standard_prestress = 0.0;  // PREST of a standard prestressed pile
  bool concrete_tension = true;  // the default concrete curve carries tension (the input's switch 0)
};

// The state of a prestressed section before any load: the concrete's stress
// and strain under the prestress, the core's strain, and each point fibre's
// initial stress and strain (index as FibreTable).
struct PrestressState {
  double concrete_stress = 0.0;
  double concrete_strain = 0.0;
  double core_strain = 0.0;
  std::array<double, kFibreEntries> fibre_stress{};
  std::array<double, kFibreEntries> fibre_strain{};
};

// What the curve builder makes of a section's materials.
struct BuiltMaterials {
  MaterialCurves curves;
  std::array<double, kMaterials> strength{};  // the section's material_fy as built
  ConfinedCore confined;
  PrestressState prestress;
};

// The curves of a section (default shapes for MATOPT 1, the user's for
// MATOPT 2) and its prestressed state. What the builder does not make (a
// material the section lacks, a confinement it has not got, a fibre that is
// not a bar) keeps the section's own value, so that take_materials changes
// only what was built. A concrete prestress outside the rising branch of the
// concrete curve stops the run, in the lines `named_stop` makes of the check's
// (the line naming the property group the section is read in among them;
// none: the check's own lines).
using StopNaming = std::function<std::vector<std::string>(const Message&)>;
BuiltMaterials build_material_curves(const CurrentSection& s, const CurveBuildInput& in,
                                     model::UnitsOption units, DiagnosticSink& sink,
                                     const StopNaming& named_stop = {});

// Puts what build_material_curves made into the section.
void take_materials(CurrentSection& s, const BuiltMaterials& built);

// The end strain of the elastic-perfectly-plastic steel curve, on either
// side: far beyond any strain a section reaches, so the plateau never ends.
inline constexpr double kPlasticSteelEndStrain = 0.09999;

// The strain at the last point where the concrete curve still rises, which
// the strain report takes as the concrete's cracking strain; -100 when the
// curve never rises.
double concrete_cracking_strain(const MaterialCurves& curves);

// Strain-hardening steel after Park and Paulay (1975), section 2.2: elastic to
// fy, a plateau to esh, then the Park hardening curve up to 1.5 fy at esu.
// `stress_conversion` turns ksi into the run's stress unit for units 1 and 2.
void mild_steel_curve(double stress_conversion, double fy, double es, std::span<double> strain,
                      std::span<double> stress, model::UnitsOption units);

// The stop of a section of strengths (MATOPT 1) on a steel of its fibres
// whose default curve does not rise (deck/steel_domains.h): its strand
// curve, and the hardening curve of each steel of a confined circle, in
// the stress unit of `units`; none when every curve rises.
std::optional<Message> default_steel_curve_stop(const CurrentSection& s, model::UnitsOption units);

// The strand curve (7 points, origin first) for the ultimate strength fsu and
// modulus eps in the stress unit of `units`.
void strand_curve(double fsu, double eps, model::UnitsOption units, std::span<double> strain,
                  std::span<double> stress);

// The curves with the concrete's tension removed: every concrete point at or
// beyond zero strain carries no stress, and the first of them moves to the
// origin; no point keeps a positive stress. With the concrete carrying
// nothing past a last point at strain 0 or below (the section integrators),
// the capacities count no concrete in tension whatever the curve.
MaterialCurves without_concrete_tension(const MaterialCurves& curves);

// Mander, Priestley and Park (1988) confined concrete, one formula for the
// run and Zandor_gen's drawing of it (deck/default_curves.h).
using deck::confined_strength;
using deck::confined_stress_points;
using deck::ConfinedStrength;
using deck::unconfined_stress_points;

// The cover (material 0) and core (material 5) curves of a confined circular
// section, 15 points each, with its confined strengths and effective core
// diameter.
struct ConfinedConcrete {
  std::array<double, kCurvePoints> cover_strain{};
  std::array<double, kCurvePoints> cover_stress{};
  std::array<double, kCurvePoints> core_strain{};
  std::array<double, kCurvePoints> core_stress{};
  ConfinedCore confined;
  double stress_conversion = 1.0;  // ksi to the run's stress unit (1 for units 0 and 3)
};
ConfinedConcrete confined_concrete_curve(const CurrentSection& s, model::UnitsOption units);

// The values of the section in hand that its confining steel is built
// from (a circular section's).
deck::ConfinedCircle confined_circle(const CurrentSection& s);

}  // namespace zandor::section
