#pragma once
// The RETAIN section's wall lines: the option line, the wall line, one line
// per backfill layer and the per-case load factors.
#include "zandor/model/retaining_wall.h"
#include "zandor/model/run_blocks.h"

namespace zandor {
class DiagnosticSink;
class FreeFormatReader;
}  // namespace zandor

namespace zandor::driver {

// Reads the wall lines: the option line, the wall line, one line per layer and,
// when nload > 0, the line of per-case load factors (L=). The reader stands
// where the member property groups end. A layer count outside 1..60 or an
// option code out of range stops the run.
model::RetainingWall read_retaining_wall(FreeFormatReader& reader, DiagnosticSink& sink,
                                  model::UnitsOption units, int nload);

}  // namespace zandor::driver
