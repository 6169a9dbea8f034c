// The plot file's pile-section records and per-case structure displacements.
#include "zandor/driver/plot_case_records.h"

#include <array>
#include <vector>

#include "zandor/common/run_files.h"
#include "zandor/driver/pile_case_results.h"
#include "zandor/driver/superstructure_stage.h"
#include "zandor/report/final_displacements.h"
#include "zandor/report/pile_segment_records.h"

namespace zandor::driver {

namespace {

// A pile node's six values run axial, X, Y, torsion, about X, about Y; a
// structure node's X, Y, Z, about X, about Y, about Z.
constexpr std::array<std::size_t, 6> kStructureFromPile{1, 2, 0, 4, 5, 3};

}  // namespace

void begin_plot_file(RunFiles& files, const RunFileNames& names, const PileModel& pile,
                     const model::RunBlocks& blocks) {
  SequentialFile& plf = files.open_plot(written_job_file(names, "PLF"));
  report::write_pile_segment_records(plf, pile.sections, pile.nseg);
  if (pile.column) {
    write_plot_model_without_structure(plf, names.input_name, pile, blocks.control.units);
  }
}

std::vector<double> recover_case_displacements(Services& run, const model::RunBlocks& b, const PileModel& pile,
                                               SuperstructureModel* superstructure, std::span<const double> u,
                                               int load_case) {
  const bool recovered = superstructure && superstructure->condensed.nload > 0;
  std::vector<double> v;
  if (recovered) v = recover_superstructure(*superstructure, run.sink, u, load_case);
  SequentialFile* plf = run.files.plot();
  if (!plf) return v;
  const bool table = b.print.pier_displacements == 1;
  if (recovered) {
    const SuperstructureModel& s = *superstructure;
    const GeometryCounts& c = s.geometry.counts;
    const report::StructureNodeRanges ranges{c.nodes, c.cap_nodes, c.piles, pile.npx * pile.npy};
    report::write_displacements(*plf, *run.report, run.screen, v, s.equations(), ranges, table, b.control.units);
    return v;
  }
  // Without a superstructure the plot model's nodes are the pile heads: each
  // takes its head's six values from the pile-system solution.
  const int piles = pile.piles;
  const auto n = static_cast<std::size_t>(b.run.nodes_per_pile);
  std::vector<double> x(6 * static_cast<std::size_t>(piles), 0.0);
  model::EquationNumbers equations(static_cast<std::size_t>(piles));
  for (std::size_t p = 0; p < equations.size(); ++p) {
    for (std::size_t d = 0; d < 6; ++d) {
      const std::size_t from = 6 * n * p + kStructureFromPile[d];
      if (from < u.size()) x[6 * p + d] = u[from];
      equations[p][d] = static_cast<int>(6 * p + d);
    }
  }
  const report::StructureNodeRanges ranges{piles, piles, piles, pile.npx * pile.npy};
  report::write_displacements(*plf, *run.report, run.screen, x, equations, ranges, table, b.control.units);
  return v;
}

}  // namespace zandor::driver
