// What the result files take of the pile element force table: the axial
// force, the governing moment and the VMD record of an element.
#include <gtest/gtest.h>

#include "zandor/analysis/pile_element_forces.h"
#include "zandor/section/failure_ratio.h"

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

// Contours of one constant capacity about 3 and half that about 2 at every
// level (exponent 1 everywhere), so the moments cannot trade places unseen.
section::ContourSurface constant_surface(double capacity) {
  section::ContourSurface s;
  s.formed = true;
  s.max_tension = 200.0;
  for (double p : {100.0, 0.0, -200.0, -400.0}) {
    section::ContourRow r{};
    r[section::col::axial] = p;
    r[section::col::moment3_pos] = r[section::col::moment3_neg] = capacity;
    r[section::col::moment2_pos] = r[section::col::moment2_neg] = capacity / 2.0;
    for (int c = section::col::exponent3(0); c < section::kContourColumns; ++c) r[static_cast<std::size_t>(c)] = 1.0;
    s.rows.push_back(r);
  }
  s.quadrant_levels.fill(4);
  return s;
}

// The ratios of each element against its section's surface: P = -F(r,1) and
// the moments F(r,6), F(r,5) at the lower end and F(r,12), F(r,11) at the
// upper end (kip-feet in unit system 3); the element that took the
// partial-fixity factor against the partial-fixity section; without
// surfaces 3.0 and no end ratios.
TEST(PileElementRecords, FailureRatiosTakeEachElementsOwnSection) {
  section::InteractionSlots slots;
  slots.store(1, constant_surface(400.0));
  slots.store(2, constant_surface(600.0));
  slots.store(5, constant_surface(150.0));
  const std::vector<double> batter{0.0, 0.0, 30.0};
  const model::PileMesh mesh{1, 3, 0, 1, batter, 0.0, 60.0};
  const std::vector<int> element_section{1, 2};
  for (const auto units : {model::UnitsOption::kips_inches, model::UnitsOption::english_mixed}) {
    SCOPED_TRACE(static_cast<int>(units));
    const double m = units == model::UnitsOption::english_mixed ? 1.0 / 12.0 : 1.0;
    for (const bool flagged : {false, true}) {
      PileForceTable t(2);
      for (int r = 0; r < 2; ++r) {
        t.f(r, 0) = 150.0;  // compression of 150 at the lower end
        t.f(r, 4) = 20.0;
        t.f(r, 5) = -60.0;
        t.f(r, 10) = 10.0;
        t.f(r, 11) = 90.0;
      }
      t.partial_fixity[0] = flagged;
      DiagnosticSink sink;
      const auto ends = pile_failure_ratios(t, mesh, &slots, {element_section, 5}, units, sink);
      for (int r = 0; r < 2; ++r) {
        const int number = r == 0 ? (flagged ? 5 : 1) : 2;
        int errors = 0;
        const section::FailureRatios expect = section::failure_ratios(
            slots.load_interaction_surface(number), {-150.0, -60.0 * m, 20.0 * m, 90.0 * m, 10.0 * m}, number,
            errors, sink);
        EXPECT_EQ(t.f(r, 12), expect.largest) << r;
        EXPECT_EQ(ends[static_cast<std::size_t>(r)].lower, expect.end_i) << r;
        EXPECT_EQ(ends[static_cast<std::size_t>(r)].upper, expect.end_j) << r;
        EXPECT_GT(expect.largest, 0.0);
        EXPECT_LT(expect.largest, 3.0);
      }
      EXPECT_TRUE(sink.entries().empty());
    }
  }
  PileForceTable t(2);
  DiagnosticSink sink;
  const auto ends = pile_failure_ratios(t, mesh, nullptr, {element_section, 0}, model::UnitsOption::kips_inches, sink);
  EXPECT_EQ(t.f(1, 12), 3.0);
  EXPECT_EQ(ends[1].lower, 0.0);
}

// An eccentric section (plastic centroid 1 in off the axis along local 2)
// rated in both units systems that compute in kips and inches. With 100 kips
// of compression the centroid adds 100 kip-in about local 3, so the lower end
// carries 300 + 100 = 400 kip-in about the centroid and the upper end
// 500 + 100 = 600. Against a constant capacity c the load ray P = kM meets
// the contour where M = c, so the ratio is M / c: 1/3 and 1/2 for c = 1200
// kip-in (100 kip-ft, as units option 3 stores it). Taking the shift in
// inches against kip-feet made the lower end (25 + 100) / 100 = 1.25.
TEST(PileElementRecords, FailureRatioOfAnEccentricSectionIsTheSameInEveryUnitsOption) {
  const struct {
    const char* what;
    model::UnitsOption units;
    double stored_capacity;
  } cases[] = {
      {"kips and inches", model::UnitsOption::kips_inches, 1200.0},
      {"kips and feet", model::UnitsOption::english_mixed, 100.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    section::ContourSurface s = constant_surface(c.stored_capacity);
    s.centroid.x2_compression = -1.0;  // inches, as the section computes it
    section::InteractionSlots slots;
    slots.store(1, s);
    const std::vector<double> batter{0.0, 0.0, 30.0};
    const model::PileMesh mesh{1, 2, 0, 1, batter, 0.0, 30.0};
    PileForceTable t(1);
    t.f(0, 0) = 100.0;   // compression
    t.f(0, 5) = -300.0;  // kip-in about local 3 at the lower end
    t.f(0, 11) = 500.0;  // and at the upper end
    DiagnosticSink sink;
    const auto ends = pile_failure_ratios(t, mesh, &slots, {std::vector<int>{1}, 0}, c.units, sink);
    EXPECT_NEAR(ends[0].lower, 400.0 / 1200.0, 1e-9);
    EXPECT_NEAR(ends[0].upper, 600.0 / 1200.0, 1e-9);
    EXPECT_NEAR(t.f(0, 12), 0.5, 1e-9);
    EXPECT_TRUE(sink.entries().empty());
  }
}

}  // namespace
}  // namespace zandor::analysis
