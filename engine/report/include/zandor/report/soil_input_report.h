#pragma once
// The echo of the soil input: the layers by their lateral, axial and torsional
// models with their user curves, the rock shaft properties, the pile-tip soil
// and the SPT sounding; then, per pile node, the p-y, t-z and T-theta values
// and user curves. In units option 3 the values are printed in the input's
// units (pounds and feet) and converted to kips and inches after the echo.
#include "zandor/model/run_blocks.h"
#include "zandor/model/soil_profile.h"

namespace zandor {
class Report;
}

namespace zandor::report {

// The concrete of a drilled shaft in rock (PILE M= and S=), as read.
struct ShaftConcrete {
  double density = 0.0;
  double slump = 0.0;
};

// Writes the layer echo, once after the SOIL block is read and its SPT values
// derived. The driver calls it (and the node echoes) when the soil mode is
// below 4, whatever the print switches. Values as read (in pounds and feet
// in units option 3).
void print_soil_layers(Report& report, model::UnitsOption units, const model::SoilLayerTable& soil,
                       const model::SptTable& spt, const ShaftConcrete& concrete);

// The node echoes, in this order, after the node table and the node user
// curves are built (node j of `nodes` and of each curve list is pile node j,
// the head first). Units option 3 prints the values in pounds and feet from
// the kip-inch table, and the user curves as given (in pounds and feet).
void print_py_curves(Report& report, model::UnitsOption units, const model::NodeSoilTable& nodes,
                     const model::NodeUserCurves& curves);
void print_tz_curves(Report& report, model::UnitsOption units, const model::NodeSoilTable& nodes,
                     const model::NodeUserCurves& curves);
void print_t_theta_curves(Report& report, model::UnitsOption units, const model::NodeSoilTable& nodes,
                          const model::NodeUserCurves& curves);

}  // namespace zandor::report
