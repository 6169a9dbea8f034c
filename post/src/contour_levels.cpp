#include "zandor/post/contour_levels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace zandor::post {

namespace {

// The table of the rule itself, for values whose higher extreme is not below
// zero. Levels are worked in double and stored as 4-byte reals.
std::vector<float> level_table(double lo, double hi, bool last_is_zero, int colours) {
  const double big = std::max(std::abs(lo), std::abs(hi));
  const double small = std::min(std::abs(lo), std::abs(hi));
  if (small < 1.0e-10 && big < 1.0e-10) {
    lo = 0.0;
    hi = 0.0;
  } else {
    if (std::abs(lo / big) <= 1.0e-4) lo = 0.0;
    if (std::abs(hi / big) <= 1.0e-4) hi = 0.0;
  }
  if (last_is_zero) {
    if (hi < 0.0) {
      hi = 0.0;
    } else {
      lo = 0.0;
    }
  }
  double step = (hi - lo) / colours;
  if (step == 0.0) step = 1.0;
  // Counts in 64 bits: a narrow spread far from zero gives huge ones, of
  // which only the first 256 levels are kept.
  // A value that is not a number (a damaged file's) counts no level: it has
  // no integer part to convert.
  auto count = [](double v) {
    const double c = std::floor(std::abs(v));
    if (std::isnan(c)) return std::int64_t{0};
    return static_cast<std::int64_t>(std::min(c, 1.0e15));
  };
  std::int64_t nneg = count(lo / step);
  std::int64_t npos = count(hi / step);
  const std::int64_t shortfall = colours - (nneg + npos);
  if (shortfall > 0) {
    if (shortfall == 2) {
      if (nneg == 0) {
        npos += 2;
      } else if (npos == 0) {
        nneg += 1;
      } else {
        ++nneg;
        ++npos;
      }
    } else if (nneg <= npos) {
      ++npos;
    } else {
      ++nneg;
    }
  }
  std::vector<float> levels;
  auto push = [&levels](double v) {
    if (levels.size() < static_cast<std::size_t>(kMaxContourLevels)) levels.push_back(static_cast<float>(v));
  };
  if ((npos == 0) != (nneg == 0)) {
    const std::int64_t m = std::max(npos, nneg);
    for (std::int64_t k = 0; k < m && levels.size() < kMaxContourLevels; ++k) push(hi - k * (hi - lo) / m);
  } else {
    for (std::int64_t k = 0; k < npos && levels.size() < kMaxContourLevels; ++k) push(hi - k * hi / npos);
    push(0.0);
    for (std::int64_t k = 1; k < nneg && levels.size() < kMaxContourLevels; ++k) push(k * lo / nneg);
  }
  return levels;
}

}  // namespace

std::vector<float> compute_contour_levels(std::span<const float> values, int contour_colours) {
  const int colours = std::clamp(contour_colours, 1, kMaxContourLevels);
  double lo = 0.0;
  double hi = 0.0;
  if (!values.empty()) {
    const auto [mn, mx] = std::minmax_element(values.begin(), values.end());
    lo = *mn;
    hi = *mx;
  }
  // A single value has no last value to test against the others.
  const bool last_is_zero = values.size() >= 2 && std::abs(static_cast<double>(values.back())) <= 1.0e-10;

  std::vector<float> levels;
  const bool all_below_zero = hi < 0.0 && !last_is_zero && std::abs(hi / lo) > 1.0e-4;
  if (all_below_zero) {
    // The rule would give levels rising from hi towards zero; the plots need
    // them falling. The falling levels of the mirrored values, mirrored back.
    std::vector<float> mirrored = level_table(-hi, -lo, false, colours);
    mirrored.resize(std::min(mirrored.size(), static_cast<std::size_t>(colours)));
    for (auto it = mirrored.rbegin(); it != mirrored.rend(); ++it) levels.push_back(-*it);
  } else {
    levels = level_table(lo, hi, last_is_zero, colours);
  }
  // Never fewer than the plots use (an all-zero component gives one level).
  while (levels.size() < static_cast<std::size_t>(colours)) levels.push_back(levels.back());
  return levels;
}

}  // namespace zandor::post
