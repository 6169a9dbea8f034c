/*
 * Condenses the superstructure stiffness onto its last m equations, keeping the factors of the
 * first ne so that case loads can be reduced and displacements recovered. analyse_superstructure
 * assembles, factorises, reduces every load case and extracts the condensed matrix kc and
 * condensed loads rc. Each column of v is stamped in reduced_with with the factorisation it was
 * reduced under; factorise advances the counter, so later calls reduce stale columns again before
 * using them, and -1 marks a column holding displacements. update_substructure reassembles at
 * recovered displacements, measures the out-of-balance and re-condenses one case.
 */
#include "zandor/analysis/superstructure.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "zandor/fem/pile_system.h"
#include "zandor/fem/solver_report.h"

namespace zandor::analysis {

namespace {

std::span<double> column(std::vector<double>& a, int rows, int k) {
  // Column k of a column-major array with rows values per column.
  return std::span<double>(a).subspan(static_cast<std::size_t>(rows) * static_cast<std::size_t>(k),
                                      static_cast<std::size_t>(rows));
}

// Factorises the matrix (the eliminated equations only) and counts the new factors.
void factorise(CondensedSuperstructure& s, DiagnosticSink* solver_sink) {
  // kc, rewritten from the factors by extract, lends its room to the
  // condensation's blocks.
  const auto result = fem::condense_skyline(s.matrix.values(), s.matrix.diag(), s.ne, s.check, &s.index, s.kc);
  if (solver_sink != nullptr) fem::report_skyline_messages(*solver_sink, result.messages);
  // Springless equations are those the solver repaired, plus every zero diagonal from the first
  // zero pivot on, sorted and kept to the eliminated equations.
  s.springless = fem::repaired_equations(result.messages);
  if (result.first_zero_pivot >= 0) {
    const auto values = s.matrix.values();
    const auto diag = s.matrix.diag();
    for (int e = result.first_zero_pivot; e < s.ne; ++e) {
      if (values[static_cast<std::size_t>(diag[static_cast<std::size_t>(e)])] == 0.0) s.springless.push_back(e);
    }
    std::sort(s.springless.begin(), s.springless.end());
  }
  // Equations at or past ne are retained ones and are not reported.
  std::erase_if(s.springless, [&s](int e) { return e >= s.ne; });
  // Advancing the count makes every stamp from earlier factors stale.
  ++s.factorisation;
}

// Column k of v := F(., k) reduced with the current factors.
void reduce_case(CondensedSuperstructure& s, int k) {
  auto vk = column(s.v, s.neq, k);
  const auto fk = column(s.f, s.neq, k);
  // F is kept unreduced, so each reduction starts again from the case's loads.
  std::copy(fk.begin(), fk.end(), vk.begin());
  fem::solve_skyline(s.matrix.values(), vk, s.matrix.diag(), s.ne, 1, fem::SolveMode::reduce,
                     fem::PivotCheck::none, &s.index);
  s.reduced_with[static_cast<std::size_t>(k)] = s.factorisation;
}

void extract(CondensedSuperstructure& s, int first_case, int cases) {
  std::vector<double> rc(static_cast<std::size_t>(s.m) * static_cast<std::size_t>(cases));
  const auto v = std::span<const double>(s.v).subspan(static_cast<std::size_t>(s.neq) * first_case,
                                                      static_cast<std::size_t>(s.neq) * cases);
  fem::extract_condensed_block(s.matrix.values(), v, s.matrix.diag(), s.ne, s.kc, rc, cases);
  // The extracted loads are written into rc at column first_case.
  std::copy(rc.begin(), rc.end(), s.rc.begin() + static_cast<std::ptrdiff_t>(s.m) * first_case);
}

}  // namespace

fem::PivotCheck condensation_check(int joints, int columns, int npx, int npy) {
  if (joints == 1) return fem::PivotCheck::none;
  // A single joint, or a single column over a single row of piles, gets no pivot report.
  if (columns == 1 && (npx == 1 || npy == 1)) return fem::PivotCheck::none;
  return fem::PivotCheck::report;
}

CondensedSuperstructure analyse_superstructure(std::span<fem::ElementFile> files, std::span<const int> low,
                                               int m, std::vector<double> loads, int nload, fem::PivotCheck check,
                                               const std::function<void(fem::SkylineStorage&)>& add_springs,
                                               DiagnosticSink& sink, DiagnosticSink* solver_sink) {
  CondensedSuperstructure s;
  s.neq = static_cast<int>(low.size());
  // m is clamped to 0..neq, so ne is never negative.
  s.m = std::clamp(m, 0, s.neq);
  s.ne = s.neq - s.m;
  s.nload = nload;
  s.check = check;
  s.matrix = fem::SkylineStorage(low);
  // Missing load values are padded with zeros to neq * nload.
  loads.resize(static_cast<std::size_t>(s.neq) * static_cast<std::size_t>(nload), 0.0);
  s.v = std::move(loads);
  fem::form_stiffness(files, s.matrix, s.v, nload, sink);
  if (add_springs) add_springs(s.matrix);
  // f keeps the assembled loads, since v is reduced in place.
  s.f = s.v;
  s.kc.assign(static_cast<std::size_t>(s.m) * static_cast<std::size_t>(s.m), 0.0);
  s.rc.assign(static_cast<std::size_t>(s.m) * static_cast<std::size_t>(nload), 0.0);
  s.reduced_with.assign(static_cast<std::size_t>(nload), 0);
  factorise(s, solver_sink);
  if (nload > 0) {
    fem::solve_skyline(s.matrix.values(), s.v, s.matrix.diag(), s.ne, nload, fem::SolveMode::reduce,
                       fem::PivotCheck::none, &s.index);
  }
  // Every case was reduced under this factorisation in the single call above.
  std::fill(s.reduced_with.begin(), s.reduced_with.end(), s.factorisation);
  extract(s, 0, nload);
  return s;
}

LostLoad find_lost_load(const CondensedSuperstructure& s, int first_case, int cases) {
  if (s.springless.empty()) return {};
  for (int k = first_case; k < first_case + cases && k < s.nload; ++k) {
    // Only columns reduced with the current factors hold reduced loads worth checking.
    if (s.reduced_with[static_cast<std::size_t>(k)] != s.factorisation) continue;
    const auto vk = std::span<const double>(s.v).subspan(static_cast<std::size_t>(s.neq) * static_cast<std::size_t>(k),
                                                        static_cast<std::size_t>(s.neq));
    const int e = fem::first_loaded_equation(s.springless, vk);
    if (e >= 0) return {k, e};
  }
  return {};
}

std::span<const double> recover_structure_displacements(CondensedSuperstructure& s, std::span<const double> heads,
                                                        int k) {
  assert(k >= 0 && k < s.nload);
  assert(static_cast<int>(heads.size()) >= s.m);
  // A case last reduced under an earlier assembly would mix two sets of
  // factors: reduce it again with the matrix as it stands.
  if (s.reduced_with[static_cast<std::size_t>(k)] != s.factorisation) reduce_case(s, k);
  auto vk = column(s.v, s.neq, k);
  // Head displacements fill the trailing m equations; back-substitution then gives the eliminated
  // ones.
  std::copy(heads.begin(), heads.begin() + s.m, vk.begin() + s.ne);
  fem::solve_skyline(s.matrix.values(), vk, s.matrix.diag(), s.ne, 1, fem::SolveMode::back_substitute,
                     fem::PivotCheck::none, &s.index);
  // Column k now holds displacements, not reduced loads.
  s.reduced_with[static_cast<std::size_t>(k)] = -1;
  return vk;
}

std::span<const double> condense_case_loads(CondensedSuperstructure& s, int k) {
  assert(k >= 0 && k < s.nload);
  if (s.reduced_with[static_cast<std::size_t>(k)] != s.factorisation) {
    reduce_case(s, k);
    extract(s, k, 1);
  }
  return std::span<const double>(s.rc).subspan(static_cast<std::size_t>(s.m) * static_cast<std::size_t>(k),
                                                static_cast<std::size_t>(s.m));
}

SubstructureUpdate update_substructure(CondensedSuperstructure& s, std::span<fem::ElementFile> files,
                                       std::span<const double> heads, int k, std::span<const int> pile_top_dofs,
                                       std::span<double> pile_loads, const UpdateHooks& hooks,
                                       DiagnosticSink& sink, DiagnosticSink* solver_sink) {
  sink.note({" RECOVER Substructure Displacements "}, Shown::screen_only);
  const auto recovered = recover_structure_displacements(s, heads, k);
  // Copied because the column is overwritten when the case is reduced again below.
  const std::vector<double> u(recovered.begin(), recovered.end());

  sink.note({" Update Pier beam elements"}, Shown::screen_only);
  if (hooks.reform_members) hooks.reform_members(u);
  sink.note({" Assemble Substructure "}, Shown::screen_only);
  // Reassembly adds no loads, so f stays as formed.
  fem::form_stiffness(files, s.matrix, {}, s.nload, sink);
  if (hooks.add_cap_springs) hooks.add_cap_springs(s.matrix, u);

  SubstructureUpdate out;
  if (s.ne > 0) {
    std::vector<double> y(static_cast<std::size_t>(s.neq), 0.0);
    fem::skyline_multiply(s.matrix.values(), s.matrix.diag(), y, u);
    const auto fk = column(s.f, s.neq, k);
    // The largest |K u - f| over the eliminated equations; a later equation replaces the first
    // only when strictly larger.
    for (int i = 0; i < s.ne; ++i) {
      const double d = std::abs(y[static_cast<std::size_t>(i)] - fk[static_cast<std::size_t>(i)]);
      if (out.equation < 0 || d > out.out_of_balance) {
        out.out_of_balance = d;
        out.equation = i;
      }
    }
  }

  sink.note({" Re-condense Substructure to pile tops"}, Shown::screen_only);
  // Only case k is reduced and extracted again; every other case is left stale until it is next
  // asked for.
  factorise(s, solver_sink);
  reduce_case(s, k);
  extract(s, k, 1);

  std::fill(pile_loads.begin(), pile_loads.end(), 0.0);
  const auto rck = std::span<const double>(s.rc).subspan(static_cast<std::size_t>(s.m) * k, static_cast<std::size_t>(s.m));
  for (int i = 0; i < s.m && i < static_cast<int>(pile_top_dofs.size()); ++i) {
    const int e = pile_top_dofs[static_cast<std::size_t>(i)];
    // Negative or out-of-range destinations are skipped, and loads not written stay zero.
    if (e >= 0 && static_cast<std::size_t>(e) < pile_loads.size()) pile_loads[static_cast<std::size_t>(e)] = rck[static_cast<std::size_t>(i)];
  }
  return out;
}

}  // namespace zandor::analysis
