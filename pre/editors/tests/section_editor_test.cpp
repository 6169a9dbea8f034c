// The cross-section forms and the pile section menu: the standard
// prestressed square and its defaults, refusals (with the mends for bars on
// a face, counts of groups and layers, confinement without layers, voids and
// partial fixity), the sub-element suggestion, and a whole menu session
// that stores the set.
#include "zandor/pre_editors/section_editor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "curve_fixture.h"
#include "zandor/pre_editors/reinforcement_sketch.h"

namespace zandor::pre_editors {
namespace {

using testing::fill_form;
using testing::times_shown;
using testing::traced;

// Choice 1 is Standard and choice 2 Non-Standard in the reinforcement picker.
const std::string reinforcement_options[] = {"Standard    ", "Non-Standard"};
const std::string sketch_labels = "";

class Section : public testing::CurveScreen {
 protected:
  // The editor works on p_copy_ with the fixture's units, segment and free length, so every test
  // reads its results from p_copy_.
  SectionEdit edit() { return SectionEdit{g_, p_copy_, units_, segment_, free_, 1, false}; }
  // Box 1 of the four-box sketch menu closes the sketch.
  void sketch_done() { script_.menu_box(1, 4); }
  void choose(int k, std::span<const std::string> options) { script_.option(k, options); }

  pre_model::PropertyValues p_copy_;
  UnitsOption units_ = UnitsOption::kips_inches;
  int segment_ = 1;
  // The free length that a first segment's length has to exceed.
  float free_ = 0.0f;
};

TEST_F(Section, StandardThirtyInchSquareTakesTheInchDefaults) {
  struct Case {
    const char* what;
    float fc, modulus;
  };
  // Each start holds values that are not inch-sized: zeros, a metre-sized f'c, or a modulus sized
  // for metres or millimetres. All of them end as the inch defaults.
  const Case cases[] = {
      {"from zeros", 0.0f, 0.0f},
      {"from metre values", 41370.0f, 0.0f},
      {"from the older metre modulus", 0.0f, 199.95f},
      {"from the millimetre modulus", 0.0f, 196.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    p_.clear_log();
    p_copy_ = {};
    p_copy_.ktype = 2;
    p_copy_.width = 24.0f;
    p_copy_.concrete[0] = c.fc;
    p_copy_.steel[1][1] = c.modulus;
    choose(1, reinforcement_options);
    // Option 6 of the standard list replaces the starting width of 24 with 30.
    choose(6, standard_prestressed_section(UnitsOption::kips_inches).options);
    sketch_done();
    SectionEdit e = edit();
    reinforcement_choice(e);
    EXPECT_EQ(p_.script_left(), 0u);
    EXPECT_EQ(p_copy_.width, 30.0f);
    EXPECT_EQ(p_copy_.istnopt, 1);
    EXPECT_EQ(p_copy_.concrete[0], 6.0f);
    EXPECT_EQ(p_copy_.concrete[1], 4415.0f);
    EXPECT_EQ(p_copy_.steel[0][1], 270.0f);
    EXPECT_EQ(p_copy_.steel[1][1], 28500.0f);
    EXPECT_EQ(p_copy_.bar_groups[0].prestress, 145.0f);
    EXPECT_EQ(p_copy_.bar_group_count, 0) << "the strands are not stored";
    const auto sketch = traced(p_, "section sketch");
    ASSERT_EQ(sketch.size(), 1u);
    EXPECT_NE(sketch[0].find("standard reinforcement"), std::string::npos);
  }
}

// In metre units the option's text ".760 M" is read as the width, and values
// left from inch units take the metre defaults.
TEST_F(Section, StandardSquareInMetreUnits) {
  // Starting from inch-sized values, every material takes its metre default, and the sketch
  // reports a cover of 0.089.
  units_ = UnitsOption::metric_m_kn;
  p_copy_.ktype = 2;
  p_copy_.width = 0.5f;
  p_copy_.concrete = {6.0f, 4415.0f};
  p_copy_.steel[1][1] = 28500.0f;
  choose(1, reinforcement_options);
  choose(6, standard_prestressed_section(UnitsOption::metric_m_kn).options);
  sketch_done();
  SectionEdit e = edit();
  reinforcement_choice(e);
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_FLOAT_EQ(p_copy_.width, 0.76f);
  EXPECT_EQ(p_copy_.concrete[0], 41370.0f);
  EXPECT_EQ(p_copy_.concrete[1], 30441424.0f);
  EXPECT_EQ(p_copy_.steel[0][1], 1861650.0f);
  EXPECT_EQ(p_copy_.steel[1][1], 196507504.0f);
  EXPECT_EQ(p_copy_.bar_groups[0].prestress, 999775.0f);
  EXPECT_NE(traced(p_, "section sketch").front().find(" Cover =     0.8900E-01"), std::string::npos)
      << traced(p_, "section sketch").front();
}

// 8 and 5000 are already inch-sized, so the standard choice leaves them as they are.
TEST_F(Section, AModelsOwnValuesAreKeptByTheStandardChoice) {
  p_copy_.ktype = 2;
  p_copy_.width = 30.0f;
  p_copy_.concrete = {8.0f, 5000.0f};
  choose(1, reinforcement_options);
  choose(6, standard_prestressed_section(UnitsOption::kips_inches).options);
  sketch_done();
  SectionEdit e = edit();
  reinforcement_choice(e);
  EXPECT_EQ(p_copy_.concrete[0], 8.0f);
  EXPECT_EQ(p_copy_.concrete[1], 5000.0f);
}

// n strands a side on the ring at the cover: a = w/2 - c, s = 2a/(n - 1).
TEST_F(Section, StandardStrandsLieOnTheRingAtTheCover) {
  struct Case {
    float width;
    int n;
    float area;
  };
  for (const Case& c : {Case{30.0f, 8, 0.167f}, Case{12.0f, 3, 0.115f}}) {
    SCOPED_TRACE(c.width);
    const std::vector<SketchBar> bars = rect_section_bars({}, true, c.width, UnitsOption::kips_inches);
    ASSERT_EQ(bars.size(), static_cast<std::size_t>(4 * c.n - 4));
    // With the cover of 3.5, the 30 in square gives a = 11.5 and s = 23 / 7, about 3.29, for 28
    // strands; the 12 in square gives a = 2.5 and s = 2.5, for 8 strands.
    const double a = 0.5 * c.width - 3.5, s = 2.0 * a / (c.n - 1);
    int on_grid = 0;
    for (const SketchBar& b : bars) {
      EXPECT_EQ(b.area, c.area);
      // A strand is on the ring when either coordinate is at plus or minus a, and on the grid when
      // both are whole steps of s from -a; every strand must pass both tests.
      const bool ring = std::abs(std::abs(b.c2) - a) < 1e-5 || std::abs(std::abs(b.c3) - a) < 1e-5;
      const double k2 = (b.c2 + a) / s, k3 = (b.c3 + a) / s;
      on_grid += ring && std::abs(k2 - std::round(k2)) < 1e-5 && std::abs(k3 - std::round(k3)) < 1e-5;
    }
    EXPECT_EQ(on_grid, 4 * c.n - 4);
    // Four groups: n strands in each row (3 = -a, +a), n - 2 on each side
    // between them (2 = -a, +a).
    std::array<int, 5> in_group{};
    for (const SketchBar& b : bars) {
      ASSERT_GE(b.group, 1);
      ASSERT_LE(b.group, 4);
      // Index 0 is never used, so the expected array starts with 0.
      ++in_group[static_cast<std::size_t>(b.group)];
      const double along = b.group <= 2 ? b.c3 : b.c2;
      // Odd groups lie at -a and even ones at +a. Groups 1 and 2 are fixed in c3 and groups 3 and
      // 4 in c2, so for 30 in they hold 8, 8, 6 and 6 strands.
      EXPECT_NEAR(along, b.group % 2 == 1 ? -a : a, 1e-5) << "group " << b.group;
    }
    EXPECT_EQ(in_group, (std::array<int, 5>{0, c.n, c.n, c.n - 2, c.n - 2}));
  }
}

// The 12 in square's eight strands are drawn: a bar circle starts at its
// centre plus the radius sqrt(0.115 / pi) on the local 2 axis.
TEST_F(Section, TheTwelveInchSketchDrawsCirclesAtTheCornersAndMidFaces) {
  // The bare 12 in standard square, drawn with type code 1 (a column) and with group labels.
  sketch_rect_section(g_, {}, true, 12.0f, 0.0f, UnitsOption::kips_inches, 1, 0.0f, BarLabel::group);
  const SketchArea a = sketch_area(g_);
  // The square fits the area's pixels: whichever of its width and height in
  // pixels is smaller holds the 12.
  const float across = (a.x2 - a.x1) * pixels_per_x(), up = (a.top - a.bottom) * pixels_per_y();
  const float pixels_per_inch = std::min(across, up) / 12.0f;
  const int cx = toolkit::world_to_device_x(g_, 0.5f * (a.x1 + a.x2));
  const int cy = toolkit::world_to_device_y(g_, 0.5f * (a.top + a.bottom));
  // The bar circle's radius comes from its area: sqrt(0.115 / pi) is about 0.191 in, scaled to
  // pixels.
  const float r = std::sqrt(0.115f / 3.1415901f) * pixels_per_inch;
  const int ink = index_of(g_.roles.drawing2);
  // With a = 2.5 the strands sit on the eight points of -2.5, 0 and 2.5 other than the centre,
  // whose search box must stay empty (x2 below x1).
  for (float c2 : {-2.5f, 0.0f, 2.5f})
    for (float c3 : {-2.5f, 0.0f, 2.5f}) {
      SCOPED_TRACE(::testing::Message() << c2 << " " << c3);
      const bool strand = !(c2 == 0.0f && c3 == 0.0f);
      const int sx = cx + static_cast<int>(std::lround(c2 * pixels_per_inch));
      // Device y grows downward, so the local 3 offset is subtracted.
      const int sy = cy - static_cast<int>(std::lround(c3 * pixels_per_inch));
      // Three pixels of margin past the radius keep the whole circle inside the search box, and
      // the box's width is then compared with the diameter.
      const int reach = static_cast<int>(r) + 3;
      const auto box = pixel_box(ink, sx - reach, sy - reach, sx + reach, sy + reach);
      EXPECT_EQ(box.x2 >= box.x1, strand);
      if (!strand) continue;
      EXPECT_NEAR(box.width(), 2.0f * r, 2.0f);
      EXPECT_NEAR(box.height(), box.width(), 1.0f) << "a circle, not an ellipse";
    }
  // The section's outline is square on the pixels too.
  const int half = static_cast<int>(6.0f * pixels_per_inch) + 3;
  const auto outline = pixel_box(index_of(g_.roles.dialog_outline), cx - half, cy - half, cx + half, cy + half);
  EXPECT_NEAR(outline.width(), 12.0f * pixels_per_inch, 2.0f);
  EXPECT_NEAR(outline.height(), outline.width(), 1.0f);
}

TEST_F(Section, FormsNameTheUnitsOfTheModel) {
  struct Case {
    int units;
    const char* length;
    const char* stress;
  };
  // Units 0, 1 and 2 are inch, metre and millimetre; each field's label names its length or stress
  // unit.
  for (const Case& c : {Case{0, "in", "ksi"}, Case{1, "m", "kN/m2"}, Case{2, "mm", "kN/mm2"}}) {
    SCOPED_TRACE(c.units);
    p_.clear_log();
    p_copy_ = {};
    units_ = UnitsOption{c.units};
    fill_form(script_, 5, {{1, "30"}, {2, "12"}});
    SectionEdit e = edit();
    pile_rect_dimensions(e);
    const auto pages = traced(p_, "value_form page");
    ASSERT_EQ(pages.size(), 1u);
    // The page shows the values held before typing, hence the 0.
    EXPECT_NE(pages[0].find(std::string("Segment Pile Length XPL = 0 ") + c.length), std::string::npos) << pages[0];
    EXPECT_NE(pages[0].find(std::string("Prestress (if std sec.) = 0 ") + c.stress), std::string::npos) << pages[0];
  }
  units_ = UnitsOption::kips_inches;
}

TEST_F(Section, SketchesShowTheGlobalAndLocalAxes) {
  // Columns and round sections see global X across; beam-like and extra
  // members see Z, with the note that the pier cap's top lies that way.
  struct Case {
    const char* what;
    int type_code;  // 0: the round sketch
    const char* across;
    bool cap_note;
  };
  const Case cases[] = {{"round section", 0, "X", false},
                        {"column", 1, "X", false},
                        {"beam", 2, "Z", true},
                        {"extra member", 3, "Z", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    p_.clear_log();
    if (c.type_code == 0)
      sketch_round_section(g_, {}, 24.0f, 0.0f, 0.0f, BarLabel::group);
    else
      sketch_rect_section(g_, {}, false, 24.0f, 12.0f, UnitsOption::kips_inches, c.type_code, 0.0f, BarLabel::group);
    std::vector<std::string> texts;
    for (const auto& e : p_.log())
      if (e.kind == platform::LogKind::text) texts.push_back(e.text);
    // Each label must appear exactly once as a whole text, not just inside another text.
    auto shown = [&texts](const char* t) { return std::count(texts.begin(), texts.end(), std::string(t)); };
    EXPECT_EQ(shown("Global"), 1);
    EXPECT_EQ(shown("Local"), 1);
    EXPECT_EQ(shown(c.across), 1);
    EXPECT_EQ(shown("2"), 1);
    EXPECT_EQ(shown("3"), 1);
    EXPECT_EQ(shown("<-- Pier Cap Top"), c.cap_note ? 1 : 0);
  }
}

TEST_F(Section, ARoundSectionAndItsBarsAreRoundOnThePixels) {
  // A 24 diameter with one layer of 8 bars on a 16 diameter.
  const pre_model::BarGroup layers[] = {{0.79f, 16.0f, 0, 0, 0, 8}};
  // Diameter 24 with no void; the layer's diameter of 16 puts its bars at radius 8.
  sketch_round_section(g_, layers, 24.0f, 0.0f, 0.0f, BarLabel::group);
  const SketchArea a = sketch_area(g_);
  const float across = (a.x2 - a.x1) * pixels_per_x(), up = (a.top - a.bottom) * pixels_per_y();
  const float pixels_per_inch = std::min(across, up) / 24.0f;
  const int cx = toolkit::world_to_device_x(g_, 0.5f * (a.x1 + a.x2));
  const int cy = toolkit::world_to_device_y(g_, 0.5f * (a.top + a.bottom));
  // A half side of 13 in leaves 1 in of margin around the 12 in radius.
  const int half = static_cast<int>(13.0f * pixels_per_inch);
  const auto section = pixel_box(index_of(g_.roles.dialog_outline), cx - half, cy - half, cx + half, cy + half);
  EXPECT_NEAR(section.width(), 24.0f * pixels_per_inch, 2.0f);
  EXPECT_NEAR(section.height(), section.width(), 1.0f) << "a circle, not an ellipse";
  // The bar on the local 2 axis (8 bars at 45 degrees start there).
  const float r = std::sqrt(0.79f / 3.1415901f) * pixels_per_inch;
  const int bx = cx + static_cast<int>(std::lround(8.0f * pixels_per_inch));
  const int reach = static_cast<int>(r) + 3;
  const auto bar = pixel_box(index_of(g_.roles.drawing2), bx - reach, cy - reach, bx + reach, cy + reach);
  ASSERT_GE(bar.x2, bar.x1);
  EXPECT_NEAR(bar.height(), bar.width(), 1.0f);
  // And the one on the local 3 axis lies as far up as the first lies across.
  const int by = cy - static_cast<int>(std::lround(8.0f * pixels_per_inch));
  const auto top_bar = pixel_box(index_of(g_.roles.drawing2), cx - reach, by - reach, cx + reach, by + reach);
  ASSERT_GE(top_bar.x2, top_bar.x1);
  EXPECT_NEAR(0.5f * (top_bar.y1 + top_bar.y2), static_cast<float>(by), 1.5f);
}

TEST_F(Section, AGroupSpreadsFromItsFirstBarToTheMirrorImage) {
  // In order: the area, the first bar's c2 and c3, a 0, the local axis the group spreads along (2
  // or 3), and the count. This gives 5 bars from -10 to 10 in steps of 5 at c3 = 4, and 4 bars
  // from -9 to 9 in steps of 6 at c2 = 6.
  pre_model::BarGroup along2{1.0f, -10.0f, 4.0f, 0.0f, 2.0f, 5};
  pre_model::BarGroup along3{0.5f, 6.0f, -9.0f, 0.0f, 3.0f, 4};
  const pre_model::BarGroup groups[] = {along2, along3};
  const std::vector<SketchBar> bars = rect_section_bars(groups, false, 24.0f, UnitsOption::kips_inches);
  // 5 + 4 bars, the first group's before the second's.
  ASSERT_EQ(bars.size(), 9u);
  std::vector<float> c2, c3;
  for (int i = 0; i < 5; ++i) {
    c2.push_back(bars[static_cast<std::size_t>(i)].c2);
    EXPECT_EQ(bars[static_cast<std::size_t>(i)].c3, 4.0f);
  }
  std::sort(c2.begin(), c2.end());
  EXPECT_EQ(c2, (std::vector<float>{-10, -5, 0, 5, 10}));
  for (int i = 5; i < 9; ++i) {
    c3.push_back(bars[static_cast<std::size_t>(i)].c3);
    EXPECT_EQ(bars[static_cast<std::size_t>(i)].c2, 6.0f);
    EXPECT_EQ(bars[static_cast<std::size_t>(i)].group, 2);
  }
  std::sort(c3.begin(), c3.end());
  EXPECT_EQ(c3, (std::vector<float>{-9, -3, 3, 9}));
}

// Round layers as the analysis takes them: 1, 5 and 8 bars become 4, 8 and
// 8, sharing the layer's steel; four bars sit at 45 degrees, others from 0.
TEST_F(Section, RoundLayersAreDrawnAsTheAnalysisPlacesThem) {
  const pre_model::BarGroup layers[] = {{1.0f, 10.0f, 0, 0, 0, 1}, {1.0f, 20.0f, 0, 0, 0, 5},
                                        {0.79f, 16.0f, 0, 0, 0, 8}, {0.79f, 12.0f, 0, 0, 0, 0}};
  // The first layer's single bar of 1.0 becomes 4 bars of 0.25. The second layer's 5 bars of 1.0
  // become 8 bars of 5 / 8. The layer of 0 bars adds none, giving 4 + 8 + 8 = 20.
  const std::vector<SketchBar> bars = round_section_bars(layers);
  ASSERT_EQ(bars.size(), 20u);
  // A bar at 45 degrees on radius 5 has both coordinates equal to 5 / sqrt(2), about 3.536.
  const double h = 5.0 / std::sqrt(2.0);
  EXPECT_NEAR(std::abs(bars[0].c2), h, 1e-5);
  EXPECT_NEAR(std::abs(bars[0].c3), h, 1e-5);
  EXPECT_FLOAT_EQ(bars[0].area, 0.25f);
  EXPECT_FLOAT_EQ(bars[4].area, 5.0f / 8.0f);
  for (std::size_t i = 4; i < 20; ++i) {
    // Bars 4 to 11 are the second layer on radius 10; bars 12 to 19 are the third on radius 8.
    const double radius = i < 12 ? 10.0 : 8.0;
    EXPECT_NEAR(std::hypot(bars[i].c2, bars[i].c3), radius, 1e-4);
    const double angle = std::atan2(bars[i].c3, bars[i].c2) * 180.0 / std::acos(-1.0);
    EXPECT_NEAR(std::remainder(angle, 45.0), 0.0, 1e-3) << i;
  }
}

TEST_F(Section, LabelsSwitchBetweenGroupsAndAreas) {
  p_copy_.ktype = 2;
  p_copy_.width = 24.0f;
  const pre_model::BarGroup groups[] = {{0.79f, -10.0f, 0.0f, 0.0f, 2.0f, 2}};
  // Box 4 switches the labels to areas and box 3 back to groups, each redrawing the sketch, so
  // three sketches appear before box 1 ends the menu.
  script_.menu_box(4, 4);
  script_.menu_box(3, 4);
  sketch_done();
  SectionEdit e = edit();
  rect_section_reinforcement_menu(e, groups, false);
  const auto s = traced(p_, "section sketch");
  ASSERT_EQ(s.size(), 3u);
  EXPECT_NE(s[0].find("\n 1 at"), std::string::npos);
  EXPECT_NE(s[1].find("\n 0.7900     at"), std::string::npos) << s[1];
  EXPECT_NE(s[2].find("\n 1 at"), std::string::npos);
}

struct Refusal {  // one refusal: its set-up and script, the form, the message and the result
  const char* what;
  std::function<void()> arrange;  // the copy and the script
  std::function<void(SectionEdit&)> run;
  const char* message;
  std::function<void(const pre_model::PropertyValues&)> check;
};

TEST_F(Section, RefusalsAskAgain) {
  const std::vector<Refusal> cases = {
      {"21 groups", [this] {
         // Depth 12 with 21 groups is refused. 0 groups is then taken only because field 2 is 1,
         // which sets hpi; the case of 0 alone below is refused.
         p_copy_.depth = 12.0f;
         fill_form(script_, 2, {{1, "21"}});
         dismiss();
         fill_form(script_, 2, {{1, "0"}, {2, "1"}});
         sketch_done();
       },
       [](SectionEdit& e) { reinforcement_choice(e); }, "Number of Bar Groups\nmust be between 1 and 20",
       [](const pre_model::PropertyValues& p) {
         EXPECT_EQ(p.bar_group_count, 0);
         EXPECT_EQ(p.hpi, 1);
         EXPECT_EQ(p.istnopt, 2);
       }},
      {"-1 groups", [this] {
         p_copy_.depth = 12.0f;
         fill_form(script_, 2, {{1, "-1"}});
         dismiss();
         fill_form(script_, 2, {{1, "1"}});
         // The six-field group form is accepted as proposed, giving one group.
         fill_form(script_, 6, {});
         sketch_done();
       },
       [](SectionEdit& e) { reinforcement_choice(e); }, "Number of Bar Groups\nmust be between 1 and 20",
       [](const pre_model::PropertyValues& p) { EXPECT_EQ(p.bar_group_count, 1); }},
      {"0 groups without an H-section", [this] {
         p_copy_.depth = 12.0f;
         fill_form(script_, 2, {{1, "0"}});
         dismiss();
         fill_form(script_, 2, {{1, "1"}});
         fill_form(script_, 6, {});
         sketch_done();
       },
       [](SectionEdit& e) { reinforcement_choice(e); }, "Number of Bar Groups\nmust be between 1 and 20",
       [](const pre_model::PropertyValues& p) { EXPECT_EQ(p.bar_group_count, 1); }},
      {"a bar on the face of a 24 x 24 section", [this] {
         p_copy_.width = 24.0f;
         // Half of 24 is 12, so a bar at c2 = 12 lies on the face and is refused; 11.9 lies
         // inside.
         fill_form(script_, 6, {{2, "12"}});
         dismiss();
         fill_form(script_, 6, {{2, "11.9"}});
         sketch_done();
       },
       [](SectionEdit& e) { bar_groups_form(e, 1); }, "Steel is outside of\nsection in 2 direction",
       [](const pre_model::PropertyValues& p) {
         EXPECT_FLOAT_EQ(p.bar_groups[0].coord2, 11.9f);
         EXPECT_EQ(p.bar_groups[0].steel_type, 3.0f) << "an unset direction is shown, and kept, as 3";
       }},
      {"confinement 3", [this] {
         p_copy_.width = 24.0f;
         // Confinement 3 is none of 0, 1 and 2. The form is then accepted unchanged with the field
         // reset, and one layer of 8 bars of 0.79 on a diameter of 20 is given.
         fill_form(script_, 5, {{1, "1"}, {5, "3"}});
         dismiss();
         fill_form(script_, 5, {});
         fill_form(script_, 4, {{1, "8"}, {3, "20"}, {4, "0.79"}});
         sketch_done();
       },
       [](SectionEdit& e) { bar_layer_options(e); }, "Confinement Value must be either\n0=none, 1=Spiral, 2=Shell",
       [](const pre_model::PropertyValues& p) {
         EXPECT_EQ(p.icon, 0) << "the field was reset to 0";
         EXPECT_EQ(p.bar_group_count, 1);
       }},
      {"21 layers over a stored 5", [this] {
         p_copy_.width = 24.0f;
         p_copy_.bar_group_count = 5;
         // 21 is refused even with 5 stored, and 0 then clears the count.
         fill_form(script_, 5, {{1, "21"}});
         dismiss();
         fill_form(script_, 5, {{1, "0"}});
         sketch_done();
       },
       [](SectionEdit& e) { bar_layer_options(e); }, "Number of Bar Layers\nmust be between 1 and 20",
       [](const pre_model::PropertyValues& p) { EXPECT_EQ(p.bar_group_count, 0); }},
      {"confinement without layers", [this] {
         p_copy_.width = 24.0f;
         // Confinement with no layers is refused, and setting it back to 0 is accepted.
         fill_form(script_, 5, {{4, "1"}, {5, "1"}});
         dismiss();
         fill_form(script_, 5, {{5, "0"}});
         sketch_done();
       },
       [](SectionEdit& e) { bar_layer_options(e); },
       "Confinement option chosen but no Bar Layers\nNumber of Bar Layers MUST be > 0",
       [](const pre_model::PropertyValues& p) { EXPECT_EQ(p.icon, 0); }},
      {"confinement with a layer of no diameter", [this] {
         p_copy_.width = 24.0f;
         fill_form(script_, 5, {{1, "1"}, {4, "1"}, {5, "1"}});
         // The layer form leaves its diameter blank and is refused. A diameter of 20 is then
         // given, followed by the spiral's yield of 60, pitch of 3 and bar of 0.5.
         fill_form(script_, 4, {{1, "8"}, {4, "0.79"}});
         dismiss();
         fill_form(script_, 4, {{3, "20"}});
         fill_form(script_, 3, {{1, "60"}, {2, "3"}, {3, "0.5"}});
         sketch_done();
       },
       [](SectionEdit& e) { bar_layer_options(e); },
       "Confinement option chosen but no Bar Layer\nLayer Diameter MUST be > 0",
       [](const pre_model::PropertyValues& p) {
         EXPECT_EQ(p.icon, 1);
         EXPECT_EQ(p.bar_groups[0].coord2, 20.0f);
         EXPECT_EQ(p.confinement_spacing, 3.0f);
       }},
      {"void 8 in a diameter of 8", [this] {
         // Length 30, diameter 8, void 8: an equal void is refused, because the void must be
         // strictly smaller.
         fill_form(script_, 3, {{1, "30"}, {2, "8"}, {3, "8"}});
         dismiss();
         fill_form(script_, 3, {{3, "4"}});
       },
       [](SectionEdit& e) { pile_round_dimensions(e); }, "Diameter of Void must\nless than Diameter of pile",
       [](const pre_model::PropertyValues& p) { EXPECT_EQ(p.void_diameter, 4.0f); }},
      {"a round void of -4", [this] {
         // A negative void gets the general message, not the one about the diameter.
         fill_form(script_, 3, {{1, "30"}, {2, "24"}, {3, "-4"}});
         dismiss();
         fill_form(script_, 3, {{3, "4"}});
       },
       [](SectionEdit& e) { pile_round_dimensions(e); }, "Properties MUST be greater\nthan or equal to zero",
       [](const pre_model::PropertyValues& p) { EXPECT_EQ(p.void_diameter, 4.0f); }},
      {"void 16 in a 24 x 12 rectangle", [this] {
         fill_form(script_, 5, {{1, "30"}, {2, "24"}, {3, "12"}, {4, "16"}});
         dismiss();
         fill_form(script_, 5, {{4, "10"}});
       },
       [](SectionEdit& e) { pile_rect_dimensions(e); }, "Diameter of Void must\nless than Width of pile",
       [](const pre_model::PropertyValues& p) { EXPECT_EQ(p.void_diameter, 10.0f); }},
      {"a first segment shorter than the free length", [this] {
         // A free length of 20 refuses a first segment of 15 and takes 25.
         free_ = 20.0f;
         fill_form(script_, 3, {{1, "15"}, {2, "24"}});
         dismiss();
         fill_form(script_, 3, {{1, "25"}});
       },
       [](SectionEdit& e) { pile_round_dimensions(e); }, "Pile Segment Length must be\ngreater than free length",
       [](const pre_model::PropertyValues& p) { EXPECT_EQ(p.length, 25.0f); }},
      // The H's own shape and the shell, each side of each limit, in the run's words.
      {"an H 1e-9 deep", [this] {
         // With a flange thickness of 0.805 the depth must exceed 2 x 0.805 = 1.61. So 1e-9 here
         // and exactly 1.61 in the next case are refused, while 1.611 is taken.
         fill_form(script_, 5, {{1, "2"}, {2, "1e-9"}, {3, "14.885"}, {4, "0.805"}, {5, "0.805"}});
         dismiss();
         fill_form(script_, 5, {{2, "1.611"}});
       },
       [](SectionEdit& e) { hsection_dimensions(e, true); },
       "THE H-PILE DEPTH D MUST EXCEED TWICE THE FLANGE THICKNESS F\nThe input values: D =  0.1000E-08   F =  0.8050E+00",
       [](const pre_model::PropertyValues& p) { EXPECT_FLOAT_EQ(p.h_depth, 1.611f); }},
      {"an H as deep as its two flanges", [this] {
         fill_form(script_, 5, {{1, "2"}, {2, "1.61"}, {3, "14.885"}, {4, "0.805"}, {5, "0.805"}});
         dismiss();
         fill_form(script_, 5, {{2, "14.21"}});
       },
       [](SectionEdit& e) { hsection_dimensions(e, true); }, "THE H-PILE DEPTH D MUST EXCEED TWICE",
       [](const pre_model::PropertyValues& p) { EXPECT_FLOAT_EQ(p.h_depth, 14.21f); }},
      {"an H web wider than its flange, then as wide", [this] {
         // The web may equal the flange width of 14.885 but not exceed it.
         fill_form(script_, 5, {{1, "2"}, {2, "14.21"}, {3, "14.885"}, {4, "15"}, {5, "0.805"}});
         dismiss();
         fill_form(script_, 5, {{4, "14.885"}});
       },
       [](SectionEdit& e) { hsection_dimensions(e, true); },
       "THE H-PILE WEB THICKNESS W MUST NOT EXCEED THE FLANGE WIDTH B",
       [](const pre_model::PropertyValues& p) { EXPECT_FLOAT_EQ(p.h_web_thickness, 14.885f); }},
      {"an H web of 0", [this] {
         // A web of 0 is refused and any positive one is taken, here 1e-3.
         fill_form(script_, 5, {{1, "2"}, {2, "14.21"}, {3, "14.885"}, {4, "0"}, {5, "0.805"}});
         dismiss();
         fill_form(script_, 5, {{4, "1e-3"}});
       },
       [](SectionEdit& e) { hsection_dimensions(e, true); }, "THE H-PILE WEB THICKNESS W MUST BE GREATER THAN 0.0",
       [](const pre_model::PropertyValues& p) { EXPECT_FLOAT_EQ(p.h_web_thickness, 1e-3f); }},
      {"a shell of half the diameter, then below", [this] {
         // D is the loop's width of 24, so a shell of 12 is exactly half and is refused, while
         // 11.99 is taken.
         fill_form(script_, 5, {{3, "12"}});
         dismiss();
         fill_form(script_, 5, {{3, "11.99"}});
         sketch_done();
       },
       [](SectionEdit& e) { bar_layer_options(e); },
       "THE STEEL SHELL THICKNESS H MUST BE ABOVE 0.0 AND BELOW HALF THE DIAMETER\n"
       "The input values: H =  0.1200E+02   D =  0.2400E+02",
       [](const pre_model::PropertyValues& p) { EXPECT_FLOAT_EQ(p.shell_thickness, 11.99f); }},
      {"a shell below 0, then none", [this] {
         // A shell below 0 is refused; 0 means no shell and is taken.
         fill_form(script_, 5, {{3, "-0.5"}});
         dismiss();
         fill_form(script_, 5, {{3, "0"}});
         sketch_done();
       },
       [](SectionEdit& e) { bar_layer_options(e); }, "The input values: H = -0.5000E+00",
       [](const pre_model::PropertyValues& p) { EXPECT_FLOAT_EQ(p.shell_thickness, 0.0f); }},
      {"no shell where the shell confines", [this] {
         // Confinement 2 with a shell of 0 is refused. A shell of 0.25 is taken before the layer
         // and spiral forms.
         fill_form(script_, 5, {{1, "1"}, {5, "2"}});
         dismiss();
         fill_form(script_, 5, {{3, "0.25"}});
         fill_form(script_, 4, {{1, "8"}, {3, "20"}, {4, "0.79"}});
         fill_form(script_, 3, {{1, "60"}, {2, "3"}, {3, "0.5"}});
         sketch_done();
       },
       [](SectionEdit& e) { bar_layer_options(e); }, "The input values: H =  0.0000E+00   D =  0.2400E+02",
       [](const pre_model::PropertyValues& p) {
         EXPECT_FLOAT_EQ(p.shell_thickness, 0.25f);
         EXPECT_EQ(p.icon, 2);
       }},
      {"an included steel without a modulus", [this] {
         // A yield of 60 includes the mild steel, which then needs a positive modulus; only
         // ksteel[0] becomes 1.
         fill_form(script_, 10, {{3, "60"}});
         dismiss();  // the mild steel's modulus
         fill_form(script_, 10, {{4, "29000"}});
         graph_done(false);  // the concrete's curve
         graph_done(false);  // the mild steel's
       },
       [](SectionEdit& e) { standard_materials_form(e); }, "Mild Steel Modulus\nmust be greater than 0.0",
       [](const pre_model::PropertyValues& p) {
         EXPECT_EQ(p.ksteel, (std::array<std::int32_t, 4>{1, 0, 0, 0}));
         EXPECT_EQ(p.steel[1][0], 29000.0f);
       }},
      // A circle of 24 with 8 bars of 0.79 on a circle of 20 and a spiral of
      // 0.5 at 3 of 60 ksi, by hand (Mander et al. 1988): rho_s = 0.785398 /
      // 60 = 0.013090, rho_cc = 6.32 / 314.16 = 0.020117, ke = 0.9375 /
      // 0.979883 = 0.956747, fl = 0.5 ke rho_s 60 = 0.37572 ksi, which holds
      // f'c down to 0.15688 ksi.
      {"a confined circle's f'c below its spiral's range, then 4", [this] {
         p_copy_.ktype = 1;
         p_copy_.matopt = 1;
         p_copy_.icon = 1;
         p_copy_.bar_group_count = 1;
         p_copy_.bar_groups[0] = {.area = 0.79f, .coord2 = 20.0f, .bar_count = 8};
         p_copy_.confinement_yield = 60.0f;
         p_copy_.confinement_spacing = 3.0f;
         p_copy_.confinement_bar_diameter = 0.5f;
         // f'c = 0.15 is below the limit of 0.15688: FL / FPC = 0.37572 / 0.15 = 2.505 exceeds
         // 2.395, while 0.16 gives 2.348 and is taken.
         fill_form(script_, 10, {{1, "0.15"}, {2, "3605"}, {3, "60"}, {4, "29000"}});
         dismiss();
         fill_form(script_, 10, {{1, "0.16"}});
         graph_done(false);  // the cover's curve
         graph_done(false);  // the confined core's
         graph_done(false);  // the mild steel's
       },
       [](SectionEdit& e) { standard_materials_form(e); },
       "THE CONCRETE STRENGTH FPC =  0.1500E+00 IS CONFINED BY A LATERAL PRESSURE FL =  0.3757E+00\n"
       "FL / FPC =  0.2505E+01: THE CONFINED STRENGTH IS GIVEN FOR 0.0 TO  2.395 (MANDER ET AL. 1988)",
       [](const pre_model::PropertyValues& p) { EXPECT_FLOAT_EQ(p.concrete[0], 0.16f); }},
      // The same circle's bars of 165 ksi: their hardening fit ends at
      // 0.18 + 3 ey - (0.04 + 2 ey) 4.125 = -0.01487 with ey = 0.0056897,
      // before hardening starts; 150 ksi rises to 0.00672.
      {"a confined circle's bars of 165 ksi, then 150", [this] {
         p_copy_.ktype = 1;
         p_copy_.matopt = 1;
         p_copy_.icon = 1;
         p_copy_.bar_group_count = 1;
         p_copy_.bar_groups[0] = {.area = 0.79f, .coord2 = 20.0f, .bar_count = 8};
         p_copy_.confinement_yield = 60.0f;
         p_copy_.confinement_spacing = 3.0f;
         p_copy_.confinement_bar_diameter = 0.5f;
         // f'c = 4 lies well inside the spiral's range (0.37572 / 4 is about 0.094), so only the
         // bars' 165 ksi is refused.
         fill_form(script_, 10, {{1, "4"}, {2, "3605"}, {3, "165"}, {4, "29000"}});
         dismiss();
         fill_form(script_, 10, {{3, "150"}});
         graph_done(false);  // the cover's curve
         graph_done(false);  // the confined core's
         graph_done(false);  // the mild steel's
       },
       [](SectionEdit& e) { standard_materials_form(e); },
       "THE MILD STEEL (BARS) OF A CONFINED SECTION HAS NO RISING HARDENING CURVE\n"
       "ITS ULTIMATE STRAIN -0.1487E-01 DOES NOT LIE PAST THE START OF HARDENING  0.5690E-02",
       [](const pre_model::PropertyValues& p) { EXPECT_FLOAT_EQ(p.steel[0][0], 150.0f); }},
      // Turns of a 0.5 bar at a pitch of 0.4 would overlap; at 3 they clear.
      {"a spiral's pitch below its bar's diameter, then 3", [this] {
         p_copy_.ktype = 1;
         p_copy_.icon = 1;
         p_copy_.bar_group_count = 1;
         p_copy_.bar_groups[0] = {.area = 0.79f, .coord2 = 20.0f, .bar_count = 8};
         fill_form(script_, 4, {});  // the layer as it is
         // A pitch of 0.4 with a bar of 0.5 leaves a clear spacing of -0.1 and is refused; a pitch
         // of 3 leaves 2.5.
         fill_form(script_, 3, {{1, "60"}, {2, "0.4"}, {3, "0.5"}});
         dismiss();
         fill_form(script_, 3, {{2, "3"}});
       },
       [](SectionEdit& e) { round_layers_form(e, 1); },
       "THE PITCH OF THE CONFINING STEEL S =  0.4000E+00 IS LESS THAN ITS BAR DIAMETER =  0.5000E+00\n"
       "ITS TURNS WOULD OVERLAP: THE CLEAR SPACING S - D MUST NOT BE NEGATIVE",
       [](const pre_model::PropertyValues& p) {
         EXPECT_FLOAT_EQ(p.confinement_spacing, 3.0f);
         EXPECT_FLOAT_EQ(p.confinement_bar_diameter, 0.5f);
       }},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.what);
    p_.clear_log();
    // Every case starts from an empty set with width 24, ispti 1 and no free length, so cases
    // differ only in what their arrange sets.
    p_copy_ = {};
    p_copy_.width = 24.0f;
    p_copy_.ispti = 1;
    free_ = 0.0f;
    // The script is queued before the form that reads it is run.
    c.arrange();
    SectionEdit e = edit();
    c.run(e);
    EXPECT_EQ(p_.script_left(), 0u);
    // Exactly one message shown means the second entry was taken.
    EXPECT_EQ(times_shown(p_, c.message), 1);
    c.check(p_copy_);
  }
}

TEST_F(Section, FreshFormsProposeValuesTheyAccept) {
  // A fresh set accepted as shown: nothing is refused and the materials are
  // the unit system's standard ones (the section's table), with every steel
  // left out until the user gives its yield.
  struct Case {
    const char* what;
    int units;
    int shape;
    float fc, ec, strand_modulus;
  };
  // The expected standard materials per unit system: inch 6, 4415 and 28500; metre 41370, 30441424
  // and 196507504; millimetre 0.04137, 30.44 and 196.5.
  const Case cases[] = {
      {"inch, square", 0, 2, 6.0f, 4415.0f, 28500.0f},
      {"metre, round", 1, 1, 41370.0f, 30441424.0f, 196507504.0f},
      {"millimetre, square", 2, 2, 0.04137f, 30.44f, 196.5f},
      {"H-pile: no concrete proposed", 0, 3, 0.0f, 0.0f, 28500.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    p_.clear_log();
    p_copy_ = {};
    p_copy_.ktype = c.shape;
    units_ = UnitsOption{c.units};
    fill_form(script_, 10, {});
    // An H-pile gets a notice in place of the concrete's curve.
    if (c.fc == 0.0f)
      dismiss();  // the no-concrete notice
    else
      graph_done(false);  // the concrete's curve
    SectionEdit e = edit();
    standard_materials_form(e);
    EXPECT_EQ(p_.script_left(), 0u);
    EXPECT_FLOAT_EQ(p_copy_.concrete[0], c.fc);
    EXPECT_FLOAT_EQ(p_copy_.concrete[1], c.ec);
    EXPECT_FLOAT_EQ(p_copy_.steel[1][1], c.strand_modulus);
    EXPECT_EQ(p_copy_.ksteel, (std::array<std::int32_t, 4>{0, 0, 0, 0}));
  }
  units_ = UnitsOption::kips_inches;

  p_.clear_log();
  p_copy_ = {};
  p_copy_.width = 24.0f;
  // The five-field layer form, accepted as shown, must not raise the spiral or tied refusal, and
  // ispti stays 1.
  fill_form(script_, 5, {});
  sketch_done();
  SectionEdit e = edit();
  bar_layer_options(e);
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(times_shown(p_, "Spiral/Tied option can only be 1 or 2"), 0);
  EXPECT_EQ(p_copy_.ispti, 1);
}

TEST_F(Section, AnHPileTakesItsLengthAndWidthFromTheHSectionForm) {
  static const std::string shapes[] = {"Square/Rect", "   Round   ", "  H-Pile   "};
  p_copy_.ktype = 1;
  p_copy_.length = 10.0f;
  p_copy_.h_designation = 53.0f;
  choose(3, shapes);
  // Field 1 of 2.4 is stored as orientation 2, the depth of 13.6 becomes the width, field 6 gives
  // the length, and the old designation is cleared.
  fill_form(script_, 6, {{1, "2.4"}, {2, "13.6"}, {3, "14.6"}, {4, "0.44"}, {5, "0.505"}, {6, "30"}});
  SectionEdit e = edit();
  choose_pile_shape(e);
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(p_copy_.ktype, 3);
  EXPECT_EQ(p_copy_.h_orientation, 2);
  EXPECT_EQ(p_copy_.length, 30.0f);
  EXPECT_EQ(p_copy_.width, 13.6f) << "the depth of section";
  EXPECT_EQ(p_copy_.h_designation, 0.0f);
  // A structure member's form has no length field.
  p_.clear_log();
  fill_form(script_, 5, {{2, "12"}});
  hsection_dimensions(e, true);
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(p_copy_.length, 30.0f);
}

class PileMenu : public Section {
 protected:
  // Sets the cap and ground elevations, the pile length and a starting count of 5 sub-elements;
  // the tests place the ground the free length below a cap at 0.
  void pile(float cap, float ground, float length) {
    pre_model::PreModel& m = model();
    m.pile.cap_elevation = cap;
    m.control.ground_elevation = ground;
    m.pile.total_length = length;
    m.grid.pile_s = 5;
  }
};

// The suggestion: free / ((length - free) / 15), at least 5.
TEST_F(PileMenu, SubElementsAreSuggestedFromTheEmbeddedElementLength) {
  struct Case {
    float free, length;
    const char* suggestion;
  };
  // 20 / ((80 - 20) / 15) = 5 and 40 / (60 / 15) = 10; 5 / (95 / 15) is about 0.79, which is
  // raised to 5. Each suggestion is shown right-aligned in five columns.
  for (const Case& c : {Case{20, 80, "    5"}, Case{40, 100, "   10"}, Case{5, 100, "    5"}}) {
    SCOPED_TRACE(c.length);
    p_.clear_log();
    pile(0.0f, -c.free, c.length);
    dismiss();
    // After the notice, the typed 7.4 is stored as 7.
    fill_form(script_, 1, {{1, "7.4"}});
    pile_sub_elements(g_, model());
    EXPECT_EQ(p_.script_left(), 0u);
    EXPECT_EQ(times_shown(p_, std::string("Suggested number of sub-elements=\n") + c.suggestion), 1);
    EXPECT_EQ(model().grid.pile_s, 7);
  }
}

// A count below 0 is refused in the run's words and the form shown again;
// the model keeps its count until one is taken.
TEST_F(PileMenu, ANegativeSubElementCountIsRefusedInTheRunsWords) {
  pile(0.0f, -20.0f, 80.0f);
  model().grid.pile_s = 9;
  dismiss();
  // The notice, then -3 refused with its own message, then 6 taken in place of the stored 9.
  fill_form(script_, 1, {{1, "-3"}});
  dismiss();
  fill_form(script_, 1, {{1, "6"}});
  pile_sub_elements(g_, model());
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(times_shown(p_, "PILE line S=      -3 - the sub-elements of the free length are 0 or more"), 1);
  EXPECT_EQ(model().grid.pile_s, 6);
}

TEST_F(PileMenu, SubElementsWithoutAnEmbeddedLength) {
  struct Case {
    float cap, ground, length;
    const char* message;
    int count;
  };
  // With the ground at the cap there is no free length, and the count becomes 5. With the free
  // length equal to the pile length the notice leaves the 9. Neither case opens a form.
  for (const Case& c : {Case{-10, -10, 80, "No free length exists - ground at cap", 5},
                        Case{0, -80, 80, "Pile Length must be greater\nthan free length", 9}}) {
    SCOPED_TRACE(c.message);
    p_.clear_log();
    pile(c.cap, c.ground, c.length);
    model().grid.pile_s = 9;
    dismiss();
    pile_sub_elements(g_, model());
    EXPECT_EQ(p_.script_left(), 0u);
    EXPECT_EQ(times_shown(p_, c.message), 1);
    EXPECT_EQ(model().grid.pile_s, c.count);
  }
}

TEST_F(PileMenu, PartialFixityMustLieAboveZeroAndUpToOne) {
  // Each refusal's notice is dismissed before the form comes back; 1 is the upper end of the range
  // and is taken.
  dismiss();
  fill_form(script_, 1, {{1, "0"}});
  dismiss();
  fill_form(script_, 1, {{1, "1.5"}});
  dismiss();
  fill_form(script_, 1, {{1, "1"}});
  pile_partial_fixity(g_, model());
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(times_shown(p_, "Reduction Factor out of range\nstress in top sub-elm. (0< fac <=1)"), 2);
  EXPECT_EQ(model().pile.partial_fixity, 1.0f);
}

// The steels' yield fields hold strengths under standard curves and yield
// strains under custom ones. Going custom, the prestressing steel's yield
// strain is proposed as FSU / modulus = 270 / 28500, not 270; its curve and
// a rectangle's concrete curve are refused below 2 points. Going back to
// standard curves gives the strength again, and a steel left out of the
// custom curves stays out.
TEST_F(Section, ChangingTheCurveKindProposesTheOtherKindsYieldValue) {
  static const std::string curve_options[] = {"Custom  ", "Standard"};
  static const std::string answers[] = {"Include ", "No steel"};
  p_copy_.ktype = 2;
  p_copy_.matopt = 1;
  p_copy_.concrete = {5.0f, 4000.0f};
  p_copy_.steel[0] = {60.0f, 270.0f, 0.0f, 0.0f};
  p_copy_.steel[1] = {29000.0f, 28500.0f, 0.0f, 0.0f};
  p_copy_.ksteel = {1, 1, 0, 0};
  choose(1, curve_options);
  // A concrete count of 0 is refused once, then 2 points are typed and the table and graph are
  // closed.
  fill_form(script_, 1, {{1, "0"}});  // a rectangle without a concrete curve
  dismiss();
  fill_form(script_, 1, {{1, "2"}});
  type_x(2, {"-0.003", "0.0001"});
  table_done(2);
  graph_done();
  // Answer 2 of 2 is No steel and answer 1 of 2 is Include, so the mild steel, which was included,
  // is now left out and the strands go custom.
  script_.answer(2, 2);  // no mild steel
  script_.answer(1, 2);  // the strands
  fill_form(script_, 2, {{1, "2"}});
  type_x(2, {"0.001", "0.03"});
  table_done(2);
  graph_done();
  // The two remaining steels are left out.
  script_.answer(2, 2);
  script_.answer(2, 2);
  SectionEdit e = edit();
  curve_data_menu(e);
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(times_shown(p_, "The curve needs at least 2 points"), 1);
  EXPECT_EQ(p_copy_.matopt, 2);
  EXPECT_EQ(p_copy_.concrete_curve.points, 2);
  EXPECT_EQ(p_copy_.steel_curves[1].points, 2);
  // 270 / 28500 is about 0.009474.
  EXPECT_FLOAT_EQ(p_copy_.steel[0][1], 270.0f / 28500.0f);
  EXPECT_EQ(p_copy_.ksteel[0], 0);

  p_.clear_log();
  choose(2, curve_options);
  // Back to standard curves: the form is accepted as shown, with a graph for each included
  // material, the concrete and the strands.
  script_.form_done();
  graph_done(false);  // the concrete's curve
  graph_done(false);  // the strands'
  SectionEdit back = edit();
  curve_data_menu(back);
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(p_copy_.matopt, 1);
  // 0.009474 x 28500 gives back 270, within float rounding.
  EXPECT_NEAR(p_copy_.steel[0][1], 270.0f, 1e-3f);
  EXPECT_EQ(p_copy_.steel[0][0], 0.0f) << "the mild steel left out stays out";
  EXPECT_EQ(p_copy_.ksteel[0], 0);
  EXPECT_EQ(p_copy_.ksteel[1], 1);
}

// Cancel in a steel's point table leaves that steel as it was: neither the
// "Include" answer nor the yield strain typed beside the count is kept. The
// standard form shown afterwards then holds the strength the section had
// (modulus x yield strain for a steel already in the custom curves).
TEST_F(Section, CancelInASteelsTableLeavesTheSteelAsItWas) {
  static const std::string curve_options[] = {"Custom  ", "Standard"};
  struct Case {
    const char* what;
    int matopt;
    float strand_yield;  // FSU under standard curves, a strain under custom
    std::int32_t included;
    int points;
    std::vector<std::pair<int, std::string>> count_form;  // typed before Cancel
    int table_rows;
    float yield_after_cancel;
    float fsu_after_standard;
  };
  // Case 1 had no strands, so the typed count of 3 and strain of 0.0095 are lost with Cancel. Case
  // 2 keeps its strain of 0.0095 and drops the typed 0.02.
  const Case cases[] = {
      {"standard curves without strands", 1, 0.0f, 0, 0, {{1, "3"}, {2, "0.0095"}}, 3, 0.0f, 0.0f},
      // 0.0095 x 28500 = 270.75
      {"custom strands of 2 points", 2, 0.0095f, 1, 2, {{2, "0.02"}}, 2, 0.0095f, 270.75f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    p_.clear_log();
    p_copy_ = {};
    p_copy_.ktype = 2;
    p_copy_.matopt = c.matopt;
    p_copy_.concrete = {5.0f, 4000.0f};
    p_copy_.concrete_curve.points = 2;
    p_copy_.concrete_curve.strains[0] = -0.003f;
    p_copy_.concrete_curve.strains[1] = 0.0001f;
    p_copy_.steel[0] = {0.0f, c.strand_yield, 0.0f, 0.0f};
    p_copy_.steel[1] = {29000.0f, 28500.0f, 0.0f, 0.0f};
    p_copy_.ksteel = {0, c.included, 0, 0};
    pre_model::MaterialCurve& strands = p_copy_.steel_curves[1];
    strands.points = c.points;
    strands.strains[0] = 0.001f;
    strands.strains[1] = 0.03f;
    strands.stresses[1] = 270.0f;
    // A copy of the curve, to show that Cancel left its points, strains and stresses alone.
    const pre_model::MaterialCurve strands_before = strands;

    choose(1, curve_options);
    fill_form(script_, 1, {});  // the concrete's 2 points as they are
    table_done(2);
    graph_done();
    script_.answer(2, 2);  // no mild steel
    script_.answer(1, 2);  // the strands: Include, then Cancel in their table
    fill_form(script_, 2, c.count_form);
    // Cancel in the point table, which shows the typed count of rows or the stored 2.
    table_cancel(c.table_rows);
    script_.answer(2, 2);
    script_.answer(2, 2);
    SectionEdit e = edit();
    curve_data_menu(e);
    EXPECT_EQ(p_.script_left(), 0u);
    EXPECT_EQ(p_copy_.ksteel[1], c.included);
    EXPECT_EQ(p_copy_.steel[0][1], c.yield_after_cancel);
    EXPECT_EQ(strands.points, strands_before.points);
    EXPECT_EQ(strands.strains, strands_before.strains);
    EXPECT_EQ(strands.stresses, strands_before.stresses);

    choose(2, curve_options);
    script_.form_done();
    graph_done(false);                     // the concrete's curve
    // The strands' graph appears only when they are still included.
    if (c.included == 1) graph_done(false);  // the strands'
    SectionEdit back = edit();
    curve_data_menu(back);
    EXPECT_EQ(p_.script_left(), 0u);
    EXPECT_NEAR(p_copy_.steel[0][1], c.fsu_after_standard, 1e-3f);
    EXPECT_EQ(p_copy_.ksteel[1], c.included);
  }
}

// Return is refused until curves and a shape exist; then the set holds what
// the forms took.
TEST_F(PileMenu, ASessionStoresTheSegmentsSet) {
  pile(0.0f, -10.0f, 60.0f);
  model().pile.free_length = 10.0f;
  static const std::string curve_options[] = {"Custom  ", "Standard"};
  static const std::string shapes[] = {"Square/Rect", "   Round   ", "  H-Pile   "};
  // Return is pressed first and refused, because no curves are given yet.
  script_.menu_box(1, 7);
  dismiss();
  // Box 4 opens the curve data: standard curves with f'c 5, Ec 4000, yield 60 and modulus 29000,
  // then one graph for the concrete and one for the mild steel.
  script_.menu_box(4, 7);
  choose(2, curve_options);
  fill_form(script_, 10, {{1, "5"}, {2, "4000"}, {3, "60"}, {4, "29000"}});
  graph_done(false);
  graph_done(false);
  // Return is refused again, now for the missing shape.
  script_.menu_box(1, 7);
  dismiss();
  // Box 2 opens the shape: round, with a length of 20 and a diameter of 24.
  script_.menu_box(2, 7);
  choose(2, shapes);
  fill_form(script_, 3, {{1, "20"}, {2, "24"}});
  // Return now succeeds and stores the set in the model.
  script_.menu_box(1, 7);
  pile_section_menu(g_, model(), 1);
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(times_shown(p_, "Curve Properties NOT specified\nClick CURVE and give data"), 1);
  EXPECT_EQ(times_shown(p_, "Section Shape NOT specified\nClick SHAPE and give data"), 1);
  const pre_model::PropertyValues& s = model().property_sets.sets[0];
  EXPECT_EQ(s.matopt, 1);
  EXPECT_EQ(s.ktype, 1);
  // A round section's diameter is held as its width.
  EXPECT_EQ(s.width, 24.0f);
  EXPECT_EQ(s.length, 20.0f);
  EXPECT_EQ(s.concrete[0], 5.0f);
  EXPECT_EQ(s.ksteel[0], 1);
}

}  // namespace
}  // namespace zandor::pre_editors
