// A cross section the pre-processor builds, saved and retrieved again: every
// value the section uses comes back as it was given, in both unit forms,
// with the group's comment, and each value reaches the file as typed.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "zandor/deck/card_layout.h"
#include "zandor/deck/held_messages.h"
#include "zandor/deck/section_group_reader.h"
#include "zandor/pre_model/input_writer.h"
#include "zandor/pre_model/section_from_deck.h"
#include "zandor/pre_model/testing/carved_model.h"
#include "zandor/pre_model/testing/recording_notices.h"
#include "zandor/pre_model/testing/sample_sections.h"
#include "zandor/pre_model/typed_value.h"

namespace zandor::pre_model {
namespace {

// The values a section of `want`'s shape, material option and counts uses.
void expect_same_section(const PropertyValues& got, const PropertyValues& want) {
  EXPECT_EQ(got.ktype, want.ktype);
  EXPECT_EQ(got.matopt, want.matopt);
  EXPECT_EQ(got.length, want.length);
  if (want.matopt == 2) {
    EXPECT_EQ(got.ksteel, want.ksteel);
    const auto same_curve = [](const MaterialCurve& g, const MaterialCurve& w) {
      EXPECT_EQ(g.points, w.points);
      for (int k = 0; k < w.points; ++k) {
        EXPECT_EQ(g.strains[static_cast<std::size_t>(k)], w.strains[static_cast<std::size_t>(k)]) << k;
        EXPECT_EQ(g.stresses[static_cast<std::size_t>(k)], w.stresses[static_cast<std::size_t>(k)]) << k;
      }
    };
    same_curve(got.concrete_curve, want.concrete_curve);
    for (std::size_t j = 0; j < 4; ++j) {
      if (want.ksteel[j] != 1) continue;
      same_curve(got.steel_curves[j], want.steel_curves[j]);
      EXPECT_EQ(got.steel[0][j], want.steel[0][j]) << "yield strain of steel " << j;
    }
  } else {
    EXPECT_EQ(got.concrete, want.concrete);
    EXPECT_EQ(got.steel, want.steel);
  }
  if (want.ktype == 1 || want.ktype == 2) {
    EXPECT_EQ(got.width, want.width);
    EXPECT_EQ(got.void_diameter, want.void_diameter);
    EXPECT_EQ(got.bar_group_count, want.bar_group_count);
    for (std::size_t g = 0; g < static_cast<std::size_t>(want.bar_group_count); ++g) {
      SCOPED_TRACE("bars " + std::to_string(g + 1));
      EXPECT_EQ(got.bar_groups[g].area, want.bar_groups[g].area);
      EXPECT_EQ(got.bar_groups[g].coord2, want.bar_groups[g].coord2);
      EXPECT_EQ(got.bar_groups[g].prestress, want.bar_groups[g].prestress);
      EXPECT_EQ(got.bar_groups[g].bar_count, want.bar_groups[g].bar_count);
      if (want.ktype == 2) {
        EXPECT_EQ(got.bar_groups[g].coord3, want.bar_groups[g].coord3);
        EXPECT_EQ(got.bar_groups[g].steel_type, want.bar_groups[g].steel_type);
      }
    }
  }
  if (want.ktype == 2) {
    EXPECT_EQ(got.depth, want.depth);
    EXPECT_EQ(got.istnopt, want.istnopt);
    if (want.istnopt == 1) {
      EXPECT_EQ(got.bar_groups[0].prestress, want.bar_groups[0].prestress);
    }
  }
  if (want.ktype == 1) {
    EXPECT_EQ(got.shell_thickness, want.shell_thickness);
    EXPECT_EQ(got.hpi, want.hpi);
    EXPECT_EQ(got.ispti, want.ispti);
    EXPECT_EQ(got.icon, want.icon);
    if (want.icon > 0) {
      EXPECT_EQ(got.confinement_yield, want.confinement_yield);
      EXPECT_EQ(got.confinement_spacing, want.confinement_spacing);
      EXPECT_EQ(got.confinement_bar_diameter, want.confinement_bar_diameter);
    }
  }
  if (want.ktype == 3 || want.hpi == 1) {
    EXPECT_EQ(got.h_orientation, want.h_orientation);
    EXPECT_EQ(got.h_depth, want.h_depth);
    EXPECT_EQ(got.h_designation, want.h_designation);
    if (want.h_designation <= 0.0f) {
      EXPECT_EQ(got.h_web_thickness, want.h_web_thickness);
      EXPECT_EQ(got.h_flange_width, want.h_flange_width);
      EXPECT_EQ(got.h_flange_thickness, want.h_flange_thickness);
    }
  }
}

PropertyValues round_around_h_pile() {
  PropertyValues p = testing::round_with_layers();
  p.width = 48.0f;
  p.shell_thickness = 0.375f;
  p.hpi = 1;
  p.icon = 0;
  // Mild bars (a shell or an H-pile takes no strands), with the steels of
  // the shell and of the H-pile, which the run needs.
  p.bar_groups[0].prestress = 0.0f;
  p.steel[0][2] = 50.0f;
  p.steel[1][2] = 29000.0f;
  p.steel[0][3] = 36.0f;
  p.steel[1][3] = 29000.0f;
  p.h_orientation = 3;
  p.h_depth = 12.0f;
  p.h_designation = 53.0f;
  return p;
}

PropertyValues standard_square_given() {
  PropertyValues p = testing::nonlinear(2);
  p.width = 14.0f;
  p.void_diameter = 7.5f;
  p.istnopt = 1;
  p.concrete = {5.5f, 4270.0f};
  p.steel[0][1] = 250.0f;
  p.steel[1][1] = 28500.0f;
  p.bar_groups[0].prestress = 150.0f;
  return p;
}

// Values typed with more digits than the layout's field keeps; the group's
// prestress makes its bars strands, which take the strands' steel.
PropertyValues odd_digits() {
  PropertyValues p = testing::rect_with_group();
  p.concrete = {4.123456f, 3644.12f};
  p.steel[0][1] = 270.0f;
  p.steel[1][1] = 28500.0f;
  p.bar_groups[0] = {0.0000636f, 15.25f, -7.125f, 120.96f, 2.0f, 7};
  return p;
}

TEST(SectionSaveRetrieve, SectionsComeBackAsGiven) {
  struct Case {
    const char* what;
    PropertyValues p;
    UnitForm form;
  };
  PropertyValues long_rect = testing::rect_with_group();
  long_rect.length = 120.0f;  // 10 feet in the mixed form
  PropertyValues long_curves = testing::custom_curves();
  long_curves.length = 300.0f;
  const Case cases[] = {
      {"rectangle with a bar group", testing::rect_with_group(), UnitForm::kips_inches},
      {"rectangle, lengths in feet", long_rect, UnitForm::mixed},
      {"round with layers and a spiral", testing::round_with_layers(), UnitForm::kips_inches},
      {"user curves", testing::custom_curves(), UnitForm::kips_inches},
      {"user curves, lengths in feet", long_curves, UnitForm::mixed},
      {"H-pile of given plates", testing::h_pile(), UnitForm::kips_inches},
      {"shelled round around a standard H-pile", round_around_h_pile(), UnitForm::kips_inches},
      {"standard prestressed square of its own values", standard_square_given(), UnitForm::kips_inches},
      {"values of more digits than a field keeps", odd_digits(), UnitForm::kips_inches},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::CarvedModel saved;
    saved.model.current = c.p;
    saved.model.comments.lines.push_back({comment_owner::pile_segment_base + 1, "driven to refusal"});
    std::ostringstream out;
    ASSERT_TRUE(write_property_lines(out, saved.model, GroupMode::pile_segment, 1, 0, 0, 2, c.form).ok);

    std::istringstream in(out.str());
    deck::HoldingEcho echo;
    FreeFormatReader reader(in, echo);
    const std::vector<deck::SectionGroup> groups = deck::read_section_groups(reader, echo, 1);
    ASSERT_EQ(groups.size(), 1u) << out.str();
    testing::CarvedModel retrieved;
    testing::RecordingNotices notices;
    SectionCarry carry;
    const SectionPlace place{"PILE", comment_owner::pile_segment_base, true, c.form == UnitForm::mixed ? 12.0f : 1.0f};
    const PropertyValues back = section_from_deck(groups[0], 1, place, carry, retrieved.model, notices);
    expect_same_section(back, c.p);
    ASSERT_EQ(retrieved.model.comments.lines.size(), 1u) << out.str();
    EXPECT_EQ(retrieved.model.comments.lines[0].text, "driven to refusal");
    EXPECT_EQ(retrieved.model.comments.lines[0].owner, comment_owner::pile_segment_base + 1);
  }
}

// A value held in 4 bytes enters the deck as the reader reads the text the
// user typed, which its layout field then writes again: not the literal's
// double (120.96 reads a unit in the last place beside it), not a quotient,
// not an exponent form (0.0000636 and 0.636E-04 read as two values).
TEST(TypedValue, HeldAsTheReaderReadsTheTextTyped) {
  struct Case {
    const char* what;
    double model_value;
    const char* typed;
  };
  const Case cases[] = {
      {"read digit by digit", 120.96f, "120.96"},
      {"more digits than G15.5 keeps", 123.456f, "123.456"},
      {"small, without an exponent", 0.0000636f, "0.0000636"},
      {"large", 15000000.0f, "15000000."},
      {"very small: the exponent form", 2.5e-11f, "2.5E-11"},
      // 120.96 pounds per cubic foot held per cubic inch and multiplied back
      // for the mixed form lands beside the 4-byte value of 120.96.
      {"converted for the mixed form", static_cast<double>(static_cast<float>(120.96 / 1728000.0)) * 1728000.0,
       "120.96"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const double held = typed_value(c.model_value);
    EXPECT_EQ(held, deck::input_value(c.typed));
    const FieldArg field(held);
    EXPECT_EQ(deck::squeeze_line(deck::format_data_line("(G15.5)", std::span<const FieldArg>(&field, 1))),
              std::string(c.typed) + " ");
  }
}

}  // namespace
}  // namespace zandor::pre_model
