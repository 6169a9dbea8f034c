/*
 * Models a pile's free length as a chain of nsub equal elastic sub-elements and condenses it, per
 * pile, to the equations of its ground node and head. Equations are numbered so that interior
 * nodes come first and are eliminated, together with the head's two bending rotations for a pinned
 * head, and a skyline profile is built from that numbering. condense_free_length_loads assembles
 * each pile's chain, factors and reduces the eliminated equations, and keeps the retained load
 * terms as end forces. free_length_element_loads then subtracts the loads applied directly at the
 * ground node. The last helpers place column end loads and springs into a pile system and pack
 * 12-row records.
 */
#include "zandor/fem/free_length.h"

#include <algorithm>
#include <array>
#include <cassert>

#include "zandor/fem/frame_element.h"
#include "zandor/fem/skyline.h"
#include "zandor/fem/solver_report.h"

namespace zandor::fem {

namespace {

constexpr std::size_t at(int i, int j, int ld) { return static_cast<std::size_t>(i + ld * j); }

// Input component (X, Y, Z, RX, RY, RZ) that feeds pile DOF d (PileDofOrder:
// axial Z, X, Y, torsion, about X, about Y).
constexpr std::array<int, 6> component_of_dof = {2, 0, 1, 5, 3, 4};

}  // namespace

// A chain exists only for a positive free height, option 2 or 3 and at least two sub-elements.
bool free_length_chain_exists(double z, int nlopt, int nsub) {
  return z > 0.0 && (nlopt == 2 || nlopt == 3) && nsub >= 2;
}

// nsub sub-elements give nsub + 1 nodes of six equations. The ground node and head are retained,
// so ne, the count eliminated, is neqc less 12, or less 10 for a pinned head (kfix 0), whose
// bending rotations are eliminated too. Example: nsub 3 gives 24 equations and ne 12 fixed or 14
// pinned.
void free_length_chain_size(PileFreeLengthMesh& mesh, int kfix) {
  mesh.nodes = mesh.nsub + 1;
  mesh.neqc = 6 * mesh.nodes;
  mesh.ne = mesh.neqc - (kfix != 0 ? 12 : 10);
}

// map holds nsub rows by 12 columns, column-major: row s lists sub-element s + 1's equations,
// lower node in columns 0-5 and upper node in 6-11.
void free_length_chain_dofs(std::span<int> map, int nsub, int kfix) {
  assert(nsub >= 1 && map.size() >= static_cast<std::size_t>(nsub) * 12);
  std::fill_n(map.begin(), static_cast<std::size_t>(nsub) * 12, no_equation);
  const bool pinned = kfix == 0;
  // First equation of free-length node n (1..nsub; nsub the ground node).
  const auto node_start = [&](int n) { return (pinned && n == nsub) ? 6 * nsub - 4 : 6 * (n - 1); };
  // Fixed head, nsub 3: nodes 1 and 2 take 0-11, ground node 3 takes 12-17 and the head 18-23.
  // Pinned: the ground node starts at 6 nsub - 4 = 14 (14-19), the head's first four terms take
  // 20-23 and its two bending terms 12 and 13, inside the eliminated range.
  for (int s = 0; s < nsub; ++s) {
    // Sub-element s + 1 joins free-length node s + 1 (lower) to node s (upper),
    // node 0 being the head.
    for (int d = 0; d < 6; ++d) map[at(s, d, nsub)] = node_start(s + 1) + d;
    for (int d = 0; d < 6; ++d) {
      int e = 0;
      if (s > 0) {
        e = node_start(s) + d;
      } else if (!pinned) {
        e = 6 * nsub + d;
      } else {
        // The head's bending rotations are the last eliminated equations.
        e = d < 4 ? 6 * nsub + 2 + d : 6 * nsub - 6 + (d - 4);
      }
      map[at(s, 6 + d, nsub)] = e;
    }
  }
}

// low[j] must start as j. For each pair of mapped equations within a sub-element, the higher
// equation's entry drops to the lower one, leaving the first row coupled into each column.
void chain_profile_rows(std::span<int> low, std::span<const int> map, int nsub) {
  for (int s = 0; s < nsub; ++s) {
    for (int k = 0; k < 12; ++k) {
      const int a = map[at(s, k, nsub)];
      if (a < 0) continue;
      for (int j = k; j < 12; ++j) {
        const int b = map[at(s, j, nsub)];
        if (b < 0) break;
        const int hi = std::max(a, b);
        const int lo = std::min(a, b);
        low[static_cast<std::size_t>(hi)] = std::min(low[static_cast<std::size_t>(hi)], lo);
      }
    }
  }
}

// Turns the first-row array into each diagonal's address, with columns stored top down and ending
// at the diagonal; column j adds j - low[j] + 1 terms. Example: low 0, 0, 1 gives addresses 0, 2,
// 4 and 5 terms in all. Returns that total; empty input gives 0.
int chain_profile_addresses(std::span<int> diag) {
  if (diag.empty()) return 0;
  diag[0] = 0;
  for (std::size_t j = 1; j < diag.size(); ++j) {
    diag[j] = diag[j - 1] + static_cast<int>(j) - diag[j] + 1;
  }
  return diag.back() + 1;
}

// Statically condenses rows and columns 10 and 11 of a 12 by 12 matrix. Each nonzero pivot is
// eliminated from every other row, and then both rows and columns are zeroed.
void condense_pinned_head(std::span<double> k, int ldk) {
  assert(ldk >= 12 && k.size() >= at(11, 11, ldk) + 1);
  for (int p = 10; p < 12; ++p) {
    const double pivot = k[at(p, p, ldk)];
    // A zero pivot has nothing coupled to it in a symmetric positive
    // semi-definite matrix: the row is simply dropped below.
    if (pivot != 0.0) {
      for (int i = 0; i < 12; ++i) {
        if (i == p) continue;
        const double f = k[at(i, p, ldk)] / pivot;
        if (f == 0.0) continue;
        for (int j = 0; j < 12; ++j) k[at(i, j, ldk)] -= f * k[at(p, j, ldk)];
      }
    }
  }
  for (int p = 10; p < 12; ++p) {
    for (int i = 0; i < 12; ++i) {
      k[at(i, p, ldk)] = 0.0;
      k[at(p, i, ldk)] = 0.0;
    }
  }
}

// Requires nsub of at least 2. Per-pile arrays lie pile after pile. The load table holds neqc
// terms per pile and per case, pile varying fastest, in the fixed-head numbering.
FreeLengthArrays size_free_length_mesh(PileFreeLengthMesh& mesh, int kfix, int piles, int nload) {
  assert(mesh.nsub >= 2 && piles >= 1 && nload >= 0);
  free_length_chain_size(mesh, kfix);
  const auto neqc = static_cast<std::size_t>(mesh.neqc);
  const auto p = static_cast<std::size_t>(piles);

  FreeLengthArrays a;
  a.map.assign(static_cast<std::size_t>(mesh.nsub) * 12, no_equation);
  free_length_chain_dofs(a.map, mesh.nsub, kfix);

  a.diag.resize(neqc);
  // diag first serves as the first-row array, preset by fill_index, then is overwritten with
  // diagonal addresses.
  fill_index(a.diag);
  chain_profile_rows(a.diag, a.map, mesh.nsub);
  mesh.nterms = chain_profile_addresses(a.diag);

  a.vectors.assign(neqc * p, 0.0);
  a.matrices.assign(static_cast<std::size_t>(mesh.nterms) * p, 0.0);
  a.loads.assign(neqc * p * static_cast<std::size_t>(nload), 0.0);
  a.work.assign(neqc, 0.0);
  a.end_forces.assign(12 * p, 0.0);
  a.factors.assign(p, 0.0);
  return a;
}

bool load_chain_vector(FreeLengthArrays& chain, const PileFreeLengthMesh& mesh, int pile, int piles,
                       bool pinned, int load_case) {
  const int neqc = mesh.neqc;
  const int ne = mesh.ne;
  const std::span<double> v(chain.vectors.data() + static_cast<std::size_t>(neqc) * static_cast<std::size_t>(pile),
                            static_cast<std::size_t>(neqc));
  // With load_switch set, the pile's vector is zeroed and false tells the caller there is nothing
  // to reduce.
  if (mesh.load_switch != 0) {
    std::fill(v.begin(), v.end(), 0.0);
    return false;
  }
  assert(load_case >= 1);
  // Case load_case (1-based) of this pile starts at neqc (pile + piles (load_case - 1)).
  const std::size_t base = static_cast<std::size_t>(neqc) *
                           (static_cast<std::size_t>(pile) +
                            static_cast<std::size_t>(piles) * static_cast<std::size_t>(load_case - 1));
  assert(chain.loads.size() >= base + static_cast<std::size_t>(neqc));
  const std::span<const double> loads(chain.loads.data() + base, static_cast<std::size_t>(neqc));
  if (!pinned) {
    std::copy(loads.begin(), loads.end(), v.begin());
  } else {
    // From the fixed-head numbering: interior nodes in place, the head's two
    // bending terms to the last eliminated equations, the ground node and the
    // head's other four terms to the retained ones.
    std::copy_n(loads.begin(), ne - 2, v.begin());
    v[static_cast<std::size_t>(ne - 2)] = loads[static_cast<std::size_t>(neqc - 2)];
    v[static_cast<std::size_t>(ne - 1)] = loads[static_cast<std::size_t>(neqc - 1)];
    // Example, nsub 3 pinned (ne 14, neqc 24): terms 0-11 copy in place, table terms 22 and 23 go
    // to 12 and 13, and table terms 12-21 go to 14-23.
    std::copy_n(loads.begin() + (ne - 2), 10, v.begin() + ne);
  }
  return true;
}

// Returns 12 terms per pile: the condensed end forces, with the loads applied directly to the
// ground node's six rows subtracted from the first six, which belong to the ground node. With
// load_switch set, all are zero.
std::vector<double> free_length_element_loads(const FreeLengthArrays& chain, const PileFreeLengthMesh& mesh,
                                              int piles, int load_case) {
  std::vector<double> out(12 * static_cast<std::size_t>(piles), 0.0);
  if (mesh.load_switch != 0) return out;
  assert(load_case >= 1 && chain.end_forces.size() >= out.size());
  const auto neqc = static_cast<std::size_t>(mesh.neqc);
  // The ground node's six rows in the load table's (fixed-head) numbering.
  const auto ground = 6 * static_cast<std::size_t>(mesh.nsub - 1);
  for (int p = 0; p < piles; ++p) {
    const std::size_t base =
        neqc * (static_cast<std::size_t>(p) + static_cast<std::size_t>(piles) * static_cast<std::size_t>(load_case - 1));
    assert(chain.loads.size() >= base + neqc);
    for (std::size_t t = 0; t < 12; ++t) {
      double v = chain.end_forces[12 * static_cast<std::size_t>(p) + t];
      if (t < 6) v -= chain.loads[base + ground + t];
      out[12 * static_cast<std::size_t>(p) + t] = v;
    }
  }
  return out;
}

void condense_free_length_loads(FreeLengthArrays& chain, const PileFreeLengthMesh& mesh,
                                const model::PileMesh& group, const model::MemberValues& member,
                                int load_case, DiagnosticSink& sink) {
  const int piles = group.piles;
  const int neqc = mesh.neqc;
  const int ne = mesh.ne;
  const auto nterms = static_cast<std::size_t>(mesh.nterms);
  const bool pinned = group.kfix == 0;
  assert(load_case >= 1 && group.free_length_subelements == mesh.nsub);
  assert(chain.diag.size() == static_cast<std::size_t>(neqc));
  assert(chain.matrices.size() >= nterms * static_cast<std::size_t>(piles));
  assert(chain.loads.size() >= static_cast<std::size_t>(neqc) * static_cast<std::size_t>(piles) *
                                   static_cast<std::size_t>(load_case));

  // k and s are reused across piles; the sub-element matrix changes per pile only through its axes
  // and free length.
  std::array<double, 144> k{};
  std::array<double, recovery_rows * 12> s{};
  for (int p = 0; p < piles; ++p) {
    const std::span<double> a(chain.matrices.data() + nterms * static_cast<std::size_t>(p), nterms);
    const std::span<double> v(chain.vectors.data() + static_cast<std::size_t>(neqc) * static_cast<std::size_t>(p),
                              static_cast<std::size_t>(neqc));
    // The pile's matrix is rebuilt from zero on every call, so the function can run once per load
    // case.
    std::fill(a.begin(), a.end(), 0.0);

    // Every sub-element is the same elastic element, fixed at both ends; a
    // pinned head comes from eliminating the head's rotations, which carry no load.
    frame_element_stiffness(k, 12, s, group, {p, PileElementPlace::free_length_subelement, UpperEnd::fixed},
                            member);
    for (int sub = 0; sub < mesh.nsub; ++sub) {
      for (int j = 0; j < 12; ++j) {
        const int ej = chain.map[at(sub, j, mesh.nsub)];
        if (ej < 0) continue;
        // Only the upper triangle is added, each term at the skyline address of its lower and
        // higher equation; pairs with an unmapped equation are skipped.
        for (int i = 0; i <= j; ++i) {
          const int ei = chain.map[at(sub, i, mesh.nsub)];
          if (ei < 0) continue;
          a[static_cast<std::size_t>(skyline_position(chain.diag, std::min(ei, ej), std::max(ei, ej)))] +=
              k[at(i, j, 12)];
        }
      }
    }

    const bool with_loads = load_chain_vector(chain, mesh, p, piles, pinned, load_case);

    // Factoring runs over the first ne equations even without loads, and its pivot messages are
    // reported; the reduce runs only with loads and its messages are not reported.
    report_skyline_messages(
        sink, solve_skyline(a, v, chain.diag, ne, 1, SolveMode::factor, PivotCheck::report).messages);
    if (with_loads) solve_skyline(a, v, chain.diag, ne, 1, SolveMode::reduce, PivotCheck::report);

    const std::span<double> f(chain.end_forces.data() + 12 * static_cast<std::size_t>(p), 12);
    const int retained = neqc - ne;
    // After reduction, entries ne onward hold the condensed loads; up to 12 are taken, and for a
    // pinned head the last two are zero since only 10 are retained. The same forces are also left
    // in the first 12 entries of the pile's vector.
    for (int t = 0; t < 12; ++t) f[static_cast<std::size_t>(t)] = t < retained ? v[static_cast<std::size_t>(ne + t)] : 0.0;
    std::copy(f.begin(), f.end(), v.begin());
  }
}

// v holds neq terms per case. f holds 2 nload rows by 6 input components: row 2l feeds the pile's
// first node, and row 2l + 1 its last node, whose equations start at 6 (nodes_per_pile - 1).
// component_of_dof picks each pile term's component; for example, pile term 0 (axial) reads Z.
void place_column_end_loads(std::span<double> v, std::span<const double> f, int neq, int nload,
                            int nodes_per_pile) {
  const int rows = 2 * nload;
  assert(v.size() >= static_cast<std::size_t>(neq) * static_cast<std::size_t>(nload));
  assert(f.size() >= static_cast<std::size_t>(rows) * 6 && 6 * nodes_per_pile <= neq);
  for (int l = 0; l < nload; ++l) {
    for (int d = 0; d < 6; ++d) {
      const int c = component_of_dof[static_cast<std::size_t>(d)];
      v[at(d, l, neq)] = f[at(2 * l, c, rows)];
      v[at(6 * (nodes_per_pile - 1) + d, l, neq)] = f[at(2 * l + 1, c, rows)];
    }
  }
}

// Adds to diagonal terms only, at the addresses diag gives. s holds 2 rows (first node, last node)
// by 6 input components, mapped through component_of_dof.
void add_column_end_springs(std::span<double> a, std::span<const int> diag, std::span<const double> s,
                            int nodes_per_pile) {
  assert(s.size() >= 12 && diag.size() >= static_cast<std::size_t>(6 * nodes_per_pile));
  for (int d = 0; d < 6; ++d) {
    const int c = component_of_dof[static_cast<std::size_t>(d)];
    a[static_cast<std::size_t>(diag[static_cast<std::size_t>(d)])] += s[at(0, c, 2)];
    a[static_cast<std::size_t>(diag[static_cast<std::size_t>(6 * (nodes_per_pile - 1) + d)])] += s[at(1, c, 2)];
  }
}

// Packs n columns of an array with leading dimension ld into consecutive 12-term records, copying
// only the first 12 rows of each.
void copy_records12(std::span<double> dst, std::span<const double> src, int n, int ld) {
  assert(ld >= 12 && dst.size() >= 12 * static_cast<std::size_t>(n));
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < 12; ++i) dst[at(i, j, 12)] = src[at(i, j, ld)];
  }
}

}  // namespace zandor::fem
