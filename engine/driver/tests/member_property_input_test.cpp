#include "zandor/driver/member_property_input.h"

#include <gtest/gtest.h>

#include <string>

#include "zandor/common/run_stop.h"
#include "zandor/deck/testing/deck_testing.h"
#include "zandor/fem/frame_members.h"

namespace zandor::driver {
namespace {

TEST(ExtraMembers, RenumberedForTheTapersAndRefusedOutsideTheJoints) {
  // A pier with column and cantilever tapers of 4 and 3 (six property
  // groups) and its three extra members.
  const deck::StructureDeck d = deck::structure_deck_of(
      "STRUCT\n N=1 H=10 W=5 T=4 3 A=3\n A=1\n A=1\n A=1\n A=1\n A=1\n A=1\n"
      "3 7 M=6\n"
      "2 9\n"
      "12 4 M=2\n");
  ASSERT_EQ(d.extra_members.size(), 3u);
  DiagnosticSink sink;
  SinkEcho echo(sink);
  const auto m = extra_members(d.extra_members, model::StructureType::pier, 3, 10, 4, 3, sink, echo);
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0], (model::FrameMember{3, 7, 8}));  // the cantilever's base group: its first graded set
  EXPECT_EQ(m[1], (model::FrameMember{2, 9, 2}));
  EXPECT_EQ(m[2], (model::FrameMember{12, 4, 2}));  // told, and kept: the forming stops naming its nodes
  ASSERT_EQ(sink.entries().size(), 1u);
  EXPECT_NE(sink.entries()[0].lines[0].find("Extra member BAD! - connected to nodes          12           4  MUST remove"),
            std::string::npos)
      << sink.entries()[0].lines[0];
}

// A file that ends inside the property groups: every group the run takes
// past the end is a blank card of which the reader says so, as often as the
// run reads one (here the second group is the card at the end, the third is
// past it).
TEST(MemberPropertyGroups, AGroupPastTheEndOfTheFileStops) {
  const deck::StructureDeck d = deck::structure_deck_of("STRUCT\n N=1 H=10\n A=1 J=2 I=3 4 E=5 G=6\n");
  ASSERT_EQ(d.properties.size(), 2u);
  const auto layout = fem::property_layout(model::StructureType::pier, 0, 0, 0);
  ASSERT_EQ(layout.groups, 3);
  DiagnosticSink sink;
  SinkEcho echo(sink);
  EXPECT_THROW(member_property_groups(d.properties, model::StructureType::pier, 0, 0, layout, layout.sets, model::UnitsOption::kips_inches, sink, echo),
               RunStop);
  int ends = 0;
  for (const auto& e : sink.entries()) {
    for (const std::string& line : e.lines) ends += line == " *** ERROR IN READING THE FOLLOWING INPUT (FREE) ***";
  }
  EXPECT_EQ(ends, 2);  // screen and report, for the first card read at the end
  EXPECT_TRUE(sink.stopped());
}

// A member's cross section: the comment lines among its lines are told
// before anything of the group, a bad value where the section takes it, then
// the section's own stop; groups the file ended before read a blank line
// past its end, the end told.
TEST(MemberSectionGroups, LineMessagesFirstThenEachValueWhereItIsTaken) {
  const deck::StructureDeck d = deck::structure_deck_of(
      "STRUCT\n N=1 H=100 J=2\n K=2 M=1 C=4/0 S=60,270,0,0,29000,28500,0,0\nC a remark\n W=18 N=1\n");
  const std::vector<deck::SectionGroup> groups = member_section_groups(d, 3);
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_TRUE(groups[1].first.card.at_end);
  EXPECT_TRUE(groups[2].first.card.at_end);

  DiagnosticSink sink;
  SinkEcho echo(sink);
  section::SectionInput in{sink, model::UnitsOption::kips_inches, {}, true};
  tell_group_lines(groups[0], echo);
  EXPECT_THROW(section::read_cross_section(in, groups[0], section::GroupOwner::member, 2), RunStop);
  std::vector<std::string> firsts;
  for (const auto& e : sink.entries()) {
    if (e.on_screen() && !e.lines.empty()) firsts.push_back(e.lines[0]);
  }
  ASSERT_GE(firsts.size(), 3u);
  EXPECT_NE(firsts[0].find("A REMARK"), std::string::npos);
  EXPECT_EQ(firsts[1].rfind(" *** Warning - Division by zero after C=", 0), 0u) << firsts[1];
  bool stop = false;
  for (const std::string& l : sink.lines(Severity::stop)) stop = stop || l.find("must have concrete") != std::string::npos;
  EXPECT_TRUE(stop);
}

}  // namespace
}  // namespace zandor::driver
