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
#include "zandor/common/member_axes.h"

namespace zandor::fem {

// The direction records, cross products and member axes are common's, one
// copy with the post-processor's drawing of the member axes.
using common::DirectionRecord;
using common::is_vertical;
using common::member_cosines;
using common::member_local_axes;
using common::MemberAxes;
using common::rot;
using common::Rotation;
using common::try_cross_unit;
using common::vertical_tolerance;

// a x b normalised. Parallel directions (a third node on the member's line)
// end the run with " ** K NODE IS ALONG ELEMENT SEE MANUAL **".
DirectionRecord cross_unit(const DirectionRecord& a, const DirectionRecord& b, DiagnosticSink& sink);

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
