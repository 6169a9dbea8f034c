#pragma once
// Flexibility of an elastic half-space between the soil nodes of different
// piles, for the coupled soil modes: a unit force at one pile's node moves the
// soil at every node of every other pile (Mindlin 1936, Physics 7: the point
// force inside a semi-infinite solid, horizontal and vertical).
//
// Soil nodes are those of soil_springs.h with three components each (X, Y
// and vertical Z): soil node q (pile by pile, each from its first soil node
// down) owns equations 3q, 3q + 1, 3q + 2. The matrix over the m = 3 x (soil
// nodes) equations is full and symmetric, packed by columns as in
// soil_flexibility.h (column j holds rows 0..j, F(i, j) at j (j + 1)/2 + i).
// Terms between nodes of one pile are 0.0: a pile's own flexibility is its
// soil springs.
#include <span>
#include <vector>

#include "zandor/soil/soil_springs.h"

namespace zandor::soil {

// Mindlin's solution for a load node at depth c and a field node at depth z,
// offset (dx, dy) in plan (field minus load):
//   C = 1 / (16 pi G (1 - nu)), a = 3 - 4 nu, b = 4 (1 - nu)(1 - 2 nu),
//   e = 8 (1 - nu)^2 - a, r^2 = dx^2 + dy^2,
//   R1 = sqrt(r^2 + (c - z)^2), R2 = sqrt(r^2 + (c + z)^2);
//   A = C [a/R1 + 1/R2 + 2cz/R2^3 + b/(R2 + z + c)];
//   B = C [1/R1^3 + a/R2^3 - 6cz/R2^5 - b/(R2 (R2 + z + c)^2)];
//   XX = A + dx^2 B, XY = dx dy B, YY = A + dy^2 B;
//   ZZ = C [a/R1 + e/R2 + (z - c)^2/R1^3 + (a (z + c)^2 - 2cz)/R2^3 + 6cz (z + c)^2/R2^5];
//   the vertical terms are not coupled with the horizontal ones.
// At the surface (c = z = 0) these are Boussinesq's and Cerruti's
// displacements: ZZ = YY = (1 - nu)/(2 pi G r), XX = 1/(2 pi G r) for dy = 0.
// 16 pi is taken as sixteen times the 4-byte pi, as the engine always has.
struct HalfspaceBlock {
  double xx = 0.0;
  double xy = 0.0;
  double yy = 0.0;
  double zz = 0.0;
};
HalfspaceBlock halfspace_block(double dx, double dy, double c, double z, double shear_modulus,
                               double poisson_ratio);

// The packed flexibility over every soil node of the group (the layout's
// components are ignored: always three per node).
std::vector<double> halfspace_flexibility(const SoilDofLayout& layout, std::span<const double> node_coordinates,
                                          double shear_modulus, double poisson_ratio);

}  // namespace zandor::soil
