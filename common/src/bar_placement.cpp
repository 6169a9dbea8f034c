#include "zandor/common/bar_placement.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace zandor {

namespace {
// The value the section library has always used.
constexpr double pi = 3.1415926535;
}  // namespace

int circle_bar_count(int bars) { return bars > 0 ? 4 * ((bars + 3) / 4) : 0; }

void circle_bar_points(double diameter, int n, std::span<BarPoint> out) {
  if (n <= 0) return;
  assert(out.size() >= static_cast<std::size_t>(n));
  const double radius = 0.5 * diameter;
  // Integer division keeps the step of an odd count on the half circle the
  // layout has always used; the readers make every count a multiple of 4.
  const double step = pi / static_cast<double>(std::max(n / 2, 1));
  const double offset = (n == 4) ? 0.5 * step : 0.0;
  for (int i = 0; i < n; ++i) {
    const double theta = i * step + offset;
    out[static_cast<std::size_t>(i)] = {radius * std::cos(theta), radius * std::sin(theta)};
  }
}

void perimeter_strand_points(double width, double depth, int n, double cover, std::span<BarPoint> out) {
  assert(n >= 8 && n % 4 == 0 && out.size() >= static_cast<std::size_t>(n));
  const int m = (n + 4) / 4;  // bars per side, corners included
  const double sx = (width - 2.0 * cover) / (m - 1);
  const double sy = (depth - 2.0 * cover) / (m - 1);
  const double x0 = -0.5 * width + cover;
  const double y0 = -0.5 * depth + cover;
  std::size_t k = 0;
  auto put = [&](double c2, double c3) { out[k++] = {c2, c3}; };
  for (int j = 0; j < m; ++j) put(x0, y0 + j * sy);
  for (int j = 1; j <= m - 2; ++j) {
    put(x0 + j * sx, y0);
    put(x0 + j * sx, -y0);
  }
  for (int j = 0; j < m; ++j) put(-x0, y0 + j * sy);
}

void group_bar_points(double a2, double a3, int n, int code, std::span<BarPoint> out) {
  if (n <= 0) return;
  assert(out.size() >= static_cast<std::size_t>(n));
  double c2 = a2, c3 = a3, step2 = 0.0, step3 = 0.0;
  if (n > 1) {
    if (code == 3)
      step2 = 2.0 * a2 / (n - 1);
    else
      step3 = 2.0 * a3 / (n - 1);
  }
  for (int b = 0; b < n; ++b) {
    if (b == 1) {
      if (code == 3)
        c2 = -a2;
      else
        c3 = -a3;
    } else if (b > 1) {
      c2 += step2;
      c3 += step3;
    }
    out[static_cast<std::size_t>(b)] = {c2, c3};
  }
}

}  // namespace zandor
