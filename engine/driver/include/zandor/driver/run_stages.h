#pragma once
// The stages of an engine run in the order run_engine calls them. The start
// and the end take the services and what they read; the stages between still
// take the run's context and leave in it the model the next one needs. A
// stage that cannot go on stops the run through the sink (RunStop).
#include <optional>

#include "zandor/deck/input_deck.h"
#include "zandor/driver/command_line.h"
#include "zandor/driver/run_context.h"

namespace zandor::driver {

// The loading message, the exit behaviour and the command line. Returns the
// exit status when the run ends here (the usage text: 0; a bad m: value: 1);
// otherwise fills `line` and sets the store budget from the m: size.
std::optional<int> start_run(Services& run, CommandLine& line);

// The title screen, the choice of the input and the report, then the files:
// the input, the report with page 1's heading, the scratch files. An earlier
// run's closing file is removed first. From here on the sink writes to the
// report as well.
void open_run_files(RunContext& run, const CommandLine& line);

// The input file parsed once, into the deck: the run-control records first,
// taken into the run's blocks by read_control_stage (whose stops end the run
// before anything later is read), then every other section with the settings
// they give; what the reader says of a section is held in its record.
deck::InputDeck read_deck_stage(RunContext& run);

// PROBLEM, PRINT and CONTROL into the run's blocks, and the store's check of
// the load table they size.
void read_control_stage(RunContext& run, const deck::RunControlDeck& control);

// What the run-control sections decide about reading the rest.
deck::DeckSettings deck_settings(const model::RunBlocks& blocks);

// The set-up sections in their order (COMBINATION, SOIL for the ground
// elevation, PILE, COLUMN, MISSING, the SOIL header) into the run's blocks and
// pile model, with the counts of the pile model. No PILE section stops the run.
void read_model_input_stage(RunContext& run, const deck::InputDeck& deck);

// The analysis model: pile layout (BATTER read here), soil equations, the
// pile-system matrix with its fixed parts, the load table, the tolerances.
void generate_model_stage(RunContext& run, const deck::InputDeck& deck);

// Every load case iterated in turn; the loop ends at the first case that does
// not converge. The outcomes stay in the run's pile system.
void load_case_stage(RunContext& run);

// What the end of a run reads of the analysed model. The superstructure's
// factors serve the foundation stiffness of a stiffness run once more.
struct AnalysedRun {
  const model::RunBlocks& blocks;
  const PileSystemModel& system;  // the case outcomes and the last matrix
  const model::ResultMaxima& maxima;
  const InteractionDiagrams& diagrams;
  const PileSoilModel* soil = nullptr;  // null without soil springs
  SuperstructureModel* superstructure = nullptr;
};

// The analysed model of a run context.
AnalysedRun analysed_run(RunContext& run);

// Writes the closing result file and the closing records of the plot file,
// prints the interaction diagrams, the final maxima and a stiffness run's
// foundation stiffness, and returns the exit status: 0, or 2 when a load
// case did not converge.
int end_run_stage(Services& run, const AnalysedRun& analysed);

}  // namespace zandor::driver
