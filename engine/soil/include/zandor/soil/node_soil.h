#pragma once
// The soil values at the pile nodes: the vertical effective stress at a depth,
// the node soil table with the soil under an embedded cap, the value of a
// per-segment pile property at a node, and the equivalent-depth correction of
// the p-y curves in layered soil.
#include <optional>
#include <span>
#include <vector>

#include "zandor/common/diagnostics.h"
#include "zandor/soil/igm_curves.h"
#include "zandor/soil/soil_layers.h"

namespace zandor::soil {

struct Overburden {
  double stress = 0.0;       // vertical effective stress
  std::optional<int> layer;  // the layer holding the depth; none below the last layer
};

// Vertical effective stress at depth d: the total weight of the layers above
// (their top unit weights) less the pore pressure below the water level of the
// layer found (a T= level above the layer top varies linearly from the B=
// level at the layer top to the T= level at its bottom), plus the weight of
// water standing above the ground. Below the last layer: the full weight of
// all layers and no layer. A depth within `tolerance` below an interface is
// taken in the layer above it.
Overburden find_layer_and_overburden(const SoilLayerTable& table, double d, double water, double tolerance = 0.0);

struct NodeSoilInput {
  std::span<const double> node_z;  // z of the first pile's nodes, from the head down
  double heads_above_ground = 0.0;  // Z, negative for an embedded cap
  double water = 0.0;               // unit weight of water
  bool cap_group = false;           // more than one pile in X and in Y
  // The socket curves of the intermediate-geomaterial layers, when formed:
  // the nodes of a socket layer carry its side curve (NodeSoil::socket).
  const IgmSideCurves* igm = nullptr;
};

struct NodeSoilResult {
  NodeSoilTable nodes;
  std::optional<CapBaseSoil> cap;  // an embedded cap of a group, when a layer holds its base
};

// The soil values at every node (depth d = z - Z): a head above the ground has
// none; the first soil node takes the first layer's top values; every other
// node the values of the layer that holds it, interpolated linearly, with a node
// on an interface in the upper layer. Every soil node also takes its layer's
// models, surface type and qu, and the socket's side curve in a socket layer.
// Stops the run (" *** ERROR - LAYERS NOT DEEP ENOUGH FOR PILES") when a node
// lies below the last layer.
NodeSoilResult build_node_soil_table(const SoilLayerTable& table, const NodeSoilInput& in, DiagnosticSink& sink);

// What the intermediate-geomaterial set-up reads of the layers and the tip.
std::vector<IgmLayer> igm_layers(const SoilLayerTable& table);
IgmTip igm_tip(const SoilLayerTable& table);

// Value at node n (0 = head) of a per-segment pile property: the segment value
// at the ends, the length-weighted mean of the segments of the two elements
// meeting at an inner node. element_segments holds per element its segment
// number from 1 (as the pile data stores it); values and lengths are per
// segment.
double pile_node_property(int node, std::span<const double> values, std::span<const int> element_segments,
                          std::span<const double> segment_lengths);

// What the clay reference depth needs besides the node table.
struct ClayDepthInput {
  std::span<const double> node_z;  // z of the first pile's nodes
  double heads_above_ground = 0.0;
  double pile_length = 0.0;
  double width = 0.0;
  double ei = 0.0;  // E (I2 + I3) / 2 of the section
  double length_unit_in_inches = 1.0;  // the run's length unit
};

// Reference depth xc of the integrated clay model: fixed point of
// x = 3 (EI / (Es sqrt b))^0.286, Es the mean soil modulus (100 c for clays,
// k d for sands) of the nodes down to x, at most the embedded length. Where
// the soil carries no modulus the whole embedded length is returned. The
// exponent is 2/7 rounded, so the formula is evaluated in inches (EI / (Es
// sqrt b) in in^3.5) and its x taken back to the run's length unit.
double clay_critical_depth(const NodeSoilTable& nodes, const ClayDepthInput& in);

struct LayerLimitInput {
  double width = 0.0;
  int kcyc = 0;
  double water = 0.0;
  double xc = 0.0;  // clay reference depth (integrated clay) at this width
};

// Limit lateral resistance of a layer at depth z from its values at fraction f
// of its thickness, its overburden the vertical effective stress `stress` at
// z (py_unit_weight). None for a user p-y curve.
std::optional<double> layer_limit_resistance(const SoilLayer& layer, double z, double f, double stress,
                                             const LayerLimitInput& in);

struct LayerCheckInput {
  std::span<const double> node_z;
  std::span<const double> node_width;  // pile width at each node
  double heads_above_ground = 0.0;
  double pile_length = 0.0;
  double ei = 0.0;
  int kcyc = 0;
  double water = 0.0;
  double length_unit_in_inches = 1.0;  // the run's length unit (clay reference depth)
};

// Equivalent depths of layered soil (Georgiadis 1983): each layer's lateral
// resistance starts as if the layers above were made of it. The limit
// resistance of the layers above is integrated (trapezoidal rule, 20 steps
// per layer) and the equivalent depth of the next layer top is where the
// integral of its own column from the ground reaches that value; the
// correction is equivalent minus actual depth. Every node takes its layer's
// whole curve at the equivalent depth: depth holds the correction, stress
// what the node's vertical effective stress needs to become the column's.
// The column of a layer is its soil from the ground to the equivalent depth
// of its top, under the real pore pressure of the depths above that top
// stretched onto the column (a soil under water from the ground: gamma'
// times the equivalent depth; a dry top: a dry column); inside the layer the
// stress grows as the profile's, so that one soil split at a water table is
// the one layer it was. One layer, or a first layer with a user p-y curve:
// no correction. Stops the run on a negative limit resistance (a submerged
// unit weight given as total) and on a pile width that is not positive.
struct EquivalentDepths {
  NodeDepthCorrection depth;   // N, added to the node's depth for its p-y curve
  std::vector<double> stress;  // N, added to the node's effective stress for it
};
EquivalentDepths equivalent_depths(const SoilLayerTable& table, const NodeSoilTable& nodes,
                                   const LayerCheckInput& in, DiagnosticSink& sink);
// The depth corrections of equivalent_depths.
NodeDepthCorrection check_layer_gamma(const SoilLayerTable& table, const NodeSoilTable& nodes,
                                      const LayerCheckInput& in, DiagnosticSink& sink);

}  // namespace zandor::soil
