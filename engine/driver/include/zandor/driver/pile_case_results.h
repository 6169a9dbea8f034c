#pragma once
// The pile result files of a run and the pile results of each converged load
// case: the PIL header (written before the nodes are laid out, as the
// post-processor expects), the SOI header, and for runs without a pier the
// AXL, MOM and VMD files with empty pier headers; then per case the whole
// pile report and its records.
#include <span>
#include <string>
#include <vector>

#include "zandor/analysis/load_case_loop.h"
#include "zandor/analysis/pile_element_forces.h"
#include "zandor/analysis/pile_soil_iteration.h"
#include "zandor/common/record_file.h"
#include "zandor/common/run_files.h"
#include "zandor/driver/generated_model.h"
#include "zandor/driver/pile_model.h"
#include "zandor/model/result_maxima.h"
#include "zandor/model/run_blocks.h"

namespace zandor::driver {

struct Services;
class RunFiles;

// The PIL header (grid, spacings, missing positions, segments, batter, the
// count of load cases).
void write_pile_file_header(RunFiles& files, const RunFileNames& names, const PileModel& pile,
                            const model::RunBlocks& blocks, int load_cases);

// The SOI file with its first record (piles, N).
void open_soil_result_file(RunFiles& files, const RunFileNames& names, int piles, int nodes_per_pile);

// Soil mode 5 (no superstructure): the plot file's model as the
// post-processor reads any other, with the piles as its only joints: the
// sizes and structure parameters (units option included), the pile heads
// where they stand (x, y, 0.0), each head's six equations and three empty
// element groups.
void write_plot_model_without_structure(SequentialFile& plf, const std::string& input_name, const PileModel& pile,
                                        model::UnitsOption units);

// VMD, AXL with its header (0, F) and MOM with (F), F the pier's frame
// members formed (0 in a run whose loads reach the piles without a
// superstructure).
void open_case_result_files(RunFiles& files, const RunFileNames& names, int pier_frames);

// One converged case: every pile table of the report and the PIL, AXL, MOM,
// VMD and SOI records. `forces` holds the case's element forces; `soil` is
// null without soil springs; `extremes` are the strain extremes of the
// sections (by section number - 1), which the pile strains print and reset.
// The superstructure's displacements of the case are recovered on the way
// and returned (empty without a superstructure); `maxima` takes the case's.
// `residual` is the case's out-of-balance vector at outcome.u; `forces` is
// handed to the report and comes back, its arrays kept for the next case.
std::vector<double> print_case_pile_results(Services& run, const model::RunBlocks& blocks, GeneratedModel& generated,
                             model::ResultMaxima& maxima, std::span<section::StrainExtremes> extremes,
                             const analysis::CaseOutcome& outcome, std::span<const double> residual, int load_case,
                             analysis::PileForceTable& forces, const analysis::PileSoilIteration* soil);

}  // namespace zandor::driver
