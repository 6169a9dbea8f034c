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

// The wall lines as given: the option line, the wall line, one line per
// layer and, when nload > 0, the line of per-case load factors (L=), whose
// cases after the first `given` are the load combinations (case_values).
// A layer count outside 1..60, an option code out of range, a layer of no
// thickness or of too many sublayers stops the run; the thickness message
// gives the length in the run's units (inches in units option 3). A value
// outside its domain (deck::wall_values_stop) stops it too.
// Each line's messages are told to `echo` as its values are taken.
model::RetainingWallInput retaining_wall(const deck::RetainingWallLines& lines, ReaderEcho& echo,
                                         DiagnosticSink& sink, model::UnitsOption units, int nload, int given);

// The wall in the run's units: units option 3 gives lengths in feet, unit
// weights in lb/ft^3, pressures in lb/ft^2 and a line load in lb/ft, taken
// in kips and inches; the other options are taken as given. The layers'
// elevations are the sums of their thicknesses from the wall base.
model::RetainingWall wall_in_analysis_units(const model::RetainingWallInput& given, model::UnitsOption units);

}  // namespace zandor::driver
