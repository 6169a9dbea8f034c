// The pier results of each converged load case and the summary of pile forces.
#include "zandor/driver/pier_case_results.h"

#include <vector>

#include "zandor/common/load_case_records.h"
#include "zandor/common/run_files.h"
#include "zandor/driver/run_context.h"
#include "zandor/driver/superstructure_stage.h"
#include "zandor/report/pier_results.h"
#include "zandor/report/pile_force_summary.h"

namespace zandor::driver {

namespace {
// The open mode that makes open_job_file open a sequential file.
constexpr int kSequential = static_cast<int>(OpenMode::sequential);
}  // namespace

void print_case_pier_results(Services& run, const model::RunBlocks& b, GeneratedModel& generated,
                             std::span<const double> structure, int load_case) {
  // Nothing is printed without a superstructure or without its displacements for the case.
  if (!generated.superstructure) return;
  SuperstructureModel& s = *generated.superstructure;
  const PileModel& pile = generated.pile;
  if (structure.empty()) return;
  UnitTable& units = run.files.units();
  const UnitNumbers& u = run.files.numbers();
  // The shell stress file is opened on first need, and only when cap elements exist; otherwise the
  // files carry a null pointer for it.
  if (s.groups.cap_elements > 0 && !units.is_open(u.shell_stresses)) {
    open_job_file(units, run.names, u.shell_stresses, "STR", kSequential);
  }
  // Each pile has one element fewer than its nodes: 4 piles of 11 nodes give 40 elements.
  const int pile_elements = pile.piles * (b.run.nodes_per_pile - 1);

  report::PierCaseInput in;
  in.u = structure;
  in.load_case = load_case;
  // Per case the VMD items are the pile elements followed by the pier frames, so the pier's first
  // item comes after pile_elements items.
  in.vmd_items_per_case = pile_elements + s.groups.frames.formed;
  in.vmd_item_before = pile_elements;
  in.codes = report::pier_heading_codes(s.structure.column_taper, s.structure.cantilever_taper);
  in.sections.nseg = pile.nseg;
  in.sections.pile_nlopt = b.run.nlopt;
  // Without these the nonlinear members would be recovered through their
  // linear matrices and every rated member would print a ratio of 0.
  in.sections.surfaces = formed_surfaces(generated.diagrams);
  in.sections.tables = &pile.sections;
  report::PierResultFiles files{s.results,
                                {units.sequential(u.axial_forces), units.sequential(u.moments),
                                 units.direct(u.member_diagrams)},
                                units.is_open(u.shell_stresses) ? &units.sequential(u.shell_stresses) : nullptr};
  report::PierStrainInput strains;
  // Strains are treated as nonlinear only under material option 2.
  strains.nonlinear = s.material_option == 2;
  strains.tables = &pile.sections;
  strains.extremes = s.strain_extremes;
  strains.structure_sections = pier_section_count(generated.superstructure, b);
  // Recovery reads the case's structure displacements and writes to the files gathered above.
  report::recover_pier_results(*run.report, run.screen, files, in, strains, b, run.sink);
}

void print_case_pile_force_summary(Report& report, const analysis::PileForceTable& forces, const PileModel& pile,
                                   int pier_nodes, int load_case, model::UnitsOption units,
                                   model::ResultMaxima& maxima) {
  // Passes straight through with the pile mesh the model forms.
  report::print_pile_force_summary(report, forces, pile.mesh(), pier_nodes, load_case, units, maxima);
}

}  // namespace zandor::driver
