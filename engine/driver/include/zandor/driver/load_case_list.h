#pragma once
// The load cases of a run: the cases the LOAD section gives and the factored
// combinations that COMBINATION adds after them, with what forms those.
#include "zandor/model/run_blocks.h"

namespace zandor::driver {

struct LoadCaseList {
  int given = 0;         // NUMLC of the control input (1 in a stiffness run)
  int combinations = 0;  // formed after the given cases; 0 without COMBINATION
  model::LrfdControl lrfd;
  model::LoadTypeCodeList codes;  // of the given cases, in the LOAD section's order

  // Every case the run analyses: the given, then the combinations.
  int count() const { return given + combinations; }
};

}  // namespace zandor::driver
