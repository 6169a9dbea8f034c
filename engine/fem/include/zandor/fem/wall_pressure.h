#pragma once
// Earth and water pressure on a retaining wall (its input is
// model::RetainingWall): the pressure diagram along the wall height that loads
// the wall members, built on the generation's earth-pressure coefficients,
// zero-pressure point and diagram points, with the run stopped where the
// coefficients are undefined.
//
// Elevations z are measured upward from the pile cap (the wall base, z = 0).
// Layers are held bottom first; layer k spans [lower, upper]. Angles of the wall
// input are degrees. Lengths, unit weights and pressures are in the run's
// internal units (units option 3 input is converted on reading: lengths x 12,
// unit weights / 1728000, pressures / 144000, line loads / 12000).
#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "zandor/generation/wall_stem.h"
#include "zandor/model/retaining_wall.h"

namespace zandor {
class DiagnosticSink;
}  // namespace zandor

namespace zandor::fem {

// The coefficients, the zero-pressure point and the diagram points are the
// generation's (zandor/generation/wall_stem.h), shared with the pre-processor.
using generation::PressureCoefficients;
using generation::WallZero;
using generation::ZeroPressurePoint;

// For layer `k` (0-based, the top layer in practice): the elevation z0 where the
// lateral pressure of a cohesive layer becomes zero and the pressure p0 at the
// bottom of its dry part. Stops the run when the coefficients are undefined
// for the layer's angles.
ZeroPressurePoint wall_layer_pressure(DiagnosticSink& sink, const model::RetainingWall& wall, std::size_t k);

// Settles the zero-pressure points of the wall (generation::wall_zero_point):
// every cohesive layer's point of zero earth pressure and the foot of the
// tension crack from the top; a cohesive top layer under option 2 without a
// point inside it takes one more sublayer (stored in the layer). Stops the
// run, naming the layer, when a cohesive layer's coefficients are undefined.
WallZero prepare_wall_layers(DiagnosticSink& sink, model::RetainingWall& wall);

// One row of the pressure table at a diagram point: X across the wall, Y along
// it; the 1-values belong to the layer at and below the point, the 2-values to
// the layer above it.
struct WallPressureRow {
  double x1 = 0.0;
  double x2 = 0.0;
  double y1 = 0.0;
  double y2 = 0.0;
};

struct WallDiagram {
  std::vector<double> z;        // ascending, z[0] = 0
  std::vector<double> sigma_v;  // vertical stress at each point
  std::vector<WallPressureRow> rows;
};

// Builds the pressure diagram (the report prints it: report::print_gwall).
// `words_available` is what the work store can still give the diagram (6 words
// per point); more points than that stop the run.
WallDiagram gwall(DiagnosticSink& sink, model::RetainingWall& wall, const WallZero& zero, long long words_available);

// The load of the wall members that stand between consecutive diagram points,
// member k (0-based) from point k up to point k + 1: the pressure varies
// linearly along it from the value of the layer above point k to the value of
// the layer at and below point k + 1, both of the member's own layer. Per
// member {X at its lower end, X at its upper end, Y lower, Y upper}; n points
// give n - 1 members.
std::vector<std::array<double, 4>> wall_member_pressures(const WallDiagram& d);

}  // namespace zandor::fem
