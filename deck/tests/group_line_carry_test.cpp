// What a line of a group takes from the line before it, as the engine's
// readers and Zandor_gen's Retrieve both take it: runs of lines read from a
// PILE section (elastic segments), a STRUCT section (linear member groups)
// and a RETAIN section (wall soil layers), each line's values by hand from
// the reader's rule (an absent key keeps, a present one clears then fills)
// and the keys each run clears for every line.
#include "zandor/deck/group_line_carry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "zandor/deck/pile_section_deck.h"
#include "zandor/deck/structure_deck.h"

namespace zandor::deck {
namespace {

std::vector<LinearSectionLine> segment_lines(const std::string& groups, int count) {
  std::istringstream in("PILE\n G=" + std::to_string(count) + "\n" + groups + " F=0 H=1\n 1 1\n");
  HoldingEcho echo;
  const auto d = read_pile_section_deck(in, echo, DeckSettings{.nlopt = 1});
  EXPECT_TRUE(d.has_value());
  return d ? d->linear_groups : std::vector<LinearSectionLine>{};
}

StructureDeck structure(const std::string& text) {
  std::istringstream in(text);
  HoldingEcho echo;
  FreeFormatReader reader(in, echo);
  return read_structure_deck(reader, echo, {.numlc = 1});
}

TEST(GroupLineCarry, PileSegmentsKeepOrClearKeyByKey) {
  const std::vector<LinearSectionLine> lines = segment_lines(
      " K=2 L=10 E=4000 I=100 80 J=50 G=1700 A=30 W=6 D=5\n"  // its own
      " I=90 A=20\n"                                         // G= and D= cleared; I= of one value
      " K=1 D=8\n"                                           // round: its own D=
      " K=2\n"                                               // the width of the rectangle before
      " K=1 E=3000\n",                                       // D= of the circle of the square's area
      5);
  ASSERT_EQ(lines.size(), 5u);
  const double square_diameter = 2.0 * std::sqrt(36.0 / 3.1415926535);
  // k, length, e, i, j, g, a, diameter, width, depth
  const LinearSectionValues expected[] = {
      {2, 10, 4000, {100, 80}, 50, 1700, 30, 2.0 * std::sqrt(30.0 / 3.1415926535), 6, 5},
      {2, 10, 4000, {90, 0}, 50, 0, 20, square_diameter, 6, 0},
      {1, 10, 4000, {90, 0}, 50, 0, 20, 8, 6, 0},
      {2, 10, 4000, {90, 0}, 50, 0, 20, square_diameter, 6, 0},
      {1, 10, 3000, {90, 0}, 50, 0, 20, square_diameter, 6, 0},
  };
  LinearSectionValues v;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    SCOPED_TRACE(k + 1);
    v = linear_section_values(lines[k], v);
    EXPECT_EQ(v.k, expected[k].k);
    EXPECT_EQ(v.length, expected[k].length);
    EXPECT_EQ(v.e, expected[k].e);
    EXPECT_EQ(v.i, expected[k].i);
    EXPECT_EQ(v.j, expected[k].j);
    EXPECT_EQ(v.g, expected[k].g);
    EXPECT_EQ(v.a, expected[k].a);
    EXPECT_NEAR(v.diameter, expected[k].diameter, 1e-12);
    EXPECT_EQ(v.width, expected[k].width);
    EXPECT_EQ(v.depth, expected[k].depth);
  }
}

TEST(GroupLineCarry, MemberGroupsKeepEveryKeyTheShearModulusAsTyped) {
  const StructureDeck d = structure(
      "STRUCT\n N=2 C=2 B=1 O=36 S=72 H=180 J=1\n"
      " A=1000 J=100000 I=80000 70000 E=4000\n"  // no G= yet: 0.0
      " A=1200 G=1700\n"
      " I=5000 E=3000\n"                          // I= of one value clears the second
      "CAP\n");
  ASSERT_EQ(d.properties.size(), 3u);
  const MemberPropertyValues expected[] = {
      {1000, 100000, {80000, 70000}, 4000, 0},
      {1200, 100000, {80000, 70000}, 4000, 1700},
      {1200, 100000, {5000, 0}, 3000, 1700},
  };
  MemberPropertyValues v;
  for (std::size_t k = 0; k < d.properties.size(); ++k) {
    v = member_property_values(d.properties[k], v);
    EXPECT_EQ(v, expected[k]) << "group " << k + 1;
  }
}

TEST(GroupLineCarry, WallLayersKeepTheSubLayersOfTheLayerBefore) {
  const StructureDeck d = structure(
      "RETAIN\n N=1 H=400 S=100\n A=1000 J=100000 I=80000 50000 E=4000 G=1700\n O=1 L=5\n A=90\n"
      " T=80\n"        // the first: 1
      " T=80 S=4\n"
      " T=80\n"        // 4
      " T=80 S=-2\n"   // 1
      " T=80\n"        // and that 1
      " L=1\nCAP\n");
  ASSERT_TRUE(d.wall.has_value());
  ASSERT_EQ(d.wall->layers.size(), 5u);
  const int expected[] = {1, 4, 4, 1, 1};
  int n = 1;
  for (std::size_t k = 0; k < d.wall->layers.size(); ++k) {
    n = wall_layer_sublayers(d.wall->layers[k].s, n);
    EXPECT_EQ(n, expected[k]) << "layer " << k + 1;
  }
}

// A circle then a rectangle then a circle, their geometry lines' keys left
// out in turn: each value by hand from the reset table (T=, D=, L=, the
// cover, A= and the confinement steel carry; V=, H=, I=, C= and a
// rectangle's depth are cleared) and from what the group before used (10
// bars laid as 12, each with 10/12 of 0.79; the rectangle's void as the
// next circle's diameter).
TEST(GroupLineCarry, CrossSectionLinesKeepOrClearKeyByKey) {
  const std::string first = " K=1 L=10 M=1 C=5,4000 S=60,0,0,0,29000,0,0,0 I=0\n";
  std::istringstream in("PILE\n G=3\n" + first +
                        " NL=2 D=36 V=4 TH=0.5 HPI=0 C=1 T=1\n 0 10 D=28 A=0.79\n 8 0 N=9 C=3\n Y=60 S=3 D=0.5\n"
                        " K=2 L=10\n W=18 D=20 V=6 N=1\n"
                        " K=1 L=10\n NL=2 C=1\n 0 12 D=20\n 8 0 N=8\n S=4\n F=0 H=1\n 1 1\n");
  HoldingEcho echo;
  const auto d = read_pile_section_deck(in, echo, DeckSettings{.nlopt = 2});
  ASSERT_TRUE(d.has_value());
  ASSERT_EQ(d->segment_groups.size(), 3u);
  SectionLinesCarry carry;

  const CircleLines& c1 = *d->segment_groups[0].circle;
  const CircleValues v1 = circle_values(c1, carry);
  EXPECT_EQ(v1.layers, 2);
  EXPECT_EQ(v1.void_diameter, 4.0);
  EXPECT_EQ(v1.transverse, 1);
  const LayerValues l1 = layer_values(c1.layers[0], 0, carry, carry.layer_cover);
  EXPECT_EQ(l1.bars, 10.0);
  EXPECT_EQ(l1.bar_area, 0.79);
  const LayerValues l2 = layer_values(c1.layers[1], 1, carry, l1.cover);
  EXPECT_EQ(l2.cover, 3.0);
  const ConfinementValues f1 = confinement_values(*c1.confinement, carry);
  leave_circle(carry, v1, 1, {f1.yield, f1.spacing, f1.bar_diameter}, {{10, 0.79, 0.0}, {8, 1.0, 0.0}});
  carry.layer_cover = l2.cover;

  const RectangleLines& r = *d->segment_groups[1].rectangle;
  const RectangleValues rv = rectangle_values(r, carry);
  EXPECT_EQ(rv.depth, 20.0);
  leave_rectangle(carry, rv, {});

  const CircleLines& c3 = *d->segment_groups[2].circle;
  const CircleValues v3 = circle_values(c3, carry);
  EXPECT_EQ(v3.layers, 2);                // carried
  EXPECT_EQ(v3.diameter, 6.0);            // the rectangle's void
  EXPECT_EQ(v3.void_diameter, 0.0);       // cleared
  EXPECT_EQ(v3.shell, 0.0);               // cleared
  EXPECT_EQ(v3.hpi, 0);
  EXPECT_EQ(v3.confinement, 1);
  EXPECT_EQ(v3.transverse, 1);            // carried: the spiral stays
  const LayerValues l3 = layer_values(c3.layers[0], 0, carry, carry.layer_cover);
  EXPECT_EQ(l3.bars, 12.0);
  EXPECT_DOUBLE_EQ(l3.bar_area, 0.79 * 10.0 / 12.0);
  const LayerValues l4 = layer_values(c3.layers[1], 1, carry, carry.layer_cover);
  EXPECT_EQ(l4.bar_size, 8);
  EXPECT_EQ(l4.cover, 3.0);
  const ConfinementValues f3 = confinement_values(*c3.confinement, carry);
  EXPECT_EQ(f3.yield, 60.0);
  EXPECT_EQ(f3.spacing, 4.0);
  EXPECT_EQ(f3.bar_diameter, 0.5);
  // A rectangle after it: W= kept from the one before, D= cleared.
  RectangleLines bare;
  EXPECT_EQ(rectangle_values(bare, carry).width, 18.0);
  EXPECT_EQ(rectangle_values(bare, carry).depth, 0.0);
  EXPECT_EQ(rectangle_values(bare, carry).void_diameter, 6.0);
}

}  // namespace
}  // namespace zandor::deck
