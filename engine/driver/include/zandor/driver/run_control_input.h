#pragma once
// The run-control sections the run takes first, right after the input file
// and the report are open: PROBLEM (two title lines), PRINT (the print
// switches) and CONTROL (three control lines), from the deck's records into
// the run's blocks with their defaults, clamps, warnings and stops.
#include <optional>

#include "zandor/common/diagnostics.h"
#include "zandor/deck/run_control_deck.h"
#include "zandor/model/run_blocks.h"

namespace zandor::driver {

// Takes PROBLEM, PRINT and CONTROL in this order and fills `blocks` (the
// fields of other sections are left as they are). What reading each value
// told goes to the sink where the value is taken, between the warnings.
// A missing CONTROL header, a negative NUMLC or an NLOPT other than 1, 2, 3
// ends the run through the fatal path (RunStop with status 1).
void read_run_control(const deck::RunControlDeck& deck, DiagnosticSink& sink, model::RunBlocks& blocks);

// The internal soil mode of an IFLEX value; nothing for a positive value other
// than 1 or 2 (the caller warns and takes mode 0).
std::optional<model::SoilInteractionMode> soil_mode_of_iflex(int iflex);

}  // namespace zandor::driver
