// A whole embedded cap through the element files: formed, assembled from STF
// into the skyline matrix, supported by its initial base springs, solved, and
// its stresses recovered from FOR.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "cap_mesh.h"
#include "zandor/common/run_stop.h"
#include "zandor/fem/cap_elements.h"
#include "zandor/fem/cap_stresses.h"
#include "zandor/fem/form_stiffness.h"
#include "zandor/fem/skyline.h"
#include "zandor/soil/cap_soil.h"

namespace zandor::fem {
namespace {

TEST(CapPipeline, CentreLoadOnACapOnItsBaseSpringsIsInEquilibrium) {
  // 3 x 3 piles: 2 x 2 cells of 8 x 8, 2 thick, on sand of modulus 5.
  const Mesh m = make_mesh(2, 2, 8.0, 8.0);
  // The plate problem: X, Y and the rotation about Z fixed everywhere.
  std::vector<model::NodeEquations> eq(static_cast<std::size_t>(m.nodes()));
  int neq = 0;
  for (auto& e : eq) {
    e = {no_equation, no_equation, neq, neq + 1, neq + 2, no_equation};
    neq += 3;
  }
  std::vector<int> low(static_cast<std::size_t>(neq));
  std::iota(low.begin(), low.end(), 0);
  auto stf = SequentialFile::scratch();
  auto results = SequentialFile::scratch();
  auto plf = SequentialFile::scratch();
  DiagnosticSink sink;
  const model::CapMaterial concrete{3600.0, 0.2, 1500.0, 0.0};
  const std::vector<double> t(4, 2.0);
  const auto formed = form_cap_elements({m.x, m.y, m.z, eq}, m.grid(), t, concrete,
                                        numerics::shell_gauss_constants(numerics::default_rule_weight), 4, 1,
                                        {stf, results, plf}, low, sink);
  ASSERT_EQ(formed.formed, 4);
  SkylineStorage k(low);
  std::vector<double> v(static_cast<std::size_t>(neq), 0.0);
  ElementFile files[] = {{stf, "STF", 4}};
  form_stiffness(files, k, v, 1, sink);

  model::CapBaseSoil soil;
  soil.lateral = model::LateralSoilModel::sand_oneill;
  soil.values[model::LayerValue::k_modulus] = 5.0;
  const soil::CapSoilOptions options{2, 0, -3.0, 0.0};
  soil::CapSoilModel cap{m.x, m.y, m.z, eq, m.grid(), k.values(), k.diag()};
  const auto springs = soil::cap_initial_spring_values(cap, options, soil);
  soil::cap_initial_soil_springs(cap, options, soil);

  const int centre = m.numbers[static_cast<std::size_t>(2 * m.rows + 2)];
  const double load = 100.0;
  v[static_cast<std::size_t>(eq[static_cast<std::size_t>(centre - 1)][2])] = load;
  const auto solved = solve_skyline(k.values(), v, k.diag(), neq, 1, SolveMode::all, PivotCheck::none, nullptr);
  ASSERT_TRUE(solved.ok());
  EXPECT_EQ(solved.nonpositive_pivots, 0);

  // The springs carry the whole load.
  double reaction = 0.0;
  for (std::size_t n = 0; n < eq.size(); ++n) reaction += springs[n][2] * v[static_cast<std::size_t>(eq[n][2])];
  EXPECT_NEAR(reaction, load, 1e-9 * load);
  // The four cap corners move alike.
  auto w = [&](int r, int c) { return v[static_cast<std::size_t>(eq[static_cast<std::size_t>(m.numbers[static_cast<std::size_t>(c * m.rows + r)] - 1)][2])]; };
  EXPECT_NEAR(w(0, 0), w(4, 4), 1e-12 * std::abs(w(2, 2)));
  EXPECT_NEAR(w(0, 4), w(4, 0), 1e-12 * std::abs(w(2, 2)));
  EXPECT_GT(w(2, 2), w(0, 0));

  // Recovery from FOR: the corner moments at the loaded centre are the same
  // in all four elements (the mesh is symmetric about both axes).
  results.rewind();
  const auto stresses = cap_group_stresses(results, 4, v, 1.0, sink);
  ASSERT_EQ(stresses.size(), 4u);
  std::vector<double> mx;
  for (const auto& s : stresses) {
    for (std::size_t c = 0; c < 4; ++c) {
      if (s.corner_nodes[c] == centre) mx.push_back(s.moment[c][0]);
    }
  }
  ASSERT_EQ(mx.size(), 4u);
  for (double x : mx) EXPECT_NEAR(x, mx[0], 1e-9 * std::abs(mx[0]));
  EXPECT_NE(mx[0], 0.0);
  // A fifth element is not on the file.
  results.rewind();
  EXPECT_THROW(cap_group_stresses(results, 5, v, 1.0, sink), RunStop);
}

}  // namespace
}  // namespace zandor::fem
