/*
 * Edits the pile cap: its thickness, elasticity and Poisson's ratio, and the cap elevation, which
 * also changes the length of the first pile segment. Both forms loop until the values pass. The
 * cap values are checked through cap_properties_valid. A new elevation goes through
 * apply_cap_elevation, which shortens or lengthens segment 1 by the change and keeps the model's
 * pile values and its edit copy in step. It then stores the segment back as property set 1.
 */
#include "zandor/pre_editors/cap_properties.h"

#include <array>
#include <string>

#include "silent_notices.h"
#include "unit_labels.h"
#include "zandor/toolkit/message_boxes.h"
#include "zandor/toolkit/value_form.h"

namespace zandor::pre_editors {

namespace pm = zandor::pre_model;

void check_cap_properties(pm::PreModel& m) { m.cap_valid = cap_properties_valid(m.cap); }

bool apply_cap_elevation(toolkit::Graphics& g, pm::PreModel& m, float e) {
  // d is how far the cap drops. Going from elevation 10 to 8 gives d = 2, so segment 1 loses 2. A
  // rise gives a negative d and lengthens the segment.
  const float d = m.pile.cap_elevation - e;
  // Loads property set 1 into m.current, so that the check and the change below act on the first
  // segment.
  pm::get_propset(m.property_sets, m.current, 1);
  // The first segment would vanish or turn negative.
  if (d >= m.current.length) return false;
  // The warning shows only for an accepted change, and before any value moves.
  toolkit::message_box(g, "Warning: first pile segment", "length has been changed");
  m.current.length -= d;
  m.pile.total_length -= d;
  // Free length is the part of the pile above ground: with ground at 5 and the cap at 8 it is 3,
  // and a cap at or below the ground leaves 0.
  m.pile.free_length = e > m.control.ground_elevation ? e - m.control.ground_elevation : 0.0f;
  m.pile.cap_elevation = e;
  // The edit copy takes the same values, so later edits of the pile start from the new geometry.
  m.pile_edit.properties.length = m.current.length;
  m.pile_edit.total_length = m.pile.total_length;
  m.pile_edit.free_length = m.pile.free_length;
  m.pile_edit.cap_elevation = m.pile.cap_elevation;
  detail::SilentNotices unheard;
  pm::put_propset(m.property_sets, m.current, 1, unheard);
  return true;
}

void edit_cap_properties(toolkit::Graphics& g, pm::PreModel& m) {
  static const std::string labels[] = {"Thickness         (T)  ", "Elasticity        (E)  ",
                                       "Poissons Ratio    (U)  ", " Cap Elevation         "};
  // The fourth field is the cap elevation, held in the pile data rather than in m.cap.
  std::array<float, 4> v{m.cap.t, m.cap.e, m.cap.u, m.pile.cap_elevation};
  using detail::Quantity;
  const auto units = detail::unit_labels<4>({Quantity::length, Quantity::stress, Quantity::none, Quantity::length},
                                            m.control.units_code);
  for (;;) {
    toolkit::value_form(g, "Pile Cap Properties", "Input Properties", labels, v, m.control.units_code, units);
    m.cap.t = v[0];
    m.cap.e = v[1];
    m.cap.u = v[2];
    // The cap values are stored before they are checked, so a refused entry stays in m.cap while
    // the form reopens showing it.
    check_cap_properties(m);
    if (!m.cap_valid) {
      toolkit::message_box(g, "Invalid Cap Properties", "Please Re-enter");
      continue;
    }
    // An unchanged elevation needs no check. A changed one that apply_cap_elevation refuses
    // reopens the form, and the cap values are then checked again.
    if (v[3] == m.pile.cap_elevation || apply_cap_elevation(g, m, v[3])) return;
    toolkit::message_box(g, "Invalid cap elevation", "Re-enter number");
  }
}

void enter_cap_elevation(toolkit::Graphics& g, pm::PreModel& m) {
  static const std::string labels[] = {"Cap elevation"};
  float e = m.pile.cap_elevation;
  for (;;) {
    toolkit::value_form(g, "Enter Cap Elevation", "to the top of piles.", labels, std::span<float>(&e, 1),
                        m.control.units_code, detail::unit_labels<1>({detail::Quantity::length}, m.control.units_code));
    // As in edit_cap_properties: an elevation that would remove segment 1 is refused, and the form
    // reopens with the typed value.
    if (e == m.pile.cap_elevation || apply_cap_elevation(g, m, e)) return;
    toolkit::message_box(g, "Invalid cap elevation", "Re-enter number");
  }
}

}  // namespace zandor::pre_editors
