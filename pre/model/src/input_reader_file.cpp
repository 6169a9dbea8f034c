#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <numeric>
#include <string>

#include "zandor/pre_model/input_reader.h"
#include "zandor/deck/combination_deck.h"
#include "zandor/deck/free_length_deck.h"
#include "zandor/deck/group_line_carry.h"
#include "zandor/deck/load_line_carry.h"
#include "zandor/deck/model_stops.h"
#include "zandor/deck/rock_charts.h"
#include "zandor/deck/soil_domains.h"
#include "zandor/deck/soil_unit_constants.h"
#include "zandor/deck/structure_domains.h"
#include "zandor/generation/batter.h"
#include "zandor/generation/bent.h"
#include "zandor/generation/member_sets.h"
#include "zandor/pre_model/bent_nodes.h"
#include "deck_values.h"
#include "mixed_units.h"
#include "zandor/pre_model/gen_struct.h"
#include "zandor/pre_model/foundation_from_deck.h"
#include "zandor/pre_model/model_from_deck.h"
#include "zandor/pre_model/py_multipliers.h"
#include "zandor/pre_model/structure_from_deck.h"

namespace zandor::pre_model {

namespace {

// The flag the model keeps for the structure's kind and the name its
// messages give the section.
struct KindPlace {
  std::int32_t StructureTypeFlags::*flag;
  std::string_view section;
};

KindPlace kind_place(deck::StructureKind kind) {
  switch (kind) {
    case deck::StructureKind::retaining_wall: return {&StructureTypeFlags::retaining_wall, "RETAINING WALL"};
    case deck::StructureKind::sound_wall: return {&StructureTypeFlags::sound_wall, "SOUND WALL"};
    case deck::StructureKind::high_mast: return {&StructureTypeFlags::high_mast, "MAST"};
    case deck::StructureKind::pier:
    case deck::StructureKind::none: break;
  }
  return {&StructureTypeFlags::pier, "STRUCTURE"};
}

// The extra member property sets a model holds.
constexpr int kMostExtraPropertySets = 20;

void read_structure(const deck::StructureDeck& d, std::string_view section, bool mixed, PreModel& m,
                    Notices& notices) {
  take_structure_line(*d.line, d.kind, section, mixed, m);

  // The run reads every group the line's counts give (the next section's
  // lines among them where the file gives fewer), then the lines after them,
  // and stops on the first it cannot take: those stops come before the
  // model's own counts of extra sets and of groups. The groups judged are at
  // most those the file holds, past the model's counts.
  const int sets = m.pier.extra_property_sets;
  const auto given = static_cast<int>(std::max(d.properties.size(), d.sections.size()));
  m.pier.extra_property_sets = std::min(sets, std::max(given, kMostExtraPropertySets));
  const std::vector<int> numbers = structure_group_numbers(m);
  m.pier.extra_property_sets = sets;
  // A pier of no columns has no frame: the lines after its own are none of
  // its (the deck holds none).
  const bool frame = m.structure.pier != 1 || m.pier.columns > 0;
  if (!frame) {
  } else if (m.members.pier_material_option == 1) {
    take_member_lines(d, numbers, section, m);
  } else {
    take_member_sections(d, numbers, section, m, notices);
  }
  auto& slots = m.members.slots;
  slots[0] = slots[1];
  for (int k = 0; k < 4; ++k) slots[0][static_cast<std::size_t>(k)] *= 10000.0f;

  if (frame) take_structure_after_groups(d, section, mixed, m);
  check_read_bound(section, "extra member property sets", sets, 0, kMostExtraPropertySets);
  check_read_bound(section, "structure property groups", static_cast<long long>(numbers.size()) + 1, 1,
                   m.limits.structure_properties);
  // Tapers (one step counting as two), bearings and walls set the node
  // counts as the engine sets them from the same lines.
  normalise_structure(m);
}

// A wall's or mast's own loads (its lines per load case in the structure
// section; a retaining wall's earth pressure is scaled by its case factors)
// and the free-length loads load the model without a LOAD section.
bool loads_outside_load_section(const PreModel& m, const std::optional<deck::FreeLengthDeck>& free_length) {
  if (free_length && !free_length->lines.empty() && !free_length->lines.front().ends_section()) return true;
  const int cases = std::clamp(m.control.load_cases, 0, m.arrays.prld.rows);
  for (int k = 0; k < cases; ++k)
    if (m.arrays.prld(k, 0) != 0.0f || m.arrays.prld(k, 1) != 0.0f) return true;
  return false;
}

// The structure is the one whose header the deck found, as the engine takes
// it; a column run has none, as the engine builds no frame over a column.
void read_structure_sections(const deck::StructureDeck& d, bool mixed, PreModel& m, Notices& notices,
                             ReadOutcome& out) {
  StructureTypeFlags& f = m.structure;
  f.pier = f.retaining_wall = f.sound_wall = f.high_mast = 0;
  std::fill(m.arrays.prld.data.begin(), m.arrays.prld.data.end(), 0.0f);
  if (d.kind != deck::StructureKind::none && d.line && f.column_analysis != 1) {
    const KindPlace place = kind_place(d.kind);
    f.*place.flag = 1;
    if (f.retaining_wall == 1) {
      m.wall = WallParameters{};
    }
    read_structure(d, place.section, mixed, m, notices);
    out.bearing_pads_shown = m.pier.bearing_count >= 2;
  } else {
    m.pier = PierParameters{};
    m.pier.column_nodes = 0;
    m.pier.beam_nodes = 0;
    m.pier.cantilever_nodes = 0;
  }
}

// A load on a node past those the model generates (the cap's nodes without
// a structure, a structure's columns given by a taper, say) is the run's
// stop ("greater than total nodes"): the file is refused, not run without
// the load. The nodes are those a generation of the model gives. (The run
// reads the springs before the loads; their joints are judged as they are
// read.)
void check_load_nodes(const PreModel& m, const std::optional<std::vector<deck::LoadLine>>& load) {
  // A foundation-stiffness run puts its one load on the last node; the
  // piles analysed alone read no loads.
  if (!load || m.load_list.count() == 0 || m.counts.stiffness_mode == 1 || piles_alone(m)) return;
  auto trial = std::make_unique<PreModel>(m);
  SilentNotices quiet;
  gen_struct(*trial, quiet);
  const std::int32_t nodes = trial->counts.cap_pier_nodes;
  if (trial->counts.nodes <= 0 || nodes <= 0) return;
  for (const deck::LoadLine& line : *load) {
    const std::array<int, 3> range = ints<3>(line.nodes);
    if (range[0] == 0) return;
    if (const auto stop = deck::load_node_past_stop(range, nodes)) refuse_read("LOAD", *stop);
  }
}

// The frame the run builds on the model a generation gives: its members
// in the run's order (the connectors, the generated members, the extra
// ones), each with a length; the extra members on its joints; and every
// property set a member uses of some stiffness (material option 1: the
// groups' values as the run takes them; cross sections are their own).
void check_frame_members(const deck::StructureDeck& d, const PreModel& m) {
  if (d.kind == deck::StructureKind::none || !d.line || m.counts.stiffness_mode == 1 || piles_alone(m)) return;
  if (m.pier.columns < 1) return;
  const std::string_view section = kind_place(d.kind).section;
  auto trial = std::make_unique<PreModel>(m);
  SilentNotices quiet;
  gen_struct(*trial, quiet);
  const std::int32_t joints = trial->counts.cap_pier_nodes;
  if (trial->counts.nodes <= 0 || joints <= 0) return;
  const PierParameters& p = trial->pier;
  const StructureKind kind = structure_kind(trial->structure);
  const generation::FrameKind frame = kind == StructureKind::high_mast ? generation::FrameKind::mast
                                      : kind == StructureKind::pier    ? generation::FrameKind::pier
                                                                       : generation::FrameKind::wall;
  // The tapers as the run counts them: a step of 1 is 2.
  const auto steps = [](int t) { return t == 1 ? 2 : t; };
  int t1 = steps(p.taper_column_steps);
  if (kind == StructureKind::retaining_wall) t1 = generation::wall_stem_taper(t1, p.column_nodes);
  const int t2 = steps(p.taper_cantilever_steps);
  // The connectors lead the generated list, the only members of set 1.
  int connectors = 0;
  while (connectors < trial->arrays.ibeam.columns && trial->arrays.ibeam(2, connectors) == 1) ++connectors;
  const generation::BentShape shape = pier_shape(*trial);
  const std::vector<generation::Member> bent =
      generation::bent_members(shape, generation::column_bases(shape, 1), t1, t2);
  std::vector<int> properties(static_cast<std::size_t>(connectors), 1);
  for (const generation::Member& b : bent) properties.push_back(b.property);
  const int extras = std::min<int>(p.extra_members, static_cast<int>(d.extra_members.size()));
  for (int k = 0; k < extras; ++k) {
    const deck::ExtraMemberLine& line = d.extra_members[static_cast<std::size_t>(k)];
    const std::array<int, 2> ends = ints<2>(line.nodes);
    const int member = connectors + static_cast<int>(bent.size()) + k + 1;
    // Two joints at one place, as the generation places them (a column
    // base stands on a cap node), or a node to itself.
    const bool joined = ends[0] >= 1 && ends[0] <= joints && ends[1] >= 1 && ends[1] <= joints;
    if (joined) {
      double length = 0.0;
      for (int axis = 0; axis < 3; ++axis)
        length = std::hypot(length, double(trial->arrays.xyz(ends[1] - 1, axis)) -
                                        double(trial->arrays.xyz(ends[0] - 1, axis)));
      if (const auto stop = deck::member_length_stop(member, ends[0], ends[1], length)) refuse_read(section, *stop);
    }
    properties.push_back(generation::extra_member_set(frame, line.m.value_or(2), t1, t2));
  }
  if (m.members.pier_material_option == 1) {
    const int extra_sets = p.extra_members > 0 ? p.extra_property_sets : 0;
    const generation::SetLayout layout = generation::set_layout(frame, t1, t2, extra_sets);
    // A group past the file's end reads as a blank card: zeros.
    std::vector<generation::SetValues> groups;
    deck::MemberPropertyValues carry;
    for (int g = 0; g < layout.groups; ++g) {
      if (g >= static_cast<int>(d.properties.size())) {
        groups.emplace_back();
        continue;
      }
      carry = deck::member_property_values(d.properties[static_cast<std::size_t>(g)], carry);
      groups.push_back({carry.a, carry.j, carry.i[0], carry.i[1], carry.e, carry.g});
    }
    std::vector<generation::SetValues> sets(static_cast<std::size_t>(std::max(layout.sets, 1)));
    generation::fill_sets(groups, sets, frame, t1, t2, layout);
    // The connectors' set, from the column's: the run's stiff tie.
    if (sets.size() > 1) sets[0] = sets[1];
    std::vector<std::array<double, 6>> values;
    for (const generation::SetValues& v : sets) values.push_back({v.a, v.j, v.i3, v.i2, v.e, v.g});
    const std::vector<bool> used = generation::used_sets(properties, static_cast<int>(sets.size()));
    const bool released = m.engine_only.structure_p != 0;
    if (const auto stop = deck::used_member_set_stop(values, used, generation::set_groups(frame, t1, t2, layout),
                                                     released))
      refuse_read(section, *stop);
  }
  for (int k = 0; k < extras; ++k) {
    const std::array<int, 2> ends = ints<2>(d.extra_members[static_cast<std::size_t>(k)].nodes);
    if (const auto stop = deck::extra_member_stop(ends[0], ends[1], joints)) refuse_read(section, *stop);
  }
}

// The run's reader takes every line after the PROBLEM header up to one with
// ':' in its first ten columns as title text: a file without that line
// hides its CONTROL header from the run, which stops there. Refused in the
// run's words.
void refuse_hidden_control(std::istream& stream) {
  ReaderOptions as_run = pre_reader_options();
  as_run.header_guard = ReaderOptions{}.header_guard;
  const auto words = deck::no_control_header_words(deck::read_run_control_deck(stream, as_run));
  if (!words || words->size() < 2) return;  // no header at all: the CONTROL section's own refusal
  Message stop;
  for (const std::string& line : *words) stop.text(line);
  refuse_read("PROBLEM", stop);
}

// A foundation-stiffness run puts the first LOAD line's forces on its load
// node, whatever node the line names: the model holds them there, where a
// generation keeps them (on a node outside the model they would be
// dropped, and the saved file would load nothing).
void place_stiffness_load(PreModel& m) {
  if (m.counts.stiffness_mode != 1 || m.load_list.count() == 0) return;
  auto trial = std::make_unique<PreModel>(m);
  SilentNotices quiet;
  gen_struct(*trial, quiet);
  const std::int32_t node = trial->counts.cap_pier_nodes;
  if (node <= 0) return;
  for (LoadSpringEntry& e : m.load_list.entries)
    if (e.key > 0) e.node = node;
}

// The run's p-y multipliers (soil option 0, a SOIL section) on the rows
// that hold piles (`rows` of them along X and Y, in order): one not above 0
// is its stop.
void check_py_multipliers(const PreModel& m, const std::array<int, 2>& rows) {
  const auto column = [&m](int c) {
    const auto held = m.arrays.pymult.column(c);
    return std::vector<double>(held.begin(), held.end());
  };
  if (const auto stop = deck::py_multipliers_stop(column(0), column(1), rows)) refuse_read("PILE", *stop);
}

// The BOUNDA section, which the model carries as text, read as the run
// reads it: its lines up to the first of first node 0, each F= code F or R.
void check_boundary_codes(std::span<const deck::BoundaryLine> lines) {
  for (const deck::BoundaryLine& line : lines) {
    const std::array<int, 3> range = ints<3>(line.range);
    if (range[0] == 0) return;
    if (!line.f.value) continue;
    if (const auto stop = deck::boundary_code_stop(range, *line.f.value)) refuse_read("BOUNDARY", *stop);
  }
}

// The FREELD section, which the model carries as text, where the run
// applies it: on a divided free length (heads above the ground, nonlinear
// piles, two sub-elements or more). With combinations the run's cases past
// the given ones are theirs: a line's case past the given ones is told in
// the combinations' words.
void check_free_length_loads(const deck::InputDeck& d, const PreModel& m) {
  if (!d.foundation.free_length || !d.foundation.pile || !d.foundation.pile->line) return;
  if (m.counts.stiffness_mode == 1 || m.control.load_cases <= 0) return;
  const int nsub = d.foundation.pile->line->free_length_subelements.value_or(5);
  const bool divided = m.pile.free_length > 0.0f && (m.control.nlopt == 2 || m.control.nlopt == 3) && nsub >= 2;
  if (!divided) return;
  const int given = m.control.load_cases;
  const bool combined = d.foundation.combination && deck::combinations_asked(*d.foundation.combination);
  const int nload = combined ? std::numeric_limits<int>::max() : given;
  if (const auto stop = deck::free_length_lines_stop(*d.foundation.free_length, nsub, nload, given))
    refuse_read("FREELD", *stop);
}

// The first pile as the run takes it, in inches where the file is in feet
// (units option 3 without the mixed form, which Retrieve holds as typed):
// its length, the heads' height over the ground and the layers' thicknesses,
// each from the values the file gave in full, as the run sums them: summed
// in 4 bytes, a pile ending on the layers' bottom or a tip on a layer's top
// lands either side of it.
struct PileInLayers {
  double scale = 1.0;
  double length = 0.0;
  double free_height = 0.0;
  std::vector<double> thicknesses;
};

PileInLayers pile_in_layers(const PreModel& m, const deck::InputDeck& d, bool mixed) {
  PileInLayers p;
  p.scale = m.control.units_code == UnitsOption::english_mixed && !mixed ? 12.0 : 1.0;
  // The file's length in the model's unit times the scale.
  const double file_length = (mixed ? double(mixed_form::feet) : 1.0) * p.scale;
  for (int k = 1; k <= m.property_sets.nseg; ++k) {
    PropertyValues v;
    get_propset(m.property_sets, v, k);
    p.length += v.in_full.of(v, v.length);
  }
  p.length *= p.scale;
  p.free_height = p.scale * m.pile.free_length;
  if (d.foundation.pile && d.foundation.pile->line) {
    const deck::PileLine& line = *d.foundation.pile->line;
    const double ground = d.foundation.soil ? d.foundation.soil->ground_elevation : 0.0;
    const auto cap = deck::given_cap_elevation(line);
    p.free_height = file_length * (cap ? *cap - ground : line.free_height.value_or(0.0));
  }
  for (int k = 0; k < m.soil.layers; ++k) {
    double h = p.scale * m.arrays.pydata(2 * k, 9);
    const auto at = static_cast<std::size_t>(k);
    if (d.foundation.soil && at < d.foundation.soil->body.layers.size()) {
      const deck::SoilLayerLines& lines = d.foundation.soil->body.layers[at];
      const std::vector<double>& v = lines.line.values;
      if (deck::places_layer(lines)) {
        h = file_length * (lines.elevations[0] - lines.elevations[1]);
      } else if (v.size() > 9) {
        h = file_length * v[9];
      }
    }
    p.thicknesses.push_back(h);
  }
  return p;
}

// The run gives every soil node of the first pile the values of the layer
// that holds it, and stops on a node below the last layer; its nodes are
// laid out as the run lays them.
void check_layers_depth(const PreModel& m, const PileInLayers& pile) {
  const int nodes = m.engine_only.nodes_per_pile > 0 ? m.engine_only.nodes_per_pile : deck::default_nodes_per_pile;
  // The first pile's slopes as typed, which the run's node depths take.
  const auto slope = [&m](int c) {
    const float held = m.arrays.xycbat(0, c);
    return m.in_full.given(ValuePlace::batter, 0, c, held).value_or(held);
  };
  const std::array<double, 2> batter = generation::pile_batter(1, m.grid.piles, m.grid.npx, slope(0), slope(1), slope(2));
  const std::vector<double> z =
      deck::pile_node_heights(nodes, pile.length, pile.free_height, {12.0 * batter[0], 12.0 * batter[1]});
  if (const auto stop = deck::layers_depth_stop(z, pile.free_height, pile.thicknesses)) refuse_read("SOIL", *stop);
}

// A rock tip needs a socket layer above it, and a smooth socket layer
// above the pile tip must lie inside the chart the socket method reads (qu
// in ksi where the file gives psf). The run takes the shaft concrete's unit
// weight M= in kips per cubic inch, from pcf in units option 3; Retrieve
// holds a mixed-form file's in kips per cubic inch already, and a file in
// feet as typed.
void check_sockets(const PreModel& m, const PileInLayers& pile, bool mixed) {
  const double qu_scale = pile.scale == 12.0 ? 1.0 / 144000.0 : 1.0;
  std::vector<deck::IgmLayer> layers;
  for (int k = 0; k < m.soil.layers; ++k) {
    const auto v = [&](int column) { return static_cast<double>(m.arrays.pydata(2 * k, column)); };
    // The axial code as the run takes it: the nearest whole number.
    const int axial = deck::soil_model_code(v(11), 5).value_or(0);
    layers.push_back({pile.thicknesses[static_cast<std::size_t>(k)], axial, v(13), qu_scale * v(14),
                      v(16), v(17), qu_scale * v(19)});
  }
  const double tip_depth = pile.length - pile.free_height;
  const int tip_model = static_cast<int>(std::lround(m.soil.tip_soil_model));
  if (const auto lines = deck::rock_tip_socket_stop(layers, tip_depth, tip_model)) {
    Message stop;
    for (const std::string& line : *lines) stop.text(line);
    refuse_read("SOIL", stop);
  }
  const auto u = deck::soil_unit_constants(m.control.units_code);
  if (!u) return;
  const bool in_feet = m.control.units_code == UnitsOption::english_mixed && !mixed;
  const double unit_weight = double(m.pile.unit_weight) / (in_feet ? unit::pcf_per_kci : 1.0);
  if (const auto lines = deck::smooth_socket_chart_stop(layers, tip_depth, m.pile.slump,
                                                        unit_weight, u->to_metres, u->to_kpa, u->to_kn_per_m3)) {
    Message stop;
    for (const std::string& line : *lines) stop.text(line);
    refuse_read("SOIL", stop);
  }
}

// The run's stops on the piles in their layers.
void check_piles_in_layers(const PreModel& m, const deck::InputDeck& d, bool mixed) {
  if (m.soil.layers <= 0 || !deck::soil_option_takes_springs(m.soil.iflex) || m.grid.piles < 1) return;
  const PileInLayers pile = pile_in_layers(m, d, mixed);
  check_sockets(m, pile, mixed);
  check_layers_depth(m, pile);
}

}  // namespace

ReadOutcome read_input_file(std::istream& stream, PreModel& m, Notices& notices) {
  ReadOutcome out;
  int dropped_loads = 0;
  try {
    stream.clear();
    stream.seekg(0);
    refuse_hidden_control(stream);
    stream.clear();
    stream.seekg(0);
    m.in_full.clear();
    // The deck's readers rewind the stream for every section, as the
    // engine-only sections below do.
    const deck::InputDeck d = deck::read_deck(
        stream,
        [&m](const deck::RunControlDeck& control) {
          take_run_control(control, m);
          return deck_settings(m);
        },
        pre_reader_options());
    const bool mixed = m.control.input_format_code >= 100;
    take_column(d.foundation.column, mixed, m, notices, out);
    take_ground_elevation(d.foundation.soil, mixed, m);
    take_pile(d.foundation.pile, mixed, m, notices);
    const bool column = m.structure.column_analysis == 1;
    if (!column) take_missing(d.foundation.missing, m, notices);
    if (!column && m.soil.iflex == 0) out.py_multiplier_row_counts = occupied_py_positions(m);
    take_soil(d.foundation.soil, mixed, m);
    if (!column && m.soil.iflex == 0) check_py_multipliers(m, out.py_multiplier_row_counts);
    if (!column) {
      std::fill(m.arrays.xycbat.data.begin(), m.arrays.xycbat.data.end(), 0.0f);
      if (d.foundation.batter) take_batter(d.foundation.batter->lines, m.grid.piles, "BATTER", m, notices);
      check_piles_in_layers(m, d, mixed);
    }
    read_structure_sections(d.structure, mixed, m, notices, out);
    if (!column) {
      take_cap_and_remove(d.structure.cap, d.structure.remove, mixed, m, notices);
      check_frame_members(d.structure, m);
      if (d.structure.boundary) check_boundary_codes(*d.structure.boundary);
      take_springs(d.structure.spring, mixed, m, notices);
      m.engine_only.load_section_given = d.structure.load.has_value();
      check_combination_limits(d.foundation.combination, d.structure.load, m);
      if (d.structure.load) {
        if (const auto stop =
                deck::loads_without_structure_stop(m.soil.iflex, m.engine_only.soil_section_given, column,
                                                   m.control.load_cases, deck::given_load_lines(*d.structure.load)))
          refuse_read("LOAD", *stop);
        // The piles alone read no LOAD line past the stop above (one the
        // file ends before among them).
        if (!piles_alone(m)) take_loads(*d.structure.load, mixed, m, notices, dropped_loads);
      }
      place_stiffness_load(m);
      check_load_nodes(m, d.structure.load);
      check_free_length_loads(d, m);
    }
    // The run stops where it builds a pier or a bare cap and has cases to
    // load; a wall or a mast loads itself, a stiffness run loads the piles'
    // heads, and the piles alone (or a column) read no LOAD section.
    if (!column && m.counts.stiffness_mode != 1 && !piles_alone(m)) {
      const StructureTypeFlags& f = m.structure;
      const bool frame_loads_only = f.retaining_wall != 1 && f.sound_wall != 1 && f.high_mast != 1;
      if (const auto stop = deck::no_load_section_stop(d.structure.load.has_value(), frame_loads_only, m.control.load_cases))
        refuse_read("LOAD", *stop);
    }
    if (!column && !d.structure.load && !loads_outside_load_section(m, d.foundation.free_length))
      notices.message_box("NO LOAD header found", "The system has NO loads applied");
    m.carried_sections = read_carried_sections(stream);
  } catch (const ReadFailure& f) {
    out.ok = false;
    out.failure = f;
    return out;
  } catch (const ValueBeyondStore& refused) {
    out.ok = false;
    out.failure = refusal_of(refused);
    return out;
  }
  out.dropped_load_lines += dropped_loads;
  // The file's layout is the one generated last: loads, springs and extra
  // members stay on the node numbers the file gives them.
  m.last_layout = current_layout(m);
  m.model_present = true;
  return out;
}

}  // namespace zandor::pre_model
