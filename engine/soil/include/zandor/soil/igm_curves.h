#pragma once
// Drilled shafts socketed in intermediate geomaterial (soft rock; axial model 4,
// tip model 4) after O'Neill, Townsend, Hassan, Buller and Chan (1996),
// FHWA-RD-95-172: the side curve of each socket layer and the base power law,
// prepared once per run from the rock mass, the shaft concrete and the socket
// geometry (igm_side_curves) and evaluated in the iteration (igm_side_tz,
// igm_tip_qz).
//
// The method works in metres, kPa and kN/m3 (SoilUnitConstants); inputs and
// results are in the model's units. The atmospheric pressure pa is 101.3 kPa.
// Layers are listed from the ground down; depth 0.0 is the top of the first.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "zandor/model/soil_profile.h"
#include "zandor/soil/soil_unit_constants.h"
#include "zandor/deck/rock_charts.h"

namespace zandor {
class DiagnosticSink;
}

namespace zandor::soil {

// What the method reads of a soil layer (its top-row values).
using deck::IgmLayer;

// The shaft and its concrete.
struct IgmShaft {
  double tip_depth = 0.0;           // pile length less the height of the heads above ground
  double diameter = 0.0;            // D at the pile's middle node (igm_diameter_node)
  double concrete_modulus = 0.0;    // E of the shaft section
  double concrete_slump = 0.0;      // PILE S=, model length unit
  double concrete_unit_weight = 0.0;  // PILE M=
};

// The pile tip: its model code (truncated) and tip value 1 (for model 4 the
// mass modulus Em of the rock under the tip).
struct IgmTip {
  int model = 0;
  double value = 0.0;
};

// 0-based pile node whose diameter the method takes: node N/2 (integer
// division) counted from 1, of N nodes per pile.
constexpr int igm_diameter_node(int nodes_per_pile) { return nodes_per_pile / 2 - 1; }

// The side curve of one socket layer.
struct IgmLayerCurve {
  bool socket = false;                // the walk reached this axial-model-4 layer
  double limit_side_resistance = 0.0; // fmax, model stress units
  double break_point = 0.0;           // b of the normalised curve
};

enum class IgmStatus {
  ok,                      // curves, factor and (tip model 4) tip coefficient formed
  no_socket,               // no axial-model-4 layer above the tip: nothing to form
  rock_outside_limits,     // a smooth socket lies outside the break-point chart
  method_outside_range,    // the socket's Omega or Gamma is not a positive number
  rock_tip_without_socket, // tip model 4 with no socket layer above the tip
};

struct IgmSideCurves {
  IgmStatus status = IgmStatus::no_socket;
  std::vector<IgmLayerCurve> layers;     // one per input layer
  double side_factor = 0.0;              // K, per model length unit
  std::optional<double> tip_coefficient; // Cq, replaces tip value 1 (tip model 4)
  double socket_length = 0.0;            // Ls, model length unit
  double omega = 0.0;
  double gamma = 0.0;
  std::vector<std::string> stop_lines;   // the message when the run must stop
  bool stops_run() const {
    return status != IgmStatus::ok && status != IgmStatus::no_socket;
  }
};

// Prepares the socket. Steps:
// 1. Ls = the part above the tip depth of every axial-model-4 layer (the walk
//    ends at the first layer reaching the tip depth). Ls = 0: nothing is formed.
// 2. Each socket layer, its thickness h cut at the tip, middle at depth zm
//    (metres): lateral pressure of the fluid concrete sigma_n = gc zm M
//    (M from the concrete pressure chart), s = sigma_n/pa;
//    fmax = 0.5 sqrt(qu qt) (rough; 0.5 qu without qt) or alpha(qu, s) qu
//    (smooth), reduced by Em/Ei: 1.0 from 1.0 up, 0.8 from 0.5, 0.7 from 0.3,
//    0.55 from 0.1, 0.45 from 0.05 and 0.3 below (O'Neill et al. 1996; the
//    factors below 1.0 4-byte reals); b = sigma_n/qu (rough) or from the break-point chart
//    (smooth). A layer ending exactly at the tip is followed by the next one
//    with h = 0.0.
// 3. fa, Ea: means of fmax and Em over the socket (kPa); q = Ls/D,
//    t = log10(Ec/Ea):
//      Omega = 1.14 sqrt q - 0.05 (sqrt q - 1) t - 0.44,
//      Gamma = 0.37 sqrt q - 0.15 (sqrt q - 1) t + 0.13 (constants 4-byte),
//      K = Omega Ea c1 / (pi Ls Gamma fa)   (0.0 when fa is 0.0: no side shear).
// 4. Tip model 4: Cq = 0.0134 Em q/(q + 1) [200 (sqrt q - Omega)(q + 1) /
//    (pi Ls Gamma)]^(2/3) c1^(2/3), Em the tip's; 0.0 when sqrt q <= Omega (the
//    socket is long enough to carry the load before the base moves).
IgmSideCurves igm_side_curves(std::span<const IgmLayer> layers, const IgmShaft& shaft,
                              const IgmTip& tip, const SoilUnitConstants& u);

// The side curve the nodes of layer `layer` (from 0) take: fmax and b of the
// walk for a socket layer, none for any other layer.
std::optional<model::SocketSide> igm_socket_side(const IgmSideCurves& curves, int layer);

// Ends the run (RunStop, exit status 1) with the stop message of the curves:
// the chart message on the screen only, the others on the screen and in the
// report. Does nothing when the curves do not stop the run.
void stop_on_igm_failure(DiagnosticSink& sink, const IgmSideCurves& curves);

// Unit side resistance of a socket layer at the axial displacement w:
//   x = K |w|;  x <= b: t = x fmax;  x > b: t = fmax min(1, b + (x - b)(1 - b)/(1 + x - 2b)),
// with the sign of w. The two pieces meet at x = b and t never exceeds fmax
// (a break point at or beyond 1 leaves the line at t = fmax).
double igm_side_tz(double w, double fmax, double side_factor, double break_point);

// Base force of a rock socket (tip model 4): Q = w^(2/3) Cq A for a settlement
// w > 0.0, 0.0 otherwise. The exponent is the published 2/3, the one that
// makes Q independent of the unit of length with Cq's c1^(2/3).
double igm_tip_qz(double w, double tip_coefficient, double tip_area);

}  // namespace zandor::soil
