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
  // Lists every position of the grid not marked present as missing, as
  // the pile editor leaves the model (the runs count rows from the list).
  void list_unmarked_missing() {
    const std::int64_t p = model.limits.maxpil;
    int n = 0;
    for (int j = 1; j <= model.grid.npy; ++j)
      for (int i = 1; i <= model.grid.npx; ++i)
        if (model.arrays.ptable.data[static_cast<std::size_t>((i - 1) + p * (j - 1) + p * p * 3)] < 1.0f) {
          model.arrays.mspile(0, n) = i;
          model.arrays.mspile(1, n) = j;
          ++n;
        }
    model.grid.missing = n;
    model.grid.piles = model.grid.npx * model.grid.npy - n;
  }
  PreModel model;
};

}  // namespace zandor::pre_model::testing
