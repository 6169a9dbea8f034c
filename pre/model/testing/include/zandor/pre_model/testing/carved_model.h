#pragma once
// A whole model over its own work store, with the arrays carved as the
// program carves them and the defaults set.
#include <sstream>

#include "zandor/pre_model/model_data.h"
#include "zandor/pre_model/named_work_store.h"

namespace zandor::pre_model::testing {

struct CarvedModel {
  CarvedModel() : store(model.limits.mtot, screen) {
    carve_model(model, store);
    reset_model(model, 1);
  }
  // Marks a pile present at grid column i, row j (from 1) in the pile table.
  void present(int i, int j) {
    const std::int64_t p = model.limits.maxpil;
    model.arrays.ptable.data[static_cast<std::size_t>((i - 1) + p * (j - 1) + p * p * 3)] = 1.0f;
  }
  std::ostringstream screen;
  PreModel model;
  NamedWorkStore store;
};

}  // namespace zandor::pre_model::testing
