#pragma once
// The end of a foundation-stiffness run: the foundation's flexibility and
// stiffness at the node where the run applies its loads.

namespace zandor::driver {

struct RunContext;

// The reference node is the structure's last node, where the loads of a
// stiffness run stand; the pile-system matrix is the one the last iteration
// assembled (not factored), the superstructure's factors those it left.
void foundation_stiffness_stage(RunContext& run);

}  // namespace zandor::driver
