#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

#include "zandor/pre_model/input_reader.h"
#include "zandor/pre_model/gen_struct.h"
#include "zandor/pre_model/foundation_from_deck.h"
#include "zandor/pre_model/model_from_deck.h"

namespace zandor::pre_model {

namespace {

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

void read_structure(InputFileReader& in) {
  PreModel& m = in.model();
  PierParameters& p = m.pier;
  const bool mixed = in.mixed();
  const float length = mixed ? 12.0f : 1.0f;
  const bool pier = m.structure.pier == 1;

  in.comments_then_card(comment_owner::structure, true);
  p = PierParameters{};
  p.column_nodes = in.read_int('C', 0);
  int beam[2] = {0, 0};
  in.read_ints('B', beam);
  p.beam_nodes = beam[0];
  p.cantilever_nodes = beam[1];
  p.cantilever_length = in.read_real('W', 0.0f) * length;
  if (pier) {
    p.columns = in.read_int('N', 0);
    p.column_spacing = in.read_real('S', 0.0f) * length;
    p.first_offset = in.read_real('O', 0.0f) * length;
    float pv[3] = {0.0f, 0.0f, 0.0f};
    in.read_reals('P', pv);
    p.bearing_count = nearest(pv[0]);
    if (p.bearing_count > 0) {
      in.check_bound("number of bearings", p.bearing_count, 1, 41);
      p.bearing_option = 1;
      p.bearing_spacing = pv[1] * length;
      p.first_bearing = pv[2] * length;
      for (int k = 0; k < p.bearing_count - 1; ++k) m.bearings[static_cast<std::size_t>(k)] = p.bearing_spacing;
    } else {
      p.bearing_count = in.read_int('V', 0);
      if (p.bearing_count > 0) {
        in.check_bound("number of bearings", p.bearing_count, 1, 41);
        p.bearing_option = 2;
        const std::vector<float> v = in.reals('V', p.bearing_count + 1);
        p.first_bearing = v[1] * length;
        float sum = 0.0f;
        for (int k = 0; k < p.bearing_count - 1; ++k) {
          m.bearings[static_cast<std::size_t>(k)] = v[static_cast<std::size_t>(k + 2)] * length;
          sum += m.bearings[static_cast<std::size_t>(k)];
        }
        p.bearing_spacing = p.bearing_count > 1 ? sum / static_cast<float>(p.bearing_count - 1) : 0.0f;
      }
    }
  } else {
    p.columns = 1;
    float sum = 0.0f;
    for (int k = 0; k < m.grid.npx - 1; ++k) sum += m.arrays.pspacx(k, 0);
    p.first_offset = sum / 2.0f;
  }
  p.column_spacing = in.read_real('S', 0.0f) * length;
  p.height = in.read_real('H', 0.0f) * length;
  int extra[2] = {0, 0};
  in.read_ints('A', extra);
  p.extra_members = extra[0];
  p.extra_property_sets = extra[1];
  in.check_bound("extra members", p.extra_members, 0, m.limits.extra_members);
  in.check_bound("extra member property sets", p.extra_property_sets, 0, 20);
  m.members.pier_material_option = in.read_int('J', 0);
  if (m.members.pier_material_option <= 0) m.members.pier_material_option = 1;
  int taper[2] = {0, 0};
  in.read_ints('T', taper);
  p.taper_column_steps = std::max(taper[0], 0);
  p.taper_cantilever_steps = p.cantilever_length > 0.0f ? std::max(taper[1], 0) : 0;

  const std::vector<int> numbers = structure_group_numbers(m);
  in.check_bound("structure property groups", static_cast<long long>(numbers.size()) + 1, 1,
                 m.limits.structure_properties);
  Unheard quiet;
  in.member_scratch = {};
  for (int number : numbers) {
    read_property_lines(in, GroupMode::structure_member, number, m.members.pier_material_option);
    put_propset(m.property_sets, m.current, 25 + number, quiet);
  }
  auto& slots = m.members.slots;
  slots[0] = slots[1];
  for (int k = 0; k < 4; ++k) slots[0][static_cast<std::size_t>(k)] *= 10000.0f;

  const int numlc = m.control.load_cases;
  const auto factor_line = [&](char key, int column, float divisor) {
    in.check_bound("NUMLC with wall or mast loads", numlc, 0, m.limits.prld_rows);
    in.counted_card();
    const std::vector<float> v = in.reals(key, numlc);
    for (int k = 0; k < numlc; ++k) m.arrays.prld(k, column) = v[static_cast<std::size_t>(k)] / divisor;
  };
  WallParameters& w = m.wall;
  if (m.structure.retaining_wall == 1) {
    in.counted_card();
    w.pressure_option = in.read_int('O', 1);
    w.surcharge_option = in.read_int('S', 0);
    w.layers = in.read_int('L', 1);
    in.check_bound("wall soil layers", w.layers, 0, m.limits.rwdata_rows);
    in.counted_card();
    w.angle = in.read_real('A', 0.0f);
    w.ground_slope = in.read_real('S', 0.0f);
    w.water_height = in.read_real('H', 0.0f) * length;
    w.water_density = in.read_real('G', 0.0f) / (mixed ? 1728000.0f : 1.0f);
    in.read_reals('Q', w.surcharge);
    if (mixed) {
      if (w.surcharge_option == 1) w.surcharge[0] /= 144000.0f;
      if (w.surcharge_option == 2) {
        w.surcharge[0] /= 12000.0f;
        w.surcharge[1] *= 12.0f;
      }
      if (w.surcharge_option == 3) {
        w.surcharge[0] /= 144000.0f;
        w.surcharge[1] *= 12.0f;
        w.surcharge[2] *= 12.0f;
      }
    }
    auto& rw = m.arrays.rwdata;
    for (int k = 0; k < w.layers; ++k) {
      in.counted_card();
      rw(k, 5) = in.read_real('T', 0.0f) * length;
      rw(k, 6) = static_cast<float>(in.read_int('S', 0));
      const std::vector<float> pr = in.reals('P', 3);
      const std::vector<float> g = in.reals('G', 2);
      for (int c = 0; c < 3; ++c) rw(k, c) = pr[static_cast<std::size_t>(c)];
      if (mixed) rw(k, 0) /= 144000.0f;
      for (int c = 0; c < 2; ++c) rw(k, 3 + c) = g[static_cast<std::size_t>(c)] / (mixed ? 1728000.0f : 1.0f);
    }
    factor_line('L', 0, 1.0f);
  } else if (m.structure.sound_wall == 1) {
    factor_line('L', 0, mixed ? 144000.0f : 1.0f);
  } else if (m.structure.high_mast == 1) {
    factor_line('C', 0, 1.0f);
    factor_line('A', 1, 1.0f);
  }

  const int basic = basic_property_count(m);
  for (int k = 0; k < p.extra_members; ++k) {
    in.counted_card();
    int ends[2] = {0, 0};
    in.read_ints(' ', ends);
    in.check_bound("extra member node", ends[0], 1, m.limits.maxnod);
    in.check_bound("extra member node", ends[1], 1, m.limits.maxnod);
    int prop = in.read_int('M', 0);
    if (prop > basic) prop = basic - prop;
    m.arrays.lmxtra(k, 0) = ends[0];
    m.arrays.lmxtra(k, 1) = ends[1];
    m.arrays.lmxtra(k, 2) = prop;
    m.arrays.lmxtrt(0, k) = coordinates_not_recorded;
    m.arrays.lmxtrt(3, k) = coordinates_not_recorded;
  }
  // Tapers (one step counting as two), bearings and walls set the node
  // counts as the engine sets them from the same lines.
  normalise_structure(m);
}

void read_structure_sections(InputFileReader& in, ReadOutcome& out) {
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
    read_structure(in);
    out.bearing_pads_shown = m.pier.bearing_count >= 2;
  } else {
    m.pier = PierParameters{};
    m.pier.column_nodes = 0;
    m.pier.beam_nodes = 0;
    m.pier.cantilever_nodes = 0;
  }
}

void read_springs(InputFileReader& in) {
  PreModel& m = in.model();
  clear_load_list(m.load_list);
  m.counts.springs = 0;
  if (!in.find("SPRING", "SPRINGS")) return;
  in.counted_card();
  const int count = in.read_int(' ', 0);
  in.check_bound("number of springs", count, 0, m.limits.maxnod);
  m.counts.springs = count;
  for (int read = 0;; ++read) {
    in.card();
    const int node = in.read_int(' ', 0);
    if (node <= 0) break;
    if (read >= count) {
      in.notices().message_box("More springs specified than the number", "under SPRING header - extra skipped");
      break;
    }
    in.check_bound("spring node", node, 1, m.limits.maxnod);
    const float all = in.read_real('A', 0.0f);
    if (all != 0.0f) {
      SixValues s;
      s.fill(all);
      put_node_spring(m.load_list, node, s, PutMode::add, in.notices());
    } else {
      read_six_springs(in, node);
    }
  }
}

}  // namespace

ReadOutcome read_input_file(std::istream& stream, PreModel& m, Notices& notices) {
  ReadOutcome out;
  InputFileReader in(stream, m, notices);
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
    take_column(d.foundation.column, in.mixed(), m, notices, out);
    take_ground_elevation(d.foundation.soil, in.mixed(), m);
    take_pile(d.foundation.pile, in.mixed(), m, notices);
    const bool column = m.structure.column_analysis == 1;
    if (!column) take_missing(d.foundation.missing, m, notices);
    if (!column && m.soil.iflex == 0) out.py_multiplier_row_counts = py_row_counts(m);
    take_soil(d.foundation.soil, in.mixed(), m);
    if (!column) {
      std::fill(m.arrays.xycbat.data.begin(), m.arrays.xycbat.data.end(), 0.0f);
      if (d.foundation.batter) take_batter(d.foundation.batter->lines, m.grid.piles, "BATTER", m, notices);
    }
    read_structure_sections(in, out);
    if (!column) {
      take_cap_and_remove(d.structure.cap, d.structure.remove, in.mixed(), m);
      read_springs(in);
      if (in.find("LOAD  ", "LOAD"))
        read_load_lines(in);
      else
        notices.message_box("NO LOAD header found", "The system has NO loads applied");
    }
    m.carried_sections = read_carried_sections(stream);
  } catch (const ReadFailure& f) {
    out.ok = false;
    out.failure = f;
    return out;
  }
  out.dropped_load_lines += in.dropped_load_lines();
  // The file's layout is the one generated last: loads, springs and extra
  // members stay on the node numbers the file gives them.
  m.last_layout = current_layout(m);
  m.model_present = true;
  return out;
}

}  // namespace zandor::pre_model
