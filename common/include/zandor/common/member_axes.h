#pragma once
// Direction records, normalised cross products and the local axes of a
// member from its two end nodes: one copy for the engine's elements and the
// post-processor's drawing of the member axes.
//
// Conventions
// - A direction record is four values: three direction cosines and a length.
// - A rotation R is a 3 x 3 matrix stored column by column (R(l, d) at
//   [l + 3 d], 0-based): row l is local axis l, so the local component l of a
//   vector v is sum_d R(l, d) v_d.
#include <array>
#include <optional>

namespace zandor::common {

using DirectionRecord = std::array<double, 4>;
using Rotation = std::array<double, 9>;

inline double& rot(Rotation& r, int l, int d) { return r[static_cast<std::size_t>(l + 3 * d)]; }
inline double rot(const Rotation& r, int l, int d) { return r[static_cast<std::size_t>(l + 3 * d)]; }

// Direction cosines and length of the segment from point 1 to point 2. A
// segment of zero length has no direction: the cosines come back 0.0 with
// length 0.0, and the caller that needs a direction stops on it.
DirectionRecord member_cosines(double x1, double y1, double z1, double x2, double y2, double z2);

// a x b normalised, with the length of a x b as fourth term; nothing when a
// and b are parallel (the squared length is 0.0 or less).
std::optional<DirectionRecord> try_cross_unit(const DirectionRecord& a, const DirectionRecord& b);

// A direction within this angle (radians, as the sine of the angle to Z)
// counts as vertical. Rounding leaves a nominally vertical member a sideways
// component of about 1e-16 of its length; taking its axes from e1 x Z would
// give them by that noise. 1e-6 of the length is far below any real batter
// or inclination of a member.
inline constexpr double vertical_tolerance = 1.0e-6;

// True when the direction (cosines X, Y, Z) lies within vertical_tolerance of Z.
bool is_vertical(const DirectionRecord& c);

// Local axes of a frame member from node I to node J, with no third node:
// e1 = unit I->J; the reference r is global X for a vertical member (within
// vertical_tolerance) and global Z otherwise; e3 = unit(e1 x r),
// e2 = unit(e3 x e1). r holds the rows e1, e2, e3 with columns X, Y, Z. A
// member of zero length comes back with length 0.0 and a zero r: the caller
// stops on it.
struct MemberAxes {
  Rotation r{};
  double length = 0.0;
};
MemberAxes member_local_axes(double xi, double yi, double zi, double xj, double yj, double zj);

// The same axes from e1 and a given reference direction (not along e1):
// e3 = unit(e1 x reference), e2 = unit(e3 x e1). Nothing when the reference
// lies along e1 or e1 has no length.
std::optional<MemberAxes> member_axes_with_reference(const DirectionRecord& e1, const DirectionRecord& reference);

}  // namespace zandor::common
