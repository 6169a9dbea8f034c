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

// Passes over the wall's member property groups that stand between its
// structure line and its wall lines: the property-set count plus one groups,
// one more for a tapered stem, each a whole cross-section definition with
// material option 2 or 3.
void skip_wall_property_groups(FreeFormatReader& reader, DiagnosticSink& sink, model::UnitsOption units,
                               int material_option, int column_taper, int property_sets);

// Reads the wall lines: the option line, the wall line, one line per layer and,
// when nload > 0, the line of per-case load factors (L=), whose cases after
// the first `given` are the load combinations (read_case_values). The reader
// stands where the member property groups end. A layer count outside 1..60 or
// an option code out of range stops the run.
model::RetainingWall read_retaining_wall(FreeFormatReader& reader, DiagnosticSink& sink,
                                         model::UnitsOption units, int nload, int given);

}  // namespace zandor::driver
