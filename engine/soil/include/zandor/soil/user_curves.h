#pragma once
// User-defined soil curves: the layer curves interpolated to the pile nodes,
// and the evaluation of a node curve and of the pile-tip curve.
#include <optional>
#include <span>

#include "zandor/model/run_blocks.h"
#include "zandor/soil/soil_layers.h"

namespace zandor::soil {

// The lateral, axial and torsional curve of every node (z of the first pile's
// nodes, heads Z above the ground) at its depth d = z - Z below the ground,
// interpolated between the top and bottom curves of the layer holding it (a
// node on an interface between two such layers takes the deeper one). Nodes
// outside layers with user curves, and a head above the ground, keep all-zero
// curves.
NodeUserCurves user_curves_at_nodes(const SoilLayerTable& table, std::span<const double> node_z,
                                    double heads_above_ground);

// The node curves as given, in the run's analysis units: units option 3
// gives them in feet and pounds (p-y: x times 12, y over 1000; t-z: x
// times 12, y over 144000; T-theta: the twist in radians as given, y over
// 144000); the other options come back as they are. The node echoes print the curves as given.
NodeUserCurves user_curves_in_analysis_units(NodeUserCurves curves, model::UnitsOption units);

// Value of a node curve at x, with the sign of s: 0 at x = 0; below the first
// point the line through the origin (the first y when the first x is not
// positive); between points linear; beyond the last point in use its y. Points
// end at the first later x of exactly 0.0 (a signed curve, starting below
// zero, keeps its first x = 0 as the origin).
double user_curve_at_node(const NodeCurve& curve, double x, double s);

// The initial slope of a node curve: the slope of the line from the origin
// to its value at its first point right of the origin (the first point, or
// the second when the first is at the origin; after the origin of a signed
// curve). 0.0 for a curve of zeros; none when a curve with a resistance has
// no point right of the origin in use.
std::optional<double> user_curve_initial_slope(const NodeCurve& curve);

// Resistance of the pile-tip curve at settlement z: proportional below the
// first point, linear between points, the last value beyond the curve (which
// ends before the first later z <= 0).
double lookup_10pt_curve(double z, const PileTipSoil& tip);

}  // namespace zandor::soil
