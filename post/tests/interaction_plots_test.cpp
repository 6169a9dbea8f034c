#include "zandor/post/interaction_plots.h"

#include <gtest/gtest.h>

#include <fstream>

#include "zandor/post/member_plots.h"
#include "zandor/post/testing/diagram_fixtures.h"

namespace zandor::post {
namespace {

using testing::Screen;
using testing::texts_at;

VmdRecord vmd(std::initializer_list<std::pair<int, float>> values) {
  VmdRecord r{};
  for (const auto& [n, v] : values) r[static_cast<std::size_t>(n - 1)] = v;
  return r;
}

// One level of a section table: axial load, capacities of +3, -2, -3, +2,
// and one exponent for all eight exponent columns.
struct Level {
  float load;
  std::array<float, 4> caps;
  float exponent;
};
constexpr int kRows = 4;  // M, the column length

// The table column after column, level i of column j at (j - 1) M + i - 1.
std::vector<float> table_of(const std::vector<Level>& levels) {
  std::vector<float> t(static_cast<std::size_t>(kRows * 13), 0.0F);
  auto put = [&](int i, int j, float v) { t[static_cast<std::size_t>((j - 1) * kRows + i - 1)] = v; };
  for (int i = 1; i <= static_cast<int>(levels.size()); ++i) {
    const Level& l = levels[static_cast<std::size_t>(i - 1)];
    put(i, 1, l.load);
    for (int c = 0; c < 4; ++c) put(i, c + 2, l.caps[static_cast<std::size_t>(c)]);
    for (int j = 6; j <= 13; ++j) put(i, j, l.exponent);
  }
  return t;
}

// T = 150; levels 100, 0, -300.
const std::vector<Level> kLevels{{100, {50, 40, 45, 35}, 1.0F}, {0, {200, 160, 180, 140}, 1.5F},
                                 {-300, {100, 80, 90, 70}, 2.0F}};

SectionContour section_of(const std::vector<float>& table, int levels, float tension, int kind = 0) {
  SectionContour s;
  s.number = 1;
  s.levels = levels;
  s.column_length = kRows;
  s.table = table;
  s.tension = tension;
  s.kind = kind;
  return s;
}

TEST(LoadContour, ShrinksAboveLevelOneInterpolatesInsideAndRefusesOutside) {
  const auto table = table_of(kLevels);
  const SectionContour s = section_of(table, 3, 150.0F);
  struct Case {
    const char* what;
    float p;
    int q;
    int code;
    float cap_a, cap_b, exp;
  };
  // Above level 1: f = (150 - P) / (150 - 100). Inside: linear between the
  // levels around P. Quadrant columns: 1 (+3, -2), 2 (-3, -2), 3 (-3, +2).
  const Case cases[] = {
      {"between level 1 and T", 125, 1, 0, 25, 20, 1.0F},
      {"just below T", 149, 1, 0, 1, 0.8F, 1.0F},
      {"exactly T", 150, 1, 2, 0, 0, 0},
      {"above T", 200, 1, 2, 0, 0, 0},
      {"at level 1", 100, 1, 0, 50, 40, 1.0F},
      {"half way, quadrant 3", 50, 3, 0, 112.5F, 87.5F, 1.25F},
      {"half way down, quadrant 2", -150, 2, 0, 135, 120, 1.75F},
      {"the last level", -300, 1, 0, 100, 80, 2.0F},
      {"below the last level", -301, 1, 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ContourAt r = load_contour_at(s, c.p, c.q);
    EXPECT_EQ(r.code, c.code);
    if (c.code != 0) continue;
    EXPECT_NEAR(r.cap_a, c.cap_a, 1e-3);
    EXPECT_NEAR(r.cap_b, c.cap_b, 1e-3);
    EXPECT_NEAR(r.exp_a, c.exp, 1e-5);
    EXPECT_NEAR(r.exp_b, c.exp, 1e-5);
  }
}

TEST(InteractionMaths, QuadrantsAndTheEngineMomentCombination) {
  EXPECT_EQ(moment_quadrant_of(0, 0), 1);
  EXPECT_EQ(moment_quadrant_of(-1, 0), 2);
  EXPECT_EQ(moment_quadrant_of(-1, 1), 3);
  EXPECT_EQ(moment_quadrant_of(0, 1), 3);
  EXPECT_EQ(moment_quadrant_of(1, 1), 4);
  // Bars set off the plastic centroid: x3 = 2, x2 = 0.5 under compression,
  // 0 under tension.
  const auto table = table_of(kLevels);
  SectionContour s = section_of(table, 3, 150.0F);
  s.x3_compression = 2.0F;
  s.x2_compression = 0.5F;
  const VmdRecord v = vmd({{6, 5}, {7, 3}, {8, 4}, {9, 6}, {14, -10}, {15, -12}});
  const CentroidMoments m = centroid_moments(v, s, -10.0F);
  EXPECT_FLOAT_EQ(m.m3_i, 0.5F * -10 - 5);
  EXPECT_FLOAT_EQ(m.m2_i, -3 - 2 * -10);
  EXPECT_FLOAT_EQ(m.m3_j, 0.5F * -12 + 4);
  EXPECT_FLOAT_EQ(m.m2_j, 6 - 2 * -12);
  const CentroidMoments t = centroid_moments(v, s, 10.0F);
  EXPECT_FLOAT_EQ(t.m3_i, -5);
  EXPECT_FLOAT_EQ(t.m2_j, 6);
  EXPECT_STREQ(failure_word(1.0F), "SAFE  ");
  EXPECT_STREQ(failure_word(1.01F), "FAILED");
}

// The load contour file holds the centroid's shifts as computed (inches in
// units option 3), the member moments in the report's moment unit (kip-feet
// there): a shift of 24 in under 10 kips is 240 kip-in, or 20 kip-ft.
TEST(InteractionMaths, CentroidShiftsTakeTheMomentsUnit) {
  PlotRun run;
  run.header.sli_curves = 1;
  run.header.sli_points = 13;
  run.work.interaction_curves.assign(13, 0.0F);
  SliSectionData& d = run.work.interaction_sections;
  d.first = {100.0F};
  d.curve_counts = {1};
  d.further = {std::vector<float>{12.0F}, {24.0F}, {36.0F}, {48.0F}};
  const VmdRecord v = vmd({{14, -10}, {15, -10}});
  struct Case {
    int units_option;
    float m3;  // x2 shift times -10
  } cases[] = {{0, -240.0F}, {1, -240.0F}, {2, -240.0F}, {3, -20.0F}, {7, -240.0F}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.units_option);
    run.header.units_option = c.units_option;
    const auto s = section_contour(run, 1);
    ASSERT_TRUE(s);
    const float ft = c.units_option == 3 ? 12.0F : 1.0F;
    EXPECT_FLOAT_EQ(s->x3_compression, 12.0F / ft);
    EXPECT_FLOAT_EQ(s->x3_tension, 36.0F / ft);
    EXPECT_FLOAT_EQ(s->x2_tension, 48.0F / ft);
    EXPECT_FLOAT_EQ(centroid_moments(v, *s, -10.0F).m3_i, c.m3);
  }
}

// The text drawn at x in the row band around y.
std::string text_in_row(const Screen& s, float x, float y) {
  const auto t = texts_at(s, x, y - 1.0F, y + 0.03F * s.ds.world_height);
  return t.size() == 1 ? t[0].text : "<" + std::to_string(t.size()) + " texts>";
}

TEST(BiaxialPlot, TableCapacitiesAndEndPoints) {
  Screen s;
  const float w = s.ds.world_height;
  const float ww = s.ds.world_width;
  const auto table = table_of(kLevels);
  InteractionInput in;
  in.section = section_of(table, 3, 150.0F);
  in.axial = 125.0F;
  // End I: M3 = -v6 = 10, M2 = -v7 = -5 (quadrant 1); end J: M3 = 5, M2 = -5.
  in.forces = vmd({{6, -10}, {7, 5}, {8, 5}, {9, -5}, {12, 1.0F}, {13, 1.01F}, {14, 125}, {15, 125}});
  in.member = PanelMember{7, 1};
  ASSERT_TRUE(plot_biaxial_interaction(s.g, s.ds, in));
  EXPECT_EQ(text_in_row(s, 0.25F * ww, 0.16F * w), "0.5000E+01");
  EXPECT_EQ(text_in_row(s, 0.43F * ww, 0.16F * w), "0.1000E+02");
  EXPECT_EQ(text_in_row(s, 0.61F * ww, 0.16F * w), "0.1000E+01");
  EXPECT_EQ(text_in_row(s, 0.75F * ww, 0.16F * w), "SAFE  ");
  EXPECT_EQ(text_in_row(s, 0.61F * ww, 0.12F * w), "0.1010E+01");
  EXPECT_EQ(text_in_row(s, 0.75F * ww, 0.12F * w), "FAILED");
  // At P = 125 the contour of level 1 shrinks by (150 - 125) / (150 - 100):
  // capacities 25 (M33) and 20 (M22).
  ASSERT_EQ(texts_at(s, 0.666F * w).size(), 1U);
  EXPECT_NEAR(testing::number_in(texts_at(s, 0.666F * w)[0].text), 20.0F, 1e-4);
  EXPECT_NEAR(testing::number_in(texts_at(s, 0.175F * w)[0].text), 25.0F, 1e-4);
  // End I's marker in BLUE at (5 / 20, 10 / 25) of the axes.
  EXPECT_TRUE(s.colour_near(0.35F * w + 0.25F * 0.39F * w, 0.27F * w + 0.4F * 0.37F * w, s.blue(), 3));
  // The contour (exponent 1 at level 1: a straight line) passes through
  // (0.5, 0.5).
  EXPECT_TRUE(s.colour_near(0.35F * w + 0.5F * 0.39F * w, 0.27F * w + 0.5F * 0.37F * w, s.blue(), 1));
  EXPECT_TRUE(testing::said(s, "Bi-Axial Plot - Axial Load and Moments include Phi Factors"));
  EXPECT_TRUE(testing::said(s, "ELEMENT # "));
}

TEST(BiaxialPlot, ForcesOutsideTheTableOrZeroCapacityShowAPanel) {
  struct Case {
    const char* what;
    float p;
    std::vector<Level> levels;
    const char* line;
  };
  const Case cases[] = {
      {"pure tension", 150, kLevels, "THE AXIAL FORCE IS GREATER THAN THE PURE TENSION FORCE"},
      {"beyond compression", -400, kLevels, "THE AXIAL FORCE IS HIGHER THAN THE MAXIMUM DESIGN FORCE"},
      {"zero capacity", 0, {{100, {0, 0, 0, 0}, 1}, {0, {0, 0, 0, 0}, 1}, {-300, {0, 0, 0, 0}, 1}},
       "SORRY! THE SECTION HAS A ZERO CAPACITY OR EXPONENT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Screen s;
    const auto table = table_of(c.levels);
    InteractionInput in;
    in.section = section_of(table, 3, 150.0F);
    in.axial = c.p;
    in.forces = vmd({{6, -10}, {14, c.p}, {15, c.p}});
    EXPECT_FALSE(plot_biaxial_interaction(s.g, s.ds, in));
    bool panel = false;
    for (const auto& e : s.texts()) panel = panel || e.text.find(c.line) != std::string::npos;
    EXPECT_TRUE(panel);
    EXPECT_FALSE(testing::said(s, "LOAD CONTOUR @ Pu = "));
  }
}

TEST(UniaxialPlot, HPileClosesAtItsCompressionEndAndZeroLoadMoment) {
  DisplayState ds;
  const float w = ds.world_height;
  // An H-pile whose tension capacity 150 exceeds its last compression 80:
  // the compression end is 150 x 0.9 / 0.95.
  const auto hp = table_of({{100, {50, 40, 45, 35}, 1}, {0, {200, 160, 180, 140}, 1}, {-80, {100, 80, 90, 70}, 1}});
  const UniaxialFrame f = uniaxial_frame(ds, section_of(hp, 3, 150.0F, 3), 1);
  ASSERT_TRUE(f.ok);
  EXPECT_NEAR(f.pc, 150.0F * 0.9F / 0.95F, 1e-3);
  EXPECT_NEAR(f.close_load, -150.0F * 0.9F / 0.95F, 1e-3);
  EXPECT_FLOAT_EQ(f.m_max, 200.0F);
  EXPECT_FLOAT_EQ(f.m0, 200.0F);
  EXPECT_NEAR(f.y0, 0.26F * w + 0.43F * w * 150.0F / (150.0F + f.pc), 1e-3);
  // Not an H-pile: the last level closes it.
  EXPECT_FLOAT_EQ(uniaxial_frame(ds, section_of(hp, 3, 150.0F, 1), 1).close_load, -80.0F);
  // No level above zero load: M_0 between the tension point (0, 20) and
  // level 1 (-10, 90): 90 x 20 / 30.
  const auto low = table_of({{-10, {90, 1, 1, 1}, 1}, {-50, {120, 1, 1, 1}, 1}, {-80, {60, 1, 1, 1}, 1}});
  EXPECT_NEAR(uniaxial_frame(ds, section_of(low, 3, 20.0F), 1).m0, 60.0F, 1e-4);
  // No tension and no compression range: nothing to scale.
  const auto flat = table_of({{0, {10, 10, 10, 10}, 1}});
  EXPECT_FALSE(uniaxial_frame(ds, section_of(flat, 1, 0.0F), 1).ok);
}

TEST(UniaxialPlot, EndsAtTheEngineMomentsAndLabels) {
  Screen s;
  const float w = s.ds.world_height;
  const float ww = s.ds.world_width;
  const auto hp = table_of({{100, {50, 40, 45, 35}, 1}, {0, {200, 160, 180, 140}, 1}, {-80, {100, 80, 90, 70}, 1}});
  InteractionInput in;
  in.section = section_of(hp, 3, 150.0F, 3);
  in.section.x2_compression = 2.0F;
  in.axial = -10.0F;
  // Unequal bars (the plastic centroid at x2 = 2): M3 = |B v14 - v6| =
  // |-20 - 5| = 25 at I, |B v15 + v8| = |-20 + 5| = 15 at J (the bi-axial
  // combination; the other sign would give 15 and 25).
  in.forces = vmd({{6, 5}, {8, 5}, {14, -10}, {15, -10}});
  ASSERT_TRUE(plot_uniaxial_interaction(s.g, s.ds, in, 1));
  EXPECT_EQ(text_in_row(s, 0.25F * ww, 0.16F * w), "0.2500E+02");
  EXPECT_EQ(text_in_row(s, 0.25F * ww, 0.12F * w), "0.1500E+02");
  EXPECT_EQ(text_in_row(s, 0.43F * ww, 0.16F * w), "-0.1000E+02");
  EXPECT_TRUE(testing::said(s, "+3 MOMENT"));
  // The compression label names P_c = 142; the curve's closing line to the
  // compression end crosses its first place, so it stands where it is clear.
  std::vector<std::string> pc;
  for (const auto& e : s.texts())
    if (e.text.rfind("(0.0000E+00,0.", 0) == 0) pc.push_back(e.text);
  ASSERT_EQ(pc.size(), 1U);
  const std::string& t = pc[0];
  // Four significant digits of P_c = 150 x 0.9 / 0.95 = 142.105.
  EXPECT_EQ(t.substr(t.find(',') + 1), "0.1421E+03)");
  EXPECT_NEAR(std::stof(t.substr(1)), 0.0F, 1e-6);
}

// Capacities of five digits: the labels beside the right-most points of the
// curve, "( 0.122E+05, 0.108E+04)" and the like, keep inside the frame the
// axes are drawn in (to 0.87 W) instead of running out of it.
TEST(UniaxialPlot, LabelsOfLargeCapacitiesStayInsideTheFrame) {
  Screen s;
  const float w = s.ds.world_height;
  const auto big = table_of({{6100, {3050, 2440, 2745, 2135}, 1},
                             {1080, {12200, 9760, 10980, 8540}, 1},
                             {-4880, {6100, 4880, 5490, 4270}, 1}});
  InteractionInput in;
  in.section = section_of(big, 3, 9150.0F, 1);
  in.axial = -610.0F;
  in.forces = vmd({{6, 5}, {8, 5}, {14, -10}, {15, -10}});
  s.p.clear_log();
  ASSERT_TRUE(plot_uniaxial_interaction(s.g, s.ds, in, 1));
  int labels = 0;
  for (const auto& t : s.texts()) {
    if (t.text.empty() || t.text.front() != '(') continue;
    ++labels;
    EXPECT_LT(t.world_x + s.text_world_width(t.text), 0.87F * w) << t.text;
    EXPECT_GT(t.world_x, 0.15F * w) << t.text;
  }
  EXPECT_EQ(labels, 4);
}

// The labels of the uni-axial plot measured in the drawn picture: each
// label drawn alone on a blank screen gives its own pixels; in the plot, no
// pixel of anything else (the curve, its markers, the axes, their titles,
// the member's end markers, other labels) may lie within a pixel of the
// label's glyphs. A section like that of a pier column whose labels ran
// into the curve and each other: T = 865.3, compression to 2653, every
// direction, and the directions changed on one screen so that marker sizes
// left by the plot before show.
TEST(UniaxialPlot, LabelsClearOfEverythingDrawnInEveryDirection) {
  Screen s;
  const std::vector<Level> levels{{700, {260, 210, 240, 190}, 1},   {300, {700, 560, 640, 520}, 1},
                                  {0, {980, 790, 900, 730}, 1},     {-800, {1450, 1160, 1330, 1080}, 1},
                                  {-1600, {1320, 1060, 1210, 980}, 1}, {-2653, {40, 30, 35, 28}, 1}};
  const int m = static_cast<int>(levels.size());
  std::vector<float> table(static_cast<std::size_t>(m * 13), 0.0F);
  for (int i = 1; i <= m; ++i) {
    const Level& l = levels[static_cast<std::size_t>(i - 1)];
    table[static_cast<std::size_t>(i - 1)] = l.load;
    for (int c = 0; c < 4; ++c) table[static_cast<std::size_t>((c + 1) * m + i - 1)] = l.caps[static_cast<std::size_t>(c)];
    for (int j = 6; j <= 13; ++j) table[static_cast<std::size_t>((j - 1) * m + i - 1)] = 1.0F;
  }
  InteractionInput in;
  in.section = section_of(table, m, 865.3F, 1);
  in.section.column_length = m;
  in.axial = -1050.0F;
  // End moments near the curve's nose, so the end markers crowd the labels.
  in.forces = vmd({{6, 1200}, {7, 950}, {8, 1100}, {9, 900}, {14, -1050}, {15, -1050}});
  for (int direction : {1, 4, 2, 3, 4}) {
    SCOPED_TRACE(direction);
    s.p.clear_log();
    ASSERT_TRUE(plot_uniaxial_interaction(s.g, s.ds, in, direction));
    const auto labels = testing::uniaxial_label_clearance(s);
    for (const auto& c : labels) {
      SCOPED_TRACE(c.text);
      ASSERT_GT(c.glyph, 0);
      EXPECT_EQ(c.missing, 0) << "the label itself is in the picture where it was drawn alone";
      EXPECT_EQ(c.foreign, 0);
    }
    EXPECT_EQ(labels.size(), 6U);
  }
}

// A member-value legend on the screen when the interaction panel opens: no
// part of it shows past the panel's right edge.
TEST(InteractionPanel, LeavesNoLegendBehindIt) {
  Screen s;
  const float w = s.ds.world_height;
  s.ds.member_levels = {4337.2F, 3400.0F, 2500.0F, 1600.0F, 700.0F, -200.0F, -1100.0F, -2249.6F};
  s.ds.show_moment = true;
  draw_member_value_legend(s.g, s.ds, result_units(0));
  PanelMember m;
  choose_biaxial_section(s.g, s.ds, m, false);
  const PanelBox panel = interaction_panel_layout(s.ds, false).panel;
  int drawn = 0;
  for (float x = panel.x2 + 2.0F; x < 0.87F * w; x += 1.0F)
    for (float y = 0.8F * w; y < 0.99F * w; y += 1.0F) drawn += s.at(x, y) != 0;
  EXPECT_EQ(drawn, 0);
}

// The two-member run with load-contour sections: pile section 1, pier
// section 2 (frame property 2), the reduced pile section 3.
struct ModeRun {
  Screen s;
  PlotRun run = testing::two_member_run();
  InteractionState st;
  bool continues = false;
  int choice = 12;
  InteractionKind kind = InteractionKind::biaxial;
  std::vector<float> t = table_of(kLevels);
  ModeRun() {
    s.ds.current_load_case = 1;
    s.ds.mode_fresh_entry = true;
    run.axial = CaseCache{2, {-20.0F, -30.0F}};  // the frame member, then the pile element
    run.no_axial_data = false;
    run.no_interaction_data = false;
    auto& h = run.header;
    h.sli_pile_sections = 1;
    h.sli_pier_sections = 1;
    h.sli_flag = 1;
    h.sli_curves = kRows;
    h.sli_points = 13;
    run.section_kinds = {1, 1, 1};
    for (int k = 0; k < 3; ++k) {
      run.work.interaction_curves.insert(run.work.interaction_curves.end(), t.begin(), t.end());
      run.work.interaction_sections.first.push_back(150.0F);
      run.work.interaction_sections.curve_counts.push_back(3);
      for (auto& f : run.work.interaction_sections.further) f.push_back(0.0F);
    }
    const VmdRecord v = vmd({{6, -10}, {7, 5}, {8, 5}, {9, -5}, {12, 0.5F}, {13, 0.5F}, {14, -30}, {15, -30}});
    testing::attach_member_forces(run, testing::scratch_file("interact.VMD"), v, v);
  }
  // As the main loop takes a pass.
  void enter() {
    const InteractionPassEnd end = run_interaction_mode(s.g, s.ds, run, st, kind);
    continues = end.continues;
    if (end.to_main_menu) choice = 0;
    kind = end.next_kind;
  }
  void click_box(int k) {
    const PanelBox b = interaction_panel_layout(s.ds, kind == InteractionKind::uniaxial).boxes[static_cast<std::size_t>(k - 1)];
    testing::click(s, 0.5F * (b.x1 + b.x2), 0.5F * (b.y1 + b.y2));
  }
  bool panel_said(const std::string& line) const {
    for (const auto& e : s.texts())
      if (e.text.find(line) != std::string::npos) return true;
    return false;
  }
};

TEST(InteractionMode, PartialFixityYesPlotsTheReducedSectionThenMenu) {
  ModeRun t;
  const float w = t.s.ds.world_height;
  testing::click(t.s, 300, 200);  // the top pile element
  t.click_box(2);                 // BI-Axial CAP.
  t.s.p.push_answer(platform::MessageAnswer::yes);
  t.click_box(4);  // MENU
  t.enter();
  EXPECT_FALSE(t.continues);
  EXPECT_EQ(t.choice, 0);
  bool asked = false;
  for (const auto& e : t.s.p.log()) asked = asked || (e.kind == platform::LogKind::message_box && e.caption == "Partial Fixity");
  EXPECT_TRUE(asked);
  // Pile element 1 shows as 2 (after the frame member); section 1 + 1 + 1.
  ASSERT_EQ(texts_at(t.s, 0.357F * w).size(), 1U);
  EXPECT_EQ(texts_at(t.s, 0.357F * w)[0].text, "     3");
  EXPECT_EQ(texts_at(t.s, 0.294F * w)[0].text, "     2");
  EXPECT_TRUE(t.panel_said("LOAD CONTOUR @ Pu = "));
  // The axial force of the pile element from the axial file.
  EXPECT_TRUE(t.panel_said("-0.3000E+02"));
}

TEST(InteractionMode, UniaxialMenuGoesBackToTheBiaxialPanel) {
  ModeRun t;
  t.click_box(3);  // UNI-Axail CAP.
  t.enter();
  EXPECT_EQ(t.kind, InteractionKind::uniaxial);
  EXPECT_TRUE(t.continues);
  t.s.p.clear_log();
  t.click_box(6);  // MENU of the uni-axial panel
  t.enter();
  EXPECT_EQ(t.kind, InteractionKind::biaxial);
  EXPECT_TRUE(t.continues);
  EXPECT_EQ(t.choice, 12);
  EXPECT_TRUE(t.panel_said("Uni-Axial Plot"));
}

TEST(InteractionMode, SelectAnotherForgetsThePlotAndGoesOn) {
  ModeRun t;
  testing::click(t.s, 300, 400);  // the frame member
  t.click_box(2);                 // BI-Axial CAP.
  t.click_box(1);                 // SELECT ANOTHER
  t.enter();
  EXPECT_TRUE(t.panel_said("LOAD CONTOUR @ Pu = "));
  EXPECT_TRUE(t.continues);
  EXPECT_EQ(t.choice, 12);
  EXPECT_EQ(t.kind, InteractionKind::biaxial);
  EXPECT_EQ(t.st.picked, 0);
  EXPECT_FALSE(t.st.plot_requested);
}

TEST(InteractionMode, RefusalsShowTheirPanels) {
  struct Case {
    const char* what;
    void (*setup)(ModeRun&);
    float pick_y;
    const char* line;
  };
  const Case cases[] = {
      {"connector beam", [](ModeRun& t) { t.run.work.elements[0].kind = ElementKind::connector; }, 400,
       "SORRY! INTERACTION DIAGRAM FOR CONNECTOR BEAMS"},
      {"linear piles", [](ModeRun& t) { t.run.header.sli_pile_sections = 0; }, 200,
       "INTERACTION DIAGRAM FOR PILE ELEMENTS"},
      {"linear pier", [](ModeRun& t) { t.run.header.sli_pier_sections = 0; }, 400,
       "INTERACTION DIAGRAM FOR STRUCTURE ELEMENTS"},
      {"no member forces", [](ModeRun& t) { t.run.member_forces.reset(); }, 400,
       "SORRY! THE MEMBER FORCES OF THIS ELEMENT"},
      {"cut load-contour file",
       [](ModeRun& t) {
         t.run.no_interaction_data = true;
         t.run.names.directory = testing::scratch_file("").string();
         t.run.names.base_name = "cut";
         std::ofstream(testing::scratch_file("cut.SLI"), std::ios::binary) << "short";
       },
       200, "SORRY! THE LOAD CONTOUR FILE (SLI) CAN NOT BE READ"},
      {"no load-contour file", [](ModeRun& t) { t.run.no_interaction_data = true; }, 200,
       "INTERACTION DIAGRAM FOR PILE ELEMENTS"},
      {"section out of range", [](ModeRun& t) { t.run.work.elements[0].slots[3] = 9; }, 400,
       "SORRY! CROSS SECTION # 9 "},
      {"a linear pile segment among nonlinear ones: no section",
       [](ModeRun& t) { std::fill(t.run.work.pile_segments.begin(), t.run.work.pile_segments.end(), 0); }, 200,
       "SORRY! THIS ELEMENT HAS NO CROSS SECTION"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ModeRun t;
    c.setup(t);
    testing::click(t.s, 300, c.pick_y);
    t.click_box(2);
    t.enter();
    EXPECT_TRUE(t.continues);
    EXPECT_EQ(t.st.picked, 0);
    EXPECT_TRUE(t.panel_said(c.line));
    EXPECT_FALSE(t.panel_said("LOAD CONTOUR @ Pu = "));
  }
}

TEST(InteractionMode, WithoutAxialForcesItSaysSo) {
  ModeRun t;
  t.run.axial.reset();
  t.run.no_axial_data = true;
  t.enter();
  EXPECT_TRUE(t.panel_said("AXIAL STRESS CAN NOT BE PLOTTED"));
  EXPECT_FALSE(t.continues);
}

}  // namespace
}  // namespace zandor::post
