/*
 * Reads the retaining wall's control, geometry, layer and load-factor lines into input values in
 * the user's units, stopping the run on any value the deck's checks refuse, then turns that input
 * into analysis units. retaining_wall comes first and wall_in_analysis_units works on its result,
 * scaling English mixed values and building each layer's elevations from zero upward in layer
 * order. HeldValues echoes each card and value as it is taken, so the reading follows the deck's
 * line order.
 */
#include "zandor/driver/retaining_wall_input.h"

#include <array>
#include <span>
#include <string>
#include <vector>

#include "zandor/common/fortran_format.h"
#include "zandor/common/diagnostics.h"
#include "zandor/driver/case_values.h"
#include "zandor/deck/group_line_carry.h"
#include "zandor/deck/soil_domains.h"
#include "zandor/driver/held_values.h"
#include "zandor/generation/earth_pressure.h"
#include "zandor/generation/wall_stem.h"
#include "zandor/model/unit_factors.h"

namespace zandor::driver {

namespace {

using model::EarthPressureOption;
using model::max_wall_layers;
// The deck's limits and the model's must stay equal; the build fails if either changes alone.
static_assert(deck::most_wall_layers == max_wall_layers);
using model::max_wall_sublayers;
static_assert(deck::most_wall_sublayers == max_wall_sublayers);
using model::RetainingWall;
using model::RetainingWallInput;
using model::SurchargeKind;
using model::UnitsOption;

using model::unit::feet_to_inches;
using model::unit::pcf_per_kci;
using model::unit::plf_per_kpi;
using model::unit::psf_per_ksi;

// A refused code stops the run through the sink; otherwise it is cast straight to the option.
EarthPressureOption checked_pressure_option(DiagnosticSink& sink, int code) {
  if (const auto stop = deck::wall_pressure_option_stop(code)) stop->stop(sink);
  return static_cast<EarthPressureOption>(code);
}

SurchargeKind checked_surcharge(DiagnosticSink& sink, int code) {
  if (const auto stop = deck::wall_surcharge_option_stop(code)) stop->stop(sink);
  return static_cast<SurchargeKind>(code);
}

// A= as the run takes it: a back between 0 and 180 degrees from the
// horizontal; absent, a vertical back where the angle acts on nothing.
double back_angle(DiagnosticSink& sink, bool given, double typed, const RetainingWallInput& wall) {
  // Depends on the option and water values, so these must already be set in the wall before this
  // call.
  const bool acts = generation::wall_back_angle_acts(wall.option, wall.water_height, wall.water_weight);
  const std::optional<double> vertical = generation::absent_wall_back_angle(acts);
  if (const auto stop = deck::wall_back_angle_stop(given, typed, vertical.has_value())) stop->stop(sink);
  return given ? typed : *vertical;
}

}  // namespace

RetainingWallInput retaining_wall(const deck::RetainingWallLines& lines, ReaderEcho& echo, DiagnosticSink& sink,
                                  model::UnitsOption units, int nload, int given) {
  const HeldValues take(echo);
  RetainingWallInput wall;

  take.card(lines.control.card);
  // Defaults when absent: option 1, no surcharge (0) and one layer.
  const int option = take(lines.control.o, 1);
  const int surcharge = take(lines.control.s, 0);
  const int layer_count = take(lines.control.l, 1);
  wall.option = checked_pressure_option(sink, option);
  wall.surcharge = checked_surcharge(sink, surcharge);
  // Checked before the count sizes the layer list below.
  if (const auto stop = deck::wall_layer_count_stop(layer_count)) stop->stop(sink);

  const deck::WallGeometryLine& g = lines.geometry;
  take.card(g.card);
  const double typed_angle = take(g.a, 0.0);
  wall.slope_angle = take(g.s, 0.0);
  wall.water_height = take(g.h, 0.0);
  wall.water_weight = take(g.g, 0.0);
  // The Q= reals are the surcharge value and two lengths, x and w; the array starts at zero, so
  // any not read stay 0.
  std::array<double, 3> q{0.0, 0.0, 0.0};
  take.reals(g.q, q);
  wall.q = q[0];
  wall.x = q[1];
  wall.w = q[2];
  // Called only after option, water height and water weight are set, which decide whether the
  // angle acts.
  wall.wall_angle = back_angle(sink, g.a.given(), typed_angle, wall);

  wall.layers.resize(static_cast<std::size_t>(layer_count));
  // The subdivision is handed to each layer's reading as the previous value, starting from 1.
  int sublayers = 1;
  for (auto& layer : wall.layers) {
    // The layer's place in the vector picks its line, so lines must hold at least layer_count
    // layer entries.
    const deck::WallLayerLine& line = lines.layers[static_cast<std::size_t>(&layer - wall.layers.data())];
    take.card(line.card);
    layer.thickness = take(line.t, 0.0);
    std::array<double, 3> p{0.0, 0.0, 0.0};
    std::array<double, 2> weights{0.0, 0.0};
    // The S= key is read without take, so its messages are echoed here.
    deck::replay(line.s.messages, echo);
    sublayers = deck::wall_layer_sublayers(line.s, sublayers);
    take.reals(line.p, p);
    take.reals(line.g, weights);
    // One-based layer number, as the messages give it.
    const int k = static_cast<int>(&layer - wall.layers.data()) + 1;
    // Checked before any wall point is generated: a layer of no height gives
    // zero-length wall members, and an absurd subdivision would exhaust memory
    // before the node storage is checked. The message gives the thickness in
    // the lengths the run takes.
    const double t = model::unit::input_length_in_analysis_units(layer.thickness, units);
    if (const auto stop = deck::wall_layer_thickness_stop(k, t)) stop->stop(sink);
    if (const auto stop = deck::wall_sublayers_stop(k, sublayers)) stop->stop(sink);
    layer.sublayers = sublayers;
    layer.cohesion = p[0];
    layer.phi = p[1];
    layer.delta = p[2];
    layer.gamma = weights[0];
    layer.gamma_sat = weights[1];
  }

  if (const auto domain = deck::wall_values_stop(deck::wall_values_of(lines), units)) domain->stop(sink);

  if (nload > 0) {
    // Without an L= line an empty CaseValuesLine is read.
    static const deck::CaseValuesLine none;
    wall.load_factors = case_values(lines.factors ? *lines.factors : none, echo, sink, "Retaining wall L= value",
                                    nload, given);
    // Factors are stored negated: an L= value of 1.5 is kept as -1.5.
    for (double& f : wall.load_factors) f = -f;
  }
  return wall;
}

RetainingWall wall_in_analysis_units(const RetainingWallInput& given, model::UnitsOption units) {
  // Only english_mixed scales these values here; layer thicknesses are converted for every option.
  const bool mixed = units == model::UnitsOption::english_mixed;
  RetainingWall wall;
  wall.option = given.option;
  wall.surcharge = given.surcharge;
  wall.wall_angle = given.wall_angle;
  wall.slope_angle = given.slope_angle;
  wall.water_height = given.water_height;
  wall.water_weight = given.water_weight;
  wall.q = given.q;
  wall.x = given.x;
  wall.w = given.w;
  if (mixed) {
    wall.water_height *= feet_to_inches;
    wall.water_weight /= pcf_per_kci;
    switch (wall.surcharge) {
      case SurchargeKind::none:
        break;
      case SurchargeKind::uniform:
        wall.q /= psf_per_ksi;
        break;
      // A line load is per length, so it takes the per-length factor, not the per-area one.
      case SurchargeKind::line_load:
        wall.q /= plf_per_kpi;
        wall.x *= feet_to_inches;
        break;
      case SurchargeKind::strip:
        wall.q /= psf_per_ksi;
        wall.x *= feet_to_inches;
        wall.w *= feet_to_inches;
        break;
    }
  }
  wall.layers.resize(given.layers.size());
  // With thicknesses of 60 and 120 in analysis units, the layers span 0 to 60 and 60 to 180.
  double elevation = 0.0;
  for (std::size_t k = 0; k < given.layers.size(); ++k) {
    const model::WallLayerInput& in = given.layers[k];
    model::WallLayer& layer = wall.layers[k];
    // The elevations are summed from the thicknesses already in the run's
    // units, so that every elevation keeps its last bit in each option.
    const double t = model::unit::input_length_in_analysis_units(in.thickness, units);
    layer.lower = elevation;
    layer.upper = elevation + t;
    elevation = layer.upper;
    layer.sublayers = in.sublayers;
    layer.cohesion = mixed ? in.cohesion / psf_per_ksi : in.cohesion;
    // Angles need no unit change.
    layer.phi = in.phi;
    layer.delta = in.delta;
    layer.gamma = mixed ? in.gamma / pcf_per_kci : in.gamma;
    layer.gamma_sat = mixed ? in.gamma_sat / pcf_per_kci : in.gamma_sat;
  }
  // Set from the layers' elevations, so it must follow the loop above.
  wall.water_height = generation::wall_water_table(wall.layers, wall.water_height);
  // Already negated when read.
  wall.load_factors = given.load_factors;
  return wall;
}

}  // namespace zandor::driver
