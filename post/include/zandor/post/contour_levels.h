#pragma once
// The level table of the contour plots: levels falling from the highest,
// through zero where the values change sign, in round steps of
// (hi - lo) / contour_colours.
#include <span>
#include <vector>

namespace zandor::post {

inline constexpr int kMaxContourLevels = 256;

// Over the values x: lo and hi their extremes, each taken as 0 when it is
// below 1e-4 of the larger magnitude (both when both are below 1e-10), and
// the one on the far side of zero taken as 0 when the last value is within
// 1e-10 of zero. With step = (hi - lo) / colours (1 when 0), npos = |hi| /
// step and nneg = |lo| / step cut to whole numbers, raised to make up
// `contour_colours`; levels hi - k (hi - lo) / m when one side is empty (m
// the other), else hi - k hi / npos, 0, k lo / nneg.
//
// Values all below zero give the falling table of their negation, negated
// and reversed. The table holds at most 256 levels and never fewer than
// `contour_colours` (the last level repeated where the rule gives fewer).
std::vector<float> compute_contour_levels(std::span<const float> values, int contour_colours);

}  // namespace zandor::post
