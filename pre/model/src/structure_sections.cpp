#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "zandor/pre_model/confined_section.h"
#include "zandor/pre_model/foundation_deck_of.h"
#include "zandor/pre_model/generation_state.h"
#include "zandor/pre_model/input_writer.h"
#include "zandor/pre_model/load_spring_list.h"
#include "zandor/pre_model/notices.h"
#include "zandor/pre_model/property_sets.h"
#include "zandor/pre_model/py_multipliers.h"
#include "zandor/pre_model/structure_deck_of.h"
#include "zandor/deck/model_stops.h"
#include "zandor/deck/section_codes.h"
#include "zandor/deck/soil_domains.h"
#include "zandor/deck/structure_deck.h"
#include "zandor/deck/structure_domains.h"
#include "zandor/common/units.h"
#include "zandor/generation/earth_pressure.h"
#include "zandor/generation/wall_stem.h"
#include "zandor/pre_model/wall_stem.h"
#include "zandor/pre_model/section_deck_of.h"

namespace zandor::pre_model {

namespace {

bool column_tapered(const PreModel& m) { return m.pier.taper_column_steps > 0; }
bool cantilever_tapered(const PreModel& m) {
  return m.pier.taper_cantilever_steps > 0 && m.pier.cantilever_length > 0.0f;
}

// The member a structure property number stands for, as its editor names it.
std::string property_name(const PreModel& m, int number) {
  const StructureKind kind = structure_kind(m.structure);
  const bool wall = kind == StructureKind::retaining_wall || kind == StructureKind::sound_wall;
  switch (number) {
    case 2: return wall ? "Wall" : column_tapered(m) ? "Tapered Column Base" : "Column";
    case 3: return "Tapered Column Top";
    case 4: return kind == StructureKind::high_mast ? "Arm" : "Beam";
    case 5: return "Center Beam";
    case 6: return "Tapered Cantilever Base";
    case 7: return "Tapered Cantilever Tip";
    default: return "Extra Member Property #" + std::to_string(number - 7);
  }
}

// Whether a nonlinear set can be written as it stands.
bool usable_set(const PropertyValues& p) {
  return p.width > 0.0f && !(p.istnopt == 2 && p.bar_groups[0].area == 0.0f);
}

// One nonlinear group: its own set, or, when unusable, the first pile
// segment's set, after the warning where the engine would miss it.
WriteOutcome write_nonlinear_group(std::ostream& out, PreModel& m, int group, int number, int basic, int sets,
                                   int j, UnitForm form, Notices& notices) {
  get_propset(m.property_sets, m.current, number + 25);
  // The piles analysed alone: the run reads none of the set, which is
  // written as it stands, as Retrieve took it.
  if (!usable_set(m.current) && !piles_alone(m)) {
    const int n = m.pier.columns;
    const int t1 = m.pier.taper_column_steps;
    const bool tc = column_tapered(m);
    const bool tk = cantilever_tapered(m);
    const bool warn = n > 1 || (!tc && !tk && group != 4) || (!tc && tk && group != 3 && group != 4) ||
                      (tc && group != t1 + 2 && group != t1 + 3);
    if (warn)
      notices.message_box("Warning-Structure properties Defaulted",
                          property_name(m, number) + " not specified - pile segment 1 used, Check!");
    if (!(m.current.width > 0.0f)) {
      get_propset(m.property_sets, m.current, 1);
      if (!(m.current.width > 0.0f))
        return WriteOutcome::refused("Error-No nonlinear properties choosen",
                                     "Save stopped, go back to structure->properties");
    }
  }
  return write_property_lines(out, m, GroupMode::structure_member, number, basic, sets, j, form);
}

// The retaining wall's own lines as the engine checks them before its first
// pressure: the wall-wide values of its soil editor (never given on a wall
// whose "Geometry" form was not opened) and the layers.
// A domain stop's words for a gap: the line naming the value, then the one
// giving its domain. A stop whose lines run on as one sentence joins them
// with a blank.
std::string domain_words(const Message& stop, std::string_view between = "; ") {
  std::string words;
  for (const std::string& line : stop.lines()) {
    std::string t = line;
    for (const std::string lead : {" *** ERROR - ", " *** Error - "})
      if (t.starts_with(lead)) t.erase(0, lead.size());
    const auto first = t.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    words += (words.empty() ? "" : std::string(between)) + t.substr(first);
  }
  return words;
}

void retaining_wall_gaps(const PreModel& m, UnitForm form, std::vector<RunGap>& gaps) {
  const WallParameters& w = m.wall;
  const std::string wall = "Retaining wall";
  if (w.pressure_option != 1 && w.pressure_option != 2)
    gaps.push_back({wall, "no earth pressure option (Soil Layers, Geometry: 1 at rest or 2 active)"});
  if (w.surcharge_option < 0 || w.surcharge_option > 3)
    gaps.push_back({wall, "no surcharge option (Soil Layers, Geometry: 0 to 3)"});
  if (w.layers < 1) gaps.push_back({wall, "no soil layers (Soil Layers)"});
  // The angles, thicknesses and friction angles as the file will give them,
  // as the engine takes them: a back angle of 179.99999999 stands, though
  // its 4 bytes are 180.
  const deck::StructureDeck written = structure_tail_deck_of(m, form);
  const std::optional<deck::WallValues> values =
      written.wall ? std::optional(deck::wall_values_of(*written.wall)) : std::nullopt;
  generation::WallBackfill backfill = wall_backfill(m);
  if (written.wall) {
    backfill.wall_angle = written.wall->geometry.a.value_or(backfill.wall_angle);
    backfill.slope_angle = values->slope;
    for (std::size_t k = 0; k < std::min(backfill.layers.size(), values->layers.size()); ++k) {
      backfill.layers[k].cohesion = values->layers[k].cohesion;
      backfill.layers[k].phi = values->layers[k].phi;
      backfill.layers[k].delta = values->layers[k].delta;
    }
  }
  if (!generation::wall_back_angle_stands(backfill.wall_angle))
    gaps.push_back({wall, "no back angle (Soil Layers, Geometry: above 0, below 180)"});
  for (int k = 1; k <= std::min(w.layers, m.arrays.rwdata.rows); ++k) {
    const auto at = static_cast<std::size_t>(k - 1);
    const double thickness = values && at < values->layers.size() ? values->layers[at].thickness : m.arrays.rwdata(k - 1, 5);
    if (!(thickness > 0.0))
      gaps.push_back({wall + " soil layer " + std::to_string(k), "no thickness (Soil Layers, Edit Layer)"});
  }
  // The engine stops where a layer's earth-pressure coefficient is
  // undefined for the wall's angles (Coulomb's wedge not sliding on the
  // back among them).
  if ((w.pressure_option == 1 || w.pressure_option == 2) && generation::wall_back_angle_stands(backfill.wall_angle)) {
    for (std::size_t k = 0; k < backfill.layers.size(); ++k)
      if (!generation::layer_coefficients(backfill, k).defined)
        gaps.push_back({wall + " soil layer " + std::to_string(k + 1),
                        "earth pressure coefficient undefined for its friction angles at A= and S= (Soil Layers)"});
  }
  if (!values) return;
  if (const auto stop = deck::wall_values_stop(*values, (form == UnitForm::mixed ? UnitsOption::english_mixed : m.control.units_code))) gaps.push_back({wall, domain_words(*stop)});
  double layers_height = 0.0;
  bool built = !values->layers.empty();
  for (const deck::WallLayerValues& l : values->layers) {
    layers_height += l.thickness;
    built = built && l.thickness > 0.0;
  }
  const deck::StructureLine line = structure_line_deck_of(m, form);
  if (built)
    if (const auto stop = deck::wall_height_stop(line.h.value_or(0.0), layers_height))
      gaps.push_back({wall, domain_words(*stop)});
}

}  // namespace

int basic_property_count(const PreModel& m) {
  const StructureKind kind = structure_kind(m.structure);
  int n = kind == StructureKind::pier ? 4 : kind == StructureKind::high_mast ? 3 : 2;
  if (column_tapered(m)) ++n;
  if (cantilever_tapered(m)) n += kind == StructureKind::pier ? 2 : kind == StructureKind::high_mast ? 1 : 0;
  return n;
}

std::vector<int> structure_group_numbers(const PreModel& m) {
  const StructureKind kind = structure_kind(m.structure);
  std::vector<int> p{2};
  if (column_tapered(m)) p.push_back(3);
  if (kind == StructureKind::pier) {
    p.insert(p.end(), {4, 5});
    if (cantilever_tapered(m)) p.insert(p.end(), {6, 7});
  } else if (kind == StructureKind::high_mast) {
    if (cantilever_tapered(m))
      p.insert(p.end(), {6, 7});
    else
      p.push_back(4);
  }
  const int sets = m.pier.extra_members > 0 ? m.pier.extra_property_sets : 0;
  for (int n = 1; n <= sets; ++n) p.push_back(7 + n);
  return p;
}

WriteOutcome write_structure_section(std::ostream& out, PreModel& m, UnitForm form, Notices& notices) {
  PierParameters& p = m.pier;
  if (p.columns < 1 || m.counts.stiffness_mode == 1 || m.structure.column_analysis == 1) return {};
  if (p.extra_members <= 0) p.extra_property_sets = 0;
  // The groups are written with the material option the line gives.
  if (m.members.pier_material_option < 1 || m.members.pier_material_option > 3) {
    m.members.pier_material_option = 1;
    notices.message_box("Warning-Structure material Defaulted", "Material option J not chosen - 1 (Linear) saved");
  }
  deck::write_structure_head(structure_deck_kind(m), structure_line_deck_of(m, form), out);

  const int basic = basic_property_count(m);
  const int sets = p.extra_property_sets;
  const int j = m.members.pier_material_option;
  const PropertyValues working = m.current;  // the groups are written through it
  const std::vector<int> numbers = structure_group_numbers(m);
  for (std::size_t g = 0; g < numbers.size(); ++g) {
    const int group = static_cast<int>(g) + 2;
    const WriteOutcome o = j == 1 ? write_property_lines(out, m, GroupMode::structure_member, numbers[g], basic, sets, 1, form)
                                  : write_nonlinear_group(out, m, group, numbers[g], basic, sets, j, form, notices);
    if (!o.ok) {
      m.current = working;
      return o;
    }
  }
  m.current = working;

  deck::write_structure_tail(structure_tail_deck_of(m, form), out);
  return {};
}

bool cap_properties_valid(const CapProperties& cap) {
  return cap.t > 0.0f && cap.e > 0.0f && cap.u >= 0.0f && cap.u < 0.5f;
}

namespace {
// The words of a stop's message after its "*** ERROR - ".
std::string error_words(const Message& stop) {
  std::string words;
  for (const std::string& line : stop.lines())
    if (const auto at = line.find("*** ERROR - "); at != std::string::npos) words = line.substr(at + 12);
  return words;
}
}  // namespace

std::vector<RunGap> gaps_the_run_stops_on(const PreModel& m, UnitForm form) {
  std::vector<RunGap> gaps;
  // The pile layout editor may leave one row of several piles while the
  // group is being built; the run stops on its grid line before any member.
  if (const auto stop = deck::single_row_stop(m.grid.npx, m.grid.npy))
    gaps.push_back({"Pile group", domain_words(*stop, " ")});
  const double ksi = unit::stress_unit_in_ksi(m.control.units_code);
  const auto check = [&](const PropertyValues& p, GroupMode mode, int number, const std::string& what) {
    const std::vector<std::string> lacks = deck::section_run_gaps(section_group_deck_of(m, p, mode, number, form), ksi);
    for (const std::string& l : lacks) gaps.push_back({what, l});
    if (const auto stop = confined_section_stop(p, m.control.units_code)) gaps.push_back({what, error_words(*stop)});
    if (const auto stop = steel_curve_stop(p, m.control.units_code)) gaps.push_back({what, error_words(*stop)});
  };
  const bool column_run = m.structure.column_analysis == 1;
  if (m.control.nlopt != 1) {
    PropertyValues p;
    for (int k = 1; k <= m.property_sets.nseg; ++k) {
      get_propset(m.property_sets, p, k);
      check(p, GroupMode::pile_segment, k, "Pile segment " + std::to_string(k));
    }
  }
  // The piles analysed alone (IFLEX -5 over a SOIL section) build no
  // structure: the run stops on none of its values.
  const bool structure = m.pier.columns >= 1 && m.counts.stiffness_mode != 1 && !column_run && !piles_alone(m);
  if (structure && (m.members.pier_material_option == 2 || m.members.pier_material_option == 3)) {
    for (const int number : structure_group_numbers(m)) {
      PropertyValues p;
      get_propset(m.property_sets, p, number + 25);
      // Save writes the first pile segment's set in place of one not set.
      if (!usable_set(p)) get_propset(m.property_sets, p, 1);
      check(p, GroupMode::structure_member, number,
            property_name(m, number) + " (structure property " + std::to_string(number) + ")");
    }
  }
  // A pier or a bare group is loaded by the LOAD section alone (a wall or a
  // mast has its own loads): load cases with no load on any node and no
  // such section stop the engine. IFLEX -5 with a SOIL section builds no
  // structure and takes no loads.
  const int cases = std::max(m.control.load_cases, max_load_case(m.load_list));
  if (!column_run && !piles_alone(m) && m.counts.stiffness_mode != 1 && cases > 0 &&
      structure_kind(m.structure) == StructureKind::pier && !load_deck_of(m, form))
    gaps.push_back({"Loads", cases == 1 ? "load case 1 has no load on any node"
                                        : "none of the " + std::to_string(cases) + " load cases has a load on any node"});
  if (structure && m.structure.retaining_wall == 1) retaining_wall_gaps(m, form, gaps);
  // The soil's values outside their domains stop the run.
  if (!column_run && m.soil.layers > 0)
    if (const auto soil = soil_deck_of(m, form))
      if (const auto stop = deck::soil_deck_stop(*soil, (form == UnitForm::mixed ? UnitsOption::english_mixed : m.control.units_code))) gaps.push_back({"Soil", domain_words(*stop)});
  // A SOIL section of no layer (one the file gave, kept by Save) where the
  // soil option gives the piles springs and load cases are analysed.
  if (!column_run && m.soil.layers < 1 && soil_deck_of(m, form))
    if (const auto stop = deck::soil_without_layers_stop(m.soil.iflex, true, 0, m.control.load_cases))
      gaps.push_back({"Soil", error_words(*stop)});
  // Soil option 0 with a SOIL section scales the p-y springs of each row
  // holding piles by its multiplier, as the file gives it: one left out or
  // not above 0 stops the run.
  if (!column_run && m.soil.iflex == 0 && soil_deck_of(m, form)) {
    const deck::PileSectionDeck pile = pile_section_deck_of(m, form);
    const deck::PileGridLines& grid = *pile.grid;
    if (grid.py_multipliers)
      if (const auto stop =
              deck::py_multipliers_stop((*grid.py_multipliers)[0], (*grid.py_multipliers)[1], occupied_py_positions(m)))
        gaps.push_back({"P-Y multipliers", error_words(*stop)});
  }
  // The engine reads the cap's values where cap cells remain, and builds
  // no cap where it analyses the piles alone.
  const int cells = (m.grid.npx - 1) * (m.grid.npy - 1) - m.cap.removed_cells;
  if (!column_run && !piles_alone(m) && m.grid.npx >= 2 && m.grid.npy >= 2 && cells > 0) {
    // On the values the file will give, as the engine takes them (a U= of
    // 0.49999999 runs, though its 4 bytes are 0.5; a T= of 1e-50 is above
    // 0, though its 4 bytes are 0).
    const deck::CapSection cap = *cap_deck_of(m, form);
    int thick_cells = 0;  // cells given a thickness of their own above 0
    for (const deck::CapCellLine& line : cap.cells)
      if (line.cell.value && !line.cell.value->empty() && line.cell.value->front() != 0)
        thick_cells += line.t.value_or(0.0) > 0.0 ? 1 : 0;
    if (const auto stop = deck::cap_material_stop(*cap.e.value, *cap.u.value, cap.g.value_or(0.0))) {
      gaps.push_back({"Pile cap", "invalid: " + error_words(*stop)});
    } else if (!(cap.t.value_or(0.0) > 0.0) && thick_cells < cells) {
      gaps.push_back({"Pile cap", "invalid: its thickness T is not above 0"});
    }
  }
  return gaps;
}

void write_cap_section(std::ostream& out, const PreModel& m, UnitForm form) {
  if (const auto cap = cap_deck_of(m, form)) deck::write_cap_deck(*cap, out);
}

void write_remove_section(std::ostream& out, const PreModel& m) {
  if (const auto lines = remove_deck_of(m)) deck::write_remove_deck(*lines, out);
}

void write_springs_section(std::ostream& out, PreModel& m, UnitForm form) {
  m.counts.springs = count_springs(m.load_list, m.counts.cap_pier_nodes);
  if (const auto spring = spring_deck_of(m, form)) deck::write_spring_deck(*spring, out);
}

void write_load_section(std::ostream& out, PreModel& m, UnitForm form) {
  if (m.structure.column_analysis == 1) return;
  m.control.load_cases = std::max(m.control.load_cases, max_load_case(m.load_list));
  if (const auto lines = load_deck_of(m, form)) deck::write_load_deck(*lines, out);
}

}  // namespace zandor::pre_model
