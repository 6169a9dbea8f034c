#include "zandor/pre_editors/structure_geometry.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "domain_box.h"
#include "node_editing.h"
#include "structure_common.h"
#include "unit_labels.h"
#include "zandor/deck/structure_domains.h"
#include "zandor/pre_model/bent_nodes.h"
#include "zandor/pre_model/gen_struct.h"
#include "zandor/toolkit/menus.h"
#include "zandor/toolkit/message_boxes.h"
#include "zandor/toolkit/value_form.h"

namespace zandor::pre_editors {

namespace pm = zandor::pre_model;
using detail::cut_count;
using detail::padded;
using detail::right_aligned;
using detail::round_count;
using pm::StructureKind;

namespace {

std::vector<std::string> labels_of(std::initializer_list<const char*> texts, std::size_t width) {
  std::vector<std::string> out;
  for (const char* t : texts) out.push_back(padded(t, width));
  return out;
}

// The pier's three tests, each failing one with its own message, and the
// counts test that every kind shares. True when all passed.
bool pier_fits(toolkit::Graphics& g, std::int32_t columns, float spacing, float offset, float height,
               float length_x) {
  bool ok = true;
  // One column has no spacing: its length is the offset alone.
  const float length = static_cast<float>(std::max(columns - 1, 0)) * spacing + offset;
  if (length > length_x) {
    toolkit::message_box(g, "Structure length must be", "less than cap length");
    ok = false;
  }
  if (offset < 0.0f) {
    toolkit::message_box(g, "Offset must be positive", "Structure not on pile cap");
    ok = false;
  }
  if (height < 0.0f) {
    toolkit::message_box(g, "Structure height must be", "positive, Strucure below cap.");
    ok = false;
  }
  return ok;
}

// Negative counts would number members past the nodes generated.
bool counts_sound(toolkit::Graphics& g, std::initializer_list<std::int32_t> counts) {
  if (std::all_of(counts.begin(), counts.end(), [](std::int32_t c) { return c >= 0; })) return true;
  toolkit::message_box(g, "Column and node counts", "must be 0 or more");
  return false;
}

// A cantilever (a mast's arm) of negative length would stand on the far
// side of its column; the run refuses it.
bool cantilever_sound(toolkit::Graphics& g, float length) {
  return !detail::refused(g, deck::cantilever_length_stop(length));
}

bool height_sound(toolkit::Graphics& g, float height) {
  if (height >= 0.0f) return true;
  toolkit::message_box(g, "Structure height must be", "positive, Strucure below cap.");
  return false;
}

void pier_geometry(toolkit::Graphics& g, pm::PreModel& m, float length_x) {
  static const std::vector<std::string> labels =
      labels_of({"# Pier Columns", "Column Spacing", "Pier Height", "1st Col offset", "Cant. length", "# Beam Nodes",
                 "# Column Nodes", "# Cant.  Nodes"},
                14);
  pm::PierParameters& p = m.pier;
  std::array<float, 8> v{static_cast<float>(p.columns),     p.column_spacing,
                         p.height,                          p.first_offset,
                         p.cantilever_length,               static_cast<float>(p.beam_nodes),
                         static_cast<float>(p.column_nodes), static_cast<float>(p.cantilever_nodes)};
  using detail::Quantity;
  const auto units = detail::unit_labels<8>({Quantity::none, Quantity::length, Quantity::length, Quantity::length,
                                             Quantity::length, Quantity::none, Quantity::none, Quantity::none},
                                            m.control.units_code);
  for (;;) {
    toolkit::value_form(g, "Select Value to Change", "Or Done to Finish", labels, v, m.control.units_code, units);
    const std::int32_t columns = cut_count(v[0]);
    const bool fits = pier_fits(g, columns, v[1], v[3], v[2], length_x);
    // Beam nodes below 0 are the file's way of saying "no cap beam".
    const bool counted = counts_sound(g, {columns, round_count(v[6]), round_count(v[7])});
    const bool cantilever = cantilever_sound(g, v[4]);
    if (fits && counted && cantilever) break;
  }
  p.columns = cut_count(v[0]);
  if (p.columns == 0) {
    // No columns: nothing for extra members or pier springs to join.
    p.extra_members = 0;
    p.extra_property_sets = 0;
    m.counts.springs = 0;
  }
  p.column_spacing = v[1];
  p.height = v[2];
  p.first_offset = v[3];
  p.cantilever_length = v[4];
  p.beam_nodes = round_count(v[5]);
  p.column_nodes = round_count(v[6]);
  p.cantilever_nodes = round_count(v[7]);
  if (p.columns <= 1) p.column_spacing = 0.0f;
}

void mast_geometry(toolkit::Graphics& g, pm::PreModel& m) {
  static const std::vector<std::string> labels =
      labels_of({"Mast Height", "Arm length", "# Column Nodes", "# Arm  Nodes"}, 14);
  pm::PierParameters& p = m.pier;
  std::array<float, 4> v{p.height, p.cantilever_length, static_cast<float>(p.column_nodes),
                         static_cast<float>(p.cantilever_nodes)};
  using detail::Quantity;
  const auto units = detail::unit_labels<4>({Quantity::length, Quantity::length, Quantity::none, Quantity::none},
                                            m.control.units_code);
  for (;;) {
    toolkit::value_form(g, "Select Value to Change", "Or Done to Finish", labels, v, m.control.units_code, units);
    const bool high = height_sound(g, v[0]);
    const bool arm = cantilever_sound(g, v[1]);
    if (counts_sound(g, {round_count(v[2]), round_count(v[3])}) && high && arm) break;
  }
  p.height = v[0];
  p.cantilever_length = v[1];
  p.column_nodes = round_count(v[2]);
  p.cantilever_nodes = round_count(v[3]);
}

void wall_geometry(toolkit::Graphics& g, pm::PreModel& m) {
  static const std::vector<std::string> labels = labels_of({"Wall Height", "Wall width", "# Wall Nodes"}, 14);
  pm::PierParameters& p = m.pier;
  std::array<float, 3> v{p.height, p.column_spacing, static_cast<float>(p.column_nodes)};
  using detail::Quantity;
  const auto units =
      detail::unit_labels<3>({Quantity::length, Quantity::length, Quantity::none}, m.control.units_code);
  // A retaining wall has a node at each point of its soil's sub-layers and
  // water table (generation and the engine both take them from the layers,
  // which every wall the engine runs has), so a count typed here would be
  // replaced without a word.
  const bool nodes_from_layers = m.structure.retaining_wall == 1;
  const std::size_t n = nodes_from_layers ? 2 : 3;
  const char* line = nodes_from_layers ? "Wall Nodes are set by the Wall Soil layers" : "Or Done to Finish";
  for (;;) {
    toolkit::value_form(g, "Select Value to Change", line, std::span<const std::string>(labels.data(), n),
                        std::span<float>(v.data(), n), m.control.units_code,
                        std::span<const std::string>(units.data(), n));
    const bool high = height_sound(g, v[0]);
    if ((nodes_from_layers || counts_sound(g, {round_count(v[2])})) && high) break;
  }
  p.height = v[0];
  // The width stays: the wall's wind and soil loads act over it.
  p.column_spacing = v[1];
  if (!nodes_from_layers) p.column_nodes = round_count(v[2]);
}

const std::array<std::string, 3> bearing_options{"Uniform   ", "Individual", "Cancel    "};

bool count_sound(toolkit::Graphics& g, std::int32_t count) {
  if (count >= 0) return true;
  toolkit::message_box(g, "Number of Bearing Locations", "must be 0 or more");
  return false;
}

// The Uniform form until it passes; false never (it has no cancel).
void uniform_bearings(toolkit::Graphics& g, pm::PreModel& m) {
  static const std::vector<std::string> labels =
      labels_of({"# of Bearing Locations", "Spacing between locations", "Position from Left Column"}, 27);
  pm::PierParameters& p = m.pier;
  std::array<float, 3> v{static_cast<float>(p.bearing_count), p.bearing_spacing, p.first_bearing};
  using detail::Quantity;
  const auto units =
      detail::unit_labels<3>({Quantity::none, Quantity::length, Quantity::length}, m.control.units_code);
  for (;;) {
    toolkit::value_form(g, "Choose Bearing Location Placements", "Or Done to Finish", labels, v, m.control.units_code,
                        units);
    const std::int32_t count = round_count(v[0]);
    if (!count_sound(g, count)) continue;
    // Bearings at no distance apart would divide by zero when the nodes
    // are raised.
    if (count > 1 && detail::refused(g, deck::bearing_spacing_stop(1, v[1]))) continue;
    break;
  }
  p.bearing_count = round_count(v[0]);
  p.bearing_spacing = v[1];
  p.first_bearing = v[2];
  p.bearing_option = 1;
  pm::hold_bearings(m.bearings, p.bearing_count);
  std::fill_n(m.bearings.begin(), std::min<std::size_t>(static_cast<std::size_t>(p.bearing_count), m.bearings.size()),
              v[1]);
}

// The Individual forms; false when no bearings came of them.
bool individual_bearings(toolkit::Graphics& g, pm::PreModel& m) {
  static const std::vector<std::string> count_label = labels_of({"# of Bearing Locations"}, 27);
  pm::PierParameters& p = m.pier;
  std::array<float, 1> n{static_cast<float>(p.bearing_count)};
  for (;;) {
    toolkit::value_form(g, "Choose Number of Bearing Location Placements", "Or Done to Finish", count_label, n,
                        m.control.units_code);
    if (count_sound(g, round_count(n[0]))) break;
  }
  const std::int32_t count = round_count(n[0]);
  p.bearing_count = count;
  if (count <= 0) return false;

  pm::hold_bearings(m.bearings, count);
  std::vector<std::string> labels{padded("Position from Left Col.", 27)};
  std::vector<float> v{p.first_bearing};
  for (std::int32_t k = 1; k < count; ++k) {
    labels.push_back(padded("Position from Pad #" + right_aligned(k, 3), 27));
    v.push_back(m.bearings[static_cast<std::size_t>(k - 1)]);
  }
  const std::vector<std::string> units(v.size(), detail::unit_label(detail::Quantity::length, m.control.units_code));
  // Bearings run from left to right: a distance of 0 or less would put one
  // on or behind the one before it. The form is shown again until each
  // distance is above 0.
  const auto spacings_refused = [&] {
    for (std::int32_t k = 1; k < count; ++k)
      if (detail::refused(g, deck::bearing_spacing_stop(k, v[static_cast<std::size_t>(k)]))) return true;
    return false;
  };
  do {
    toolkit::value_form(g, "Choose Bearing Location Placements", "Or Done to Finish", labels, v,
                        m.control.units_code, units);
  } while (spacings_refused());
  p.bearing_option = 2;
  p.first_bearing = v[0];
  double sum = 0.0;
  for (std::int32_t k = 1; k < count; ++k) {
    m.bearings[static_cast<std::size_t>(k - 1)] = v[static_cast<std::size_t>(k)];
    sum += v[static_cast<std::size_t>(k)];
  }
  // One bearing has no spacing; it stands at its position alone.
  p.bearing_spacing = count > 1 ? static_cast<float>(sum / (count - 1)) : 0.0f;
  return true;
}

}  // namespace

float pile_group_length_x(const pm::PreModel& m) {
  float length = 0.0f;
  const std::int32_t n = std::min(m.grid.npx - 1, static_cast<std::int32_t>(m.arrays.pspacx.data.size()));
  for (std::int32_t k = 0; k < n; ++k) length += m.arrays.pspacx.data[static_cast<std::size_t>(k)];
  return length;
}

bool structure_geometry(toolkit::Graphics& g, pm::PreModel& m, float length_x) {
  toolkit::prompt_and_pick(g, "Tapered sections overide number of column", "or cantilever nodes", 1);
  const StructureKind kind = pm::structure_kind(m.structure);
  if (kind == StructureKind::pier) {
    pier_geometry(g, m, length_x);
    return true;
  }
  // A mast or wall is one column at the middle of the cap in X.
  m.pier.columns = 1;
  m.pier.first_offset = 0.5f * length_x;
  if (kind == StructureKind::high_mast)
    mast_geometry(g, m);
  else
    wall_geometry(g, m);
  return true;
}

bool bearing_locations(toolkit::Graphics& g, pm::PreModel& m, toolkit::PlotToggles& toggles) {
  const std::int32_t option = m.pier.bearing_option;
  const char* second = option == 1 ? "Choose Option" : option == 2 ? "Choose Option" : "Choose to use";
  const char* current = option == 1 ? "Current is Uniform" : option == 2 ? "Current is Individual" : "Uniform or Individual";
  const int answer = toolkit::choice_box(g, "Bearing Location Spacing", second, current, bearing_options);
  const std::int32_t count_before = m.pier.bearing_count;
  if (answer == 1) {
    uniform_bearings(g, m);
  } else if (answer == 2) {
    if (!individual_bearings(g, m)) return m.pier.bearing_count != count_before;
  } else {
    return false;
  }
  if (m.pier.bearing_count >= 1) pm::raise_nodes_for_bearings(m.pier, m.pier.bearing_spacing);
  toggles.bearing_pads = 1;
  return true;
}

std::string load_case_label(int k) { return padded("Load case #" + right_aligned(k, 2), 14); }

void wall_load_cases(toolkit::Graphics& g, pm::PreModel& m) {
  const std::int32_t cases = m.control.load_cases;
  m.arrays.prld.hold_rows(cases);
  if (cases <= 0) {
    toolkit::message_box(g, "There are Zero Load Cases Set", "Can NOT define loads");
    return;
  }
  std::vector<std::string> labels;
  for (int k = 1; k <= cases; ++k) labels.push_back(load_case_label(k));
  const auto column = [&](int c) {
    return m.arrays.prld.column(c).first(static_cast<std::size_t>(cases));
  };
  const StructureKind kind = pm::structure_kind(m.structure);
  const UnitsOption units = m.control.units_code;
  if (!detail::kind_chosen(m.structure)) return;
  // A sound wall's wind is a pressure on its face, a mast's a load along its
  // length; the soil load of a retaining wall is switched per case.
  const auto each_case = [&](detail::Quantity q) {
    return std::vector<std::string>(static_cast<std::size_t>(cases), detail::unit_label(q, units));
  };
  switch (kind) {
    case StructureKind::retaining_wall:
      toolkit::value_form(g, "Select Load Cases to Apply Soil Load", "Or Done to Finish", labels, column(0), units);
      break;
    case StructureKind::sound_wall:
      toolkit::value_form(g, "Give wind presure to apply for each load case", "Or Done to Finish", labels, column(0),
                          units, each_case(detail::Quantity::stress));
      break;
    case StructureKind::high_mast:
      toolkit::value_form(g, "Give uniform wind line load for column portion", "Or Done to Finish", labels, column(0),
                          units, each_case(detail::Quantity::line_load));
      toolkit::value_form(g, "Give uniform wind line load for arm portion", "Or Done to Finish", labels, column(1),
                          units, each_case(detail::Quantity::line_load));
      break;
    case StructureKind::pier:
      break;
  }
}

}  // namespace zandor::pre_editors
