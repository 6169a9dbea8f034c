#pragma once
// Design charts of the side resistance of drilled shafts socketed in
// intermediate geomaterial (O'Neill, Townsend, Hassan, Buller and Chan 1996,
// Load Transfer for Drilled Shafts in Intermediate Geomaterials,
// FHWA-RD-95-172): the lateral pressure factor of fluid concrete, the break
// point of the side curve of a smooth socket, and polynomial fits of the side
// resistance factor of a smooth socket.
#include <span>
#include <string>
#include <vector>

namespace zandor::soil {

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
// Chart 2: a point outside qu/pa 5 to 48 or Em/sigma_n 400 to 4000 gives the
// stop lines (the run must end: the chart knows nothing there) and the value
// at the nearest edge of the chart.
RockPropertyCheck check_rock_properties(RockChartKind chart, double x, double y);

}  // namespace zandor::soil
