#pragma once
// The analysis model the load-case loop works on and the end of the run
// reads: what the model generation lays out, with the superstructure, the
// combination cases' loads and the interaction diagrams joined to it.
#include <memory>
#include <optional>

#include "zandor/driver/interaction_diagrams.h"
#include "zandor/driver/pile_model.h"
#include "zandor/driver/pile_soil_model.h"
#include "zandor/driver/superstructure_stage.h"

namespace zandor::driver {

struct GeneratedModel {
  // The pile group laid out (plan, batter, nodes), with the pier's member
  // sections kept after the pile sections.
  PileModel pile;
  // The pile system, which the load-case loop iterates on.
  PileSystemModel system;
  std::unique_ptr<PileSoilModel> soil;  // soil springs along the piles (modes 0 to 3)
  // Everything on the pile heads; absent in a column run and with IFLEX -5.
  std::optional<SuperstructureModel> superstructure;
  InteractionDiagrams diagrams;
};

}  // namespace zandor::driver
