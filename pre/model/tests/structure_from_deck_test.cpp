// The structure's sections of a keyed file as Retrieve takes them from the
// deck's records: values, notices and refusals.
#include "zandor/pre_model/structure_from_deck.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "zandor/pre_model/testing/retrieve_fixture.h"

namespace zandor::pre_model {
namespace {

using testing::on_four_piles;
using testing::retrieve_text;

// One pile in clay, NUMLC = 1 (control1 may add keys), its loads, then
// `rest`.
std::string file_with(const std::string& control1, const std::string& rest,
                      const std::string& loads = "LOAD\n1 L= 1 F= 1\n0\n") {
  return "PROBLEM\nT\nU\n:\nCONTROL\n" + control1 + "\nS= 0 P= 1\nI= 20\n:\nPILE\nNSEG= 1\n" +
         "L= 600. E= 3600. I= 1. 1. J= 1. A= 1. D= 24. K= 1\nE= 0\n1 1\n1.\n1.\n:\n" +
         "SOIL\nL= 1\n0 0 0 0 0 0 0 0 0 600 3 1 1\n0\n0 0 0 1\n:\n" + loads + rest;
}

// The structure's values in the model's units: lengths in inches, stresses
// in ksi and unit weights in kips per cubic inch, from the mixed form's feet,
// psf and pcf (1 ft = 12 in, 1 ksi = 144,000 psf, 1 kip/in^3 = 1,728,000 pcf).
TEST(StructureFromDeck, LineWallsMastAndExtraMembers) {
  struct Case {
    const char* what;
    std::string text;
    void (*check)(const PreModel&);
  };
  const Case cases[] = {
      {"pier, mixed form, pads one by one by V=",
       on_four_piles(file_with("1 V= 1.00", "STRUCT\nN= 2 C= 2 B= 4 4 W= 3 S= 6 O= 3 H= 15 T= 0 3 V= 3 -1 3.5 4\n"
                                            "A= 1 I= 1 1 E= 1\nA= 2 E= 1\nA= 3 E= 1\nA= 4 E= 1\nA= 5 E= 1\n")),
       [](const PreModel& m) {
         EXPECT_EQ(m.structure.pier, 1);
         EXPECT_EQ(m.pier.columns, 2);
         EXPECT_EQ(m.pier.height, 180.0f);
         EXPECT_EQ(m.pier.column_spacing, 72.0f);
         EXPECT_EQ(m.pier.first_offset, 36.0f);
         EXPECT_EQ(m.pier.cantilever_length, 36.0f);
         EXPECT_EQ(m.pier.bearing_option, 2);
         EXPECT_EQ(m.pier.bearing_count, 3);
         EXPECT_EQ(m.pier.first_bearing, -12.0f);
         EXPECT_EQ(m.bearings[0], 42.0f);
         EXPECT_EQ(m.bearings[1], 48.0f);
         EXPECT_EQ(m.pier.bearing_spacing, 45.0f);
         EXPECT_EQ(m.members.pier_material_option, 1);  // J= absent
       }},
      {"retaining wall, mixed form, strip surcharge",
       file_with("1 V= 1.00", "RETAIN\nH= 8 S= 10\nA= 144 I= 1728 1728 E= 3600\nO= 2 S= 3 L= 1\n"
                              "A= 95 S= 10 H= 4 G= 62.4 Q= 288 3 4\nT= 8 S= 4 P= 144 30 20 G= 120 130\nL= 1.5\n"),
       [](const PreModel& m) {
         EXPECT_EQ(m.structure.retaining_wall, 1);
         EXPECT_EQ(m.pier.height, 96.0f);
         EXPECT_EQ(m.wall.pressure_option, 2);
         EXPECT_EQ(m.wall.surcharge_option, 3);
         // A back of 5 degrees, under Coulomb's option with a wall friction
         // of 20, has no coefficient (the run stops on it): 95 has.
         EXPECT_EQ(m.wall.angle, 95.0f);
         EXPECT_EQ(m.wall.ground_slope, 10.0f);
         EXPECT_EQ(m.wall.water_height, 48.0f);
         EXPECT_FLOAT_EQ(m.wall.water_density, 62.4f / 1728000.0f);
         EXPECT_FLOAT_EQ(m.wall.surcharge[0], 0.002f);
         EXPECT_EQ(m.wall.surcharge[1], 36.0f);
         EXPECT_EQ(m.wall.surcharge[2], 48.0f);
         EXPECT_EQ(m.wall.layers, 1);
         EXPECT_EQ(m.arrays.rwdata(0, 5), 96.0f);
         EXPECT_EQ(m.arrays.rwdata(0, 6), 4.0f);
         EXPECT_FLOAT_EQ(m.arrays.rwdata(0, 0), 0.001f);
         EXPECT_EQ(m.arrays.rwdata(0, 1), 30.0f);
         EXPECT_EQ(m.arrays.rwdata(0, 2), 20.0f);
         EXPECT_FLOAT_EQ(m.arrays.rwdata(0, 3), 120.0f / 1728000.0f);
         EXPECT_FLOAT_EQ(m.arrays.rwdata(0, 4), 130.0f / 1728000.0f);
         EXPECT_EQ(m.arrays.prld(0, 0), 1.5f);
       }},
      {"sound wall, mixed form: its pressures in psf",
       file_with("1 V= 1.00", "SOUND\nH= 12 S= 20\nA= 1 I= 1 1 E= 2\nL= 14.4\n"),
       [](const PreModel& m) {
         EXPECT_EQ(m.structure.sound_wall, 1);
         EXPECT_FLOAT_EQ(m.arrays.prld(0, 0), 0.0001f);
       }},
      // Written from column 2, as a card of C in column 1 is a comment.
      {"mast: the pole's and the arm's factors",
       file_with("1", "MAST\nH= 60 C= 4 W= 24\nA= 1 I= 1 1 E= 2\nA= 2 I= 1 1 E= 2\n C= 0.1\n A= 0.3\n"),
       [](const PreModel& m) {
         EXPECT_EQ(m.structure.high_mast, 1);
         EXPECT_EQ(m.pier.columns, 1);
         EXPECT_EQ(m.arrays.prld(0, 0), 0.1f);
         EXPECT_EQ(m.arrays.prld(0, 1), 0.3f);
       }},
      // The factor line stands after the layers, empty as Zandor_gen writes
      // it; the extra member follows it.
      {"retaining wall of a run without load cases",
       file_with("0", "RETAIN\nH= 8 A= 1\nA= 144 I= 1728 1728 E= 3600\nO= 1 L= 1\nA= 90\nT= 8 P= 0 30\n    L=\n1 3 M= 2\n", ""),
       [](const PreModel& m) {
         EXPECT_EQ(m.control.load_cases, 0);
         EXPECT_EQ(m.arrays.rwdata(0, 5), 8.0f);
         EXPECT_EQ(m.arrays.lmxtra(0, 0), 1);  // the cap's one node to the stem's top, of the model's 3
         EXPECT_EQ(m.arrays.lmxtra(0, 1), 3);
       }},
      // The run builds no frame for it, and the deck holds no lines of one:
      // the file may end at the line, or go on with the cap.
      {"a pier of no columns: nothing after its line is its own",
       file_with("1", "STRUCT\nN= 0 A= 1\n", "CAP\nE= 3600 U= 0.2 T= 48\n0\nLOAD\n1 L= 1 F= 1\n0\n"),
       [](const PreModel& m) {
         EXPECT_EQ(m.structure.pier, 1);
         EXPECT_EQ(m.pier.columns, 0);
         EXPECT_EQ(m.members.slots[1], (std::array<float, 7>{}));
         EXPECT_EQ(m.cap.e, 3600.0f);
       }},
      {"extra members: a set past the four basic ones by its negative number",
       on_four_piles(file_with("1", "STRUCT\nN= 2 S= 72 H= 180 A= 2 1\nA= 1 I= 1 1 E= 1\nA= 2 E= 1\nA= 3 E= 1\n"
                                    "A= 4 E= 1\n3 5 M= 5\n4 5 M= 1\n")),
       [](const PreModel& m) {
         EXPECT_EQ(m.pier.extra_members, 2);
         EXPECT_EQ(m.arrays.lmxtra(0, 0), 3);
         EXPECT_EQ(m.arrays.lmxtra(0, 1), 5);  // of the model's 13 nodes
         EXPECT_EQ(m.arrays.lmxtra(0, 2), -1);
         EXPECT_EQ(m.arrays.lmxtra(1, 2), 1);
         EXPECT_EQ(m.extra_end_recorded(1, 0), 0);  // placed by the next generation
         EXPECT_EQ(m.extra_end_recorded(1, 1), 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = retrieve_text(c.text);
    ASSERT_TRUE(r->outcome.ok) << r->outcome.failure.first << " / " << r->outcome.failure.second;
    c.check(r->model());
  }
}

TEST(StructureFromDeck, AStructureTheModelCannotHoldIsRefused) {
  struct Case {
    const char* what;
    std::string rest;
    std::string first, second;
  };
  const std::string ends = "Nothing was retrieved";
  const Case cases[] = {
      {"the file ends inside a wall's lines", "RETAIN\nH= 20\nA= 1 E= 1\nO= 1 L= 1\n",
       "The input file ends inside the RETAINING WALL section", "before its geometry line"},
      {"the file ends inside a mast's factor lines", "MAST\nH= 60\nA= 1 E= 2\nA= 2 E= 2\n C= 0.1\n",
       "The input file ends inside the MAST section", "before its arm load factor line"},
      // The card after single-line groups is looked at before it is known to
      // be an extra member: past the file's end it is blank, a joint 0.
      {"the file ends where an extra member is due", "STRUCT\nN= 1 H= 10 A= 1\nA= 1\nA= 1\nA= 1\n",
       "STRUCTURE: Extra member BAD! - connected to nodes           0           0  MUST remove", ends},
      // Counts the model holds whatever their size: the lines they ask for
      // are not there.
      {"42 pads and no member group", "STRUCT\nN= 2 S= 72 H= 180 P= 42 5 1\n",
       "The input file ends inside the STRUCTURE section", "before the line of its property group 2"},
      {"21 wall layers and none given", "RETAIN\nH= 20\nA= 1 E= 1\nO= 1 L= 21\nA= 90\n",
       "The input file ends inside the RETAINING WALL section", "before the line of its soil layer 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = retrieve_text(on_four_piles(file_with("1", c.rest)));
    EXPECT_FALSE(r->outcome.ok);
    EXPECT_EQ(r->outcome.failure.first, c.first);
    EXPECT_EQ(r->outcome.failure.second, c.second);
  }
}

// Comment cards are kept with what they stand by: before the structure
// line, the structure's; before the first member group's line, and after a
// member group's line (up to the next card read, or the section's end),
// that group's; before a load line, the loads'.
TEST(StructureFromDeck, CommentCardsKeepTheirOwners) {
  const std::string text = on_four_piles(file_with("1",
      "STRUCT\nC two columns\nN= 2 S= 72 H= 180\nC before the first\nA= 1 I= 1 1 E= 1\nC  after the first\nA= 2\nA= 3\n"
      "c after the last\n:\n", "LOAD\nC dead\n1 L= 1 F= 1\nC closing\n0\nC not kept\n"));
  auto r = retrieve_text(text);
  ASSERT_TRUE(r->outcome.ok) << r->outcome.failure.first << " / " << r->outcome.failure.second;
  const auto& lines = r->model().comments.lines;
  const std::vector<std::pair<std::int32_t, std::string>> expected = {
      {comment_owner::structure, "two columns"},
      {comment_owner::structure_property_base + 2, "before the first"},
      {comment_owner::structure_property_base + 2, " after the first"},
      {comment_owner::structure_property_base + 5, "after the last"},
      {comment_owner::loads, "dead"},
      {comment_owner::loads, "closing"}};
  ASSERT_EQ(lines.size(), expected.size());
  for (std::size_t k = 0; k < lines.size(); ++k) {
    EXPECT_EQ(lines[k].owner, expected[k].first) << k;
    EXPECT_EQ(lines[k].text, expected[k].second) << k;
  }
}

// Single-line member groups: a key a line does not give repeats the group
// before's; the run reads no shape key on them, and one outside 1 to 3 is
// taken as the default's.
TEST(StructureFromDeck, MemberLinesRepeatWhatTheyDoNotGive) {
  // One column: the beam groups, of no second inertia, are no member's.
  auto r = retrieve_text(file_with("1", "STRUCT\nN= 1 S= 72 H= 180\nA= 10 J= 20 I= 30 40 E= 50 G= 60 W= 0.1\n"
                                        "A= 11 I= 31\nE= 51\n"));
  ASSERT_TRUE(r->outcome.ok) << r->outcome.failure.first << " / " << r->outcome.failure.second;
  const auto& slots = r->model().members.slots;  // I3, I2, J, A, E, G, W by group number - 1
  using Slot = std::array<float, 7>;
  EXPECT_EQ(slots[1], (Slot{30, 40, 20, 10, 50, 60, 0.1f}));
  EXPECT_EQ(slots[3], (Slot{31, 0, 20, 11, 50, 60, 0.1f}));  // a short I= list ends in 0
  EXPECT_EQ(slots[4], (Slot{31, 0, 20, 11, 51, 60, 0.1f}));
  EXPECT_EQ(slots[0], (Slot{300000, 400000, 200000, 100000, 50, 60, 0.1f}));  // the connectors: 10,000 x the column's

  auto shaped =
      retrieve_text(on_four_piles(file_with("1", "STRUCT\nN= 2 S= 72 H= 180\nA= 1 I= 1 1 E= 1\nA= 2 K= 4\nA= 3\n")));
  ASSERT_TRUE(shaped->outcome.ok) << shaped->outcome.failure.first << " / " << shaped->outcome.failure.second;
  EXPECT_EQ(shaped->model().members.slots[3][3], 2.0f);
}

// Member cross sections (J= 2): a key a group leaves out is the group
// before's where the engine carries it (shape, material option, M=1's
// strengths, a rectangle's reinforcement option and bar-group count, a
// circle's layer count), so the group has the lines the engine reads for
// it; nothing else of the group before slips in. Comments before a group's
// first or second line are that group's. The engine reads this structure
// through.
TEST(StructureFromDeck, MemberCrossSectionsCarryWhatTheEngineCarries) {
  auto r = retrieve_text(on_four_piles(file_with("1",
      "STRUCT\nN= 2 S= 72 H= 180 J= 2\n"
      " K=2 M=1 C=4 3600 S=60 0 0 0 29000\nC of group two\n W=24 D=30 N=2\n G=2 I=0\n"
      " 0.79 8 10 0 N=4 D=2\n 0.6 -8 -10 0 N=3 D=2\n"
      "C before group four\n M=1\n W=20\n G=2\n 0.44 5 6 0 N=2 D=3\n 0.31 -5 -6 0 N=2 D=3\n"
      " K=1\n D=36 L=1\n 0 8 D=30 A=1.0\n:\n")));
  ASSERT_TRUE(r->outcome.ok) << r->outcome.failure.first << " / " << r->outcome.failure.second;
  const auto& sets = r->model().property_sets.sets;  // member group n is set 25 + n
  const PropertyValues& two = sets[26];
  EXPECT_EQ(two.ktype, 2);
  EXPECT_EQ(two.matopt, 1);
  EXPECT_EQ(two.width, 24.0f);
  EXPECT_EQ(two.depth, 30.0f);
  EXPECT_EQ(two.istnopt, 2);
  ASSERT_EQ(two.bar_group_count, 2);
  EXPECT_EQ(two.bar_groups[1].area, 0.6f);
  EXPECT_EQ(two.bar_groups[1].coord3, -10.0f);
  EXPECT_EQ(two.bar_groups[1].coord2, -8.0f);
  EXPECT_EQ(two.bar_groups[1].bar_count, 3);
  EXPECT_EQ(two.bar_groups[0].steel_type, 2.0f);

  // K= and N= left out: a rectangle with bar groups again.
  const PropertyValues& four = sets[28];
  EXPECT_EQ(four.ktype, 2);
  EXPECT_EQ(four.concrete, (std::array<float, 2>{4.0f, 3600.0f}));
  EXPECT_EQ(four.steel[0][0], 60.0f);
  EXPECT_EQ(four.steel[1][0], 29000.0f);  // the first modulus, fifth of S=
  EXPECT_EQ(four.width, 20.0f);
  EXPECT_EQ(four.depth, 0.0f);
  EXPECT_EQ(four.istnopt, 2);
  ASSERT_EQ(four.bar_group_count, 2);
  EXPECT_EQ(four.bar_groups[0].area, 0.44f);
  EXPECT_EQ(four.bar_groups[1].coord2, -5.0f);
  EXPECT_EQ(four.bar_groups[0].steel_type, 3.0f);

  // M= and the strengths left out: the round section keeps M=1's values.
  const PropertyValues& five = sets[29];
  EXPECT_EQ(five.ktype, 1);
  EXPECT_EQ(five.matopt, 1);
  EXPECT_EQ(five.concrete[0], 4.0f);
  EXPECT_EQ(five.width, 36.0f);
  ASSERT_EQ(five.bar_group_count, 1);
  EXPECT_EQ(five.bar_groups[0].bar_count, 8);
  EXPECT_EQ(five.bar_groups[0].coord2, 30.0f);
  EXPECT_EQ(five.bar_groups[0].area, 1.0f);

  const auto& lines = r->model().comments.lines;
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].owner, comment_owner::structure_property_base + 2);
  EXPECT_EQ(lines[0].text, "of group two");
  EXPECT_EQ(lines[1].owner, comment_owner::structure_property_base + 4);
  EXPECT_EQ(lines[1].text, "before group four");
}

TEST(StructureFromDeck, AMemberCrossSectionTheModelCannotHoldIsRefused) {
  struct Case {
    const char* what;
    std::string rest;
    std::string first, second;
  };
  const std::string ends = "Nothing was retrieved";
  const Case cases[] = {
      {"the first group gives no shape", "STRUCT\nN= 1 H= 10 J= 3\n M=1 C=4\n W=12 N=1\n",
       "STRUCTURE: THE VALUE FOR KTYPE MUST BE 1 2 OR 3",
       "USE KTYPE = 1 FOR CIRCULAR PILE.\nUSE KTYPE = 2 FOR RECTANGULAR PILE.\nUSE KTYPE = 3 FOR STEEL H-PILE.\nThe input value for KTYPE =     0\n"
       "In the cross section of property group   1 of the structure (after the structure line) - nothing retrieved"},
      {"the file ends inside a bar group", "STRUCT\nN= 1 H= 10 J= 2\n K=2 M=1 C=4,3600\n W=12 N=2\n G=2\n 1 2 3 0 N=4 D=2\n",
       "The input file ends inside the STRUCTURE section", ends},
      {"the file ends inside a mast's second group",
       "MAST\nH= 60 J= 2\n K=2 M=1 C=4,3600 S=0,270,0,0,0,28500,0,0\n W=12 N=1\n K=1\n",
       "The input file ends inside the MAST section", ends},
      {"more bar groups than a set holds", "STRUCT\nN= 1 H= 10 J= 2\n K=2 M=1 C=4,3600\n W=12 N=2\n G=21\n",
       "STRUCTURE: A Maximum of 20 bar groups are allowed",
       "Reduce the number of specified bar groups in the cross Section\n"
       "In the cross section of property group   1 of the structure (after the structure line) - nothing retrieved"},
      {"more curve points than a curve holds", "SOUND\nH= 12 J= 2\n K=2 M=2\n C=16 1\n 0.001\n W=12 N=1\n",
       "SOUND WALL: # OF CONCRETE STRESS-STRAIN POINTS MUST BE",
       "BETWEEN 2 AND 15 OR ELSE = 0 FOR A TUBE\nThe input value of NPCC =   16\n"
       "In the cross section of property group   1 of the structure (after the structure line) - nothing retrieved"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = retrieve_text(file_with("1", c.rest));
    EXPECT_FALSE(r->outcome.ok);
    EXPECT_EQ(r->outcome.failure.first, c.first);
    EXPECT_EQ(r->outcome.failure.second, c.second);
  }
}

// A column of 9 intermediate nodes, which gives loads and springs their
// joints.
const std::string column_of_nine = "STRUCT\nN= 1 C= 9 H= 10\nA= 1 I= 1 1 E= 1\nA= 1 E= 1\nA= 1 E= 1\n";

TEST(LoadsFromDeck, JointRangesAndCaseLists) {
  // NUMLC 3; loads added onto a joint and case already loaded.
  const std::string text = file_with("3 V= 1.00", column_of_nine,
      "LOAD\n2 6 2 L= 1 3 2 F= 1 0 0 0 0 1\n4 C= 2 F= 0 5\n4 C= 2 F= 0 1 0 1\n9 L= 0 F= 7\n9 L= 1 F= 1\n0\n");
  auto r = retrieve_text(text);
  ASSERT_TRUE(r->outcome.ok) << r->outcome.failure.first << " / " << r->outcome.failure.second;
  const LoadSpringList& list = r->model().load_list;
  for (int c : {1, 3})
    for (int node : {2, 4, 6}) EXPECT_EQ(get_node_load(list, c, node), (SixValues{1, 0, 0, 0, 0, 12})) << c << " " << node;
  EXPECT_EQ(get_node_load(list, 2, 4), (SixValues{0, 6, 0, 12, 0, 0}));
  EXPECT_EQ(get_node_load(list, 1, 3), SixValues{});
  // A first case of 0 is case 1.
  EXPECT_EQ(get_node_load(list, 1, 9), (SixValues{8, 0, 0, 0, 0, 0}));
  EXPECT_EQ(r->outcome.dropped_load_lines, 0);

  auto bad = retrieve_text(file_with("1", "", "LOAD\n1 L= 1 F= 1\n44501 L= 1 F= 1\n0\n"));
  EXPECT_FALSE(bad->outcome.ok);
  EXPECT_EQ(bad->outcome.failure.first, "LOAD: Load applied to node greater than total nodes");
  EXPECT_EQ(bad->outcome.failure.second, "Load applied to node number 44501 - nothing retrieved");
}

// The cases a LOAD line may name are those the run has (NUMLC 3 here, no
// combinations): a range whose first or last lies past them, a list with
// one outside 1 to 3 or with more entries than there are cases stop the
// run, and Retrieve refuses the file in its words. A run without cases
// reads no LOAD line (one past NUMLC is dropped and counted), and a
// foundation-stiffness run its first alone, whatever its cases.
// A foundation-stiffness run loads its last node with the forces of the
// first LOAD line, whatever its nodes and cases: Retrieve dropped a first
// line naming a case past NUMLC, and the saved file loaded nothing. The
// model holds the forces on the run's load node (here 2, after the one
// cap node), where a generation keeps them.
TEST(LoadsFromDeck, AStiffnessRunKeepsTheFirstLinesForcesAlone) {
  auto r = retrieve_text(file_with("1 S= 1", column_of_nine, "LOAD\n7 9 2 L= 3 F= 0 0 500\n2 L= 1 F= 9\n0\n"));
  ASSERT_TRUE(r->outcome.ok) << r->outcome.failure.first;
  EXPECT_EQ(get_node_load(r->model().load_list, 1, 2), (SixValues{0, 0, 500, 0, 0, 0}));
  EXPECT_EQ(get_node_load(r->model().load_list, 1, 7), SixValues{});
  EXPECT_EQ(get_node_load(r->model().load_list, 1, 9), SixValues{});
  EXPECT_EQ(r->outcome.dropped_load_lines, 0);
}

TEST(LoadsFromDeck, ACaseTheRunHasNotIsRefusedInItsWords) {
  const std::string stop = "LOAD: Load case generation greater than total number of cases";
  const std::string why = "Either First or Last case in generation is in error - nothing retrieved";
  const struct {
    const char* what;
    const char* numlc;
    const char* line;
    bool refused;
    int dropped;
    const char* words = nullptr;  // a case below 1: its own stop
  } cases[] = {
      {"a range starting past NUMLC", "3", "9 L= 4 F= 7", true, 0},
      {"a range ending past NUMLC", "3", "9 L= 1 4 F= 7", true, 0},
      {"a range that names no case, its first past NUMLC", "3", "9 L= 5 1 F= 7", true, 0},
      {"a list naming case 4", "3", "9 C= 1 4 F= 7", true, 0},
      {"a list naming case -1", "3", "9 C= 1 -1 F= 7", true, 0, "LOAD: LOAD line C=      -1 - load cases are numbered from 1"},
      {"a list of four entries", "3", "9 C= 1 1 2 2 F= 7", true, 0},
      {"a list of three entries, one repeated", "3", "9 C= 1 1 2 F= 7", false, 0},
      {"a list starting with -1", "3", "9 C= -1 4 L= 2 F= 7", true, 0, "LOAD: LOAD line C=      -1 - load cases are numbered from 1"},
      {"a range starting at -1", "3", "9 L= -1 F= 7", true, 0, "LOAD: LOAD line L=      -1 - load cases are numbered from 1"},
      {"a run without cases", "0", "9 L= 4 F= 7", false, 1},
      {"a foundation-stiffness run", "3 S= 1", "9 L= 4 F= 7", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = retrieve_text(file_with(c.numlc, column_of_nine, std::string("LOAD\n") + c.line + "\n0\n"));
    EXPECT_EQ(r->outcome.ok, !c.refused) << r->outcome.failure.first;
    if (c.refused && c.words != nullptr) {
      EXPECT_EQ(r->outcome.failure.first, c.words);
    } else if (c.refused) {
      EXPECT_EQ(r->outcome.failure.first, stop);
      EXPECT_EQ(r->outcome.failure.second, why);
    } else {
      EXPECT_EQ(r->outcome.dropped_load_lines, c.dropped);
    }
  }
}

const std::string past_count = "More springs specified than the number|under SPRING header - extra skipped";

TEST(SpringsFromDeck, StiffnessesCountsAndNotices) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::pair<int, SixValues>> springs;  // joint, its six stiffnesses
    std::vector<std::string> boxes;
  };
  const float third = static_cast<float>(1.0 / 3.0);  // the expression in 8 bytes, rounded once
  const Case cases[] = {
      {"A= for all six, S= one by one, a 0 line closes", file_with("1", column_of_nine + "SPRING\n2\n5 A= 100\n6 S= 1 2 3\n0\n"),
       {{5, {100, 100, 100, 100, 100, 100}}, {6, {1, 2, 3, 0, 0, 0}}}, {}},
      {"a spring past the count is skipped with a notice", file_with("1", column_of_nine + "SPRING\n1\n5 A= 100\n6 A= 3\n0\n"),
       {{5, {100, 100, 100, 100, 100, 100}}, {6, {}}}, {past_count}},
      {"a count of 0 takes none and tells of the line after it", file_with("1", column_of_nine + "SPRING\n0\n5 A= 1\n"),
       {{5, {}}}, {past_count}},
      {"the file ending at the count says nothing", file_with("1", column_of_nine + "SPRING\n1\n5 A= 2\n"),
       {{5, {2, 2, 2, 2, 2, 2}}}, {}},
      {"two lines on one joint add", file_with("1", column_of_nine + "SPRING\n2\n5 A= 1\n5 S= 1 0 0 0 0 4\n0\n"),
       {{5, {2, 1, 1, 1, 1, 5}}}, {}},
      {"expressions rounded once to the model's 4 bytes", file_with("1", column_of_nine + "SPRING\n2\n5 A= 1/3\n6 S= 0 0 1/3\n0\n"),
       {{5, {third, third, third, third, third, third}}, {6, {0, 0, third, 0, 0, 0}}}, {}},
      {"the mixed form: rotational stiffnesses per foot", file_with("1 V= 1.00", column_of_nine + "SPRING\n1\n5 S= 1 2 3 4 5 6\n0\n"),
       {{5, {1, 2, 3, 48, 60, 72}}}, {}},
      {"a foundation-stiffness run keeps its springs", file_with("1 S= 1", "SPRING\n1\n5 A= 7\n0\n"),
       {{5, {7, 7, 7, 7, 7, 7}}}, {}},
      // It reads no springs: a negative joint ends the list there.
      {"a foundation-stiffness run's negative joint", file_with("1 S= 1", "SPRING\n2\n5 A= 7\n-1 A= 3\n"),
       {{5, {7, 7, 7, 7, 7, 7}}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = retrieve_text(c.text);
    ASSERT_TRUE(r->outcome.ok) << r->outcome.failure.first << " / " << r->outcome.failure.second;
    for (const auto& [node, s] : c.springs) EXPECT_EQ(get_node_spring(r->model().load_list, node), s) << node;
    EXPECT_EQ(r->notices.boxes, c.boxes);
  }
}

TEST(SpringsFromDeck, AFileTheModelCannotHoldIsRefused) {
  struct Case {
    const char* what;
    std::string rest;
    std::string first, second;
  };
  const Case cases[] = {
      {"the file ends at the header", "SPRING\n", "The input file ends inside the SPRINGS section",
       "Nothing was retrieved"},
      {"a joint past the last the model holds", "SPRING\n1\n44501 A= 1\n0\n",
       "SPRINGS: Spring attached to node greater than total nodes", "Spring attached to node number 44501 - nothing retrieved"},
      // The run's stops, in its words.
      {"a negative count", "SPRING\n-1\n5 A= 1\n0\n",
       "SPRINGS: The SPRING header gives      -1 springs - the count is 0 or more", "Nothing was retrieved"},
      {"a negative joint", "SPRING\n1\n-5 A= 1\n0\n", "SPRINGS: Spring attached to a negative node number",
       "Spring attached to node number   -5 - nothing retrieved"},
      {"a joint past the single pile's one node", "SPRING\n1\n2 A= 1\n0\n",
       "SPRINGS: Spring attached to node greater than total nodes", "Spring attached to node number    2 - nothing retrieved"},
      {"a joint past the column's nodes", column_of_nine + "SPRING\n1\n40 A= 1\n0\n",
       "SPRINGS: Spring attached to node greater than total nodes", "Spring attached to node number   40 - nothing retrieved"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = retrieve_text(file_with("1", c.rest));
    EXPECT_FALSE(r->outcome.ok);
    EXPECT_EQ(r->outcome.failure.first, c.first);
    EXPECT_EQ(r->outcome.failure.second, c.second);
  }
}

}  // namespace
}  // namespace zandor::pre_model
