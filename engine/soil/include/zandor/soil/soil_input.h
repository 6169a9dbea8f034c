#pragma once
// The body of the SOIL section (after its first line) as the run's soil
// layers, and SPT blow counts turned into friction angles of the sand layers.
#include "zandor/common/diagnostics.h"
#include "zandor/deck/soil_deck.h"
#include "zandor/model/run_blocks.h"
#include "zandor/soil/soil_layers.h"

namespace zandor::soil {

struct SoilSection {
  SoilLayerTable table;
  SptTable spt;
};

// Takes `layers` layer groups, the pile-tip line (and the tip curve of tip
// model 5) and, when `spt_records` > 0, the SPT elevation and blow-count lines.
//
// Per layer: a line of 19 positional values (top values 1 to 9, thickness,
// lateral, axial and torsional model codes, IGM surface type, qu, core
// recovery, Em, Em/Ei, qt) with the keys E= (top and bottom elevation), B=
// (piezometric elevation, default the layer bottom), T= (second piezometric
// elevation, default B=) and, when the layer has a user curve, X= and Y=
// (signed p-y curve in X or Y when not 0); a line of the 9 bottom values; four
// lines of 10 values per user curve (lateral, axial, torsional): x at the top,
// y at the top, x at the bottom, y at the bottom.
//
// A layer without E= continues the stack from the previous bottom (the first
// from the ground, at -heads_above_ground when the pile heads stand above it);
// with E= its thickness is the difference of the two elevations.
//
// Model codes are taken as their nearest whole number. The run stops, through
// the run's stop path, on: a model code outside its table, a layer whose top is
// not above its bottom, an IGM layer without Em or Em/Ei, the driven-pile model
// in some but not all layers, and a section that ends before its lines do
// (nothing is read past the section).
// What reading each line told is told again as the line is taken, so that it
// stands where it stood among the run's own messages.
// `units`: the file's units option, in which each value's ceiling is held.
SoilSection soil_layers_from_deck(const deck::SoilBody& body, DiagnosticSink& sink, int layers, int spt_records,
                                  double heads_above_ground, model::UnitsOption units);

// The layers as read, in the run's analysis units: units option 3 gives the
// layer values, the elevations, the tip Cu and the tip curve's settlements
// in pounds and feet, which turn into kips and inches (the layers' user
// curves, G and Em stay as given); the other
// options are read in their analysis units and come back as they are. The
// echo prints the layers as read; the run analyses what this returns.
SoilLayerTable soil_layers_in_analysis_units(SoilLayerTable layers, model::UnitsOption units);

// Atmospheric pressure and unit weight of water in the units the soil values
// are in at a given moment: as read (English mixed input in pounds and feet)
// or after the soil echo has converted them (kips and inches).
struct SoilStressConstants {
  double atmospheric = 0.0;
  double water = 0.0;
};
SoilStressConstants input_stress_constants(model::UnitsOption units);
SoilStressConstants analysis_stress_constants(model::UnitsOption units);

// Fills the corrected blow counts N1 = CN N, CN = 0.77 log10(20 pa / s) at
// most 1.5 (s the vertical effective stress at the test), and the friction
// angles of records in sand layers (27.5 + 0.5 N1 to 10, 30 + 0.25 N1 to 30,
// 33 + 0.15 N1 to 50, then 40.5); then replaces the top (bottom) friction angle
// of each sand layer by the mean of the records in its upper (lower) half.
// Runs on the values as read, so `units` gives the input's own constants.
// A record below the last layer warns on the screen.
void spt_soil_parameters(SoilLayerTable& table, SptTable& spt, model::UnitsOption units, DiagnosticSink& sink);

}  // namespace zandor::soil
