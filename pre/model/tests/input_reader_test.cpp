#include "zandor/pre_model/input_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "zandor/pre_model/testing/retrieve_fixture.h"
#include "zandor/common/testing/test_paths.h"

namespace zandor::pre_model {
namespace {

using testing::expect_same_model;
using testing::on_four_piles;
using testing::retrieve_text;
using testing::save_text;

TEST(RoundTrip, SavedRetrievedAndSavedAgainIsByteIdentical) {
  struct Case {
    const char* what;
    std::unique_ptr<testing::CarvedModel> (*build)();
    UnitForm form;
    float rel;  // the mixed form's values pass through 5 significant digits
  };
  const Case cases[] = {
      {"full model, kips and inches", testing::full_model, UnitForm::kips_inches, 0.0f},
      {"full model, mixed", testing::full_model, UnitForm::mixed, 1e-4f},
      {"linear segments, kips and inches", testing::linear_model, UnitForm::kips_inches, 0.0f},
      {"linear segments, mixed", testing::linear_model, UnitForm::mixed, 1e-4f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    auto saved = k.build();
    const std::string first = save_text(saved->model, k.form);
    auto r = retrieve_text(first);
    ASSERT_TRUE(r->outcome.ok) << r->outcome.failure.first << " / " << r->outcome.failure.second;
    EXPECT_EQ(r->model().control.input_format_code, k.form == UnitForm::mixed ? 100 : 0);
    expect_same_model(saved->model, r->model(), k.rel);
    testing::present_all(*r->c);
    EXPECT_EQ(save_text(r->model(), k.form), first);
  }
}

TEST(HandWritten, SectionsOutOfOrderLowerCaseContinuedAndCommented) {
  const std::string text =
      "problem\n"
      "Hand-written pier: sections in any order\n"
      "kips, inches\n"
      ":\n"
      "load\n"
      "C the first load line\n"
      "  5 L= 1 F= 1.0 0 0 0 0 0\n"
      "  5 L= 1 F= 1.0 0 0 0 0 0\n"
      "  1 10 3 L= 2 F= 0 2.0 0 0 0 \\\n"
      "   1.5\n"
      "  2 C= 1, 3 F= 0 0 -4.0\n"
      "  0\n"
      "soil\n"
      "c  layers from the ground down\n"
      "L= 1 C= 0 S= 2\n"
      "35 0.09 0.00006 0 0 0 0 0 0 100 1 1 1 : sand, 100 thick\n"
      "36 0.1 0.00006\n"
      "0.1 0 100 1\n"
      "-10 -20\n"
      "12 18\n"
      ":\n"
      "batter\n"
      " 1 2 X= 1.0\n"
      " 0\n"
      "Control\n"
      "3 u=0 : NUMLC\n"
      "s=0 t=1 250. p=1\n"
      "i=30\n"
      "pile\n"
      "C a pile comment\n"
      "NSEG= 1 S= 7.0\n"
      "L= 100. E= 3600. I= 20000. , 20000. J= 40000. \\\n"
      "  A= 452.4 D= 24. K= 1\n"
      "C after the segment\n"
      "F= 25.0 H= 1\n"
      "2 2\n"
      "48.\n"
      "60.\n"
      "0.8 0.8\n"
      "1. 0.9\n"
      "cap\n"
      "e= 3600. u= 0.2 t= 48.\n"
      "0\n"
      "springs\n"
      "1\n"
      " 7 A= 100.\n"
      " 0\n"
      "struct\n"
      "N= 1 C= 9 H= 100.\n"
      "A= 1 I= 1 1 E= 1\nA= 1 E= 1\nA= 1 E= 1\n";
  auto r = retrieve_text(text);
  ASSERT_TRUE(r->outcome.ok) << r->outcome.failure.first << " / " << r->outcome.failure.second;
  const PreModel& m = r->model();
  EXPECT_EQ(m.texts.title, "Hand-written pier: sections in any order");
  EXPECT_EQ(m.control.load_cases, 3);
  EXPECT_EQ(m.soil.itip, 1);
  EXPECT_EQ(m.soil.tstif, 250.0f);
  EXPECT_EQ(m.control.max_iterations, 30);
  EXPECT_EQ(m.control.tolerance, 1.0f);
  EXPECT_EQ(m.property_sets.nseg, 1);
  const PropertyValues& s1 = m.property_sets.sets[0];
  EXPECT_EQ(s1.length, 100.0f);
  EXPECT_EQ(s1.area, 452.4f);  // from the continued line
  EXPECT_EQ(s1.width, 24.0f);
  EXPECT_EQ(m.pile.partial_fixity, 1.0f);  // absent P=
  // No E= on the pile line nor on the layer line: the layers stack down from
  // 25 below the heads, which stand at 0, as the engine places them.
  EXPECT_EQ(m.pile.free_length, 25.0f);
  EXPECT_EQ(m.pile.cap_elevation, 0.0f);
  EXPECT_EQ(m.control.ground_elevation, -25.0f);
  EXPECT_EQ(m.grid.kfix, 1);
  EXPECT_EQ(m.grid.npx, 2);
  EXPECT_EQ(m.grid.npy, 2);
  EXPECT_EQ(m.arrays.pspacx(0, 0), 48.0f);
  EXPECT_EQ(m.arrays.pspacy(0, 0), 60.0f);
  EXPECT_EQ(m.arrays.pymult(1, 0), 0.8f);
  EXPECT_EQ(m.arrays.pymult(1, 1), 0.9f);
  // The layer, running down from the ground.
  EXPECT_EQ(m.soil.layers, 1);
  EXPECT_EQ(m.arrays.pydata(0, 9), 100.0f);
  EXPECT_EQ(m.arrays.pydata(1, 14), -25.0f);
  EXPECT_EQ(m.arrays.pydata(1, 15), -125.0f);
  EXPECT_EQ(m.arrays.pydata(0, 18), -125.0f);  // B= falls back on the bottom
  EXPECT_EQ(m.soil.tip_soil_model, 1.0f);
  // Batter 1.0 is an old inches-per-foot value in every unit system.
  EXPECT_FLOAT_EQ(m.arrays.xycbat(0, 0), 1.0f / 12.0f);
  EXPECT_FLOAT_EQ(m.arrays.xycbat(1, 0), 1.0f / 12.0f);
  // Loads: the same node and case twice add; a node range with a step; a case list.
  EXPECT_EQ(get_node_load(m.load_list, 1, 5)[0], 2.0f);
  for (int n : {1, 4, 7, 10}) {
    EXPECT_EQ(get_node_load(m.load_list, 2, n)[1], 2.0f) << n;
    EXPECT_EQ(get_node_load(m.load_list, 2, n)[5], 1.5f) << n;
  }
  EXPECT_EQ(get_node_load(m.load_list, 2, 2)[1], 0.0f);
  EXPECT_EQ(get_node_load(m.load_list, 1, 2)[2], -4.0f);
  EXPECT_EQ(get_node_load(m.load_list, 3, 2)[2], -4.0f);
  EXPECT_EQ(get_node_spring(m.load_list, 7), (SixValues{100, 100, 100, 100, 100, 100}));
  ASSERT_EQ(m.comments.lines.size(), 4u);
  EXPECT_EQ(m.comments.lines[0].owner, comment_owner::pile_group);
  EXPECT_EQ(m.comments.lines[0].text, "a pile comment");
  EXPECT_EQ(m.comments.lines[1].owner, comment_owner::pile_segment_base + 1);
  EXPECT_EQ(m.comments.lines[2].owner, comment_owner::soil);
  EXPECT_EQ(m.comments.lines[2].text, " layers from the ground down");
  EXPECT_EQ(m.comments.lines[3].owner, comment_owner::loads);
  EXPECT_TRUE(m.model_present);
  EXPECT_EQ(r->notices.boxes, (std::vector<std::string>{"Batter converted to slope|(tangent of angle from vert)"}));
  EXPECT_EQ(m.engine_only.spt_records, 2);
  EXPECT_EQ(m.engine_only.spt_lines.size(), 2u);
}

// A minimal file around the lines a case changes.
std::string file_with(const std::string& control1, const std::string& pile_line, const std::string& soil,
                      const std::string& rest = "") {
  // A LOAD section of no line where `rest` gives none: the run stops on a
  // cap it has cases to load without one.
  const std::string loads = rest.find("LOAD\n") == std::string::npos ? "LOAD\n0\n" : "";
  return "PROBLEM\nT\nU\n:\nCONTROL\n" + control1 + "\nS= 0 P= 1\nI= 20\n:\nPILE\nNSEG= 1\n" +
         "L= 600. E= 3600. I= 1. 1. J= 1. A= 1. D= 24. K= 1\n" + pile_line + "\n1 1\n1.\n1.\n:\n" + soil + rest + loads;
}

TEST(EdgeCases, OneTableOfTheReadersRules) {
  // Deep enough for the piles of 600 (the run stops on a pile node below
  // the layers, and Retrieve refuses the file).
  const std::string clay = "SOIL\nL= 1\n0 0 0 0 0 0 0 0 0 700 3 1 1\n0\n0 0 0 1\n:\n";
  struct Case {
    const char* what;
    std::string text;
    void (*check)(const PreModel&);
  };
  const Case cases[] = {
      {"no PROBLEM: the default titles",
       "C without a title the first three lines are never headers\nC\nC\nCONTROL\n0\nS= 2 P= 1\nI= 20\nPILE\nNSEG= 1\nL= 1. E= 1. I= 1. J= 1. A= 1. D= 1. K= 1\nE= 0\n1 1\n",
       [](const PreModel& m) {
         EXPECT_EQ(m.texts.title, " Default Title - None Found");
         EXPECT_EQ(m.texts.units_line, " No Second line found");
       }},
      // The model's titles are 79 columns; a line the file lacks keeps its default.
      {"PROBLEM last with one line: the second title keeps its default",
       "C the first three lines are never headers\nC\nC\nCONTROL\n0\nS= 2 P= 1\nI= 20\nPILE\nNSEG= 1\nL= 1. E= 1. I= 1. J= 1. A= 1. D= 1. K= 1\nE= 0\n1 1\n"
       "PROBLEM\n  Pier 7  ",
       [](const PreModel& m) {
         EXPECT_EQ(m.texts.title, "  Pier 7");
         EXPECT_EQ(m.texts.units_line, " No Second line found");
       }},
      {"PROBLEM as the file's last line: both titles keep their defaults",
       "C\nC\nC\nCONTROL\n0\nS= 2 P= 1\nI= 20\nPILE\nNSEG= 1\nL= 1. E= 1. I= 1. J= 1. A= 1. D= 1. K= 1\nE= 0\n1 1\nPROBLEM\n",
       [](const PreModel& m) {
         EXPECT_EQ(m.texts.title, " Default Title - None Found");
         EXPECT_EQ(m.texts.units_line, " No Second line found");
       }},
      {"an 80-column title: 79 kept, then its trailing blanks dropped; an empty second line",
       "PROBLEM\n" + std::string(78, 'x') + " y\n\n:\nCONTROL\n0\nS= 2 P= 1\nI= 20\nPILE\nNSEG= 1\nL= 1. E= 1. I= 1. J= 1. A= 1. D= 1. K= 1\nE= 0\n1 1\n",
       [](const PreModel& m) {
         EXPECT_EQ(m.texts.title, std::string(78, 'x'));
         EXPECT_EQ(m.texts.units_line, "");
       }},
      {"V= 1.00 with U= 1: no conversions",
       file_with("1 U= 1 V= 1.00", "E= 10.", clay),
       [](const PreModel& m) {
         EXPECT_EQ(m.control.input_format_code, 0);
         // Layers without E=: the heads at 0, the ground 10 below.
         EXPECT_EQ(m.pile.cap_elevation, 0.0f);
         EXPECT_EQ(m.control.ground_elevation, -10.0f);
         EXPECT_EQ(m.property_sets.sets[0].length, 600.0f);
       }},
      {"V= 1.00 with U= 0: the mixed form",
       file_with("1 U= 0 V= 1.00", "E= 10.", clay),
       [](const PreModel& m) {
         EXPECT_EQ(m.control.input_format_code, 100);
         EXPECT_EQ(m.pile.cap_elevation, 0.0f);
         EXPECT_EQ(m.pile.free_length, 120.0f);
         EXPECT_EQ(m.property_sets.sets[0].length, 7200.0f);
         EXPECT_EQ(m.arrays.pydata(0, 9), 8400.0f);  // 700 feet
       }},
      {"F= 25 over ground 10",
       file_with("1", "F= 25.0", "SOIL\nL= 1\n0 0 0 0 0 0 0 0 0 610 3 1 1 B= 5 E= 10 -600\n0\n0 0 0 1\n"),
       [](const PreModel& m) {
         EXPECT_EQ(m.control.ground_elevation, 10.0f);
         EXPECT_EQ(m.pile.cap_elevation, 35.0f);
         EXPECT_EQ(m.pile.free_length, 25.0f);
         EXPECT_EQ(m.arrays.pydata(0, 18), 5.0f);
       }},
      {"a cap just below the pile's length is kept",
       file_with("1", "E= 599.", clay),
       [](const PreModel& m) {
         EXPECT_EQ(m.pile.cap_elevation, 0.0f);
         EXPECT_EQ(m.pile.free_length, 599.0f);
       }},
      {"absent P= and I=",
       "PROBLEM\nT\nU\n:\nCONTROL\n0\nS= 2 P= 1\n\nPILE\nNSEG= 1 P= 0.0\nL= 1. E= 1. I= 1. J= 1. A= 1. D= 1. K= 1\nE= 0\n1 1\n",
       [](const PreModel& m) {
         // P= 0 runs as 0.01, nearly pinned, as the engine takes it.
         EXPECT_EQ(m.pile.partial_fixity, 0.01f);
         EXPECT_EQ(m.control.max_iterations, 20);
         EXPECT_EQ(m.control.tolerance, 1.0f);
         EXPECT_EQ(m.soil.tstif, 0.0f);
       }},
      {"CAP and REMOVE in the mixed form: lengths in feet, W= and G= as read, lists to their 0 lines",
       file_with("1 V= 1.00", "E= 0", clay, "CAP\nE= 3600 U= 0.2 T= 4 W= 0.15 G= 1800\n1 1 T= 5\n0\n1 1 T= 7\nREMOVE\n1 1\n0\n"),
       [](const PreModel& m) {
         EXPECT_EQ(m.cap.t, 48.0f);
         EXPECT_EQ(m.cap.w, 0.15f);
         EXPECT_EQ(m.cap.own_thickness_cells, 1);
         EXPECT_EQ(m.arrays.thcap(0, 0), 60.0f);
         EXPECT_TRUE(m.engine_only.cap_g.given);
         EXPECT_EQ(m.engine_only.cap_g.value, 1800.0f);
         EXPECT_FALSE(m.engine_only.cap_m.given);
         // A 1 x 1 grid has no cap cell to remove: the run reads no line.
         EXPECT_EQ(m.cap.removed_cells, 0);
       }},
      // Without a load case: with one, the engine stops on piles that take
      // soil springs from no layer, and so does Retrieve.
      {"L= 0: no soil",
       file_with("0", "E= 0", "SOIL\nL= 0\n:\n"),
       [](const PreModel& m) {
         EXPECT_EQ(m.soil.layers, 0);
         EXPECT_EQ(m.soil.iflex, 2);
       }},
      {"mixed P= 3, 120, 24: three bearings",
       on_four_piles(file_with("1 V= 1.00", "E= 0", clay,
                               "STRUCT\nN= 2 S= 20. H= 20. C= 3 B= 2 2 W= 8. P= 3, 120, 24 A= 0 0\n"
                               "I= 1 1 J= 1 A= 1 E= 1 G= 1\nI= 1 1 J= 1 A= 1 E= 1 G= 1\nI= 1 1 J= 1 A= 1 E= 1 G= 1\n")),
       [](const PreModel& m) {
         EXPECT_EQ(m.structure.pier, 1);
         EXPECT_EQ(m.pier.bearing_count, 3);
         EXPECT_EQ(m.pier.bearing_option, 1);
         EXPECT_EQ(m.pier.bearing_spacing, 1440.0f);
         EXPECT_EQ(m.pier.first_bearing, 288.0f);
         EXPECT_EQ(m.bearings[0], 1440.0f);
         EXPECT_EQ(m.bearings[1], 1440.0f);
         EXPECT_EQ(m.pier.column_spacing, 240.0f);
         EXPECT_GE(m.pier.beam_nodes, 4);
         EXPECT_GE(m.pier.cantilever_nodes, 4);
         EXPECT_EQ(m.members.slots[0][3], 10000.0f);  // property 1: area of 2 x 10,000
       }},
      {"stiffness run: STRUCT not read",
       file_with("1 S= 1", "E= 0", clay, "STRUCT\nN= 2 S= 20. H= 20.\n"),
       [](const PreModel& m) {
         EXPECT_EQ(m.counts.stiffness_mode, 1);
         EXPECT_EQ(m.structure.pier, 0);
         EXPECT_EQ(m.pier.height, 0.0f);
       }},
      {"COLUMN: springs at both ends and its loads; the pile group sections ignored",
       file_with("1 V= 1.00", "E= 0", clay,
                 "COLUMN\nS= 1 2 3 4 5 6\nS= 0 0 0 1 1 1\n1 L= 1 F= 1 0 0 0 0 2\n0\nMISSING\n1\n1 1\n"
                 "LOAD\n1 L= 1 F= 9 9 9 9 9 9\n0\n"),
       [](const PreModel& m) {
         EXPECT_EQ(m.structure.column_analysis, 1);
         EXPECT_EQ(m.soil.iflex, 2);
         EXPECT_EQ(m.soil.layers, 0);
         EXPECT_EQ(m.grid.kfix, 1);
         EXPECT_EQ(m.grid.missing, 0);
         EXPECT_EQ(get_node_spring(m.load_list, 1), (SixValues{1, 2, 3, 48, 60, 72}));
         EXPECT_EQ(get_node_spring(m.load_list, m.structure.nodes_per_pile), (SixValues{0, 0, 0, 12, 12, 12}));
         EXPECT_EQ(get_node_load(m.load_list, 1, 1), (SixValues{1, 0, 0, 0, 0, 24}));
       }},
      {"a round layer given directly stays in the current form; the bar-size form by its N=",
       "PROBLEM\nT\nU\n:\nCONTROL\n0\nS= 2 P= 2\n\nPILE\nNSEG= 1\nL= 1. M= 1 C= 5 4000 S= 60 0 0 0 29000 K= 1\n"
       "NL= 2 D= 36.0 V= 0.0 TH= 0.0 HPI= 0 T= 1 C= 0\n0.0, 4 D= 30.0 A= 0.79\n8, 0.0 N= 9 C= 3.0\nE= 0\n1 1\n",
       [](const PreModel& m) {
         const PropertyValues& p = m.property_sets.sets[0];
         EXPECT_EQ(p.bar_groups[0].bar_count, 4);
         EXPECT_EQ(p.bar_groups[0].coord2, 30.0f);
         EXPECT_EQ(p.bar_groups[1].bar_count, 8);
         EXPECT_EQ(p.bar_groups[1].area, 1.0f);
         EXPECT_FLOAT_EQ(p.bar_groups[1].coord2, 36.0f - 6.0f - 1.128f);
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    auto r = retrieve_text(k.text);
    ASSERT_TRUE(r->outcome.ok) << r->outcome.failure.first << " / " << r->outcome.failure.second;
    k.check(r->model());
  }
  // A cap as high as the pile (600) is long, or higher, leaves the
  // embedded elements no length: refused in the run's words.
  for (const char* cap : {"E= 600.", "E= 700."}) {
    auto r = retrieve_text(file_with("1", cap, clay));
    EXPECT_FALSE(r->outcome.ok) << cap;
    EXPECT_NE(r->outcome.failure.first.find("LENGTH OF PILE ABOVE GROUND MUST BE LESS"), std::string::npos)
        << r->outcome.failure.first;
  }
}

// On a grid of one pile no position may be missing: a position after a count
// of 0 is skipped with a notice; a 0 line or the file's end says nothing.
TEST(Notices, AMissingPositionBeyondTheCountIsSkippedWithANotice) {
  const std::string clay = "SOIL\nL= 1\n0 0 0 0 0 0 0 0 0 600 3 1 1\n0\n0 0 0 1\n:\n";
  const struct Case {
    const char* what;
    const char* missing;
    std::vector<std::string> boxes;
  } cases[] = {
      {"a position beyond the count", "MISSING\n0\n1 1\n:\n",
       {"More missing piles specified than the|number under MISSING header - extra skipped"}},
      {"closed by a 0 line", "MISSING\n0\n0\n", {}},
      {"the file ends after the count", "MISSING\n0", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = retrieve_text(file_with("1", "E= 0", clay, "LOAD\n1 L= 1 F= 1\n0\n") + c.missing);
    ASSERT_TRUE(r->outcome.ok) << r->outcome.failure.first << " / " << r->outcome.failure.second;
    EXPECT_EQ(r->model().grid.missing, 0);
    EXPECT_EQ(r->notices.boxes, c.boxes);
  }
}

TEST(BarSizes, StandardBarsInEachUnitSystem) {
  float area = -1.0f, diameter = -1.0f;
  EXPECT_TRUE(check_standard_bar_cover(8, UnitsOption::metric_m_kn, area, diameter));
  EXPECT_FLOAT_EQ(diameter, 0.0254f);
  EXPECT_NEAR(area, 0.000509676, 1e-9);
  EXPECT_TRUE(check_standard_bar_cover(18, UnitsOption::metric_mm_kn, area, diameter));
  EXPECT_FLOAT_EQ(diameter, 2.257f * 25.4f);
  EXPECT_FALSE(check_standard_bar_cover(12, UnitsOption::kips_inches, area, diameter));
  EXPECT_FLOAT_EQ(diameter, 2.257f * 25.4f);  // left alone
}

TEST(EngineOnly, SectionsAndKeysKeptForTheNextSave) {
  auto saved = testing::linear_model();
  std::string text = save_text(saved->model, UnitForm::kips_inches);
  text.replace(text.find("S= 0 V="), 7, "S= 0 P= 1 V=");
  text.replace(text.find("E= 24."), 6, "E= 24. C= 2");
  const std::string combination = "COMBINATION\n 2\n 1 1.4 2 1.7\n:\n";
  const std::string freeld = "freeld\n 1 0.5\n:\n";
  text.erase(text.rfind("LOAD\n"));
  text += "LOAD\n 1 L= 1 F= 1 0 0 0 0 0\n 0\n:\n" + combination + freeld;
  auto r = retrieve_text(text);
  ASSERT_TRUE(r->outcome.ok) << r->outcome.failure.first;
  EXPECT_EQ(r->model().engine_only.structure_p, 1);
  EXPECT_EQ(r->model().engine_only.cap_bearing, 2);
  EXPECT_EQ(get_node_load(r->model().load_list, 1, 1)[0], 1.0f);
  EXPECT_EQ(r->model().carried_sections, (std::vector<std::string>{combination, freeld}));
}

// The engine-only sections go back into the file as they were written, and
// each is the one the reader finds by its header: a header led by a tab (which
// the reader reads as a blank) or standing ahead of PROBLEM is the engine's
// section too, and of two the first is the one the run takes.
TEST(EngineOnly, CarriedSectionsAreTheOnesTheReaderFinds) {
  const std::string top = "PROBLEM\n title\n units\n:\n";
  const struct {
    const char* what;
    std::string text;
    std::vector<std::string> carried;
  } cases[] = {
      {"kept as written, in the file's order",
       top + "BOUNDARY\n 5 9 2 F=R R R F F F\n:\nfreeld\n 1 0.5\n:\n  COMBINATION\n 1\n 1 1.4\n:\n",
       {"BOUNDARY\n 5 9 2 F=R R R F F F\n:\n", "freeld\n 1 0.5\n:\n", "  COMBINATION\n 1\n 1 1.4\n:\n"}},
      {"a header led by a tab", top + "\tCOMBINATION\n 1\n 1 1.4\n:\n", {"\tCOMBINATION\n 1\n 1 1.4\n:\n"}},
      {"of two, the first", top + "\tCOMBINATION\n 2\n:\nCOMBINATION\n 1\n:\n", {"\tCOMBINATION\n 2\n:\n"}},
      {"ahead of PROBLEM, past the first three lines", "C a\nC b\nC c\nFREELD\n 1 0.5\n:\n" + top,
       {"FREELD\n 1 0.5\n:\n"}},
      {"a title line is no header", "PROBLEM\nCOMBINATION\n units\n:\n", {}},
      {"CR line ends dropped", top + "FREELD\r\n 1 0.5\r\n:\r\n", {"FREELD\n 1 0.5\n:\n"}},
      {"no ':' line: to the end of the file", top + "FREELD\n 1 0.5", {"FREELD\n 1 0.5\n"}},
      {"no ':' line: to the next section's header",
       top + "COMBINATION\n K=1 1 1 1 1 1 1 1 1 1 1\n N=0\n  pile\n G=1\n:\n",
       {"COMBINATION\n K=1 1 1 1 1 1 1 1 1 1 1\n N=0\n"}},
      {"the header the last line", top + "LOAD\n 0\n:\nFREELD", {"FREELD\n"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::istringstream in(c.text);
    EXPECT_EQ(read_carried_sections(in), c.carried);
  }
}

// Each section as far as the run reads it: where its reading runs on into
// the next section's lines (no N= card, no closing 0), the cards read there
// are written in their values' form, so that the run, reading the saved
// file, takes the same values and stops where it stopped. A comment line
// that spells a header is the section's own unless the run's search for
// that section lands on it.
TEST(EngineOnly, CarriedSectionsEndWhereTheRunsReadingEnds) {
  const std::string top = "PROBLEM\n title\n units\n:\nCONTROL\n 8 U=0 N=5\n S=2 T=2 1.0E20 P=1\n I=10\n";
  const std::string k = " K=1 1 1 1 1 1 1 1 1 1 1\n";
  const std::string off = " K= 0 0 0 0 0 0 0 0 0 0 0\n";
  const std::string load = "LOAD\n 7 L=1 F=0 0 300 0 0 0 T=DC\n 0\n";
  const std::string cap = "CAP\n E=4000000 U=0.2 T=100\n 0\n";
  const struct {
    const char* what;
    std::string text;
    std::vector<std::string> carried;
  } cases[] = {
      {"COMBINATION without N=, before PILE", top + "COMBINATION\n" + k + "PILE\n G=1\n", {"COMBINATION\n" + k + " N=0\n"}},
      {"COMBINATION of N= alone", top + "COMBINATION\n N=0\nPILE\n G=1\n", {"COMBINATION\n N=0\n N=0\n"}},
      {"the header alone", top + "COMBINATION\nPILE\n G=1\n", {"COMBINATION\n" + off + " N=0\n"}},
      {"N= on the K= line", top + "COMBINATION\n K=1 1 1 1 1 1 1 1 1 1 1 N=1\n" + load,
       {"COMBINATION\n K=1 1 1 1 1 1 1 1 1 1 1 N=1\n N=0\n"}},
      // The CONTROL header is a comment to the card reader: the count line
      // is the N= card.
      {"K= alone before CONTROL", "PROBLEM\n title\n units\n:\nCOMBINATION\n" + k + top.substr(top.find("CONTROL")),
       {"COMBINATION\n" + k + " N=5\n"}},
      {"a comment ahead of the card past the next header", top + "COMBINATION\n" + k + "c no N= card\n" + load,
       {"COMBINATION\n" + k + "c no N= card\n N=0\n"}},
      {"comments that spell headers, their sections before",
       top + cap + "COMBINATION\nControl of the signs: N=1 below\n" + k + "Cap note\nc\nCombined\n N=1\n:\n" + load,
       {"COMBINATION\nControl of the signs: N=1 below\n" + k + "Cap note\nc\nCombined\n N=1\n:\n"}},
      {"BOUNDARY without its 0, before LOAD", top + "BOUNDARY\n 9 9 1 F=F F R R R R\n" + load,
       {"BOUNDARY\n 9 9 1 F=F F R R R R\n 0\n"}},
      {"BOUNDARY without its 0, before CAP (whose first line ends it)", top + "BOUNDARY\n 9 9 1 F=F F R R R R\n" + cap,
       {"BOUNDARY\n 9 9 1 F=F F R R R R\n 0\n"}},
      {"BOUNDARY without its 0 before CONTROL, whose count line it reads",
       "PROBLEM\n title\n units\n:\nBOUNDARY\n 9 9 1 F=F F R R R R\n" + top.substr(top.find("CONTROL")),
       {"BOUNDARY\n 9 9 1 F=F F R R R R\n 8 0 0\n 0\n"}},
      {"a comment like CAP's header, CAP before it",
       top + cap + "BOUNDARY\n 9 9 1 F=F F R R R R\nCap edge node held below\n 5 8 3 F=R R R F F F\n 0\n" + load,
       {"BOUNDARY\n 9 9 1 F=F F R R R R\nCap edge node held below\n 5 8 3 F=R R R F F F\n 0\n"}},
      // The run's search for CAP lands on the comment: what follows it is
      // the cap's, and the boundary line read there is written as read.
      {"a comment like CAP's header, CAP after it",
       top + "BOUNDARY\n 9 9 1 F=F F R R R R\nCap edge node held below\n 5 8 3 F=R R R F F F\n 0\n" + cap + load,
       {"BOUNDARY\n 9 9 1 F=F F R R R R\n 5 8 3 F= R R R F F F\n 0\n"}},
      {"a line without F= keeps to the letters before", top + "BOUNDARY\n 9 9 1 F=F F R R R R\n 5\n" + load,
       {"BOUNDARY\n 9 9 1 F=F F R R R R\n 5\n 0\n"}},
      {"FREELD without its 0", top + "FREELD\n I=1 0.5\n 2 F=5 0 0 0 0 0 L=1\n" + load,
       {"FREELD\n I=1 0.5\n 2 F=5 0 0 0 0 0 L=1\n 0\n"}},
      {"FREELD of its factor line alone", top + "FREELD\n I=1 0.5\n" + load, {"FREELD\n I=1 0.5\n 0\n"}},
      // The LOAD line is a load line of node 7 to 7 with its F= and L=.
      {"FREELD's header alone", top + "FREELD\n" + load, {"FREELD\n I=\n 7 0 0 F= 0 0 3E+02 0 0 0 L=1\n 0\n"}},
      // The run's search for COMBIN lands on FREELD's comment, and reads
      // FREELD's next two lines as its cards.
      {"a FREELD comment like COMBINATION's header",
       top + "FREELD\n I=1 0.5\nCombinations: none\n 2 F=5 0 0 0 0 0 L=1\n 0\n" + load,
       {"FREELD\n I=1 0.5\n 2 0 0 F= 5 0 0 0 0 0 L=1\n 0\n", "Combinations: none\n 2 F=5 0 0 0 0 0 L=1\n 0\n"}},
      // Read to the end of the file by the run: left so, and last.
      {"BOUNDARY without its 0 ending the file",
       top + "COMBINATION\n" + k + " N=0\n" + load + "BOUNDARY\n 9 9 1 F=F F R R R R\n",
       {"COMBINATION\n" + k + " N=0\n", "BOUNDARY\n 9 9 1 F=F F R R R R\n"}},
      {"a continued line onto the next header", top + "BOUNDARY\n 9 9 1 \\\nLOAD\n 7 L=1 F=1\n 0\n",
       {"BOUNDARY\n 9 9 1\n 7 0 0 F= 1\n 0\n"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::istringstream in(c.text);
    EXPECT_EQ(read_carried_sections(in), c.carried);
  }
}

// A CONTROL line written with its keys first keeps its load cases through a
// Retrieve and a Save: the count is not lost to 0.
TEST(RoundTrip, LoadCasesOfAControlLineWithKeysFirst) {
  auto saved = testing::linear_model();
  saved->model.control.load_cases = 4;
  const std::string first = save_text(saved->model, UnitForm::kips_inches);
  const std::string written = "4 U= 0 S= 0 V= 0. : NUMLC\n";
  ASSERT_NE(first.find("CONTROL\n" + written), std::string::npos) << first;
  for (const char* line : {"U= 0 S= 0 V= 0.00 4\n", "U= 0 4 S= 0 V= 0.00\n", "U=0,S=0,V=0.00,4\n"}) {
    SCOPED_TRACE(line);
    std::string text = first;
    text.replace(text.find(written), written.size(), line);
    auto r = retrieve_text(text);
    ASSERT_TRUE(r->outcome.ok) << r->outcome.failure.first << " / " << r->outcome.failure.second;
    EXPECT_EQ(r->model().control.load_cases, 4);
    testing::present_all(*r->c);
    EXPECT_EQ(save_text(r->model(), UnitForm::kips_inches), first);
  }
}

TEST(NotHeld, ACommentSpellingAHeaderStaysAComment) {
  auto saved = testing::linear_model();
  std::string text = save_text(saved->model, UnitForm::kips_inches) + "CAP\nE= 3600. U= 0.2 T= 48.\n0\n:\n";
  auto r = retrieve_text(text);
  ASSERT_TRUE(r->outcome.ok);
  ASSERT_FALSE(r->model().comments.lines.empty());
  EXPECT_EQ(r->model().comments.lines[0].text, "AP thickness");
  EXPECT_EQ(r->model().cap.t, 48.0f);
  EXPECT_EQ(r->model().cap.e, 3600.0f);
}

}  // namespace
}  // namespace zandor::pre_model

namespace zandor::pre_model {
namespace {

// The comment cards a record holds with a card's messages become comment
// lines of their owner, written text from column 3 (column 2 when it is not
// blank); the reader's own messages are no comments, nor is a card that
// opens with a C header or any after it (the reader has passed into that
// section, whose comments they are).
TEST(Comments, CardsHeldWithARecordAreKeptUnderTheirOwner) {
  const deck::HeldMessages held = {{false, {"C  two blanks  "}, true},
                                   {false, {" C  TWO BLANKS"}, false},
                                   {true, {"a report line"}, false},
                                   {false, {"Cx"}, true},
                                   {false, {"C"}, true},
                                   {false, {"CAP T= 3"}, true},
                                   {false, {"C the cap's"}, true}};
  auto model = std::make_unique<PreModel>();
  PreModel& m = *model;
  m.comments.lines.push_back({comment_owner::soil, "before"});
  keep_comment_cards(held, comment_owner::pile_group, m);
  ASSERT_EQ(m.comments.lines.size(), 4u);
  EXPECT_EQ(m.comments.lines[0].text, "before");
  const std::vector<std::pair<std::int32_t, std::string>> expected = {
      {comment_owner::pile_group, " two blanks"}, {comment_owner::pile_group, "x"}, {comment_owner::pile_group, ""}};
  for (std::size_t k = 0; k < expected.size(); ++k) {
    EXPECT_EQ(m.comments.lines[k + 1].owner, expected[k].first);
    EXPECT_EQ(m.comments.lines[k + 1].text, expected[k].second);
  }
}

TEST(Channels, OpenReadCloseAndRefusals) {
  const std::filesystem::path path = test_temp_path("channels_test.in");
  std::ofstream(path) << "PILE\n";
  PreChannels channels;
  EXPECT_FALSE(channels.pre_open_unit(9, (path.string() + ".absent"), 1));
  EXPECT_FALSE(std::filesystem::exists(path.string() + ".absent"));  // reading never creates a file
  EXPECT_FALSE(channels.pre_open_unit(9, path.string(), -60));         // no direct access here
  EXPECT_EQ(channels.stream(9), nullptr);
  ASSERT_TRUE(channels.pre_open_unit(9, path.string(), 1));
  std::string line;
  std::getline(*channels.stream(9), line);
  EXPECT_EQ(line, "PILE");
  channels.pre_close_unit(9);
  EXPECT_EQ(channels.stream(9), nullptr);
  EXPECT_TRUE(std::filesystem::exists(path));  // the file stays
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace zandor::pre_model
