// The foundation sections of a keyed file as Retrieve takes them from the
// deck's records: where a file that ends early is refused, which comment
// cards are kept under which owner, and the pile line's defaults for the
// keys it does not give.
#include "zandor/pre_model/foundation_from_deck.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "zandor/pre_model/testing/retrieve_fixture.h"

namespace zandor::pre_model {
namespace {

using testing::retrieve_text;

// No load case: the run asks for no LOAD section.
std::string control(int nlopt) {
  return "PROBLEM\nT\nU\n:\nCONTROL\n0 U= 0\nS= 1 P= " + std::to_string(nlopt) + "\nI= 20\n:\n";
}

// Two cross sections (a rectangle of bar groups, an H-pile) on a 2 x 2 grid.
const std::vector<std::string> cross_section_pile = {
    "PILE",
    " G=2",
    " K=2 L=30 M=1 C=4,3600 S=60,0,0,0,29000",
    " W=24 N=2",
    " G=1",
    " 1 3 3 0 N=2 D=3",
    " K=3 L=20 M=1 S=0,0,50,0,0,0,29000",
    " R=2",
    " D=14 U=117",
    " F=5 H=1",
    " 2 2",
    " 96",
    " 72",
};

std::string joined(const std::vector<std::string>& lines, std::size_t count) {
  std::string text;
  for (std::size_t k = 0; k < count; ++k) text += lines[k] + "\n";
  return text;
}

TEST(PileFromDeck, AFileEndingInsideTheSectionIsRefusedAtEveryLine) {
  for (std::size_t kept = 1; kept < cross_section_pile.size(); ++kept) {
    SCOPED_TRACE(cross_section_pile[kept]);
    auto r = retrieve_text(control(2) + joined(cross_section_pile, kept));
    EXPECT_FALSE(r->outcome.ok);
    EXPECT_EQ(r->outcome.failure.first, "The input file ends inside the PILE section");
    EXPECT_EQ(r->outcome.failure.second, "Nothing was retrieved");
  }
  // The grid's cap cell takes the cap's values.
  auto whole = retrieve_text(control(2) + joined(cross_section_pile, cross_section_pile.size()) +
                             "CAP\n E=3600 U=0.2 T=48\n 0\n");
  ASSERT_TRUE(whole->outcome.ok) << whole->outcome.failure.first;
  const PreModel& m = whole->model();
  EXPECT_EQ(m.property_sets.nseg, 2);
  EXPECT_EQ(m.pile.total_length, 50.0f);
  EXPECT_EQ(m.property_sets.sets[0].bar_groups[0].steel_type, 3.0f);
  EXPECT_EQ(m.property_sets.sets[1].h_depth, 14.0f);
  EXPECT_EQ(m.arrays.pspacx(0, 0), 96.0f);
  EXPECT_EQ(m.arrays.pspacy(0, 0), 72.0f);
}

// A cross section without K= or M= has the lines of the group before's shape
// and material option, as the file is read, and keeps its strengths; the
// first group has none before it and must give its shape.
TEST(PileFromDeck, AGroupWithoutShapeOrMaterialTakesTheGroupBefores) {
  auto r = retrieve_text(control(2) + "PILE\n G=2\n K=3 L=30 M=1 S=0,0,50,0,0,0,29000\n R=2\n D=14 U=117\n"
                                      " L=20\n R=3\n D=12 U=53\n F=0\n 1 1\n");
  ASSERT_TRUE(r->outcome.ok) << r->outcome.failure.first << " / " << r->outcome.failure.second;
  const PropertyValues& second = r->model().property_sets.sets[1];
  EXPECT_EQ(second.ktype, 3);
  EXPECT_EQ(second.matopt, 1);
  EXPECT_EQ(second.h_orientation, 3);
  EXPECT_EQ(second.h_depth, 12.0f);
  // The strengths of M=1 carry too, as the engine reads them.
  EXPECT_EQ(second.steel[0][2], 50.0f);
  EXPECT_EQ(second.steel[1][2], 29000.0f);
  EXPECT_EQ(r->model().pile.total_length, 50.0f);

  auto first = retrieve_text(control(2) + "PILE\n G=1\n L=30 M=1\n R=2\n D=14 U=117\n F=0\n 1 1\n");
  EXPECT_FALSE(first->outcome.ok);
  EXPECT_EQ(first->outcome.failure.first, "PILE: THE VALUE FOR KTYPE MUST BE 1 2 OR 3");
  EXPECT_EQ(first->outcome.failure.second,
            "USE KTYPE = 1 FOR CIRCULAR PILE.\nUSE KTYPE = 2 FOR RECTANGULAR PILE.\nUSE KTYPE = 3 FOR STEEL H-PILE.\nThe input value for KTYPE =     0\n"
            "In the cross section of pile segment   1 (PILE section) - nothing retrieved");
}

// An elastic segment's line without K= has the shape of the line before, as
// the engine reads it; the first has none before it and must give its
// shape, which the engine otherwise refuses.
TEST(PileFromDeck, AnElasticLineWithoutShapeTakesTheLineBefores) {
  auto r = retrieve_text(control(1) + "PILE\n G=2\n K=2 L=30 E=4000 I=100 J=50 A=30 W=6 D=5\n L=20\n F=0\n 1 1\n");
  ASSERT_TRUE(r->outcome.ok) << r->outcome.failure.first << " / " << r->outcome.failure.second;
  const PropertyValues& second = r->model().property_sets.sets[1];
  EXPECT_EQ(second.ktype, 2);
  EXPECT_EQ(second.width, 6.0f);
  EXPECT_EQ(second.depth, 0.0f);  // cleared: a square

  auto first = retrieve_text(control(1) + "PILE\n G=1\n L=30 E=4000 I=100 J=50 A=30 D=5\n F=0\n 1 1\n");
  EXPECT_FALSE(first->outcome.ok);
  EXPECT_EQ(first->outcome.failure.first, "PILE: THE VALUE FOR KTYPE MUST BE 1 2 OR 3");
  EXPECT_EQ(first->outcome.failure.second,
            "USE KTYPE = 1 FOR CIRCULAR PILE.\nUSE KTYPE = 2 FOR RECTANGULAR PILE.\nUSE KTYPE = 3 FOR STEEL H-PILE.\nThe input value for KTYPE =     0\n"
            "In the cross section of pile segment   1 (PILE section) - nothing retrieved");
}

// A comment card stays with the line the pre-processor shows it with: the
// header card, any line of a cross section (its group's), the pile line
// after cross sections, the first elastic segment's line and the line after
// an elastic segment's (its own).
TEST(PileFromDeck, CommentCardsAreKeptUnderTheirOwner) {
  struct Case {
    const char* what;
    int nlopt;
    std::vector<std::string> pile;
    std::vector<std::pair<std::int32_t, std::string>> kept;
  };
  const Case cases[] = {
      {"cross sections",
       2,
       {"PILE", "C head", " G=2", "C first line", " K=3 L=30 M=1 S=0,0,50,0,0,0,29000,0", "C second line", " R=2", "C shape line",
        " D=14 U=117", " K=3 L=20 M=1", "c  of segment 2", " R=3", " D=12", "C pile line", " F=5", " 1 1"},
       {{comment_owner::pile_group, "head"},
        {comment_owner::pile_segment_base + 1, "first line"},
        {comment_owner::pile_segment_base + 1, "second line"},
        {comment_owner::pile_segment_base + 1, "shape line"},
        {comment_owner::pile_segment_base + 2, " of segment 2"},
        {comment_owner::after_linear_groups, "pile line"}}},
      {"elastic segments",
       1,
       {"PILE", " G=2", "C before the first", " K=1 L=30 E=3600 I=16286 J=32572 A=452 D=24", "C after the first", " K=1 L=20 E=3600 I=16286 J=32572 A=452 D=24",
        "C after the second", " F=5", " 1 1"},
       {{comment_owner::pile_segment_base + 1, "before the first"},
        {comment_owner::pile_segment_base + 1, "after the first"},
        {comment_owner::pile_segment_base + 2, "after the second"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = retrieve_text(control(c.nlopt) + joined(c.pile, c.pile.size()));
    ASSERT_TRUE(r->outcome.ok) << r->outcome.failure.first << " / " << r->outcome.failure.second;
    const auto& lines = r->model().comments.lines;
    ASSERT_EQ(lines.size(), c.kept.size());
    for (std::size_t k = 0; k < lines.size(); ++k) {
      EXPECT_EQ(lines[k].owner, c.kept[k].first) << k;
      EXPECT_EQ(lines[k].text, c.kept[k].second) << k;
    }
  }
}

// The pile line's absent keys take the pre-processor's defaults, not the
// engine's: a pile head is pinned and the free length keeps the model's
// sub-elements unless the line says otherwise; a column's head is fixed.
// Without H= the run fixes the heads; pinned heads are H=0.
TEST(PileFromDeck, ThePileLinesAbsentKeysTakeTheRunsDefaults) {
  struct Case {
    const char* what;
    std::string line;
    std::string column;
    int kfix, pile_s;
    bool gap_given;
    float cap_elevation;
  };
  const Case cases[] = {
      {"nothing given", " F=5", "", 1, 5, false, 5.0f},
      {"H=0 given", " F=5 H=0", "", 0, 5, false, 5.0f},
      {"H=1 S=3 Z=0 given", " F=5 H=1 S=3 Z=0", "", 1, 3, true, 5.0f},
      {"E= gives the cap elevation over the ground", " E=7.5 F=5", "", 1, 5, false, 7.5f},
      {"a column: fixed head", " F=5", "COLUMN\n S=1 1 1 1 1 1\n S=1 1 1 1 1 1\n 0\n", 1, 5, false, 5.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = retrieve_text(control(1) + "PILE\n G=1\n K=1 L=30 E=3600 I=16286 J=32572 A=452 D=24\n" + c.line + "\n 1 1\n" + c.column);
    ASSERT_TRUE(r->outcome.ok) << r->outcome.failure.first << " / " << r->outcome.failure.second;
    const PreModel& m = r->model();
    EXPECT_EQ(m.grid.kfix, c.kfix);
    EXPECT_EQ(m.grid.pile_s, c.pile_s);
    EXPECT_EQ(m.engine_only.cap_gap.given, c.gap_given);
    EXPECT_EQ(m.pile.cap_elevation, c.cap_elevation);
  }
}

}  // namespace
}  // namespace zandor::pre_model

namespace zandor::pre_model {
namespace {

// A column file: one pile, the pile line and the column's end springs and
// loads, the loads written as LOAD lines on the column's end nodes.
std::string column_file(const std::string& column) {
  return "PROBLEM\nT\nU\n:\nCONTROL\n2 U= 0 V= 1.00 N= 11\nS= 0 P= 1\nI= 20\n:\nPILE\n G=1\n"
         " K=1 L=30 E=3600 I=16286 J=32572 A=452 D=24\n F=0\n 1 1\n:\n" + column;
}

TEST(ColumnFromDeck, SpringsAndLoadsOnTheEndNodesWithTheirComments) {
  auto r = retrieve_text(column_file(
      "COLUMN\nC top spring\n S=1 2 3 4 5 6\n S=10 20 30 40 50 60\nC top, case 1\n 1 L=1 F=5 0 0 1\n"
      " 21 L=2 F=0 7 0 0 0 2\n 1 L=1 F=6\n 1 L=2 F=8\nC the end\n 1 L=3 F=9\n 0\n"));
  ASSERT_TRUE(r->outcome.ok) << r->outcome.failure.first << " / " << r->outcome.failure.second;
  const PreModel& m = r->model();
  EXPECT_EQ(m.structure.column_analysis, 1);
  EXPECT_EQ(r->outcome.column_model_defined, 1);
  // The mixed form: rotational springs and moments per foot, times 12 here.
  EXPECT_EQ(get_node_spring(m.load_list, 1), (SixValues{1, 2, 3, 48, 60, 72}));
  // The tip is the pile's last node.
  const std::int32_t tip = m.structure.nodes_per_pile;
  EXPECT_EQ(get_node_spring(m.load_list, tip), (SixValues{10, 20, 30, 480, 600, 720}));
  // A later line of an end and case replaces the earlier one's forces.
  EXPECT_EQ(get_node_load(m.load_list, 1, 1), (SixValues{6, 0, 0, 0, 0, 0}));
  EXPECT_EQ(get_node_load(m.load_list, 2, 1), (SixValues{8, 0, 0, 0, 0, 0}));
  // A line's first number is an end code, as the engine reads it: any but
  // 1 is the tip, whatever node it names.
  EXPECT_EQ(get_node_load(m.load_list, 2, tip), (SixValues{0, 7, 0, 0, 0, 24}));
  EXPECT_EQ(get_node_load(m.load_list, 2, 21), (SixValues{}));
  // The engine reads two lines a load case: the fifth, for a case beyond
  // the two of the CONTROL line, is not read.
  EXPECT_EQ(get_node_load(m.load_list, 3, 1), (SixValues{}));
  EXPECT_EQ(r->outcome.dropped_load_lines, 0);
  // The model keeps no comments of the springs apart from the loads'.
  ASSERT_EQ(m.comments.lines.size(), 3u);
  for (const CommentLine& c : m.comments.lines) EXPECT_EQ(c.owner, comment_owner::loads);
  EXPECT_EQ(m.comments.lines[0].text, "top spring");
  EXPECT_EQ(m.comments.lines[1].text, "top, case 1");
  EXPECT_EQ(m.comments.lines[2].text, "the end");
}

TEST(ColumnFromDeck, RefusalsInsideTheSection) {
  struct Case {
    const char* what;
    const char* column;
    const char* first;
    const char* second;
  };
  const Case cases[] = {
      {"the file ends at the top springs", "COLUMN\n", "The input file ends inside the COLUMN section",
       "Nothing was retrieved"},
      {"the file ends at the tip springs", "COLUMN\n S=1\n", "The input file ends inside the COLUMN section",
       "Nothing was retrieved"},
      // The engine stops on a line it reads for a case it has not, in these
      // words.
      {"a load case past NUMLC", "COLUMN\n S=1\n S=1\n 1 L=1 F=5\n 2 L=3 F=9\n 0\n",
       "COLUMN: COLUMN load case number L=     3 is outside the load cases 1 to     2", "Nothing was retrieved"},
      {"a load line without L=", "COLUMN\n S=1\n S=1\n 1 F=5\n 0\n",
       "COLUMN: COLUMN load case number L=     0 is outside the load cases 1 to     2", "Nothing was retrieved"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = retrieve_text(column_file(c.column));
    EXPECT_FALSE(r->outcome.ok);
    EXPECT_EQ(r->outcome.failure.first, c.first);
    EXPECT_TRUE(r->outcome.failure.second.starts_with(c.second)) << r->outcome.failure.second;
  }
}

}  // namespace
}  // namespace zandor::pre_model

namespace zandor::pre_model {
namespace {

std::string soil_file(const std::string& soil) {
  return control(1) + "PILE\n G=1\n K=1 L=12 E=3600 I=16286 J=32572 A=452 D=24\n F=0\n 1 1\n:\n" + soil;
}

// SOIL: the lines of each part taken in order, a header-looking line read as
// numbers with the lines after it, the SPT lines kept as they stand, and the
// file ending inside the section refused.
TEST(SoilFromDeck, LinesAsThisProgramReadsThem) {
  auto r = retrieve_text(soil_file(
      "SOIL\nC the ground\n L=1 S=2\n 35 0.09 0.00006 0 0 0 0 0 0 12 1 1 1 E=0,-12 B=-3 T=-1\n"
      " 36 0.1 0.00006\n 0.1 0 100 1\n -10  -20 : elevations\n 12 18\n"));
  ASSERT_TRUE(r->outcome.ok) << r->outcome.failure.first << " / " << r->outcome.failure.second;
  const PreModel& m = r->model();
  EXPECT_EQ(m.soil.layers, 1);
  EXPECT_EQ(m.arrays.pydata(0, 0), 35.0f);
  EXPECT_EQ(m.arrays.pydata(1, 0), 36.0f);
  EXPECT_EQ(m.arrays.pydata(0, 9), 12.0f);   // thickness from E=
  EXPECT_EQ(m.arrays.pydata(1, 15), -12.0f);
  EXPECT_EQ(m.arrays.pydata(0, 18), -3.0f);  // B=
  EXPECT_TRUE(m.engine_only.layers.at(0).t.given);
  EXPECT_EQ(m.engine_only.layers.at(0).t.value, -1.0f);
  EXPECT_EQ(m.soil.qz[0], 0.1f);
  EXPECT_EQ(m.engine_only.spt_lines, (std::vector<std::string>{" -10  -20", " 12 18"}));
  ASSERT_EQ(m.comments.lines.size(), 1u);
  EXPECT_EQ(m.comments.lines[0].owner, comment_owner::soil);
  EXPECT_EQ(m.comments.lines[0].text, "the ground");

  // Two layers given, one written: the next header stands where the second
  // layer's line belongs, and the engine stops there in these words.
  auto short_list = retrieve_text(soil_file(
      "SOIL\n L=2\n 35 0.09 0.00006 0 0 0 0 0 0 12 1 1 1\n 36 0.09 0.00006\nFREELD\n 7 8\n 0.1 0 100 1\n"));
  EXPECT_FALSE(short_list->outcome.ok);
  EXPECT_EQ(short_list->outcome.failure.first, "SOIL: The SOIL section ends before the layer line of layer   2");

  for (const char* cut : {"SOIL\n", "SOIL\n L=1\n", "SOIL\n L=1\n 35 0.09 0.00006 0 0 0 0 0 0 12 1 1 1\n 36 0.09 0.00006\n",
                          "SOIL\n L=1 S=1\n 1 0 0.00006 0 0 0 0 0 0 12 1 1 1\n 36 0 0.00006\n 0 0 0 5\n 1\n 2\n 3\n"}) {
    SCOPED_TRACE(cut);
    auto ended = retrieve_text(soil_file(cut));
    EXPECT_FALSE(ended->outcome.ok);
    EXPECT_EQ(ended->outcome.failure.first, "The input file ends inside the SOIL section");
  }
}

// A layer's top must stand above its bottom, as the run stops otherwise: a
// layer run on from the one above by a thickness of 0.0 or less, or placed
// by two E= elevations the wrong way round, is refused in the run's words,
// the elevations in the file's lengths. A layer placed by two different E=
// elevations takes its thickness from them, whatever value 10 says; two
// equal ones place nothing.
TEST(SoilFromDeck, ALayerWithoutThicknessIsRefusedInTheRunsWords) {
  const std::string tail = " 0.1 0 100 1\nLOAD\n 1 F=1 0 0 0 0 0\n 0\n";
  const std::string sand = " 36 0.09 0.00006\n";
  const struct {
    const char* what;
    std::string layers;
    const char* refusal;  // nullptr: taken
  } cases[] = {
      {"stacked, 0.0 thick", " L=1\n 35 0.09 0.00006 0 0 0 0 0 0 0 1 1 1\n" + sand,
       "SOIL: Soil layer   1: top elevation   0.00000     is not above its bottom elevation   0.00000"},
      {"equal E= stand for none: stacked, -5 thick",
       " L=2\n 35 0.09 0.00006 0 0 0 0 0 0 100 1 1 1\n" + sand + " 35 0.09 0.00006 0 0 0 0 0 0 -5 1 1 1 E=-100,-100\n" + sand,
       "SOIL: Soil layer   2: top elevation  -100.000     is not above its bottom elevation  -95.0000"},
      {"placed upside down", " L=1\n 35 0.09 0.00006 0 0 0 0 0 0 60 1 1 1 E=-260,-200\n" + sand,
       "SOIL: Soil layer   1: top elevation  -260.000     is not above its bottom elevation  -200.000"},
      {"placed 60 thick, value 10 of 0", " L=1\n 35 0.09 0.00006 0 0 0 0 0 0 0 1 1 1 E=-200,-260\n" + sand, nullptr},
      // Over a layer deep enough for the 12 in pile.
      {"stacked, 0.001 thick",
       " L=2\n 35 0.09 0.00006 0 0 0 0 0 0 0.001 1 1 1\n" + sand + " 35 0.09 0.00006 0 0 0 0 0 0 100 1 1 1\n" + sand, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = retrieve_text(soil_file("SOIL\n" + c.layers + tail));
    if (c.refusal == nullptr) {
      EXPECT_TRUE(r->outcome.ok) << r->outcome.failure.first;
      continue;
    }
    EXPECT_FALSE(r->outcome.ok);
    // The run's G14.6 fields end in blanks.
    EXPECT_TRUE(r->outcome.failure.first.starts_with(c.refusal)) << r->outcome.failure.first;
    EXPECT_EQ(r->outcome.failure.second, "Nothing was retrieved");
  }
  auto r = retrieve_text(soil_file(
      "SOIL\n L=3\n"
      " 35 0.09 0.00006 0 0 0 0 0 0 100 1 1 1 E=-100,-100\n 36 0.09 0.00006\n"  // equal E=: stacked, 100
      " 35 0.09 0.00006 0 0 0 0 0 0 0 1 1 1 E=-200,-260\n 36 0.09 0.00006\n"     // placed: 60 thick
      " 35 0.09 0.00006 0 0 0 0 0 0 40 1 1 1\n 36 0.09 0.00006\n" +
      tail));
  ASSERT_TRUE(r->outcome.ok) << r->outcome.failure.first << " / " << r->outcome.failure.second;
  EXPECT_TRUE(r->notices.boxes.empty());
  const auto& py = r->model().arrays.pydata;
  const struct {
    float thickness, top, bottom;
  } layers[] = {{100, 0, -100}, {60, -200, -260}, {40, -260, -300}};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k + 1);
    EXPECT_EQ(py(2 * k, 9), layers[k].thickness);
    EXPECT_EQ(py(2 * k + 1, 14), layers[k].top);
    EXPECT_EQ(py(2 * k + 1, 15), layers[k].bottom);
  }
}

// The pile heads F= above the ground (feet in the mixed form), layers
// without E= stacked down from there, and the water B= (feet too) where the
// engine puts it: heads at 0, the first layer's top at -F.
TEST(SoilFromDeck, HeadsAboveTheGroundAndTheWaterInBothForms) {
  for (const bool mixed : {false, true}) {
    SCOPED_TRACE(mixed ? "kips and feet" : "kips and inches");
    const std::string gamma = mixed ? "125" : "0.0000723";  // 125 pcf
    auto r = retrieve_text(std::string("PROBLEM\nT\nU\n:\nCONTROL\n0 U= 0") + (mixed ? " V=1" : "") +
                           "\nS= 1 P= 1\nI= 20\n:\nPILE\n G=1\n K=1 L=22 E=3600 I=16286 J=32572 A=452 D=24\n F=2\n 1 1\n:\n"
                           "SOIL\n L=2\n 35 90 " + gamma + " 0 0 0 0 0 0 10 1 1 1 B=-5\n 36 90 " + gamma + "\n"
                           " 35 90 " + gamma + " 0 0 0 0 0 0 10 1 1 1\n 36 90 " + gamma + "\n 0.1 0 100 1\n");
    ASSERT_TRUE(r->outcome.ok) << r->outcome.failure.first << " / " << r->outcome.failure.second;
    const PreModel& m = r->model();
    const float unit = mixed ? 12.0f : 1.0f;  // the model's inches per length of the file
    EXPECT_EQ(m.pile.free_length, 2 * unit);
    EXPECT_EQ(m.control.ground_elevation, -2 * unit);
    EXPECT_EQ(m.pile.cap_elevation, 0.0f);
    const auto& py = m.arrays.pydata;
    EXPECT_EQ(py(1, 14), -2 * unit);   // layer 1: top
    EXPECT_EQ(py(1, 15), -12 * unit);  // bottom
    EXPECT_EQ(py(0, 18), -5 * unit);   // B= as given
    EXPECT_EQ(py(3, 15), -22 * unit);  // layer 2: bottom
    EXPECT_EQ(py(2, 18), -22 * unit);  // no B=: its bottom
  }
}

}  // namespace
}  // namespace zandor::pre_model
