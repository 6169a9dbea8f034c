#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

#include "zandor/pre_model/input_reader.h"
#include "zandor/pre_model/gen_struct.h"
#include "zandor/pre_model/foundation_from_deck.h"
#include "zandor/pre_model/model_from_deck.h"
#include "zandor/pre_model/structure_from_deck.h"

namespace zandor::pre_model {

namespace {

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
    take_member_sections(d, numbers, in.section(), m, in.notices());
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
    // The deck's readers rewind the stream for every section, as the search
    // for the structure's header and the engine-only sections below do.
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
  out.dropped_load_lines += dropped_loads;
  // The file's layout is the one generated last: loads, springs and extra
  // members stay on the node numbers the file gives them.
  m.last_layout = current_layout(m);
  m.model_present = true;
  return out;
}

}  // namespace zandor::pre_model
