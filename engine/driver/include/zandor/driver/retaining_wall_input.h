#pragma once
// The RETAIN section's wall lines: the option line, the wall line, one line
// per backfill layer and the per-case load factors.
#include "zandor/model/retaining_wall.h"
#include "zandor/model/run_blocks.h"

#include "zandor/common/input_reader.h"
#include "zandor/deck/structure_deck.h"

namespace zandor {
class DiagnosticSink;
}  // namespace zandor

namespace zandor::driver {

// The wall lines as the wall: the option line, the wall line, one line per
// layer and, when nload > 0, the line of per-case load factors (L=), whose
// cases after the first `given` are the load combinations (case_values).
// Lengths, unit weights and pressures of units option 3 are converted here.
// A layer count outside 1..60 or an option code out of range stops the run.
// Each line's messages are told to `echo` as its values are taken.
model::RetainingWall retaining_wall(const deck::RetainingWallLines& lines, ReaderEcho& echo, DiagnosticSink& sink,
                                    model::UnitsOption units, int nload, int given);

}  // namespace zandor::driver
