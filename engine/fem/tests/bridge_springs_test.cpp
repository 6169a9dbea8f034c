#include "zandor/fem/bridge_springs.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "zandor/common/run_stop.h"
#include "zandor/common/structure_records.h"
#include "zandor/fem/form_stiffness.h"
#include "zandor/fem/skyline.h"

namespace zandor::fem {
namespace {

// Springs on a joint whose six equations are free and on one whose X
// equation is fixed: the solution under unit loads moves each equation by
// load / |k|, and each spring's force is k u, the restrained one 0. In units
// option 3 the rotational stiffnesses arrive in kip-inches (12 times the
// kip-feet given) and the moments are reported in kip-feet again.
TEST(BridgeSprings, ForcesAreStiffnessTimesDisplacement) {
  const std::vector<model::NodeEquations> eq{{0, 1, 2, 3, 4, 5}, {-1, 6, 7, 8, 9, 10}};
  const int neq = 11;
  for (const auto units : {model::UnitsOption::kips_inches, model::UnitsOption::english_mixed}) {
    const double scale = units == model::UnitsOption::english_mixed ? 12.0 : 1.0;
    const std::vector<BridgeSpring> springs{{1, {10, -20, 30, 40 * scale, 50 * scale, 60 * scale}},
                                            {2, {5, 6, 7, 8 * scale, 9 * scale, 10 * scale}}};
    std::vector<int> low(neq);
    std::iota(low.begin(), low.end(), 0);
    auto stf = SequentialFile::scratch();
    auto results = SequentialFile::scratch();
    auto plot = SequentialFile::scratch();
    form_bridge_springs(springs, eq, 1, {stf, results, plot}, low);
    SkylineStorage k(low);
    std::vector<double> v(neq, 0.0);
    DiagnosticSink sink;
    ElementFile files[] = {{stf, "STF", 2}};
    form_stiffness(files, k, v, 1, sink);
    for (double& x : v) x = 1.0;
    solve_skyline(k.values(), v, k.diag(), neq, 1, SolveMode::all, PivotCheck::none, nullptr);
    EXPECT_DOUBLE_EQ(v[1], 1.0 / 20.0);               // the magnitude of a negative spring
    EXPECT_DOUBLE_EQ(v[3], 1.0 / (40.0 * scale));     // rotation stiffness in kip-in

    results.rewind();
    const auto rows = spring_member_forces(results, 2, v, units);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].joint, 1);
    for (int d = 0; d < 6; ++d) {
      const double moment_scale = d >= 3 ? scale : 1.0;
      // Unit load on every free equation: each spring carries it (moments back in kip-ft).
      EXPECT_NEAR(rows[0].f[d], 1.0 / moment_scale, 1e-12) << d;
    }
    EXPECT_EQ(rows[1].f[0], 0.0);
    EXPECT_NEAR(rows[1].f[1], 1.0, 1e-12);

    plot.rewind();
    std::vector<std::byte> data;
    ASSERT_EQ(plot.read(data), ReadStatus::ok);
    RecordParser p(data);
    EXPECT_EQ(p.i32(), 1);
    EXPECT_EQ(p.i32(), 1);
    EXPECT_EQ(p.i32(), 1);
  }
}

}  // namespace
}  // namespace zandor::fem
