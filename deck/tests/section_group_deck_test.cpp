// The cross section's record: a group read to where its kind, material
// option and counts end it (a key it does not give counting as the engine
// counts it, from the group before), each real list up to the next key, and
// the record written back and read again the same.
#include "zandor/deck/section_group_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "zandor/deck/testing/deck_testing.h"
#include "zandor/deck/testing/held_reader.h"

namespace zandor::deck {
namespace {

std::string text_of(const std::vector<const char*>& lines) {
  std::string t;
  for (const char* l : lines) t += " " + std::string(l) + "\n";  // column 1 blank: no comment card
  return t;
}

// The lines each group takes, read in order, and the marker line's X=
// after the last (-1 when the groups reached the file's end).
struct Read {
  std::vector<std::size_t> lines;
  int marker = -1;
};

Read read_groups(const std::string& text, int groups) {
  HeldReader source(text);
  Read r;
  for (const SectionGroup& g : read_section_groups(source.reader, source.echo, groups))
    r.lines.push_back(group_lines(g).size());
  source.reader.read_card();
  if (!source.reader.card_past_end()) r.marker = source.reader.read_int('X', -1);
  return r;
}

TEST(SectionGroupDeck, GroupsEndWhereTheirKindAndCountsSay) {
  struct Case {
    const char* what;
    std::vector<const char*> lines;
    int groups;
    std::vector<std::size_t> expected;
  };
  const Case cases[] = {
      {"rectangle of bar groups, then one taking its kind and counts from it",
       {"K=2 M=1 C=4 S=60 0 0 0 29000", "N=2 D=24", "G=2 I=0", "8 2", "4 3", "M=1", "D=30", "G=1", "5 1"},
       2,
       {5, 4}},
      {"standard prestressed square: no bar groups", {"K=2 M=1 C=6 S=0 270 0 0 0 28500", "W=18 N=1"}, 1, {2}},
      {"circle: layers, confinement and an H-pile inside",
       {"K=1 M=1 C=4 S=60 0 50 0 29000 0 29000", "NL=2 C=1 I=1", "l", "l", "Y=60", "R=2", "D=14 U=117"},
       1,
       {7}},
      {"H-pile of user curves: a concrete line of no points has no strain line",
       {"K=3 M=2 S=0 0 1 0", "C=0", "3=2 -50 50", "-0.02 0.02 Y=0.0017", "R=3", "D=14 U=117"},
       1,
       {6}},
      // The section of strengths builds a concrete curve of its own; a next
      // group of user curves that gives no count keeps it, and has strains.
      {"concrete count kept from a section of strengths",
       {"K=2 M=1 C=4 S=0 270 0 0 0 28500", "W=18 N=1", "M=2 S=0 0 0 0", "-2 -3 0", "-0.003 -0.002 0", "W=18"},
       2,
       {2, 4}},
      {"concrete count of an H-pile of strengths is none",
       {"K=3 M=1 S=0 0 36 0 0 0 29000 0", "R=2", "D=14 U=117", "K=1 M=2 S=0 0 0 0", "-2 -3 0", "L=0 D=24"},
       2,
       {3, 3}},
      // Strengths given for strands the section does not use: the section
      // drops them, and the next group's user curves keep only the bars'.
      {"steel a section of strengths does not use is not kept",
       {"K=2 M=1 C=4 S=60 270 0 0 29000 28500 0 0", "W=24 N=2", "G=1", "1 5 5 0 N=1 D=2", "M=2", "C=0",
        "1=2 -60 60", "-0.02 0.02 Y=0.002", "W=24 N=2", "G=2", "1 5 5 0 N=1 D=2", "1 -5 5 0 N=1 D=2"},
       2,
       {4, 8}},
      {"bars of a layer with a prestress above 1 ksi are strands, kept",
       {"K=1 M=1 C=4 S=60 270 0 0 29000 28500 0 0", "L=2 D=36", "150 8 D=30 A=0.153", "8 0 N=8 C=3", "M=2",
        "C=0", "1=2 -60 60", "-0.02 0.02 Y=0.002", "2=2 0 250", "0 0.03", "D=36", "8 0 N=8 C=3", "8 0 N=8 C=5"},
       2,
       {4, 9}},
      // Up to the file's end here: the marker line and the blank card after.
      {"counts out of range still take their lines", {"K=1 M=1", "L=25", "l", "l"}, 1, {6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Read r = read_groups(text_of(c.lines) + "X=77\n", c.groups);
    EXPECT_EQ(r.lines, c.expected);
    if (std::string(c.what) != "counts out of range still take their lines") {
      EXPECT_EQ(r.marker, 77);
    }
  }
}

TEST(SectionGroupDeck, AGroupCutByTheFilesEndStopsThere) {
  HeldReader source("K=2 M=1 C=4\nW=12 N=2\nG=3\n1 2 2 0 N=1 D=2\n");
  const std::vector<SectionGroup> groups = read_section_groups(source.reader, source.echo, 2);
  ASSERT_EQ(groups.size(), 1u);
  const SectionGroup& g = groups[0];
  ASSERT_TRUE(g.rectangle && g.rectangle->bar_groups);
  const auto& lines = g.rectangle->bar_groups->groups;
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_FALSE(lines[0].card.at_end);
  EXPECT_TRUE(lines[1].card.at_end);
  EXPECT_FALSE(lines[1].card.messages.empty());  // the reader's end-of-file message

  // A member's group reads on from a blank first line: the next ends it.
  HeldReader empty("");
  SectionGroupCarry carry{.ktype = 2, .matopt = 1};
  const SectionGroup blank = read_section_group(empty.reader, empty.echo, carry);
  EXPECT_TRUE(blank.first.card.at_end);
  ASSERT_TRUE(blank.rectangle);
  EXPECT_TRUE(blank.rectangle->card.at_end);
  EXPECT_FALSE(blank.rectangle->bar_groups);
}

// A list holds the values before the next key: the reader would read the key
// as one more value 0, which the engine's own filling gives anyway. A value
// the reader refuses ends the list and holds its message.
TEST(SectionGroupDeck, RealListsEndAtTheNextKey) {
  HeldReader source("K=2 M=1 C=4,3600 S=60 0 0 0 29000 I=3\nW=12 N=2\nG=2\n1 2 3 0 N=1 D=2\n1 2 1/0 5 N=1 D=2\n");
  SectionGroupCarry carry;
  const SectionGroup g = read_section_group(source.reader, source.echo, carry);
  EXPECT_EQ(g.first.c.value, (std::vector<double>{4, 3600}));
  EXPECT_EQ(g.first.s.value, (std::vector<double>{60, 0, 0, 0, 29000}));
  EXPECT_EQ(g.first.curves_given.value, (std::vector<int>{60, 0, 0, 0}));
  EXPECT_EQ(g.first.i.value, 3);
  EXPECT_TRUE(g.first.c.messages.empty());
  const auto& lines = g.rectangle->bar_groups->groups;
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].values.value, (std::vector<double>{1, 2, 3, 0}));
  EXPECT_EQ(lines[1].values.value, (std::vector<double>{1, 2}));
  // The message shows the whole line, as reading it for the engine did.
  bool shown = false;
  for (const HeldMessage& m : lines[1].values.messages) {
    for (const std::string& l : m.lines) shown = shown || l.find("1/0 5 N=1 D=2") != std::string::npos;
  }
  EXPECT_TRUE(shown);
}

TEST(SectionGroupDeck, WrittenAndReadAgainGivesTheSameRecord) {
  const std::vector<const char*> lines = {
      "K=2 L=30 M=1 C=4,3600 S=60,0,0,0,29000,0,0,0 I=5", "W=24 D=36 V=0 N=2", "G=2 I=1",
      "1.0 15 9 0 N=3 D=3", "1.0 -15 9 150 N=3 D=2", "R=2", "D=14 W=0.75 B=14 F=0.75",
      "K=1 L=50 M=2 S=1,1,0,1 I=0", "C=3,-2.89,-3.4,0", "-0.0038 -0.002 0", "1=4,-60,-60,60,60",
      "-0.02 -0.002 0.002 0.02 Y=0.002", "2=3,0,200,250", "0 0.007 0.03", "4=2,-36,36", "-0.02 0.02 Y=0.00124",
      "L=2 D=48 V=6 H=0.5 I=0 C=0 T=1", "150 8 D=40 A=0.153", "8 0 N=8 C=4",
      "K=1 L=20 M=1 C=5,4000 S=60,0,0,0,29000,0,0,0", "L=1 D=36 C=1 T=1", "6 0 N=9 C=3", "Y=60 S=3 N=4",
  };
  HeldReader first(text_of(lines));
  const std::vector<SectionGroup> read = read_section_groups(first.reader, first.echo, 3);
  ASSERT_EQ(read.size(), 3u);
  std::ostringstream out;
  for (const SectionGroup& g : read) write_section_group(g, out);
  HeldReader again(out.str());
  const std::vector<SectionGroup> reread = read_section_groups(again.reader, again.echo, 3);
  ASSERT_EQ(reread.size(), 3u);
  for (std::size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(reread[k].first, read[k].first);
    EXPECT_EQ(reread[k].concrete, read[k].concrete);
    EXPECT_EQ(reread[k].steel, read[k].steel);
    EXPECT_EQ(reread[k].rectangle, read[k].rectangle);
    EXPECT_EQ(reread[k].circle, read[k].circle);
    EXPECT_EQ(reread[k].hpile, read[k].hpile);
  }
  EXPECT_EQ(reread, read) << out.str();
}

// The writer puts a group in the pre-processor's layouts, but only the keys
// the record holds: a key the file left out must stay out, or the engine
// would read the written value where it carries the group before's. Keys
// those layouts do not write go on the same card before its remark, which
// the reader does not read.
TEST(SectionGroupDeck, WrittenInTheLayoutsWithTheKeysHeld) {
  struct Case {
    const char* what;
    std::vector<const char*> lines;
    int groups;
    const char* written;
  };
  const Case cases[] = {
      {"a second group carrying all but its length",
       {"K=2 L=30 M=1 C=4,3600 S=60,0,0,0,29000,0,0,0 I=5", "W=24 N=1 P=150", "L=10", "W=20 V=2"},
       2,
       "L= 30. M= 1 C= 4. , 3600. , S= 60, 0, 0, 0, 29000, 0, 0, 0, K= 2 I= 5\n"
       "W= 24. N= 1 P= 150. : (square)\n"
       "L= 10.\n"
       "W= 20. V= 2. : (square)\n"},
      // A line opening with C in column 1 is a comment.
      {"a second group giving only its concrete strengths",
       {"K=2 L=30 M=1 C=4,3600", "W=24", "C=5,4000", "W=20"},
       2,
       "L= 30. M= 1 C= 4. , 3600. , K= 2\n"
       "W= 24. : (square)\n"
       " C= 5. , 4000. ,\n"
       "W= 20. : (square)\n"},
      {"a layer by bar size and a confinement bar size",
       {"K=1 M=1 C=5,4000", "L=1 D=36 C=1 T=1", "6 0 N=9 C=3", "Y=60 S=3 N=4"},
       1,
       "M= 1 C= 5. , 4000. , K= 1\n"
       "NL= 1 D= 36. T= 1 C= 1 : (round)\n"
       "6. , 0 N= 9 C= 3. : prest,# bars, Diam, Area, # bars Group # 1\n"
       "Y= 60. S= 3. N= 4 : Confinement Data\n"},
      {"user curves of a switch list shorter than four",
       {"K=3 M=2 S=0,0,1", "C=0", "3=2,-50,50", "-0.02 0.02 Y=0.0017", "R=3", "D=12 U=53"},
       1,
       "M= 2 S= 0, 0, 1, K= 3\n"
       "NC= 0\n"
       "S3= 2 -50. , 50. ,\n"
       "-0.02 , 0.02 , Y= 0.0017\n"
       "OR= 3 H-Pile orientation\n"
       "D= 12. U= 53.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeldReader first(text_of(c.lines));
    const std::vector<SectionGroup> read = read_section_groups(first.reader, first.echo, c.groups);
    std::ostringstream out;
    for (const SectionGroup& g : read) write_section_group(g, out);
    EXPECT_EQ(out.str(), c.written);
    HeldReader again(out.str());
    EXPECT_EQ(read_section_groups(again.reader, again.echo, c.groups), read) << out.str();
  }
}

}  // namespace
}  // namespace zandor::deck
