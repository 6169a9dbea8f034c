#include "zandor/pre_model/foundation_from_deck.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "zandor/pre_model/input_reader.h"
#include "zandor/pre_model/input_writer.h"
#include "zandor/pre_model/section_from_deck.h"
#include "zandor/pre_model/notices.h"
#include "zandor/deck/structure_domains.h"
#include "zandor/deck/model_stops.h"
#include "zandor/deck/soil_domains.h"
#include "zandor/deck/card_layout.h"
#include "comment_card.h"
#include "deck_values.h"
#include "mixed_units.h"

namespace zandor::pre_model {

namespace {

constexpr std::string_view pile_section = "PILE";
// The property sets of the pile's segments; the structure's begin after them.
constexpr int kMostPileSegments = 26;
// The model's mark of a cap elevation not known; after the pile line (E=, or
// F= over the ground) there always is one.
constexpr float elevation_not_given = -999999.0f;

[[noreturn]] void end_inside(std::string_view section) {
  fail_read("The input file ends inside the " + std::string(section) + " section");
}

// The segment groups, stored as property sets 1 to nseg; the pile is as
// long as its segments together.
void take_segments(const deck::PileSectionDeck& pile, bool mixed, PreModel& m, Notices& notices) {
  const SectionPlace place{.section = pile_section,
                           .comment_owner_base = comment_owner::pile_segment_base,
                           .has_length = true,
                           .length_factor = mixed ? mixed_form::feet : 1.0f};
  const int nseg = m.property_sets.nseg;
  const bool linear = m.control.nlopt == 1;
  SilentNotices quiet;
  SectionCarry carry;
  deck::LinearSectionValues linear_carry;
  m.pile.total_length = 0.0f;
  for (int k = 1; k <= nseg; ++k) {
    const auto at = static_cast<std::size_t>(k - 1);
    if (linear) {
      if (at >= pile.linear_groups.size()) end_inside(pile_section);
      m.current = linear_section_from_deck(pile.linear_groups[at], k, place, linear_carry, m.control.units_code);
      // The comments after an elastic group's line are its own; those before
      // the first group's line are the first group's.
      if (k == 1) keep_comment_cards(pile.linear_groups[at].card.messages, comment_owner::pile_segment_base + k, m);
      if (k < nseg && at + 1 >= pile.linear_groups.size()) end_inside(pile_section);
      keep_comment_cards(k < nseg ? pile.linear_groups[at + 1].card.messages : pile.line_held,
                         comment_owner::pile_segment_base + k, m);
    } else {
      if (at >= pile.segment_groups.size()) end_inside(pile_section);
      m.current = section_from_deck(pile.segment_groups[at], k, place, carry, m, notices);
    }
    // A segment past the pile's sets is judged, not held: the structure's
    // sets begin there.
    if (k <= kMostPileSegments) put_propset(m.property_sets, m.current, k, quiet);
    m.pile.total_length += m.current.length;
  }
  if (!linear) keep_comment_cards(pile.line_held, comment_owner::after_linear_groups, m);
}

// The heads' height over the ground as the run takes it, in full: F=, or
// the cap's E= less the ground (the model's length unit: inches in the mixed
// form).
double free_height_in_full(const deck::PileLine& l, const PreModel& m, bool mixed) {
  const double length = mixed ? double(mixed_form::feet) : 1.0;
  if (const auto cap = deck::given_cap_elevation(l)) {
    const double ground =
        m.in_full.given(ValuePlace::ground, 0, 0, m.control.ground_elevation).value_or(m.control.ground_elevation);
    return *cap * length - ground;
  }
  return l.free_height.value_or(0.0) * length;
}

// The pile line: cap elevation or height over the ground, head fixity,
// sub-elements of the free length, axial efficiency and what the engine
// alone reads. A column's head is fixed unless its line says otherwise.
void take_pile_line(const deck::PileLine& l, bool mixed, PreModel& m) {
  const double length = mixed ? double(mixed_form::feet) : 1.0;
  // The ground as the file gave it, which the engine takes the free height
  // from in 8 bytes.
  const double ground = m.in_full.given(ValuePlace::ground, 0, 0, m.control.ground_elevation).value_or(m.control.ground_elevation);
  if (const auto cap = deck::given_cap_elevation(l)) {
    m.pile.cap_elevation = static_cast<float>(*cap) * (mixed ? mixed_form::feet : 1.0f);
    m.in_full.hold(ValuePlace::pile_line, 0, 0, *cap * length, m.pile.cap_elevation);
    // As read: a cap standing as high as the pile is long is the engine's
    // to refuse, with its own message.
    m.pile.free_length = m.pile.cap_elevation - m.control.ground_elevation;
  } else {
    // F= is a length of the file's unit (feet in the mixed form), as the
    // engine reads it.
    m.pile.free_length = l.free_height ? static_cast<float>(*l.free_height) * (mixed ? mixed_form::feet : 1.0f) : 0.0f;
    m.pile.cap_elevation = m.control.ground_elevation + m.pile.free_length;
    if (l.free_height) {
      m.in_full.hold(ValuePlace::pile_line, 0, 0, ground + *l.free_height * length, m.pile.cap_elevation);
      // The engine takes the heads F= over the ground as given, whatever
      // the ground: Save gives it so while cap and ground are as read.
      m.in_full.hold(ValuePlace::free_height, 0, 0, *l.free_height * length, m.pile.cap_elevation);
    }
  }
  m.pile_edit.free_length = m.pile.free_length;
  m.pile_edit.cap_elevation = m.pile.cap_elevation;
  // An absent H= is fixed heads, as the run takes it.
  m.grid.kfix = l.kfix.value_or(1);
  m.grid.pile_s = l.free_length_subelements.value_or(m.grid.pile_s);
  if (const auto stop = deck::free_length_subelements_stop(l.free_length_subelements.value_or(0)))
    refuse_read(pile_section, *stop);
  m.pile.axeff = l.axeff ? static_cast<float>(*l.axeff) : 1.0f;
  if (l.axeff) m.in_full.hold(ValuePlace::pile_line, 0, 1, *l.axeff);
  EngineOnlyValues& kept = m.engine_only;
  kept.cap_gap = {l.cap_gap.has_value(), static_cast<float>(l.cap_gap.value_or(0.0))};
  if (l.cap_gap) m.in_full.hold(ValuePlace::pile_line, 0, 2, *l.cap_gap);
  if (const auto stop = deck::cap_gap_stop(l.cap_gap.value_or(0.0))) refuse_read(pile_section, *stop);
  kept.cap_bearing = l.cap_bearing.value_or(0);
  kept.cap_lateral = l.cap_lateral.value_or(0);
}

// The first spacing of a direction has none before it to repeat: it must be
// given. From the first 0 on, every spacing repeats the one before it, as the
// run reads them: a value given after that 0 is not used, and is said so.
void take_spacings(const std::vector<double>& v, int rows, ModelTable<float>& a, const char* what, int direction,
                   PreModel& m, Notices& notices) {
  if (rows < 2) return;
  const auto value = [&v](int k) { return std::cmp_less(k, v.size()) ? static_cast<float>(v[static_cast<std::size_t>(k)]) : 0.0f; };
  if (const auto stop = deck::first_pile_spacing_stop(what, v.empty() ? 0.0 : v.front())) refuse_read(pile_section, *stop);
  bool repeating = false;
  bool ignored = false;
  double given = 0.0;  // the spacing in use, as the file gave it
  float in_use = 0.0f;  // as held
  // A grid of more rows than the table holds is judged as the run reads it
  // (the spacings past the table's are not held); past the values the line
  // gives, each spacing repeats the one judged before it.
  const int held = std::min(rows - 1, a.rows);
  for (int k = 0; k < rows - 1; ++k) {
    if (k >= held && std::cmp_greater(k, v.size())) break;
    if (value(k) == 0.0f) repeating = true;
    if (repeating && value(k) != 0.0f) ignored = true;
    if (!repeating) in_use = value(k);
    if (const auto stop = deck::pile_spacing_stop(what, k + 1, repeating ? in_use : v[static_cast<std::size_t>(k)],
                                                     m.control.units_code))
      refuse_read(pile_section, *stop);
    if (!repeating) given = v[static_cast<std::size_t>(k)];
    if (k >= held) continue;
    a(k, 0) = in_use;
    m.in_full.hold(ValuePlace::pile_spacings, direction, k, given);
  }
  if (ignored)
    notices.message_box(std::string("PILE: ") + what + " spacings after the first 0 are not used",
                        "from the 0 on each repeats the spacing before it");
}

void take_grid(const deck::PileGridLines& g, const std::string& pile_line_text, PreModel& m, Notices& notices) {
  // The grid, spacing and multiplier lines are the pile layout's, whose
  // comments the pile group's are.
  keep_comment_cards(g.grid_held, comment_owner::pile_group, m);
  for (const deck::HeldMessages& held : g.spacings_held) keep_comment_cards(held, comment_owner::pile_group, m);
  if (g.grid_past_file_end) end_inside(pile_section);
  m.grid.npx = g.grid[0];
  m.grid.npy = g.grid[1];
  const std::string lines_read[] = {g.grid_text.text, pile_line_text};
  if (const auto stop = deck::pile_grid_stop(m.grid.npx, m.grid.npy, lines_read)) refuse_read(pile_section, *stop);
  if (const auto stop = deck::single_row_stop(m.grid.npx, m.grid.npy)) refuse_read(pile_section, *stop);
  // The run reads the spacing and multiplier lines of any grid, and stops
  // on those it cannot take before the model's own count of rows.
  if (std::int64_t{m.grid.npx} * m.grid.npy > 1) {
    if (!g.spacings || g.spacings_past_file_end[0]) end_inside(pile_section);
    take_spacings((*g.spacings)[0], m.grid.npx, m.arrays.pspacx, "X", 0, m, notices);
    if (g.spacings_past_file_end[1]) end_inside(pile_section);
    take_spacings((*g.spacings)[1], m.grid.npy, m.arrays.pspacy, "Y", 1, m, notices);
  }
  const bool multipliers = m.soil.iflex == 0;
  if (multipliers) {
    for (const deck::HeldMessages& held : g.py_held) keep_comment_cards(held, comment_owner::pile_group, m);
    if (!g.py_multipliers || g.py_past_file_end[0] || g.py_past_file_end[1]) end_inside(pile_section);
  }
  check_read_bound(pile_section, "NPX", m.grid.npx, 1, m.limits.maxpil);
  check_read_bound(pile_section, "NPY", m.grid.npy, 1, m.limits.maxpil);
  if (!multipliers) return;
  for (std::size_t d = 0; d < 2; ++d) {
    const std::vector<double>& row = (*g.py_multipliers)[d];
    for (int k = 0; k < g.grid[d]; ++k) {
      m.arrays.pymult(k, static_cast<int>(d)) = std::cmp_less(k, row.size()) ? static_cast<float>(row[static_cast<std::size_t>(k)]) : 0.0f;
      if (std::cmp_less(k, row.size())) m.in_full.hold(ValuePlace::py_multipliers, static_cast<int>(d), k, row[static_cast<std::size_t>(k)]);
    }
  }
}

// The column's six springs of an end onto its node.
void put_springs(const std::array<double, 6>& given, std::int32_t node, bool mixed, PreModel& m, Notices& notices) {
  const std::array<double, 6> k = deck::column_values_in_inches(given, mixed);
  SixValues s{};
  for (std::size_t d = 0; d < 6; ++d) s[d] = static_cast<float>(k[d]);
  put_node_spring(m.load_list, node, s, PutMode::add, notices, &k);
}

constexpr std::string_view soil_section = "SOIL";

// A line of a counted part of SOIL (`what`, of layer `layer` or of none for
// 0): the file must hold it, and not as the next section's header, on which
// the run stops.
const deck::SoilValuesLine& soil_line(const deck::SoilValuesLine* line, const char* what, int layer) {
  if (line == nullptr || line->past_file_end) end_inside(soil_section);
  if (line->past_section_end) refuse_read(soil_section, deck::soil_section_ends_stop(what, layer));
  return *line;
}

double real_at(const deck::SoilValuesLine& line, std::size_t k) { return k < line.values.size() ? line.values[k] : 0.0; }

float value_at(const deck::SoilValuesLine& line, std::size_t k) { return static_cast<float>(real_at(line, k)); }

// A model code the run would stop on (a blank line read in that line's
// place, or the next header, gives 0) refuses the file, naming the line, rather than standing for
// a model the file does not give.
void check_model_code(const deck::SoilValuesLine& line, std::size_t at, int last, int layer, const std::string& kind) {
  if (const auto stop = deck::soil_model_code_stop(real_at(line, at), last, kind, layer)) refuse_read(soil_section, *stop);
}

GivenReal given(const std::optional<double>& v, float factor = 1.0f) {
  return {v.has_value(), static_cast<float>(v.value_or(0.0)) * factor};
}

// A mixed-form layer-line value at position pos (from 1) back in the
// model's units: the writer's factor undone; lengths, written / 12, x 12.
float from_mixed(float v, bool mixed, int pos, int lateral) {
  if (!mixed) return v;
  const float f = soil_mixed_factor(pos, lateral);
  return f >= 1.0f ? v / f : v * std::round(1.0f / f);
}

// The same in 8 bytes: a value the file gave, held in full.
double from_mixed_in_full(double v, bool mixed, int pos, int lateral) {
  if (!mixed) return v;
  const float f = soil_mixed_factor(pos, lateral);
  return f >= 1.0f ? v / f : v * std::round(1.0 / f);
}

// Layer k (from 1), held in place `slot` (from 1; k itself but for a layer
// past those the model holds): its top line in row 2 slot - 2 of the p-y
// table, its bottom line in row 2 slot - 1, the elevations given or run on
// from the layer above, and its user curves. Its axial model code.
int take_layer(const deck::SoilLayerLines& lines, int k, int slot, bool mixed, float& running, PreModel& m) {
  auto& py = m.arrays.pydata;
  const int top = 2 * slot - 2;
  const int bottom = 2 * slot - 1;
  const float length = mixed ? mixed_form::feet : 1.0f;

  const deck::SoilValuesLine& first = soil_line(&lines.line, "layer line", k);
  check_model_code(first, 10, 7, k, "lateral");
  check_model_code(first, 11, 5, k, "axial");
  check_model_code(first, 12, 2, k, "torsional");
  std::array<float, 19> v{};
  for (std::size_t c = 0; c < v.size(); ++c) v[c] = value_at(first, c);
  std::array<float, 2> e = {static_cast<float>(lines.elevations[0]), static_cast<float>(lines.elevations[1])};
  EngineOnlyValues::LayerKeys& keys = m.engine_only.layers.emplace_back();
  keys.t = given(lines.water_t, length);
  keys.x = given(lines.x);
  keys.y = given(lines.y);
  if (lines.water_t) m.in_full.hold(ValuePlace::soil_layer_keys, k, 0, *lines.water_t * double(length), keys.t.value);
  if (lines.x) m.in_full.hold(ValuePlace::soil_layer_keys, k, 1, *lines.x);
  if (lines.y) m.in_full.hold(ValuePlace::soil_layer_keys, k, 2, *lines.y);
  if (lines.elevations_given) {
    e[0] *= length;
    e[1] *= length;
  }
  if (k == 1 && deck::places_layer(lines) && m.pile.cap_elevation != elevation_not_given) {
    m.control.ground_elevation = e[0];
    m.pile.free_length = m.pile.cap_elevation - e[0];
    m.pile_edit.free_length = m.pile.free_length;
  }
  // The layer's top and bottom in the file's lengths: given, or its
  // thickness run on from the layer above.
  const bool placed = deck::places_layer(lines);
  const double top_elevation = placed ? lines.elevations[0] : static_cast<double>(running) / length;
  const double bottom_elevation = placed ? lines.elevations[1] : top_elevation - real_at(first, 9);
  if (const auto stop = deck::soil_layer_elevations_stop(k, top_elevation, bottom_elevation))
    refuse_read(soil_section, *stop);
  // The code as the engine takes it (the nearest whole number) picks the
  // mixed form's factor of value 6; check_model_code has refused any other.
  const int lateral = deck::soil_model_code(real_at(first, 10), 7).value_or(0);
  for (int pos = 1; pos <= 19; ++pos) v[static_cast<std::size_t>(pos - 1)] = from_mixed(v[static_cast<std::size_t>(pos - 1)], mixed, pos, lateral);
  for (int c = 0; c < 18; ++c) py(top, c) = v[static_cast<std::size_t>(c)];
  py(top, 19) = v[18];
  for (int pos = 1; pos <= 19; ++pos) {
    // Against the 4 bytes the value gave (a thickness made 100 is not it).
    const double given = real_at(first, static_cast<std::size_t>(pos - 1));
    m.in_full.hold(ValuePlace::soil_layers, top, pos == 19 ? 19 : pos - 1, from_mixed_in_full(given, mixed, pos, lateral),
                   from_mixed(static_cast<float>(given), mixed, pos, lateral));
  }
  // Two equal elevations, as the engine reads them, stand for none: the
  // layer runs on from the one above with its thickness.
  if (deck::places_layer(lines)) {
    py(bottom, 14) = e[0];
    py(bottom, 15) = e[1];
    for (int c = 0; c < 2; ++c)
      m.in_full.hold(ValuePlace::soil_layers, bottom, 14 + c,
                     lines.elevations[static_cast<std::size_t>(c)] * (lines.elevations_given ? double(length) : 1.0),
                     e[static_cast<std::size_t>(c)]);
    py(top, 9) = e[0] - e[1];
  } else {
    py(bottom, 14) = running;
    py(bottom, 15) = running - py(top, 9);
  }
  running = py(bottom, 15);
  const double water = deck::layer_water(lines, py(bottom, 15), length).b;
  py(top, 18) = static_cast<float>(water);
  m.in_full.hold(ValuePlace::soil_layers, top, 18, water);

  const deck::SoilValuesLine& second = soil_line(lines.bottom ? &*lines.bottom : nullptr, "bottom line", k);
  for (int pos = 1; pos <= 9; ++pos) {
    const double given = real_at(second, static_cast<std::size_t>(pos - 1));
    py(bottom, pos - 1) = from_mixed(static_cast<float>(given), mixed, pos, lateral);
    m.in_full.hold(ValuePlace::soil_layers, bottom, pos - 1, from_mixed_in_full(given, mixed, pos, lateral),
                   py(bottom, pos - 1));
  }

  const deck::LayerModels models{lateral, deck::soil_model_code(real_at(first, 11), 5).value_or(0),
                                  deck::soil_model_code(real_at(first, 12), 2).value_or(0)};
  if (const auto stop = deck::soil_layer_stop(k, first.values, second.values, models, (mixed ? UnitsOption::english_mixed : m.control.units_code))) refuse_read(soil_section, *stop);

  const std::array<bool, 3> user = deck::layer_user_curves(first.values);
  std::size_t next = 0;
  for (int j = 1; j <= 3; ++j) {
    if (!user[static_cast<std::size_t>(j - 1)]) continue;
    UserCurve& u = m.user_curves.curves[static_cast<std::size_t>(user_curve_slot(slot, j))];
    int line = 4 * user_curve_slot(slot, j);  // the curve's four lines
    std::array<std::array<double, 10>, 4> given{};
    for (auto* row : {&u.x_top, &u.y_top, &u.x_bottom, &u.y_bottom}) {
      const deck::SoilValuesLine& r = soil_line(next < lines.curve_lines.size() ? &lines.curve_lines[next] : nullptr, "user curve lines", k);
      ++next;
      for (std::size_t c = 0; c < 10; ++c) {
        (*row)[c] = value_at(r, c);
        given[static_cast<std::size_t>(line % 4)][c] = real_at(r, c);
        m.in_full.hold(ValuePlace::user_curves, line, static_cast<int>(c), real_at(r, c));
      }
      ++line;
    }
    for (int end = 0; end < 2; ++end)
      if (const auto stop = deck::soil_curve_stop(k, j - 1, end == 1, given[static_cast<std::size_t>(2 * end)],
                                                  given[static_cast<std::size_t>(2 * end + 1)], (mixed ? UnitsOption::english_mixed : m.control.units_code)))
        refuse_read(soil_section, *stop);
  }
  return models.axial;
}


// The comment cards before the section's lines after its count line, in the
// file's order (those of lines past the section's end are another's).
deck::HeldMessages soil_body_comments(const deck::SoilBody& body) {
  deck::HeldMessages comments;
  const auto add = [&comments](const deck::SoilValuesLine& line) {
    if (!line.past_section_end) comments.insert(comments.end(), line.held.begin(), line.held.end());
  };
  for (const deck::SoilLayerLines& layer : body.layers) {
    add(layer.line);
    if (layer.bottom) add(*layer.bottom);
    for (const deck::SoilValuesLine& line : layer.curve_lines) add(line);
  }
  if (body.tip) add(*body.tip);
  for (const deck::SoilValuesLine& line : body.tip_curve) add(line);
  for (const deck::SoilValuesLine& line : body.spt) add(line);
  return comments;
}

}  // namespace

void take_column(const std::optional<deck::ColumnDeck>& column, bool mixed, PreModel& m, Notices& notices,
                 ReadOutcome& out) {
  constexpr std::string_view column_section = "COLUMN";
  m.structure.column_analysis = 0;
  if (!column) return;
  m.structure.column_analysis = 1;
  m.soil.iflex = 2;
  m.pier.columns = 0;
  m.grid.kfix = 1;
  m.soil.itip = 0;
  m.grid.npx = m.grid.npy = 1;
  m.soil.layers = 0;
  out.column_model_defined = 1;
  clear_load_list(m.load_list);
  // The column is one pile: its last node is the pile's last.
  const std::array<std::int32_t, 2> ends = {1, m.structure.nodes_per_pile};
  for (std::size_t end = 0; end < 2; ++end) {
    if (column->springs_past_file_end[end]) end_inside(column_section);
    // The column's comments all belong to its loads: the model has no
    // owner for its end springs.
    keep_comment_cards(column->springs_held[end], comment_owner::loads, m);
    if (const auto stop = deck::column_spring_stop(static_cast<int>(end), column->springs[end]))
      refuse_read(column_section, *stop);
    put_springs(column->springs[end], ends[end], mixed, m, notices);
  }
  // The lines the engine reads, each loading one end (not a node: the load
  // goes on that end's node, where Save writes it back from) in one case,
  // its forces replacing the end's. A case the engine has not is its stop,
  // which the file keeps: it is refused, the line named.
  const deck::ColumnLoadsRead read = deck::column_end_loads(*column, m.control.load_cases);
  if (read.past_file_end) end_inside(column_section);
  for (const deck::ColumnEndLoad& load : read.loads) {
    if (const auto stop = deck::column_end_code_stop(static_cast<int>(load.line) + 1, column->loads[load.line].end))
      refuse_read(column_section, *stop);
    if (const auto stop = deck::column_load_case_stop(load.load_case, m.control.load_cases))
      refuse_read(column_section, *stop);
  }
  for (const deck::ColumnLoadLine& l : column->loads) {
    keep_comment_cards(l.held, comment_owner::loads, m);
    if (l.end == 0) break;
  }
  for (const deck::ColumnEndLoad& load : read.loads) {
    const std::array<double, 6> f = deck::column_values_in_inches(column->loads[load.line].forces, mixed);
    SixValues v;
    for (std::size_t d = 0; d < 6; ++d) v[d] = static_cast<float>(f[d]);
    const std::int32_t node = ends[load.tip ? 1 : 0];
    // A full list would refuse every further entry with a box of its own.
    if (!find_load_entry(m.load_list, load.load_case, node) && m.load_list.count() >= m.load_list.capacity)
      fail_read("COLUMN: more loads than the list holds (" + std::to_string(m.load_list.capacity) + ")",
                "Nothing was retrieved");
    put_node_load(m.load_list, load.load_case, node, v, PutMode::overwrite, notices, &f);
  }
}

void take_pile(const std::optional<deck::PileSectionDeck>& pile, bool mixed, PreModel& m, Notices& notices) {
  if (!pile) fail_read("The choosen input file does not", "have a PILE header - choose another");
  keep_comment_cards(pile->header_card_held, comment_owner::pile_group, m);
  if (pile->header_past_file_end) end_inside(pile_section);
  const deck::PileHeaderCard& h = pile->header;
  // Fewer than one segment group is one, as the run reads it.
  m.property_sets.nseg = std::max(h.groups.value_or(m.property_sets.nseg), 1);
  if (h.slump) m.pile.slump = static_cast<float>(*h.slump);
  if (h.slump) m.in_full.hold(ValuePlace::pile_line, 1, 0, *h.slump);
  if (h.density) m.pile.unit_weight = static_cast<float>(*h.density) / (mixed ? mixed_form::pcf : 1.0f);
  if (h.density)
    m.in_full.hold(ValuePlace::pile_line, 1, 1, *h.density / (mixed ? double(mixed_form::pcf) : 1.0), m.pile.unit_weight);
  if (const auto stop = deck::shaft_concrete_stop(h.slump.value_or(0.0), h.density.value_or(0.0)))
    refuse_read(pile_section, *stop);
  if (const auto stop = deck::partial_fixity_stop(h.partial_fixity)) refuse_read(pile_section, *stop);
  m.pile.partial_fixity = h.partial_fixity ? static_cast<float>(*h.partial_fixity) : -1.0f;
  if (h.partial_fixity) m.in_full.hold(ValuePlace::pile_line, 1, 2, *h.partial_fixity);
  if (m.pile.partial_fixity == -1.0f) m.pile.partial_fixity = 1.0f;
  // The run takes a fixity of 0 as 0.01 (with its warning): nearly pinned.
  if (m.pile.partial_fixity == 0.0f) m.pile.partial_fixity = 0.01f;

  // The run reads every group the count gives (lines of the pile line, the
  // grid and the next section among them where the file gives fewer), and
  // stops on the first it cannot take: those stops come before the model's
  // own count of segments.
  take_segments(*pile, mixed, m, notices);
  check_read_bound(pile_section, "NSEG", m.property_sets.nseg, 1, kMostPileSegments);
  if (!pile->line) end_inside(pile_section);
  take_pile_line(*pile->line, mixed, m);
  // The heads' height over the ground within the pile, as the run takes it
  // (a column run has no pile line).
  // The lengths in full, as the run holds them: in 4 bytes a height typed
  // as the first segment's length may land above it.
  if (m.structure.column_analysis != 1) {
    std::vector<double> lengths;
    for (int k = 1; k <= m.property_sets.nseg; ++k) {
      PropertyValues p;
      get_propset(m.property_sets, p, k);
      lengths.push_back(p.in_full.of(p, p.length));
    }
    if (const auto stop = deck::free_height_stop(free_height_in_full(*pile->line, m, mixed), lengths))
      refuse_read(pile_section, *stop);
  }
  if (!pile->grid) end_inside(pile_section);
  take_grid(*pile->grid, pile->line_text.text, m, notices);
  keep_comment_cards(held_comment_cards(pile->closing_comments), comment_owner::pile_group, m);
}

void take_ground_elevation(const std::optional<deck::SoilDeck>& soil, bool mixed, PreModel& m) {
  m.control.ground_elevation = 0.0f;
  m.in_full.hold(ValuePlace::ground, 0, 0, 0.0);
  if (!soil) return;
  // The run reads that line in every run, a column's too.
  if (soil->ground_line_past_file_end) fail_read("The input file ends inside the SOIL section");
  const auto e = static_cast<float>(soil->ground_elevation);
  m.control.ground_elevation = mixed ? e * mixed_form::feet : e;
  m.in_full.hold(ValuePlace::ground, 0, 0, soil->ground_elevation * (mixed ? double(mixed_form::feet) : 1.0),
                 m.control.ground_elevation);
}

void take_soil(const std::optional<deck::SoilDeck>& soil, bool mixed, PreModel& m) {
  m.grid.piles = m.grid.npx * m.grid.npy - m.grid.missing;
  m.engine_only.soil_section_given = m.structure.column_analysis != 1 && soil.has_value();
  if (m.structure.column_analysis == 1 || !soil) {
    m.soil.layers = 0;
    // The piles take no soil springs: IFLEX -4 and -5, which build no
    // structure either, stay as given.
    if (m.structure.column_analysis == 1 || deck::soil_option_takes_springs(m.soil.iflex)) m.soil.iflex = 2;
    return;
  }
  keep_comment_cards(soil->header_card_held, comment_owner::soil, m);
  keep_comment_cards(soil_body_comments(soil->body), comment_owner::soil, m);
  keep_comment_cards(held_comment_cards(soil->closing_comments), comment_owner::soil, m);
  if (soil->header_past_file_end) end_inside(soil_section);
  m.soil.layers = soil->layers;
  m.grid.cycles = soil->kcyc;
  const int spt_records = soil->spt_records;
  if (m.soil.layers <= 0) {
    // A SOIL section outside a column run gives the piles soil equations;
    // a count below 0, as the run reads it, gives no layer.
    if (const auto stop = deck::soil_without_layers_stop(m.soil.iflex, true, 0, m.control.load_cases))
      refuse_read(soil_section, *stop);
    m.soil.layers = 0;
    if (deck::soil_option_takes_springs(m.soil.iflex)) m.soil.iflex = 2;
    return;
  }
  if (const auto stop = deck::load_cycles_stop(soil->kcyc)) refuse_read(soil_section, *stop);
  if (const auto stop = deck::spt_records_stop(spt_records)) refuse_read(soil_section, *stop);
  const deck::SoilBody& body = soil->body;
  // Layers that give no elevations stack down from the engine's ground,
  // below pile heads at 0; the model's ground and cap move there, so that
  // B= and T= keep their place against the layers when Save writes every
  // elevation.
  if (!body.layers.empty() && !deck::places_layer(body.layers.front())) {
    m.control.ground_elevation = static_cast<float>(deck::first_layer_top(m.pile.free_length));
    m.pile.cap_elevation = m.control.ground_elevation + m.pile.free_length;
    m.pile_edit.cap_elevation = m.pile.cap_elevation;
  }
  float running = m.pile.cap_elevation - m.pile.free_length;
  int driven = 0;
  // The run reads every layer the count gives, lines the file may not hold
  // as such (the tip line read as a layer's, the next header): a layer past
  // those the model holds is judged by the run's rules in a copy, in the
  // last place, so that a count past the model's is refused in the run's
  // words wherever the run stops on the section, and in the model's only
  // where it reads the section through.
  const int held = std::min(m.soil.layers, m.limits.soil_layers);
  std::unique_ptr<PreModel> past;
  for (int k = 1; k <= m.soil.layers; ++k) {
    const auto at = static_cast<std::size_t>(k - 1);
    if (at >= body.layers.size()) end_inside(soil_section);
    if (k > held && !past) past = std::make_unique<PreModel>(m);
    PreModel& into = k <= held ? m : *past;
    if (take_layer(body.layers[at], k, std::min(k, held), mixed, running, into) == deck::kAxialDrivenPile) ++driven;
  }
  if (const auto stop = deck::driven_pile_layers_stop(driven, m.soil.layers)) refuse_read(soil_section, *stop);

  const deck::SoilValuesLine& tip = soil_line(body.tip ? &*body.tip : nullptr, "pile tip line", 0);
  check_model_code(tip, 3, 5, 0, "Pile tip");
  const std::array<double, 3> tip_values = {real_at(tip, 0), real_at(tip, 1), real_at(tip, 2)};
  if (const auto stop = deck::tip_stop(tip_values, deck::soil_model_code(real_at(tip, 3), 5).value_or(0), (mixed ? UnitsOption::english_mixed : m.control.units_code)))
    refuse_read(soil_section, *stop);
  for (std::size_t c = 0; c < 3; ++c) m.soil.qz[c] = value_at(tip, c);
  for (int c = 0; c < 3; ++c) m.in_full.hold(ValuePlace::soil_tip, 0, c, real_at(tip, static_cast<std::size_t>(c)));
  // The curve lines follow the user-curve code; the model keeps the type the
  // tip model shows, so a 0 of an older file becomes a driven pile.
  const int tip_model = nearest(value_at(tip, 3));
  m.soil.tip_soil_model = static_cast<float>(shown_tip_soil_model(value_at(tip, 3)));
  if (tip_model == 3 && mixed) {
    m.soil.qz[0] /= mixed_form::psf;
    m.in_full.hold(ValuePlace::soil_tip, 0, 0, real_at(tip, 0) / double(mixed_form::psf), m.soil.qz[0]);
  }
  if (tip_model == deck::kTipUserCurve) {
    const deck::SoilValuesLine& z = soil_line(!body.tip_curve.empty() ? &body.tip_curve[0] : nullptr, "pile tip curve lines", 0);
    for (std::size_t c = 0; c < 10; ++c) m.soil.tip_curve.displacements[c] = value_at(z, c);
    for (int c = 0; c < 10; ++c) m.in_full.hold(ValuePlace::tip_curve, 0, c, real_at(z, static_cast<std::size_t>(c)));
    const deck::SoilValuesLine& q = soil_line(body.tip_curve.size() > 1 ? &body.tip_curve[1] : nullptr, "pile tip curve lines", 0);
    for (std::size_t c = 0; c < 10; ++c) m.soil.tip_curve.resistances[c] = value_at(q, c);
    for (int c = 0; c < 10; ++c) m.in_full.hold(ValuePlace::tip_curve, 1, c, real_at(q, static_cast<std::size_t>(c)));
    std::array<double, 10> zs{}, qs{};
    for (std::size_t c = 0; c < 10; ++c) {
      zs[c] = real_at(z, c);
      qs[c] = real_at(q, c);
    }
    if (const auto stop = deck::tip_curve_stop(zs, qs, (mixed ? UnitsOption::english_mixed : m.control.units_code))) refuse_read(soil_section, *stop);
  }
  m.engine_only.spt_records = spt_records;
  if (spt_records > 0) {
    // The elevation and blow-count lines of SPT records, kept as read.
    for (std::size_t k = 0; k < 2; ++k)
      m.engine_only.spt_lines.push_back(soil_line(k < body.spt.size() ? &body.spt[k] : nullptr, k == 0 ? "SPT elevation line" : "SPT blow count line", 0).text);
    const deck::SoilValuesLine& counts = soil_line(body.spt.size() > 1 ? &body.spt[1] : nullptr, "SPT blow count line", 0);
    for (int k = 0; k < spt_records; ++k)
      if (const auto stop = deck::spt_count_stop(k + 1, real_at(counts, static_cast<std::size_t>(k))))
        refuse_read(soil_section, *stop);
  }
  check_read_bound(soil_section, "number of layers", m.soil.layers, 0, m.limits.soil_layers);
}

}  // namespace zandor::pre_model
