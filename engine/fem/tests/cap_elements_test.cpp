#include "zandor/fem/cap_elements.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "cap_mesh.h"
#include "zandor/common/run_stop.h"
#include "zandor/fem/cap_input.h"
#include "zandor/fem/form_stiffness.h"

namespace zandor::fem {
namespace {

const model::CapMaterial concrete{3600.0, 0.2, 1500.0, 0.0};

std::string joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& l : lines) all += l + "\n";
  return all;
}

// Every degree of freedom of node n has equation 6 (n - 1) + d.
std::vector<model::NodeEquations> all_free(int nodes) {
  std::vector<model::NodeEquations> eq(static_cast<std::size_t>(nodes));
  for (int n = 0; n < nodes; ++n) {
    for (int d = 0; d < 6; ++d) eq[static_cast<std::size_t>(n)][static_cast<std::size_t>(d)] = 6 * n + d;
  }
  return eq;
}

struct Formed {
  CapElementsResult result;
  SequentialFile stf = SequentialFile::scratch();
  SequentialFile results = SequentialFile::scratch();
  SequentialFile plf = SequentialFile::scratch();
  std::vector<int> low;
  DiagnosticSink sink;
};

void form(Formed& f, const Mesh& m, const std::vector<double>& thickness, int expected,
          double r = numerics::default_rule_weight) {
  const auto eq = all_free(m.nodes());
  f.low.resize(static_cast<std::size_t>(6 * m.nodes()));
  std::iota(f.low.begin(), f.low.end(), 0);
  f.result = form_cap_elements({m.x, m.y, m.z, eq}, m.grid(), thickness, concrete, numerics::shell_gauss_constants(r),
                               expected, 2, {f.stf, f.results, f.plf}, f.low, f.sink);
  f.stf.rewind();
  f.results.rewind();
  f.plf.rewind();
}

// Two cells of 2 m, or of 2 m and 2.005 m, in metres, millimetres and
// inches: a cell 5 mm wider is a cell of its own whatever the length unit,
// and an equal one reuses the first's matrices in every unit.
TEST(FormCapElements, ReusesACellOfTheSameShapeAloneInEveryLengthUnit) {
  const struct {
    const char* unit;
    double per_metre;
  } units[] = {{"m", 1.0}, {"mm", 1000.0}, {"in", 1.0 / 0.0254}};
  for (const auto& u : units) {
    for (const double wider : {0.0, 0.005}) {
      SCOPED_TRACE(std::string(u.unit) + ", wider by " + std::to_string(wider));
      // The second cell's far side moved out by `wider`, its middle line by half.
      const Mesh m = make_mesh(2, 1, 2.0 * u.per_metre, 1.5 * u.per_metre, [&](double x, double y) {
        const double past = std::max(0.0, x - 2.0 * u.per_metre);
        return std::array<double, 2>{x + wider * u.per_metre * past / (2.0 * u.per_metre), y};
      });
      Formed f;
      form(f, m, std::vector<double>(2, 0.5 * u.per_metre), 2);
      EXPECT_EQ(f.result.formed, 2);
      EXPECT_EQ(f.result.reused, wider == 0.0 ? 1 : 0);
    }
  }
}

// A 4 x 3 pile group: 3 x 2 cells of 6 x 5, the middle cell of the first
// row removed, the last cell thicker.
TEST(FormCapElements, SkipsRemovedCellsReusesEqualOnesAndWritesEveryRecord) {
  Mesh m = make_mesh(3, 2, 6.0, 5.0);
  m.numbers[static_cast<std::size_t>(3 * m.rows + 1)] *= -1;  // centre of cell (2, 1)
  std::vector<double> t(6, 2.0);
  t[5] = 3.0;
  Formed f;
  form(f, m, t, 5);
  EXPECT_EQ(f.result.formed, 5);
  EXPECT_EQ(f.result.reused, 3);  // cells (3,1), (1,2), (2,2) reuse (1,1)
  EXPECT_FALSE(f.result.count_error);
  ASSERT_EQ(f.result.rows.size(), 5u);
  EXPECT_EQ(f.result.rows[4].thickness, 3.0);
  EXPECT_EQ(f.result.rows[0].grid, (std::array<int, 9>{1, 6, 11, 2, 7, 12, 3, 8, 13}));

  // Every stiffness record equals the element formed afresh from its cell:
  // the reuse is exact for equal cells.
  const numerics::ShellRules rules = numerics::shell_gauss_constants(numerics::default_rule_weight);
  std::vector<std::byte> data;
  int e = 0;
  for (int j = 0; j < 2; ++j) {
    for (int i = 0; i < 3; ++i) {
      const auto cell = model::cap_cell_nodes(m.grid(), i, j);
      if (cell.removed()) continue;
      ++e;
      std::vector<std::array<double, 3>> p;
      for (int n : cell.element) p.push_back({m.x[static_cast<std::size_t>(n - 1)], m.y[static_cast<std::size_t>(n - 1)], 0.0});
      const auto g = *numerics::shell_local_geometry(p);
      ShellElementInput in{{true, true, true, true, true, true, true, true, true}, g.x, g.y,
                           t[static_cast<std::size_t>(3 * j + i)], concrete};
      const auto k = cap_shell_global(form_shell_local(in, rules).m, g.t, 9, in);
      ASSERT_EQ(f.stf.read(data), ReadStatus::ok);
      const auto rec = parse_stiffness_record(data, 2);
      ASSERT_TRUE(rec);
      ASSERT_EQ(rec->nd(), 54);
      EXPECT_EQ(rec->lm[6], 6 * (cell.element[1] - 1));
      double worst = 0.0;
      for (int a = 0; a < 54; ++a) {
        for (int b = a; b < 54; ++b) worst = std::max(worst, std::abs(rec->s(a, b) - k[static_cast<std::size_t>(a + 54 * b)]));
      }
      EXPECT_LT(worst, 1e-9) << "element " << e;
      EXPECT_TRUE(std::all_of(rec->loads.begin(), rec->loads.end(), [](double v) { return v == 0.0; }));

      ASSERT_EQ(f.results.read(data), ReadStatus::ok);
      const auto res = parse_cap_result(data);
      ASSERT_TRUE(res);
      EXPECT_EQ(res->number, e);
      EXPECT_EQ(res->nodes, cell.element);
      EXPECT_EQ(res->plate_rows(), 20);
      EXPECT_DOUBLE_EQ(res->b, 1.0 / std::sqrt(3.0));  // nine-node cells give Q at the 2 x 2 points

      ASSERT_EQ(f.plf.read(data), ReadStatus::ok);
      RecordParser plot(data);
      EXPECT_EQ(plot.i32(), e);
      EXPECT_EQ(plot.i32(), 9);
      for (int g9 : cell.grid) EXPECT_EQ(plot.i32(), g9);
    }
  }
  EXPECT_EQ(f.stf.read(data), ReadStatus::end_of_file);

  // The records assemble into the profile the writer built.
  SkylineStorage k(f.low);
  ElementFile files[] = {{f.stf, "STF", 5}};
  form_stiffness(files, k, {}, 2, f.sink);
  EXPECT_GT(k.at(0, 0), 0.0);
}

TEST(FormCapElements, ShearRuleAndRecoveryRowsFollowTheRuleWeight) {
  const Mesh m = make_mesh(1, 1, 4.0, 4.0);
  Formed f;
  form(f, m, {1.0}, 1, 1.0);
  std::vector<std::byte> data;
  ASSERT_EQ(f.results.read(data), ReadStatus::ok);
  const auto res = parse_cap_result(data);
  ASSERT_TRUE(res);
  EXPECT_DOUBLE_EQ(res->b, 1.0 / std::sqrt(3.0));  // 2 x 2 shear points with R = 1
  EXPECT_EQ(res->nd(), 54);
}

TEST(FormCapElements, CountMismatchAndBadCellsAreReported) {
  {
    const Mesh m = make_mesh(1, 1, 4.0, 4.0);
    Formed f;
    form(f, m, {1.0}, 2);
    EXPECT_TRUE(f.result.count_error);
    EXPECT_NE(joined(f.sink.lines(Severity::warning)).find("    1 SHELL ELEMENTS FOUND,     2 SPECIFIED"),
              std::string::npos);
  }
  // One cell whose corner 3 (largest X, Y = 0) is pulled back along X to s;
  // the other nodes where the bilinear map of the corners puts them.
  auto cell_with_corner3_at = [](double s) {
    return make_mesh(1, 1, 4.0, 4.0, [s](double x, double y) {
      const double fx = x / 4.0, fy = y / 4.0;
      // corners (0,4), (4,4), (s,0), (0,0) blended bilinearly
      const double xx = (1 - fx) * (1 - fy) * 0.0 + fx * (1 - fy) * s + fx * fy * 4.0;
      return std::array<double, 2>{xx, y};
    });
  };
  auto det_at_point3 = [&](double s) {
    const Mesh m = cell_with_corner3_at(s);
    const auto cell = model::cap_cell_nodes(m.grid(), 0, 0);
    std::vector<std::array<double, 3>> p;
    for (int n : cell.element) p.push_back({m.x[static_cast<std::size_t>(n - 1)], m.y[static_cast<std::size_t>(n - 1)], 0.0});
    const auto g = *numerics::shell_local_geometry(p);
    const double q = -std::sqrt(0.6);  // the 3 x 3 Gauss point next to corner 3
    return numerics::shape_functions_2d(q, q,
                                        {true, true, true, true, true, true, true, true, true}, g.x, g.y)
        .det_j;
  };
  // det J is linear in s: the root makes the cell degenerate at that point.
  const double d0 = det_at_point3(4.0), d1 = det_at_point3(-4.0);
  const double s0 = 4.0 - d0 * (-8.0) / (d1 - d0);
  {
    Formed f;
    EXPECT_THROW(form(f, cell_with_corner3_at(s0), {1.0}, 1), RunStop);
    EXPECT_NE(joined(f.sink.lines(Severity::stop)).find("CAP ELEMENT    1 IS DEGENERATE"), std::string::npos);
  }
  {
    Formed f;
    form(f, cell_with_corner3_at(s0 - 1.0), {1.0}, 1);  // re-entrant: reported, the run goes on
    EXPECT_EQ(f.result.formed, 1);
    EXPECT_NE(joined(f.sink.lines(Severity::warning)).find("NODE NUMBERS NOT IN ORDER."), std::string::npos);
  }
  {
    Mesh m = make_mesh(1, 1, 4.0, 4.0);
    m.x[static_cast<std::size_t>(m.numbers[6] - 1)] = 0.0;  // corner 2 onto corner 1
    Formed f;
    EXPECT_THROW(form(f, m, {1.0}, 1), RunStop);
    EXPECT_NE(joined(f.sink.lines(Severity::stop)).find("CAP ELEMENT    1"), std::string::npos);
  }
}

TEST(CapInput, ThicknessTableTakesLinesInsideTheGridAndWarnsOfOthers) {
  model::CapInput cap;
  cap.present = true;
  cap.thickness = 10.0;
  cap.lines = {{2, 1, 24.0}, {1, 2, 0.0}, {3, 1, 12.0}, {1, 0, 12.0}, {2, 2, -12.0}};
  DiagnosticSink sink;
  const auto t = cap_cell_thickness(cap, 2, 2, sink);
  // (2, 1) takes its own 24; T=0 and a negative T keep the default.
  EXPECT_EQ(t, (std::vector<double>{10.0, 24.0, 10.0, 10.0}));
  const auto w = sink.lines(Severity::warning);
  ASSERT_EQ(w.size(), 2u);
  EXPECT_NE(w[0].find("cell    3    1"), std::string::npos) << w[0];
  // A zero default thickness warns in the report only.
  DiagnosticSink zero;
  cap.thickness = 0.0;
  cap_thickness_warning(cap, zero);
  ASSERT_EQ(zero.entries().size(), 1u);
  EXPECT_EQ(zero.entries()[0].shown, Shown::report_only);
  EXPECT_EQ(zero.entries()[0].lines[1], " *** Warning - Pile Cap Thickness = 0.0 ***");
}

}  // namespace
}  // namespace zandor::fem
