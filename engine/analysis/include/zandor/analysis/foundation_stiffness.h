#pragma once
// The flexibility and stiffness of the whole foundation (superstructure and
// pile group together) seen at one node of the structure, for the report of
// a foundation-stiffness run.
//
// Matrices are n x n, column by column; their rows and columns are the
// reference node's degrees of freedom that have equations, in node order
// X, Y, Z, rotation about X, about Y, about Z.
#include <array>
#include <span>
#include <vector>

#include "zandor/analysis/superstructure.h"
#include "zandor/common/diagnostics.h"
#include "zandor/fem/skyline.h"

namespace zandor::analysis {

// Where an inversion met a pivot it could not divide by.
struct InversionOutcome {
  int singular_pivot = -1;  // 0-based, -1 when every pivot was sound
  double pivot = 0.0;
  bool ok() const { return singular_pivot < 0; }
};

// Inverts the symmetric n x n matrix a (column by column) in place by
// Gauss-Jordan elimination on the diagonal, without interchanges (a symmetric
// positive definite matrix needs none). Each pivot is tested before it
// divides: one that is not finite, or not larger in magnitude than
// 64 eps times the largest diagonal magnitude of the input, stops the
// elimination; `a` then holds a partial result the caller must not use.
InversionOutcome invert_symmetric(std::span<double> a, int n);

struct FoundationFlexibility {
  std::vector<int> dofs;            // the reference node's free degrees of freedom (0..5)
  std::vector<double> flexibility;  // dofs x dofs, averaged to symmetry
};

// Column j of the flexibility: the reference node's displacements under a
// load of 0.01 on its free degree of freedom j, times 100. The load is
// reduced over the superstructure's interior equations (its factors as the
// analysis left them), its condensed part solved on the pile system
// (`piles`: the pile-group matrix with the condensed superstructure added,
// assembled and not factored; it is factored here) through the pile-top
// list (an entry without a pile-system equation stays at rest), and the
// superstructure back-substituted. `reference` holds the six
// structure equations of the node (no_equation where restrained). Zero
// pivots of the pile system's factorisation go to `solver_sink` when given.
FoundationFlexibility foundation_flexibility(CondensedSuperstructure& s, fem::SkylineStorage& piles,
                                             std::span<const int> pile_top_dofs,
                                             const std::array<int, 6>& reference, DiagnosticSink* solver_sink);

struct FoundationStiffness {
  std::vector<double> stiffness;  // dofs x dofs
  InversionOutcome inversion;
  int nonpositive_diagonal = -1;  // a flexibility diagonal <= 0, or -1
  bool ok() const { return inversion.ok() && nonpositive_diagonal < 0; }
};

// The inverse of the flexibility, with every off-diagonal term whose
// magnitude is at most 1.0E-4 (as a 4-byte float) times the smallest diagonal
// magnitude set to 0.0. A flexibility diagonal of 0.0 or less (no free degree
// of freedom can have one in a sound model) or a singular pivot leaves
// `stiffness` empty and says where.
FoundationStiffness foundation_stiffness(std::span<const double> flexibility, int n);

}  // namespace zandor::analysis
