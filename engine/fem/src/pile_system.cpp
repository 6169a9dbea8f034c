/*
 * Provides pile-system helpers in text order, where equations run pile by pile with the head first
 * and six equations per node. The helpers cover several jobs: listing soil degrees of freedom,
 * building the skyline profile, and mapping element and head equations. They also assemble element
 * matrices, diagonal terms and end forces, and find the largest residual. The rest extract,
 * gather, scatter and multiply dense blocks. A skyline column ej has its diagonal at address
 * diag[ej], with its rows above stored contiguously before it. Dense arrays are column-major
 * through at(i, j, ld).
 */
#include "zandor/fem/pile_system.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <vector>

namespace zandor::fem {

namespace {

// This gives the column-major address of (i, j) with leading dimension ld. It is computed in
// size_t so that the product cannot overflow int.
std::size_t at(int i, int j, int ld) { return static_cast<std::size_t>(i) + static_cast<std::size_t>(ld) * static_cast<std::size_t>(j); }

bool is_head_block(int first_equation, int nodes_per_pile) {
  // A node block is a head when it is the first block of its pile. With 3 nodes per pile, the
  // heads are equations 0 and 18.
  return first_equation % (6 * nodes_per_pile) == 0;
}

// This rounds up, so a trailing partial block still counts as one node.
int node_blocks(int neq) { return (neq + 5) / 6; }

}  // namespace

int soil_dof_count(int neq, int nodes_per_pile, int ncomp, double free_height) {
  assert(ncomp == 3 || ncomp == 4);
  int count = 0;
  for (int b = 0; b < node_blocks(neq); ++b) {
    // With a free height the heads get no soil terms. Example: 2 piles of 3 nodes with ncomp 3
    // give 4 blocks times 3, which is 12 rather than 18.
    if (free_height > 0.0 && is_head_block(6 * b, nodes_per_pile)) continue;
    count += ncomp;
  }
  return count;
}

int list_soil_dofs(std::span<int> list, int neq, int nodes_per_pile, int ncomp, double free_height) {
  assert(ncomp == 3 || ncomp == 4);
  // list is filled in node order. The count returned equals soil_dof_count for the same arguments.
  assert(list.size() >= static_cast<std::size_t>(soil_dof_count(neq, nodes_per_pile, ncomp, free_height)));
  std::size_t k = 0;
  for (int b = 0; b < node_blocks(neq); ++b) {
    const int e = 6 * b;
    // A head above the ground stands in air.
    if (free_height > 0.0 && is_head_block(e, nodes_per_pile)) continue;
    list[k++] = e + PileDofOrder::x;
    list[k++] = e + PileDofOrder::y;
    list[k++] = e + PileDofOrder::axial;
    if (ncomp == 4) list[k++] = e + PileDofOrder::torsion;
  }
  return static_cast<int>(k);
}

namespace {

// The lowest equation each column of the pile system reaches.
std::vector<int> pile_system_lows(std::span<const int> soil_list, int neq, model::SoilInteractionMode mode,
                                  int nodes_per_pile) {
  std::vector<int> low(static_cast<std::size_t>(neq));
  for (int j = 0; j < neq; ++j) {
    // node_first is the first equation of the node holding column j.
    const int node_first = j - j % 6;
    // Head columns reach equation 0 for the condensed superstructure block;
    // the others reach the node above through the element between them.
    low[static_cast<std::size_t>(j)] =
        is_head_block(node_first, nodes_per_pile) ? 0 : node_first - 6;
  }
  const bool coupled = mode == model::SoilInteractionMode::halfspace_linear ||
                       mode == model::SoilInteractionMode::halfspace_two_stage;
  if (coupled && !soil_list.empty()) {
    // Every pair (a, b), a < b, of soil equations lowers low(b) to a: the
    // smallest soil equation below b is the smallest of the whole list.
    const int lowest = *std::min_element(soil_list.begin(), soil_list.end());
    for (int b : soil_list) {
      if (b > lowest) low[static_cast<std::size_t>(b)] = std::min(low[static_cast<std::size_t>(b)], lowest);
    }
  }
  return low;
}

}  // namespace

std::int64_t pile_system_profile_terms(std::span<const int> soil_list, int neq, model::SoilInteractionMode mode,
                                       int nodes_per_pile) {
  const std::vector<int> low = pile_system_lows(soil_list, neq, mode, nodes_per_pile);
  std::int64_t terms = 0;
  // Column j holds rows low(j) through j, summed in 64 bits. Example: one pile of two nodes with
  // no soil gives 21 terms for columns 0-5 and 57 for columns 6-11, 78 in all.
  for (int j = 0; j < neq; ++j) terms += j - low[static_cast<std::size_t>(j)] + 1;
  return terms;
}

int pile_system_profile(std::span<const int> soil_list, std::span<int> diag, int neq, [[maybe_unused]] int piles,
                        model::SoilInteractionMode mode, int nodes_per_pile) {
  assert(neq == 6 * nodes_per_pile * piles);
  assert(diag.size() == static_cast<std::size_t>(neq));
  // piles is used only by the check above. The result is what profile_addresses returns for the
  // text-order lows.
  return profile_addresses(diag, pile_system_lows(soil_list, neq, mode, nodes_per_pile));
}

void pile_element_dofs(std::span<int> lm, int pile, int element, int nodes_per_pile) {
  assert(lm.size() >= 12);
  assert(element >= 0 && element < nodes_per_pile - 1);
  for (int k = 0; k < 6; ++k) {
    // Element k joins node k to node k+1 below it. lm[0..5] hold the lower node and lm[6..11] the
    // upper one, so element 0 ends at the head.
    lm[static_cast<std::size_t>(k)] = pile_equation(pile, element + 1, k, nodes_per_pile);
    lm[static_cast<std::size_t>(k + 6)] = pile_equation(pile, element, k, nodes_per_pile);
  }
}

void pile_top_dofs(std::span<int> list, int piles, int nodes_per_pile) {
  assert(list.size() >= static_cast<std::size_t>(6 * piles));
  // Global order X, Y, Z, RX, RY, RZ as pile degrees of freedom.
  constexpr std::array<int, 6> global = {PileDofOrder::x,     PileDofOrder::y,     PileDofOrder::axial,
                                         PileDofOrder::rot_x, PileDofOrder::rot_y, PileDofOrder::torsion};
  std::size_t k = 0;
  // Piles are listed last first, six entries each, so list[0..5] hold the head of pile piles-1.
  for (int p = piles - 1; p >= 0; --p) {
    for (int d : global) list[k++] = pile_equation(p, 0, d, nodes_per_pile);
  }
}

void add_element_matrix(std::span<double> a, std::span<const double> s, std::span<const int> diag,
                        std::span<const int> lm) {
  const int nd = static_cast<int>(lm.size());
  // s is nd by nd, column-major. Only its upper triangle i <= j is read. An lm entry below zero
  // drops that row and column.
  assert(s.size() >= at(0, nd, nd));
  for (int j = 0; j < nd; ++j) {
    const int ej = lm[static_cast<std::size_t>(j)];
    if (ej < 0) continue;
    // Column ej of the skyline holds row r at column_j[r]; a term whose row
    // lies below ej goes to column ei, row ej.
    double* column_j = a.data() + diag[static_cast<std::size_t>(ej)] - ej;
    const double* s_j = s.data() + at(0, j, nd);
    for (int i = 0; i <= j; ++i) {
      const int ei = lm[static_cast<std::size_t>(i)];
      if (ei < 0) continue;
      // lm need not ascend, so a pair may map below the diagonal. That term is then stored
      // transposed in column ei.
      if (ei <= ej) {
        assert(ei >= skyline_top_row(diag, ej));
        column_j[ei] += s_j[i];
      } else {
        assert(ej >= skyline_top_row(diag, ei));
        a[static_cast<std::size_t>(skyline_position(diag, ej, ei))] += s_j[i];
      }
    }
  }
}

void add_diagonal_terms(std::span<double> a, std::span<const double> v, std::span<const int> diag,
                        std::span<const int> lm) {
  assert(v.size() >= lm.size());
  for (std::size_t i = 0; i < lm.size(); ++i) {
    const int e = lm[i];
    if (e < 0) continue;
    // diag[e] is the address of the diagonal, so each entry adds to K(e, e). An equation repeated
    // in lm receives both values.
    a[static_cast<std::size_t>(diag[static_cast<std::size_t>(e)])] += v[i];
  }
}

void add_free_length_end_forces(std::span<double> v, std::span<const double> f, int nodes_per_pile,
                                int piles, EndForceAction action) {
  assert(f.size() >= static_cast<std::size_t>(12 * piles));
  // A call with the other action removes what an earlier add placed.
  const double sign = action == EndForceAction::add ? 1.0 : -1.0;
  for (int p = 0; p < piles; ++p) {
    for (int k = 0; k < 12; ++k) {
      // Terms 0-5 belong to node 1 (the lower end of the top element), 6-11 to the head.
      const int eq = k < 6 ? pile_equation(p, 1, k, nodes_per_pile) : pile_equation(p, 0, k - 6, nodes_per_pile);
      // f holds 12 terms per pile, stored as column p.
      v[static_cast<std::size_t>(eq)] += sign * f[at(k, p, 12)];
    }
  }
}

MaxImbalance find_max_imbalance(std::span<const double> r, std::span<const double> u) {
  assert(u.size() >= r.size());
  MaxImbalance m;
  const int neq = static_cast<int>(r.size());
  // Only whole node blocks are scanned. Within each block, the first three equations are counted
  // as forces and the last three as moments.
  for (int b = 0; b < neq / 6; ++b) {
    for (int d = 0; d < 6; ++d) {
      const int e = 6 * b + d;
      const double value = std::abs(r[static_cast<std::size_t>(e)]);
      // A NaN compares false with everything: it is taken as the largest, so
      // that the log and the convergence test see it.
      if (d < 3) {
        // The test is strictly greater, so a tie keeps the earlier equation. Once a NaN is stored,
        // no later value replaces it.
        if (!(value <= m.fmax) && !std::isnan(m.fmax)) {
          m.fmax = value;
          m.feq = e;
          m.fdisp = u[static_cast<std::size_t>(e)];
        }
      } else if (!(value <= m.mmax) && !std::isnan(m.mmax)) {
        m.mmax = value;
        m.meq = e;
        m.mdisp = u[static_cast<std::size_t>(e)];
      }
    }
  }
  return m;
}

void extract_condensed_block(std::span<const double> a, std::span<const double> v,
                             std::span<const int> diag, int ne, std::span<double> kc,
                             std::span<double> rc, int nload) {
  const int neq = static_cast<int>(diag.size());
  assert(ne >= 0 && ne <= neq);
  // The block covers the m trailing equations ne..neq-1.
  const int m = neq - ne;
  assert(kc.size() >= at(0, m, m) && rc.size() >= at(0, nload, m));
  assert(v.size() >= at(0, nload, neq));
  // Rows above a column's profile are zero, so they are cleared rather than read.
  std::fill(kc.begin(), kc.begin() + static_cast<std::ptrdiff_t>(at(0, m, m)), 0.0);
  for (int q = ne; q < neq; ++q) {
    const int k = q - ne;
    // Rows before ne belong to the equations left out of the block and are skipped.
    for (int row = std::max(skyline_top_row(diag, q), ne); row <= q; ++row) {
      kc[at(row - ne, k, m)] = a[static_cast<std::size_t>(skyline_position(diag, row, q))];
    }
    for (int l = 0; l < nload; ++l) rc[at(k, l, m)] = v[at(q, l, neq)];
  }
  for (int j = 0; j < m; ++j) {
    // The upper triangle is mirrored into the lower one, so kc comes out as a full symmetric m by
    // m matrix.
    for (int i = j + 1; i < m; ++i) kc[at(i, j, m)] = kc[at(j, i, m)];
  }
}

void gather_by_index(std::span<const double> x, std::span<double> y, std::span<const int> idx) {
  assert(y.size() >= idx.size());
  for (std::size_t i = 0; i < idx.size(); ++i) {
    assert(idx[i] >= 0 && static_cast<std::size_t>(idx[i]) < x.size());
    y[i] = x[static_cast<std::size_t>(idx[i])];
  }
}

void scatter_rows_by_index(std::span<double> a, std::span<const double> b, std::span<const int> idx,
                           int lda, int ncol) {
  const int m = static_cast<int>(idx.size());
  assert(b.size() >= at(0, ncol, m) && a.size() >= at(0, ncol, lda));
  for (int j = 0; j < ncol; ++j) {
    for (int i = 0; i < m; ++i) {
      const int row = idx[static_cast<std::size_t>(i)];
      assert(row >= 0 && row < lda);
      // Row idx[i] of each of the ncol columns of a receives row i of b. Rows not listed keep
      // their values, and with a repeated index the later i wins.
      a[at(row, j, lda)] = b[at(i, j, m)];
    }
  }
}

void matmul_accumulate(std::span<double> a, int n, int m, int k, std::span<const double> f) {
  assert(a.size() >= at(0, m + k, n) && f.size() >= at(0, m, k));
  for (int j = 0; j < k; ++j) {
    for (int i = 0; i < m; ++i) {
      // f is k by m, column-major, and f(j, i) weights column i into column m + j. The net effect
      // is a(:, m..m+k-1) += a(:, 0..m-1) F^T, with zero factors skipped.
      const double factor = f[at(j, i, k)];
      if (factor == 0.0) continue;
      for (int r = 0; r < n; ++r) a[at(r, m + j, n)] += factor * a[at(r, i, n)];
    }
  }
}

void matmul_dot(std::span<const double> a, std::span<const double> b, std::span<double> c, int n,
                int k, int m) {
  assert(a.size() >= at(0, k, n) && b.size() >= at(0, m, k) && c.size() >= at(0, m, n));
  for (int j = 0; j < m; ++j) {
    for (int i = 0; i < n; ++i) {
      double sum = 0.0;
      for (int t = 0; t < k; ++t) sum += a[at(i, t, n)] * b[at(t, j, k)];
      // This computes c = a b, with a n by k, b k by m, and c n by m. c is overwritten, not
      // accumulated.
      c[at(i, j, n)] = sum;
    }
  }
}

}  // namespace zandor::fem
