// The foundation stiffness and flexibility of a stiffness run.
#include "zandor/driver/foundation_stiffness_stage.h"

#include <algorithm>
#include <vector>

#include "zandor/common/report.h"
#include "zandor/report/foundation_stiffness_report.h"

namespace zandor::driver {

void foundation_stiffness_stage(Report& report, SuperstructureModel* superstructure, std::span<const int> diag,
                                std::span<const double> matrix, DiagnosticSink& sink) {
  // The stage produces nothing without a superstructure that holds at least one joint, since the
  // report's reference node is the last joint.
  if (!superstructure || superstructure->joints < 1) return;
  SuperstructureModel& s = *superstructure;
  fem::SkylineStorage piles = fem::SkylineStorage::from_addresses(std::vector<int>(diag.begin(), diag.end()));
  // The pile values are used only when their count matches the terms the diagonal addresses imply;
  // any mismatch ends the stage silently.
  if (static_cast<std::size_t>(piles.terms()) != matrix.size()) return;
  std::copy(matrix.begin(), matrix.end(), piles.values().begin());
  const int node = s.joints;
  // Joint number s.joints sits at index joints - 1.
  const model::NodeEquations reference = s.equations()[static_cast<std::size_t>(node - 1)];
  report::foundation_stiffness_report(report, s.condensed, piles, s.pile_dofs, node, reference, sink);
}

}  // namespace zandor::driver
