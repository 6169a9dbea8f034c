/*
 * Turns bridge springs into diagonal element stiffnesses and, after the solution, into spring
 * forces. form_bridge_springs handles each spring in turn: it writes a plot element, a 6 x 6
 * stiffness record with zero loads (write_element_record also takes low) and a result record built
 * by spring_record. spring_member_forces later reads those result records back in the same order,
 * and spring_forces multiplies each stored stiffness by the displacement of its equation.
 */
#include "zandor/fem/bridge_springs.h"

#include <cmath>

#include "zandor/common/fortran_format.h"
#include "zandor/common/structure_records.h"
#include "zandor/common/report_units.h"
#include "zandor/model/unit_factors.h"

namespace zandor::fem {

SpringResultRecord spring_record(const BridgeSpring& spring, std::span<const model::NodeEquations> equations) {
  SpringResultRecord r;
  r.node = spring.joint;
  // Joints count from 1, so joint n takes its equations from entry n - 1.
  r.lm = equations[static_cast<std::size_t>(spring.joint - 1)];
  r.values = spring.k;
  return r;
}

void form_bridge_springs(std::span<const BridgeSpring> springs, std::span<const model::NodeEquations> equations,
                         int nload, SpringFiles files, std::span<int> low) {
  int number = 0;
  for (const BridgeSpring& s : springs) {
    ++number;
    const SpringResultRecord r = spring_record(s, equations);
    write_plot_element(files.plot, plot_spring_element(number, s.joint));
    std::array<double, 36> k{};
    // Column by column, term d*7 = d + 6d is K(d,d); for example, d = 2 lands at 14. Only the
    // magnitude is stored, so a spring given as negative still adds stiffness.
    for (int d = 0; d < 6; ++d) k[static_cast<std::size_t>(d * 7)] = std::abs(r.values[static_cast<std::size_t>(d)]);
    const std::vector<double> loads(static_cast<std::size_t>(6 * nload), 0.0);
    write_element_record(files.stf, make_stiffness_record(r.lm, k, loads, 6, nload), nload, low);
    files.results.write(build_spring_result(r));
  }
}

std::array<double, 6> spring_forces(const SpringResultRecord& r, std::span<const double> u,
                                    model::UnitsOption units) {
  std::array<double, 6> f{};
  for (int d = 0; d < 6; ++d) {
    const int e = r.lm[static_cast<std::size_t>(d)];
    if (e < 0 || static_cast<std::size_t>(e) >= u.size()) continue;
    // The magnitude, as in the stiffness: a spring given negative pushes back
    // like a positive one.
    f[static_cast<std::size_t>(d)] = std::abs(r.values[static_cast<std::size_t>(d)]) * u[static_cast<std::size_t>(e)];
  }
  const double moment_scale = common::report_units(units).moment_scale;
  // Components 3..5 are moments; dividing by moment_scale puts them in the report's moment unit.
  for (int d = 3; d < 6; ++d) f[static_cast<std::size_t>(d)] /= moment_scale;
  return f;
}

std::vector<SpringForceRow> spring_member_forces(SequentialFile& results, int count, std::span<const double> u,
                                                 model::UnitsOption units) {
  std::vector<SpringForceRow> rows;
  std::vector<std::byte> data;
  for (int n = 0; n < count; ++n) {
    // A failed read or a failed parse ends the list early, so fewer than count rows can come back.
    if (results.read(data) != ReadStatus::ok) break;
    const auto r = parse_spring_result(data);
    if (!r) break;
    rows.push_back({r->node, spring_forces(*r, u, units)});
  }
  return rows;
}

}  // namespace zandor::fem
