#pragma once
// Earth and water pressure on a retaining wall: the wall's backfill input, the
// earth-pressure coefficients, the zero-pressure point of a cohesive top layer
// and the pressure diagram along the wall height that loads the wall members.
//
// Elevations z are measured upward from the pile cap (the wall base, z = 0).
// Layers are held bottom first; layer k spans [lower, upper]. Angles of the wall
// input are degrees. Lengths, unit weights and pressures are in the run's
// internal units (units option 3 input is converted on reading: lengths x 12,
// unit weights / 1728000, pressures / 144000, line loads / 12000).
#include <span>
#include <vector>

#include "zandor/driver/run_blocks.h"

namespace zandor {
class DiagnosticSink;
class FreeFormatReader;
}  // namespace zandor

namespace zandor::fem {

// O= of the first wall line. The report labels the options "1=Passive,2=Active";
// option 1 uses the at-rest coefficient (1 - sin phi) / (1 + sin beta), option 2
// Coulomb's active coefficient.
enum class EarthPressureOption : int { at_rest = 1, coulomb_active = 2 };

// S= of the first wall line.
enum class SurchargeKind : int { none = 0, uniform = 1, line_load = 2, strip = 3 };

inline constexpr int max_wall_layers = 60;
// Elements of one backfill layer; far beyond any wall model, low enough that
// the wall points of every layer fit in memory.
inline constexpr int max_wall_sublayers = 1000;

// One backfill layer (one entry of the wall's soil layer table).
struct WallLayer {
  double upper = 0.0;      // upper elevation
  double lower = 0.0;      // lower elevation
  double sublayers = 1.0;  // m, held as a real; raised by 1 for some cohesive top layers
  double cohesion = 0.0;   // c
  double phi = 0.0;        // friction angle, degrees
  double delta = 0.0;      // soil-wall friction angle, degrees
  double gamma = 0.0;      // unit weight
  double gamma_sat = 0.0;  // saturated unit weight
  int points = 0;          // diagram points of the layer, its two ends included
};

// The retaining-wall input that follows the structure line and the member
// property groups.
struct RetainingWall {
  EarthPressureOption option = EarthPressureOption::at_rest;
  SurchargeKind surcharge = SurchargeKind::none;
  double wall_angle = 0.0;    // A: back of the wall from horizontal, degrees
  double slope_angle = 0.0;   // S: ground slope behind the wall, degrees
  double water_height = 0.0;  // H: water table above the pile cap
  double water_weight = 0.0;  // G: unit weight of water
  double q = 0.0;             // surcharge magnitude (pressure, or line load per length)
  double x = 0.0;             // horizontal distance of the line load or of the strip's start
  double w = 0.0;             // strip width
  std::vector<WallLayer> layers;     // bottom layer first, 1..60 of them
  std::vector<double> load_factors;  // per load case, sign reversed as stored

  double top() const { return layers.empty() ? 0.0 : layers.back().upper; }
};

// Reads the wall lines: the option line, the wall line, one line per layer and,
// when nload > 0, the line of per-case load factors (L=). The reader stands
// where the member property groups end. A layer count outside 1..60 or an
// option code out of range stops the run.
RetainingWall read_retaining_wall(FreeFormatReader& reader, DiagnosticSink& sink,
                                  driver::UnitsOption units, int nload);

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
                                                double delta, EarthPressureOption option,
                                                SurchargeKind surcharge);

// The elevation z0 where the lateral pressure of a cohesive layer becomes zero
// and the pressure p0 at the bottom of its dry part (tension-crack depth
// 2c / (gamma sqrt K) below the top for a dry layer without surcharge).
struct ZeroPressurePoint {
  double z0 = 0.0;
  double p0 = 0.0;
};
// For layer `k` (0-based, the top layer in practice). Stops the run when the
// coefficients are undefined for the layer's angles.
ZeroPressurePoint wall_layer_pressure(DiagnosticSink& sink, const RetainingWall& wall, std::size_t k);

// Settles the zero-pressure point of the wall: the top of the wall, or, for a
// cohesive top layer under option 2, the point from `wall_layer_pressure`; in
// that case the top layer gets an extra diagram point when z0 lies inside it
// and one more sublayer otherwise (stored in the layer).
ZeroPressurePoint prepare_wall_layers(DiagnosticSink& sink, RetainingWall& wall);

// Appends m points start + j step (j = 1..m) to z; z0 is inserted in front of
// the first appended point above it when z0 differs from start and lies
// strictly between the previous point and that point.
void depth_points(std::vector<double>& z, double start, int m, double step, double z0);

// The diagram points: z(0) = 0, then per layer its sublayer points (doubled,
// below and above the water table, when the table lies strictly inside the
// layer), with z0 inserted. Stores each layer's point count in the layer.
std::vector<double> wall_point_elevations(RetainingWall& wall, double z0);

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
WallDiagram gwall(DiagnosticSink& sink, RetainingWall& wall, const ZeroPressurePoint& zero,
                  long long words_available);

}  // namespace zandor::fem
