#include "zandor/pre_model/py_multipliers.h"

#include <algorithm>

namespace zandor::pre_model {

namespace {

bool present(const PreModel& m, int column, int row) {
  const std::int64_t p = m.limits.maxpil;
  return m.arrays.ptable.data[static_cast<std::size_t>((column - 1) + p * (row - 1) + p * p * 3)] >= 1.0f;
}

}  // namespace

std::array<int, 2> occupied_py_positions(const PreModel& m) {
  const int npx = std::clamp(m.grid.npx, 0, m.limits.maxpil);
  const int npy = std::clamp(m.grid.npy, 0, m.limits.maxpil);
  std::array<int, 2> n{};
  for (int i = 1; i <= npx; ++i) {
    bool any = false;
    for (int j = 1; j <= npy; ++j) any = any || present(m, i, j);
    n[0] += any;
  }
  for (int j = 1; j <= npy; ++j) {
    bool any = false;
    for (int i = 1; i <= npx; ++i) any = any || present(m, i, j);
    n[1] += any;
  }
  return n;
}

void fill_py_multiplier_defaults(ModelTable<float>& pymult, int column, int n) {
  const auto at = [&](int pos) -> float& { return pymult(pos - 1, column); };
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
    if (occupied[c] == row_counts[c]) continue;
    row_counts[c] = occupied[c];
    fill_py_multiplier_defaults(m.arrays.pymult, static_cast<int>(c), occupied[c]);
  }
}

}  // namespace zandor::pre_model
