#pragma once
// The flat shell element of the pile cap: a plane-stress membrane, a Mindlin
// plate with transverse shear, and a rotation about the normal (drilling) at
// every node, tied to the membrane's own rotation and, at the corners, to
// edge beams; 4 to 9 nodes.
//
// Degrees of freedom. Local, 5 per present node k (from 0): u, v, w, theta_x,
// theta_y at 5k..5k+4 in the element's axes (numerics/shell_axes.h); the
// in-plane part, 3 per node: u, v, theta_n (rotation about e3) at 3k..3k+2.
// Global, 6 per node: X, Y, Z, rotations about X, Y, Z at 6k..6k+5. Matrices
// are column by column: a matrix of leading dimension ld holds (r, c) at
// r + ld c.
//
// Sources: Bathe, Finite Element Procedures (1996), sections 5.4.2 (Mindlin
// plate with independent rotations) and 5.3 (isoparametric plane stress);
// Timoshenko and Woinowsky-Krieger, Theory of Plates and Shells (1959), for
// the plate conventions below.
//
// Sign conventions of the plate: theta_x and theta_y are rotations about the
// local x and y axes; the curvatures are kappa_x = d theta_y / dx,
// kappa_y = -d theta_x / dy, kappa_xy = d theta_y / dy - d theta_x / dx; the
// shear strains gamma_xz = dw/dx + theta_y, gamma_yz = dw/dy - theta_x.
#include <array>
#include <optional>
#include <span>
#include <vector>

#include "zandor/model/pile_cap.h"
#include "zandor/numerics/shell_axes.h"
#include "zandor/numerics/shell_shape.h"

namespace zandor::fem {

using Matrix3 = std::array<double, 9>;   // column by column
using Matrix5 = std::array<double, 25>;  // column by column

// Plane-stress matrix D_m = E/(1 - nu^2) [[1, nu, 0], [nu, 1, 0], [0, 0, (1 - nu)/2]].
Matrix3 membrane_matrix(const model::CapMaterial& m);

// Plate matrix: bending D_b = E t^3 / (12 (1 - nu^2)) on (0,0) and (1,1),
// nu D_b on (0,1) and (1,0), G t^3 / 12 on (2,2); transverse shear G t / 1.2
// on (3,3) and (4,4) (shear correction 5/6).
Matrix5 plate_matrix(const model::CapMaterial& m, double t);

// What an element's integration needs of its geometry and material.
struct ShellElementInput {
  numerics::ShellNodesPresent present{};  // element order; corners always true
  std::span<const double> x;  // local coordinates of the present nodes (compacted)
  std::span<const double> y;
  double t = 0.0;
  model::CapMaterial material;
};

// Local stiffness (45 x 45, leading dimension 45, both triangles) and the
// recovery matrices (leading dimensions 12 and 20, 54 columns in the global
// numbering 6k + d of the local displacements); the drilling stiffness over
// the in-plane part (27 x 27, leading dimension 27, both triangles).
struct ShellLocalMatrices {
  std::vector<double> k = std::vector<double>(45 * 45, 0.0);
  std::vector<double> drilling = std::vector<double>(27 * 27, 0.0);
  std::vector<double> sm = std::vector<double>(12 * 54, 0.0);  // sigma_x, sigma_y, tau_xy at points 1..4
  std::vector<double> sp = std::vector<double>(20 * 54, 0.0);  // Mx, My, Mxy at 1..4; Qx, Qy at shear points
  int bending_points = 8;  // 8 (fixed eight-point rule) or 4 (2 x 2 Gauss, n <= 4)
  int shear_points = 4;    // 9 (nine nodes: mixed field, 3 x 3); else 8 (input rule), 4 (2 x 2) or 1 (centre)
  double shear_recovery_at = 0.0;  // natural coordinate of the first four shear points
  int recovery_rows() const { return bending_points == 8 ? 20 : 14; }
};

// The det J of every integration point where it is 0.0 or negative (a
// distorted or degenerate cell), in the order met.
using JacobianFaults = std::vector<double>;

// Adds the membrane into the local matrix and fills rows 0..11 of sm (at the
// first four points of the fixed eight-point rule). A nine-node cell is
// integrated with 3 x 3 Gauss points, a smaller one with the fixed rule.
JacobianFaults shell_membrane_stiffness(const ShellElementInput& in, const numerics::ShellRules& rules,
                                        ShellLocalMatrices& out);
// Adds bending and transverse shear into the local matrix and fills sp;
// sets bending_points, shear_points and shear_recovery_at. A nine-node cell:
// bending with 3 x 3 Gauss points, transverse shear from the mixed covariant
// field (sampled at xi = +-1/sqrt 3, eta = 0, +-sqrt(3/5) and the converse),
// Q recovered at the 2 x 2 Gauss points. A smaller cell: the rules of the
// CAP line (bending 8 or 2 x 2 points; shear by the input rule, 2 x 2 or the
// centre).
JacobianFaults shell_plate_stiffness(const ShellElementInput& in, const numerics::ShellRules& rules,
                                     ShellLocalMatrices& out);

// The drilling rotation theta_n of every node tied to the membrane's rotation
// omega = (dv/dx - du/dy) / 2 (Hughes and Brezzi, "On drilling degrees of
// freedom", Comput. Methods Appl. Mech. Engrg. 72 (1989) 105-121):
// adds gamma t (theta_n - omega)^2 integrated over the cell, with gamma = G
// (their recommendation), into `drilling`. A rigid rotation about the normal
// has theta_n = omega and costs nothing; on a rectangle of four or nine
// nodes the membrane's omega lies in the span of the shape functions, so
// unloaded drilling rotations follow it and the membrane is as stiff as
// without the term. Same points as the membrane.
void shell_drilling_stiffness(const ShellElementInput& in, const numerics::ShellRules& rules,
                              ShellLocalMatrices& out);

// out(rows of block I, cols of block J) += T_I k T_J^T for one pair of local
// blocks: T_I the first si columns of t (si = 3 or 2), k the si x sj block of
// the local matrix at (ri, cj) with leading dimension ldk; out has leading
// dimension ldo and the block goes to (ro, co).
void block_triple_product(const numerics::ShellAxesMatrix& t, std::span<const double> k, int ldk,
                          int ri, int cj, int si, int sj, std::span<double> out, int ldo, int ro,
                          int co);

// Global 6n x 6n (leading dimension 54, both triangles) from the local 5n x 5n
// matrix: per node the blocks (u, v, w) and (theta_x, theta_y) go to the
// translations and rotations; the rotation about the normal gets nothing here.
void transform_shell_stiffness(const numerics::ShellAxesMatrix& t, std::span<const double> local,
                               int n, std::span<double> global);

// The four edges between the corners as plane beams in the element's plane:
// per edge, the transverse translation w = -s u + c v (c, s the edge's
// direction cosines in local axes) and theta_n at its two corners with the
// plane-frame stiffness EI / L^3 [[12, 6L, -12, 6L], [6L, 4L^2, -6L, 2L^2],
// [-12, -6L, 12, -6L], [6L, 2L^2, -6L, 4L^2]] over (w_i, theta_i, w_j,
// theta_j), theta = dw/ds (the plane-frame member of Przemieniecki, Theory
// of Matrix Structural Analysis, 1968), L the edge's length. EI is
// E t b^3 / 24 on the edges 1-2 and 3-4 and E t a^3 / 24 on 2-3 and 4-1,
// a = |x(N2) - x(N1)|, b = |y(N4) - y(N1)| (local); on a rectangle L is a
// and b respectively. Formed in the element's axes, a rigid rotation about
// the normal leaves every edge unstrained whatever way the cell lies.
// x, y: local coordinates of the present nodes (corners first). Adds into an
// in-plane matrix (leading dimension 27, both triangles).
void add_cap_edge_beams(double e, double t, std::span<const double> x, std::span<const double> y,
                        std::span<double> in_plane);

// Adds an in-plane matrix (u, v, theta_n per node, leading dimension 27) of
// n nodes into the global one (leading dimension 54): per node the global
// translations are e1 u + e2 v and the global rotations e3 theta_n.
void add_in_plane_stiffness(const numerics::ShellAxesMatrix& t, std::span<const double> in_plane, int n,
                            std::span<double> global);

// The local matrices of one element (membrane, plate and drilling, both
// triangles filled), with the non-positive det J met at its integration points.
struct ShellLocalResult {
  ShellLocalMatrices m;
  JacobianFaults faults;
};
ShellLocalResult form_shell_local(const ShellElementInput& in, const numerics::ShellRules& rules);

// The global 6n x 6n matrix (leading dimension 54) of an element from its
// local matrices: transform_shell_stiffness, then the drilling stiffness and
// the edge beams of its corners (x, y the local coordinates of the present
// nodes) through add_in_plane_stiffness.
std::vector<double> cap_shell_global(const ShellLocalMatrices& local, const numerics::ShellAxesMatrix& t,
                                     int n, const ShellElementInput& in);

}  // namespace zandor::fem
