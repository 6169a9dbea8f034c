#pragma once
// The soil along the piles of a run in soil modes 0 to 3: the soil values and user curves at every pile node, the depth
// corrections of layered soil, the pile segment tables the springs read, the
// spring model itself and, in the coupled modes, the half-space flexibility.
// Built once, after the pile nodes are laid out; the spans of `springs`
// point into this object, so it stays where it is built.
#include <optional>
#include <vector>

#include "zandor/model/run_blocks.h"
#include "zandor/model/soil_profile.h"
#include "zandor/soil/py_multipliers.h"
#include "zandor/soil/soil_springs.h"

namespace zandor::driver {

struct PileSoilModel {
  PileSoilModel() = default;
  PileSoilModel(const PileSoilModel&) = delete;
  PileSoilModel& operator=(const PileSoilModel&) = delete;

  model::NodeSoilTable nodes;
  std::optional<model::CapBaseSoil> cap;  // the soil under an embedded cap of a group
  model::NodeUserCurves curves;
  model::NodeDepthCorrection correction;
  std::vector<double> stress_correction;  // the equivalent columns' stresses (soil::equivalent_depths)
  std::vector<double> diameter, radius, perimeter, tip_area, length, ei;  // per segment
  std::vector<int> element_segments;                                     // N - 1, from 1
  soil::SoilSpringModel springs;
  std::vector<double> halfspace;  // packed, modes 1 and 2
  soil::PresenceGrid grid;        // mode 0
};

struct PileModel;
struct Services;

// From the layers the set-up sections read: the node tables with their echo
// and the model of the run's soil mode (0 to 3) over the laid-out pile
// nodes. Stops the run through the sink on the soil's own errors. Filled in
// place: the spring model views the tables held beside it.
void build_pile_soil_model(Services& run, const PileModel& pile, const model::RunBlocks& blocks,
                           PileSoilModel& out);

}  // namespace zandor::driver
