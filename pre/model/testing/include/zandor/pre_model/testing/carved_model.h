#pragma once
// A whole model with its tables sized as the program sizes them and the
// defaults set.
#include "zandor/pre_model/model_data.h"

namespace zandor::pre_model::testing {

struct CarvedModel {
  CarvedModel() {
    size_model_tables(model);
    reset_model(model, 1);
  }
  // Marks a pile present at grid column i, row j (from 1) in the pile table.
  void present(int i, int j) {
    const std::int64_t p = model.limits.maxpil;
    model.arrays.ptable.data[static_cast<std::size_t>((i - 1) + p * (j - 1) + p * p * 3)] = 1.0f;
  }
  PreModel model;
};

}  // namespace zandor::pre_model::testing
