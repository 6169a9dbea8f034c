#pragma once
// The soil profile of a run: the layers of the SOIL section with their values
// at top and bottom, model codes, elevations, water levels and user curves; the
// pile-tip soil; the standard penetration test records; and the soil values,
// user curves and depth corrections at every pile node (one profile for all
// piles: row j serves node j of every pile, node 0 at the head).
//
// Elevations grow upwards; depths grow downwards from the top of the first
// layer (the ground). The echo prints the layers as read;
// soil::soil_layers_in_analysis_units gives them in the analysis units (what
// English mixed input gives in pounds and feet in kips and inches), and the
// node table is built from the layers so converted.
#include <array>
#include <cstddef>
#include <optional>
#include <vector>

namespace zandor::model {

// The six built-in lateral models and the user curve, by their input codes.
enum class LateralSoilModel : int {
  none = 0,  // no soil at the node (a pile head above the ground)
  sand_oneill = 1,
  sand_reese = 2,
  clay_oneill = 3,
  soft_clay_below_water = 4,
  stiff_clay_below_water = 5,
  stiff_clay_above_water = 6,
  user_curve = 7,
};

enum class AxialSoilModel : int {
  none = 0,  // no soil at the node (a pile head above the ground)
  driven_pile = 1,
  drilled_shaft_sand = 2,
  drilled_shaft_clay = 3,
  intermediate_geomaterial = 4,
  user_curve = 5,
};

enum class TorsionalSoilModel : int {
  none = 0,
  hyperbolic = 1,
  user_curve = 2,
};

enum class TipSoilModel : int {
  driven_pile = 1,
  drilled_shaft_sand = 2,
  drilled_shaft_clay = 3,
  intermediate_geomaterial = 4,
  user_curve = 5,
};

// The nine soil values a layer gives at its top and at its bottom; between
// them they vary linearly with depth.
struct LayerValue {
  enum : int {
  phi = 0,      // friction angle (degrees)
  k_modulus,    // subgrade modulus (lateral models 1, 2, 5)
  gamma,        // total unit weight
  cu,           // undrained shear strength
  e50,          // strain at half the strength
  e100_or_ca,   // e100 (integrated clay) or average Cu to the depth (stiff clays)
  shear_modulus,  // G (axial model 1, torsional model 1)
  poisson,        // nu
  tau_max,        // shaft shear limit (axial model 1, torsional model 1)
  };
};
using LayerValues = std::array<double, 9>;

// A user curve of a layer: up to ten points at its top and ten at its bottom,
// x ascending; unused points are 0.0.
struct LayerCurve {
  std::array<double, 10> x_top{};
  std::array<double, 10> y_top{};
  std::array<double, 10> x_bottom{};
  std::array<double, 10> y_bottom{};
};

struct SoilLayer {
  LayerValues top{};
  LayerValues bottom{};
  double thickness = 0.0;
  LateralSoilModel lateral = LateralSoilModel::sand_oneill;
  AxialSoilModel axial = AxialSoilModel::driven_pile;
  TorsionalSoilModel torsional = TorsionalSoilModel::hyperbolic;
  // Rock and intermediate geomaterial values of the whole layer, as read (the
  // socket's side curves derived from them go to the node table, see
  // NodeSoil::socket).
  double surface_type = 0.0;  // 1 rough, 2 smooth
  double qu = 0.0;            // unconfined compressive strength
  double core_recovery = 0.0;  // per cent
  double em = 0.0;             // mass modulus
  double em_ratio = 0.0;       // Em / Ei
  double qt = 0.0;             // split tension strength
  double top_elevation = 0.0;
  double bottom_elevation = 0.0;
  double water_b = 0.0;  // piezometric elevation (B=)
  double water_t = 0.0;  // second piezometric elevation (T=), governing the lower part
  bool x_signed = false;  // the user p-y curve is signed in X (X=)
  bool y_signed = false;  // likewise in Y (Y=)
  double top_depth = 0.0;     // below the top of the first layer
  double bottom_depth = 0.0;
  std::optional<LayerCurve> py_curve;       // lateral model 7
  std::optional<LayerCurve> tz_curve;       // axial model 5
  std::optional<LayerCurve> torsion_curve;  // torsional model 2

  // Flag code of the user p-y curve: 1 signed in X, 2 signed in Y, 3 both.
  int py_flags() const { return (x_signed ? 1 : 0) + (y_signed ? 2 : 0); }
  bool has_user_curve() const { return py_curve || tz_curve || torsion_curve; }
  // The values at fraction f of the thickness below the top.
  LayerValues values_at(double f) const {
    LayerValues v{};
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = top[i] + (bottom[i] - top[i]) * f;
    return v;
  }
};

// The soil under the pile tip. Values 1 to 3 by tip model: 1: G, nu, failure
// load; 2: SPT blow count; 3: undrained shear strength; 4: mass modulus Em of
// the rock; 5: none (the tip curve).
struct PileTipSoil {
  std::array<double, 3> values{};
  TipSoilModel model = TipSoilModel::driven_pile;
  std::array<double, 10> z{};  // tip curve: settlements, then resistances (model 5)
  std::array<double, 10> q{};
};

struct SoilLayerTable {
  std::vector<SoilLayer> layers;
  PileTipSoil tip;
};

// One standard penetration test, in order of falling elevation.
struct SptRecord {
  double elevation = 0.0;
  double blow_count = 0.0;  // N as read
  double corrected = 0.0;   // N1
  double phi = 0.0;         // friction angle from N1 (0.0 outside sand)
};
using SptTable = std::vector<SptRecord>;

// The side curve of a rock socket (a drilled shaft in intermediate
// geomaterial) in one of its layers: the limit unit side resistance fmax and
// the break point b of the normalised curve.
struct SocketSide {
  double limit_side_resistance = 0.0;
  double break_point = 0.0;
};

// The soil values at one pile node.
struct NodeSoil {
  LayerValues values{};  // interpolated at the node depth
  LateralSoilModel lateral = LateralSoilModel::none;
  AxialSoilModel axial = AxialSoilModel::none;
  TorsionalSoilModel torsional = TorsionalSoilModel::none;
  bool in_soil = false;  // false for a pile head above the ground
  double surface_type = 0.0;  // the layer's rock surface (1 rough, 2 smooth)
  double qu = 0.0;            // the layer's unconfined compressive strength
  // The socket's side curve at a node of a socket layer; none at every other
  // node, and at every node when no socket was formed.
  std::optional<SocketSide> socket;
  double stress = 0.0;   // vertical effective stress at the node depth
  double water = 0.0;    // unit weight of water below the layer's water level, else 0.0
  int py_flags = 0;      // flag code of the layer's user p-y curve
  int layer = -1;        // the layer the node stands in (from 0), -1 out of the soil

  // fmax and b of the node's side curve in intermediate geomaterial (axial
  // model 4): the socket's; a node that no socket reaches takes its layer's
  // surface type and qu in their places, and the report prints that pair.
  SocketSide igm_side() const { return socket ? *socket : SocketSide{surface_type, qu}; }
};
using NodeSoilTable = std::vector<NodeSoil>;

// The soil under an embedded pile cap of a group.
struct CapBaseSoil {
  LayerValues values{};
  LateralSoilModel lateral = LateralSoilModel::sand_oneill;
  double stress = 0.0;       // vertical effective stress at the cap base
  // and at half its depth, where the faces' p-y curve is taken; none: the
  // faces take the unit weight of values
  std::optional<double> face_stress;
  int py_flags = 0;
  // What values' unit weight was reduced by: the water's unit weight where
  // the base's layer lies below its water level (values hold the buoyant
  // weight), else 0.0.
  double values_buoyant_by = 0.0;
  // Where the base's layer or a layer below it holds water: the water's unit
  // weight and the depth of the nearest water table below the base (not
  // above 0 when the water reaches the base). Else 0.0 and 0.0.
  double water = 0.0;
  double water_below_base = 0.0;
};

// A user curve at a pile node: x ascending, unused points 0.0.
struct NodeCurve {
  std::array<double, 10> x{};
  std::array<double, 10> y{};
};
struct NodeUserCurves {
  std::vector<NodeCurve> lateral;
  std::vector<NodeCurve> axial;
  std::vector<NodeCurve> torsional;
};

// Per pile node, the depth added to its depth before its p-y curve is evaluated.
using NodeDepthCorrection = std::vector<double>;

}  // namespace zandor::model
