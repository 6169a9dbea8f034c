#include "zandor/analysis/pile_soil_iteration.h"

#include <utility>

#include "zandor/common/fortran_format.h"

namespace zandor::analysis {

using model::SoilInteractionMode;

namespace {

// A singular coupled flexibility has no stiffness to go on with: the run
// stops, naming the soil node whose group of terms could not be inverted.
[[noreturn]] void stop_singular_flexibility(const soil::SoilDofLayout& l, int dof, DiagnosticSink& sink) {
  // The coupled modes carry three soil components per node.
  static constexpr const char* directions[3] = {"X", "Y", "Z"};
  const int per_pile = l.soil_nodes() * l.components;
  const int pile = dof / per_pile;
  const int node = (dof % per_pile) / l.components + l.first_soil_node();
  sink.stop(message_lines(
      "(/,' *** ERROR - The soil flexibility of the coupled soil mode is singular',/,"
      "' at pile',I4,', node',I3,' in the ',A1,' direction: no soil stiffness can be formed.',/,"
      "' Check the soil layers and the pile positions',/)",
      {pile + 1, node + 1, directions[dof % l.components % 3]}));
}

}  // namespace

void PileSoilIteration::start_case(std::span<double> a, std::span<const int> diag) {
  // Every case starts from the same springs: formed at the first case, then
  // copied into the arrays the iterations keep.
  if (!initial_) initial_ = initial_pile_soil_matrix(*run_.model);
  state_ = initial_->state;
  stiffness_ = initial_->stiffness;
  updated_in_.reset();
  offset_forces_.clear();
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
  // Into the arrays of the iteration before last: the two states swap each
  // time (the last one is read while the next is formed). The stiffness is
  // formed into the arrays of the last one, which the matrix holds already:
  // one set of the groups' inverses for the run, its pages touched from the
  // first iteration on.
  PileSoilMatrix& next = next_;
  next.stiffness = std::move(stiffness_);
  form_pile_soil_matrix(m, state_, u, coupled ? run_.halfspace : std::span<const double>{}, working_mode,
                        multipliers_, kSoilSmoothing, sink, next);
  if (coupled && next.stiffness.inverse.lapack_missing) {
    sink.stop({"", " *** ERROR - The coupled soil mode needs LAPACK (OpenBLAS, libopenblas.so.0),",
               " which could not be loaded: run scripts/setup.sh, or choose another soil mode", ""});
  }
  if (coupled && !next.stiffness.inverse.ok()) {
    stop_singular_flexibility(m.layout, next.stiffness.inverse.singular_equation, sink);
  }
  std::swap(state_, next.update.state);
  stiffness_ = std::move(next.stiffness);
  updated_in_ = working_mode;
  add_soil_stiffness(a, diag, run_.soil_list, stiffness_);
  if (stiffness_.offset.empty()) {
    offset_forces_.clear();
  } else {
    offset_forces_.resize(stiffness_.offset.size());
    soil_stiffness_times(stiffness_, stiffness_.offset, offset_forces_);
  }
  return coupled ? stiffness_.inverse.negative_eigenvalues : 0;
}

void PileSoilIteration::add_offset_forces(std::span<double> v, double factor) const {
  for (std::size_t i = 0; i < offset_forces_.size(); ++i) {
    v[static_cast<std::size_t>(run_.soil_list[i])] += factor * offset_forces_[i];
  }
}

const soil::SoilSprings* PileSoilIteration::last_springs(SoilInteractionMode mode) const {
  // next_ holds the last update's evaluation and, swapped out, the state it
  // was made with.
  if (updated_in_ != mode || next_.update.state.influence_radius != state_.influence_radius) return nullptr;
  return &next_.update.springs;
}

}  // namespace zandor::analysis
