#include "zandor/pre_model/structure_deck_of.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "zandor/pre_model/bent_nodes.h"
#include "zandor/pre_model/generation_state.h"
#include "zandor/pre_model/load_spring_list.h"
#include "zandor/pre_model/typed_value.h"

#include "zandor/deck/load_type_codes.h"
#include "comment_card.h"
#include "mixed_units.h"

namespace zandor::pre_model {

namespace {

bool mixed(UnitForm form) { return form == UnitForm::mixed; }

// How the engine takes a length of the file.
FileUnit length_unit(UnitForm form) { return mixed(form) ? mixed_form::in_feet : FileUnit{}; }

int rounded(float v) { return static_cast<int>(std::lround(std::clamp(v, -1.0e9f, 1.0e9f))); }

int load_cases(const PreModel& m) { return std::max(m.control.load_cases, max_load_case(m.load_list)); }

// One value per load case from column `column` of the load-factor table,
// times `factor`.
deck::CaseValuesLine case_values(const PreModel& m, int column, double factor) {
  std::vector<double> v;
  const int cases = std::clamp(load_cases(m), 0, m.arrays.prld.rows);
  const FileUnit unit{factor, true};
  for (int k = 0; k < cases; ++k) v.push_back(m.in_full.written(ValuePlace::case_values, column, k, m.arrays.prld(k, column), unit));
  const EngineOnlyValues::CaseValuesPast& past = m.engine_only.case_values_past_numlc[static_cast<std::size_t>(column)];
  for (std::size_t k = 0; k < past.values.size(); ++k) {
    if (past.first_case + static_cast<int>(k) < cases) continue;
    const double typed = past.values[k];
    v.push_back(factor == double(past.divisor) ? typed : given_value(typed / double(past.divisor), unit));
  }
  // A case the line gives no value for takes 0, so trailing zeros are left
  // out: a line holds at most 4000 columns, and the run drops what a longer
  // one carries.
  if (past.values.empty())
    while (v.size() > 1 && v.back() == 0.0) v.pop_back();
  deck::CaseValuesLine line;
  line.values = given(std::move(v));
  return line;
}

// A load's or spring's six values; rotations and moments per foot in the
// mixed form.
deck::Key<std::vector<double>> six(const LoadSpringEntry& e, UnitForm form) {
  std::vector<double> v;
  for (std::size_t r = 0; r < e.values.size(); ++r)
    v.push_back(written_value(e.values[r], given_in_full(e, r), r >= 3 ? length_unit(form) : FileUnit{}));
  return given(std::move(v));
}

deck::Key<std::vector<int>> joint(int node) { return given(std::vector<int>{node, 0, 0}); }

deck::RetainingWallLines wall_lines(const PreModel& m, UnitForm form) {
  const WallParameters& w = m.wall;
  const bool mx = mixed(form);
  deck::RetainingWallLines wall;
  wall.control.o = given(w.pressure_option);
  wall.control.s = given(w.surcharge_option);
  wall.control.l = given(w.layers);
  // The mixed form gives a surcharge in psf (a line load in plf) and its
  // distance and width in feet.
  const int s = w.surcharge_option;
  const FileUnit none{};
  const FileUnit feet = length_unit(form);
  const FileUnit load = !mx || s < 1 || s > 3 ? none : s == 2 ? mixed_form::in_plf : mixed_form::in_psf;
  const FileUnit weight = mx ? mixed_form::in_pcf : none;
  const auto real = [&m](int row, int column, float held, FileUnit unit) {
    return m.in_full.written(ValuePlace::wall_lines, row, column, held, unit);
  };
  wall.geometry.a = given(real(0, 0, w.angle, none));
  wall.geometry.s = given(real(0, 1, w.ground_slope, none));
  wall.geometry.h = given(real(0, 2, w.water_height, feet));
  wall.geometry.g = given(real(0, 3, w.water_density, weight));
  wall.geometry.q = given(std::vector<double>{real(0, 4, w.surcharge[0], load),
                                              real(0, 5, w.surcharge[1], s == 2 || s == 3 ? feet : none),
                                              real(0, 6, w.surcharge[2], s == 3 ? feet : none)});
  const auto& rw = m.arrays.rwdata;
  for (int k = 0; k < std::clamp(w.layers, 0, rw.rows); ++k) {
    deck::WallLayerLine& layer = wall.layers.emplace_back();
    layer.t = given(real(1 + k, 0, rw(k, 5), feet));
    layer.s = given(rounded(rw(k, 6)));
    layer.p = given(std::vector<double>{real(1 + k, 1, rw(k, 0), mx ? mixed_form::in_psf : none),
                                        real(1 + k, 2, rw(k, 1), none), real(1 + k, 3, rw(k, 2), none)});
    layer.g = given(std::vector<double>{real(1 + k, 4, rw(k, 3), weight), real(1 + k, 5, rw(k, 4), weight)});
  }
  wall.factors = case_values(m, 0, 1.0);
  return wall;
}

}  // namespace

deck::StructureKind structure_deck_kind(const PreModel& m) {
  switch (structure_kind(m.structure)) {
    case StructureKind::pier: return deck::StructureKind::pier;
    case StructureKind::high_mast: return deck::StructureKind::high_mast;
    case StructureKind::retaining_wall: return deck::StructureKind::retaining_wall;
    case StructureKind::sound_wall: return deck::StructureKind::sound_wall;
  }
  return deck::StructureKind::none;
}

deck::StructureLine structure_line_deck_of(const PreModel& m, UnitForm form) {
  const PierParameters& p = m.pier;
  // A length of the line in the file's units, in full where the file gave it so.
  const auto written = [&m](int row, int column, float inches, UnitForm form) {
    return m.in_full.written(ValuePlace::structure_line, row, column, inches, length_unit(form));
  };
  const auto length = [&](int column, float inches, UnitForm form) { return given(written(0, column, inches, form)); };
  deck::StructureLine line;
  line.card.messages = comment_cards_of(m, comment_owner::structure);
  // A taper that does not count is written 0, so the file says what it means.
  const int t1 = std::max(p.taper_column_steps, 0);
  const int t2 = p.taper_cantilever_steps > 0 && p.cantilever_length > 0.0f ? p.taper_cantilever_steps : 0;
  // A material option never chosen is the one its editor proposes first:
  // the engine refuses any other than 1 to 3.
  const int j = m.members.pier_material_option;
  line.j = given(j < 1 || j > 3 ? 1 : j);
  line.a = given(std::vector<int>{p.extra_members, p.extra_members > 0 ? p.extra_property_sets : 0});
  line.h = length(0, p.height, form);
  line.c = given(p.column_nodes);
  const deck::StructureKind kind = structure_deck_kind(m);
  if (kind == deck::StructureKind::retaining_wall || kind == deck::StructureKind::sound_wall) {
    line.s = length(1, p.column_spacing, form);
    line.t = given(std::vector<int>{t1, 0});
    return line;
  }
  line.n = given(p.columns);
  line.b = given(std::vector<int>{p.beam_nodes, p.cantilever_nodes});
  line.w = length(2, p.cantilever_length, form);
  line.t = given(std::vector<int>{t1, t2});
  if (kind == deck::StructureKind::high_mast) return line;
  line.s = length(1, p.column_spacing, form);
  line.o = length(3, p.first_offset, form);
  // The distances between pads, in full where the file gave them so: equal
  // ones are one spacing.
  std::vector<double> distances;
  for (int k = 0; k + 1 < p.bearing_count && k < static_cast<int>(m.bearings.size()); ++k)
    distances.push_back(written(1, k, m.bearings[static_cast<std::size_t>(k)], form));
  const bool equal = std::adjacent_find(distances.begin(), distances.end(), std::not_equal_to<>()) == distances.end();
  if (p.bearing_count <= 1 || (bearings_uniform(m) && equal)) {
    line.p = given(std::vector<double>{double(p.bearing_count), written(0, 4, p.bearing_spacing, form),
                                       written(0, 5, p.first_bearing, form)});
  } else {
    // The count, the first pad's place, then the distances between pads.
    std::vector<double> v{double(p.bearing_count), written(0, 5, p.first_bearing, form)};
    v.insert(v.end(), distances.begin(), distances.end());
    line.v_count = given(p.bearing_count);
    line.v = given(std::move(v));
  }
  return line;
}

deck::StructureDeck structure_tail_deck_of(const PreModel& m, UnitForm form) {
  deck::StructureDeck d;
  d.kind = structure_deck_kind(m);
  switch (d.kind) {
    case deck::StructureKind::retaining_wall: d.wall = wall_lines(m, form); break;
    // The engine divides a sound wall's pressures by 144,000 in the mixed form.
    case deck::StructureKind::sound_wall: d.wall_loads = case_values(m, 0, mixed(form) ? unit::psf_per_ksi : 1.0); break;
    case deck::StructureKind::high_mast:
      d.pole_loads = case_values(m, 0, 1.0);
      d.arm_loads = case_values(m, 1, 1.0);
      break;
    default: break;
  }
  const int basic = basic_property_count(m);
  const int sets = m.pier.extra_members > 0 ? m.pier.extra_property_sets : 0;
  for (int k = 0; k < std::clamp(m.pier.extra_members, 0, m.arrays.lmxtra.rows); ++k) {
    // A member's own set is held as minus its number among the extra sets.
    int code = m.arrays.lmxtra(k, 2);
    if (code < 0) code = basic - code;
    deck::ExtraMemberLine& e = d.extra_members.emplace_back();
    e.nodes = given(std::vector<int>{m.arrays.lmxtra(k, 0), m.arrays.lmxtra(k, 1)});
    e.m = given(std::min(code, basic + sets));
  }
  return d;
}

std::optional<deck::CapSection> cap_deck_of(const PreModel& m, UnitForm form) {
  if (m.grid.npx < 2 || m.grid.npy < 2) return std::nullopt;
  deck::CapSection cap;
  cap.card.messages = comment_cards_of(m, comment_owner::cap);
  const auto real = [&m](int column, float held, FileUnit unit) {
    return m.in_full.written(ValuePlace::cap_line, 0, column, held, unit);
  };
  cap.e = given(real(0, m.cap.e, {}));
  cap.u = given(real(1, m.cap.u, {}));
  const double thickness = real(2, m.cap.t, length_unit(form));
  cap.t = given(thickness);
  const EngineOnlyValues& kept = m.engine_only;
  const auto kept_key = [&](int column, const GivenReal& v) {
    return v.given ? given(real(column, v.value, {})) : deck::Key<double>{};
  };
  cap.g = kept_key(3, kept.cap_g);
  cap.m = kept_key(4, kept.cap_m);
  cap.r = kept_key(5, kept.cap_r);
  for (int k = 0; k < std::clamp(m.cap.own_thickness_cells, 0, m.arrays.lthcap.rows); ++k) {
    const std::array<int, 2> at{m.arrays.lthcap(k, 0), m.arrays.lthcap(k, 1)};
    const float own = m.arrays.thcap.data[static_cast<std::size_t>(k)];
    const double t = m.in_full.written(ValuePlace::cap_cells, at[0], at[1], own, length_unit(form));
    // A cell of the cap's own thickness needs no line; one that only shares
    // its 4 bytes does.
    if (t == thickness && own > 0.0f) continue;
    deck::CapCellLine& cell = cap.cells.emplace_back();
    cell.cell = given(std::vector<int>{at[0], at[1]});
    // A cell line without T= (held as 0) takes the cap's thickness, where a
    // T= of 0 or less stops the run: written without T= again.
    if (own > 0.0f) cell.t = given(t);
  }
  cap.cells.emplace_back().cell = given(std::vector<int>{0, 0});  // the end of the cells
  return cap;
}

std::optional<std::vector<deck::RemoveLine>> remove_deck_of(const PreModel& m) {
  const int n = std::clamp(m.cap.removed_cells, 0, m.arrays.lrmcap.rows);
  if (n < 1) return std::nullopt;
  std::vector<deck::RemoveLine> lines(static_cast<std::size_t>(n) + 1);
  for (int k = 0; k < n; ++k)
    lines[static_cast<std::size_t>(k)].cell = given(std::vector<int>{m.arrays.lrmcap(k, 0), m.arrays.lrmcap(k, 1)});
  lines.back().cell = given(std::vector<int>{0, 0});  // the end of the cells
  lines.front().card.messages = comment_cards_of(m, comment_owner::remove);
  return lines;
}

std::optional<deck::SpringSection> spring_deck_of(const PreModel& m, UnitForm form) {
  // The piles analysed alone read no SPRINGS section: a spring on a node
  // past the model's is written as the file gave it.
  std::int32_t loadable = m.counts.cap_pier_nodes;
  if (piles_alone(m))
    for (const LoadSpringEntry& e : m.load_list.entries)
      if (e.key == spring_key) loadable = std::max(loadable, e.node);
  const int count = count_springs(m.load_list, loadable);
  if (count < 1 || m.structure.column_analysis == 1) return std::nullopt;
  deck::SpringSection spring;
  spring.counts = given(std::vector<int>{count, 0, 0});
  for (std::int32_t node = 1; node <= loadable; ++node) {
    const auto e = find_spring_entry(m.load_list, node);
    if (!e) continue;
    deck::SpringLine& line = spring.springs.emplace_back();
    line.head = joint(node);
    line.s = six(m.load_list.entries[*e], form);
  }
  return spring;
}

std::optional<std::vector<deck::LoadLine>> load_deck_of(const PreModel& m, UnitForm form) {
  const bool no_loads = max_load_case(m.load_list) < 1;
  if (m.structure.column_analysis == 1 || (no_loads && !m.engine_only.load_section_given)) return std::nullopt;
  std::vector<deck::LoadLine> lines;
  const std::int32_t loadable = m.counts.cap_pier_nodes;
  const std::vector<std::string>& codes = m.engine_only.load_type_codes;
  for (std::int32_t c = 1; c <= load_cases(m); ++c) {
    // The case's type code on its first line where it takes a new place
    // among the codes.
    const std::optional<std::string> word = deck::case_type_word(codes, c);
    bool first = true;
    for (std::int32_t node = 1; node <= loadable; ++node) {
      const auto e = find_load_entry(m.load_list, c, node);
      if (!e) continue;
      deck::LoadLine& line = lines.emplace_back();
      line.nodes = joint(node);
      line.l = given(std::vector<int>{c, 0, 0});
      line.f = six(m.load_list.entries[*e], form);
      if (first && word) line.t = given(std::vector<std::string>{*word});
      first = false;
    }
    // A case without loads still takes its place among the codes, and a
    // LOAD section whose lines load nothing (the loads all on the free
    // length) still stands: a line of no load on the first joint. The piles
    // alone stop on any line of it: their section holds its end alone.
    if (first && (deck::case_holds_type_place(codes, c) || no_loads) && loadable >= 1 && !piles_alone(m)) {
      deck::LoadLine& line = lines.emplace_back();
      line.nodes = joint(1);
      line.l = given(std::vector<int>{c, 0, 0});
      line.f = six(LoadSpringEntry{}, form);
      if (word) line.t = given(std::vector<std::string>{*word});
    }
  }
  lines.emplace_back().nodes = joint(0);  // the end of the loads
  lines.front().card.messages = comment_cards_of(m, comment_owner::loads);
  return lines;
}

}  // namespace zandor::pre_model
