#pragma once
// Design charts of the side resistance of drilled shafts socketed in
// intermediate geomaterial (O'Neill, Townsend, Hassan, Buller and Chan 1996,
// Load Transfer for Drilled Shafts in Intermediate Geomaterials,
// FHWA-RD-95-172): the lateral pressure factor of fluid concrete, the break
// point of the side curve of a smooth socket, and polynomial fits of the side
// resistance factor of a smooth socket.
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zandor::deck {

// A chart tabulated over two ascending lists of breakpoints: x down the rows,
// y across the columns; values row by row (x.size() rows of y.size()).
struct RockChart {
  std::span<const double> x;
  std::span<const double> y;
  std::span<const double> values;
  double at(std::size_t row, std::size_t column) const { return values[row * y.size() + column]; }
};

// Chart 1: pressure factor M of fluid concrete by slump (mm; 125, 175, 225)
// and depth (m; 0, 4, 8, 12). The lateral pressure of the fresh concrete is
// M times its hydrostatic pressure.
const RockChart& concrete_pressure_chart();

// Chart 2: break point b of the normalised side curve of a smooth socket by
// qu/pa (5 to 48) and Em/sigma_n (400 to 4000).
const RockChart& smooth_socket_break_chart();

// y1 + (x - x1)(y2 - y1)/(x2 - x1); x1 != x2.
double rock_table_interpolate(double x1, double x2, double y1, double y2, double x);

struct ChartValue {
  double value = 0.0;
  bool clamped = false;  // x or y lay outside the chart and was moved to its edge
};

// Bilinear interpolation in the chart: linear in y along the two rows that
// bracket x, then linear in x between them. A point outside the chart is
// moved to its nearest edge first, so no lookup reads outside the table.
ChartValue rock_table_index(const RockChart& chart, double x, double y);

// Side resistance factor alpha_n(qu) of a smooth socket for the normalised
// normal stress n = sigma_n/pa = 1 to 7, a sixth-degree polynomial in qu (MPa),
// at most 0.5.
double rock_curve_polynomials(double qu_mpa, int n);

// alpha of a smooth socket at s = sigma_n/pa, linear in s between the curves
// of the whole numbers round it. The curves span s = 1 to 7; s outside is held
// at that range, as the charts hold depth and slump at their edges.
double smooth_socket_alpha(double qu_mpa, double s);

enum class RockChartKind {
  concrete_pressure = 1,    // x slump (mm), y depth (m)
  smooth_socket_break = 2,  // x qu/pa, y Em/sigma_n
};

struct RockPropertyCheck {
  double value = 0.0;
  double x = 0.0;  // x and y as the chart used them
  double y = 0.0;
  std::vector<std::string> stop_lines;  // screen lines of a point outside chart 2
  bool outside_limits() const { return !stop_lines.empty(); }
};

// A chart value with the engine's limits.
// Chart 1: a slump below 125 mm counts as 125; a slump above 225 mm gives
// M = 1.0 at once (y untouched); otherwise a depth beyond 12 m counts as 12.
// Chart 2: a point outside qu/pa 5 to 48 or Em/sigma_n 400 to 4000 by more
// than 2E-4 of the edge (the round-off of the method's kips-and-inches
// factors) gives the stop lines (the run must end: the chart knows nothing
// there); every point takes the value at the nearest edge of the chart.
RockPropertyCheck check_rock_properties(RockChartKind chart, double x, double y);

// A layer of the socket method: its thickness, the axial model code
// (truncated; 4 marks a socket layer), the surface type (1.0 rough,
// anything else smooth), qu, Em, Em/Ei and qt, in the model's units.
struct IgmLayer {
  double thickness = 0.0;
  int axial_model = 0;
  double surface_type = 0.0;
  double qu = 0.0;
  double mass_modulus = 0.0;
  double modulus_ratio = 0.0;
  double split_tension = 0.0;
};

// Part of a layer from depth top to top + h that lies above the tip depth.
double above_tip(double top, double h, double tip_depth);

// The normal stress sigma_n (kPa) of fluid concrete of unit weight `gc`
// (kN/m3) and slump `slump_mm` on a socket layer's wall, from `top_m` (m)
// down over `h_m` (m): the pressure factor of chart 1 at the layer's middle
// (held at the chart's 12 m) times the hydrostatic pressure there.
double socket_normal_stress(double top_m, double h_m, double slump_mm, double gc);

// The socket length Ls in the model's units: the part above the tip depth
// of every layer of axial model 4, the walk from the ground ending at the
// first layer that reaches the tip depth. 0.0 when none lies above the tip.
double socket_length(std::span<const IgmLayer> layers, double tip_depth);

// A rock tip (tip model 4, its first value the rock's mass modulus Em) bears
// by the socket method's base law, whose coefficient comes from the socket
// above it. With no layer of axial model 4 above the tip (none at all, or
// only below it) there is no socket: Em itself would stand for the
// coefficient, and the tip's force, Em A w^(2/3), would change with the unit
// of length. The run stops then with these lines; none otherwise.
std::optional<std::vector<std::string>> rock_tip_socket_stop(std::span<const IgmLayer> layers, double tip_depth,
                                                             int tip_model);

// The socket method walks the layers from the ground to the tip (of depth
// `tip_depth` in the model's units): every smooth socket layer it reaches
// must lie inside chart 2 (qu/pa 5 to 48 and Em/sigma_n 400 to 4000), or
// the run stops with the chart's lines for the first that does not. None
// when no socket layer lies above the tip. `slump` and `unit_weight` are
// the shaft concrete's (PILE S= and M=); `to_metres`, `to_kpa` and
// `to_kn_per_m3` take the model's units to the charts'.
std::optional<std::vector<std::string>> smooth_socket_chart_stop(std::span<const IgmLayer> layers, double tip_depth,
                                                                 double slump, double unit_weight, double to_metres,
                                                                 double to_kpa, double to_kn_per_m3);

}  // namespace zandor::deck
