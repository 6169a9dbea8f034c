#pragma once
// The stages of an engine run in the order run_engine calls them. Each takes
// the services it tells and writes through, the deck and what the earlier
// stages returned, and returns what it produces. A stage that cannot go on
// stops the run through the sink (RunStop).
#include <fstream>
#include <istream>
#include <optional>

#include "zandor/deck/input_deck.h"
#include "zandor/driver/command_line.h"
#include "zandor/driver/generated_model.h"
#include "zandor/driver/load_case_results.h"
#include "zandor/driver/load_case_list.h"
#include "zandor/driver/run_context.h"
#include "zandor/model/run_blocks.h"

namespace zandor::driver {

// What the start of a run decides: the command line, and the exit status
// when the run ends there.
struct RunStart {
  CommandLine line;
  std::optional<int> exit_status;  // the usage text: 0; a bad m: value: 1
};

// The loading message, the exit behaviour and the command line; sets the
// store budget from the m: size unless the run ends here.
RunStart start_run(Services& run);

// The title screen (with a display only), the choice of the input and the
// report, then the files: the report with page 1's heading, the scratch
// files, and the input, which is returned open. An earlier run's closing
// file is removed first. From here on the sink writes to the report as well.
std::ifstream open_run_files(Services& run, const CommandLine& line);

// What the input file gives: the run-control blocks and the deck.
struct RunInput {
  model::RunBlocks blocks;
  deck::InputDeck deck;
};

// The input file parsed once, into the deck: the run-control records first,
// taken into the blocks by read_control_stage (whose stops end the run
// before anything later is read), then every other section with the settings
// they give; what the reader says of a section is held in its record.
RunInput read_deck_stage(Services& run, std::istream& input);

// PROBLEM, PRINT and CONTROL into the run-control blocks, and the store's
// check of the load table they size.
model::RunBlocks read_control_stage(Services& run, const deck::RunControlDeck& control);

// What the run-control sections decide about reading the rest.
deck::DeckSettings deck_settings(const model::RunBlocks& blocks);

// What the set-up sections give: the pile group and the load cases.
struct ModelInput {
  PileModel pile;
  LoadCaseList cases;
};

// The set-up sections in their order (COMBINATION, SOIL for the ground
// elevation, PILE, COLUMN, MISSING, the SOIL header) with the counts of the
// pile model, and their echo. No PILE section stops the run.
ModelInput read_model_input_stage(Services& run, const deck::InputDeck& deck, const model::RunBlocks& blocks);

// The analysis model of the piles: pile layout (BATTER read here), soil
// equations, the pile-system matrix with its fixed parts, the load table of
// the given cases, the tolerances, and the plot file begun. The
// superstructure and the interaction diagrams are joined to it after.
GeneratedModel generate_model_stage(Services& run, const deck::InputDeck& deck, const model::RunBlocks& blocks,
                                    const LoadCaseList& cases, PileModel pile);

// Whether the pile heads carry a superstructure stage: not in a column run,
// nor with IFLEX -5.
bool carries_superstructure(const PileModel& pile);

// The interaction diagrams of the nonlinear sections, the pier's (taken
// into the pile model's section table) after the piles'.
InteractionDiagrams interaction_diagram_stage(Services& run, const model::RunBlocks& blocks, const PileModel& pile,
                                              const std::optional<SuperstructureModel>& superstructure);

// Every load case iterated in turn on the generated model, whose pile-system
// loads, superstructure and element states the iterations work on; the loop
// ends at the first case that does not converge. Returns the outcome of every
// case analysed, the maxima over the converged cases and what the end of a
// stiffness run reads.
LoadCaseResults load_case_stage(Services& run, const model::RunBlocks& blocks, const LoadCaseList& cases,
                                GeneratedModel& generated);

// What the stages leave for the end of the run, in the order they produce
// it; the main routine owns it and hands each part to the stages that read it.
struct AnalysedInput {
  model::RunBlocks blocks;  // the run-control stage's
  LoadCaseList cases;       // the set-up sections'
  // The generation's, with the superstructure and the interaction diagrams
  // joined; the load-case loop works on it.
  GeneratedModel model;
  LoadCaseResults results;  // the load-case loop's; none in a run without load cases
};

// The input read into the deck, the model set up and generated, the
// superstructure formed and coupled to the piles, the combination cases and
// the interaction diagrams joined, and the load cases iterated (none in a run
// without load cases: input echo and model only).
AnalysedInput analyse_input(Services& run, std::istream& input);

// What the end of a run reads of the analysed model. The superstructure's
// factors serve the foundation stiffness of a stiffness run once more.
struct AnalysedRun {
  const model::RunBlocks& blocks;
  const PileSystemModel& system;
  const LoadCaseResults& results;  // the case outcomes, the maxima and the last matrix
  const InteractionDiagrams& diagrams;
  const PileSoilModel* soil = nullptr;  // null without soil springs
  SuperstructureModel* superstructure = nullptr;
};

// The analysed model as the end of the run reads it.
AnalysedRun analysed_run(const model::RunBlocks& blocks, GeneratedModel& generated, const LoadCaseResults& results);

// Writes the closing result file and the closing records of the plot file,
// prints the interaction diagrams, the final maxima and a stiffness run's
// foundation stiffness, and returns the exit status: 0, or 2 when a load
// case did not converge or a converged one rests on a soil flexibility that
// is not positive definite (told in the run's last message).
int end_run_stage(Services& run, const AnalysedRun& analysed);

}  // namespace zandor::driver
