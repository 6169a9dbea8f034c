#pragma once
// Heights of the intermediate nodes of a retaining wall's stem, placed where
// the engine places them: the sub-layer points of each soil layer behind the
// wall (split at the water table when it lies inside a layer), with the point
// of zero earth pressure of a cohesive top layer under active pressure.
//
// Heights are measured up from the wall base; layer 1 (RWDATA row 1) is the
// lowest. Values are the model's (kips and inches).
#include <vector>

namespace zandor::pre_model {

struct PreModel;

// Earth-pressure coefficient K and uniform-surcharge coefficient Kq of a
// layer (angles in degrees): option 1 at rest, (1 - sin phi) / (1 + sin b);
// option 2 Coulomb's active coefficient. `defined` is false where the
// formulas are (a negative root, a division by zero).
struct EarthPressure {
  double k = 0.0;
  double kq = 0.0;
  bool defined = true;
};
EarthPressure earth_pressure(double wall_angle, double slope_angle, double phi, double delta, int option,
                             int surcharge_option);

// The points from the first above the base to the top of the last layer.
// The stem has one intermediate node per point but the last.
std::vector<double> wall_stem_points(const PreModel& model);

// Appends each layer's sub-layer heights to COLAY column 1 (as many as fit
// in its rows) and the layer's upper bound, lower bound and sub-layer count
// to columns 2 to 4 of its row.
void member_node_spacing(PreModel& model, const std::vector<double>& points);

}  // namespace zandor::pre_model
