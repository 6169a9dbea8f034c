// The SOIL record keeps the section as read: a keyed value's absence, the
// curve keys only where a code asks for curves, and the line the section
// ends before, each line with what reading it told.
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "zandor/deck/testing/held_reader.h"
#include "zandor/deck/soil_deck_reader.h"

namespace zandor::deck {
namespace {

SoilDeck parse(const std::string& text) {
  HeldReader r(text);
  auto s = read_soil_deck(r.reader, r.echo);
  EXPECT_TRUE(s.has_value());
  return s.value_or(SoilDeck{});
}

TEST(SoilDeck, KeyedValuesKeepTheirAbsence) {
  const SoilDeck s = parse(
      "SOIL\n L=2 C=1\n"
      " 0 0 0.00007 0.01 0.01 0 0 0 0 120 3 2 1 E=10,-110 B=-20 X=1\n"
      " 0 0 0.00007 0.25 0.01\n"
      " 35 0 0.00006 0 0 0 0 0 0 100 7 2 1 T=-30 X=1 Y=0\n"
      " 35 0 0.00006\n"
      " 1 2 3\n 4 5 6\n 7 8 9\n 10 11 12\n"
      " 0 0 0 2\n");
  EXPECT_EQ(s.ground_elevation, 10.0);
  EXPECT_EQ(s.layers, 2);
  EXPECT_EQ(s.kcyc, 1);
  ASSERT_EQ(s.body.layers.size(), 2u);
  const SoilLayerLines& a = s.body.layers[0];
  const SoilLayerLines& b = s.body.layers[1];
  EXPECT_EQ(a.elevations, (std::array<double, 2>{10.0, -110.0}));
  EXPECT_EQ(a.water_b, -20.0);
  EXPECT_FALSE(a.water_t);
  // No user curve in the first layer: its X= is not the run's to read.
  EXPECT_EQ(a.signed_x, 0.0);
  EXPECT_TRUE(a.curve_lines.empty());
  EXPECT_EQ(a.bottom->values.size(), 9u);
  EXPECT_EQ(a.bottom->values[3], 0.25);
  EXPECT_EQ(b.elevations, (std::array<double, 2>{0.0, 0.0}));
  EXPECT_FALSE(b.water_b);
  EXPECT_EQ(b.water_t, -30.0);
  EXPECT_EQ(b.signed_x, 1.0);
  ASSERT_EQ(b.curve_lines.size(), 4u);  // the p-y curve of code 7
  EXPECT_EQ(b.curve_lines[3].values[2], 12.0);
  ASSERT_TRUE(s.body.tip);
  EXPECT_EQ(s.body.tip->values[3], 2.0);
  EXPECT_TRUE(s.body.tip_curve.empty());
  // X= and Y= as typed on any layer line, and whether E= was given.
  EXPECT_EQ(a.x, 1.0);
  EXPECT_FALSE(a.y);
  EXPECT_EQ(b.x, 1.0);
  EXPECT_EQ(b.y, 0.0);
  EXPECT_TRUE(a.elevations_given);
  EXPECT_FALSE(b.elevations_given);
}

// Written and read again, the record is the same: E= given as 0, X= on a
// layer without curves, a tip curve after a code above 5 and the SPT lines
// as they stand.
TEST(SoilDeck, WrittenAndReadAgainGivesTheSameRecord) {
  const SoilDeck first = parse(
      "SOIL\n L=1 S=3\n 0 0 0.00007 0.01 0.01 0 0 0 0 120 3 2 1 E=0,0 X=-2\n 0 0 0.00007 0.25\n"
      " 0 0 0 6\n 1 2\n 3 4\n  -10 -20   -30 : elevations\n 12 18 7\n");
  EXPECT_EQ(first.body.tip_curve.size(), 2u);
  ASSERT_EQ(first.body.spt.size(), 2u);
  EXPECT_EQ(first.body.spt[0].text, "  -10 -20   -30");
  EXPECT_EQ(first.body.spt[1].values, (std::vector<double>{12, 18, 7}));
  std::ostringstream out;
  write_soil_deck(first, out);
  SoilDeck again = parse(out.str());
  SoilDeck expected = first;
  // What reading told is not written.
  for (SoilDeck* d : {&expected, &again}) {
    d->first_look_held.clear(), d->header_card_held.clear(), d->header_keys_held.clear();
    for (auto& l : d->body.layers) {
      l.line.held.clear(), l.elevations_held.clear(), l.water_held.clear(), l.signed_held.clear();
      if (l.bottom) l.bottom->held.clear();
    }
    if (d->body.tip) d->body.tip->held.clear();
    for (auto* lines : {&d->body.tip_curve, &d->body.spt})
      for (auto& l : *lines) l.held.clear();
  }
  EXPECT_EQ(again, expected) << out.str();
}

// The run stops at the first line the section ends before: a line reading
// like the next section's header is marked so, and read on as numbers with
// the lines after it, as the pre-processor reads them; the record ends at the
// end of the file.
TEST(SoilDeck, TheLineTheSectionEndsBeforeIsMarkedAndTheRecordReadsOnToTheFilesEnd) {
  {
    SCOPED_TRACE("the next header before the second layer");
    const SoilDeck s = parse("SOIL\n L=2\n 1 0 0 0 0 0 0 0 0 10 1 1 1\n 1\nPILE\n 2 3\n");
    ASSERT_EQ(s.body.layers.size(), 2u);
    EXPECT_FALSE(s.body.layers[0].line.past_section_end);
    const SoilLayerLines& header = s.body.layers[1];
    EXPECT_TRUE(header.line.past_section_end);
    EXPECT_FALSE(header.line.past_file_end);
    EXPECT_EQ(header.line.values, std::vector<double>(19, 0.0));
    ASSERT_TRUE(header.bottom);
    EXPECT_FALSE(header.bottom->past_section_end);
    EXPECT_EQ(header.bottom->values, (std::vector<double>{2, 3, 0, 0, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(s.body.tip);
    EXPECT_TRUE(s.body.tip->past_file_end);
  }
  {
    SCOPED_TRACE("the file ends before a bottom line");
    const SoilDeck s = parse("SOIL\n L=2\n 1 0 0 0 0 0 0 0 0 10 1 1 1\n");
    ASSERT_EQ(s.body.layers.size(), 1u);
    ASSERT_TRUE(s.body.layers[0].bottom);
    EXPECT_TRUE(s.body.layers[0].bottom->past_section_end && s.body.layers[0].bottom->past_file_end);
    EXPECT_FALSE(s.body.tip);
  }
  {
    SCOPED_TRACE("a curve line cut short by a header");
    const SoilDeck s = parse("SOIL\n L=2\n 1 0 0 0 0 0 0 0 0 10 1 5 1\n 1\n 0 1\n 0 2\nLOAD\n");
    ASSERT_EQ(s.body.layers.size(), 1u);
    const std::vector<SoilValuesLine>& curve = s.body.layers[0].curve_lines;
    ASSERT_EQ(curve.size(), 4u);
    EXPECT_FALSE(curve[1].past_section_end);
    EXPECT_TRUE(curve[2].past_section_end);
    EXPECT_FALSE(curve[2].past_file_end);
    EXPECT_TRUE(curve[3].past_file_end);
  }
}

TEST(SoilDeck, MessagesAreHeldWithTheValuesThatToldThem) {
  // The run checks the model codes between the positional values and E=,
  // and the layer's thickness between E= and B=: each part keeps its own.
  const SoilDeck s = parse(
      "SOIL\nC before the header\n L=1\n"
      " 1 0 0 0 0 0 0 0 0 1/0 1 1 1 E=1/0 B=1/0\n 1\n 0 0 0 1\n");
  const auto texts = [](const HeldMessages& h) {
    std::string all;
    for (const HeldMessage& m : h)
      for (const std::string& l : m.lines) all += l + "|";
    return all;
  };
  EXPECT_NE(texts(s.first_look_held).find("C BEFORE THE HEADER"), std::string::npos);
  EXPECT_NE(texts(s.header_card_held).find("C BEFORE THE HEADER"), std::string::npos);
  EXPECT_TRUE(s.header_keys_held.empty());
  const SoilLayerLines& l = s.body.layers.at(0);
  EXPECT_NE(texts(l.line.held).find("Division by zero in the input line"), std::string::npos);
  EXPECT_NE(texts(l.elevations_held).find("Division by zero after E="), std::string::npos);
  EXPECT_NE(texts(l.water_held).find("Division by zero after B="), std::string::npos);
  EXPECT_EQ(texts(l.line.held).find("after E="), std::string::npos);
}

// A model code as both programs take it: the nearest whole number, halves
// away from zero, within the model's codes; none for anything else (a blank
// line read in a data line's place gives 0).
TEST(SoilDeck, ModelCodesAreTheNearestWholeNumberWithinTheirRange) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double value;
    int last;
    std::optional<int> code;
  } cases[] = {
      {7.0, 7, 7},   {6.8, 7, 7},   {6.5, 7, 7},         {6.49, 7, 6},        {4.5, 7, 5},
      {4.6, 7, 5},   {7.49, 7, 7},  {7.5, 7, std::nullopt}, {0.5, 5, 1},      {0.49, 5, std::nullopt},
      {0.0, 5, std::nullopt},       {-1.0, 2, std::nullopt}, {1.6, 2, 2},     {2.5, 2, std::nullopt},
      {5.4, 5, 5},   {nan, 7, std::nullopt},  {inf, 7, std::nullopt},  {-inf, 7, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(soil_model_code(c.value, c.last), c.code) << c.value << " of 1 to " << c.last;

  // The user curves a layer line brings follow the same rule.
  const auto curves = [](double lateral, double axial, double torsional) {
    std::vector<double> line(19, 0.0);
    line[10] = lateral;
    line[11] = axial;
    line[12] = torsional;
    return layer_user_curves(line);
  };
  EXPECT_EQ(curves(6.8, 4.6, 1.6), (std::array<bool, 3>{true, true, true}));
  EXPECT_EQ(curves(6.4, 5.4, 2.4), (std::array<bool, 3>{false, true, true}));
  EXPECT_EQ(curves(7.6, 5.6, 2.6), (std::array<bool, 3>{false, false, false}));
}

// A layer's water elevations as read from its line: B= absent is the
// layer's bottom (in the caller's unit, not converted again), T= absent is
// B=; given ones are converted by the length of the file's unit.
TEST(SoilDeck, TheWaterOfALayerDefaultsToItsBottomThenToB) {
  const SoilDeck s = parse(
      "SOIL\n L=4\n"
      " 35 0 0.00006 0 0 0 0 0 0 10 1 1 1\n 35\n"
      " 35 0 0.00006 0 0 0 0 0 0 10 1 1 1 B=-3\n 35\n"
      " 35 0 0.00006 0 0 0 0 0 0 10 1 1 1 T=-25\n 35\n"
      " 35 0 0.00006 0 0 0 0 0 0 10 1 1 1 B=-31.5 T=-36\n 35\n"
      " 0 0 0 2\n");
  ASSERT_EQ(s.body.layers.size(), 4u);
  const struct {
    std::size_t layer;
    double bottom, file_length;
    double b, t;
  } cases[] = {
      {0, -10.0, 1.0, -10.0, -10.0},     // neither: the bottom
      {0, -120.0, 12.0, -120.0, -120.0},  // the bottom is in the caller's unit already
      {1, -20.0, 1.0, -3.0, -3.0},        // B= alone: T= too
      {1, -240.0, 12.0, -36.0, -36.0},    // 3 feet
      {2, -30.0, 1.0, -30.0, -25.0},      // T= alone: B= at the bottom
      {2, -360.0, 12.0, -360.0, -300.0},
      {3, -40.0, 1.0, -31.5, -36.0},
      {3, -480.0, 12.0, -378.0, -432.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("layer " + std::to_string(c.layer + 1) + ", file unit " + std::to_string(c.file_length));
    const LayerWater w = layer_water(s.body.layers[c.layer], c.bottom, c.file_length);
    EXPECT_EQ(w.b, c.b);
    EXPECT_EQ(w.t, c.t);
  }
}

}  // namespace
}  // namespace zandor::deck
