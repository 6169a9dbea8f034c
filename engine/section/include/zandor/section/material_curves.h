#pragma once
// Stress-strain curves of the materials of the section in hand and its
// initial state under prestress.
#include <array>
#include <optional>
#include <span>

#include "zandor/common/diagnostics.h"
#include "zandor/common/message.h"
#include "zandor/deck/concrete_domains.h"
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
// concrete curve stops the run.
BuiltMaterials build_material_curves(const CurrentSection& s, const CurveBuildInput& in,
                                     model::UnitsOption units, DiagnosticSink& sink);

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
// modulus eps.
void strand_curve(double fsu, double eps, std::span<double> strain, std::span<double> stress);

// The curves with the concrete's tension removed: every concrete point at or
// beyond zero strain carries no stress, and the first of them moves to the
// origin; no point keeps a positive stress. With the concrete carrying
// nothing past a last point at strain 0 or below (the section integrators),
// the capacities count no concrete in tension whatever the curve.
MaterialCurves without_concrete_tension(const MaterialCurves& curves);

// Mander, Priestley and Park (1988) confined concrete.
struct ConfinedStrength {
  double fcc = 0.0;
  double ecc = 0.0;
};
ConfinedStrength confined_strength(double fco, double fl);
// Compression positive, 15 points.
void confined_stress_points(double fcc, double ecc, double rho_f, double fco,
                            std::span<double> stress, std::span<double> strain);
void unconfined_stress_points(double fco, std::span<double> stress, std::span<double> strain);
void mirror_curve_tables(std::span<double> stress1, std::span<double> strain1,
                         std::span<double> stress6, std::span<double> strain6);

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

// The lateral pressures of a confined circular section's steel, in ksi: fl
// of its spiral or hoops, fl_shell of its steel shell (0 without one); the
// core takes both, the shell's concrete the shell's alone. With the factors
// of its units (stress ks in ksi, length kl in inches) and the terms the
// confined curve takes.
struct ConfiningPressure {
  double ks = 1.0, kl = 1.0;
  double fc = 0.0;  // f'co in ksi
  double fl = 0.0, fl_shell = 0.0;
  double rho_s = 0.0, fyh = 0.0, rho_sh = 0.0, fysh = 0.0;
  double core_diameter = 0.0;
};
ConfiningPressure confining_pressure(const CurrentSection& s, model::UnitsOption units);
// The section's confining steel with its stresses times `ks` and its
// lengths times `kl` (1 and 1: as the file gives them).
deck::ConfiningSteel confining_steel(const CurrentSection& s, double ks, double kl);

}  // namespace zandor::section
