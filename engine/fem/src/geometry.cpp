#include "zandor/fem/geometry.h"

#include <cassert>
#include <cmath>

#include "zandor/model/pile_mesh.h"

namespace zandor::fem {

DirectionRecord cross_unit(const DirectionRecord& a, const DirectionRecord& b, DiagnosticSink& sink) {
  if (auto c = try_cross_unit(a, b)) return *c;
  sink.stop({" ** K NODE IS ALONG ELEMENT SEE MANUAL **", ""});
}

PileAxes pile_element_axes(std::span<const double> batter_table, int piles, int pile) {
  assert(pile >= 0 && pile < piles);
  assert(batter_table.size() >= static_cast<std::size_t>(3 * piles));
  const double bx = batter_table[static_cast<std::size_t>(pile)];
  const double by = batter_table[static_cast<std::size_t>(pile + piles)];
  PileAxes axes;
  // Pile node coordinates measure z downward, so (-bx, -by, -rise) runs from
  // the lower node of an element to its upper node.
  axes.e1 = member_cosines(0.0, 0.0, 0.0, -bx, -by, -model::batter_rise);
  axes.x = member_cosines(0.0, 0.0, 0.0, model::batter_rise, 0.0, 0.0);
  // e1 has the component -rise/s along Z, so neither product can vanish.
  axes.e_a = *try_cross_unit(axes.e1, axes.x);
  axes.e_b = *try_cross_unit(axes.e_a, axes.e1);
  const DirectionRecord* rows[3] = {&axes.e1, &axes.e_b, &axes.e_a};
  for (int l = 0; l < 3; ++l) {
    const DirectionRecord& e = *rows[l];
    rot(axes.r, l, 0) = e[2];  // Z
    rot(axes.r, l, 1) = e[0];  // X
    rot(axes.r, l, 2) = e[1];  // Y
  }
  return axes;
}

void transform_element_matrix(std::span<const double> t, std::span<const double> k,
                              std::span<double> out, int n, int b) {
  assert(b >= 1 && n >= 1 && n <= 12 && n % b == 0);
  assert(t.size() >= static_cast<std::size_t>(b * b));
  assert(k.size() >= static_cast<std::size_t>(n * n) && out.size() >= static_cast<std::size_t>(n * n));
  // Tb(i, j) is t(i mod b, j mod b) inside the diagonal blocks, 0 elsewhere.
  auto tb = [&](int i, int j) -> double {
    if (i / b != j / b) return 0.0;
    return t[static_cast<std::size_t>(i % b + b * (j % b))];
  };
  // kt = k Tb, then out = Tb^T kt; the block structure keeps each sum to b terms.
  std::array<double, 144> kt{};
  for (int j = 0; j < n; ++j) {
    const int j0 = (j / b) * b;
    for (int i = 0; i < n; ++i) {
      double sum = 0.0;
      for (int m = j0; m < j0 + b; ++m) sum += k[static_cast<std::size_t>(i + n * m)] * tb(m, j);
      kt[static_cast<std::size_t>(i + n * j)] = sum;
    }
  }
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      const int i0 = (i / b) * b;
      double sum = 0.0;
      for (int m = i0; m < i0 + b; ++m) sum += tb(m, i) * kt[static_cast<std::size_t>(m + n * j)];
      out[static_cast<std::size_t>(i + n * j)] = sum;
    }
  }
}

void rotate_dof_vector(const Rotation& r, std::span<const double> u, std::span<double> v) {
  assert(u.size() >= 12 && v.size() >= 12);
  for (int g = 0; g < 4; ++g) {
    for (int l = 0; l < 3; ++l) {
      double sum = 0.0;
      for (int d = 0; d < 3; ++d) sum += rot(r, l, d) * u[static_cast<std::size_t>(3 * g + d)];
      v[static_cast<std::size_t>(3 * g + l)] = sum;
    }
  }
}

}  // namespace zandor::fem
