// The set-up sections after the control input, in their fixed order: the
// combinations, a first look at the soil, the pile block, the column run, the
// missing piles, the soil header again; then the counts of the pile model.
#include <cassert>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>

#include "zandor/common/fortran_format.h"
#include "zandor/common/message.h"
#include "zandor/deck/group_line_carry.h"
#include "zandor/deck/model_stops.h"
#include "zandor/deck/soil_domains.h"
#include "zandor/deck/model_stops.h"
#include "zandor/deck/structure_domains.h"
#include "zandor/driver/command_line.h"
#include "zandor/driver/lrfd.h"
#include "zandor/driver/pile_group_input.h"
#include "zandor/driver/run_stages.h"
#include "zandor/fem/free_length.h"
#include "zandor/fem/pile_system.h"
#include "zandor/model/unit_factors.h"
#include "zandor/report/foundation_input_report.h"
#include "zandor/report/section_report.h"
#include "zandor/report/soil_input_report.h"

namespace zandor::driver {

namespace {

using model::SoilInteractionMode;

bool no_soil_mode(SoilInteractionMode m) {
  return m == SoilInteractionMode::no_soil || m == SoilInteractionMode::no_soil_no_structure;
}

std::size_t count(int n) { return static_cast<std::size_t>(std::max(n, 0)); }

// The ground elevation is the first E= of the SOIL section's first layer line.
double ground_elevation(const deck::PileDeck& found, ReaderEcho& echo) {
  if (!found.soil) return 0.0;
  deck::replay(found.soil->first_look_held, echo);
  return found.soil->ground_elevation;
}

void take_pile_header(const deck::PileSectionDeck& in, ReaderEcho& echo, DiagnosticSink& sink, PileModel& pile) {
  deck::replay(in.header_keys_held, echo);
  const deck::PileHeaderCard& h = in.header;
  pile.nseg = std::max(h.groups.value_or(0), 1);
  pile.slump = h.slump.value_or(pile.slump);
  pile.concrete_density = h.density.value_or(pile.concrete_density);
  if (auto stop = deck::shaft_concrete_stop(pile.slump, pile.concrete_density)) stop->stop(sink);
  double p = 0.0;
  if (auto stop = deck::partial_fixity_stop(h.partial_fixity)) stop->stop(sink);
  if (!h.partial_fixity || *h.partial_fixity < 0.0 || (*h.partial_fixity > 0.99999 && *h.partial_fixity < 1.00001)) {
    p = 1.0;
    pile.top_sub_element = 0;
  } else if (*h.partial_fixity == 0.0) {
    Message()
        .text(" *** Warning - Partial fixity option MUST be >=0.0001")
        .text("  It is defaulted to 0.01")
        .blank()
        .warn(sink);
    p = 0.01;
    pile.top_sub_element = 1;
  } else {
    p = *h.partial_fixity;
    pile.top_sub_element = 1;
  }
  pile.partial_fixity = p;
}

// The factor scales the capacity of the top sub-element of a divided free
// length, which only nonlinear piles take their stiffness from: elsewhere
// the echo would print a factor that changes no result.
void warn_partial_fixity_without_effect(const PileModel& pile, int nlopt, DiagnosticSink& sink) {
  if (pile.top_sub_element != 1) return;
  if (nlopt == 2 &&
      fem::free_length_chain_exists(pile.data.free_height, nlopt, pile.data.free_length_subelements)) {
    return;
  }
  Message()
      .blank()
      .fmt("(' *** Warning - The partial fixity factor P=',F8.5,' changes nothing in this run: it scales',/,"
           "' the moment and axial capacity of the top sub-element of the piles'' free length, which',/,"
           "' only nonlinear piles (NLOPT 2) with their heads above the ground and more than one',/,"
           "' free-length sub-element (S= of the pile line) have')",
           {pile.partial_fixity})
      .blank()
      .warn(sink);
}

// A pile segment without stiffness, or a pile without length, gives a
// singular system whose garbage would be printed as converged.
void check_pile_values(const PileModel& pile, int nodes_per_pile, DiagnosticSink& sink) {
  for (int seg = 1; seg <= pile.nseg; ++seg) {
    const section::CurrentSection& c = pile.sections.slot(seg);
    const std::pair<const char*, double> values[] = {
        {"A", c.area}, {"E", c.e}, {"G", c.g}, {"I (local 3)", c.riner3}, {"I (local 2)", c.riner2}};
    for (const auto& [name, v] : values) {
      if (v > 0.0) continue;
      deck::pile_segment_value_stop(seg, name, v).stop(sink);
    }
  }
  const std::pair<const char*, double> lengths[] = {{"PILE LENGTH", pile.data.pile_length},
                                                    {"PILE ELEMENT LENGTH", pile.data.element_length}};
  for (const auto& [name, v] : lengths) {
    if (v > 0.0) continue;
    sink.stop(message_lines("(/,' *** ERROR - ',A,' =',E12.4,' MUST BE GREATER THAN 0.0',/)", {name, v}));
  }
  // The top element spans the free length as the elements form it: the pile
  // length less the embedded elements. A height above ground too small
  // beside the pile length leaves it no length at all.
  const double z = pile.data.free_height;
  const double top = pile.data.pile_length - (nodes_per_pile - 2) * pile.data.element_length;
  if (z > 0.0 && !(top > 0.0)) {
    sink.stop(message_lines("(/,' *** ERROR - LENGTH OF PILE ABOVE GROUND =',E12.4,' IS TOO SMALL',/,"
                           "' Beside the pile length of',E12.4,' it leaves the top element no length',/)",
                           {z, pile.data.pile_length}));
  }
}

// A pile tip without soil around it holds only by its tip restraint.
void fix_tips_without_soil(DiagnosticSink& sink, model::TipRestraint& tips) {
  if (tips.itip != 2) {
    Message()
        .blank()
        .text(" *** Warning - With No Soil, you must fix the pile tips")
        .text(" ITIP is set to 2")
        .blank()
        .warn(sink);
    tips.itip = 2;
  }
  if (tips.tstif <= 0.0) {
    Message()
        .blank()
        .text(" *** Warning - With No Soil, you must fix the pile tips")
        .text(" with spring values at the tip greater than zero,")
        .text(" TSTIF is set to 1.0E20")
        .blank()
        .warn(sink);
    tips.tstif = 1.0e20;
  }
}

bool soil_echo_mode(SoilInteractionMode m) {
  return m == SoilInteractionMode::nonlinear_multipliers || m == SoilInteractionMode::halfspace_linear ||
         m == SoilInteractionMode::halfspace_two_stage || m == SoilInteractionMode::nonlinear_no_multipliers;
}

// The control, pile, column and missing-pile input as the report echoes it.
void echo_foundation_input(Report& report, const model::RunBlocks& blocks, const PileModel& pile) {
  std::vector<section::CurrentSection> segments;
  for (int s = 1; s <= pile.nseg; ++s) segments.push_back(pile.sections.slot(s));
  std::vector<std::array<int, 2>> missing;
  for (std::size_t i = 0; i + 1 < pile.missing.size(); i += 2) missing.push_back({pile.missing[i], pile.missing[i + 1]});
  const auto spacings = [](const std::vector<double>& s, int n) {
    return std::span<const double>(s).first(static_cast<std::size_t>(std::max(n - 1, 0)));
  };
  report::FoundationInput in;
  in.kcyc = pile.kcyc;
  in.cap_bearing = pile.data.cap_bearing;
  in.cap_lateral = pile.data.cap_lateral;
  in.cap_gap = pile.data.cap_gap;
  in.kfix = pile.kfix;
  in.partial_fixity = pile.partial_fixity;
  in.pile_length = pile.data.pile_length;
  in.free_height = pile.data.free_height_given;
  in.soil_mode = pile.soil_mode;
  in.tips = pile.tips;
  in.axeff = pile.data.axeff;
  in.segments = segments;
  in.missing = missing;
  in.npx = pile.npx;
  in.npy = pile.npy;
  in.x_spacings = spacings(pile.sx, pile.npx);
  in.y_spacings = spacings(pile.sy, pile.npy);
  report::print_foundation_input(report, blocks, in);
}

// The SOIL section's layers and SPT records, echoed as read in the soil
// modes, then in the analysis units.
void read_soil_input(Services& run, const model::RunBlocks& b, const deck::PileDeck& found, int layers,
                     PileModel& pile) {
  if (layers <= 0 || !found.soil) return;
  deck::replay(found.soil->header_card_held, run.echo);
  if (const auto domain = deck::load_cycles_stop(found.soil->kcyc)) domain->stop(run.sink);
  if (const auto domain = deck::spt_records_stop(found.soil->spt_records)) domain->stop(run.sink);
  // The layer elevations are read in the input's units (feet in option 3).
  const double heads_above_ground = pile.data.free_height_given;
  soil::SoilSection as_read =
      soil::soil_layers_from_deck(found.soil->body, run.sink, layers, pile.spt_records, heads_above_ground,
                                  b.control.units);
  if (pile.spt_records > 0) soil::spt_soil_parameters(as_read.table, as_read.spt, b.control.units, run.sink);
  pile.soil = {soil::soil_layers_in_analysis_units(as_read.table, b.control.units), as_read.spt};
  const report::ShaftConcrete concrete{pile.concrete_density, pile.slump};
  if (soil_echo_mode(pile.soil_mode)) {
    report::print_soil_layers(*run.report, b.control.units, as_read.table, as_read.spt, concrete);
  }
  // The echo prints the shaft concrete's weight as given (pcf in the mixed
  // English option); the rock socket's wall pressure takes it in kip/in^3,
  // else a pcf value counts 1728000 times heavier than in kips and inches.
  if (b.control.units == model::UnitsOption::english_mixed) pile.concrete_density /= model::unit::pcf_per_kci;
}

// The column end loads (top and tip rows of each case, 6 components) of the
// given cases, laid out for every load case of the run.
std::vector<double> column_loads_for_all_cases(std::span<const double> given, int numlc, int nload) {
  const std::size_t from_rows = 2 * count(numlc);
  const std::size_t to_rows = 2 * count(nload);
  std::vector<double> all(6 * to_rows, 0.0);
  for (std::size_t c = 0; c < 6; ++c)
    for (std::size_t r = 0; r < from_rows; ++r) all[r + to_rows * c] = given[r + from_rows * c];
  return all;
}

}  // namespace

ModelInput read_model_input_stage(Services& run, const deck::InputDeck& deck, const model::RunBlocks& b) {
  const deck::PileDeck& found = deck.foundation;
  DiagnosticSink& sink = run.sink;
  ModelInput out;
  PileModel& pile = out.pile;
  pile.soil_mode = b.analysis.mode;
  pile.tips = {b.analysis.itip, b.analysis.tstif};

  LoadCaseList& cases = out.cases;
  cases.given = b.run.numlc;
  if (b.run.stiffness_run == 0 && b.run.numlc > 0 && found.combination) {
    cases.combinations = read_lrfd_controls(*found.combination, deck.structure.load, run.echo, sink, false,
                                            b.run.numlc, cases.lrfd, cases.codes);
  }
  const int nload = cases.count();

  pile.ground_elevation = ground_elevation(found, run.echo);

  if (!found.pile) {
    sink.stop({"", "", " *** ERROR - No PILE data found - program stopped", "", ""});
  }
  const deck::PileSectionDeck& pile_in = *found.pile;
  deck::replay(pile_in.header_card_held, run.echo);
  take_pile_header(pile_in, run.echo, sink, pile);
  section::SectionInput in{sink, b.control.units, {}};
  const section::PileDataRun pile_run{.nlopt = b.run.nlopt,
                                      .nseg = pile.nseg,
                                      .nodes_per_pile = b.run.nodes_per_pile,
                                      .ground_elevation = pile.ground_elevation,
                                      .partial_fixity = pile.partial_fixity};
  // A group the file ended before reads as a line past its end, which stops
  // the run: one such group stands for all the header's count still wants
  // (a count of 10^8 would otherwise fill the memory first).
  std::vector<deck::LinearSectionLine> linear = pile_in.linear_groups;
  std::vector<deck::SectionGroup> groups = pile_in.segment_groups;
  const deck::CardMessages past_end{deck::end_of_file_messages(), true, {}};
  if (std::ssize(linear) < pile.nseg) linear.emplace_back().card = past_end;
  if (std::ssize(groups) < pile.nseg) groups.emplace_back().first.card = past_end;
  const std::vector<double> lengths = section::read_pile_segments(in, {linear, groups}, pile.sections, pile_run);
  deck::replay(pile_in.line_held, run.echo);
  if (!pile_in.line) {
    // The groups end the file: only its end can have come before the pile line.
    assert(pile_in.line_past_file_end);
    throw RunStop(1);
  }
  pile.data = section::pile_data_from_line(*pile_in.line, lengths, pile_run, sink, b.control.units);
  check_pile_values(pile, b.run.nodes_per_pile, sink);
  pile.kfix = pile.data.kfix;
  warn_partial_fixity_without_effect(pile, b.run.nlopt, sink);

  assert(pile_in.grid);
  const deck::PileGridLines& grid_in = *pile_in.grid;
  deck::replay(grid_in.grid_held, run.echo);
  const std::array<int, 2> grid = grid_in.grid;
  pile.npx = grid[0];
  pile.npy = grid[1];
  const std::string lines_read[] = {grid_in.grid_text.text, pile_in.line_text.text};
  check_pile_grid(grid[0], grid[1], sink, lines_read);
  if (const auto stop = deck::single_row_stop(grid[0], grid[1])) stop->stop(sink);
  // Every pile array is sized by the grid: a grid whose load table, solution
  // and out-of-balance vectors over every pile equation pass the largest
  // store stops here, in 64 bits, before any of them is made. Any other is
  // charged with the whole run when the model is generated, where a store
  // too small for it stops the run with the m: it needs.
  const int n = b.run.nodes_per_pile;
  const std::int64_t grid_piles = saturating_product({grid[0], grid[1]});
  const std::int64_t grid_words = saturating_product({grid_piles, 6, n, std::int64_t{std::max(nload, 1)} + 3});
  if (grid_words > store_words(largest_store_megabytes)) {
    run.store.require(sink,
                      "Pile equations of the " + std::to_string(grid[0]) + " x " + std::to_string(grid[1]) +
                          " pile grid of " + std::to_string(n) + " nodes per pile",
                      grid_words, StoreType::reals);
  }
  pile.sx.assign(count(grid[0]), 0.0);
  pile.sy.assign(count(grid[1]), 0.0);
  if (grid[0] * grid[1] > 1) {
    const GroupWidths w = pile_spacings(grid_in, run.echo, sink, pile.sx, pile.sy);
    pile.width_x = w.x;
    pile.width_y = w.y;
    // Piles overlap where rows stand closer than the widest segment.
    double width = 0.0;
    for (int seg = 1; seg <= std::max(pile.nseg, 1); ++seg) width = std::max(width, pile.sections.slot(seg).dia);
    for (const auto& [axis, list, rows] : {std::tuple{"X", &pile.sx, grid[0]}, std::tuple{"Y", &pile.sy, grid[1]}}) {
      for (int k = 0; k + 1 < rows; ++k) {
        const double spacing = (*list)[count(k)];
        if (auto stop = deck::pile_spacing_stop(axis, k + 1, spacing, b.control.units)) stop->stop(sink);
        if (auto warning = deck::pile_overlap_warning(axis, k + 1, spacing, width)) warning->warn(sink);
      }
    }
  }
  if (pile.soil_mode == SoilInteractionMode::nonlinear_multipliers) {
    pile.py_x.assign(count(grid[0]), 0.0);
    pile.py_y.assign(count(grid[1]), 0.0);
    py_multipliers(grid_in, run.echo, pile.py_x, pile.py_y);
  }

  if (found.column) {
    pile.column = true;
    pile.soil_mode = SoilInteractionMode::no_soil;
    pile.tips.itip = 0;
    pile.column_springs.assign(12, 0.0);
    run.report->block(
        "(/,/,' ',78('*'),/,' Column Analysis - Done as a single pile with loads and',"
        "' springs top and bottom',/,' ',78('*'),/,/)");
    // The section gives the loads of the given cases; the combinations are
    // formed from them once the load table is laid out.
    // The loads of every case at both ends, made before the run is charged.
    run.store.require(sink, "Column end loads", 12 * (std::int64_t{b.run.numlc} + nload), StoreType::reals);
    std::vector<double> given(12 * count(b.run.numlc), 0.0);
    read_column_springs(*found.column, run.echo, sink, *run.report, pile.column_springs, given, b.run.numlc,
                        b.control.units);
    pile.column_loads = column_loads_for_all_cases(given, b.run.numlc, nload);
  }
  const bool column = pile.column;
  if (!column && no_soil_mode(pile.soil_mode)) fix_tips_without_soil(sink, pile.tips);

  if (!column && found.missing) {
    deck::replay(found.missing->count_held, run.echo);
    const std::array<int, 1> nmiss{found.missing->count};
    if (auto stop = deck::missing_count_stop(nmiss[0], static_cast<long long>(grid_piles))) stop->stop(sink);
    // Made before the run is charged: a list the store cannot hold stops here.
    run.store.require(sink, "Missing pile positions", 2 * std::int64_t{nmiss[0]}, StoreType::integers);
    pile.missing_piles = nmiss[0];
    pile.missing.assign(2 * count(nmiss[0]), 0);
    read_missing_positions(*found.missing, run.echo, sink, pile.missing, nmiss[0], grid[0], grid[1]);
  }

  // The storage check above keeps these products inside 4 bytes.
  pile.piles = static_cast<int>(grid_piles) - pile.missing_piles;
  pile.pile_nodes = pile.piles * n;
  pile.pile_elements = pile.piles * (n - 1);
  pile.neq = 6 * pile.pile_nodes;
  if (pile.piles == 1 && pile.kfix == 0) {
    pile.kfix = 1;
    Message().blank().text(" *** Warning - Only a single pile, head can not be pinned, KFIX set to 1").blank().warn(
        sink, Shown::report_only);
  }

  pile.soil_section = false;
  if (!column) {
    if (found.soil) {
      pile.soil_section = true;
      deck::replay(found.soil->header_card_held, run.echo);
      deck::replay(found.soil->header_keys_held, run.echo);
      pile.soil_layers = found.soil->layers;
      pile.kcyc = found.soil->kcyc;
      pile.spt_records = found.soil->spt_records;
    } else {
      pile.soil_mode = SoilInteractionMode::no_soil;
      Message()
          .blank()
          .text(" *** WARNING - No SOIL Header found - resetting IFLEX to 2 (no soil)")
          .blank()
          .warn(sink, Shown::report_only);
      // The tips lose the soil that held them: the no-soil tip restraint applies.
      fix_tips_without_soil(sink, pile.tips);
    }
  }
  if (!column && pile.soil_mode == SoilInteractionMode::nonlinear_multipliers) {
    check_py_multipliers(pile.py_x, pile.py_y, pile.missing, sink);
  }
  const bool coupled = pile.soil_mode == SoilInteractionMode::halfspace_linear ||
                       pile.soil_mode == SoilInteractionMode::halfspace_two_stage;
  pile.soil_dofs_per_node = !pile.soil_section || column ? 0 : coupled ? 3 : 4;
  pile.soil_dofs = pile.soil_dofs_per_node == 0
                       ? 0
                       : fem::soil_dof_count(pile.neq, n, pile.soil_dofs_per_node, pile.data.free_height);

  run.report->block("(/,1X,75('*'),/)");
  echo_foundation_input(*run.report, b, pile);
  if (b.run.nlopt == 2 || b.run.nlopt == 3) {
    report::print_section_description(*run.report, b.control.units, pile.sections, 1, pile.nseg,
                                      report::SectionWording::pile);
  }
  if (!column && pile.soil_section) read_soil_input(run, b, found, pile.soil_layers, pile);
  return out;
}

}  // namespace zandor::driver
