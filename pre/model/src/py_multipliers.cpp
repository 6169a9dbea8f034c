/*
 * Counts the grid rows in each direction that hold a pile once missing piles are taken out, and
 * fills default p-y multipliers for those rows. A column is refilled only when its count of
 * occupied rows has changed.
 */
#include "zandor/pre_model/py_multipliers.h"

#include <algorithm>

#include "zandor/deck/model_stops.h"

namespace zandor::pre_model {

std::vector<int> missing_pile_positions(const PreModel& m) {
  // The missing count is bounded by the table's columns, so a damaged count never reads past it.
  const std::int32_t n = std::clamp(m.grid.missing, 0, m.arrays.mspile.columns);
  std::vector<int> out;
  for (std::int32_t k = 0; k < n; ++k) {
    out.push_back(m.arrays.mspile(0, k));
    out.push_back(m.arrays.mspile(1, k));
  }
  return out;
}

std::array<int, 2> occupied_py_positions(const PreModel& m) {
  std::array<int, 2> n = deck::rows_holding_piles(m.grid.npx, m.grid.npy, missing_pile_positions(m));
  for (int& rows : n) rows = std::clamp(rows, 0, m.limits.maxpil);
  return n;
}

void fill_py_multiplier_defaults(ModelTable<float>& pymult, int column, int n) {
  const auto at = [&](int pos) -> float& { return pymult(pos - 1, column); };
  // Defaults are filled from the first row: n = 4 gives 0.3, 0.2, 0.4, 0.8, n = 2 gives 0.4, 0.8,
  // one row gets 1.0, and no rows leave the column as it was.
  if (n >= 2) {
    at(n) = 0.8f;
    at(n - 1) = 0.4f;
    if (n > 2) at(1) = 0.3f;
    for (int k = 2; k <= n - 2; ++k) at(k) = 0.2f;
  } else if (n == 1) {
    at(1) = 1.0f;
  }
}

void refresh_py_multiplier_defaults(PreModel& m, std::array<int, 2>& row_counts) {
  const std::array<int, 2> occupied = occupied_py_positions(m);
  for (std::size_t c = 0; c < 2; ++c) {
    // The caller's counts record what each column was last filled for, so multipliers edited since
    // stay until the occupied rows change.
    if (occupied[c] == row_counts[c]) continue;
    row_counts[c] = occupied[c];
    fill_py_multiplier_defaults(m.arrays.pymult, static_cast<int>(c), occupied[c]);
  }
}

}  // namespace zandor::pre_model
