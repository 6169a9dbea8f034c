// The pile result files and the per-case pile results of a run.
#include "zandor/driver/pile_case_results.h"

#include <vector>

#include "zandor/common/load_case_records.h"
#include "zandor/common/run_files.h"
#include "zandor/common/structure_records.h"
#include "zandor/driver/interaction_diagrams.h"
#include "zandor/driver/pier_case_results.h"
#include "zandor/driver/plot_case_records.h"
#include "zandor/driver/run_context.h"
#include "zandor/report/pile_file.h"
#include "zandor/report/pile_results.h"
#include "zandor/report/plot_records.h"

namespace zandor::driver {

namespace {
// The open mode for the sequential result files.
constexpr int kSequential = static_cast<int>(OpenMode::sequential);
}  // namespace

void write_pile_file_header(RunFiles& files, const RunFileNames& names, const PileModel& pile,
                            const model::RunBlocks& b, int load_cases) {
  const int n = b.run.nodes_per_pile;
  // One segment per element: n nodes per pile make n - 1 elements, and element_segment must hold
  // at least that many.
  const std::span<const int> segments(pile.data.element_segment.data(), static_cast<std::size_t>(n - 1));
  report::PilHeader h;
  h.npx = pile.npx;
  h.npy = pile.npy;
  h.missing = pile.missing;
  h.nmiss = pile.missing_piles;
  h.load_cases = load_cases;
  h.batter_table = pile.batter_table;
  h.piles = pile.piles;
  h.sx = pile.sx;
  h.sy = pile.sy;
  h.kfix = pile.kfix;
  h.nodes_per_pile = n;
  h.element_segments = segments;
  h.free_length_subelements = pile.data.free_length_subelements;
  h.pile_length = pile.data.pile_length;
  h.free_height = pile.data.free_height;
  const UnitNumbers& u = files.numbers();
  // The header gives the grid, the missing positions, the batter and a pile's element layout to
  // readers of the pile file.
  report::write_pile_file(files.units(), names, u.pile_file, h);
}

void open_soil_result_file(RunFiles& files, const RunFileNames& names, int piles, int nodes_per_pile) {
  const UnitNumbers& u = files.numbers();
  open_job_file(files.units(), names, u.soil_forces, "SOI", kSequential);
  RecordBuilder first;
  // The first record holds the pile count, then the nodes per pile.
  first.i32(piles).i32(nodes_per_pile);
  files.units().sequential(u.soil_forces).write(first);
}

void write_plot_model_without_structure(SequentialFile& plf, const std::string& input_name, const PileModel& pile,
                                        model::UnitsOption units) {
  const int piles = pile.piles;
  write_plot_model_header(plf, input_name);
  const model::StructureControl none;
  // With no structure a default control is written, and the pile count stands for both counts it
  // takes.
  report::write_structure_records(plf, none, piles, piles, units);
  std::vector<double> x(static_cast<std::size_t>(piles)), y(x.size()), z(x.size(), 0.0);
  model::EquationNumbers equations(x.size());
  for (std::size_t p = 0; p < x.size(); ++p) {
    // The plan holds every pile's x, then every pile's y; z is 0 at each head.
    x[p] = pile.plan[p];
    y[p] = pile.plan[p + x.size()];
    // Each pile head gets its own six equations in order: pile index 2 gets 12 to 17.
    for (std::size_t d = 0; d < 6; ++d) equations[p][d] = static_cast<int>(6 * p + d);
  }
  report::write_coordinate_records(plf, x, y, z, piles);
  report::write_equation_records(plf, equations);
  // The three element groups are written with a count of 0.
  for (const auto kind : {ElementKind::frame, ElementKind::cap_shell, ElementKind::spring}) {
    write_plot_group_header(plf, kind, 0);
  }
}

void open_case_result_files(RunFiles& files, const RunFileNames& names, int pier_frames) {
  UnitTable& units = files.units();
  const UnitNumbers& u = files.numbers();
  // The VMD file is given its record length in place of a mode and is later used through
  // units.direct.
  open_job_file(units, names, u.member_diagrams, "VMD", -static_cast<int>(vmd_record_length));
  open_job_file(units, names, u.axial_forces, "AXL", kSequential);
  // AXL and MOM each start with a header holding the pier frame count.
  write_axl_header(units.sequential(u.axial_forces), AxlMomHeader{0, pier_frames});
  open_job_file(units, names, u.moments, "MOM", kSequential);
  write_mom_header(units.sequential(u.moments), pier_frames);
}

std::vector<double> print_case_pile_results(Services& run, const model::RunBlocks& b, GeneratedModel& generated,
                             model::ResultMaxima& maxima, std::span<section::StrainExtremes> extremes,
                             const analysis::CaseOutcome& outcome, std::span<const double> residual, int load_case,
                             analysis::PileForceTable& forces, const analysis::PileSoilIteration* soil) {
  const PileModel& pile = generated.pile;
  const int n = b.run.nodes_per_pile;
  UnitTable& units = run.files.units();
  const UnitNumbers& u = run.files.numbers();
  // The five files the case writes to, fetched by unit number from the run's table.
  report::PileResultFiles files{units.sequential(u.pile_file), units.sequential(u.axial_forces),
                                units.sequential(u.moments), units.sequential(u.soil_forces),
                                units.direct(u.member_diagrams)};

  // The soil of the case: the springs at the converged displacements, which
  // the case's last update evaluated there; evaluated again, leaving the
  // iteration's state as it is, where that evaluation would differ.
  report::PileCaseSoil case_soil;
  soil::SoilSprings springs;
  // Without a soil iteration or a soil model, the case soil stays default.
  if (soil != nullptr && generated.soil) {
    const soil::SoilSpringModel& m = generated.soil->springs;
    const soil::SoilSprings* at_u = soil->last_springs(pile.soil_mode);
    // When the last update left no springs for this mode, they are evaluated at the case's
    // displacements into the local springs, which outlive the printing because they are declared
    // outside this block.
    if (at_u == nullptr) {
      springs = soil::eval_soil_springs(m, analysis::soil_node_motions(outcome.u, m.layout),
                                        soil->state().influence_radius, pile.soil_mode, soil->multipliers(),
                                        run.sink);
      at_u = &springs;
    }
    case_soil = {&soil->stiffness(), generated.system.soil_list, at_u, m.layout.components};
  }

  // A copy of the first n - 1 element segments, one per element.
  std::vector<int> element_section(pile.data.element_segment.begin(), pile.data.element_segment.begin() + (n - 1));
  report::PileCaseSections sections;
  sections.tables = &pile.sections;
  sections.extremes = extremes;
  sections.nseg = pile.nseg;
  // The failure ratios read the interaction surfaces; the top sub-element of
  // a partially fixed head reads the surface of its own pass.
  sections.surfaces = formed_surfaces(generated.diagrams);
  sections.ratio_sections = {element_section, generated.diagrams.sections.partial_fixity_pass()};

  // The pile heads are the first structure joints; the other pile nodes are
  // numbered after every joint, and the pier's members follow the pile
  // elements in VMD.
  const int pier_nodes = generated.superstructure ? generated.superstructure->joints : 0;
  // Without a superstructure the pile heads themselves are the joints and there are no pier
  // members.
  const int joints = generated.superstructure ? pier_nodes : pile.piles;
  const int members = generated.superstructure ? generated.superstructure->groups.frames.formed : 0;
  const model::PileMesh mesh = pile.mesh();
  report::PileCaseInput in{outcome.u,
                           residual,
                           std::move(forces),
                           mesh,
                           {pile.piles, n, joints},
                           load_case,
                           members,
                           case_soil,
                           sections,
                           pile.soil_mode,
                           pile.tips,
                           generated.system.tip_torsion_springs};
  // The summary of pile forces comes before the element table.
  report::PileCaseHooks hooks;
  // Null when there is no superstructure; recover_case_displacements receives it as is.
  SuperstructureModel* superstructure = generated.superstructure ? &*generated.superstructure : nullptr;
  std::vector<double> structure_displacements;
  // The hooks capture locals by reference and run only inside print_pile_results, while those
  // locals are alive; structure_displacements stays empty unless the recovery hook is called.
  hooks.recover_pier_displacements = [&run, &b, &pile, superstructure, &outcome, load_case,
                                      &structure_displacements] {
    structure_displacements = recover_case_displacements(run, b, pile, superstructure, outcome.u, load_case);
  };
  hooks.pile_force_summary = [&run, &b, &pile, pier_nodes, &maxima, load_case](const analysis::PileForceTable& f) {
    print_case_pile_force_summary(*run.report, f, pile, pier_nodes, load_case, b.control.units, maxima);
  };
  // forces was moved into the input and is given back from the result.
  forces = report::print_pile_results(*run.report, run.screen, files, std::move(in), b, maxima, hooks, run.sink).forces;
  return structure_displacements;
}

}  // namespace zandor::driver
