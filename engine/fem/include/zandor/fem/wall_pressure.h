#pragma once
// Earth and water pressure on a retaining wall (its input is
// model::RetainingWall): the earth-pressure coefficients, the zero-pressure
// point of a cohesive top layer and the pressure diagram along the wall height
// that loads the wall members.
//
// Elevations z are measured upward from the pile cap (the wall base, z = 0).
// Layers are held bottom first; layer k spans [lower, upper]. Angles of the wall
// input are degrees. Lengths, unit weights and pressures are in the run's
// internal units (units option 3 input is converted on reading: lengths x 12,
// unit weights / 1728000, pressures / 144000, line loads / 12000).
#include <array>
#include <span>
#include <vector>

#include "zandor/model/retaining_wall.h"

namespace zandor {
class DiagnosticSink;
}  // namespace zandor

namespace zandor::fem {

// Earth-pressure coefficient K and surcharge coefficient Kq.
//   option 1: K = (1 - sin phi) / (1 + sin beta)          (Jaky's at-rest form)
//   option 2: K = sin^2(a + phi) / (sin^2 a sin(a - d) (1 + sqrt(sin(phi + d) sin(phi - b)
//                 / (sin(a - d) sin(a + b))))^2)          (Coulomb, active)
//   Kq, uniform surcharge only: (cos d - sin phi cos w2) / (cos b + sin phi cos w1)
//       exp(-2 theta tan phi), w1 = asin(-sin b / sin phi), w2 = asin(sin d / sin phi),
//       theta = (b - d + w1 + w2) / 2 - (pi/2 - a); 1 for phi = 0; 0 otherwise.
// a = wall_angle and b = slope_angle in degrees, phi and delta in radians.
// `defined` is false when an angle combination leaves the formulas undefined
// (a negative square root, an arcsine argument beyond 1, a division by zero).
struct PressureCoefficients {
  double k = 0.0;
  double kq = 0.0;
  bool defined = true;
};
PressureCoefficients earth_pressure_coefficient(double wall_angle, double slope_angle, double phi,
                                                double delta, model::EarthPressureOption option,
                                                model::SurchargeKind surcharge);

// The elevation z0 where the lateral pressure of a cohesive layer becomes zero
// and the pressure p0 at the bottom of its dry part (tension-crack depth
// 2c / (gamma sqrt K) below the top for a dry layer without surcharge).
struct ZeroPressurePoint {
  double z0 = 0.0;
  double p0 = 0.0;
};
// For layer `k` (0-based, the top layer in practice). Stops the run when the
// coefficients are undefined for the layer's angles.
ZeroPressurePoint wall_layer_pressure(DiagnosticSink& sink, const model::RetainingWall& wall, std::size_t k);

// Settles the zero-pressure point of the wall: the top of the wall, or, for a
// cohesive top layer under option 2, the point from `wall_layer_pressure`; in
// that case the top layer gets an extra diagram point when z0 lies inside it
// and one more sublayer otherwise (stored in the layer).
ZeroPressurePoint prepare_wall_layers(DiagnosticSink& sink, model::RetainingWall& wall);

// Appends m points start + j step (j = 1..m) to z; z0 is inserted in front of
// the first appended point above it when z0 differs from start and lies
// strictly between the previous point and that point.
void depth_points(std::vector<double>& z, double start, int m, double step, double z0);

// The diagram points: z(0) = 0, then per layer its sublayer points (doubled,
// below and above the water table, when the table lies strictly inside the
// layer), with z0 inserted. Stores each layer's point count in the layer.
std::vector<double> wall_point_elevations(model::RetainingWall& wall, double z0);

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
WallDiagram gwall(DiagnosticSink& sink, model::RetainingWall& wall, const ZeroPressurePoint& zero,
                  long long words_available);

// The load of the wall members that stand between consecutive diagram points,
// member k (0-based) from point k up to point k + 1: the pressure varies
// linearly along it from the value of the layer above point k to the value of
// the layer at and below point k + 1, both of the member's own layer. Per
// member {X at its lower end, X at its upper end, Y lower, Y upper}; n points
// give n - 1 members.
std::vector<std::array<double, 4>> wall_member_pressures(const WallDiagram& d);

}  // namespace zandor::fem
