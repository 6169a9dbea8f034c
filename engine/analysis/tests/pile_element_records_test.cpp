// What the result files take of the pile element force table: the axial
// force, the governing moment and the VMD record of an element.
#include <gtest/gtest.h>

#include "zandor/analysis/pile_element_forces.h"

namespace zandor::analysis {
namespace {

PileForceTable row_with_moments(double m5, double m6, double m11, double m12) {
  PileForceTable t(1);
  t.f(0, 4) = m5;
  t.f(0, 5) = m6;
  t.f(0, 10) = m11;
  t.f(0, 11) = m12;
  return t;
}

// The MOM value: F(r,5), F(r,6), -F(r,11), -F(r,12) in this order, the
// largest magnitude with its sign, the earlier on a tie.
TEST(PileElementRecords, MomentRecordIsTheLargestMagnitudeWithItsSign) {
  const struct {
    const char* what;
    double m5, m6, m11, m12;
    double expected;
  } cases[] = {
      {"all zero", 0, 0, 0, 0, 0.0},
      {"upper end wins, negated", 1, -2, 3, 0.5, -3.0},
      {"negative lower moment by magnitude", -40, 2, 3, 1, -40.0},
      {"tie of opposite signs keeps the earlier", 5, -5, 0, 0, 5.0},
      {"tie between ends keeps the lower end", 0, 7, -7, 0, 7.0},
      {"last candidate", 0, 0, 0, 9, -9.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(pile_moment_record(row_with_moments(c.m5, c.m6, c.m11, c.m12), 0), c.expected);
  }
}

// Places of the VMD record, and the kip-foot moments of unit system 3 beside
// the kips and inches of everything else.
TEST(PileElementRecords, VmdPlacesAndTheUnitSystemThreeMoments) {
  PileForceTable t(1);
  for (int c = 0; c < 12; ++c) t.f(0, c) = 12.0 * (c + 1);
  for (const auto units : {model::UnitsOption::kips_inches, model::UnitsOption::english_mixed}) {
    const double m = units == model::UnitsOption::english_mixed ? 1.0 / 12.0 : 1.0;
    const VmdRecord r = pile_vmd_record(t, 0, 30.0, 0.25, 0.5, units);
    const double expected[15] = {0,        24,       36,        96,        108, 72 * m, 60 * m, 144 * m,
                                 132 * m, 0,        30,        0.25,      0.5, -12,    84};
    for (std::size_t i = 0; i < 15; ++i) EXPECT_EQ(r[i], static_cast<float>(expected[i])) << "place " << i + 1;
    EXPECT_EQ(pile_axial_record(t, 0), -12.0);
    EXPECT_EQ(pile_moment_record(t, 0), -144.0);  // kips and inches whatever the units
  }
}

// The top element spans what the regular elements leave of the pile.
TEST(PileElementRecords, TopElementLengthIsWhatTheRegularOnesLeave) {
  const std::vector<double> batter{0.0, 0.0, 0.0, 0.0, 30.0, 40.0};
  const model::PileMesh mesh{2, 5, 0, 1, batter, 25.0, 115.0};
  EXPECT_EQ(pile_element_record_length(mesh, 0, 0), 115.0 - 3 * 30.0);
  EXPECT_EQ(pile_element_record_length(mesh, 1, 0), 115.0 - 3 * 40.0);
  EXPECT_EQ(pile_element_record_length(mesh, 1, 2), 40.0);
}

}  // namespace
}  // namespace zandor::analysis
