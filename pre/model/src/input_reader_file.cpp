#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

#include "zandor/pre_model/input_reader.h"
#include "zandor/pre_model/gen_struct.h"
#include "zandor/pre_model/model_from_deck.h"
#include "zandor/pre_model/structure_from_deck.h"

namespace zandor::pre_model {

namespace {

constexpr float elevation_not_given = -999999.0f;

int nearest(float v) { return static_cast<int>(std::lround(v)); }

// Storing the sets of a file never meets the set limit: the counts are
// checked before.
class Unheard final : public Notices {
 public:
  void console_line(std::string_view) override {}
  void message_box(std::string_view, std::string_view) override {}
};

float rotational(float v, bool mixed) { return mixed ? v * 12.0f : v; }

void read_six_springs(InputFileReader& in, std::int32_t node) {
  SixValues s{};
  in.read_reals('S', s);
  for (int k = 3; k < 6; ++k) s[static_cast<std::size_t>(k)] = rotational(s[static_cast<std::size_t>(k)], in.mixed());
  put_node_spring(in.model().load_list, node, s, PutMode::add, in.notices());
}

void read_column(InputFileReader& in, ReadOutcome& out) {
  PreModel& m = in.model();
  m.structure.column_analysis = 0;
  if (!in.find("COLUMN", "COLUMN")) return;
  m.structure.column_analysis = 1;
  m.soil.iflex = 2;
  m.pier.columns = 0;
  m.grid.kfix = 1;
  m.soil.itip = 0;
  m.grid.npx = m.grid.npy = 1;
  m.soil.layers = 0;
  out.column_model_defined = 1;
  clear_load_list(m.load_list);
  in.counted_card();
  read_six_springs(in, 1);
  in.counted_card();
  // The column is one pile: its last node is the pile's last.
  read_six_springs(in, m.structure.nodes_per_pile);
  read_load_lines(in);
}

void first_soil_look(InputFileReader& in) {
  PreModel& m = in.model();
  m.control.ground_elevation = 0.0f;
  if (!in.find("SOIL  ", "SOIL")) return;
  in.card();
  in.card();
  float e = 0.0f;
  in.read_reals('E', std::span<float>(&e, 1));
  m.control.ground_elevation = in.mixed() ? e * 12.0f : e;
}

void read_pile(InputFileReader& in) {
  PreModel& m = in.model();
  if (!in.find("PILE  ", "PILE")) in.fail("The choosen input file does not", "have a PILE header - choose another");
  in.comments_then_card(comment_owner::pile_group, true);
  m.property_sets.nseg = in.read_int('G', m.property_sets.nseg);
  in.check_bound("NSEG", m.property_sets.nseg, 1, 26);
  m.pile.slump = in.read_real('S', m.pile.slump);
  if (in.has_key('M')) m.pile.unit_weight = in.read_real('M', 0.0f) / (in.mixed() ? 1728000.0f : 1.0f);
  m.pile.partial_fixity = in.read_real('P', -1.0f);
  if (m.pile.partial_fixity == -1.0f || m.pile.partial_fixity == 0.0f) m.pile.partial_fixity = 1.0f;

  Unheard quiet;
  m.pile.total_length = 0.0f;
  for (int k = 1; k <= m.property_sets.nseg; ++k) {
    read_property_lines(in, GroupMode::pile_segment, k, m.control.nlopt);
    put_propset(m.property_sets, m.current, k, quiet);
    m.pile.total_length += m.current.length;
  }
  in.comments_then_card(comment_owner::after_linear_groups, true);

  // A column run's file has the pile line too: the column's cap elevation
  // and head fixity, written and read by the engine as for piles.
  {
    m.pile.free_length = 0.0f;
    m.pile.cap_elevation = elevation_not_given;
    if (in.has_key('E')) {
      m.pile.cap_elevation = in.read_real('E', 0.0f) * (in.mixed() ? 12.0f : 1.0f);
      // As read: a cap standing as high as the pile is long is the engine's
      // to refuse, with its own message.
      m.pile.free_length = m.pile.cap_elevation - m.control.ground_elevation;
    } else {
      m.pile.free_length = in.read_real('F', 0.0f);
      m.pile.cap_elevation = m.control.ground_elevation + m.pile.free_length;
    }
    m.pile_edit.free_length = m.pile.free_length;
    m.pile_edit.cap_elevation = m.pile.cap_elevation;
    // A column's head is fixed unless its line says otherwise.
    m.grid.kfix = in.read_int('H', m.structure.column_analysis == 1 ? 1 : 0);
    m.grid.pile_s = in.read_int('S', m.grid.pile_s);
    m.pile.axeff = in.read_real('A', 1.0f);
    EngineOnlyValues& kept = m.engine_only;
    kept.cap_gap = in.given_real('Z');
    kept.cap_bearing = in.read_int('C', 0);
    kept.cap_lateral = in.read_int('P', 0);
  }
  in.counted_card();

  int grid[2] = {0, 0};
  in.read_ints(' ', grid);
  m.grid.npx = grid[0];
  m.grid.npy = grid[1];
  in.check_bound("NPX", m.grid.npx, 1, m.limits.maxpil);
  in.check_bound("NPY", m.grid.npy, 1, m.limits.maxpil);
  if (m.grid.npx * m.grid.npy > 1) read_grid_coordinates(in, m.grid.npx, m.grid.npy);
  if (m.soil.iflex == 0) {
    in.counted_card();
    const std::vector<float> x = in.reals(' ', m.grid.npx);
    in.counted_card();
    const std::vector<float> y = in.reals(' ', m.grid.npy);
    for (int k = 0; k < m.grid.npx; ++k) m.arrays.pymult(k, 0) = x[static_cast<std::size_t>(k)];
    for (int k = 0; k < m.grid.npy; ++k) m.arrays.pymult(k, 1) = y[static_cast<std::size_t>(k)];
  }
}

std::array<int, 2> py_row_counts(PreModel& m) {
  std::vector<float> x(static_cast<std::size_t>(m.grid.npx), static_cast<float>(m.grid.npy));
  std::vector<float> y(static_cast<std::size_t>(m.grid.npy), static_cast<float>(m.grid.npx));
  for (int k = 0; k < m.grid.missing; ++k) {
    x[static_cast<std::size_t>(m.arrays.mspile(0, k) - 1)] -= 1.0f;
    y[static_cast<std::size_t>(m.arrays.mspile(1, k) - 1)] -= 1.0f;
  }
  const auto occupied = [](const std::vector<float>& v) {
    return static_cast<int>(std::count_if(v.begin(), v.end(), [](float c) { return c > 0.01f; }));
  };
  return {occupied(x), occupied(y)};
}

// A mixed-form layer-line value at position pos (from 1) back in the
// model's units: the writer's factor undone; lengths, written / 12, x 12.
float from_mixed(float v, bool mixed, int pos, int lateral) {
  if (!mixed) return v;
  const float f = soil_mixed_factor(pos, lateral);
  return f >= 1.0f ? v / f : v * std::round(1.0f / f);
}

void read_layer(InputFileReader& in, int k, float& running) {
  PreModel& m = in.model();
  auto& py = m.arrays.pydata;
  const int top = 2 * k - 2;
  const int bottom = 2 * k - 1;
  const bool mixed = in.mixed();
  const float length = mixed ? 12.0f : 1.0f;

  in.counted_card();
  std::vector<float> v = in.reals(' ', 19);
  float e[2] = {elevation_not_given, 0.0f};
  in.read_reals('E', e);
  const bool e_given = in.has_key('E');
  EngineOnlyValues::LayerKeys& keys = m.engine_only.layers.emplace_back();
  keys.t = in.given_real('T', length);
  keys.x = in.given_real('X');
  keys.y = in.given_real('Y');
  if (e_given) {
    e[0] *= length;
    e[1] *= length;
  }
  if (k == 1 && e_given && m.pile.cap_elevation != elevation_not_given) {
    m.control.ground_elevation = e[0];
    m.pile.free_length = m.pile.cap_elevation - e[0];
    m.pile_edit.free_length = m.pile.free_length;
  }
  if (v[9] <= 0.0f) v[9] = 100.0f;
  const int lateral = static_cast<int>(v[10]);
  for (int pos = 1; pos <= 19; ++pos) v[static_cast<std::size_t>(pos - 1)] = from_mixed(v[static_cast<std::size_t>(pos - 1)], mixed, pos, lateral);
  for (int c = 0; c < 18; ++c) py(top, c) = v[static_cast<std::size_t>(c)];
  py(top, 19) = v[18];

  if (e_given) {
    py(bottom, 14) = e[0];
    py(bottom, 15) = e[1];
    py(top, 9) = e[0] - e[1];
  } else {
    py(bottom, 14) = running;
    py(bottom, 15) = running - py(top, 9);
  }
  running = py(bottom, 15);
  // B= (the water table) falls back on the layer's bottom, as the engine has it.
  py(top, 18) = in.has_key('B') ? in.read_real('B', 0.0f) * length : py(bottom, 15);

  in.counted_card();
  std::vector<float> w = in.reals(' ', 9);
  for (int pos = 1; pos <= 9; ++pos) py(bottom, pos - 1) = from_mixed(w[static_cast<std::size_t>(pos - 1)], mixed, pos, lateral);

  const bool user[3] = {nearest(py(top, 10)) == 7, nearest(py(top, 11)) == 5, nearest(py(top, 12)) == 2};
  for (int j = 1; j <= 3; ++j) {
    if (!user[j - 1]) continue;
    UserCurve& u = m.user_curves.curves[static_cast<std::size_t>(user_curve_slot(k, j))];
    for (auto* row : {&u.x_top, &u.y_top, &u.x_bottom, &u.y_bottom}) {
      in.counted_card();
      const std::vector<float> r = in.reals(' ', 10);
      std::copy(r.begin(), r.end(), row->begin());
    }
  }
}

void read_soil(InputFileReader& in) {
  PreModel& m = in.model();
  m.grid.piles = m.grid.npx * m.grid.npy - m.grid.missing;
  if (m.structure.column_analysis == 1 || !in.find("SOIL  ", "SOIL")) {
    m.soil.layers = 0;
    m.soil.iflex = 2;
    return;
  }
  in.comments_then_card(comment_owner::soil, true);
  m.soil.layers = in.read_int('L', 0);
  m.grid.cycles = in.read_int('C', 0);
  const int spt_records = in.read_int('S', 0);
  in.check_bound("number of layers", m.soil.layers, 0, m.limits.soil_layers);
  if (m.soil.layers == 0) {
    m.soil.iflex = 2;
    return;
  }
  float running = m.pile.cap_elevation - m.pile.free_length;
  for (int k = 1; k <= m.soil.layers; ++k) read_layer(in, k, running);

  in.counted_card();
  const std::vector<float> tip = in.reals(' ', 4);
  std::copy_n(tip.begin(), 3, m.soil.qz.begin());
  // The curve lines follow any code of 5 or more; the model keeps the type the
  // tip model shows, so a 0 of an older file becomes a driven pile.
  const int tip_model = nearest(tip[3]);
  m.soil.tip_soil_model = static_cast<float>(shown_tip_soil_model(tip[3]));
  if (tip_model == 3 && in.mixed()) m.soil.qz[0] /= 144000.0f;
  if (tip_model >= 5) {
    in.counted_card();
    const std::vector<float> d = in.reals(' ', 10);
    std::copy(d.begin(), d.end(), m.soil.tip_curve.displacements.begin());
    in.counted_card();
    const std::vector<float> r = in.reals(' ', 10);
    std::copy(r.begin(), r.end(), m.soil.tip_curve.resistances.begin());
  }
  m.engine_only.spt_records = spt_records;
  if (spt_records > 0) {
    // The elevation and blow-count lines of SPT records, kept as read.
    for (int k = 0; k < 2; ++k) {
      in.counted_card();
      std::string line(in.reader().card().view());
      while (!line.empty() && line.back() == ' ') line.pop_back();
      m.engine_only.spt_lines.push_back(std::move(line));
    }
  }
}

void read_structure(InputFileReader& in, const deck::StructureDeck& d) {
  PreModel& m = in.model();
  const bool mixed = in.mixed();

  take_structure_line(*d.line, d.kind, in.section(), mixed, m);

  const std::vector<int> numbers = structure_group_numbers(m);
  in.check_bound("structure property groups", static_cast<long long>(numbers.size()) + 1, 1,
                 m.limits.structure_properties);
  // A pier of no columns has no frame: the lines after its own are none of
  // its (the deck holds none).
  const bool frame = m.structure.pier != 1 || m.pier.columns > 0;
  if (!frame) {
  } else if (m.members.pier_material_option == 1) {
    take_member_lines(d, numbers, in.section(), m);
  } else {
    // Cross sections are still parsed here, from the card after the
    // structure line.
    in.counted_card();
    Unheard quiet;
    for (int number : numbers) {
      read_property_lines(in, GroupMode::structure_member, number, m.members.pier_material_option);
      put_propset(m.property_sets, m.current, 25 + number, quiet);
    }
  }
  auto& slots = m.members.slots;
  slots[0] = slots[1];
  for (int k = 0; k < 4; ++k) slots[0][static_cast<std::size_t>(k)] *= 10000.0f;

  if (frame) take_structure_after_groups(d, in.section(), mixed, m);
  // Tapers (one step counting as two), bearings and walls set the node
  // counts as the engine sets them from the same lines.
  normalise_structure(m);
}

void read_structure_sections(InputFileReader& in, const deck::StructureDeck& d, ReadOutcome& out) {
  PreModel& m = in.model();
  StructureTypeFlags& f = m.structure;
  f.pier = f.retaining_wall = f.sound_wall = f.high_mast = 0;
  std::fill(m.arrays.prld.data.begin(), m.arrays.prld.data.end(), 0.0f);
  bool found = false;
  if (m.counts.stiffness_mode != 1 && f.column_analysis != 1) {
    struct Kind {
      const char* key;
      const char* name;
      std::int32_t StructureTypeFlags::*flag;
    };
    static constexpr Kind kinds[] = {{"STRUCT", "STRUCTURE", &StructureTypeFlags::pier},
                                     {"RETAIN", "RETAINING WALL", &StructureTypeFlags::retaining_wall},
                                     {"SOUND ", "SOUND WALL", &StructureTypeFlags::sound_wall},
                                     {"MAST  ", "MAST", &StructureTypeFlags::high_mast}};
    for (const Kind& k : kinds) {
      if (!in.find(k.key, k.name)) continue;
      f.*k.flag = 1;
      found = true;
      break;
    }
  }
  if (found) {
    if (f.retaining_wall == 1) {
      m.wall = WallParameters{};
    }
    read_structure(in, d);
    out.bearing_pads_shown = m.pier.bearing_count >= 2;
  } else {
    m.pier = PierParameters{};
    m.pier.column_nodes = 0;
    m.pier.beam_nodes = 0;
    m.pier.cantilever_nodes = 0;
  }
}

}  // namespace

ReadOutcome read_input_file(std::istream& stream, PreModel& m, Notices& notices) {
  ReadOutcome out;
  InputFileReader in(stream, m, notices);
  int dropped_loads = 0;
  try {
    // The deck's readers rewind the stream for every section, as the
    // pre-processor's own do for the sections not yet moved onto the deck.
    const deck::InputDeck d = deck::read_deck(
        stream,
        [&m](const deck::RunControlDeck& control) {
          take_run_control(control, m);
          return deck_settings(m);
        },
        pre_reader_options());
    in.set_mixed(m.control.input_format_code >= 100);
    read_column(in, out);
    first_soil_look(in);
    read_pile(in);
    const bool column = m.structure.column_analysis == 1;
    if (!column) take_missing(d.foundation.missing, m, notices);
    if (!column && m.soil.iflex == 0) out.py_multiplier_row_counts = py_row_counts(m);
    read_soil(in);
    if (!column) {
      std::fill(m.arrays.xycbat.data.begin(), m.arrays.xycbat.data.end(), 0.0f);
      if (d.foundation.batter) take_batter(d.foundation.batter->lines, m.grid.piles, "BATTER", m, notices);
    }
    read_structure_sections(in, d.structure, out);
    if (!column) {
      take_cap_and_remove(d.structure.cap, d.structure.remove, in.mixed(), m);
      take_springs(d.structure.spring, in.mixed(), m, notices);
      if (d.structure.load)
        take_loads(*d.structure.load, in.mixed(), m, notices, dropped_loads);
      else
        notices.message_box("NO LOAD header found", "The system has NO loads applied");
    }
    m.carried_sections = read_carried_sections(stream);
  } catch (const ReadFailure& f) {
    out.ok = false;
    out.failure = f;
    return out;
  }
  out.dropped_load_lines = in.dropped_load_lines() + dropped_loads;
  // The file's layout is the one generated last: loads, springs and extra
  // members stay on the node numbers the file gives them.
  m.last_layout = current_layout(m);
  m.model_present = true;
  return out;
}

}  // namespace zandor::pre_model
