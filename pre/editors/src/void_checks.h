#pragma once
// The void a section form accepts: pile and member forms refuse the same
// voids, so one rule serves both.
#include <algorithm>

namespace zandor::pre_editors::detail {

// A round void as wide as the section leaves no section at all.
inline bool round_void_fits(float diameter, float void_diameter) {
  return !(void_diameter > 0.0f) || void_diameter < diameter;
}

// A rectangular void must leave concrete across the smaller side (a depth of
// 0 is a square).
inline bool rect_void_fits(float width, float depth, float void_diameter) {
  const float smaller = depth > 0.0f ? std::min(width, depth) : width;
  return !(void_diameter > 0.0f) || void_diameter < smaller;
}

}  // namespace zandor::pre_editors::detail
