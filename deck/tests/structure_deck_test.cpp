#include "zandor/deck/structure_deck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace zandor::deck {
namespace {

StructureDeck read(const std::string& text, DeckSettings settings = {.numlc = 2}) {
  std::istringstream in(text);
  HoldingEcho echo;
  FreeFormatReader reader(in, echo);
  return read_structure_deck(reader, echo, settings);
}

StructureDeck written_and_read(const StructureDeck& deck, DeckSettings settings = {.numlc = 2}) {
  std::ostringstream out;
  write_structure_deck(deck, out);
  return read(out.str(), settings);
}

bool no_messages(const StructureDeck& d) {
  std::ostringstream out;
  write_structure_deck(d, out);
  HoldingEcho echo;
  std::istringstream in(out.str());
  FreeFormatReader reader(in, echo);
  read_structure_deck(reader, echo, {.numlc = 2});
  return echo.take().empty();
}

// A tapered retaining wall with two extra sets and one extra member: the
// stem's base and top sections and the two extra sets are four property
// lines; then the wall's lines, its load factors, the extra member.
const char* const wall_input =
    "RETAIN\n"
    " H=20 A=1,2 J=1 T=3 S=10\n"
    " A=144 J=1000 I=1728 1728 E=3600 G=1500\n"
    " A=100 I=900 E=3600\n"
    " A=2 E=29000\n"
    " A=3 E=29000\n"
    " O=2 S=1 L=2\n"
    " A=0 S=10 H=4 G=62.4 Q=0.25\n"
    " T=8 S=4 P=0 30 20 G=0.12\n"
    " T=12 P=0.5,0,0 G=0.115 0.125\n"
    " L=1 0.5\n"
    " 3 7 M=6\n"
    "CAP\n"
    " E=3600 U=0.2 T=36 W=0.25\n"
    " 1 1 T=48\n"
    " 0\n"
    "SPRING\n"
    " 2 1\n"
    " 5 A=100\n"
    " 6 S=1 2 3 4 5 6\n"
    "LOAD\n"
    " 9 L=1 F=0 0 -50\n"
    " 0\n";

TEST(StructureDeck, ReadsEveryLineOfAWallInTheOrderTheEngineTakesThem) {
  const StructureDeck d = read(wall_input);
  ASSERT_EQ(d.kind, StructureKind::retaining_wall);
  ASSERT_TRUE(d.line);
  EXPECT_EQ(d.line->h.value, 20.0);
  EXPECT_EQ(d.line->a.value, (std::vector<int>{1, 2}));
  EXPECT_EQ(d.line->t.value, (std::vector<int>{3, 0}));
  EXPECT_FALSE(d.line->n.given());  // a wall's N= is never written
  ASSERT_EQ(d.properties.size(), 4u);
  // The key after a short list reads as one more value, 0: the engine sees
  // I3 = 900 and I2 = 0 either way.
  EXPECT_EQ(d.properties[1].i.value, (std::vector<double>{900.0, 0.0}));
  EXPECT_FALSE(d.properties[1].j.given());
  EXPECT_EQ(d.properties[3].a.value, 3.0);
  ASSERT_TRUE(d.wall);
  EXPECT_EQ(d.wall->control.o.value, 2);
  EXPECT_EQ(d.wall->geometry.q.value, std::vector<double>{0.25});
  ASSERT_EQ(d.wall->layers.size(), 2u);
  EXPECT_FALSE(d.wall->layers[1].s.given());  // absent: the engine keeps the layer before's count
  ASSERT_EQ(d.wall->layers[1].g.value->size(), 2u);  // the card's end ends the list
  EXPECT_NEAR((*d.wall->layers[1].g.value)[1], 0.125, 1e-15);
  ASSERT_TRUE(d.wall->factors);
  EXPECT_EQ(d.wall->factors->values.value, (std::vector<double>{1.0, 0.5}));
  ASSERT_EQ(d.extra_members.size(), 1u);
  EXPECT_EQ(d.extra_members[0].nodes.value, (std::vector<int>{3, 7}));
  EXPECT_EQ(d.extra_members[0].m.value, 6);
  ASSERT_TRUE(d.cap);
  EXPECT_FALSE(d.cap->r.given());
  EXPECT_EQ(d.cap->w.value, 0.25);  // the pre-processor's unit weight
  ASSERT_EQ(d.cap->cells.size(), 2u);  // the cell and the closing 0
  EXPECT_EQ(d.cap->cells[0].t.value, 48.0);
  ASSERT_TRUE(d.spring);
  ASSERT_EQ(d.spring->springs.size(), 2u);
  EXPECT_EQ(d.spring->springs[0].a.value, 100.0);
  EXPECT_FALSE(d.spring->springs[0].s.given());
  EXPECT_EQ(d.spring->springs[1].s.value, (std::vector<double>{1, 2, 3, 4, 5, 6}));
  ASSERT_TRUE(d.load);
  ASSERT_EQ(d.load->size(), 2u);
  EXPECT_EQ((*d.load)[0].f.value, (std::vector<double>{0.0, 0.0, -50.0}));
  EXPECT_FALSE((*d.load)[0].t.given());
  EXPECT_EQ(read("LOAD\n 7 F=1 T=LLIM\n 0\n").load->front().t.value, std::vector<std::string>{"LLI"});
  EXPECT_FALSE(d.remove);
  EXPECT_FALSE(d.boundary);
}

// Each kind's lines after the property groups, read and written back.
TEST(StructureDeck, EveryKindOfStructureReadsBackFromWhatIsWritten) {
  struct Case {
    const char* what;
    const char* input;
    DeckSettings settings;
  };
  const Case cases[] = {
      {"retaining wall, tapered, extra members", wall_input, {.numlc = 2}},
      {"retaining wall without load cases, its factor line empty", "RETAIN\n H=20\n A=1 E=2\n O=1 L=1\n A=0\n T=10\n L=\n",
       {.numlc = 0}},
      {"sound wall with its L= line", "SOUND\n H=12 S=20\n A=1 E=2\n L=0.03 0.05\nLOAD\n 0\n", {.numlc = 2}},
      {"mast with its C= and A= lines and a tapered arm",
       "MAST\n H=60 W=20 T=0 3 C=4 B=0 5\n A=1 E=2\n A=2 E=2\n A=3 E=2\n C=0.1 0.2\n A=0.3 0.4\n", {.numlc = 2}},
      {"pier with bearing pads by V= and a cantilever taper",
       "STRUCT\n N=2 C=2 B=4 W=30 S=72 O=36 H=180 T=0 3 V=3 6 12 18\n"
       " A=1 E=2\n A=2 E=2\n A=3 E=2\n A=4 E=2\n A=5 E=2\n",
       {.numlc = 1}},
      {"pier of nonlinear sections: each group its cards",
       "STRUCT\n N=1 H=100 J=2\n K=2 M=1 C=4 S=60 0 0 0 29000\n N=2 D=24\n G=2 I=0\n 8 2\n 4 3\n"
       " K=2 M=1\n N=1 D=30\n K=2\n N=1 D=20\nLOAD\n 5 F=1\n 0\n",
       {.numlc = 1}},
      {"LOAD lines with their load type codes", "LOAD\n 7 L=1 F=0 0 300 0 0 0 T=DC\n 7 L=2 F=1 T=LLIM\n 0\n",
       {.numlc = 2}},
      {"REMOVE and BOUNDA lists", "REMOVE\n 1 1\n 2 1\n 0\nBOUNDA\n 1 9 2 F=R R F\n 10 F=F\n 0\n", {.numlc = 1}},
      {"a long LOAD line goes on over continuation lines",
       "LOAD\n 1 C=1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 \\\n"
       " 21 22 23 24 25 26 27 28 29 30 \\\n"
       " F=0.1 0.2 0.30000000000000004 1.0E-7 123456.789 -2.5E20\n 0\n",
       {.numlc = 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const StructureDeck d = read(c.input, c.settings);
    EXPECT_TRUE(no_messages(d));
    EXPECT_TRUE(written_and_read(d, c.settings) == d);
  }
}

// A group's length follows its kind, material option and counts; a key it
// does not give keeps the group before's value (the second group is a
// rectangle of user bar groups like the first).
TEST(StructureDeck, CrossSectionGroupsEndWhereTheirKindAndCountsSay) {
  const StructureDeck d = read(
      "STRUCT\n N=1 H=100 J=2\n"
      " K=2 M=1 C=4 S=60 0 0 0 29000\n N=2 D=24\n G=2 I=0\n 8 2\n 4 3\n"
      " M=1\n D=30\n G=1\n 5 1\n"
      " K=1 M=2 S=1 0 0 0\n C=3 -1 -2 -3\n 0.001 0.002 0.003\n 1=2 60 60\n 0.002 0.05\n L=1 C=1\n 8 30\n Y=60\n"
      " K=2\n N=1 D=10\n"
      "LOAD\n 5 F=1\n 0\n",
      {.numlc = 1});
  ASSERT_EQ(d.sections.size(), 3u);  // a pier's three groups (the connectors' set is derived)
  EXPECT_EQ(group_lines(d.sections[0]).size(), 5u);
  EXPECT_EQ(group_lines(d.sections[1]).size(), 4u);
  EXPECT_EQ(group_lines(d.sections[2]).size(), 8u);
  ASSERT_TRUE(d.sections[1].rectangle && d.sections[1].rectangle->bar_groups);
  EXPECT_FALSE(d.sections[1].first.k.given());
  EXPECT_EQ(d.sections[1].rectangle->bar_groups->groups.size(), 1u);
  const SectionGroup& round = d.sections[2];
  ASSERT_TRUE(round.concrete && round.concrete->strain && round.steel[0] && round.circle);
  EXPECT_EQ(round.concrete->values.value, (std::vector<double>{3, -1, -2, -3}));
  EXPECT_EQ(round.steel[0]->count.value, 2);
  ASSERT_EQ(round.circle->layers.size(), 1u);
  EXPECT_TRUE(round.circle->confinement);
  EXPECT_FALSE(round.hpile);
}

// A bad value is told with the key it belongs to, and nowhere else; a
// comment card is told with the card that follows it.
TEST(StructureDeck, TheReadersMessagesStayWithTheirKeyAndCard) {
  const StructureDeck d = read("STRUCT\n N=1 C=x H=100\n A=1 E=2\n A=1 E=2\n A=1 E=2/0\nLOAD\nC a remark\n 7 F=1 2\n 0\n");
  EXPECT_TRUE(d.line->n.messages.empty());
  EXPECT_TRUE(d.line->h.messages.empty());
  ASSERT_EQ(d.properties.size(), 3u);
  EXPECT_TRUE(d.properties[1].e.messages.empty());
  ASSERT_FALSE(d.properties[2].e.messages.empty());
  EXPECT_EQ(d.properties[2].e.messages[0].lines[0],
            " *** Warning - Division by zero after E= in the input line below; that value and the values after "
            "it are set to 0.0");
  EXPECT_EQ(d.properties[2].e.value, 0.0);
  ASSERT_TRUE(d.load);
  const HeldMessages& remark = (*d.load)[0].card.messages;
  ASSERT_EQ(remark.size(), 2u);
  EXPECT_EQ(comment_cards(remark), std::vector<std::string>{"C a remark"});
  EXPECT_FALSE(remark[1].to_report);
  EXPECT_NE(remark[1].lines[0].find("A REMARK"), std::string::npos);
  EXPECT_TRUE((*d.load)[0].f.messages.empty());
}

// Sections are found from the start of the file in the reader's order, not
// the file's: a section read earlier that ran into the end of the file ends
// no list of a section read after it.
TEST(StructureDeck, ASectionThatEndsTheFileEndsOnlyItsOwnLines) {
  const StructureDeck d = read("LOAD\n 1 F=1\n 2 F=2\n 0\nSPRING\n 2\n 5 A=1\n");
  ASSERT_TRUE(d.spring);
  ASSERT_EQ(d.spring->springs.size(), 2u);
  EXPECT_TRUE(d.spring->springs[1].card.at_end);
  ASSERT_TRUE(d.load);
  ASSERT_EQ(d.load->size(), 3u);
  EXPECT_FALSE(d.load->back().card.at_end);
  EXPECT_EQ((*d.load)[1].f.value, std::vector<double>{2.0});
}

TEST(StructureDeck, PropertyGroupCountFollowsKindTapersAndExtraSets) {
  struct Case {
    StructureKind kind;
    int t1, t2, extra, groups;
  };
  const Case cases[] = {
      {StructureKind::pier, 0, 0, 0, 3},           {StructureKind::pier, 3, 0, 0, 4},
      {StructureKind::pier, 0, 3, 0, 5},           {StructureKind::pier, 2, 2, 2, 8},
      {StructureKind::high_mast, 0, 0, 0, 2},      {StructureKind::high_mast, 2, 3, 1, 5},
      {StructureKind::retaining_wall, 0, 0, 0, 1}, {StructureKind::retaining_wall, 4, 3, 2, 4},
      {StructureKind::sound_wall, 0, 0, 1, 2},
      // Counts far past any structure ask for more groups than a file holds
      // (the largest int), never a sum wrapped below 0.
      {StructureKind::pier, 0, 0, 2147483647, 2147483647}, {StructureKind::pier, 3, 3, 2147483645, 2147483647},
      {StructureKind::high_mast, 0, 2147483647, 2147483647, 2147483647},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(property_group_count(c.kind, c.t1, c.t2, c.extra), c.groups)
        << static_cast<int>(c.kind) << " T=" << c.t1 << "," << c.t2 << " sets " << c.extra;
  }
}

}  // namespace
}  // namespace zandor::deck

namespace zandor::deck {
namespace {

// The line after the counted springs is looked at, never taken: its joint
// alone is kept, and it comes back from what is written.
TEST(StructureDeck, TheLineAfterTheCountedSpringsIsKeptByItsJointAlone) {
  struct Case {
    const char* what;
    const char* input;
    DeckSettings settings;
    std::size_t lines;
    int after;
  };
  const Case cases[] = {
      {"a spring past the count", "SPRING\n 1\n 5 A=1\n 6 A=2\n 0\n", {.numlc = 1}, 1, 6},
      {"closed by its 0 line", "SPRING\n 2\n 5 A=1\n 0\n", {.numlc = 1}, 2, 0},
      {"counted, then closed", "SPRING\n 1\n 5 A=1\n 0\n", {.numlc = 1}, 1, 0},
      {"a count of 0 reads no spring", "SPRING\n 0\n 5 A=1\n", {.numlc = 1}, 0, 5},
      {"the file ends at the count", "SPRING\n 1\n 5 A=1\n", {.numlc = 1}, 1, 0},
      {"a foundation-stiffness run reads them too", "SPRING\n 1\n 5 A=1\n 7\n", {.numlc = 1, .stiffness_run = true},
       1, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const StructureDeck d = read(c.input, c.settings);
    ASSERT_TRUE(d.spring);
    EXPECT_EQ(d.spring->springs.size(), c.lines);
    EXPECT_EQ(d.spring->first_after_count, c.after);
    EXPECT_EQ(written_and_read(d, c.settings), d);
  }
}

}  // namespace
}  // namespace zandor::deck

namespace zandor::deck {
namespace {

// A wall's lines after a layer count the run stops on are still read where
// they stand: the pre-processor keeps them, and the lines after them are not
// taken for something else.
TEST(StructureDeck, LinesAfterAnUnusableLayerCountAreReadWhereTheyStand) {
  const StructureDeck wall = read("RETAIN\n H=20 A=1\n A=1 E=2\n O=1 L=0\n A=0\n L=1 0.5\n 3 7 M=2\n");
  ASSERT_TRUE(wall.wall);
  EXPECT_TRUE(wall.wall->layers.empty());
  ASSERT_TRUE(wall.wall->factors);
  EXPECT_EQ(wall.wall->factors->values.value, (std::vector<double>{1.0, 0.5}));
  ASSERT_EQ(wall.extra_members.size(), 1u);
  EXPECT_EQ(wall.extra_members[0].m.value, 2);
  EXPECT_EQ(written_and_read(wall), wall);
}

// A run without load cases still has the wall's factor line after the
// layers (Zandor_gen writes it empty): the extra member is the line after it.
TEST(StructureDeck, AWallsFactorLineStandsWhateverTheNumberOfLoadCases) {
  const StructureDeck wall = read("RETAIN\n H=20 A=1\n A=1 E=2\n O=1 L=1\n A=0\n T=10\n    L=\n 3 7 M=2\n", {.numlc = 0});
  ASSERT_TRUE(wall.wall);
  EXPECT_TRUE(wall.wall->factors);
  ASSERT_EQ(wall.extra_members.size(), 1u);
  EXPECT_EQ(wall.extra_members[0].nodes.value, (std::vector<int>{3, 7}));
  EXPECT_EQ(wall.extra_members[0].m.value, 2);
}

// A wall of many load cases: the factors' fields padded pass the card the
// reader holds, squeezed they do not, and every factor reads back.
TEST(StructureDeck, AWallsFactorsOfManyLoadCasesReadBackWhole) {
  StructureDeck wall = read("RETAIN\n H=20 A=1\n A=1 E=2\n O=1 L=1\n A=0\n T=10\n L=1\n 3 7 M=2\n", {.numlc = 1});
  ASSERT_TRUE(wall.wall && wall.wall->factors);
  std::vector<double> factors;
  for (int k = 0; k < 400; ++k) factors.push_back(1.0 + (k % 4) * 0.25);
  wall.wall->factors->values.value = factors;
  const StructureDeck again = written_and_read(wall, {.numlc = 400});
  ASSERT_TRUE(again.wall && again.wall->factors && again.wall->factors->values.value);
  const std::vector<double>& got = *again.wall->factors->values.value;
  ASSERT_GE(got.size(), factors.size());
  EXPECT_EQ(std::vector<double>(got.begin(), got.begin() + 400), factors);
}

// The comments after the structure's last line are kept as the file has
// them; a CAP header straight after it, which the reader passes as a
// comment card, is none of them, nor are the comments after it (CAP's).
TEST(StructureDeck, CommentsAfterTheStructuresLastLineAreKept) {
  const StructureDeck d =
      read("STRUCT\n N=1 H=10\n A=1\n A=2\n A=3\nC last group\nc  and more\nCAP\nC the cap's\n E=1\n");
  EXPECT_EQ(d.closing_comments, (std::vector<std::string>{"C last group", "c  and more"}));
  ASSERT_TRUE(d.cap);
  EXPECT_EQ(d.cap->e.value, 1.0);
  EXPECT_EQ(comment_cards(d.cap->card.messages), std::vector<std::string>{"C the cap's"});
  EXPECT_EQ(written_and_read(d), d);
  EXPECT_TRUE(read("STRUCT\n N=1 H=10\n A=1\n A=2\n A=3\nCAP\n E=1\n").closing_comments.empty());
}

// Each record is written in the layout Zandor_gen writes it, with the keys it
// holds and no others: a key the file left out, written, would be read in
// place of the engine's default. Keys a layout does not have come after its
// own, a real list shorter than the reader takes comes last (the reader
// would take the key after it as one more value), and a list's end line is
// ":".
TEST(StructureDeck, RecordsAreWrittenInTheirLayoutWithTheKeysTheyHold) {
  using Write = void (*)(const StructureDeck&, std::ostream&);
  const Write head = [](const StructureDeck& d, std::ostream& out) { write_structure_head(d.kind, *d.line, out); };
  const Write tail = [](const StructureDeck& d, std::ostream& out) { write_structure_tail(d, out); };
  const Write cap = [](const StructureDeck& d, std::ostream& out) { write_cap_deck(*d.cap, out); };
  const Write spring = [](const StructureDeck& d, std::ostream& out) { write_spring_deck(*d.spring, out); };
  const Write load = [](const StructureDeck& d, std::ostream& out) { write_load_deck(*d.load, out); };
  const Write remove = [](const StructureDeck& d, std::ostream& out) { write_remove_deck(*d.remove, out); };
  struct Case {
    const char* what;
    const char* input;
    Write write;
    const char* expected;
  };
  const Case cases[] = {
      {"a mast's line: its keys in its order, then one only a pier has",
       "MAST\n H=60 S=5 W=20 T=0 3 C=4 B=0 5\n A=1\n A=2\n A=3\n C=1\n A=2\n", head,
       "MAST\nH= 60. C= 4 B= 0, 5 W= 20. T= 0, 3 S= 5.\n"},
      {"a pier's pads given short: last, the count as an integer", "STRUCT\n N=0 H=100 P=2 60\n", head,
       "STRUCTURE\nN= 0 H= 100. P= 2, 60.\n"},
      {"a pier's pads one by one: the count, the first pad, the distances", "STRUCT\n N=0 V=3 -12 42 48\n", head,
       "STRUCTURE\nN= 0 V= 3, -12. , 42. , 48. ,\n"},
      {"a wall's line: one taper, a pier's key after", "SOUND\n H=20 N=1 T=3 S=10\n A=1\n A=2\n L=0.5 0.5\n", head,
       "SOUND\nH= 20. S= 10. T= 3 N= 1\n"},
      {"a retaining wall's lines and an extra member", wall_input, tail,
       "O= 2 S= 1 L= 2\nA= 0. S= 10. H= 4. G= 62.4 Q= 0.25\nT= 8. S= 4 P= 0. , 30. , 20. G= 0.12\n"
       "T= 12. P= 0.5 , 0. , 0. G= 0.115 , 0.125\nL= 1. , 0.5 ,\n3, 7 M= 6\n:\n"},
      {"a mast's load lines", "MAST\n H=60\n A=1\n A=2\n C=0.1 0.2\n A=0.3 0.4\n", tail,
       "LC= 0.1 , 0.2 ,\nLA= 0.3 , 0.4 ,\n:\n"},
      {"the cap and a cell, the cap's unit weight last", wall_input, cap,
       "CAP\nE= 3600. U= 0.2 T= 36. W= 0.25\n1, 1 T= 48.\n:\n"},
      {"springs by one stiffness and by six", wall_input, spring,
       "SPRINGS\n2 1\n5 A= 100.\n6 S= 1. , 2. , 3. , 4. , 5. , 6. ,\n:\n"},
      {"a count alone is labelled; a spring past it is kept", "SPRING\n 1\n 5 S=1 2\n 9\n", spring,
       "SPRINGS\n1 : Number of springs\n5 S= 1. , 2. ,\n 9\n"},
      {"loads with a type code", "LOAD\n 7 L=1 F=0 0 300\n 7 L=2 T=DC F=1\n 0\n", load,
       "LOAD\n7 L= 1 F= 0. , 0. , 300. ,\n7 L= 2 T=DC F= 1. ,\n: \n"},
      {"a load on a list of cases: the keys Zandor_gen does not write after its own",
       "LOAD\n 7 C=1 2 T=DC F=1 2 3 4 5 6\n 0\n", load, "LOAD\n7 F= 1. , 2. , 3. , 4. , 5. , 6. , C= 1, 2 T=DC\n: \n"},
      {"removed cells", "REMOVE\n 1 1\n 2 1\n 0\n", remove, "REMOVE\n1, 1\n2, 1\n:\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const StructureDeck d = read(c.input);
    std::ostringstream out;
    c.write(d, out);
    EXPECT_EQ(out.str(), c.expected);
    EXPECT_TRUE(written_and_read(d) == d);
  }
}

// The comment cards before the structure line and before the loads are
// written where they stood and read back with them.
TEST(StructureDeck, CommentCardsAreWrittenBeforeTheirCard) {
  const StructureDeck d = read("STRUCT\nC two columns\n N=0 H=10\nLOAD\nC dead load\n 7 F=1\nc live\n 0\n");
  ASSERT_TRUE(d.line && d.load);
  EXPECT_EQ(comment_cards(d.line->card.messages), std::vector<std::string>{"C two columns"});
  std::ostringstream out;
  write_structure_deck(d, out);
  EXPECT_EQ(out.str(), "STRUCTURE\nC two columns\nN= 0 H= 10.\n:\nLOAD\nC dead load\n7 F= 1. ,\nc live\n: \n");
  EXPECT_TRUE(written_and_read(d) == d);
}

}  // namespace
}  // namespace zandor::deck
