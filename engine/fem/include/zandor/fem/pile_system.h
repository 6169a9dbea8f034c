#pragma once
// The pile system: the whole pile group as one symmetric skyline matrix.
// Every pile is a chain of N nodes (node 0 the head, node N-1 the tip) with
// six degrees of freedom each, joined by two-node beam elements, with soil
// springs along it and tip springs at its last node; the pier superstructure
// enters as one condensed block on the pile-head equations.
//
// Numbering (0-based): pile p, node n, degree of freedom d is equation
// 6 N p + 6 n + d, d in PileDofOrder; NEQ = 6 N P. Element e of a pile
// (e = 0..N-2) joins node e (upper) and node e+1 (lower); element 0 is the
// top element. Element matrices and vectors list the lower node's six
// degrees of freedom first, then the upper node's. Equation lists use
// no_equation (skyline.h) for "no equation".
//
// Matrices are stored column by column; skyline matrices follow the storage
// rule of skyline.h.
#include <array>
#include <cstdint>
#include <span>

#include "zandor/model/run_blocks.h"
#include "zandor/fem/skyline.h"

namespace zandor::fem {

// The six degrees of freedom of a pile node, in this order.
struct PileDofOrder {
  static constexpr int axial = 0;    // displacement along global Z
  static constexpr int x = 1;        // displacement in X
  static constexpr int y = 2;        // displacement in Y
  static constexpr int torsion = 3;  // rotation about Z
  static constexpr int rot_x = 4;    // rotation about X
  static constexpr int rot_y = 5;    // rotation about Y
  // Entry d: the input component (X, Y, Z, RX, RY, RZ, from 0) that feeds
  // pile degree of freedom d; end loads and springs given in input order are
  // placed through it.
  static constexpr std::array<int, 6> input_component = {2, 0, 1, 5, 3, 4};
};

inline int pile_equation(int pile, int node, int dof, int nodes_per_pile) {
  return 6 * nodes_per_pile * pile + 6 * node + dof;
}

// Number of soil equations list_soil_dofs lists.
int soil_dof_count(int neq, int nodes_per_pile, int ncomp, double free_height);

// The soil equations, node block by node block in equation order: X, Y,
// axial and, with ncomp 4, torsion. The pile heads carry no soil when they
// stand above the ground (free_height > 0). Returns the count written.
int list_soil_dofs(std::span<int> list, int neq, int nodes_per_pile, int ncomp, double free_height);

// The number of stored terms of the profile below, counted in 64 bits so
// that a caller can refuse a profile too large for the store (or for the
// 4-byte addresses) before it is made.
std::int64_t pile_system_profile_terms(std::span<const int> soil_list, int neq, model::SoilInteractionMode mode,
                                       int nodes_per_pile);

// Skyline profile of the pile system: the pile-head columns reach equation 0
// (so the condensed superstructure may couple every head with every other),
// every other node's columns reach the first equation of the node above, and
// in the coupled soil modes (halfspace_linear, halfspace_two_stage) every soil
// equation reaches every lower soil equation. Writes the diagonal addresses
// (NEQ of them) and returns the number of stored terms.
int pile_system_profile(std::span<const int> soil_list, std::span<int> diag, int neq, int piles,
                        model::SoilInteractionMode mode, int nodes_per_pile);

// Equations of element e of pile p: lower node first.
void pile_element_dofs(std::span<int> lm, int pile, int element, int nodes_per_pile);

// 6 P equations: the pile heads, the LAST pile first, each in global order X,
// Y, Z, RX, RY, RZ; entry i is the pile-system equation of the i-th retained
// equation of the condensed superstructure.
void pile_top_dofs(std::span<int> list, int piles, int nodes_per_pile);

// Adds the upper triangle of the full nd x nd matrix s (nd = lm.size()) into
// the skyline matrix a: s(i,j), j >= i, goes to K(min, max) of lm(i), lm(j);
// rows and columns without an equation are dropped. Two entries of lm with
// one equation add s(i,j) once to that diagonal term.
void add_element_matrix(std::span<double> a, std::span<const double> s, std::span<const int> diag,
                        std::span<const int> lm);

// K(lm(i), lm(i)) += v(i) for every i with an equation (an uncoupled soil
// stiffness, one value per soil equation).
void add_diagonal_terms(std::span<double> a, std::span<const double> v, std::span<const int> diag,
                        std::span<const int> lm);

enum class EndForceAction { add, subtract };

// Adds or subtracts each pile's twelve free-length end forces f (12 x P; terms
// 0-5 at node 1, 6-11 at the head) in the load vector v.
void add_free_length_end_forces(std::span<double> v, std::span<const double> f, int nodes_per_pile,
                                int piles, EndForceAction action);

// The largest out-of-balance force (degrees of freedom 0-2 of every node) and
// moment (3-5), with their equations and the displacement there. A term
// replaces the maximum only when strictly larger, so ties keep the lowest
// equation; with no term above 0.0 the equation stays no_equation and the
// displacement 0.0.
struct MaxImbalance {
  double fmax = 0.0;
  double fdisp = 0.0;
  int feq = no_equation;
  double mmax = 0.0;
  double mdisp = 0.0;
  int meq = no_equation;
};
MaxImbalance find_max_imbalance(std::span<const double> r, std::span<const double> u);

// After solve_skyline has factorised and reduced with ne eliminated
// equations, copies the trailing m = NEQ - ne equations: the condensed
// stiffness into the full symmetric kc (m x m, both triangles) and
// v(ne..NEQ-1, 0..nload-1) into rc (m x nload). v is NEQ x nload.
void extract_condensed_block(std::span<const double> a, std::span<const double> v,
                             std::span<const int> diag, int ne, std::span<double> kc,
                             std::span<double> rc, int nload);

// y(i) := x(idx(i)).
void gather_by_index(std::span<const double> x, std::span<double> y, std::span<const int> idx);

// A(idx(i), j) := B(i, j) for i < m, j < ncol; A has lda rows, B has m rows
// (m = idx.size()). The rows are overwritten, not added.
void scatter_rows_by_index(std::span<double> a, std::span<const double> b, std::span<const int> idx,
                           int lda, int ncol);

// For j < k and i < m with F(j,i) != 0: A(:, m+j) += F(j,i) A(:, i); A has n
// rows and m + k columns, F is k x m. Forms combination columns after the m
// basic load columns.
void matmul_accumulate(std::span<double> a, int n, int m, int k, std::span<const double> f);

// C := A B with C n x m, A n x k, B k x m; each term a dot product summed from 0.0.
void matmul_dot(std::span<const double> a, std::span<const double> b, std::span<double> c, int n,
                int k, int m);

}  // namespace zandor::fem
