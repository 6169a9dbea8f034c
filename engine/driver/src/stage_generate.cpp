// The analysis model of the run's piles: pile positions and nodes, the soil
// equations, the pile-system profile with its linear pile elements and tip
// conditions, the load table and the tolerances; and the interaction
// diagrams of the nonlinear sections.
#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include "zandor/deck/load_line_carry.h"
#include "zandor/deck/model_stops.h"
#include "zandor/analysis/pile_soil_matrix.h"
#include "zandor/common/fortran_format.h"
#include "zandor/common/message.h"
#include "zandor/driver/free_length_loads.h"
#include "zandor/driver/pile_case_results.h"
#include "zandor/driver/interaction_diagrams.h"
#include "zandor/driver/pile_group_input.h"
#include "zandor/driver/pile_soil_model.h"
#include "zandor/driver/plot_case_records.h"
#include "zandor/driver/run_stages.h"
#include "zandor/driver/superstructure_stage.h"
#include "zandor/fem/free_length.h"
#include "zandor/fem/pile_element.h"
#include "zandor/fem/pile_system.h"
#include "zandor/soil/pile_geometry.h"

namespace zandor::driver {

namespace {

using model::SoilInteractionMode;

void lay_out_piles(Services& run, const model::RunBlocks& b, int nload, const deck::PileDeck& found,
                   PileModel& pile) {
  const bool column = pile.column;
  const int n = b.run.nodes_per_pile;
  pile.plan.assign(2 * static_cast<std::size_t>(pile.piles), 0.0);
  soil::pile_coordinates(pile.plan, pile.missing, pile.piles, pile.missing_piles, pile.sx, pile.sy, pile.npx,
                         pile.npy);
  pile.batter_table.assign(3 * static_cast<std::size_t>(pile.piles), 0.0);
  if (!column && found.batter) {
    read_batter(*found.batter, run.echo, run.sink, *run.report, pile.batter_table, pile.piles, pile.npx);
  }
  // The post-processor's pile file takes the batter before the element
  // lengths are known.
  write_pile_file_header(run.files, run.names, pile, b, nload);
  pile.nodes.assign(3 * static_cast<std::size_t>(pile.pile_nodes), 0.0);
  soil::pile_batter_geometry(pile.nodes, pile.plan, pile.piles, pile.batter_table, n, pile.data.pile_length,
                             pile.data.free_height, run.sink);
}

// The linear pile elements; a segment's section is loaded and its element
// formed again only where the segment changes and for the first two elements.
void add_linear_pile_elements(const PileModel& pile, const model::PileMesh& mesh, std::span<double> a,
                              std::span<const int> diag) {
  std::array<double, 144> top{};
  std::array<double, 144> other{};
  std::array<double, 144> recovery{};
  std::array<int, 12> lm{};
  const int n = mesh.nodes_per_pile;
  for (int p = 0; p < pile.piles; ++p) {
    int loaded = -1;
    for (int e = 0; e < n - 1; ++e) {
      const int seg = pile.data.element_segment[static_cast<std::size_t>(e)];
      std::span<double> k = e == 0 ? std::span<double>(top) : std::span<double>(other);
      if (seg != loaded || e <= 1) {
        const model::MemberValues& member = pile.sections.member_values(seg);
        fem::element_stiffness_wrapper(k, recovery, mesh, p, e, member);
        loaded = seg;
      }
      fem::pile_element_dofs(lm, p, e, n);
      fem::add_element_matrix(a, k, diag, lm);
    }
  }
}

// Every array of the run that the store is charged with, in the run's order:
// the pile arrays, the structure's (from `structure`) and the results each
// load case keeps (its displacements and out-of-balance vector). The pile
// system is held twice: the matrix with its fixed parts, and the working
// copy that each iteration restores from it and factors. A coupled soil
// keeps the whole text profile; otherwise only the terms that can be
// non-zero are held. The budget models a store in which the working copy is
// factorised in place: the group solver's own blocks (each pile's chain, the
// heads' block) stay outside it, so that a model runs in the store it always
// ran in whatever the order of elimination.
std::vector<StoreItem> run_store_items(const PileModel& pile, const model::RunBlocks& b, const LoadCaseList& cases,
                                       std::span<const int> soil_list, std::vector<StoreItem> structure) {
  const auto mode = pile.soil_mode;
  const int n = b.run.nodes_per_pile;
  const bool coupled_soil =
      mode == SoilInteractionMode::halfspace_linear || mode == SoilInteractionMode::halfspace_two_stage;
  const std::int64_t piles = pile.piles;
  const std::int64_t dofs = pile.soil_dofs;
  const std::int64_t neq = pile.neq;
  std::vector<StoreItem> items;
  const auto reals = [&items](std::string what, std::int64_t values) {
    items.push_back({std::move(what), store_words_of(values, StoreType::reals)});
  };
  const auto integers = [&items](std::string what, std::int64_t values) {
    items.push_back({std::move(what), store_words_of(values, StoreType::integers)});
  };
  reals("Pile positions", 4 * piles);
  if (!pile.column) reals("Batter table", 3 * piles);
  reals("Pile node coordinates", 3 * std::int64_t{pile.pile_nodes});
  // The packed flexibility between every pair of soil equations and the
  // full soil stiffness formed from it.
  if (coupled_soil && dofs > 0 && pile.soil_layers > 0) {
    reals("Half-space soil flexibility", saturating_product({dofs, dofs + 1}) / 2);
    reals("Coupled soil stiffness", saturating_product({dofs, dofs}));
  }
  // The soil equation list and addresses, the per-DOF flexibility and
  // stiffness and the relaxation state.
  integers("Soil equations", 2 * dofs);
  reals("Soil springs", 5 * dofs + 1);
  integers("Pile system addresses", neq);
  const std::int64_t matrix_terms = coupled_soil ? fem::pile_system_profile_terms(soil_list, pile.neq, mode, n)
                                                 : fem::PileSystemMatrix::coupling_terms(pile.piles, n);
  reals("Pile system matrix", saturating_product({matrix_terms, 2}));
  // The load table, the current loads, the out-of-balance vector, the
  // solution, the element table, and the condensed pier block with its
  // initial copy and loads (m = 6 x piles).
  const std::int64_t case_columns = std::max(cases.count(), 1);
  const std::int64_t m = 6 * piles;
  reals("Load table", saturating_product({neq, case_columns + 3}));
  reals("Pile element table", 13 * std::int64_t{pile.pile_elements});
  reals("Condensed pier block", saturating_product({m, 2 * m + case_columns}));
  for (StoreItem& item : structure) items.push_back(std::move(item));
  if (b.run.numlc > 0) {
    items.push_back({"Results of the " + std::to_string(cases.count()) + " load cases",
                     saturating_product({2, neq, cases.count()}), StoreStage::generation, true});
  }
  return items;
}

// The LOAD lines that carry a joint (those before the line that ends the
// section).
int given_nodal_loads(const deck::StructureDeck& structure) {
  if (!structure.load) return 0;
  return deck::given_load_lines(*structure.load);
}

}  // namespace

GeneratedModel generate_model_stage(Services& run, const deck::InputDeck& deck, const model::RunBlocks& b,
                                    const LoadCaseList& cases, PileModel laid_out) {
  GeneratedModel out;
  out.pile = std::move(laid_out);
  PileModel& pile = out.pile;
  PileSystemModel& sys = out.system;
  const bool column = pile.column;
  const int n = b.run.nodes_per_pile;
  const auto mode = pile.soil_mode;

  // The whole run is charged before its first array is made: a run the store
  // cannot hold stops here, before its first load case, with the m: it needs.
  sys.soil_list.assign(static_cast<std::size_t>(pile.soil_dofs), 0);
  if (pile.soil_dofs > 0) {
    fem::list_soil_dofs(sys.soil_list, pile.neq, n, pile.soil_dofs_per_node, pile.data.free_height);
  }
  std::vector<StoreItem> structure;
  if (carries_superstructure(pile)) {
    structure = structure_store_ahead(deck.structure, b, cases, pile, run.store.free_words());
  }
  StoreBudget& store = run.store;
  store.charge_run(run.sink, run_store_items(pile, b, cases, sys.soil_list, std::move(structure)));

  lay_out_piles(run, b, cases.count(), deck.foundation, pile);
  const bool soil_springs = mode == SoilInteractionMode::nonlinear_multipliers ||
                            mode == SoilInteractionMode::halfspace_linear ||
                            mode == SoilInteractionMode::halfspace_two_stage ||
                            mode == SoilInteractionMode::nonlinear_no_multipliers;
  if (const auto stop = deck::soil_option_stop(b.run.iflex)) {
    // The screen's two words, and the reason on both.
    run.sink.note({"IFLEX ERROR"}, Shown::screen_only);
    stop->stop(run.sink);
  }
  const int load_lines = given_nodal_loads(deck.structure);
  if (const auto stop = deck::loads_without_structure_stop(b.run.iflex, pile.soil_section, column, b.run.numlc,
                                                                 load_lines))
    stop->stop(run.sink);
  if (soil_springs && pile.soil_dofs > 0 && pile.soil_layers > 0) {
    out.soil = std::make_unique<PileSoilModel>();
    build_pile_soil_model(run, pile, b, *out.soil);
  } else if (const auto stop = deck::soil_without_layers_stop(b.run.iflex, pile.soil_dofs > 0, pile.soil_layers,
                                                               b.run.numlc)) {
    stop->stop(run.sink);
  }

  const bool coupled_soil =
      mode == SoilInteractionMode::halfspace_linear || mode == SoilInteractionMode::halfspace_two_stage;
  sys.diag.assign(static_cast<std::size_t>(pile.neq), 0);
  fem::pile_system_profile(sys.soil_list, sys.diag, pile.neq, pile.piles, mode, n);
  sys.base = coupled_soil ? fem::PileSystemMatrix::text_profile(sys.diag, pile.piles, n)
                          : fem::PileSystemMatrix::coupling(pile.piles, n);

  // Element matrices and springs stay inside a pile: the band takes them.
  const model::PileMesh mesh = pile.mesh();
  const std::span<double> band = sys.base.band();
  const std::span<const int> band_diag = sys.base.band_diag();
  if (b.run.numlc != 0 && b.run.nlopt != 2) add_linear_pile_elements(pile, mesh, band, band_diag);
  if (!column && pile.tips.itip != 0) {
    const auto tips = analysis::pile_tip_dofs(pile.piles, n);
    sys.tip_torsion_springs =
        analysis::apply_pile_tip_condition(band, band_diag, tips, pile.tips.itip, pile.tips.tstif,
                                           analysis::tip_rotation_spring(pile.tips.tstif, b.control.units),
                                           analysis::held_tip_torsion(b.control.units));
  } else if (column) {
    fem::add_column_end_springs(band, band_diag, pile.column_springs, n);
  }
  run.report->block("(/,1X,75('*'),/)");

  // A divided free length: its chain of sub-elements and the FREELD loads.
  const int nsub = pile.data.free_length_subelements;
  if (fem::free_length_chain_exists(pile.data.free_height, b.run.nlopt, nsub)) {
    sys.chain.emplace();
    sys.chain->mesh.nsub = nsub;
    const int nload = std::max(cases.count(), 1);
    sys.chain->arrays = setup_free_length_mesh(deck.foundation.free_length, run.echo, run.sink, *run.report,
                                               b.control.units, sys.chain->mesh, mesh, nload,
                                               nload - cases.combinations);
  } else {
    pile.data.free_length_subelements = 1;
    // Loads on the free length need its sub-elements: say so rather than
    // analyse the piles without them.
    if (b.run.numlc > 0 && deck.foundation.free_length) {
      Message()
          .blank()
          .text(" *** Warning - FREELD loads act only on a divided free length: pile heads above")
          .text(" the ground, NLOPT 2 or 3 and more than one free-length sub-element (S=)")
          .text(" The FREELD loads are not applied in this run")
          .blank()
          .warn(run.sink);
    }
  }

  // The free part as the pile arrays leave it: what is charged ahead is
  // made later.
  if (store.free_words() + store.ahead() <= 0) {
    Message()
        .blank()
        .blank()
        .text(" *** ERROR - NOT ENOUGH MEMORY IN TEVRADA PIER")
        .text(" YOU EITHER NEED TO USE VIRTUAL MEMORY OR NEED")
        .text(" A LARGER MEMORY VERSION OF TEVRADA PIER")
        .blank()
        .blank()
        .stop(run.sink);
  }
  const int nload = std::max(cases.count(), 1);
  sys.loads.assign(static_cast<std::size_t>(pile.neq) * static_cast<std::size_t>(nload), 0.0);
  if (column) fem::place_column_end_loads(sys.loads, pile.column_loads, pile.neq, cases.count(), n);
  sys.tolerances = analysis::convergence_tolerances(b.analysis.toler, pile.data.pile_length, n);
  run.report->block("(/,T21,'INPUT FOR STRUCTURAL ANALYSIS')");
  open_soil_result_file(run.files, run.names, pile.piles, b.run.nodes_per_pile);

  begin_plot_file(run.files, run.names, pile, b);  // the pile-section records head the plot file
  if (!column && mode == SoilInteractionMode::no_soil_no_structure) {
    write_plot_model_without_structure(*run.files.plot(), run.names.input_name, pile, b.control.units);
  }
  return out;
}

bool carries_superstructure(const PileModel& pile) {
  return !pile.column && pile.soil_mode != SoilInteractionMode::no_soil_no_structure;
}

InteractionDiagrams interaction_diagram_stage(Services& run, const model::RunBlocks& b, const PileModel& pile,
                                              const std::optional<SuperstructureModel>& superstructure) {
  InteractionDiagrams out;
  const DiagramSections which = diagram_sections(pile, b.run.nlopt, pier_section_count(superstructure, b));
  form_interaction_diagrams(out, which, pile, b.control.units, run.names, run.files, run.sink);
  return out;
}

}  // namespace zandor::driver
