// The superstructure stage of a run: the structure header and line, the
// geometry, the frame, cap and spring groups, the LOAD section, the
// condensation onto the pile heads and its place in the pile system; the
// per-iteration update of a nonlinear pier and the recovery of a converged
// case.
#include "zandor/deck/model_stops.h"
#include "zandor/deck/structure_domains.h"
#include "zandor/driver/superstructure_stage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <numeric>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "zandor/analysis/structure_line.h"
#include "zandor/common/fortran_format.h"
#include "zandor/common/run_stop.h"
#include "zandor/common/structure_records.h"
#include "zandor/driver/bent.h"
#include "zandor/driver/cap_section_input.h"
#include "zandor/driver/case_values.h"
#include "zandor/driver/held_values.h"
#include "zandor/driver/lrfd_load_cases.h"
#include "zandor/driver/member_property_input.h"
#include "zandor/driver/nodal_loads.h"
#include "zandor/driver/pile_tables.h"
#include "zandor/driver/retaining_wall_input.h"
#include "zandor/driver/pile_soil_model.h"
#include "zandor/driver/run_context.h"
#include "zandor/driver/spring_section_input.h"
#include "zandor/driver/structure_line_input.h"
#include "zandor/fem/cap_elements.h"
#include "zandor/fem/frame_members.h"
#include "zandor/fem/frame_nonlinear.h"
#include "zandor/section/section_input.h"
#include "zandor/fem/pile_system.h"
#include "zandor/fem/wall_pressure.h"
#include "zandor/generation/bent.h"
#include "zandor/generation/member_sets.h"
#include "zandor/model/unit_factors.h"
#include "zandor/report/cap_report.h"
#include "zandor/report/section_report.h"
#include "zandor/report/superstructure_report.h"
#include "zandor/report/wall_pressure_report.h"
#include "zandor/report/wall_soil_report.h"

namespace zandor::driver {

namespace {

using model::StructureType;
using model::UnitsOption;

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// The pile-node degree of freedom that carries global component d (X, Y, Z,
// RX, RY, RZ) of a pile head.
int pile_dof_of_component(int d) {
  const auto& order = fem::PileDofOrder::input_component;
  return static_cast<int>(std::find(order.begin(), order.end(), d) - order.begin());
}

// Material options 2 and 3: one cross section per property group into
// `tables`, numbered as in the pile model's, after its nseg sections (slot
// NSEG + set - 1); the set takes its elastic values, I3 about the section's
// local 3 and I2 about its local 2. Then the tapered runs are graded, values
// and sections.
void read_member_sections(Services& run, model::UnitsOption units, const deck::StructureDeck& deck, int nseg,
                          SuperstructureModel& s, std::span<const double> column_positions,
                          section::SectionTables& tables) {
  const model::StructureControl& st = s.structure;
  section::SectionInput in{run.sink, units, {}, true};
  int k = 2;
  for (const deck::SectionGroup& group : member_section_groups(deck, s.layout.groups)) {
    const int set = fem::property_group_set(st.kind, st.column_taper, st.cantilever_taper, k);
    tell_group_lines(group, run.echo);
    const section::CurrentSection c = section::read_cross_section(in, group, section::GroupOwner::member, k);
    ++k;
    if (set < 1 || set > static_cast<int>(s.sets.size())) continue;
    section::store_section(tables, nseg + set - 1, c, run.sink);
    s.sets[at(set - 1)] = {c.area, c.torj, c.riner3, c.riner2, c.e, c.g > 0.0 ? c.g : c.e / fem::shear_ratio};
  }
  for (const fem::TaperedRun& r :
       fem::tapered_runs(st.kind, st.column_taper, st.cantilever_taper, column_positions)) {
    fem::member_section_values(s.sets, r.first, r.count, r.positions);
    fem::grade_member_sections(tables, nseg, r.first, r.count, run.sink, r.positions);
  }
}

// The member slots of `tables` (sets 2 onward) as a value of their own.
// Slots past the table's last are left out: none was stored, since storing
// one stops the run.
MemberSections member_sections_of(const section::SectionTables& tables, int nseg, int sets) {
  MemberSections out;
  out.first_slot = nseg + 1;
  for (int slot = out.first_slot; slot <= std::min(nseg + sets - 1, section::kSectionSlots); ++slot) {
    out.sections.push_back(tables.slot(slot));
  }
  return out;
}

void check_wall_width(double width, std::span<const double> case_values, DiagnosticSink& sink) {
  if (auto stop = deck::wall_width_stop(width, case_values)) stop->stop(sink);
}

// A mast's arm load acts along its arm members: a mast without an arm (W=
// absent, 0 or less, or a word read as 0.0, or no cap beam, B1 below 0)
// would drop it without a word.
void check_mast_arm(const SuperstructureModel& s, std::span<const double> arm_loads, DiagnosticSink& sink) {
  const bool arm = generation::cantilevers_built(s.structure.cantilever_length, s.structure.span_nodes);
  if (auto stop = deck::mast_arm_stop(arm, s.structure.cantilever_length, arm_loads)) stop->stop(sink);
}

struct FrameInput {
  std::vector<double> wall_pressures, pole_loads, arm_loads;
  std::optional<model::RetainingWallInput> wall_given;  // as the echo prints it
  std::optional<model::RetainingWall> wall;
  std::vector<std::array<double, 4>> wall_rows;  // per wall member, its pressures at both ends
  model::CapInput cap;
};

// The frame group's input after the structure line: the property groups, the
// member loads, the extra members and the CAP section.
FrameInput read_frame_input(Services& run, const model::RunBlocks& b, const LoadCaseList& combinations,
                            const deck::StructureDeck& deck, int nseg, SuperstructureModel& s, bool stiffness_run,
                            int cap_cells) {
  const model::UnitsOption units = b.control.units;
  const int nload = combinations.count();
  const int given = combinations.given;
  model::StructureControl& st = s.structure;
  FrameInput in;
  const int t1 = st.column_taper;
  const int t2 = st.cantilever_taper;
  s.layout = fem::property_layout(st.kind, t1, t2, st.property_sets);
  const int set_count = std::max(s.layout.sets, 1);
  // Linear groups are read before their sets are made: a count of extra
  // sets far past the lines the file gives stops the run on the line it
  // reads in their place, not on a store as large as the count.
  std::vector<model::PropertySet> linear_groups;
  if (s.material_option == 1 && !stiffness_run)
    linear_groups = member_property_groups(deck.properties, st.kind, t1, t2, s.layout, set_count, units, run.sink,
                                           run.echo);
  s.sets.assign(at(set_count), model::PropertySet{});
  // A wall's stem members are as long as its soil layers make them: its
  // sections are graded by the height of each member, not by equal steps.
  std::vector<double> column_positions;
  if (st.kind == StructureType::retaining_wall && t1 > 0) {
    column_positions = fem::column_set_positions(s.z, s.members, t1);
  }
  // The member sections, numbered after the pile sections (only their slots
  // are stored or printed): a table of its own only where sets have sections.
  std::optional<section::SectionTables> member_tables;
  if (s.material_option != 1) member_tables.emplace();
  if (s.material_option == 1) {
    fem::set_member_properties(linear_groups, s.sets, st.kind, stiffness_run, t1, t2, s.layout, column_positions);
  } else if (!stiffness_run) {
    read_member_sections(run, units, deck, nseg, s, column_positions, *member_tables);
    s.member_sections = member_sections_of(*member_tables, nseg, static_cast<int>(s.sets.size()));
  }
  // The wall and mast loads, each on a line of its own after the property groups.
  static const deck::CaseValuesLine no_line;
  const auto line_of = [](const std::optional<deck::CaseValuesLine>& line) -> const deck::CaseValuesLine& {
    return line ? *line : no_line;
  };
  if (st.kind == StructureType::sound_wall) {
    in.wall_pressures = case_values(line_of(deck.wall_loads), run.echo, run.sink, "Sound wall L= value", nload, given);
    if (units == UnitsOption::english_mixed) {
      for (double& x : in.wall_pressures) x /= model::unit::psf_per_ksi;
    }
    check_wall_width(st.spacing, in.wall_pressures, run.sink);
  } else if (st.kind == StructureType::high_mast) {
    in.pole_loads = case_values(line_of(deck.pole_loads), run.echo, run.sink, "Mast C= value", nload, given);
    in.arm_loads = case_values(line_of(deck.arm_loads), run.echo, run.sink, "Mast A= value", nload, given);
    check_mast_arm(s, in.arm_loads, run.sink);
  } else if (st.kind == StructureType::retaining_wall) {
    // The wall lines and the pressure diagram; each wall member takes the
    // diagram between its two ends.
    static const deck::RetainingWallLines no_wall;
    const model::RetainingWallInput& wall_given =
        in.wall_given.emplace(retaining_wall(deck.wall ? *deck.wall : no_wall, run.echo, run.sink, units, nload, given));
    model::RetainingWall& wall = in.wall.emplace(wall_in_analysis_units(wall_given, units));
    check_wall_width(st.spacing, wall.load_factors, run.sink);
    if (!wall.load_factors.empty()) combine_given_cases(combinations, wall.load_factors, 1);
    const fem::WallZero zero = fem::prepare_wall_layers(run.sink, wall);
    const fem::WallDiagram diagram = fem::gwall(run.sink, wall, zero, std::numeric_limits<long long>::max() / 8);
    report::print_gwall(*run.report, diagram.z, diagram.rows);
    in.wall_rows = fem::wall_member_pressures(diagram);
  }
  // The combination cases' member loads: factored sums of the given cases' (one value per case).
  for (auto* v : {&in.wall_pressures, &in.pole_loads, &in.arm_loads}) {
    if (!v->empty()) combine_given_cases(combinations, *v, 1);
  }
  if (st.extra_members > 0) {
    const auto extra =
        extra_members(deck.extra_members, st.kind, st.extra_members, s.joints, t1, t2, run.sink, run.echo);
    s.members.insert(s.members.end(), extra.begin(), extra.end());
  }
  in.cap = cap_input(deck.cap, units, std::max(cap_cells, 1), cap_cells > 0, run.sink, run.echo);
  const bool released = b.structure_p != 0;
  if (stiffness_run) {
    s.sets[0] = fem::stiffness_run_connector_properties(in.cap.thickness, in.cap.material.e, in.cap.material.nu,
                                                        released);
  } else if (s.sets.size() > 1) {
    s.sets[0] = fem::connector_properties(s.sets[1], released);
  }
  if (b.print.materials == 1) {
    const auto describe = [&run, &member_tables, nseg, units](int set) {
      report::print_section_description(*run.report, units, *member_tables, nseg + set - 1, nseg + set - 1,
                                        report::SectionWording::member);
    };
    report::print_member_properties(*run.report, s.sets, s.layout, t1, t2, units, s.material_option, describe);
  }
  return in;
}

[[noreturn]] void stop_on_element_count(DiagnosticSink& sink) {
  sink.stop(message_lines("(/,/,' *** ERROR - WRONG NUMBER OF ELEMENTS SPECIFIED ***',/)"));
}

// A stiffness of zero or less makes the structure singular, and the run
// would go on to print garbage as converged: every member must have a
// length, and every set a member uses its area, moduli and inertias above
// zero. (A blank or missing property line reads as zeros, as does a second
// structure line read in the place of the first property line.)
void check_member_sets(const SuperstructureModel& s, bool connectors_released, DiagnosticSink& sink) {
  std::vector<int> properties;
  for (std::size_t k = 0; k < s.members.size(); ++k) {
    // A member between two joints at one place (a height above ground too
    // small to tell from the cap, joints given twice) has no stiffness either.
    const model::FrameMember& m = s.members[k];
    properties.push_back(m.property);
    if (m.node_i < 1 || m.node_j < 1 || at(m.node_i) > s.x.size() || at(m.node_j) > s.x.size()) continue;
    const auto i = at(m.node_i - 1);
    const auto j = at(m.node_j - 1);
    const double length = std::hypot(s.x[j] - s.x[i], s.y[j] - s.y[i], s.z[j] - s.z[i]);
    if (auto stop = deck::member_length_stop(static_cast<int>(k) + 1, m.node_i, m.node_j, length)) stop->stop(sink);
  }
  // The message names the input group, counted as the file holds them.
  std::vector<std::array<double, 6>> values;
  for (const model::PropertySet& p : s.sets) values.push_back({p.a, p.j, p.i3, p.i2, p.e, p.g});
  const std::vector<int> groups =
      fem::property_set_groups(s.structure.kind, s.structure.column_taper, s.structure.cantilever_taper, s.layout);
  const std::vector<bool> used = generation::used_sets(properties, static_cast<int>(s.sets.size()));
  if (auto stop = deck::used_member_set_stop(values, used, groups, connectors_released)) stop->stop(sink);
}

// The cap's shells need a thickness: the CAP line's T= for every cell that
// no cell line gives one of its own.
void check_cap_thickness(const model::CapInput& cap, int cells_x, int cells_y, DiagnosticSink& sink) {
  if (cap.thickness > 0.0) return;
  std::vector<bool> given(at(cells_x) * at(cells_y), false);
  for (const model::CapThicknessLine& line : cap.lines) {
    if (line.t > 0.0 && generation::cap_cell_in_grid(line.i, line.j, cells_x, cells_y)) {
      given[at((line.j - 1) * cells_x + line.i - 1)] = true;
    }
  }
  const bool every_cell = std::all_of(given.begin(), given.end(), [](bool g) { return g; });
  if (auto stop = deck::cap_thickness_stop(cap.thickness_as_read, every_cell)) stop->stop(sink);
}

// The pile-system equation of every retained superstructure equation.
std::vector<int> retained_pile_dofs(const SuperstructureModel& s, int nodes_per_pile) {
  const auto& c = s.condensed;
  std::vector<int> out(at(c.m), model::no_equation);
  for (int p = 0; p < s.geometry.counts.piles; ++p) {
    for (int d = 0; d < 6; ++d) {
      const int e = s.equations()[at(p)][at(d)];
      if (e == model::no_equation || e < c.ne || e >= c.neq) continue;
      out[at(e - c.ne)] = fem::pile_equation(p, 0, pile_dof_of_component(d), nodes_per_pile);
    }
  }
  return out;
}

// The case's condensed loads (m values) into the pile-system load vector v.
void place_condensed_loads(const SuperstructureModel& s, std::span<const double> rc, std::span<double> v) {
  for (std::size_t i = 0; i < s.pile_dofs.size() && i < rc.size(); ++i) {
    const int e = s.pile_dofs[i];
    if (e != model::no_equation) v[at(e)] = rc[i];
  }
}

std::vector<double> gather_heads(const SuperstructureModel& s, std::span<const double> u) {
  std::vector<double> heads(s.pile_dofs.size(), 0.0);
  for (std::size_t i = 0; i < heads.size(); ++i) {
    const int e = s.pile_dofs[i];
    if (e != model::no_equation) heads[i] = u[at(e)];
  }
  return heads;
}

void stop_on_lost_load(const SuperstructureModel& s, int first_case, int cases, DiagnosticSink& sink) {
  const analysis::LostLoad lost = analysis::find_lost_load(s.condensed, first_case, cases);
  if (lost.load_case < 0) return;
  static constexpr std::array<std::string_view, 6> directions{"X", "Y", "Z", "XX", "YY", "ZZ"};
  int joint = 0;
  std::string_view direction = "?";
  const auto equations = s.equations();
  for (std::size_t i = 0; i < equations.size() && joint == 0; ++i) {
    for (std::size_t d = 0; d < 6; ++d) {
      if (equations[i][d] == lost.equation) {
        joint = static_cast<int>(i) + 1;
        direction = directions[d];
      }
    }
  }
  // The solver set the freedom's zero diagonal to 1.0, or kept its zero
  // pivot, and would go on: the load would end there and the piles would
  // never carry it.
  sink.stop(message_lines("(/,' *** ERROR - A LOAD OF LOAD CASE',I5,' REACHES JOINT',I5,' IN THE ',A,' DIRECTION,',"
                         "' WHICH HAS NO STIFFNESS',/,' (EQUATION #',I4,', A ZERO DIAGONAL OR PIVOT): CHECK THE',"
                         "' PROPERTIES OF THE MEMBERS AT THE JOINT',/)",
                         {lost.load_case + 1, joint, std::string(direction), lost.equation + 1}));
}

// The structure control its joints are counted with, from the one its line
// gave (`st`, whose taper a retaining wall's stem settles).
//
// A retaining wall's stem follows its layers: they are counted first, from
// the wall lines after the property groups, as the bent generation lays
// them out. A tapered stem has one group more (as the frame reader and the
// pre-processor count it); passing over one group too few would read a
// property line as the wall's own.
model::StructureControl joint_count_control(const deck::StructureDeck& structure, model::UnitsOption units,
                                            int material_option, model::StructureControl& st, DiagnosticSink& sink,
                                            ReaderEcho& echo) {
  const auto skip = [&](int sets) {
    pass_property_groups(structure, material_option, st.column_taper, sets, units, sink, echo);
  };
  model::StructureControl counted = st;
  // The bent generation stands one stem or pole on a wall or mast whatever
  // N= says, and the pre-processor writes a wall's line without N=: its
  // joints are counted all the same, or the stem finds no node storage.
  if (st.kind == StructureType::retaining_wall || st.kind == StructureType::sound_wall ||
      st.kind == StructureType::high_mast) {
    counted.columns = 1;
  }
  if (st.kind == StructureType::retaining_wall) {
    // The extra members' sets (A='s second value) are groups too; the
    // structure line, still the current card, holds them before the bent
    // generation reads it.
    static const deck::StructureLine no_line;
    static const deck::RetainingWallLines no_wall;
    const deck::StructureLine& line = structure.line ? *structure.line : no_line;
    const HeldValues take(echo);
    std::array<int, 2> extra{0, 0};
    take.ints(line.a, extra);
    skip(extra[1]);
    model::RetainingWall wall = wall_in_analysis_units(
        retaining_wall(structure.wall ? *structure.wall : no_wall, echo, sink, units, 0, 0), units);
    const fem::WallZero zero = fem::prepare_wall_layers(sink, wall);
    counted.column_nodes = static_cast<int>(gen_column_nodes(wall, zero).size()) - 1;
    take.card(line.card);  // the structure line found again
    // A tapered stem has as many members as its layers make, whatever T=
    // says: one graded set per member, so that every member keeps a section
    // of its own and stays a stem member with its own earth-pressure row
    // (with fewer sets the upper members took the sets after the stem and
    // lost their rows; with more the top section was never reached). The
    // base and top sections stay the two groups given. A stem of one member
    // keeps a second set for the top section as given.
    st.column_taper = generation::wall_stem_taper(st.column_taper, counted.column_nodes);
  }
  return counted;
}

// The missing piles' grid positions.
std::vector<MissingPile> missing_piles(const PileModel& pile) {
  std::vector<MissingPile> missing;
  for (std::size_t k = 0; k + 1 < pile.missing.size(); k += 2) missing.push_back({pile.missing[k], pile.missing[k + 1]});
  return missing;
}

// Per joint its coordinates and equation codes, then its loads in every case.
std::vector<StoreItem> structure_store_items(std::int64_t joints, int nload) {
  return {{"Structure joints", saturating_product({joints, 6}), StoreStage::superstructure, true},
          {"Structure joint loads", saturating_product({joints, 6, std::max(nload, 1)}), StoreStage::superstructure,
           true}};
}

}  // namespace

std::vector<StoreItem> structure_store_ahead(const deck::StructureDeck& structure, const model::RunBlocks& b,
                                             const LoadCaseList& cases, const PileModel& pile,
                                             std::int64_t free_words) {
  const model::UnitsOption units = b.control.units;
  const bool stiffness_run = b.run.stiffness_run != 0;
  // A reading of its own: what the lines tell is told when the stage reads them.
  DiagnosticSink unheard;
  SinkEcho echo(unheard);
  try {
    model::StructureControl st;
    int material_option = 1;
    if (!stiffness_run) {
      st.kind = structure_type(structure.kind);
      if (st.kind != StructureType::none && structure.line) {
        material_option = structure_line_input(*structure.line, units, st, unheard, echo, free_words);
      }
    }
    const model::StructureControl counted = joint_count_control(structure, units, material_option, st, unheard, echo);
    std::vector<StoreItem> items = structure_store_items(
        analysis::structure_joint_count(counted, pile.npx, pile.npy, stiffness_run), b.run.numlc > 0 ? cases.count() : 0);
    // The bent's work lists, from its line read as the node generation reads it.
    std::ostringstream unprinted;
    Report report(unprinted, "", RunDate{});
    const auto skip = [&](int sets) {
      pass_property_groups(structure, material_option, st.column_taper, sets, units, unheard, echo);
    };
    BentContext bent{structure, echo, unheard, report, units, stiffness_run, skip};
    const std::vector<MissingPile> missing = missing_piles(pile);
    const PileGroupLayout group{pile.npx, pile.npy, pile.sx, pile.sy, missing};
    model::StructureControl laid_out = st;
    if (!read_bent_line(bent, group, laid_out).no_structure) settle_bent(laid_out, stiffness_run);
    items.push_back({"Structure work lists",
                     bent_work_words(st, member_capacity(laid_out), pile.npx, pile.npy), StoreStage::superstructure,
                     true});
    return items;
  } catch (const RunStop&) {
    // The stage stops on the same lines, with their message.
    return {};
  }
}

std::vector<fem::ElementFile> SuperstructureModel::element_files() {
  const int stf_records = groups.frames.connectors + groups.cap_elements + groups.springs;
  return {{stf, "STF", stf_records}, {stb, "STB", groups.frames.stb_records}};
}

SuperstructureModel superstructure_stage(Services& run, const deck::StructureDeck& structure,
                                         const model::RunBlocks& b, const LoadCaseList& cases,
                                         const PileModel& pile, const PileSoilModel* soil) {
  DiagnosticSink& sink = run.sink;
  Report& report = *run.report;
  const model::UnitsOption units = b.control.units;
  const bool stiffness_run = b.run.stiffness_run != 0;
  const int nload = b.run.numlc > 0 ? cases.count() : 0;
  const int npx = pile.npx;
  const int npy = pile.npy;

  SuperstructureModel s;
  model::StructureControl& st = s.structure;
  if (!stiffness_run) {
    st.kind = structure_type(structure.kind);
    if (st.kind != StructureType::none && structure.line) {
      // The store the structure's arrays were charged ahead in.
      s.material_option = structure_line_input(*structure.line, units, st, sink, run.echo,
                                               run.store.free_words() + run.store.ahead());
    }
  }
  s.cap_soil = prepare_cap_soil(pile, soil, units, run.sink);

  const model::StructureControl counted =
      joint_count_control(structure, units, s.material_option, st, run.sink, run.echo);
  const auto skip = [&run, &s, &structure, units](int sets) {
    pass_property_groups(structure, s.material_option, s.structure.column_taper, sets, units, run.sink, run.echo);
  };
  // Taken from the words the run charged ahead for them; a count past those
  // (which the same lines cannot give) is checked against the store here.
  const std::int64_t joints = analysis::structure_joint_count(counted, npx, npy, stiffness_run);
  for (const StoreItem& item : structure_store_items(joints, nload)) {
    run.store.charge(sink, item.what, item.words, StoreType::reals, item.stage);
  }
  s.joints = static_cast<int>(joints);
  const int capacity = s.joints;
  s.x.assign(at(capacity), 0.0);
  s.y = s.x;
  s.z = s.x;
  std::vector<DofCodes> codes(at(capacity), DofCodes{});

  SequentialFile& plf = *run.files.plot();  // opened with the pile-section records
  write_plot_model_header(plf, run.names.input_name);
  analysis::print_structure_counts(report, s.joints, 3, nload);
  if ((s.material_option == 1 || s.material_option == 3) && counted.columns > 0) {
    report::print_linear_pier_warning(report);
  }

  // The geometry: nodes, equations (pile heads last) and the generated members.
  const std::vector<MissingPile> missing = missing_piles(pile);
  const PileGroupLayout group{npx, npy, pile.sx, pile.sy, missing};
  GeometryContext ctx{structure, run.echo, sink, report, plf, b.control, b.print, stiffness_run, pile.ground_elevation, run.store,
                      {}, {}, skip};
  bind_pile_table_writers(report, pile, b, ctx);  // the pile tables of the coordinate echo
  s.geometry = read_structure_geometry(ctx, group, st, NodeArrays{s.x, s.y, s.z, codes});
  const int nodes = s.geometry.counts.nodes;
  const int neq = s.geometry.counts.equations;
  s.x.resize(at(nodes));
  s.y.resize(at(nodes));
  s.z.resize(at(nodes));
  for (const Member& m : s.geometry.ibeam) s.members.push_back({m.node_i, m.node_j, m.property});

  // The element groups.
  const int cap_cells =
      npx > 1 && npy > 1 ? (npx - 1) * (npy - 1) - s.geometry.counts.removed_cells : 0;
  FrameInput frame_input;
  std::optional<analysis::FrameGroup> frames;
  if (st.columns > 0) {
    frame_input = read_frame_input(run, b, cases, structure, pile.nseg, s, stiffness_run, cap_cells);
    fem::MemberLoadData loads;
    loads.kind = st.kind;
    loads.spacing = st.spacing;
    loads.wall_pressures = frame_input.wall_pressures;
    loads.pole_loads = frame_input.pole_loads;
    loads.arm_loads = frame_input.arm_loads;
    loads.wall_rows = frame_input.wall_rows;
    if (frame_input.wall) loads.wall_factors = frame_input.wall->load_factors;
    if (b.print.pier_forces == 1) {
      std::vector<report::ConnectivityRow> rows;
      for (std::size_t n = 0; n < s.members.size(); ++n) {
        const auto& mb = s.members[n];
        rows.push_back({static_cast<int>(n) + 1, mb.node_i, mb.node_j, std::abs(mb.property)});
      }
      report::print_member_connectivity(report, rows);
    }
    check_member_sets(s, b.structure_p != 0, sink);
    frames = analysis::FrameGroup{{s.x, s.y, s.z, s.equations()}, s.members, s.sets, s.layout, loads,
                                  b.structure_p == 0, s.material_option};
  } else {
    frame_input.cap = cap_input(structure.cap, units, std::max(cap_cells, 1), cap_cells > 0, sink, run.echo);
  }
  const model::CapInput& cap = frame_input.cap;
  if (cap.present && b.print.materials == 1) report::print_cap_properties(report, cap, units);
  if (cap_cells > 0) check_cap_thickness(cap, npx - 1, npy - 1, sink);

  std::optional<analysis::SpringGroup> springs;
  SpringInput spring_input;
  std::vector<fem::BridgeSpring> spring_stiffness;  // in the analysis units; the group views it
  if (!stiffness_run && structure.spring) {
    spring_input = bridge_springs(*structure.spring, s.joints, sink, run.echo);
    report::print_spring_input(report, spring_input.springs);
    spring_stiffness = springs_in_analysis_units(spring_input.springs, units);
    springs = analysis::SpringGroup{spring_stiffness, spring_input.second_value};
  }

  std::vector<int> low(at(neq));
  std::iota(low.begin(), low.end(), 0);
  const model::CapGridView grid{s.geometry.icap.rows, s.geometry.icap.cols, s.geometry.icap.node};
  const auto form_caps = [&] {
    const fem::CapElementsResult formed = form_cap_group({s.x, s.y, s.z, s.equations()}, grid, cap, cap_cells, nload,
                                                         {s.stf, s.results, plf}, low, sink);
    if (b.print.cap_stresses == 1) report::print_cap_elements(report, formed.rows, units);
  };
  s.groups = analysis::form_element_groups(frames, cap_cells, form_caps, springs, s.equations(), nload,
                                           {s.stf, s.stb, s.results, plf}, low, sink);
  int m = s.geometry.counts.retained_dofs;
  if (s.groups.elements() == 0) {
    sink.note({" *** WARNING - THERE IS NO SUPERSTRUCTURE ***", ""}, Shown::screen_only);
    m = neq;  // nothing to eliminate: every equation is kept
  }
  if (nload == 0) return s;

  // The loads of every case at the structure's joints.
  std::vector<double> loads(at(neq) * at(nload), 0.0);
  const std::span<const NodeEquations> equations = s.equations();
  if (stiffness_run) {
    if (structure.load) {
      form_stiffness_load_cases(structure.load->front(), run.echo, report, units, loads, equations, neq, nodes, nload);
    }
  } else if (structure.load) {
    read_nodal_loads(*structure.load, run.echo, sink, report, units, loads, equations, neq, nodes, nload);
  } else if (const auto stop = deck::no_load_section_stop(
                 false, st.kind == StructureType::pier || st.kind == StructureType::none, nload)) {
    stop->stop(sink);
  }
  combine_given_cases(cases, loads, at(neq));  // the combination cases' joint loads

  if (frame_input.wall) report::print_wall_soil_data(report, units, *frame_input.wall_given, *frame_input.wall);

  sink.note({" START OF SOLUTION OF EQUATIONS"}, Shown::screen_only);
  const fem::PivotCheck check = analysis::condensation_check(s.joints, st.columns, npx, npy);
  auto files = s.element_files();
  std::function<void(fem::SkylineStorage&)> initial_cap_springs;
  if (s.cap_soil) initial_cap_springs = [&s](fem::SkylineStorage& k) { add_initial_cap_springs(*s.cap_soil, s, k); };
  s.condensed =
      analysis::analyse_superstructure(files, low, m, std::move(loads), nload, check, initial_cap_springs, sink, &sink);
  s.pile_dofs = retained_pile_dofs(s, b.run.nodes_per_pile);
  s.updated_per_iteration = (s.material_option == 2 && st.columns > 0) || s.cap_soil.has_value();
  stop_on_lost_load(s, 0, nload, sink);

  sink.note({list_line({" ::::::MAX # OF ITERATION = ", b.analysis.maxitn})}, Shown::screen_only);
  return s;
}

void couple_superstructure(const SuperstructureModel& s, int pile_neq, PileSystemModel& sys) {
  const int nload = s.condensed.nload;
  if (nload == 0) return;
  if (!s.updated_per_iteration) add_condensed_block(s, sys.base);
  std::fill(sys.loads.begin(), sys.loads.end(), 0.0);
  for (int k = 0; k < nload; ++k) {
    const auto rc = std::span<const double>(s.condensed.rc).subspan(at(s.condensed.m) * at(k), at(s.condensed.m));
    place_condensed_loads(s, rc, std::span<double>(sys.loads).subspan(at(pile_neq) * at(k), at(pile_neq)));
  }
}

void store_member_sections(const MemberSections& member, section::SectionTables& tables, DiagnosticSink& sink) {
  for (std::size_t i = 0; i < member.sections.size(); ++i) {
    section::store_section(tables, member.first_slot + static_cast<int>(i), member.sections[i], sink);
  }
}

fem::CapElementsResult form_cap_group(const fem::CapNodes& nodes, const model::CapGridView& grid,
                                      const model::CapInput& cap, int expected, int nload,
                                      fem::CapElementFiles files, std::span<int> low, DiagnosticSink& sink) {
  const auto thickness = fem::cap_cell_thickness(cap, grid.cells_x(), grid.cells_y(), sink);
  fem::CapElementsResult out = fem::form_cap_elements(nodes, grid, thickness, cap.material,
                                                      numerics::shell_gauss_constants(cap.rule_weight), expected,
                                                      nload, files, low, sink);
  if (out.count_error) stop_on_element_count(sink);
  return out;
}

std::array<double, 3> structure_applied_forces(const SuperstructureModel& s, int load_case) {
  const auto& c = s.condensed;
  std::array<double, 3> sums{};
  if (load_case < 1 || load_case > c.nload) return sums;
  // An equation that several nodes share (a slaved freedom) counts once.
  std::vector<char> counted(at(c.neq), 0);
  const auto f = std::span<const double>(c.f).subspan(at(c.neq) * at(load_case - 1), at(c.neq));
  for (const model::NodeEquations& node : s.equations()) {
    for (std::size_t d = 0; d < 3; ++d) {
      const int e = node[d];
      if (e == model::no_equation || e < 0 || e >= c.neq || counted[at(e)] != 0) continue;
      counted[at(e)] = 1;
      sums[d] += f[at(e)];
    }
  }
  return sums;
}

int pier_section_count(const std::optional<SuperstructureModel>& superstructure, const model::RunBlocks& blocks) {
  if (!superstructure) return 0;
  const SuperstructureModel& s = *superstructure;
  if (s.material_option == 1 || s.structure.columns <= 0 || blocks.run.stiffness_run != 0) return 0;
  return std::max(static_cast<int>(s.sets.size()) - 1, 0);
}

void add_condensed_block(const SuperstructureModel& s, fem::PileSystemMatrix& a) {
  if (s.condensed.m == 0) return;
  a.add_element_matrix(s.condensed.kc, s.pile_dofs);
}

analysis::SubstructureUpdate update_superstructure(SuperstructureModel& s, const PileModel& pile,
                                                   DiagnosticSink& sink, fem::PileSystemMatrix& a,
                                                   std::span<const double> u, int load_case,
                                                   std::span<double> case_loads) {
  const auto heads = gather_heads(s, u);
  const int k = load_case - 1;
  analysis::UpdateHooks hooks;
  if (s.material_option == 2 && s.structure.columns > 0) {
    hooks.reform_members = [&sink, &pile, &s](std::span<const double> v) {
      sink.note({" Non-linear equiv of elastic stiffness "}, Shown::screen_only);
      for (section::StrainExtremes& x : s.strain_extremes) x = section::StrainExtremes{};
      fem::nonlinear_frame_stiffness({s.x, s.y, s.z, s.equations()}, s.members, static_cast<int>(s.sets.size()),
                                     pile.sections, pile.nseg, v, s.stb, s.condensed.nload, s.strain_extremes);
    };
  }
  if (s.cap_soil) {
    hooks.add_cap_springs = [&sink, &s](fem::SkylineStorage& matrix, std::span<const double> v) {
      add_cap_soil_springs(*s.cap_soil, s, matrix, v, sink);
    };
  }
  auto files = s.element_files();
  const auto out = analysis::update_substructure(s.condensed, files, heads, k, s.pile_dofs, {}, hooks, sink, &sink);
  stop_on_lost_load(s, k, 1, sink);
  std::fill(case_loads.begin(), case_loads.end(), 0.0);
  const auto rc = std::span<const double>(s.condensed.rc).subspan(at(s.condensed.m) * at(k), at(s.condensed.m));
  place_condensed_loads(s, rc, case_loads);
  add_condensed_block(s, a);
  return out;
}

void start_superstructure_case(SuperstructureModel& s, fem::PileSystemMatrix& a, int load_case,
                               std::span<double> case_loads) {
  const auto rc = analysis::condense_case_loads(s.condensed, load_case - 1);
  std::fill(case_loads.begin(), case_loads.end(), 0.0);
  place_condensed_loads(s, rc, case_loads);
  add_condensed_block(s, a);
}

std::vector<double> recover_superstructure(SuperstructureModel& s, DiagnosticSink& sink, std::span<const double> u,
                                           int load_case) {
  const int k = load_case - 1;
  sink.note({"", " RECOVER PIER DISPLACEMENTS ", ""}, Shown::screen_only);
  const auto heads = gather_heads(s, u);
  const auto v = analysis::recover_structure_displacements(s.condensed, heads, k);
  return {v.begin(), v.end()};
}

void add_superstructure_steps(SuperstructureModel* s, const PileModel& pile, PileSystemModel& sys,
                              DiagnosticSink& sink, analysis::CaseSteps& steps) {
  if (!s || !s->updated_per_iteration) return;
  const auto case_loads = [&pile, &sys](int load_case) {
    const auto neq = static_cast<std::size_t>(pile.neq);
    return std::span<double>(sys.loads).subspan(neq * static_cast<std::size_t>(load_case - 1), neq);
  };
  steps.start_case = [s, case_loads, start = steps.start_case](fem::PileSystemMatrix& a, int load_case) {
    if (start) start(a, load_case);
    start_superstructure_case(*s, a, load_case, case_loads(load_case));
  };
  steps.update = [s, &pile, &sink, case_loads, update = steps.update](fem::PileSystemMatrix& a, std::span<const double> u,
                                                           int load_case, int iteration,
                                                           model::SoilInteractionMode mode,
                                                           analysis::OtherImbalances& other) {
    if (update) update(a, u, load_case, iteration, mode, other);
    const auto r = update_superstructure(*s, pile, sink, a, u, load_case, case_loads(load_case));
    other.structure = r.out_of_balance;
    other.structure_dof = r.equation + 1;
  };
}

}  // namespace zandor::driver
