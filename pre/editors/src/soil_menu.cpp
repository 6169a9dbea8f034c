/*
 * Runs the soil menu of the pre-processor. soil_menu redraws the soil profile on each pass, shows
 * a box menu and sends each pick to an editor that changes the model held in SoilEditing. The tip,
 * soil-model, load-cycle and axial-efficiency editors each reopen their value form until a check
 * passes. The tip checks come from the deck's domain stops, which are reported through
 * detail::tell_domain or detail::refused. soil_menu reports a change only when the cap elevation
 * is entered.
 */
#include "zandor/pre_editors/soil_menu.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "domain_box.h"
#include "node_editing.h"
#include "unit_labels.h"
#include "zandor/deck/soil_domains.h"
#include "zandor/deck/structure_domains.h"
#include "zandor/pre_editors/cap_properties.h"
#include "zandor/pre_editors/comment_lines.h"
#include "zandor/pre_editors/py_multiplier_editor.h"
#include "zandor/pre_editors/soil_profile.h"
#include "zandor/toolkit/menus.h"
#include "zandor/toolkit/message_boxes.h"
#include "zandor/toolkit/value_form.h"

namespace zandor::pre_editors {

namespace pm = zandor::pre_model;

namespace {

using detail::padded;

using detail::Quantity;

// One value in a form, shown again with `refusal` until `ok` holds.
template <class Ok>
float checked_value(toolkit::Graphics& g, const pm::PreModel& m, const char* title, const char* second,
                    const char* label, float value, Ok ok, const char* refusal, Quantity unit = Quantity::none) {
  const std::string labels[] = {label};
  const std::string units[] = {detail::unit_label(unit, m.control.units_code)};
  // The form edits `value` in place, so a refused entry comes back as typed rather than reset to
  // the starting value.
  for (;;) {
    toolkit::value_form(g, title, second, labels, std::span<float>(&value, 1), m.control.units_code, units);
    if (ok(value)) return value;
    toolkit::message_box(g, refusal, "Renter value");
  }
}

// A zero passes, so a zero modulus, ratio or bearing value is accepted.
bool not_negative(float v) { return v >= 0.0f; }

// The tip spring constant of the linear tip options and of "No Soil".
void tip_spring_form(SoilEditing& s, const char* title, const char* second) {
  const std::string labels[] = {"Spring Constant="};
  const std::string units[] = {detail::unit_label(Quantity::translational_spring, s.m.control.units_code)};
  // The form starts from the stored constant and writes it back only after
  // deck::tip_stiffness_stop finds no stop. That check reads itip, so every caller sets itip
  // before calling.
  float value = s.m.soil.tstif;
  do {
    toolkit::value_form(s.g, title, second, labels, std::span<float>(&value, 1), s.m.control.units_code, units);
  } while (detail::refused(s.g, deck::tip_stiffness_stop(s.m.soil.itip, value)));
  s.m.soil.tstif = value;
}

void load_cycles(SoilEditing& s) {
  // A count beyond what the file's integer holds would come back wrong.
  const auto ok = [](float v) { return v >= 0.0f && v < 2.0e9f; };
  const float c = checked_value(s.g, s.m, "Enter Number of Load Cycles", "for Cyclic PY adjustment", "# of Cycles",
                                static_cast<float>(s.m.grid.cycles), ok, "Invalid Number of Cycles");
  // Rounds to the nearest whole count, so 3.6 becomes 4. The bound in `ok` keeps the cast within
  // range.
  s.m.grid.cycles = static_cast<std::int32_t>(std::lround(c));
}

void axial_efficiency(SoilEditing& s) {
  // The negated test also catches NaN, so a zero, negative or NaN efficiency opens the form at 1.
  if (!(s.m.pile.axeff > 0.0f)) s.m.pile.axeff = 1.0f;
  s.m.pile.axeff = checked_value(s.g, s.m, "Axial Efficiency", "Group Axial Value", "Axial Efficiency",
                                 s.m.pile.axeff, [](float v) { return v > 0.0f; }, "Invalid Axial Efficiency");
}

void tip_soil_values(SoilEditing& s, int type) {
  static const std::string tolmer[] = {"QZ(1): Shear Modulus", "QZ(2): Possion Ratio", "QZ(3): Bearing failure"};
  static const std::string single[5] = {"", "QZ(1): NSPT", "QZ(1): Cub", "QZ(1): Em-tip", ""};
  // The blow count is a count; the bearing failure a force at the tip.
  static constexpr Quantity tolmer_units[] = {Quantity::stress, Quantity::none, Quantity::force};
  static constexpr Quantity single_units[5] = {Quantity::none, Quantity::none, Quantity::stress, Quantity::stress,
                                               Quantity::none};
  std::array<float, 3>& qz = s.m.soil.qz;
  // Type 1 (Tolmer) edits all three qz values. Other types edit only qz[0], with the label and
  // unit at index type-1, so type 3 shows "QZ(1): Cub" as a stress.
  const std::size_t n = type == 1 ? 3 : 1;
  const std::span<const std::string> labels =
      type == 1 ? std::span<const std::string>(tolmer) : std::span<const std::string>(&single[type - 1], 1);
  const std::vector<std::string> units = detail::unit_labels(
      type == 1 ? std::span<const Quantity>(tolmer_units) : std::span<const Quantity>(&single_units[type - 1], 1),
      s.m.control.units_code);
  for (;;) {
    toolkit::value_form(s.g, "Soil Tip Properties", "Input Values", labels, std::span<float>(qz.data(), n),
                        s.m.control.units_code, units);
    bool again = false;
    // qz[0] is checked for every type, while qz[1] and qz[2] are checked only for Tolmer, the one
    // type that edits them.
    if (!not_negative(qz[0])) {
      toolkit::message_box(s.g, "Invalid Shear Modulus", "Renter value");
      again = true;
    }
    if (type == 1 && !not_negative(qz[1])) {
      toolkit::message_box(s.g, "Invalid Possion Ratio", "Renter value");
      again = true;
    }
    if (type == 1 && !not_negative(qz[2])) {
      toolkit::message_box(s.g, "Invalid Bearing Failure", "Renter value");
      again = true;
    }
    // Every failing value is reported before the form reopens, not only the first one.
    if (again) continue;
    // Widened to double for the deck check, which is given only the n values that were edited.
    const std::array<double, 3> given = {qz[0], qz[1], qz[2]};
    const auto stop = deck::tip_stop(std::span<const double>(given.data(), n), type, s.m.control.units_code);
    if (!stop) return;
    // The values stay as typed, so the form reopens on them for correction.
    detail::tell_domain(s.g, *stop);
  }
}

const std::array<std::string, 5>& tip_soil_labels() {
  // Each name is padded to 21 characters so the choice box entries share one width. The array is
  // static so that tip_soil_label can hand out a reference that outlives the call.
  static const std::array<std::string, 5> l = {padded("Driven Pile (Tolmer)", 21), padded("Drilled Shaft on Sand", 21),
                                               padded("Drilled Shaft on Clay", 21), padded("Intermediate Geo Mat.", 21),
                                               padded("User Defined Curve", 21)};
  return l;
}

void soil_model_tip(SoilEditing& s) {
  pm::SoilControl& soil = s.m.soil;
  // The stored model is a float. It is normalised through pm::shown_tip_soil_model and written
  // back even when the choice is cancelled.
  int type = pm::shown_tip_soil_model(soil.tip_soil_model);
  soil.tip_soil_model = static_cast<float>(type);
  const int answer =
      toolkit::choice_box_b(s.g, "Input Tip Soil Type", "Current Type is", tip_soil_label(type), tip_soil_labels());
  // Cancelling, or picking the current type, keeps qz. Going from type 2 to 3 resets qz to a
  // default SoilControl's values.
  if (answer >= 1 && answer <= 5 && answer != type) {
    // The values of one type mean nothing to another (a blow count is no
    // shear modulus): a new type starts from a new model's.
    soil.qz = pm::SoilControl{}.qz;
    type = answer;
  }
  soil.tip_soil_model = static_cast<float>(type);
  // A soil-model tip is tip model 0, the first entry in tip_model_menu.
  soil.itip = 0;
  if (type == 5) {
    // The tip's resistance is the whole force on the tip, not a stress.
    const UnitsOption units = s.m.control.units_code;
    const CurveText text{"Q-Z Curve for TIP", "User defined", "Z", "Q",
                         detail::unit_label(detail::Quantity::length, units),
                         detail::unit_label(detail::Quantity::force, units)};
    for (;;) {
      // A curve the deck refuses is replaced by this copy before the editor reopens. An accepted
      // curve returns at once, skipping tip_soil_values.
      const pm::TipCurve before = soil.tip_curve;
      edit_soil_curve(s.g, s.m, soil.tip_curve.displacements, soil.tip_curve.resistances, text,
                      " How many points for tip Q-Z curve ?");
      // The check sees ten zero-filled slots, so any slot past the points given stays zero.
      std::array<double, 10> z{}, q{};
      std::copy(soil.tip_curve.displacements.begin(), soil.tip_curve.displacements.end(), z.begin());
      std::copy(soil.tip_curve.resistances.begin(), soil.tip_curve.resistances.end(), q.begin());
      const auto stop = deck::tip_curve_stop(z, q, units);
      if (!stop) return;
      detail::tell_domain(s.g, *stop);
      soil.tip_curve = before;
    }
  }
  tip_soil_values(s, type);
}

}  // namespace

const std::string& tip_soil_label(int type) {
  // Any out-of-range type falls back to the first label, so type 0 shows "Driven Pile (Tolmer)".
  return tip_soil_labels()[static_cast<std::size_t>(type >= 1 && type <= 5 ? type - 1 : 0)];
}

bool soil_menu(SoilEditing& s) {
  pm::PreModel& m = s.m;
  // The profile draws the pile with m.current.width, so the set is loaded before the first plot.
  pm::get_propset(m.property_sets, m.current, 1);
  if (m.current.width <= 0.0f) {
    // A default pile width for each system (12 inches, half a metre), not
    // one width converted: kN and mm keep the width as it is.
    if (m.control.units_code == UnitsOption::kips_inches) m.current.width = 12.0f;
    if (m.control.units_code == UnitsOption::metric_m_kn) m.current.width = 0.5f;
  }
  static const std::string labels[] = {"Main Menu  ", "Cap Elev.  ", "Load Cycles", "Tip Model  ",
                                       "Soil Model ", "Edit Layer ", "Add Layer  ", "Del Layer  ",
                                       "PY Mults   ", "Axial Eff. ", "Water Table", "Comments   "};
  bool changed = false;
  // The pass bound only ends an endless loop. The normal way out is Main Menu, which returns
  // `changed`.
  for (int pass = 0; pass < 9999999; ++pass) {
    plot_soil_profile(s.g, m);
    const toolkit::MenuPick pick =
        toolkit::menu_of_boxes(s.g, labels, s.g.roles.message_outline, s.g.roles.message_text);
    switch (pick.box) {
      case 1:
        // Only the cap elevation entry sets `changed`. The other editors alter the model without
        // reporting it.
        return changed;
      case 2:
        enter_cap_elevation(s.g, m);
        changed = true;
        break;
      case 3:
        load_cycles(s);
        break;
      case 4:
        tip_model_menu(s);
        break;
      case 5:
        choose_soil_option(s);
        break;
      case 6:
        select_soil_layer(s.g, m, LayerPickMode::edit);
        break;
      case 7:
        add_soil_layer(s.g, m);
        break;
      case 8:
        delete_soil_layer(s.g, m);
        break;
      case 9:
        edit_py_multipliers(s.g, m, s.py_row_counts);
        break;
      case 10:
        axial_efficiency(s);
        break;
      case 11:
        select_soil_layer(s.g, m, LayerPickMode::water_table);
        break;
      case 12:
        edit_comment_lines(s.g, m.comments, pm::comment_owner::soil, 0);
        break;
      default:
        break;
    }
  }
  return changed;
}

int choose_soil_option(SoilEditing& s) {
  pm::PreModel& m = s.m;
  static const std::string options[] = {padded("PY Multpliers", 16), padded("PY Mult = 1", 16), padded("No Soil", 16),
                                        padded("Cancel", 16)};
  // An iflex outside 0 to 2 is shown as the first option.
  const int current = m.soil.iflex >= 0 && m.soil.iflex <= 2 ? m.soil.iflex : 0;
  const int answer = toolkit::choice_box_b(s.g, "Input Soil Model", "Current Model Uses",
                                           options[static_cast<std::size_t>(current)], options);
  // Cancel, or any answer outside 1 to 3, returns 4 and leaves iflex unchanged.
  if (answer < 1 || answer > 3) return 4;
  m.soil.iflex = answer - 1;
  if (m.soil.iflex == 0) {
    edit_py_multipliers(s.g, m, s.py_row_counts);
  } else if (m.soil.iflex == 1) {
    // Column 0 is reset for the npx rows and column 1 for the npy rows, each count capped at
    // limits.maxpil.
    for (int k = 0; k < std::min(m.grid.npx, m.limits.maxpil); ++k) m.arrays.pymult(k, 0) = 1.0f;
    for (int k = 0; k < std::min(m.grid.npy, m.limits.maxpil); ++k) m.arrays.pymult(k, 1) = 1.0f;
  } else {
    // No Soil forces tip model 2 and zero layers, then asks for the spring constant before the
    // ground is moved.
    m.soil.itip = 2;
    m.soil.layers = 0;
    tip_spring_form(s, "No Soil !", "Set Tip Spring Properties");
    m.control.ground_elevation = 0.0f;
    // With no soil the pile is free from the cap down. If that reaches the whole pile, for example
    // a cap at 50 with length 40, the cap elevation and free length both become zero.
    m.pile.free_length = m.pile.cap_elevation;
    if (m.pile.free_length >= m.pile.total_length) {
      m.pile.cap_elevation = 0.0f;
      m.pile.free_length = 0.0f;
    }
  }
  return answer;
}

void tip_model_menu(SoilEditing& s) {
  static const std::string options[] = {padded("Soil Model Tip", 14), padded("Axial Spring", 14),
                                        padded("All DOF Spring", 14), padded("Cancel", 14)};
  // An itip outside 0 to 2 is shown as the first option.
  const int itip = s.m.soil.itip >= 0 && s.m.soil.itip <= 2 ? s.m.soil.itip : 0;
  const int answer = toolkit::choice_box_b(s.g, "Input Tip Model", "Current Model Uses",
                                           options[static_cast<std::size_t>(itip)], options);
  switch (answer) {
    case 1:
      soil_model_tip(s);
      break;
    case 2:
      s.m.soil.itip = 1;
      tip_spring_form(s, "Linear Axial Pile Tip Spring", "Set Tip Spring (AXIAL ONLY) Properties");
      break;
    case 3:
      s.m.soil.itip = 2;
      tip_spring_form(s, "Linear Pile Tip Springs", "Set Tip Spring (ALL DOF) Properties");
      break;
    default:
      break;
  }
}

}  // namespace zandor::pre_editors
