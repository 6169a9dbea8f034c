#include "zandor/analysis/pile_soil_iteration.h"

namespace zandor::analysis {

using model::SoilInteractionMode;

void PileSoilIteration::start_case(std::span<double> a, std::span<const int> diag) {
  InitialPileSoilMatrix start = initial_pile_soil_matrix(*run_.model, run_.mode);
  state_ = std::move(start.state);
  stiffness_ = std::move(start.stiffness);
  add_soil_stiffness(a, diag, run_.soil_list, stiffness_);
  multipliers_.clear();
  if (run_.mode == SoilInteractionMode::nonlinear_multipliers && run_.grid != nullptr) {
    multipliers_ = soil::mark_missing_piles(*run_.grid);
  }
}

int PileSoilIteration::update(std::span<double> a, std::span<const int> diag, std::span<const double> u,
                              int iteration, SoilInteractionMode working_mode, DiagnosticSink& sink) {
  const soil::SoilSpringModel& m = *run_.model;
  chose_multipliers_ =
      working_mode == SoilInteractionMode::nonlinear_multipliers && iteration == 1 && run_.grid != nullptr;
  if (chose_multipliers_) {
    const auto head = soil::head_movement(m.layout, soil_node_motions(u, m.layout));
    multipliers_ = soil::apply_py_multipliers(*run_.grid, run_.xpm, run_.ypm, head.x, head.y, run_.units);
  }
  const bool coupled = working_mode == SoilInteractionMode::halfspace_linear;
  PileSoilMatrix next = form_pile_soil_matrix(m, state_, u, coupled ? run_.halfspace : std::span<const double>{},
                                              working_mode, multipliers_, kSoilSmoothing, sink);
  state_ = std::move(next.update.state);
  stiffness_ = std::move(next.stiffness);
  add_soil_stiffness(a, diag, run_.soil_list, stiffness_);
  return coupled ? stiffness_.inverse.nonpositive_pivots : 0;
}

}  // namespace zandor::analysis
