#pragma once
// The factored load combinations of a run as load cases after the given ones.
#include <cstddef>
#include <span>

#include "zandor/driver/load_case_list.h"
#include "zandor/driver/pile_model.h"
#include "zandor/model/run_blocks.h"

namespace zandor {
class Report;
}

namespace zandor::driver {

// In a table with one column of `rows` values per load case of the run, sets
// every combination case's column to the factored sum of the given cases'
// columns. Nothing when the run has no combinations. Every per-case input
// that the run keeps beside the pile-system loads (the superstructure's joint
// and member loads) goes through it once its given cases are read, so that
// the recovery of a combination case sees the loads it was analysed for.
void combine_given_cases(const LoadCaseList& in, std::span<double> table, std::size_t rows);

// Sets the load vectors of the combination cases (the pile-system load table
// and, with free-length loads, the free-length load table) from the given
// cases' vectors, and prints the combination matrix. Nothing when the run
// has no combinations. Called once the given loads are in the load tables.
void add_combination_load_cases(Report& report, const LoadCaseList& in, const PileModel& pile,
                                PileSystemModel& sys);

}  // namespace zandor::driver
