#pragma once
// The CAP section's record as the cap's input: the cap material, the default
// thickness, the weight of the input integration rule and the per-cell
// thickness lines.
//
//   CAP
//   E=3600 U=0.2 G=0 M=0 T=4 R=0.899
//   i j T=t          (cell i along X, j along Y, from 1)
//   0                (ends the thickness lines)
#include <optional>

#include "zandor/common/diagnostics.h"
#include "zandor/common/input_reader.h"
#include "zandor/deck/structure_deck.h"
#include "zandor/model/pile_cap.h"
#include "zandor/model/run_blocks.h"

namespace zandor::driver {

// The material line: E (29000.0 when absent), U (0.3), G (E / (2 (1 + U))
// when absent or 0.0), M (0.0), T (12 times the value in units option 3,
// whose lengths are read in feet) and R (0.899 when absent; a value of 0.0
// or less, or above 1.0, stops the run); then at most `max_lines` thickness
// lines, up to a line whose first integer is 0. Without a CAP section
// nothing is taken; when `cap_required` (the structure has cap cells) the
// run stops with a message saying the section is missing. The reader's
// messages of each card are told to `echo` as its values are taken.
model::CapInput cap_input(const std::optional<deck::CapSection>& section, model::UnitsOption units, int max_lines,
                          bool cap_required, DiagnosticSink& sink, ReaderEcho& echo);

}  // namespace zandor::driver
