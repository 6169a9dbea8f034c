#include "zandor/soil/py_multipliers.h"

#include <gtest/gtest.h>

#include <vector>

namespace zandor::soil {
namespace {

using model::UnitsOption;

std::vector<double> column(const std::vector<PyMultiplier>& m, bool x) {
  std::vector<double> v;
  for (const auto& p : m) v.push_back(x ? p.x : p.y);
  return v;
}

TEST(PyMultipliers, ThreeByThreeGroupWithTheMiddleMissingSwapsItsLeadingRow) {
  // Piles 1-3 on the first Y row, 4 and 5 on the second (the middle missing),
  // 6-8 on the third. Rows 0.8 / 0.4 / 0.3 in X and in Y.
  const PresenceGrid g = presence_grid(3, 3, std::vector<int>{2, 2});
  EXPECT_EQ(g.x_counts, (std::vector<int>{3, 2, 3}));
  EXPECT_EQ(g.y_counts, (std::vector<int>{3, 2, 3}));
  const auto start = mark_missing_piles(g);
  ASSERT_EQ(start.size(), 8u);
  for (const auto& m : start) {
    EXPECT_EQ(m.x, 1.0);
    EXPECT_EQ(m.y, 1.0);
  }

  const std::vector<double> rows = {0.8, 0.4, 0.3};
  const auto plus = apply_py_multipliers(g, rows, rows, 0.05, 0.0, UnitsOption::kips_inches);
  EXPECT_EQ(column(plus, true), (std::vector<double>{0.8, 0.4, 0.3, 0.8, 0.3, 0.8, 0.4, 0.3}));
  EXPECT_EQ(column(plus, false), std::vector<double>(8, 1.0));
  const auto minus = apply_py_multipliers(g, rows, rows, -0.05, 0.0, UnitsOption::kips_inches);
  EXPECT_EQ(column(minus, true), (std::vector<double>{0.3, 0.4, 0.8, 0.3, 0.8, 0.3, 0.4, 0.8}));
  // Moving in -Y the first Y row (largest y) takes the first value; in +Y the last.
  const auto down = apply_py_multipliers(g, rows, rows, 0.0, -0.05, UnitsOption::kips_inches);
  EXPECT_EQ(column(down, false), (std::vector<double>{0.8, 0.8, 0.8, 0.4, 0.4, 0.3, 0.3, 0.3}));
  const auto up = apply_py_multipliers(g, rows, rows, 0.0, 0.05, UnitsOption::kips_inches);
  EXPECT_EQ(column(up, false), (std::vector<double>{0.3, 0.3, 0.3, 0.4, 0.4, 0.8, 0.8, 0.8}));
}

TEST(PyMultipliers, AWholeMissingPositionIsNotCounted) {
  // X position 2 missing on both Y rows: two occupied X positions take XPM(1)
  // and XPM(2); XPM(3) is never used.
  const PresenceGrid g = presence_grid(3, 2, std::vector<int>{2, 1, 2, 2});
  const std::vector<double> xpm = {0.8, 0.4, 0.3}, ypm = {1.0, 0.5};
  EXPECT_EQ(column(apply_py_multipliers(g, xpm, ypm, 0.01, 0.0, UnitsOption::kips_inches), true),
            (std::vector<double>{0.8, 0.4, 0.8, 0.4}));
  EXPECT_EQ(column(apply_py_multipliers(g, xpm, ypm, -0.01, 0.0, UnitsOption::kips_inches), true),
            (std::vector<double>{0.4, 0.8, 0.4, 0.8}));
}

TEST(PyMultipliers, SmallMovementsCountAsNoneByUnitSystem) {
  const PresenceGrid g = presence_grid(2, 1, {});
  const std::vector<double> xpm = {0.8, 0.4}, ypm = {0.5};
  struct Case {
    UnitsOption units;
    double sum;
    double first;  // X multiplier of pile 1
  };
  // 0.001 in whatever the length unit: 2.54E-5 m, 0.0254 mm.
  for (const Case& c : {Case{UnitsOption::metric_m_kn, 2.5E-5, 1.0}, Case{UnitsOption::metric_m_kn, 2.6E-5, 0.8},
                        Case{UnitsOption::kips_inches, 0.0009, 1.0}, Case{UnitsOption::english_mixed, -0.0011, 0.4},
                        Case{UnitsOption::metric_mm_kn, 0.025, 1.0}, Case{UnitsOption::metric_mm_kn, 0.026, 0.8}}) {
    SCOPED_TRACE(c.sum);
    EXPECT_EQ(apply_py_multipliers(g, xpm, ypm, c.sum, 0.0, c.units)[0].x, c.first);
  }
}

TEST(PyMultipliers, MissingPositionsOutsideTheGridMarkNothing) {
  const PresenceGrid g = presence_grid(2, 2, std::vector<int>{0, 1, 3, 1, 1, 5, -4, 2, 2, 2});
  EXPECT_EQ(g.present, (std::vector<int>{1, 1, 1, 0}));
  EXPECT_EQ(mark_missing_piles(g).size(), 3u);
}

TEST(PyMultipliers, HeadMovementSumsTheFirstSoilNodes) {
  const SoilDofLayout l{2, 3, 4, 1.0};  // two soil nodes per pile
  const std::vector<SoilNodeMotion> m = {
      {9.0, 1.0, 2.0}, {9.0, 50.0, 50.0}, {9.0, 3.0, -5.0}, {9.0, 50.0, 50.0}};
  const HeadMovement h = head_movement(l, m);
  EXPECT_EQ(h.x, 4.0);
  EXPECT_EQ(h.y, -3.0);
}

}  // namespace
}  // namespace zandor::soil
