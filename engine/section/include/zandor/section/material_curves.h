#pragma once
// Stress-strain curves of the materials of the section in hand and its
// initial state under prestress.
#include <array>
#include <span>

#include "zandor/common/diagnostics.h"
#include "zandor/model/run_blocks.h"
#include "zandor/section/section.h"

namespace zandor::section {

// What the curve builder needs beyond the section.
struct CurveBuildInput {
  double prestress_force = 0.0;  // P: sum of bars x bar area x prestress
  double standard_prestress = 0.0;  // PREST of a standard prestressed pile
  int tension_switch = 0;  // 0: the default concrete curve carries tension
};

// Builds the curves of the section in hand (default shapes for MATOPT 1, the
// user's for MATOPT 2) and the prestressed state of concrete and bars.
// A concrete prestress outside the rising branch of the concrete curve stops
// the run.
void build_material_curves(CurrentSection& s, const CurveBuildInput& in,
                           model::UnitsOption units, DiagnosticSink& sink);

// Strain-hardening steel after Park and Paulay (1975), section 2.2: elastic to
// fy, a plateau to esh, then the Park hardening curve up to 1.5 fy at esu.
// `stress_conversion` turns ksi into the run's stress unit for units 1 and 2.
void mild_steel_curve(double stress_conversion, double fy, double es, std::span<double> strain,
                      std::span<double> stress, model::UnitsOption units);

// The strand curve (7 points, origin first) for the ultimate strength fsu and
// modulus eps.
void strand_curve(double fsu, double eps, std::span<double> strain, std::span<double> stress);

// The save area of swap_material_curve.
struct SavedCurve {
  int count = 0;
  std::array<double, kCurvePoints> strain{};
  std::array<double, kCurvePoints> stress{};
};

// Mode 1 saves the concrete curve and removes its tension; mode 2 restores it.
void swap_material_curve(CurrentSection& s, int mode, SavedCurve& saved);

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
// section, its confined strengths and effective core diameter. Returns the
// stress conversion from ksi to the run's stress unit (1 for units 0 and 3).
double confined_concrete_curve(CurrentSection& s, model::UnitsOption units);

}  // namespace zandor::section
