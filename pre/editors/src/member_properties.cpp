/*
 * Edits the linear section properties of members. Each set is a slot of seven floats, and slots
 * are numbered from 1. linear_structure_properties maps a member kind to its slot, and a tapered
 * column or cantilever also gets the following slot as a second pass. member_linear_properties
 * seeds an empty slot from related slots or from defaults, repeats the form until member_sign_stop
 * accepts the values, and stores them. taper_steps asks for the step counts of tapered members and
 * derives their node counts.
 */
#include "zandor/pre_editors/member_properties.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "domain_box.h"
#include "unit_labels.h"
#include "node_editing.h"
#include "structure_common.h"
#include "zandor/deck/structure_domains.h"
#include "zandor/pre_model/input_writer.h"
#include "zandor/pre_model/model_defaults.h"
#include "zandor/toolkit/message_boxes.h"
#include "zandor/toolkit/value_form.h"

namespace zandor::pre_editors {

namespace pm = zandor::pre_model;
using detail::padded;
using detail::right_aligned;
using detail::round_count;
using pm::StructureKind;

namespace {

constexpr int column_slot = 2, tip_slot = 3, beam_slot = 4, center_slot = 5;

// Slot numbers start at 1, so slot 1 is slots[0].
std::array<float, 7>& slot_values(pm::MemberProperties& p, int slot) {
  return p.slots[static_cast<std::size_t>(slot - 1)];
}

// The slots an empty slot of this kind copies from, in order.
std::vector<int> copy_sources(int kind) {
  switch (kind) {
    case static_cast<int>(MemberKind::column): return {};
    case static_cast<int>(MemberKind::beam): return {column_slot};
    case static_cast<int>(MemberKind::center_beam): return {tip_slot, column_slot};
    case static_cast<int>(MemberKind::cantilever): return {column_slot, tip_slot, beam_slot};
    default: return {center_slot, column_slot, tip_slot, beam_slot};
  }
}

std::string form_title(const pm::PreModel& m, int kind, int pass) {
  const bool tapered_column = m.pier.taper_column_steps > 0;
  switch (kind) {
    case static_cast<int>(MemberKind::column):
      if (!tapered_column) return "Column Properties";
      return pass == 2 ? "Tapered Column Properties Tip" : "Tapered Column Properties Base";
    case static_cast<int>(MemberKind::beam):
      return pm::structure_kind(m.structure) == StructureKind::high_mast ? "Arm Properties" : "Beam Properties";
    case static_cast<int>(MemberKind::center_beam): return "Center Beam Properties";
    case static_cast<int>(MemberKind::cantilever):
      return pass == 2 ? "Tapered Cantilever Properties Tip" : "Tapered Cantilever Properties Base";
    default: return "Extra Mem Property " + right_aligned(kind - 5, 3);
  }
}

const std::vector<std::string>& field_labels() {
  static const std::vector<std::string> labels{"Moment Inertia @3", "Moment Inertia @2", "Torsional Inertia",
                                               "Area             ", "Youngs Modulus   ", "Shear Modulus    "};
  return labels;
}

}  // namespace

// Besides testing, this sets every non-positive or NaN entry to 0. A slot counts as empty when
// none of its seven values is positive.
bool property_is_empty(pm::MemberProperties& members, int slot) {
  bool empty = true;
  for (float& v : slot_values(members, slot)) {
    if (v > 0.0f)
      empty = false;
    else
      v = 0.0f;
  }
  return empty;
}

bool member_linear_properties(toolkit::Graphics& g, pm::PreModel& m, int kind, int slot, int pass) {
  pm::MemberProperties& props = m.members;
  const bool extra = kind >= 6;
  // Sources are tried in order, and the first non-empty one is copied whole, all seven values.
  // Checking each source also zeroes its non-positive values.
  if (property_is_empty(props, slot)) {
    bool copied = false;
    for (const int source : copy_sources(kind)) {
      if (property_is_empty(props, source)) continue;
      slot_values(props, slot) = slot_values(props, source);
      copied = true;
      break;
    }
    // With nothing to copy, only the two moduli get defaults. A center beam keeps E at 0, because
    // 0 removes it.
    if (!copied && kind != static_cast<int>(MemberKind::center_beam)) {
      slot_values(props, slot)[4] = pm::default_in_units(pm::model_default::member_modulus, m.control.units_code);
      slot_values(props, slot)[5] =
          pm::default_in_units(pm::model_default::member_shear_modulus, m.control.units_code);
    }
  }
  if (kind == static_cast<int>(MemberKind::center_beam))
    toolkit::message_box(g, "For Center Beam properties", "Setting E to zero will remove Beam");

  std::array<float, 7>& held = slot_values(props, slot);
  std::array<float, 6> v{};
  // Only the first six values are edited. The seventh stays in the slot untouched.
  std::copy_n(held.begin(), 6, v.begin());
  using detail::Quantity;
  // The run names the set by its group, counted as the file holds them.
  const std::vector<int> numbers = pm::structure_group_numbers(m);
  const auto listed = std::find(numbers.begin(), numbers.end(), slot);
  // Example: with group numbers {2, 4, 7}, slot 4 is group 2. A slot not in the list is reported
  // as its own number.
  const int group = listed == numbers.end() ? slot : static_cast<int>(listed - numbers.begin()) + 1;
  // The form reopens until member_sign_stop has nothing to refuse.
  do {
    toolkit::value_form(g, padded(form_title(m, kind, pass), 35), "Select Number to Change", field_labels(), v,
                        m.control.units_code,
                        detail::unit_labels<6>({Quantity::second_moment, Quantity::second_moment,
                                                Quantity::second_moment, Quantity::area, Quantity::stress,
                                                Quantity::stress},
                                               m.control.units_code));
  } while (detail::refused(
      g, deck::member_sign_stop(group, {v[0], v[1], v[2], v[3], v[4], v[5]}, m.control.units_code)));
  bool changed = false;
  for (std::size_t k = 0; k < v.size(); ++k) {
    // Only differing values are written, so changed is true only when something was edited.
    if (v[k] == held[k]) continue;
    held[k] = v[k];
    changed = true;
  }
  if (kind == static_cast<int>(MemberKind::center_beam) && held[4] == 0.0f)
    toolkit::message_box(g, "Center Beam Removed", "");

  if (!extra) {
    // One property given serves column, column tip and beam alike.
    int filled = 0, only = 0;
    // The count runs only when exactly one of the three slots holds values. Checking also zeroes
    // non-positive entries in the other two.
    for (const int s : {column_slot, tip_slot, beam_slot})
      if (!property_is_empty(props, s)) {
        ++filled;
        only = s;
      }
    if (filled == 1)
      for (const int s : {column_slot, tip_slot, beam_slot}) slot_values(props, s) = slot_values(props, only);
  }
  return changed;
}

bool linear_structure_properties(toolkit::Graphics& g, pm::PreModel& m, int kind) {
  // Extra kinds use kind+2. The named kinds override this with their fixed slots.
  int slot = kind + 2;
  if (kind == static_cast<int>(MemberKind::column)) slot = column_slot;
  else if (kind == static_cast<int>(MemberKind::beam)) slot = beam_slot;
  else if (kind == static_cast<int>(MemberKind::center_beam)) slot = center_slot;
  else if (kind == static_cast<int>(MemberKind::cantilever)) slot = 6;
  const bool pair = (kind == static_cast<int>(MemberKind::column) && m.pier.taper_column_steps > 0) ||
                    (kind == static_cast<int>(MemberKind::cantilever) && m.pier.taper_cantilever_steps > 0);
  const auto limit = static_cast<int>(m.members.slots.size());
  // If the slot, or its pair for a taper, lies outside the slot array, the call returns false
  // without editing.
  if (slot < 1 || slot + (pair ? 1 : 0) > limit) return false;
  bool changed = member_linear_properties(g, m, kind, slot, 1);
  // The call is on the left of ||, so the second pass always runs.
  if (pair) changed = member_linear_properties(g, m, kind, slot + 1, 2) || changed;
  return changed;
}

bool taper_steps(toolkit::Graphics& g, pm::PreModel& m) {
  // Does nothing until a structure kind has been chosen.
  if (!detail::kind_chosen(m.structure)) return false;
  toolkit::prompt_and_pick(g, "Tapered sections divided into N constant", "cross sections.  N=0 for NO taper", 1);
  const StructureKind kind = pm::structure_kind(m.structure);
  const bool arm = kind == StructureKind::pier || kind == StructureKind::high_mast;
  std::vector<std::string> labels{padded("# of const. steps in column", 29)};
  if (arm) labels.push_back(padded("# of const. steps in cantil.", 29));
  pm::PierParameters& p = m.pier;
  std::vector<float> v{static_cast<float>(p.taper_column_steps), static_cast<float>(p.taper_cantilever_steps)};
  // When there is no cantilever row, the cantilever value is dropped so that v matches the labels.
  v.resize(labels.size());
  for (;;) {
    toolkit::value_form(g, "Choose number (N) of steps for tapered properties (0=none)",
                        "Analysis generates an additional property for each step", labels, v, m.control.units_code);
    std::vector<int> typed;
    for (const float s : v) typed.push_back(round_count(s));
    // The form repeats until the rounded counts pass structure_count_stop.
    if (!detail::refused(g, deck::structure_count_stop("T", typed))) break;
  }
  // One step is no taper the engine can form: it reads 1 as 2.
  const auto steps = [](float typed) {
    const std::int32_t n = round_count(typed);
    return n == 1 ? 2 : n;
  };
  p.taper_column_steps = steps(v[0]);
  p.taper_cantilever_steps = arm ? steps(v[1]) : 0;
  // A taper of N steps needs N-1 intermediate nodes. A count of 0 leaves the node count as it was.
  if (p.taper_column_steps > 0) p.column_nodes = p.taper_column_steps - 1;
  if (p.taper_cantilever_steps > 0) p.cantilever_nodes = p.taper_cantilever_steps - 1;
  return true;
}

}  // namespace zandor::pre_editors
