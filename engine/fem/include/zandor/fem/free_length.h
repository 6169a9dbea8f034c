#pragma once
// The free length of a pile (between the cap and the ground, when the cap
// stands above the ground) as a chain of nsub elastic sub-elements whose
// interior nodes are condensed out, leaving a 12 x 12 stiffness and 12
// equivalent end forces on the ground node and the pile head. Also the two
// placements of the single-column run (end loads, end springs) and the copy
// of the end-force table.
//
// Chain numbering (0-based equations, in PileDofOrder within a node):
// - free-length node n = 1..nsub-1 (n = 1 just below the cap) takes equations
//   6(n-1) .. 6n-1; the ground node (free-length node nsub) 6 nsub - 6 ..
//   6 nsub - 1; the head 6 nsub .. 6 nsub + 5, so that the two end nodes are
//   the last twelve equations (ground first, as the lower node of an element);
// - pinned head (KFIX 0): the ground node moves to 6 nsub - 4 .. 6 nsub + 1,
//   the head's axial, X, Y and torsion terms to 6 nsub + 2 .. 6 nsub + 5 and
//   its two bending rotations to 6 nsub - 6 and 6 nsub - 5, the last two
//   eliminated equations; the ten retained equations are the ground node's
//   six and the head's four.
// The equation map M is nsub rows by 12 columns, column by column: M(s, k) at
// s + nsub k is the chain equation of element DOF k of sub-element s
// (s = 0 at the head; DOFs 0-5 its lower node, 6-11 its upper node).
//
// `FreeLengthEndForces` is 12 x P, column by column: the equivalent end forces
// of pile p in top-element order (0-5 the ground node, 6-11 the head).
#include <span>
#include <vector>

#include "zandor/model/member_values.h"
#include "zandor/model/pile_mesh.h"

namespace zandor {
class DiagnosticSink;
}  // namespace zandor

namespace zandor::fem {

// The counts of the free-length chain, shared by all piles.
struct PileFreeLengthMesh {
  int nsub = 1;         // sub-elements of the free length (PILE S=)
  int nodes = 2;        // nsub + 1
  int neqc = 12;        // chain equations, 6 x nodes
  int ne = 0;           // eliminated chain equations: neqc - 12 (fixed head), neqc - 10 (pinned)
  int nterms = 0;       // stored terms of the chain skyline
  int load_switch = 1;  // 0 when the input holds free-length loads (FREELD), otherwise 1
};

// A chain exists only for a cap above the ground (z > 0), NLOPT 2 or 3 and at
// least two sub-elements; otherwise the top element spans the free length.
bool free_length_chain_exists(double z, int nlopt, int nsub);

// nodes, neqc and ne from nsub; kfix 0 is a pinned head, any other a fixed head.
void free_length_chain_size(PileFreeLengthMesh& mesh, int kfix);

// The equation map M (nsub x 12).
void free_length_chain_dofs(std::span<int> map, int nsub, int kfix);

// Lowers low(max(M(s,k), M(s,j))) to the smaller equation for every pair of
// equations of a sub-element. low starts as low(i) = i; a negative entry of M
// (no equation) drops its DOF.
void chain_profile_rows(std::span<int> low, std::span<const int> map, int nsub);

// Turns low into the diagonal addresses in place (the skyline storage rule)
// and returns the number of stored terms.
int chain_profile_addresses(std::span<int> diag);

// Condenses element DOFs 10 and 11 (the upper node's bending rotations) out of
// a symmetric 12 x 12 element matrix (leading dimension ldk): the stiffness
// with zero moments at the upper node, rows and columns 10 and 11 zero. A zero
// diagonal there (no bending stiffness to condense) eliminates nothing.
void condense_pinned_head(std::span<double> k, int ldk = 12);

// The per-pile chain arrays.
struct FreeLengthArrays {
  std::vector<int> map;            // M, nsub x 12
  std::vector<int> diag;           // chain diagonal addresses, neqc
  std::vector<double> vectors;     // chain vectors, neqc x P
  std::vector<double> matrices;    // chain matrices, nterms x P
  std::vector<double> loads;       // FreeLengthLoads, neqc x (P x NLOAD), fixed-head numbering
  std::vector<double> work;        // neqc
  std::vector<double> end_forces;  // FreeLengthEndForces, 12 x P
  std::vector<double> factors;     // PileIntensityFactors, P
};

// Sizes the chain from mesh.nsub, builds its map and profile and allocates
// the arrays, the load table cleared. The caller fills the load table from
// the FREELD section and sets mesh.load_switch. Called only when a chain
// exists.
FreeLengthArrays size_free_length_mesh(PileFreeLengthMesh& mesh, int kfix, int piles, int nload);

// Copies the free-length loads of pile p and load case `load_case` (1-based)
// into the pile's chain vector: all of them for a fixed head; for a pinned
// head (pinned numbering) the interior nodes in place, the head's two bending
// terms into the last two eliminated equations and the ground node and the
// head's other four terms into the ten retained ones. Zeros when the run has
// no free-length loads. Returns whether loads were copied.
bool load_chain_vector(FreeLengthArrays& chain, const PileFreeLengthMesh& mesh, int pile, int piles,
                       bool pinned, int load_case);

// At the start of load case `load_case` (1-based) of a run with linear
// sections: for every pile of `group` the elastic chain (member values
// `member`, those of the pile's first element), its free-length loads of the
// case, and the condensation onto the two end nodes, whose condensed loads
// become the pile's FreeLengthEndForces and the first twelve terms of its
// chain vector. Pinned head (group.kfix 0): terms 10 and 11 are 0.0. The
// chain was sized for group.free_length_subelements and group.kfix. The
// factorisation's zero-pivot lines go to `sink`.
void condense_free_length_loads(FreeLengthArrays& chain, const PileFreeLengthMesh& mesh,
                                const model::PileMesh& group, const model::MemberValues& member,
                                int load_case, DiagnosticSink& sink);

// What the top element itself carries of the free-length loads of load case
// `load_case` (1-based), 12 x P like FreeLengthEndForces: each pile's end
// forces less the loads typed on its ground node (free-length node nsub).
// Those act on the element's lower node, so the pile below the ground takes
// them; the chain's interior loads are the element's own. Its end forces are
// then K u less these, turned to the element's axes. Zeros without
// free-length loads.
std::vector<double> free_length_element_loads(const FreeLengthArrays& chain, const PileFreeLengthMesh& mesh,
                                              int piles, int load_case);

// Single-column run: for every load case L (0-based) the top load (row 2L of
// f) replaces the terms of node 1 and the bottom load (row 2L + 1) those of
// node N in column L of v (neq x nload). f has 2 nload rows of six components
// in the input order X, Y, Z, RX, RY, RZ, column by column; pile DOF d takes
// the component that feeds it (PileDofOrder).
void place_column_end_loads(std::span<double> v, std::span<const double> f, int neq, int nload,
                            int nodes_per_pile);

// Single-column run: adds the top springs (row 0 of the 2 x 6 table s, input
// order, column by column) to the diagonal of equations 0..5 and the tip
// springs (row 1) to equations 6N-6..6N-1 of the skyline matrix (a, diag).
void add_column_end_springs(std::span<double> a, std::span<const int> diag, std::span<const double> s,
                            int nodes_per_pile);

// dst(0..11, j) := src(0..11, j) for j < n; src has ld rows, dst 12.
void copy_records12(std::span<double> dst, std::span<const double> src, int n, int ld);

}  // namespace zandor::fem
