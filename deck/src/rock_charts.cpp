#include "zandor/deck/rock_charts.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>

#include "zandor/common/fortran_format.h"
#include "zandor/common/ties.h"

namespace zandor::deck {
namespace {

constexpr std::array<double, 3> slump_mm{125.0, 175.0, 225.0};
constexpr std::array<double, 4> depth_m{0.0, 4.0, 8.0, 12.0};
constexpr std::array<double, 12> pressure_factor{
    1.0, 0.5,  0.44, 0.35,  //
    1.0, 0.95, 0.75, 0.65,  //
    1.0, 1.0,  1.0,  0.91,
};

constexpr std::array<double, 6> strength_ratio{5.0, 12.5, 24.0, 28.0, 36.0, 48.0};
constexpr std::array<double, 8> modulus_ratio{400.0,  500.0,  600.0,  1000.0,
                                              1500.0, 2000.0, 3000.0, 4000.0};
constexpr std::array<double, 48> break_point{
    0.5,  0.5,  0.5,  0.46, 0.42, 0.41, 0.40, 0.40,  //
    0.5,  0.48, 0.45, 0.40, 0.36, 0.29, 0.26, 0.24,  //
    0.47, 0.42, 0.37, 0.29, 0.25, 0.14, 0.07, 0.0,   //
    0.46, 0.40, 0.34, 0.25, 0.22, 0.11, 0.0,  0.0,   //
    0.43, 0.36, 0.29, 0.18, 0.15, 0.04, 0.0,  0.0,   //
    0.40, 0.30, 0.21, 0.08, 0.05, 0.02, 0.0,  0.0,
};

// alpha_n(qu) coefficients c6 .. c0, n = 1 to 7.
constexpr double alpha_fits[7][7] = {
    {0.0003757, -0.0067705, 0.048853, -0.18071, 0.36755, -0.42389, 0.3398},
    {0.0004556, -0.0083601, 0.062229, -0.24242, 0.53309, -0.67399, 0.55911},
    {0.0008385, -0.015364, 0.11371, -0.43651, 0.93023, -1.1086, 0.81552},
    {0.001061, -0.019353, 0.1423, -0.54245, 1.1521, -1.3802, 1.0081},
    {0.0004753, -0.0090159, 0.070791, -0.29872, 0.73509, -1.0744, 0.98781},
    {-0.0003329, 0.0048442, -0.022272, 0.0091113, 0.22149, -0.69554, 0.93503},
    {0.0000237, -0.0016215, 0.024277, -0.16059, 0.55401, -1.0408, 1.1005},
};

// Index i of the interval [b[i], b[i+1]] holding v (the first such), for v
// inside [b.front(), b.back()].
std::size_t interval(std::span<const double> b, double v) {
  std::size_t i = 0;
  while (i + 2 < b.size() && !(b[i] <= v && v <= b[i + 1])) ++i;
  return i;
}

}  // namespace

const RockChart& concrete_pressure_chart() {
  static const RockChart chart{slump_mm, depth_m, pressure_factor};
  return chart;
}

const RockChart& smooth_socket_break_chart() {
  static const RockChart chart{strength_ratio, modulus_ratio, break_point};
  return chart;
}

double rock_table_interpolate(double x1, double x2, double y1, double y2, double x) {
  return y1 + (x - x1) * (y2 - y1) / (x2 - x1);
}

ChartValue rock_table_index(const RockChart& chart, double x, double y) {
  assert(chart.x.size() >= 2 && chart.y.size() >= 2);
  ChartValue r;
  const double xc = std::clamp(x, chart.x.front(), chart.x.back());
  const double yc = std::clamp(y, chart.y.front(), chart.y.back());
  r.clamped = xc != x || yc != y;
  const std::size_t i = interval(chart.x, xc);
  const std::size_t j = interval(chart.y, yc);
  const double lower = rock_table_interpolate(chart.y[j], chart.y[j + 1], chart.at(i, j),
                                              chart.at(i, j + 1), yc);
  const double upper = rock_table_interpolate(chart.y[j], chart.y[j + 1], chart.at(i + 1, j),
                                              chart.at(i + 1, j + 1), yc);
  r.value = rock_table_interpolate(chart.x[i], chart.x[i + 1], lower, upper, xc);
  return r;
}

double rock_curve_polynomials(double qu_mpa, int n) {
  assert(n >= 1 && n <= 7);
  double alpha = 0.0;
  for (double c : alpha_fits[n - 1]) alpha = alpha * qu_mpa + c;
  return std::min(alpha, 0.5);
}

double smooth_socket_alpha(double qu_mpa, double s) {
  const double held = std::clamp(s, 1.0, 7.0);
  const int m = static_cast<int>(held);
  if (m >= 7) return rock_curve_polynomials(qu_mpa, 7);
  return rock_table_interpolate(m, m + 1, rock_curve_polynomials(qu_mpa, m),
                                rock_curve_polynomials(qu_mpa, m + 1), held);
}

RockPropertyCheck check_rock_properties(RockChartKind chart, double x, double y) {
  RockPropertyCheck r;
  r.x = x;
  r.y = y;
  if (chart == RockChartKind::concrete_pressure) {
    if (r.x < 125.0) {
      r.x = 125.0;
    } else if (r.x > 225.0) {
      r.value = 1.0;
      return r;
    }
    r.y = std::min(r.y, 12.0);
    r.value = rock_table_index(concrete_pressure_chart(), r.x, r.y).value;
    return r;
  }
  // A ratio on an edge of the chart is on it in every units option: the
  // kips-and-inches factors the method states (6894.0 kPa per ksi, 271430
  // kN/m^3 per kip/in^3) lie up to 1.1E-4 below the exact ones, so a qu of
  // 506.5 kPa typed in ksi gives qu/pa = 4.9995. A ratio outside by less
  // than this share is read at the edge (the chart is flat to it).
  constexpr double edge_share = 2.0E-4;
  const bool x_low = x < 5.0 * (1.0 - edge_share);
  const bool x_high = x > 48.0 * (1.0 + edge_share);
  const bool y_low = y < 400.0 * (1.0 - edge_share);
  const bool y_high = y > 4000.0 * (1.0 + edge_share);
  if (x_low || x_high || y_low || y_high) {
    auto add = [&](std::string_view layout, double v) {
      for (auto& line : format_lines(layout, {v})) r.stop_lines.push_back(std::move(line));
    };
    // The ratios with the digits that show them on the far side of the edge.
    r.stop_lines.push_back(" *** ERROR - Rock Properties are outside limits!");
    if (x_low) add("(' *** qu/atmospheric pressure = ',F0.4,' < 5.0 ***')", x);
    if (x_high) add("(' *** qu/atmospheric pressure = ',F0.4,' > 48.0 ***')", x);
    if (y_low) add("(' *** Em/Sign = ',F0.2,' < 400.0 ***')", y);
    if (y_high) add("(' *** Em/Sign = ',F0.2,' > 4000.0 ***')", y);
  }
  r.value = rock_table_index(smooth_socket_break_chart(), x, y).value;
  return r;
}

double above_tip(double top, double h, double tip_depth) {
  // A tip summed onto a layer's top or bottom is on it: no sliver of socket
  // (a length of 1E-15 stops the side method) and no sliver short of it.
  const double tolerance = common::length_tolerance(tip_depth);
  const double above = tip_depth - top;
  if (above <= tolerance) return 0.0;
  if (above >= h - tolerance) return h;
  return above;
}

double socket_normal_stress(double top_m, double h_m, double slump_mm, double gc) {
  const RockPropertyCheck pressure = check_rock_properties(RockChartKind::concrete_pressure, slump_mm, top_m + 0.5 * h_m);
  const double zm = pressure.y;  // held at the chart's depth when it was read
  return gc * zm * pressure.value;
}

double socket_length(std::span<const IgmLayer> layers, double tip_depth) {
  double length = 0.0;
  double depth = 0.0;
  for (const IgmLayer& l : layers) {
    if (l.axial_model == 4) length += above_tip(depth, l.thickness, tip_depth);
    depth += l.thickness;
    if (depth >= tip_depth - common::length_tolerance(tip_depth)) break;
  }
  return length;
}

std::optional<std::vector<std::string>> rock_tip_socket_stop(std::span<const IgmLayer> layers, double tip_depth,
                                                             int tip_model) {
  if (tip_model != 4 || socket_length(layers, tip_depth) > 0.0) return std::nullopt;
  return std::vector<std::string>{
      "",
      " *** ERROR - Pile tip model 4 (rock or intermediate geomaterial) needs",
      " a layer of axial model 4 above the pile tip; there is none ***",
      "",
  };
}

std::optional<std::vector<std::string>> smooth_socket_chart_stop(std::span<const IgmLayer> layers, double tip_depth,
                                                                 double slump, double unit_weight, double to_metres,
                                                                 double to_kpa, double to_kn_per_m3) {
  if (socket_length(layers, tip_depth) == 0.0) return std::nullopt;
  constexpr double atmospheric_kpa = 101.3;
  const double c1 = to_metres;
  const double gc = to_kn_per_m3 * unit_weight;
  const double slump_mm = 1000.0 * c1 * slump;
  double top = 0.0;
  for (const IgmLayer& l : layers) {
    const double bottom = top + l.thickness;
    if (l.axial_model == 4 && l.surface_type != 1.0) {
      const double h = c1 * above_tip(top, l.thickness, tip_depth);
      const double sigma_n = socket_normal_stress(c1 * top, h, slump_mm, gc);
      const RockPropertyCheck chart = check_rock_properties(
          RockChartKind::smooth_socket_break, to_kpa * l.qu / atmospheric_kpa, to_kpa * l.mass_modulus / sigma_n);
      if (chart.outside_limits()) return chart.stop_lines;
    }
    top = bottom;
    // The layers below the tip hold no socket (a layer whose top is the tip
    // among them).
    if (bottom >= tip_depth - common::length_tolerance(tip_depth)) break;
  }
  return std::nullopt;
}

}  // namespace zandor::deck
