#pragma once
// The soil springs along the piles through the iterations of a load case
// (soil modes 0 to 3): the initial soil stiffness at the case start, then at
// every iteration the secant flexibility at the solution, relaxed and
// inverted, added onto the restored pile-system matrix, with the iteration
// state committed for the next iteration. Mode 0 sets the p-y multipliers
// of the group rows from the direction the group moves in the first
// iteration of each case; mode 2 starts each case uncoupled and works on the
// half-space flexibility once the loop has found its first convergence.
#include <optional>
#include <span>
#include <vector>

#include "zandor/analysis/pile_soil_matrix.h"
#include "zandor/common/diagnostics.h"
#include "zandor/model/run_blocks.h"
#include "zandor/soil/py_multipliers.h"
#include "zandor/soil/soil_flexibility.h"
#include "zandor/soil/soil_springs.h"

namespace zandor::analysis {

// What the springs of a run stand on; every span outlives the iteration.
struct PileSoilRun {
  const soil::SoilSpringModel* model = nullptr;
  std::span<const int> soil_list;        // soil equations, in soil-DOF order
  std::span<const double> halfspace;     // packed half-space flexibility (modes 1 and 2), else empty
  model::SoilInteractionMode mode = model::SoilInteractionMode::nonlinear_no_multipliers;
  // Mode 0: the grid and the multiplier rows in X and Y.
  const soil::PresenceGrid* grid = nullptr;
  std::span<const double> xpm;
  std::span<const double> ypm;
  model::UnitsOption units = model::UnitsOption::kips_inches;
};

// The relaxation's smoothing factor, a 4-byte constant as always used.
inline constexpr double kSoilSmoothing = static_cast<double>(0.9f);

class PileSoilIteration {
 public:
  explicit PileSoilIteration(const PileSoilRun& run) : run_(run) {}

  // The case start: the initial stiffness (by term in every mode) added
  // into a; the multipliers back to 1.0.
  void start_case(std::span<double> a, std::span<const int> diag);

  // One iteration at the pile-system solution u in the case's working mode:
  // the stiffness added into a and the state committed. Returns the number of
  // negative eigenvalues of a coupled flexibility (0 when uncoupled): a
  // half-space softer than the shaft springs can make the soil stiffness
  // indefinite. A singular coupled flexibility stops the run through the
  // sink.
  int update(std::span<double> a, std::span<const int> diag, std::span<const double> u, int iteration,
             model::SoilInteractionMode working_mode, DiagnosticSink& sink);

  // Adds factor times the soil forces that the stiffness added into the
  // matrix does not give from the displacements (K times its offset, 0.0 at
  // the case start) into v, a vector over the pile-system equations.
  void add_offset_forces(std::span<double> v, double factor) const;

  // The stiffness of the last iteration (the case start's before any update)
  // and the multipliers it was formed with.
  const SoilStiffness& stiffness() const { return stiffness_; }
  std::span<const soil::PyMultiplier> multipliers() const { return multipliers_; }
  // Whether the last update chose the case's multipliers (mode 0, the
  // first iteration): the report shows them then, once per case.
  bool chose_multipliers() const { return chose_multipliers_; }
  const soil::SoilSpringState& state() const { return state_; }
  // The springs the last update of the case evaluated at the displacements
  // it was given, when an evaluation there in `mode` with the committed
  // state gives the same: the update worked in `mode` and left the piles'
  // influence radii as they were (the multipliers change only in an
  // update). Null otherwise, or before the case's first update.
  const soil::SoilSprings* last_springs(model::SoilInteractionMode mode) const;

 private:
  PileSoilRun run_;
  std::optional<InitialPileSoilMatrix> initial_;  // the springs every case starts from
  soil::SoilSpringState state_;
  SoilStiffness stiffness_;
  PileSoilMatrix next_;  // the arrays the next update forms into
  std::vector<double> offset_forces_;  // K offset by soil degree of freedom, or none
  std::vector<soil::PyMultiplier> multipliers_;
  bool chose_multipliers_ = false;
  std::optional<model::SoilInteractionMode> updated_in_;  // the working mode of the case's last update
};

}  // namespace zandor::analysis
