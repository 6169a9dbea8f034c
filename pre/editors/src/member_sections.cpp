/*
 * Edits the nonlinear section of a structure member through a box menu and per-shape forms.
 * structure_properties first makes sure a material option is chosen. The linear option goes to
 * linear_structure_properties. Otherwise each property set of the member is loaded into
 * m.pile_edit, edited with member_property_menu and written back. A tapered member's second set
 * keeps the base set's contents and takes only a new width and depth, and taper_from_base moves
 * the bar groups to match. The shape choosers set ktype (1 round, 2 rectangular, 3 H-section)
 * before opening the matching form.
 */
#include "zandor/pre_editors/member_sections.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "domain_box.h"
#include "unit_labels.h"
#include "silent_notices.h"
#include "void_checks.h"
#include "zandor/common/fortran_format.h"
#include "zandor/deck/structure_domains.h"
#include "zandor/pre_editors/comment_lines.h"
#include "zandor/pre_editors/member_properties.h"
#include "zandor/pre_editors/pile_plan.h"
#include "zandor/pre_model/model_defaults.h"
#include "zandor/pre_model/property_sets.h"
#include "zandor/toolkit/menus.h"
#include "zandor/toolkit/message_boxes.h"
#include "zandor/toolkit/value_form.h"

namespace zandor::pre_editors {

namespace pm = zandor::pre_model;
using detail::Quantity;

namespace {

bool any_negative(std::span<const float> v) {
  return std::any_of(v.begin(), v.end(), [](float x) { return x < 0.0f; });
}

void refuse(SectionEdit& e, std::string_view a, std::string_view b) { toolkit::message_box(e.g, a, b); }

bool mast(const pm::PreModel& m) { return m.structure.high_mast == 1; }

// Kinds whose section must be square or rectangular because a second set
// is built from it (a mast's arm under tapered columns keeps one set).
bool tapered_member(const pm::PreModel& m, int kind) {
  // A tapered section is kept rectangular so that its second set can be derived by changing width
  // and depth.
  if (kind == 2) return m.pier.taper_column_steps > 0;
  if (kind == 3) return mast(m) && m.pier.taper_column_steps > 0;
  return kind == 5;
}

// Kind 2 gives 1, kinds up to 5 give 2, and extra kinds give 3. The code is passed on to the axes
// drawing.
int member_type_code(int kind) { return kind == 2 ? 1 : kind <= 5 ? 2 : 3; }

std::string member_title(const pm::PreModel& m, int kind, int index) {
  const bool tapered_columns = m.pier.taper_column_steps > 0;
  std::string t;
  switch (kind) {
    case 2:
      t = !tapered_columns ? "Column Properties" : index == 2 ? "Tapered Column Top" : "Tapered Column Base";
      break;
    case 3:
      t = !mast(m) ? "Beam Properties" : tapered_columns ? "Tapered Arm Base" : "Arm Properties";
      break;
    case 4:
      t = "Center Beam Properties";
      break;
    case 5:
      t = index == 2 ? "Tapered Cantilever Tip" : "Tapered Cantilever Base";
      break;
    default:
      // The number is written three wide, so kind 6 gives "  1".
      t = "Extra Member Property #" + format_lines("(I3)", {kind - 5}).front();
      break;
  }
  // The title is padded or cut to exactly 34 characters.
  t.resize(34, ' ');
  return t;
}

std::string_view type_label(int j) {
  switch (j) {
    case 1: return "Linear";
    case 2: return "Nonlinear";
    default: return "Linear w/ Props";
  }
}

}  // namespace

int member_set_count(const pm::PreModel& m, int kind) {
  if (kind == 2 && m.pier.taper_column_steps > 0) return 2;
  if (kind == 5 && m.pier.taper_cantilever_steps > 0) return 2;
  return 1;
}

bool choose_structure_type(toolkit::Graphics& g, pm::PreModel& m) {
  static const std::string options[] = {"  Linear  ", "Non-linear", "Lin w/prop"};
  std::int32_t& j = m.members.pier_material_option;
  const int answer = toolkit::choice_box(g, "Select Type of Structure", "Current Type is", type_label(j), options);
  // The warning appears whenever the answer is not 1, even if that answer is then rejected.
  if (j == 1 && answer != 1)
    toolkit::message_box(g, "Changing from Linear to Nonlinear Properties",
                         "You MUST set ALL properties (Column, Beam etc)");
  // An answer outside 1 to 3, or equal to the current option, leaves the option unchanged.
  if (answer < 1 || answer > 3 || answer == j) return false;
  j = answer;
  return true;
}

void taper_from_base(pm::PropertyValues& base, float width, float depth) {
  // A depth of 0 means square, so width stands in for depth on both the new and the base values.
  if (depth == 0.0f) depth = width;
  if (base.depth == 0.0f) base.depth = base.width;
  // Each bar moves toward the centre by half the size change. Example: width 40 to 30 gives
  // shift3=5, so coord3 15 becomes 10 and -15 becomes -10. A coordinate of exactly 0 stays put.
  const float shift2 = 0.5f * (base.depth - depth), shift3 = 0.5f * (base.width - width);
  base.width = width;
  base.depth = depth;
  const auto toward_centre = [](float& c, float shift) {
    if (c > 0.0f)
      c -= shift;
    else if (c < 0.0f)
      c += shift;
  };
  // The count is clamped so that a bad count cannot index past the bar group array.
  const int n = std::clamp(base.bar_group_count, 0, pm::PropertyValues::max_bar_groups);
  for (int k = 0; k < n; ++k) {
    pm::BarGroup& b = base.bar_groups[static_cast<std::size_t>(k)];
    toward_centre(b.coord2, shift2);
    toward_centre(b.coord3, shift3);
  }
}

bool structure_properties(toolkit::Graphics& g, pm::PreModel& m, int kind) {
  bool changed = false;
  std::int32_t& j = m.members.pier_material_option;
  if (j < 1 || j > 3) changed = choose_structure_type(g, m);
  // Still unset only when the choice was left without an answer.
  if (j < 1 || j > 3) return changed;
  // A call on the left of || still runs when changed is already true.
  if (j == 1) return linear_structure_properties(g, m, kind) || changed;
  // A single notice object is shared by every put in the loop below.
  detail::SilentNotices silent;
  const int first = member_first_set(kind);
  for (int index = 1; index <= member_set_count(m, kind); ++index) {
    const int set = first + index - 1;
    pm::get_edit_propset(m.property_sets, m.pile_edit, set);
    // An unset set starts from the contents of the previous set, except set 27.
    if (!(m.pile_edit.properties.width > 0.0f) && set != 27) pm::get_edit_propset(m.property_sets, m.pile_edit, set - 1);
    member_property_menu(g, m, kind, index, set - 25);
    if (index == 2) {
      const float width = m.pile_edit.properties.width, depth = m.pile_edit.properties.depth;
      // The second set takes only the edited width and depth. Everything else is reloaded from the
      // base set, set-1, before being stored in this set.
      pm::get_edit_propset(m.property_sets, m.pile_edit, set - 1);
      taper_from_base(m.pile_edit.properties, width, depth);
    }
    pm::put_edit_propset(m.property_sets, m.pile_edit, set, silent);
  }
  return true;
}

void member_property_menu(toolkit::Graphics& g, pm::PreModel& m, int kind, int index, int property_number) {
  if (kind == 4)
    toolkit::message_box(g, "For Center Beam properties", "Setting E(concrete) SMALL will remove Beam");
  const std::string title = member_title(m, kind, index);
  const bool tapered = tapered_member(m, kind);
  SectionEdit e{g, m.pile_edit.properties, m.control.units_code, 0, 0.0f, member_type_code(kind), tapered};
  std::array<std::string, 5> labels{"Structure Men", "Section Shape", "Reinforcement", " Curve Data  ", "  Comments   "};
  if (index == 1 && kind == 2 && m.pier.taper_column_steps > 0) labels[0] = "Col. Top Prop";
  if (index == 1 && kind == 5) labels[0] = "Cant. Tip Pro";
  // The menu repeats until box 1 is picked on a section that section_complete accepts.
  for (;;) {
    toolkit::prompt_and_pick(g, index == 2 ? "Setting dimensions for" : "Setting Nonlinear properties for", title, 0);
    const toolkit::MenuPick pick =
        toolkit::menu_of_boxes(g, labels, g.roles.message_outline, g.roles.message_text);
    switch (pick.box) {
      case 1:
        if (!section_complete(g, e.p)) break;
        if (kind == 2) {
          if (!(e.p.width > 0.0f)) e.p.width = pm::default_in_units(pm::model_default::member_width, e.units_code);
          // Example: width 2 gives 16/12, about 1.33.
          if (!(e.p.inertia[1] > 0.0f)) e.p.inertia[1] = std::pow(e.p.width, 4.0f) / 12.0f;
        }
        return;
      case 2:
        // The second set of a taper can change width and depth only.
        if (index == 2) {
          member_rect_dimensions(e, 2);
        } else if (tapered) {
          e.p.ktype = 2;
          toolkit::message_box(g, "Tapered Section", "Must be Square or Rectangular");
          member_rect_dimensions(e, 1);
        } else {
          choose_member_shape(e);
        }
        break;
      case 3:
      case 4:
        // For a second taper set, reinforcement and curve data follow the first set, so both boxes
        // only show a notice.
        if (index == 2) {
          toolkit::message_box(g, "Tapered Section, First property controls",
                               "Second property only depth and width can change");
        } else if (pick.box == 4) {
          curve_data_menu(e);
        } else if (e.p.ktype == 1) {
          bar_layer_options(e);
          // hpi 1 adds an H-section inside the round or rectangular member, so its form follows.
          if (e.p.hpi == 1) hsection_dimensions(e, true);
        } else if (e.p.ktype == 2) {
          reinforcement_choice(e);
          if (e.p.hpi == 1) hsection_dimensions(e, true);
        } else if (e.p.ktype == 3) {
          hsection_dimensions(e, true);
        } else {
          choose_member_shape(e);
        }
        break;
      case 5:
        edit_comment_lines(g, m.comments, comment_kind_property_set,
                           pm::comment_owner::structure_property_base + property_number);
        break;
      default:
        break;
    }
  }
}

void choose_member_shape(SectionEdit& e) {
  // A shape never chosen shows as round.
  if (e.p.ktype <= 0) e.p.ktype = 1;
  static const std::string options[] = {"Square/Rect", "   Round   ", " H-Section "};
  const char* current = e.p.ktype == 2 ? "Square/Rect" : e.p.ktype == 3 ? "H-Section  " : "Round      ";
  // The shape is set before its form: the H-section form gives an H
  // alone its width.
  switch (toolkit::choice_box(e.g, "Select Shape", "Current Shape is", current, options)) {
    case 1:
      e.p.ktype = 2;
      member_rect_dimensions(e, 1);
      break;
    case 2:
      e.p.ktype = 1;
      member_round_dimensions(e);
      break;
    // Any answer other than 1 or 2, including none, selects the H-section.
    default:
      e.p.ktype = 3;
      hsection_dimensions(e, true);
      break;
  }
}

void member_rect_dimensions(SectionEdit& e, int index) {
  static const std::string labels[] = {"Size in 3-dir          ", "Size, 2-dir (Rec. only)", "Diameter of Void   (DV)",
                                       "Prestress (if std sec.)"};
  const bool standard = e.p.istnopt == 1;
  // The prestress field appears only for a standard section, and it holds the first bar group's
  // prestress.
  std::array<float, 4> v{e.p.width, e.p.depth, e.p.void_diameter, standard ? e.p.bar_groups[0].prestress : 0.0f};
  // A second taper set shows only width and depth.
  const std::size_t n = index == 2 ? 2 : 4;
  const std::span<float> shown(v.data(), n);
  const auto units = detail::unit_labels<4>(
      {Quantity::length, Quantity::length, Quantity::length, Quantity::stress}, e.units_code);
  for (;;) {
    // Which way the member's 2 and 3 run, beside the form that asks for them.
    draw_global_axes(e.g, pile_plan_area(e.g), e.type_code);
    draw_local_axes(e.g, pile_plan_area(e.g));
    toolkit::value_form(e.g, "Square/Rectangular Section Dimensions", "Width for Square, Width & Depth for Rect.",
                        std::span<const std::string>(labels, n), shown, e.units_code,
                        std::span<const std::string>(units.data(), n));
    if (any_negative(shown)) {
      refuse(e, "Properties MUST be greater", "than or equal to zero");
      continue;
    }
    // The void is checked only on a full form, since a second set has no void field.
    if (index == 1 && !detail::rect_void_fits(v[0], v[1], v[2])) {
      refuse(e, "Diameter of Void must", "less than Width of Member");
      continue;
    }
    break;
  }
  e.p.width = v[0];
  e.p.depth = v[1];
  // A second set stores width and depth only.
  if (index == 2) return;
  e.p.void_diameter = v[2];
  if (standard) e.p.bar_groups[0].prestress = v[3];
}

void member_round_dimensions(SectionEdit& e) {
  static const std::string labels[] = {"Diameter of Member (DP)", "Diameter of Void   (DV)", "H-sect. (0=no, 1=yes)  ",
                                       "Outer Steel Shell Thick"};
  // The H-section flag is edited as a float and rounded back to an integer when it is stored.
  std::array<float, 4> v{e.p.width, e.p.void_diameter, static_cast<float>(e.p.hpi), e.p.shell_thickness};
  for (;;) {
    toolkit::value_form(e.g, "Round Sect Dimensions", "Applied to all Members", labels, v, e.units_code,
                        detail::unit_labels<4>({Quantity::length, Quantity::length, Quantity::none, Quantity::length},
                                               e.units_code));
    // The shell check runs first, and it is told whether icon is 2.
    if (detail::refused(e.g, deck::shell_thickness_stop(v[3], v[0], e.p.icon == 2))) continue;
    if (any_negative(v)) {
      refuse(e, "Properties MUST be greater", "than or equal to zero");
      continue;
    }
    if (!detail::round_void_fits(v[0], v[1])) {
      refuse(e, "Diameter of Void must", "less than Diameter of member");
      continue;
    }
    // Any other flag would be written to the file as an H-section count.
    if (std::round(v[2]) > 1.0f) {
      refuse(e, "H Pile Value must be either", "1=include or 0=none");
      v[2] = 0.0f;
      continue;
    }
    break;
  }
  e.p.width = v[0];
  e.p.void_diameter = v[1];
  e.p.hpi = static_cast<std::int32_t>(std::round(v[2]));
  e.p.shell_thickness = v[3];
}

}  // namespace zandor::pre_editors
