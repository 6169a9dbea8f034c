/*
 * Checks whether the pile supports carry the applied load once a load case has converged.
 * pile_force_sums adds the residual of every pile node per direction, and support_balance compares
 * those sums with an allowance in each direction. support_balance_warning turns the resulting
 * SupportBalance into report lines built from Fortran-style formats.
 */
#include "zandor/analysis/support_balance.h"

#include <algorithm>
#include <cmath>

#include "zandor/common/fortran_format.h"
#include "zandor/fem/pile_system.h"

namespace zandor::analysis {

std::array<double, 3> pile_force_sums(std::span<const double> v, int piles, int nodes_per_pile) {
  std::array<double, 3> s{};
  // PileDofOrder: 0 vertical (Z), 1 X, 2 Y.
  static constexpr std::array<int, 3> dof{1, 2, 0};
  for (int p = 0; p < piles; ++p) {
    for (int n = 0; n < nodes_per_pile; ++n) {
      for (std::size_t c = 0; c < 3; ++c) {
        const auto e = static_cast<std::size_t>(fem::pile_equation(p, n, dof[c], nodes_per_pile));
        // Equations past the end of v are skipped rather than read.
        if (e < v.size()) s[c] += v[e];
      }
    }
  }
  return s;
}

SupportBalance support_balance(const std::array<double, 3>& applied, std::span<const double> residual, int piles,
                               int nodes_per_pile, double toler) {
  SupportBalance b;
  b.applied = applied;
  const std::array<double, 3> r = pile_force_sums(residual, piles, nodes_per_pile);
  const double resultant = std::hypot(applied[0], applied[1], applied[2]);
  for (std::size_t c = 0; c < 3; ++c) {
    b.carried[c] = applied[c] + r[c];
    // The larger of this direction's load and a share of the resultant, so a lightly loaded
    // direction still gets an allowance from the total load.
    const double scale = std::max(std::abs(applied[c]), kMinorDirection * resultant);
    // The allowance never falls below toler, so with no applied load the tolerance alone decides.
    b.allowance[c] = std::max(kSupportShare * scale, toler);
    b.off[c] = std::abs(r[c]) > b.allowance[c];
  }
  return b;
}

std::vector<std::string> support_balance_warning(int load_case, const SupportBalance& b, double toler,
                                                 const char* force) {
  std::vector<std::string> lines = format_lines(
      "(/,' *** Warning - Load case',I5,' converged, but its supports (soil, tips, cap soil and',/,"
      "' boundary springs) do not carry the applied loads (',A,'):',/,"
      "'                       APPLIED         CARRIED      DIFFERENCE')",
      {load_case, std::string(force)});
  // Not the soil check's "IN X DIRECTION" labels, which readers of the
  // report look for.
  static constexpr std::array<const char*, 3> names{"   ALONG X        ", "   ALONG Y        ", "   ALONG Z        "};
  for (std::size_t c = 0; c < 3; ++c) {
    // Since carried is applied plus the residual sum, d equals that residual sum.
    const double d = b.carried[c] - b.applied[c];
    for (auto& l : format_lines("(A,3G16.6,A)", {names[c], b.applied[c], b.carried[c], d,
                                                 std::string(b.off[c] ? "  <--" : "")})) {
      lines.push_back(std::move(l));
    }
  }
  // The closing note prints toler and kSupportShare as a percentage.
  for (auto& l : format_lines(
           "(' The convergence test holds the out-of-balance force of each pile node below',/,"
           "' TOLER =',E11.4,'; summed over the nodes these may differ from the load by',/,"
           "' more than',F5.1,' %. Pile forces, moments and settlements may be as far off,',/,"
           "' and unconservative: lower TOLER (CONTROL line 3, T=) and run again.',/)",
           {toler, 100.0 * kSupportShare})) {
    lines.push_back(std::move(l));
  }
  return lines;
}

}  // namespace zandor::analysis
