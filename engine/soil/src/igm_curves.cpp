#include "zandor/soil/igm_curves.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>
#include <utility>

#include "zandor/common/fortran_format.h"
#include "zandor/common/diagnostics.h"
#include "zandor/common/ties.h"
#include "zandor/soil/rock_charts.h"
#include "single_precision.h"

namespace zandor::soil {
namespace {

using deck::above_tip;
using detail::widened;
constexpr double pi = std::numbers::pi;
constexpr double atmospheric_kpa = 101.3;

// Reduction of the side resistance for a jointed rock mass by Em/Ei, the
// factor alpha_E of O'Neill, Townsend, Hassan, Buller and Chan, "Load
// transfer for drilled shafts in intermediate geomaterials", FHWA-RD-95-172
// (1996): 1.0 at Em/Ei = 1, 0.8 at 0.5, 0.7 at 0.3, 0.55 at 0.1, 0.45 at
// 0.05. Each band takes the table's value at its lower limit, so the factor
// never rises as the rock grows more jointed. The factors are 4-byte values;
// the band limits are compared exactly, so that a ratio typed as 0.3, 0.1 or
// 0.05 falls in the band the limit opens (the 4-byte 0.3 lies above the
// 8-byte 0.3 and would push it one band down).
double joint_reduction(double ratio) {
  if (ratio >= 1.0) return 1.0;
  if (ratio >= 0.5) return widened(0.8f);
  if (ratio >= 0.3) return widened(0.7f);
  if (ratio >= 0.1) return widened(0.55f);
  if (ratio >= 0.05) return widened(0.45f);
  // The most jointed rock keeps the lowest factor of the bands above it.
  return widened(0.3f);
}

}  // namespace

IgmSideCurves igm_side_curves(std::span<const IgmLayer> layers, const IgmShaft& shaft,
                              const IgmTip& tip, const SoilUnitConstants& u) {
  IgmSideCurves r;
  r.layers.resize(layers.size());

  r.socket_length = deck::socket_length(layers, shaft.tip_depth);
  if (auto lines = deck::rock_tip_socket_stop(layers, shaft.tip_depth, tip.model)) {
    r.status = IgmStatus::rock_tip_without_socket;
    r.stop_lines = std::move(*lines);
    return r;
  }
  if (r.socket_length == 0.0) {
    r.status = IgmStatus::no_socket;
    return r;
  }

  // A smooth socket outside the break-point chart: the chart knows nothing
  // there, and the run ends (Zandor_gen refuses the file by the same rule).
  if (auto lines = deck::smooth_socket_chart_stop(layers, shaft.tip_depth, shaft.concrete_slump,
                                                  shaft.concrete_unit_weight, u.to_metres, u.to_kpa, u.to_kn_per_m3)) {
    r.status = IgmStatus::rock_outside_limits;
    r.stop_lines = std::move(*lines);
    return r;
  }

  const double c1 = u.to_metres;
  const double ls = c1 * r.socket_length;
  const double diameter = c1 * shaft.diameter;
  const double ec = u.to_kpa * shaft.concrete_modulus;
  const double gc = u.to_kn_per_m3 * shaft.concrete_unit_weight;
  const double slump_mm = 1000.0 * c1 * shaft.concrete_slump;

  double side_sum = 0.0;     // sum of h fmax, kN/m
  double modulus_sum = 0.0;  // sum of h Em, kN/m
  double top = 0.0;          // model units, for the comparisons with the tip depth
  for (std::size_t i = 0; i < layers.size(); ++i) {
    const IgmLayer& l = layers[i];
    const double bottom = top + l.thickness;
    if (l.axial_model == 4) {
      const double h = c1 * above_tip(top, l.thickness, shaft.tip_depth);
      const double sigma_n = deck::socket_normal_stress(c1 * top, h, slump_mm, gc);
      const double s = sigma_n / atmospheric_kpa;
      const double qu = u.to_kpa * l.qu;
      const double em = u.to_kpa * l.mass_modulus;
      const double qt = u.to_kpa * l.split_tension;
      const bool rough = l.surface_type == 1.0;
      double fmax;
      if (rough)
        fmax = qt > 0.0 ? 0.5 * std::sqrt(qu * qt) : 0.5 * qu;
      else
        fmax = smooth_socket_alpha(qu / 1000.0, s) * qu;
      fmax *= joint_reduction(l.modulus_ratio);
      side_sum += h * fmax;
      modulus_sum += h * em;

      IgmLayerCurve& curve = r.layers[i];
      curve.socket = true;
      curve.limit_side_resistance = fmax / u.to_kpa;
      if (rough) {
        curve.break_point = sigma_n / qu;
      } else {
        curve.break_point =
            check_rock_properties(RockChartKind::smooth_socket_break, qu / atmospheric_kpa, em / sigma_n).value;
      }
    }
    top = bottom;
    // The layers below the tip hold no socket (a layer whose top is the tip
    // among them).
    if (bottom >= shaft.tip_depth - common::length_tolerance(shaft.tip_depth)) break;
  }

  const double fa = side_sum / ls;
  const double ea = modulus_sum / ls;
  const double q = ls / diameter;
  const double sq = std::sqrt(q);
  const double t = std::log10(ec / ea);
  r.omega = widened(1.14f) * sq - widened(0.05f) * (sq - 1.0) * t - widened(0.44f);
  r.gamma = widened(0.37f) * sq - widened(0.15f) * (sq - 1.0) * t + widened(0.13f);
  const auto usable = [](double v) { return std::isfinite(v) && v > 0.0; };
  if (!usable(r.omega) || !usable(r.gamma)) {
    // The fits give a negative, infinite or undefined side stiffness here (a
    // socket far shorter than its diameter, or no concrete modulus).
    r.status = IgmStatus::method_outside_range;
    r.stop_lines = format_lines(
        "(/,' *** ERROR - The rock socket is outside the range of the side',"
        "' resistance method',/,' *** Omega = ',G12.4,'  Gamma = ',G12.4,"
        "'  (both must be positive) ***',/,' *** Socket length = ',G12.4,"
        "'  Diameter = ',G12.4,/)",
        {r.omega, r.gamma, r.socket_length, shaft.diameter});
    return r;
  }
  r.side_factor = fa > 0.0 ? r.omega * ea * c1 / (pi * ls * r.gamma * fa) : 0.0;

  if (tip.model == 4) {
    const double lever = std::max(sq - r.omega, 0.0);
    r.tip_coefficient = 0.0134 * tip.value * q / (q + 1.0) *
                        std::pow(200.0 * lever * (q + 1.0) / (pi * ls * r.gamma), 2.0 / 3.0) *
                        std::pow(c1, 2.0 / 3.0);
  }
  r.status = IgmStatus::ok;
  return r;
}

std::optional<model::SocketSide> igm_socket_side(const IgmSideCurves& curves, int layer) {
  const auto i = static_cast<std::size_t>(layer);
  if (i < curves.layers.size() && curves.layers[i].socket)
    return model::SocketSide{curves.layers[i].limit_side_resistance, curves.layers[i].break_point};
  return std::nullopt;
}

void stop_on_igm_failure(DiagnosticSink& sink, const IgmSideCurves& curves) {
  if (!curves.stops_run()) return;
  // The chart's message has always gone to the screen only.
  const Shown shown = curves.status == IgmStatus::rock_outside_limits ? Shown::screen_only
                                                                      : Shown::screen_and_report;
  sink.stop(curves.stop_lines, shown);
}

double igm_side_tz(double w, double fmax, double side_factor, double break_point) {
  const double x = side_factor * std::abs(w);
  const double b = break_point;
  double t;
  if (b >= 1.0)
    t = fmax * std::min(x, 1.0);
  else if (x <= b)
    t = x * fmax;
  else
    t = fmax * std::min(1.0, b + (x - b) * (1.0 - b) / (1.0 + x - 2.0 * b));
  return w < 0.0 ? -t : t;
}

double igm_tip_qz(double w, double tip_coefficient, double tip_area) {
  if (w <= 0.0) return 0.0;
  // The exponent is the 2/3 of the coefficient's c1^(2/3): a rounded 0.67
  // would leave a factor (length unit)^0.0033 in the force, and the same
  // socket would settle 0.8 % apart in kips and inches and in kN and metres.
  return std::pow(w, 2.0 / 3.0) * tip_coefficient * tip_area;
}

}  // namespace zandor::soil
