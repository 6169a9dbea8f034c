#pragma once
// Decisions taken on lengths that the input places exactly on a boundary.
//
// A depth, elevation or position summed from typed values (layer thicknesses,
// pile spacings, segment lengths) and then compared with another typed value
// lands a few units of its last digit above the boundary in one units option
// and below it in another: 12 + 12 + 12 in is 36 exactly, but 0.3048 m three
// times is 0.9144000000000001, and Zandor_gen holds its lengths as 4-byte
// values (a relative error of 6.0E-8). Compared raw, one model then takes one
// mesh, layer or law in kips and inches and another in metres. Every such
// comparison takes two lengths within length_tie_relative of the model's size
// as equal, and every count rounded from a ratio of lengths takes a ratio
// within count_tie_relative below a half as the half: both lie far below any
// length an engineer types and far above the round-off of a sum and a
// conversion, so the decision is one in every units option.
#include <cmath>

namespace zandor::common {

// Two lengths closer than this share of the model's size are one length.
// 1E-9 of a 100 m pile is 0.1 micrometre; a sum of a thousand 8-byte lengths
// strays by under 1E-13 of the sum.
inline constexpr double length_tie_relative = 1.0E-9;

// A ratio of lengths this close (relative) below a half rounds as the half:
// above the 4-byte lengths of Zandor_gen's model (6.0E-8 each).
inline constexpr double count_tie_relative = 1.0E-6;

// The distance within which two lengths of a model of size `scale` tie
// (a scale of 0 or less, or not finite, ties only equal lengths).
inline double length_tolerance(double scale) {
  const double s = std::abs(scale);
  return std::isfinite(s) ? length_tie_relative * s : 0.0;
}

// a and b are one length in a model of size `scale`.
inline bool lengths_tie(double a, double b, double scale) {
  return std::abs(a - b) <= length_tolerance(scale);
}

// a lies below b by more than the tie: a < b where a tie counts as equal.
inline bool length_below(double a, double b, double scale) { return a < b - length_tolerance(scale); }

// a lies at or below b, a tie counting as equal.
inline bool length_at_or_below(double a, double b, double scale) { return a <= b + length_tolerance(scale); }

// `value` itself, or `boundary` where the two tie: a position summed from the
// input that lands on a boundary is put on it.
inline double snap_length(double value, double boundary, double scale) {
  return lengths_tie(value, boundary, scale) ? boundary : value;
}

// A count rounded from a non-negative ratio of lengths: to the nearest whole
// number, halves up, a ratio within count_tie_relative below a half taken as
// the half. Not finite or negative: 0; held inside the range of an int.
inline int round_count(double ratio) {
  if (!(ratio >= 0.0)) return 0;
  const double r = ratio * (1.0 + count_tie_relative);
  if (!(r < 1.0E9)) return 1000000000;
  return static_cast<int>(std::floor(r + 0.5));
}

}  // namespace zandor::common
