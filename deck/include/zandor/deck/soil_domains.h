#pragma once
// The values of the SOIL section and of a retaining wall's lines that no
// soil can have, or that the formula they feed cannot take, and the run's
// words for them: the engine stops with them, Zandor_gen's Retrieve refuses
// the file in the same words, Save names them and the forms refuse the same
// values. Each is checked on the value as the file gives it: a sign, a
// ratio or an angle the same in every units option, and a ceiling on each
// dimensional value in the units of the option `units` (the values' units;
// Zandor_gen holds a mixed-form file's in kips and inches).
#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "zandor/common/message.h"
#include "zandor/common/units.h"
#include "zandor/deck/soil_deck.h"
#include "zandor/deck/structure_deck.h"

namespace zandor::deck {

// The models of a soil layer (codes as the run takes them).
struct LayerModels {
  int lateral = 1;
  int axial = 1;
  int torsional = 1;
};

// Value `column` (1 to 19, its place on the layer line; 1 to 9 also on the
// bottom line) of layer `layer` (from 1), at its top or its bottom:
//   1 phi: 0 to below 90 degrees: the sand wedges take tan(45 + phi/2)
//     (infinite at 90) and a negative angle turns the passive wedge into an
//     active one (Kp below Ka, a negative ultimate resistance);
//   2 k, 3 gamma, 4 Cu, 6 e100 or ca, 7 G, 9 tau max: not below 0 (0 is no
//     resistance, a stiffness, weight or strength below 0 moves the pile
//     against its load);
//   3 gamma: above 0 under the p-y curves 1, 2 and 4 to 6, which take the
//     soil's effective weight (sand's wedge and its Kp, the clays' gamma' z
//     in pu): the run stops at a node of no weight;
//   5 e50: not below 0, and above 0 under the clay models 3 to 6 where the
//     row's Cu (`row_cu`) is above 0: their curves are scaled by y50 = e50 b
//     (0 is a rigid-plastic curve, with an infinite first stiffness); a
//     clay of no strength resists nothing whatever its e50;
//   8 nu under the driven-pile t-z (axial model 1): above -1 and at most
//     0.5, the elastic range to the undrained limit; its influence radius
//     rm = 2.5 L (1 - nu) ... of Randolph and Wroth (1978) is 0 at nu = 1,
//     where ln(rm / r0) has no value. Other models do not read it: any
//     finite value.
//   Axial model 4 (intermediate geomaterial, O'Neill et al. 1996): 14 the
//     socket's surface type, 1 rough or 2 smooth (the two side-resistance
//     laws; any other code would be taken as smooth without a word), 15 qu
//     above 0 (a rough socket's break point is sigma_n / qu), 16 the core
//     recovery 0 to 100 per cent, 17 Em above 0, 18 Em/Ei above 0 and at
//     most 1 (the mass is no stiffer than the intact rock), 19 qt not below 0.
// Ceilings, in kips and inches (soil_domains.cpp gives each one's reason):
// k 1000 kip/in3, gamma 500 kN/m3, Cu, ca and tau max 400 MPa, qu and qt
// 4000 MPa, G 400 GPa, Em 1000 GPa, e50 and e100 1.
std::optional<Message> soil_value_stop(int layer, int column, double value, LayerModels models, bool bottom,
                                       double row_cu, UnitsOption units);

// A counted line of the SOIL section (`what`, of layer `layer` from 1, or of
// none for 0) that the file gives as the next section's header, or as a word
// the reader takes for one: nothing past the section is soil input.
inline Message soil_section_ends_stop(const std::string& what, int layer) {
  Message m;
  if (layer > 0) {
    m.fmt("(' *** ERROR - The SOIL section ends before the ',A,' of layer',I4)", {what, layer});
  } else {
    m.fmt("(' *** ERROR - The SOIL section ends before the ',A)", {what});
  }
  return m;
}

// The first of the above on a layer's two lines (`top` 19 values, `bottom` 9).
// Layer `layer` (from 1) stands from `top` down to `bottom` (given, or its
// thickness run on from the layer above): its top above its bottom, as
// every depth search and the equivalent-depth integration step through it.
std::optional<Message> soil_layer_elevations_stop(int layer, double top, double bottom);

// The driven-pile axial model (code 1) of `driven` of the `layers` layers:
// none or all (its side friction and tip follow one pile-driving analysis).
std::optional<Message> driven_pile_layers_stop(int driven, int layers);

std::optional<Message> soil_layer_stop(int layer, std::span<const double> top, std::span<const double> bottom,
                                       LayerModels models, UnitsOption units);

// A user curve of a layer (kind 0 p-y, 1 t-z, 2 T-theta; `bottom` the one
// at the layer's bottom), over the points the run takes: the soil resists
// the displacement, so a resistance has the sign of its displacement (a
// curve signed by X= or Y= gives both sides); a point of the other sign
// pushes the pile along its displacement. Displacements at most 10^4 in
// (rotations 1000 rad), p at most 10^6 kip/in, t and T at most 1000 ksi.
std::optional<Message> soil_curve_stop(int layer, int kind, bool bottom, std::span<const double> x,
                                       std::span<const double> y, UnitsOption units);

// Tip value `column` (1 to 3) under tip model `model`: 1 G not below 0, nu
// above -1 and at most 0.5 (the rigid punch's 4 G r0 / (1 - nu) is
// infinite at 1); 2 the blow count N, 3 Cu and 4 Em not below 0. Ceilings
// as for a layer (G, Cu, Em) and the blow count's 999.9. The whole line
// also holds model 1's failure load above 0 and below 10^7 (kips or kN)
// where G is not 0.
std::optional<Message> tip_value_stop(int column, double value, int model, UnitsOption units);
std::optional<Message> tip_stop(std::span<const double> values, int model, UnitsOption units);

// The q-z curve of tip model 5: resistances not below 0 over the points the
// run takes (up to the first displacement not above 0 after the first), at
// most 10^7 kip; displacements at most 10^4 in.
std::optional<Message> tip_curve_stop(std::span<const double> z, std::span<const double> q, UnitsOption units);

// The k-th SPT record's blow count (from 1): not below 0, at most 999.9.
std::optional<Message> spt_count_stop(int record, double blow_count);

// The count line's C= (KCYC): 0 static, the number of load cycles above 0;
// the stiff-clay curve takes log10 of it.
std::optional<Message> load_cycles_stop(int kcyc);

// A model code the run does not know (any but 1 to `last`, the way
// soil_model_code reads it) of soil layer `layer` (from 1; 0 for the pile
// tip line), `kind` naming the code ("lateral", "axial", "torsional",
// "Pile tip").
std::optional<Message> soil_model_code_stop(double value, int last, const std::string& kind, int layer);

// The count line's S=: the number of SPT records, 0 or more (a count below
// 0 would drop the records' lines without a word).
std::optional<Message> spt_records_stop(int records);

// The first of the above over a whole SOIL section as written (its model
// codes taken as the run takes them; a code the run stops on is not
// checked here).
std::optional<Message> soil_deck_stop(const SoilDeck& soil, UnitsOption units);

// ---- The retaining wall's lines ------------------------------------------

// One backfill layer as its line gives it.
struct WallLayerValues {
  double thickness = 0.0;
  double cohesion = 0.0;
  double phi = 0.0;
  double delta = 0.0;
  double gamma = 0.0;
  double gamma_sat = 0.0;
};

// The wall's values as its lines give them (O=, the surcharge S=, the
// geometry line and the layers from the cap up).
struct WallValues {
  int option = 1;     // 1 at rest, 2 Coulomb active
  int surcharge = 0;  // 0 none, 1 uniform, 2 line load, 3 strip
  double slope = 0.0;
  double water_height = 0.0;
  double water_weight = 0.0;
  std::array<double, 3> q{};
  std::vector<WallLayerValues> layers;
};

// The values of the wall's lines as the run takes them (an absent key 0,
// O= 1), in the file's units.
WallValues wall_values_of(const RetainingWallLines& lines);

// The wall's values outside their domains, the first found:
//   S= (ground slope) above -90 and below 90 degrees: the pressure takes
//     sin S, so 390 would be read as 30 and -90 as no ground at all;
//   G= (water) not below 0; Q=: the surcharge not below 0, the line load's
//     or strip's distance not below 0 (behind the wall) and the strip's
//     width not below 0;
//   each layer's cohesion not below 0, friction angle 0 to below 90 (K0 =
//     1 - sin phi vanishes at 90), wall friction above -90 and below 90,
//     unit weights not below 0, and where the water table stands above the
//     layer's foot a saturated weight no less than the water's (a buoyant
//     weight below 0 would pull the wall into the backfill).
// Ceilings: unit weights (water's too) 500 kN/m3, cohesion and a uniform or
// strip surcharge 400 MPa, a line surcharge below 1000 kip/in.
std::optional<Message> wall_values_stop(const WallValues& wall, UnitsOption units);
// Its two parts: the geometry line's values, and layer `layer` (from 1)
// whose foot stands `lower` above the cap, under a table `water_height`
// above the cap of water of unit weight `water_weight`, in a wall of
// height `wall_height` (the layers' thicknesses summed): a table that ties
// with the layer's foot (common::lengths_tie) leaves the layer dry.
std::optional<Message> wall_geometry_stop(const WallValues& wall, UnitsOption units);
std::optional<Message> wall_layer_stop(int layer, const WallLayerValues& values, double lower, double water_height,
                                       double water_weight, UnitsOption units, double wall_height);

// The run's words where backfill layer `layer` (from 1, from the cap up)
// has no earth-pressure coefficient for the wall's back angle `a`, ground
// slope `s` and its friction angles `phi` and `delta` (degrees): Coulomb's
// wedge finds no equilibrium (a negative root, no wedge sliding on the
// back) or the at-rest coefficient falls below 0.
Message earth_pressure_undefined_words(int layer, double a, double s, double phi, double delta);

// What the run warns of and takes: a ground slope steeper than the top
// layer's friction angle at rest (the at-rest factor 1 + sin S is given
// for slopes up to phi).
std::vector<Message> wall_values_warnings(const WallValues& wall);

// The wall's O=, its soil pressure option: 1 at rest, 2 Coulomb's active.
std::optional<Message> wall_pressure_option_stop(int option);

// The wall's S=, its surcharge: 0 none, 1 uniform, 2 a line load, 3 a strip.
std::optional<Message> wall_surcharge_option_stop(int option);

// The wall's A=, its back measured from the horizontal in degrees: given,
// above 0 and below 180; left out, only where the angle acts on nothing
// (`absent_stands`, a vertical back then).
std::optional<Message> wall_back_angle_stop(bool given, double a, bool absent_stands);

// A backfill layer's T= (`layer` from 1), in the lengths the run takes:
// a layer of no height gives wall members of no length.
std::optional<Message> wall_layer_thickness_stop(int layer, double thickness);

// A backfill layer's sublayers S= as the run carries them: at most
// `most_wall_sublayers` (each is a node of the stem).
inline constexpr int most_wall_sublayers = 1000;
std::optional<Message> wall_sublayers_stop(int layer, int sublayers);

// The wall's L=, the count of soil layers behind it: 1 to
// `most_wall_layers` (each is a layer line the run reads).
inline constexpr int most_wall_layers = 60;
std::optional<Message> wall_layer_count_stop(int layers);

// The structure line's H= against the layers' thicknesses summed (both in
// the file's lengths): the stem is built to its layers, so the two must
// agree (to 1 part in 10^4, the rounding of layer thicknesses written to
// five digits).
std::optional<Message> wall_height_stop(double structure_height, double layers_height);

// The heights of the nodes of a pile's axis below its head as the run lays
// them out: `nodes` nodes (at least 3), the head at 0; with the heads
// `free_height` above the ground (above 0) the first element spans the free
// height and the others share the rest of the `length` along the axis;
// otherwise all share it. `batter` is the pile's (X, Y) run per 12 of rise.
std::vector<double> pile_node_heights(int nodes, double length, double free_height, std::array<double, 2> batter);

// Every soil node of a pile must lie in a layer: a node (of heights
// `node_z` below the head, the heads `free_height` above the ground) deeper
// than the layers' thicknesses reach, past a tolerance of 1e-9 of the pile's
// depth, has no soil values. The first soil node (the head, or the node at
// the ground under heads standing free) takes the first layer's top values
// wherever it is.
std::optional<Message> layers_depth_stop(std::span<const double> node_z, double free_height,
                                         std::span<const double> thicknesses);

}  // namespace zandor::deck
