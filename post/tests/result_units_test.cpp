// The units Zandor_plot names for each units option, spelt as the report
// spells them, and the screens that show them: legend captions, the
// interaction plots' and the beam diagrams' unit lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zandor/post/testing/post_screen.h"
#include "zandor/post/testing/result_unit_labels.h"
#include "zandor/post/beam_diagrams.h"
#include "zandor/post/contour_plots.h"
#include "zandor/post/interaction_plots.h"
#include "zandor/post/legend_bar.h"
#include "zandor/post/member_plots.h"
#include "zandor/post/result_units.h"

namespace zandor::post {
namespace {

using testing::Screen;

using testing::kOptionLabels;
using testing::OptionLabels;

TEST(ResultUnits, EachOptionNamesTheUnitsItsFilesHold) {
  for (const OptionLabels& c : kOptionLabels) {
    SCOPED_TRACE(c.option);
    const ResultUnits u = result_units(c.option);
    EXPECT_EQ(u.length, c.length);
    EXPECT_EQ(u.rotation, "rad");
    EXPECT_EQ(u.force, c.force);
    EXPECT_EQ(u.moment, c.moment);
    EXPECT_EQ(u.moment_per_length, c.moment_per_length);
    EXPECT_EQ(u.force_per_length, c.force_per_length);
    EXPECT_EQ(u.stress, c.stress);
    // The contour selections in menu order.
    const std::vector<std::string_view> stress{c.moment_per_length, c.moment_per_length, c.moment_per_length,
                                               c.force_per_length,  c.force_per_length,  c.stress,
                                               c.stress,            c.stress};
    for (int k = 1; k <= 8; ++k) EXPECT_EQ(stress_component_unit(u, k), stress[static_cast<std::size_t>(k - 1)]) << k;
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(displacement_component_unit(u, k), k <= 3 ? c.length : "rad") << k;
  }
}

// A plot file of an option the program does not know names no unit: a
// bare value, never one under a wrong unit.
TEST(ResultUnits, AnUnknownOptionNamesNone) {
  for (const int option : {-1, 4, 99}) {
    SCOPED_TRACE(option);
    const ResultUnits u = result_units(option);
    EXPECT_TRUE(u.length.empty() && u.rotation.empty() && u.force.empty() && u.moment.empty() &&
                u.moment_per_length.empty() && u.force_per_length.empty() && u.stress.empty());
    EXPECT_EQ(member_legend_caption(MemberPlot::moment, u), "member moment");
    EXPECT_EQ(contour_caption(" Plate - Mx  ", stress_component_unit(u, 1)), "Plate - Mx");
    EXPECT_EQ(interaction_units_line(u), "");
    EXPECT_EQ(beam_diagram_units_line(u), "");
  }
}

// The member and contour legends name their quantity and its unit, the
// caption wholly inside the legend area in the legend's own font (clear of
// the view-axes square).
TEST(ResultUnits, LegendCaptionsCarryTheOptionsUnitAndFit) {
  for (const OptionLabels& c : kOptionLabels) {
    SCOPED_TRACE(c.option);
    const ResultUnits u = result_units(c.option);
    for (const bool axial : {true, false}) {
      Screen s;
      s.ds.member_levels = {4337.2F, 3400.0F, 2500.0F, 1600.0F, 700.0F, -200.0F, -1100.0F, -2249.6F};
      (axial ? s.ds.show_axial : s.ds.show_moment) = true;
      s.p.clear_log();
      draw_member_value_legend(s.g, s.ds, u);
      const std::string expected =
          axial ? std::string("member axial force (") + c.force + ")" : std::string("member moment (") + c.moment + ")";
      const auto texts = s.texts();
      ASSERT_FALSE(texts.empty());
      EXPECT_EQ(texts.back().text, expected);
      EXPECT_LT(texts.back().world_x + s.text_world_width(expected), legend_area(s.ds.world_height).x2);
    }
    struct Contour {
      const char* label;
      std::string_view unit;
      std::string caption;
    };
    const Contour contours[] = {
        {" Plate - Mxy ", stress_component_unit(u, 3), std::string("Plate - Mxy (") + c.moment_per_length + ")"},
        {" Plate - Sxz ", stress_component_unit(u, 4), std::string("Plate - Sxz (") + c.force_per_length + ")"},
        {" Membrane Sxy", stress_component_unit(u, 8), std::string("Membrane Sxy (") + c.stress + ")"},
        {"z translation", displacement_component_unit(u, 3), std::string("z translation (") + c.length + ")"},
        {" z rotation  ", displacement_component_unit(u, 6), "z rotation (rad)"},
    };
    for (const Contour& k : contours) {
      const std::string caption = contour_caption(k.label, k.unit);
      EXPECT_EQ(caption, k.caption);
      Screen s;
      s.ds.contour_colours = 5;
      s.ds.contour_levels = {4337.2F, 2690.4F, 1043.6F, 0.0F, -1646.8F};
      s.p.clear_log();
      draw_contour_legend(s.g, s.ds, caption);
      const auto texts = s.texts();
      ASSERT_FALSE(texts.empty());
      EXPECT_EQ(texts.back().text, caption);
      EXPECT_LT(texts.back().world_x + s.text_world_width(caption), legend_area(s.ds.world_height).x2) << caption;
    }
  }
}

// The interaction plots and the beam diagrams name the units of their
// values in a line of their own, inside the frame the plot is drawn in.
TEST(ResultUnits, PlotUnitLinesCarryTheOptionsUnits) {
  for (const OptionLabels& c : kOptionLabels) {
    SCOPED_TRACE(c.option);
    const ResultUnits u = result_units(c.option);
    const std::string interaction = std::string("Moments (") + c.moment + "), axial forces (" + c.force + ")";
    EXPECT_EQ(interaction_units_line(u), interaction);
    EXPECT_EQ(beam_diagram_units_line(u),
              std::string("Shear (") + c.force + "), moment (" + c.moment + "), distance (" + c.length + ")");
    Screen s;
    s.p.clear_log();
    draw_interaction_units(s.g, s.ds, u);
    const auto texts = s.texts();
    ASSERT_EQ(texts.size(), 1U);
    EXPECT_EQ(texts[0].text, interaction);
    const float w = s.ds.world_height;
    // The strip under the plot, left of its right edge.
    EXPECT_GT(texts[0].world_x, 0.15F * w);
    EXPECT_LT(texts[0].world_x + s.text_world_width(interaction), 0.87F * w);
    EXPECT_GT(texts[0].world_y, 0.03F * w);
    EXPECT_LT(texts[0].world_y, 0.1F * w);
  }
}

}  // namespace
}  // namespace zandor::post
