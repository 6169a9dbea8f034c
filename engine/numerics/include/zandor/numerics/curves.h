#pragma once
// Value and tangent of piecewise-linear (material) curves.
#include <optional>
#include <span>

namespace zandor::numerics {

// Value at x of the piecewise-linear curve through (e(i), s(i)), e ascending:
// a table point within 1.0E-8 of x gives its own s exactly, otherwise linear
// interpolation in the segment e(i-1) < x < e(i). Empty outside the table
// (the caller keeps its own value).
std::optional<double> curve_lookup(std::span<const double> e, std::span<const double> s, double x);

// Where the evaluation point fell relative to the table.
enum class CurveRegion {
  below = -1,  // before the first point (first segment extended)
  inside = 0,
  beyond = 1,  // past the last point (last segment extended)
};

struct CurveTangent {
  double y = 0.0;       // value at x + x0, less y0
  double slope = 0.0;   // slope of the segment used
  CurveRegion region = CurveRegion::inside;
  double secant = 0.0;  // y / x, or the slope near x = 0 or inside x0's segment
};

// Value, tangent and secant of the curve of stresses s over ascending strains
// e (at least two points) at the shifted strain x + x0, the value less y0.
// A negative shifted strain is mirrored (odd extension) when `symmetric` or
// when the curve starts at the origin; a mirrored point beyond the last one
// is reported below. The segment is the first i >= 1 with x + x0 <= e(i).
// The secant is the slope when e(i-1) < x0 < e(i) or |x| <= 1.0E-8.
// A segment of two equal strains (a vertical step at an end of the table)
// takes the slope of the nearest segment of positive length, continued from
// the step's point on the side of x, so the stress stays continuous.
CurveTangent curve_tangent(std::span<const double> s, std::span<const double> e, double x,
                           bool symmetric, double x0, double y0);

}  // namespace zandor::numerics
