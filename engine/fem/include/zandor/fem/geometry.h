#pragma once
// Geometry kit shared by the frame, pile and shell elements: direction records,
// normalised cross products, the local axes of a pile element, and the rotation
// of element matrices and vectors between local and global axes.
//
// Conventions
// - A direction record is four values: three direction cosines and a length.
// - A rotation R is a 3 x 3 matrix stored column by column (R(l, d) at
//   [l + 3 d], 0-based): row l is local axis l, so the local component l of a
//   vector v is sum_d R(l, d) v_d. For pile elements the global components d
//   are in pile order (Z, X, Y) and the local axes are (e1, e_b, e_a); (Z, X, Y)
//   is a cyclic permutation of (X, Y, Z), so cross products keep their sign.
// - The batter table is piles x 3 values, column by column: column 0 the X
//   batter, column 1 the Y batter (horizontal run per 12 units of depth),
//   column 2 the regular element length of the pile.
#include <array>
#include <optional>
#include <span>

#include "zandor/common/diagnostics.h"

namespace zandor::fem {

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

// a x b normalised. Parallel directions (a third node on the member's line)
// end the run with " ** K NODE IS ALONG ELEMENT SEE MANUAL **".
DirectionRecord cross_unit(const DirectionRecord& a, const DirectionRecord& b, DiagnosticSink& sink);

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

// Local axes of a pile element (its direction fixed by the pile's batter).
struct PileAxes {
  DirectionRecord e1{};  // unit (-bx, -by, -12): up the pile axis in the z-down pile coordinates
  DirectionRecord e_b{}; // e_a x e1
  DirectionRecord e_a{}; // e1 x X, normalised
  DirectionRecord x{};   // global X
  Rotation r{};          // rows e1, e_b, e_a; columns in pile order Z, X, Y
};

// Axes of pile `pile` (0-based) from its batters in the batter table.
// e1 always has a vertical component, so e1 x X never vanishes.
PileAxes pile_element_axes(std::span<const double> batter_table, int piles, int pile);

// out = Tb^T k Tb with Tb the n x n block-diagonal matrix of n/b copies of the
// b x b matrix t (column by column). k and out are n x n with leading
// dimension n; n at most 12 and a multiple of b. With t = R and k in local
// axes, out is the global matrix.
void transform_element_matrix(std::span<const double> t, std::span<const double> k,
                              std::span<double> out, int n, int b);

// v = R u for each of the four 3-term groups of a 12-term element vector
// (global to local).
void rotate_dof_vector(const Rotation& r, std::span<const double> u, std::span<double> v);

}  // namespace zandor::fem
