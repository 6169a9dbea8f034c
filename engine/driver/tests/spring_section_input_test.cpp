/*
 * Checks how a SPRING section of the structure deck becomes bridge springs. bridge_springs reads
 * the section against the structure's joint count and reports to a DiagnosticSink through its
 * echo, and springs_in_analysis_units then scales the stiffnesses for a units option. The cases
 * cover the A= and S= forms, the two ways the list ends, the unit scaling, and the stop on an
 * out-of-range joint.
 */
#include "zandor/driver/spring_section_input.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "zandor/common/run_stop.h"
#include "zandor/deck/testing/deck_testing.h"

namespace zandor::driver {
namespace {

TEST(BridgeSprings, TakesBothFormsAndEndsAtJointZero) {
  // A= gives one value to all six stiffnesses and S= lists the six. The 0 line ends the list, so
  // the joint-4 line after it is never taken. The 7 on the header comes back as second_value.
  const deck::StructureDeck d = deck::structure_deck_of(
      "SPRING\n3 7\n"
      "2 0 0 A=100\n"
      "3 0 0 A=0 S=1 2 3 4 5 6\n"
      "1 0 0 S=7 8 9 10 11 12\n"
      "0\n"
      "4 0 0 A=5\n");
  ASSERT_TRUE(d.spring);
  DiagnosticSink sink;
  SinkEcho echo(sink);
  // 4 is the joint count the springs are checked against; joint 5 is out of range in the stopping
  // test.
  const SpringInput in = bridge_springs(*d.spring, 4, sink, echo);
  EXPECT_EQ(in.second_value, 7);
  ASSERT_EQ(in.springs.size(), 3u);
  EXPECT_EQ(in.springs[0].joint, 2);
  EXPECT_EQ(in.springs[0].k, (std::array<double, 6>{100, 100, 100, 100, 100, 100}));
  EXPECT_EQ(in.springs[1].k, (std::array<double, 6>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(in.springs[2].k[0], 7.0);
}

// A rotational stiffness of 1 kip-ft/rad is 12 kip-in/rad; forces per
// length and every stiffness of the other options stay as given.
TEST(BridgeSprings, RotationalStiffnessesInAnalysisUnits) {
  const std::vector<fem::BridgeSpring> given{{3, {1, 2, 3, 4, 5, 6}}, {1, {-7, 8, 9, -10, 11, 12}}};
  struct Case {
    const char* what;
    model::UnitsOption units;
    std::array<double, 6> first, second;
  };
  // Only the last three entries change, times 12 under kips and feet: 4 becomes 48 and -10 becomes
  // -120, with the signs kept. Joints and order stay as given.
  const Case cases[] = {
      {"kips and inches", model::UnitsOption::kips_inches, {1, 2, 3, 4, 5, 6}, {-7, 8, 9, -10, 11, 12}},
      {"kN and m", model::UnitsOption::metric_m_kn, {1, 2, 3, 4, 5, 6}, {-7, 8, 9, -10, 11, 12}},
      {"kN and mm", model::UnitsOption::metric_mm_kn, {1, 2, 3, 4, 5, 6}, {-7, 8, 9, -10, 11, 12}},
      {"kips and feet", model::UnitsOption::english_mixed, {1, 2, 3, 48, 60, 72}, {-7, 8, 9, -120, 132, 144}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto k = springs_in_analysis_units(given, c.units);
    ASSERT_EQ(k.size(), 2u);
    EXPECT_EQ(k[0].joint, 3);
    EXPECT_EQ(k[1].joint, 1);
    EXPECT_EQ(k[0].k, c.first);
    EXPECT_EQ(k[1].k, c.second);
  }
}

TEST(BridgeSprings, TheHeaderCountEndsTheListToo) {
  // A header count of 1 stops after the first spring, so the joint-3 line is left unread even
  // without a 0 line.
  const deck::StructureDeck d = deck::structure_deck_of("SPRING\n1\n4 A=50\n3 A=1\n");
  DiagnosticSink sink;
  SinkEcho echo(sink);
  const SpringInput in = bridge_springs(*d.spring, 4, sink, echo);
  ASSERT_EQ(in.springs.size(), 1u);
  EXPECT_EQ(in.springs[0].joint, 4);
}

TEST(BridgeSprings, JointOutsideTheStructureStops) {
  struct Case {
    const char* line;
    const char* first;
  };
  for (const Case c : {Case{"5 0 0 A=1\n", " *** ERROR - Spring attached to node greater than total nodes"},
                       Case{"-2 0 0 A=1\n", " *** ERROR - Spring attached to a negative node number"}}) {
    const deck::StructureDeck d = deck::structure_deck_of(std::string("SPRING\n1\n") + c.line);
    DiagnosticSink sink;
    SinkEcho echo(sink);
    // A joint above 4 and a negative joint each throw RunStop after exactly one diagnostic, whose
    // first line is the message.
    EXPECT_THROW(bridge_springs(*d.spring, 4, sink, echo), RunStop);
    ASSERT_EQ(sink.entries().size(), 1u);
    EXPECT_EQ(sink.entries()[0].lines.front(), c.first);
  }
}

}  // namespace
}  // namespace zandor::driver
