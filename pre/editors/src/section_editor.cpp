/*
 * Edits one pile segment's section: shape and dimensions, reinforcement, stress-strain curves and
 * comments. For the first segment of a non-column analysis, it also edits the free-length
 * sub-elements and the partial fixity. pile_section_menu loads the segment's set into m.pile_edit
 * and wraps its properties in a SectionEdit. On each pass it stores the set back, redraws the
 * segments and runs the form picked. Each form re-shows its values until its checks pass, then
 * writes them into the PropertyValues. Reinforcement forms end in the sketch menus, whose Edit
 * leads back into them. Per-unit-system tables of standard prestressed sections supply widths,
 * strand layouts and default materials.
 */
#include "zandor/pre_editors/section_editor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "domain_box.h"
#include "unit_labels.h"
#include "void_checks.h"
#include "zandor/common/fortran_format.h"
#include "zandor/deck/concrete_domains.h"
#include "zandor/deck/structure_domains.h"
#include "zandor/pre_editors/comment_lines.h"
#include "zandor/pre_editors/curve_points.h"
#include "zandor/pre_editors/material_curves.h"
#include "zandor/pre_editors/pile_segments.h"
#include "zandor/pre_editors/reinforcement_sketch.h"
#include "zandor/pre_model/confined_section.h"
#include "zandor/pre_model/notices.h"
#include "zandor/toolkit/boxes.h"
#include "zandor/toolkit/menus.h"
#include "zandor/toolkit/message_boxes.h"
#include "zandor/toolkit/value_form.h"
#include "zandor/toolkit/value_list.h"

namespace zandor::pre_editors {

namespace pm = zandor::pre_model;

namespace {

// Storing a segment's set is never refused (the number is 1 to 100).
struct Unheard final : pm::Notices {
  // Drops every console line and message box that the store sends.
  void console_line(std::string_view) override {}
  void message_box(std::string_view, std::string_view) override {}
};

// std::round sends halves away from zero, so 2.5 becomes 3.
float nint(float v) { return std::round(v); }

void form(SectionEdit& e, std::string_view title, std::string_view line, std::span<const std::string> labels,
          std::span<float> values, std::span<const std::string> units = {}) {
  toolkit::value_form(e.g, title, line, labels, values, e.units_code, units);
}

using detail::Quantity;

void refuse(SectionEdit& e, std::string_view a, std::string_view b) { toolkit::message_box(e.g, a, b); }

bool any_negative(std::span<const float> v) {
  return std::any_of(v.begin(), v.end(), [](float x) { return x < 0.0f; });
}

// Gives "Group #" followed by the number in an I2 field, for example "Group # 3".
std::string group_line(int g) { return "Group #" + format_lines("(I2)", {g}).front(); }

// One table for inch units, also used for english_mixed, and one each for metres and millimetres.
// The width options are the strings choose_standard_width parses back into a width.
const StandardPrestressedSection inch{{12, 14, 18, 20, 24, 30},
                                      {"  12  ", "  14  ", "  18  ", "  20  ", "  24  ", "  30  "},
                                      {3, 3, 5, 6, 7, 8},
                                      {0.115f, 0.167f, 0.153f, 0.153f, 0.167f, 0.167f},
                                      3.5f,
                                      6.0f,
                                      4415.0f,
                                      270.0f,
                                      28500.0f,
                                      145.0f};
const StandardPrestressedSection metre{{.305f, .355f, .455f, .510f, .610f, .760f},
                                       {".305 M", ".355 M", ".455 M", ".510 M", ".610 M", ".760 M"},
                                       {3, 3, 5, 6, 7, 8},
                                       {7.419E-5f, 1.0774E-4f, 9.871E-5f, 9.871E-5f, 1.0774E-4f, 1.0774E-4f},
                                       0.089f,
                                       41370.0f,
                                       30441424.0f,
                                       1861650.0f,
                                       196507504.0f,
                                       999775.0f};
const StandardPrestressedSection millimetre{{305, 355, 455, 510, 610, 760},
                                            {"305 mm", "355 mm", "455 mm", "510 mm", "610 mm", "760 mm"},
                                            {3, 3, 5, 6, 7, 8},
                                            {74.19f, 107.74f, 98.71f, 98.71f, 107.74f, 107.74f},
                                            89.0f,
                                            0.04137f,
                                            30.44f,
                                            1.8617f,
                                            196.5f,
                                            0.9998f};

// A value not above 0, or left at another unit system's default, takes
// this system's default.
void default_value(float& v, float own, std::initializer_list<float> others) {
  // For example, a fc equal to another system's table fc is treated as never set and replaced by
  // this system's fc, as is a fc of 0.
  if (!(v > 0.0f) || std::find(others.begin(), others.end(), v) != others.end()) v = own;
}

}  // namespace

// Any code other than the two metric ones gets the inch table.
const StandardPrestressedSection& standard_prestressed_section(UnitsOption units_code) {
  switch (units_code) {
    case UnitsOption::metric_m_kn:
      return metre;
    case UnitsOption::metric_mm_kn:
      return millimetre;
    case UnitsOption::kips_inches:
    case UnitsOption::english_mixed:
      break;
  }
  return inch;
}

void choose_pile_shape(SectionEdit& e) {
  // An unset shape is taken as round.
  if (e.p.ktype <= 0) e.p.ktype = 1;
  static const std::string options[] = {"Square/Rect", "   Round   ", "  H-Pile   "};
  // ktype 2 is shown as rectangular, 3 as H, and anything else as round.
  const char* current = e.p.ktype == 2 ? "Square/Rect" : e.p.ktype == 3 ? "H-Pile     " : "Round      ";
  // The shape is set before its form: the H-section form stores the
  // segment length and width only for an H-pile.
  switch (toolkit::choice_box(e.g, "Select Pile Shape", "Current Shape is", current, options)) {
    case 1:
      e.p.ktype = 2;
      pile_rect_dimensions(e);
      break;
    case 2:
      e.p.ktype = 1;
      pile_round_dimensions(e);
      break;
    // Any pick other than 1 and 2 makes the section an H-pile.
    default:
      e.p.ktype = 3;
      hsection_dimensions(e, false);
      break;
  }
}

void pile_rect_dimensions(SectionEdit& e) {
  static const std::string labels[] = {"Segment Pile Length XPL", "Size in pile 3-dir     ", "Size, 2-dir (Rec. only)",
                                       "Diameter of Void   (DV)", "Prestress (if std sec.)"};
  std::array<float, 5> v{e.p.length, e.p.width, e.p.depth, e.p.void_diameter,
                         e.p.istnopt == 1 ? e.p.bar_groups[0].prestress : 0.0f};
  const auto units = detail::unit_labels<5>(
      {Quantity::length, Quantity::length, Quantity::length, Quantity::length, Quantity::stress}, e.units_code);
  for (;;) {
    form(e, "Square/Rectangular Pile Dimensions", "Applied to all Piles", labels, v, units);
    bool ok = true;
    // Negative values are refused before the other checks. The other checks each show their own
    // message, and all of them run before the form comes back.
    if (any_negative(v)) {
      refuse(e, "Properties MUST be greater", "than or equal to zero");
      continue;
    }
    // Only the first segment must be at least as long as the free length.
    if (e.segment == 1 && v[0] < e.free_length) {
      refuse(e, "Pile Segment Length must be", "greater than free length");
      ok = false;
    }
    if (!detail::rect_void_fits(v[1], v[2], v[3])) {
      refuse(e, "Diameter of Void must", "less than Width of pile");
      ok = false;
    }
    if (ok) break;
  }
  e.p.length = v[0];
  e.p.width = v[1];
  e.p.depth = v[2];
  e.p.void_diameter = v[3];
  // The prestress is written back only when the option is unset or standard.
  if (e.p.istnopt == 0 || e.p.istnopt == 1) e.p.bar_groups[0].prestress = v[4];
}

void pile_round_dimensions(SectionEdit& e) {
  static const std::string labels[] = {"Segment Pile Length XPL", "Diameter of Pile   (DP)", "Diameter of Void   (DV)"};
  std::array<float, 3> v{e.p.length, e.p.width, e.p.void_diameter};
  for (;;) {
    form(e, "Round Pile Dimensions", "ISPTI=1 spiral,=2 Tied", labels, v,
         detail::unit_labels<3>({Quantity::length, Quantity::length, Quantity::length}, e.units_code));
    // Negatives are refused first, as in the rectangular form.
    if (any_negative(v)) {
      refuse(e, "Properties MUST be greater", "than or equal to zero");
      continue;
    }
    bool ok = true;
    if (e.segment == 1 && v[0] < e.free_length) {
      refuse(e, "Pile Segment Length must be", "greater than free length");
      ok = false;
    }
    if (!detail::round_void_fits(v[1], v[2])) {
      refuse(e, "Diameter of Void must", "less than Diameter of pile");
      ok = false;
    }
    if (ok) break;
  }
  e.p.length = v[0];
  e.p.width = v[1];
  e.p.void_diameter = v[2];
}

void hsection_dimensions(SectionEdit& e, bool short_form) {
  static const std::string labels[] = {"Web Orientation (2 or 3)", "Depth of Section        ",
                                       "Width of Flange         ", "Web Thickness           ",
                                       "Thickness of Flange     ", "Segment Pile Length  XPL"};
  std::array<float, 6> v{static_cast<float>(e.p.h_orientation), e.p.h_depth, e.p.h_flange_width,
                         e.p.h_web_thickness, e.p.h_flange_thickness, e.p.length};
  // The short form shows the first five fields and leaves the segment length untouched.
  const std::size_t n = short_form ? 5 : 6;
  const bool hpile = e.p.ktype == 3;
  const auto units = detail::unit_labels<6>(
      {Quantity::none, Quantity::length, Quantity::length, Quantity::length, Quantity::length, Quantity::length},
      e.units_code);
  for (;;) {
    form(e, "H-Section", "Orient. # = Web Parallel to that local axis.", std::span<const std::string>(labels, n),
         std::span<float>(v.data(), n), std::span<const std::string>(units.data(), n));
    // The shape the run takes: its own dimensions (no table designation).
    if (detail::refused(e.g, deck::h_pile_shape_stop(v[1], v[2], v[4], v[3]))) continue;
    if (any_negative(std::span<const float>(v.data(), n))) {
      refuse(e, "Properties MUST be greater", "than or equal to zero");
      continue;
    }
    if (!short_form && hpile && e.segment == 1 && v[5] < e.free_length) {
      refuse(e, "Pile Segment Length must be", "greater than free length");
      continue;
    }
    break;
  }
  // The orientation is rounded, so 2.6 is stored as 3.
  e.p.h_orientation = static_cast<std::int32_t>(nint(v[0]));
  e.p.h_depth = v[1];
  e.p.h_flange_width = v[2];
  e.p.h_web_thickness = v[3];
  e.p.h_flange_thickness = v[4];
  // The designation is cleared because the section is now given by its own dimensions.
  e.p.h_designation = 0.0f;
  // A section that is the H alone is as wide as its depth: a member left at
  // width 0 would be taken for one never given and saved as the first pile
  // segment's section.
  if (hpile) e.p.width = v[1];
  if (hpile && !short_form) e.p.length = v[5];
}

// The Standard choice is offered only for an untapered square section, a depth of 0 counting as
// square; any other section goes straight to custom groups.
void reinforcement_choice(SectionEdit& e) {
  const bool square = e.p.depth == 0.0f || e.p.depth == e.p.width;
  int option = 2;
  if (square && !e.tapered) {
    static const std::string options[] = {"Standard    ", "Non-Standard"};
    // A section never given either has none, which the engine stops on.
    const char* current = e.p.istnopt == 1 ? "Standard    " : e.p.istnopt == 2 ? "Non-Standard" : "None chosen ";
    option = toolkit::choice_box(e.g, "Select Reinf., Standard is", "TV prest. pile sect, Current is", current, options);
  }
  if (option == 1) {
    e.p.istnopt = 1;
    choose_standard_width(e);
    return;
  }
  static const std::string labels[] = {"Number of Bar Groups", " Include H-section  "};
  std::array<float, 2> v{static_cast<float>(e.p.bar_group_count), static_cast<float>(e.p.hpi)};
  for (;;) {
    form(e, "Define Steel in Section", "Include H-sect (0=no, 1=yes)", labels, v);
    // The rounded values are stored before the checks; a bad H value is reset to 0, both in the
    // set and in the form.
    const float groups = nint(v[0]), h = nint(v[1]);
    e.p.bar_group_count = static_cast<std::int32_t>(groups);
    e.p.hpi = static_cast<std::int32_t>(h);
    if (h != 0.0f && h != 1.0f) {
      refuse(e, "H Pile Value must be either", "1=include or 0=none");
      e.p.hpi = 0;
      v[1] = 0.0f;
      continue;
    }
    // No bars at all is a section only when an H-section carries the steel.
    if (groups > 20.0f || groups < 0.0f || (groups == 0.0f && h == 0.0f)) {
      refuse(e, "Number of Bar Groups", "must be between 1 and 20");
      continue;
    }
    break;
  }
  // One form per group follows, then the section is marked custom (istnopt 2).
  bar_groups_form(e, e.p.bar_group_count);
  e.p.istnopt = 2;
}

void choose_standard_width(SectionEdit& e) {
  const StandardPrestressedSection& s = standard_prestressed_section(e.units_code);
  // Widths are shown with three decimals in metres and one decimal otherwise.
  const char* layout = e.units_code == UnitsOption::metric_m_kn ? "(F6.3)" : "(F6.1)";
  const std::string current = format_lines(layout, {double(e.p.width)}).front();
  const std::span<const std::string> options(s.options);
  const int k = toolkit::choice_box(e.g, "Select std. section width", "Current Width is", current, options);
  float width = e.p.width;
  // The pick is clamped to 1..6, so a pick below 1 takes the first width and one above 6 the last.
  // The chosen option string is parsed into the width.
  toolkit::parse_real_list(options[static_cast<std::size_t>(std::clamp(k, 1, 6) - 1)], std::span<float>(&width, 1),
                           e.units_code);
  e.p.width = width;
  // The standard sections are square: a depth typed for the square (14.5
  // beside a chosen 14, or 355.6 mm beside 355) would make the saved
  // section a rectangle the sketch never showed.
  if (e.p.depth != 0.0f) e.p.depth = width;
  // The strands are generated for the sketch only; the set keeps the
  // width, the option, the prestress and the materials.
  std::array<pm::BarGroup, 4> scratch{};
  rect_section_reinforcement_menu(e, scratch, true);
  // a and b are the tables of the two other unit systems: for inches they are metres and
  // millimetres, for metres inches and millimetres, and for millimetres metres and inches.
  const StandardPrestressedSection& a = standard_prestressed_section(
      e.units_code == UnitsOption::metric_m_kn ? UnitsOption::kips_inches : UnitsOption::metric_m_kn);
  const StandardPrestressedSection& b = standard_prestressed_section(
      e.units_code == UnitsOption::metric_mm_kn ? UnitsOption::kips_inches : UnitsOption::metric_mm_kn);
  // Each default is replaced only when it is unset or still holds another system's default, so
  // values the user typed survive.
  default_value(e.p.concrete[0], s.fc, {a.fc, b.fc});
  default_value(e.p.concrete[1], s.ec, {a.ec, b.ec});
  default_value(e.p.steel[0][1], s.fsu, {a.fsu, b.fsu});
  // Inch units also take the moduli an older table held for the other two
  // systems.
  if (e.units_code != UnitsOption::metric_m_kn && e.units_code != UnitsOption::metric_mm_kn)
    default_value(e.p.steel[1][1], s.strand_modulus, {196.5f, 196507504.0f, 199.95f, 199955008.0f});
  else
    default_value(e.p.steel[1][1], s.strand_modulus, {a.strand_modulus, b.strand_modulus});
  default_value(e.p.bar_groups[0].prestress, s.prestress, {a.prestress, b.prestress});
}

// The group count is clamped to the size of bar_groups, and each group gets its own form in turn.
void bar_groups_form(SectionEdit& e, int groups) {
  static const std::string labels[] = {"Area of each bar/strand  ", "2-coord of 1st bar/strand",
                                       "3-coord of 1st bar/strand", "# bars/strand to generate",
                                       "Gen. dir Local 2 or 3    ", "Prestress Value (If pres)"};
  const auto units = detail::unit_labels<6>(
      {Quantity::area, Quantity::length, Quantity::length, Quantity::none, Quantity::none, Quantity::stress},
      e.units_code);
  const int n = std::clamp(groups, 0, pm::PropertyValues::max_bar_groups);
  for (int k = 0; k < n; ++k) {
    pm::BarGroup& b = e.p.bar_groups[static_cast<std::size_t>(k)];
    // The generation direction is shown as 3 unless it is already stored as 2 or 3.
    const float dir = b.steel_type == 2.0f || b.steel_type == 3.0f ? b.steel_type : 3.0f;
    std::array<float, 6> v{b.area, b.coord2, b.coord3, static_cast<float>(b.bar_count), dir, b.prestress};
    // Limits are half the depth along 2 (half the width when there is no depth) and half the width
    // along 3. For a width of 12, a coordinate of 6 is refused and 5.9 is accepted.
    const float half2 = 0.5f * (e.p.depth > 0.0f ? e.p.depth : e.p.width), half3 = 0.5f * e.p.width;
    for (;;) {
      form(e, "Section Reinforcement (in local coord.)", group_line(k + 1), labels, v, units);
      bool ok = true;
      // A bar centred on a face is outside for the analysis too.
      if (std::abs(v[1]) >= half2) {
        refuse(e, "Steel is outside of", "section in 2 direction");
        ok = false;
      }
      if (std::abs(v[2]) >= half3) {
        refuse(e, "Steel is outside of", "section in 3 direction");
        ok = false;
      }
      // Any value from 2 to 3 passes; the rounding below stores 2.5 as 3.
      if (v[4] < 2.0f || v[4] > 3.0f) {
        refuse(e, "Generation Direction must be", "2 for y direction or 3 for x");
        ok = false;
      }
      if (ok) break;
    }
    b.area = v[0];
    b.coord2 = v[1];
    b.coord3 = v[2];
    // The bar count and the direction are rounded, so 4.5 bars become 5.
    b.bar_count = static_cast<std::int32_t>(nint(v[3]));
    b.steel_type = nint(v[4]);
    b.prestress = v[5];
  }
  // Shows the sketch of the groups just entered.
  rect_section_reinforcement_menu(e, std::span<const pm::BarGroup>(e.p.bar_groups.data(), static_cast<std::size_t>(n)),
                                  false);
}

void bar_layer_options(SectionEdit& e) {
  static const std::string labels[] = {" Number of Bar Layers  ", "    Include H-sect     ", "Outer Steel Shell Thick",
                                       "  Spiral/Tied option   ", "  Confinement Option   "};
  // A fresh section holds no shear-steel option; the form proposes spiral,
  // the value the refusal itself would put back, so accepting it is never refused.
  const std::int32_t tied = e.p.ispti == 1 || e.p.ispti == 2 ? e.p.ispti : 1;
  std::array<float, 5> v{static_cast<float>(e.p.bar_group_count), static_cast<float>(e.p.hpi), e.p.shell_thickness,
                         static_cast<float>(tied), static_cast<float>(e.p.icon)};
  for (;;) {
    form(e, "Define Steel in Round Section, H-sect (0=no, 1=yes)",
         "Shear 1=spiral,2=Tied, Confine 0=none, 1=Spiral 2=Shell+spiral", labels, v,
         detail::unit_labels<5>({Quantity::none, Quantity::none, Quantity::length, Quantity::none, Quantity::none},
                                e.units_code));
    // The options are rounded before they are checked. Each bad option is reset in the form (tied
    // to 1, H to 0, confinement to 0) before the form is shown again.
    const float layers = nint(v[0]), h = nint(v[1]), tied = nint(v[3]), con = nint(v[4]);
    if (tied != 1.0f && tied != 2.0f) {
      refuse(e, "Spiral/Tied option can only be 1 or 2", "1=Spiral, 2=Tied");
      v[3] = 1.0f;
      continue;
    }
    if (h != 0.0f && h != 1.0f) {
      refuse(e, "H Pile Value must be either", "1=include or 0=none");
      v[1] = 0.0f;
      continue;
    }
    if (con < 0.0f || con > 2.0f) {
      refuse(e, "Confinement Value must be either", "0=none, 1=Spiral, 2=Shell");
      v[4] = 0.0f;
      continue;
    }
    if (layers > 20.0f || layers < 0.0f) {
      refuse(e, "Number of Bar Layers", "must be between 1 and 20");
      continue;
    }
    // The confined core is measured by the bar layers.
    if (con > 0.0f && layers == 0.0f) {
      refuse(e, "Confinement option chosen but no Bar Layers", "Number of Bar Layers MUST be > 0");
      continue;
    }
    // A shell thickness check that also knows whether shell confinement (option 2) was chosen.
    if (detail::refused(e.g, deck::shell_thickness_stop(v[2], e.p.width, con == 2.0f))) continue;
    break;
  }
  // The rounded values are stored, then the layer forms and the round sketch follow.
  e.p.bar_group_count = static_cast<std::int32_t>(nint(v[0]));
  e.p.hpi = static_cast<std::int32_t>(nint(v[1]));
  e.p.shell_thickness = v[2];
  e.p.ispti = static_cast<std::int32_t>(nint(v[3]));
  e.p.icon = static_cast<std::int32_t>(nint(v[4]));
  round_layers_form(e, e.p.bar_group_count);
  round_section_reinforcement_menu(e);
}

void round_layers_form(SectionEdit& e, int layers) {
  static const std::string labels[] = {"# bars/strand to generate", "Prestress for this group ",
                                       "Diameter for this layer  ", "Area of each bar in layer"};
  const auto units =
      detail::unit_labels<4>({Quantity::none, Quantity::stress, Quantity::length, Quantity::area}, e.units_code);
  const int n = std::clamp(layers, 0, pm::PropertyValues::max_bar_groups);
  for (;;) {
    float largest = 0.0f;
    for (int k = 0; k < n; ++k) {
      pm::BarGroup& b = e.p.bar_groups[static_cast<std::size_t>(k)];
      std::array<float, 4> v{static_cast<float>(b.bar_count), b.prestress, b.coord2, b.area};
      for (;;) {
        form(e, "Round Section Reinforcement", group_line(k + 1), labels, v, units);
        // A layer diameter equal to the pile diameter is accepted; only a larger one is refused.
        if (std::abs(v[2]) > e.p.width) {
          refuse(e, "Steel is outside of", "section Diameter");
          continue;
        }
        break;
      }
      // The bar count is truncated, not rounded: 3.9 gives 3.
      b.bar_count = static_cast<std::int32_t>(std::trunc(v[0]));
      b.prestress = v[1];
      b.coord2 = v[2];
      b.area = v[3];
      largest = std::max(largest, b.coord2);
    }
    // Confinement ratios divide by the largest layer diameter.
    if (e.p.icon > 0 && !(largest > 0.0f)) {
      refuse(e, "Confinement option chosen but no Bar Layer", "Layer Diameter MUST be > 0");
      continue;
    }
    break;
  }
  // The shear steel form appears only when a confinement option is set.
  if (e.p.icon <= 0) return;
  static const std::string shear[] = {"Yield Stress of Shear Stl", " Spacing of Shear Steel  ",
                                      " Diameter of Shear Bars  "};
  std::array<float, 3> v{e.p.confinement_yield, e.p.confinement_spacing, e.p.confinement_bar_diameter};
  for (;;) {
    // The shear steel form is labelled with the last layer's number.
    form(e, "Round Section Reinforcement", group_line(n), shear, v);
    bool ok = true;
    if (!(v[0] > 0.0f)) {
      refuse(e, "Confinement option chosen but no Yield Stress", "For Shear Steel - Value MUST be > 0");
      ok = false;
    }
    if (!(v[1] > 0.0f)) {
      refuse(e, "Confinement option chosen but Shear Reinforcement", "Spacing NOT specified - Value MUST be > 0");
      ok = false;
    }
    if (!(v[2] > 0.0f)) {
      refuse(e, "Confinement option chosen but Shear Reinforcement", "Bar Diameter NOT specified - Value MUST be > 0");
      ok = false;
    }
    // Turns closer than their bar overlap (the run's stop).
    if (ok) {
      deck::ConfiningSteel steel;
      steel.spacing = v[1];
      steel.bar_diameter = v[2];
      // The pitch check runs only once all three values are positive.
      if (detail::refused(e.g, deck::confining_pitch_stop(steel))) ok = false;
    }
    if (ok) break;
  }
  e.p.confinement_yield = v[0];
  e.p.confinement_spacing = v[1];
  e.p.confinement_bar_diameter = v[2];
}

void curve_data_menu(SectionEdit& e) {
  static const std::string options[] = {"Custom  ", "Standard"};
  const int k = toolkit::choice_box(e.g, "Stress-Strain Curves", "Current Curves are",
                                    e.p.matopt == 2 ? "Custom  " : "Standard", options);
  // The steels' yield fields hold strengths under standard curves and yield
  // strains under custom ones (strength = modulus x yield strain): a change
  // of kind proposes the other kind's value, never a strength as a strain or
  // a strain as a strength. A steel left out of the custom curves is left
  // out of the standard ones.
  const bool was_custom = e.p.matopt == 2;
  // Any pick but Custom selects the standard curves.
  if (k != 1) {
    if (was_custom) {
      for (std::size_t k2 = 0; k2 < 4; ++k2) {
        const float strain = e.p.steel[0][k2], modulus = e.p.steel[1][k2];
        // A custom steel's strain becomes a strength: for example, 0.002 × 29000 gives 58. A steel
        // not included, or missing either value, gets 0.
        e.p.steel[0][k2] = e.p.ksteel[k2] == 1 && strain > 0.0f && modulus > 0.0f ? strain * modulus : 0.0f;
      }
    }
    e.p.matopt = 1;
    standard_materials_form(e);
    return;
  }
  pm::MaterialCurve& c = e.p.concrete_curve;
  int n = c.points;
  // A round or rectangular section is concrete; only a steel H-section goes
  // without a concrete curve.
  const int concrete_points = e.p.ktype == 1 || e.p.ktype == 2 ? 2 : 0;
  curve_points_dialog(e.g, 1, n, c.strains, c.stresses,
                      {"Stress-Strain Curve", "for Concrete in section", "Strain", "Stress"},
                      "How many points for concrete curve ?", nullptr, e.units_code, concrete_points);
  c.points = n;
  // Custom is set only after the concrete table, so the conversion below runs once, when coming
  // from standard curves.
  e.p.matopt = 2;
  if (!was_custom) {
    for (std::size_t k2 = 0; k2 < 4; ++k2) {
      const float strength = e.p.steel[0][k2], modulus = e.p.steel[1][k2];
      // A strength becomes a strain: for example, 60 / 29000 gives about 0.00207; a value that is
      // not positive gives 0.
      e.p.steel[0][k2] = strength > 0.0f && modulus > 0.0f ? strength / modulus : 0.0f;
    }
  }
  static const char* kinds[] = {"for Mild Steel in Section   ", "for Prestress Steel in Sect.",
                                "for H section Steel in Sect.", "for Tubular Steel in Sect.  "};
  static const std::string answers[] = {"Include ", "No steel"};
  for (std::size_t k2 = 0; k2 < 4; ++k2) {
    const int a = toolkit::question_box(e.g, "Include the steel", kinds[k2],
                                        e.p.ksteel[k2] == 1 ? "It is currently included    "
                                                            : "It is NOT currently included",
                                        answers);
    const std::int32_t included = e.p.ksteel[k2];
    // No steel clears the steel's inclusion flag, and its table is not shown.
    e.p.ksteel[k2] = a == 1 ? 1 : 0;
    if (a != 1) continue;
    pm::MaterialCurve& s = e.p.steel_curves[k2];
    int m = s.points;
    // Cancel in the table leaves the steel as it was, included or not: a
    // steel left included by the answer alone would have its yield field
    // taken as a strain and made a strength (modulus x strain) by the
    // standard curves.
    if (!curve_points_dialog(e.g, 1, m, s.strains, s.stresses,
                             {"Stress-Strain Curve", kinds[k2], "Strain", "Stress"},
                             "How many points for steel curve ?", &e.p.steel[0][k2], e.units_code, 2))
      e.p.ksteel[k2] = included;
    s.points = m;
  }
}

void standard_materials_form(SectionEdit& e) {
  static const std::string labels[] = {"Conc Comp Stress  (FPC)", "Concrete Modulus   (EC)", "Mild Steel Yield Stress",
                                       "Mild Steel Modulus     ", "Ultimate Prestress(FSU)", "Prestress Steel Modulus",
                                       "H Section Steel Yield  ", "H Section Steel Modulus", "Tubular Steel Yield    ",
                                       "Tubular Steel Modulus  "};
  static const char* steels[] = {"Mild Steel Modulus", "Prestress Steel Modulus", "H Section Steel Modulus",
                                 "Tubular Steel Modulus"};
  // v[0] and v[1] are the concrete values, followed by a yield and modulus pair for each of the
  // four steels.
  std::array<float, 10> v{e.p.concrete[0], e.p.concrete[1]};
  for (std::size_t k = 0; k < 4; ++k) {
    v[2 + 2 * k] = e.p.steel[0][k];
    v[3 + 2 * k] = e.p.steel[1][k];
  }
  // Unset values are proposed from the unit system's standard materials.
  // The yields stay as they are: a yield decides whether a steel is in the
  // section at all, which only the user knows; an H-pile has no concrete.
  const StandardPrestressedSection& standard = standard_prestressed_section(e.units_code);
  auto propose = [](float& value, float standard_value) {
    if (!(value > 0.0f)) value = standard_value;
  };
  // An H-pile gets no concrete proposals. Only the prestress steel modulus (v[5]) is proposed
  // among the steels.
  if (e.p.ktype != 3) {
    propose(v[0], standard.fc);
    propose(v[1], standard.ec);
  }
  propose(v[5], standard.strand_modulus);
  for (;;) {
    // The values are this section's own (each section keeps its concrete
    // and steels); a steel its bars use needs its yield, which Save asks for.
    form(e, "Materials of this Section Only", " Set Yield = 0 if steel does not exist", labels, v,
         detail::unit_labels<10>({Quantity::stress, Quantity::stress, Quantity::stress, Quantity::stress,
                                  Quantity::stress, Quantity::stress, Quantity::stress, Quantity::stress,
                                  Quantity::stress, Quantity::stress},
                                 e.units_code));
    bool again = false;
    // A concrete strength of 0 only warns that there is no concrete; it does not force re-entry.
    if (!(v[0] > 0.0f)) {
      refuse(e, "Concrete Compressive strength", "equal to 0 means no concrete");
    } else if (!(v[1] > 0.0f)) {
      refuse(e, "Concrete modulus", "must be greater than 0.0");
      again = true;
    }
    // The values are stored on every pass, so a refused pass still leaves the typed values in the
    // set.
    e.p.concrete[0] = v[0];
    e.p.concrete[1] = v[1];
    for (std::size_t k = 0; k < 4; ++k) {
      e.p.steel[0][k] = v[2 + 2 * k];
      e.p.steel[1][k] = v[3 + 2 * k];
      // A steel is included exactly when its yield is not 0.
      e.p.ksteel[k] = v[2 + 2 * k] != 0.0f ? 1 : 0;
      // An included steel with no stiffness divides its yield by zero.
      if (e.p.ksteel[k] == 1 && !(v[3 + 2 * k] > 0.0f)) {
        refuse(e, steels[k], "must be greater than 0.0");
        again = true;
      }
    }
    // A confined circle's f'c under its steel's pressure (a higher f'c
    // always clears it).
    if (!again && detail::refused(e.g, pm::confined_section_stop(e.p, e.units_code))) again = true;
    // A steel whose default curve does not rise (a strand's fpu past its
    // fit, a confined circle's hardening steel of too high a yield).
    if (!again && detail::refused(e.g, pm::steel_curve_stop(e.p, e.units_code))) again = true;
    if (!again) break;
  }
  // After the form is accepted, the resulting curves are shown.
  MaterialCurveTables curves;
  show_material_curve(e.g, e.p, e.units_code, curves);
}

void pile_sub_elements(toolkit::Graphics& g, pm::PreModel& m) {
  // The free length is the cap elevation above the ground.
  const float free = m.pile.cap_elevation - m.control.ground_elevation;
  if (!(free > 0.0f)) {
    // With no free length, both copies of the count are set to 5 and nothing is asked.
    m.grid.pile_s = m.pile_edit.pile_s = 5;
    toolkit::message_box(g, "No free length exists - ground at cap", "Change Cap elevation to get free length");
    return;
  }
  // The suggestion divides by the embedded element length.
  if (!(m.pile.total_length > free)) {
    toolkit::message_box(g, "Pile Length must be greater", "than free length");
    return;
  }
  // The embedded length is cut into 15 elements, and the suggestion gives the free length elements
  // of the same size, at least 5. For example, total 60 and free 30 give elements of 2 and a
  // suggestion of 15; free 10 gives 3, raised to 5.
  const float embedded = (m.pile.total_length - free) / 15.0f;
  const int suggested = std::max(5, static_cast<int>(std::lround(free / embedded)));
  toolkit::message_box(g, "Suggested number of sub-elements=", format_lines("(I5)", {suggested}).front());
  static const std::string labels[] = {"# of Sub-Elements"};
  float v = static_cast<float>(m.grid.pile_s);
  do {
    toolkit::value_form(g, "Enter Number of Sub-Elements", "to subdivide the free length", labels,
                        std::span<float>(&v, 1), m.control.units_code);
  } while (detail::refused(
      g, deck::free_length_subelements_stop(static_cast<int>(std::lround(std::clamp(v, -1.0e9f, 1.0e9f))))));
  // Only counts above 1 are stored, in both the grid and the edit copy.
  if (v > 1.0f) m.grid.pile_s = m.pile_edit.pile_s = static_cast<std::int32_t>(std::lround(v));
}

void pile_partial_fixity(toolkit::Graphics& g, pm::PreModel& m) {
  float& f = m.pile.partial_fixity;
  // An unset factor is proposed as 1.
  if (!(f > 0.0f)) f = 1.0f;
  toolkit::message_box(g, "Partial Fixity Option for Pile - Applies", "factor to reduce stress in top sub-elem.");
  static const std::string labels[] = {"Reduction Factor"};
  float v = f;
  for (;;) {
    toolkit::value_form(g, "Enter reduction Factor for stress", "stress in top sub-elm. (0< fac <=1)", labels,
                        std::span<float>(&v, 1), m.control.units_code);
    // The accepted range is above 0 and up to 1 inclusive.
    if (v > 0.0f && v <= 1.0f) break;
    toolkit::message_box(g, "Reduction Factor out of range", "stress in top sub-elm. (0< fac <=1)");
  }
  f = v;
}

bool section_complete(toolkit::Graphics& g, const pm::PropertyValues& p) {
  // The curves and the shape must both be chosen before leaving; an unset value is 0 or less.
  if (p.matopt <= 0) {
    toolkit::message_box(g, "Curve Properties NOT specified", "Click CURVE and give data");
    return false;
  }
  if (p.ktype <= 0) {
    toolkit::message_box(g, "Section Shape NOT specified", "Click SHAPE and give data");
    return false;
  }
  return true;
}

void pile_section_menu(toolkit::Graphics& g, pm::PreModel& m, int segment) {
  pm::get_edit_propset(m.property_sets, m.pile_edit, segment);
  SectionEdit e{g, m.pile_edit.properties, m.control.units_code, segment, m.pile.free_length, 1, false};
  static const std::string labels[] = {"Return Prop Menu", "   Pile Shape   ", " Reinforcement  ", "   Curve Data   ",
                                       "    Comments    ", "# sub elements  ", "Part Fix Factor "};
  // The sub-element and fixity boxes appear only for the first segment, and only when there is no
  // column analysis.
  const std::size_t boxes = segment == 1 && m.structure.column_analysis == 0 ? 7 : 5;
  Unheard unheard;
  for (;;) {
    toolkit::clear_box(g, 0.0f, g.layout.menu_left, g.layout.screen_height, 0.0f);
    // The set is stored before each drawing so that the pile sketch shows the edits made so far.
    pm::put_edit_propset(m.property_sets, m.pile_edit, segment, unheard);
    draw_pile_segments(g, m);
    const toolkit::MenuPick pick = toolkit::menu_of_boxes(g, std::span<const std::string>(labels, boxes),
                                                          g.roles.message_outline, g.roles.message_text);
    switch (pick.box) {
      case 1:
        if (section_complete(g, e.p)) {
          pm::put_edit_propset(m.property_sets, m.pile_edit, segment, unheard);
          return;
        }
        break;
      case 2:
        choose_pile_shape(e);
        break;
      case 3:
        // Round sections edit layers, rectangular ones groups. An H-pile, or any section that
        // includes an H-section, then gets the H dimension form.
        if (e.p.ktype == 1)
          bar_layer_options(e);
        else if (e.p.ktype != 3)
          reinforcement_choice(e);
        if (e.p.ktype == 3 || e.p.hpi == 1) hsection_dimensions(e, false);
        break;
      case 4:
        curve_data_menu(e);
        break;
      case 5:
        edit_comment_lines(g, m.comments, comment_kind_property_set, pm::comment_owner::pile_segment_base + segment);
        break;
      case 6:
        pile_sub_elements(g, m);
        break;
      case 7:
        pile_partial_fixity(g, m);
        break;
      default:
        break;
    }
  }
}

}  // namespace zandor::pre_editors
