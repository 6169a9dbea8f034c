#pragma once
// The factored load combinations of a run as load cases after the given ones.

namespace zandor::driver {

struct RunContext;

// Fills the combination factor matrix, sets the load vectors of the
// combination cases (the pile-system load table and, with free-length loads,
// the free-length load table) from the given cases' vectors, and prints the
// matrix. Nothing when the run has no combinations. Called once the given
// loads are in the load tables.
void add_combination_load_cases(RunContext& run);

}  // namespace zandor::driver
