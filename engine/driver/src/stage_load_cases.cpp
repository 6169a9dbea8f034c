// The load-case loop: each case iterated to convergence on the pile system
// the generation left; the first case that does not converge ends the loop.
#include <algorithm>
#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "zandor/analysis/lateral_fallback.h"
#include "zandor/analysis/load_case_loop.h"
#include "zandor/analysis/pile_element_update.h"
#include "zandor/analysis/pile_soil_iteration.h"
#include "zandor/analysis/support_balance.h"
#include "zandor/common/report_units.h"
#include "zandor/driver/pier_case_results.h"
#include "zandor/driver/pile_case_results.h"
#include "zandor/driver/run_stages.h"
#include "zandor/driver/superstructure_stage.h"
#include "zandor/fem/free_length.h"
#include "zandor/fem/pile_system_matrix.h"
#include "zandor/fem/pile_system_solver.h"
#include "zandor/report/py_multiplier_report.h"
#include "zandor/fem/skyline.h"
#include "zandor/soil/soil_flexibility.h"

namespace zandor::driver {

namespace {

// The processor time of the program so far: what a share of the loop costs,
// whatever else the machine is doing.
double cpu_seconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// The soil equations' terms of a matrix as they were when this was made
// (none when `keep` is false), put back into it by put_back() and, when this
// goes, into the matrix it was made of, however the loop ends: the diagonal
// terms, and with springs along battered piles' axes (which couple a node's
// X, Y and axial equations) every term between the soil equations of a node,
// `components` consecutive entries of the soil list.
class SoilDiagonal {
 public:
  SoilDiagonal(fem::PileSystemMatrix& m, std::span<const int> soil_list, bool keep, int components,
               bool node_blocks)
      : matrix_(m) {
    if (!keep) return;
    const std::span<const int> diag = m.band_diag();
    const std::span<const double> band = std::as_const(m).band();
    places_.reserve(soil_list.size());
    values_.reserve(soil_list.size());
    auto keep_term = [&](int i, int j) {
      places_.push_back(static_cast<std::size_t>(fem::skyline_position(diag, std::min(i, j), std::max(i, j))));
      values_.push_back(band[places_.back()]);
    };
    const std::size_t c = static_cast<std::size_t>(components);
    for (std::size_t k = 0; k < soil_list.size(); ++k) {
      keep_term(soil_list[k], soil_list[k]);
      if (!node_blocks) continue;
      for (std::size_t other = k - k % c; other < k; ++other) keep_term(soil_list[other], soil_list[k]);
    }
  }
  SoilDiagonal(const SoilDiagonal&) = delete;
  SoilDiagonal& operator=(const SoilDiagonal&) = delete;
  ~SoilDiagonal() { put_back(matrix_); }

  void put_back(fem::PileSystemMatrix& a) const {
    const std::span<double> to = a.band();
    for (std::size_t i = 0; i < places_.size(); ++i) to[places_[i]] = values_[i];
  }

 private:
  fem::PileSystemMatrix& matrix_;
  std::vector<std::size_t> places_;
  std::vector<double> values_;
};

// The forces applied in load case `load_case` (1-based): the structure's
// joint loads as assembled (its element loads included) where a structure
// is condensed onto the piles, the pile-system loads f otherwise, and the
// free-length loads of the piles.
std::array<double, 3> applied_forces(const SuperstructureModel* superstructure, const analysis::CaseSteps& steps,
                                     std::span<const double> f, int load_case, int piles, int nodes_per_pile) {
  std::array<double, 3> applied{};
  if (superstructure != nullptr && superstructure->condensed.nload > 0) {
    applied = structure_applied_forces(*superstructure, load_case);
  } else {
    applied = analysis::pile_force_sums(f, piles, nodes_per_pile);
  }
  if (steps.free_length_forces) {
    std::vector<double> v(f.size(), 0.0);
    steps.free_length_forces(v, fem::EndForceAction::add);
    const std::array<double, 3> free_length = analysis::pile_force_sums(v, piles, nodes_per_pile);
    for (std::size_t c = 0; c < 3; ++c) applied[c] += free_length[c];
  }
  return applied;
}

void warn_on_unbalanced_supports(Services& run, const model::RunBlocks& b, const SuperstructureModel* superstructure,
                                 const analysis::CaseSteps& steps, std::span<const double> f,
                                 std::span<const double> residual, int load_case, int piles, int nodes_per_pile) {
  const analysis::SupportBalance balance =
      analysis::support_balance(applied_forces(superstructure, steps, f, load_case, piles, nodes_per_pile), residual,
                                piles, nodes_per_pile, b.analysis.toler);
  if (!balance.warns()) return;
  run.sink.warning(analysis::support_balance_warning(
      load_case, balance, b.analysis.toler, common::report_units(common::computing_units(b.control.units)).force));
}

// The soil layers at pile `pile` (from 0), each once, in the order the pile
// meets them, with their lateral models: "layer 1 (lateral model 1), ...",
// broken into lines of at most 76 characters after the first's `lead`.
std::vector<std::string> layers_at_pile(const soil::SoilSpringModel& m, std::string lead) {
  std::vector<int> layers;
  std::vector<int> models;
  for (int s = 0; s < m.layout.soil_nodes(); ++s) {
    const model::NodeSoil& node = m.nodes[static_cast<std::size_t>(s + m.layout.first_soil_node())];
    if (node.layer < 0 || std::find(layers.begin(), layers.end(), node.layer) != layers.end()) continue;
    layers.push_back(node.layer);
    models.push_back(static_cast<int>(node.lateral));
  }
  std::vector<std::string> lines{std::move(lead)};
  for (std::size_t i = 0; i < layers.size(); ++i) {
    const std::string item = " layer " + std::to_string(layers[i] + 1) + " (lateral model " +
                             std::to_string(models[i]) + ")" + (i + 1 < layers.size() ? "," : "");
    if (lines.back().size() + item.size() > 76) lines.emplace_back();
    lines.back() += item;
  }
  return lines;
}

// The lateral load the pile system takes in load case f: its loads and the
// free-length loads of the piles.
analysis::LateralLoad pile_system_lateral_load(const analysis::CaseSteps& steps, std::span<const double> f,
                                               int piles, int nodes_per_pile, std::span<const double> xyz) {
  std::vector<double> v(f.begin(), f.end());
  if (steps.free_length_forces) steps.free_length_forces(v, fem::EndForceAction::add);
  return analysis::pile_lateral_load(v, piles, nodes_per_pile, xyz);
}

// A converged case in which the springs standing in for soil without lateral
// stiffness (lateral_fallback.h) carry a real part of what a pile carries at
// its head, or of the lateral load of the piles: the soil did not carry it,
// so the case's results are no answer. The case is told, naming the pile
// whose head load they carry the largest share of, what they carry there
// (or, where only the piles' lateral load together shows it, that load),
// and the soil at the piles, and counted, so that the run ends as not sound.
bool soil_carries_lateral_load(Services& run, const model::RunBlocks& b, const PileModel& pile,
                               const PileSoilModel& s, const analysis::PileSoilIteration& soil,
                               const analysis::LateralLoad& applied, const analysis::PileForceTable& forces,
                               std::span<const double> u, std::span<const int> soil_list,
                               const analysis::ConvergenceTolerances& tolerances, int load_case) {
  const soil::SoilSpringModel& m = s.springs;
  const soil::SoilSprings* at_u = soil.last_springs(pile.soil_mode);
  soil::SoilSprings springs;
  if (at_u == nullptr) {
    // Evaluated as the case's results were, whose messages the run has
    // shown already.
    DiagnosticSink shown_already;
    springs = soil::eval_soil_springs(m, analysis::soil_node_motions(u, m.layout), soil.state().influence_radius,
                                      pile.soil_mode, soil.multipliers(), shown_already);
    at_u = &springs;
  }
  const analysis::LateralFallback fallback =
      analysis::lateral_fallback(soil.stiffness(), at_u->resistance, m.layout, soil_list, u, m.node_coordinates);
  if (fallback.most < 0) return true;
  const std::vector<analysis::PileHeadLoad> heads =
      analysis::pile_head_loads(forces, m.layout.piles, b.run.nodes_per_pile);
  // By pile: the largest share of its head load the springs carry.
  int judged = 0;
  int named = -1;
  double named_share = 0.0;
  std::vector<std::array<analysis::FallbackShare, 2>> shares(fallback.at_pile.size());
  for (std::size_t p = 0; p < fallback.at_pile.size(); ++p) {
    double largest = 0.0;
    for (std::size_t d = 0; d < 2; ++d) {
      shares[p][d] = analysis::fallback_share(fallback.at_pile[p][d], heads[p], tolerances);
      largest = std::max(largest, shares[p][d].largest());
    }
    if (!(largest > analysis::kLateralFallbackShare)) continue;
    ++judged;
    // The first of the piles that share the largest load by symmetry.
    if (named < 0 || largest > named_share * (1.0 + analysis::kFallbackShareTie)) {
      named = static_cast<int>(p);
      named_share = largest;
    }
  }
  const bool lateral_load = analysis::fallback_carries_load(fallback.carried, applied, tolerances);
  if (judged == 0 && !lateral_load) return true;

  const common::ReportUnits& units = common::report_units(b.control.units);
  const double to_moment = 1.0 / units.moment_scale;  // the report's moments of this option
  std::vector<std::string> lines;
  if (judged > 0) {
    lines = message_lines(
        "(/,' *** Warning - LOAD CASE',I5,': NO SOIL NODE OF',I5,' PILE(S) CARRIES A LATERAL FORCE',"
        "' (THE MOST LOADED: PILE',I5,')',/,"
        "' At pile',I5,' springs that stand in for soil without lateral stiffness carry')",
        {load_case, judged, named + 1, named + 1});
    const analysis::PileHeadLoad& head = heads[static_cast<std::size_t>(named)];
    auto add = [&lines](std::vector<std::string> more) {
      for (std::string& l : more) lines.push_back(std::move(l));
    };
    for (std::size_t d = 0; d < 2; ++d) {
      const analysis::FallbackAtPile& f = fallback.at_pile[static_cast<std::size_t>(named)][d];
      const analysis::FallbackShare& share = shares[static_cast<std::size_t>(named)][d];
      const std::string direction = d == 0 ? "X" : "Y";
      if (share.force > analysis::kLateralFallbackShare) {
        add(message_lines("('   in ',A,' a force of',G13.5,1X,A,'; the head carries',G13.5,1X,A)",
                          {direction, f.force, units.force, head.force, units.force}));
      }
      // A couple is its own moment about the head: the larger of the two
      // shares tells which the springs carry.
      if (share.couple > analysis::kLateralFallbackShare && share.couple >= share.moment) {
        add(message_lines("('   in ',A,' a couple of',G13.5,1X,A,'; the head carries',G13.5,1X,A)",
                          {direction, f.couple * to_moment, units.moment, head.moment * to_moment, units.moment}));
      }
      if (share.moment > analysis::kLateralFallbackShare && share.moment > share.couple) {
        add(message_lines(
            "('   in ',A,' a moment about the head of',G13.5,1X,A,';',/,'     the head carries',G13.5,1X,A,"
            "' and',G13.5,1X,A)",
            {direction, f.moment * to_moment, units.moment, head.moment * to_moment, units.moment, head.force,
             units.force}));
      }
    }
  } else {
    const int piles = static_cast<int>(
        std::count_if(fallback.by_pile.begin(), fallback.by_pile.end(), [](double f) { return f > 0.0; }));
    lines = message_lines(
        "(/,' *** Warning - LOAD CASE',I5,': NO SOIL NODE OF',I5,' PILE(S) CARRIES A LATERAL FORCE',"
        "' (THE MOST LOADED: PILE',I5,')',/,"
        "' Springs that stand in for soil without lateral stiffness carry the lateral load:',/,"
        "'   X',G13.5,',  Y',G13.5,1X,A,',  moment about Z',G13.5,1X,A,/,"
        "' of the applied',/,"
        "'   X',G13.5,',  Y',G13.5,1X,A,',  moment about Z',G13.5,1X,A)",
        {load_case, piles, fallback.most + 1, fallback.carried.x, fallback.carried.y, units.force,
         fallback.carried.mz * to_moment, units.moment, applied.x, applied.y, units.force, applied.mz * to_moment,
         units.moment});
  }
  for (std::string& l : layers_at_pile(m, " The soil at the piles gives no lateral resistance:")) {
    lines.push_back(std::move(l));
  }
  lines.emplace_back(" (k, phi or Cu of 0.0, or a p-y curve of zeros): the results of this load case");
  lines.emplace_back(" are not sound; give the soil its lateral stiffness");
  lines.emplace_back("");
  run.sink.warning(std::move(lines));
  return false;
}

}  // namespace

LoadCaseResults load_case_stage(Services& run, const model::RunBlocks& b, const LoadCaseList& cases,
                                GeneratedModel& generated) {
  const PileModel& pile = generated.pile;
  PileSystemModel& sys = generated.system;
  LoadCaseResults out;
  model::ResultMaxima& maxima = out.maxima;
  const int n = b.run.nodes_per_pile;
  const bool nonlinear_piles = b.run.nlopt == 2;
  const model::PileMesh mesh = pile.mesh();

  // Nonlinear piles: the element sections and what the elements keep. The
  // strain extremes of the sections (by section number - 1) are those the
  // last state formed left; a case's results print and reset them.
  std::vector<int> element_section(pile.data.element_segment.begin(), pile.data.element_segment.end());
  std::vector<section::StrainExtremes> extremes(section::kSectionSlots);
  const analysis::PileSections sections{pile.sections, element_section};
  fem::FreeLengthChain* chain = sys.chain ? &*sys.chain : nullptr;
  analysis::PileIterationState state = analysis::make_pile_iteration_state(mesh, chain);

  // Soil springs along the piles (modes 0 to 3).
  std::optional<analysis::PileSoilIteration> soil;
  if (generated.soil) {
    const PileSoilModel& s = *generated.soil;
    soil.emplace(analysis::PileSoilRun{&s.springs, sys.soil_list, s.halfspace, pile.soil_mode, &s.grid, pile.py_x,
                                       pile.py_y, b.control.units});
  }

  // Linear piles: the member values of each element's section.
  std::vector<model::MemberValues> members;
  if (!nonlinear_piles) {
    for (int e = 0; e < n - 1; ++e) {
      members.push_back(pile.sections.member_values(element_section[e]));
    }
  }
  // Linear piles with a divided free length: the top element spans the free
  // length; the chain only turns the case's FREELD loads into end forces.
  const bool linear_chain = chain != nullptr && !nonlinear_piles;

  // The pile system as generation assembled it: in its coupling structure,
  // unless a coupled soil makes every soil equation meet every other.
  const int piles = pile.piles;
  const fem::PileSystemMatrix& base = sys.base;
  const bool in_structure = base.form() == fem::PileSystemMatrix::Form::coupling;

  // What the iterations add to the matrix: with linear piles, soil springs
  // that are not coupled and a superstructure condensed once, only the soil
  // equations' diagonal terms, so only those are put back. The iterations
  // then work on the generation's matrix itself, its soil diagonal kept
  // aside and put back when the loop ends: a copy would be megabytes of
  // fresh memory for a few thousand terms.
  SuperstructureModel* superstructure = generated.superstructure ? &*generated.superstructure : nullptr;
  const bool superstructure_updated = superstructure && superstructure->updated_per_iteration;
  const bool soil_diagonal_only = in_structure && !nonlinear_piles && !superstructure_updated;
  std::optional<fem::PileSystemMatrix> copy;
  fem::PileSystemMatrix& matrix = soil_diagonal_only ? sys.base : copy.emplace(base);
  const bool axis_springs = generated.soil && !soil::axis_spring_terms(generated.soil->springs).empty();
  SoilDiagonal soil_diagonal(matrix, sys.soil_list, soil_diagonal_only,
                             generated.soil ? generated.soil->springs.layout.components : 1, axis_springs);
  analysis::CaseSteps steps;
  if (soil_diagonal_only) {
    steps.restore = [&soil_diagonal](fem::PileSystemMatrix& a) { soil_diagonal.put_back(a); };
  } else {
    std::fill(matrix.values().begin(), matrix.values().end(), 0.0);
    steps.restore = [&base](fem::PileSystemMatrix& a) {
      std::copy(base.values().begin(), base.values().end(), a.values().begin());
    };
  }
  if (nonlinear_piles || soil || linear_chain) {
    steps.start_case = [&](fem::PileSystemMatrix& a, int load_case) {
      if (linear_chain) {
        fem::condense_free_length_loads(chain->arrays, chain->mesh, mesh, members[0], load_case, run.sink);
      }
      if (nonlinear_piles) {
        analysis::start_pile_elements(a.band(), a.band_diag(), mesh, sections, pile.partial_fixity, load_case, state,
                                      extremes, chain, run.sink);
      }
      if (soil) soil->start_case(a.band(), a.band_diag());
    };
    steps.update = [&](fem::PileSystemMatrix& a, std::span<const double> u, int load_case, int iteration,
                       model::SoilInteractionMode working, analysis::OtherImbalances& other) {
      if (nonlinear_piles) {
        for (auto& x : extremes) x = section::StrainExtremes{};
        const auto fl = analysis::update_pile_elements(a.band(), a.band_diag(), u, mesh, sections,
                                                       pile.partial_fixity, load_case, state, extremes, chain,
                                                       run.sink);
        other.free_length = fl.value;
        other.free_length_dof = fl.equation + 1;
      }
      if (soil) {
        other.update_pivots = soil->update(a.band(), a.band_diag(), u, iteration, working, run.sink);
        if (soil->chose_multipliers()) report::print_py_multipliers(*run.report, soil->multipliers());
      }
    };
  }

  if (soil) {
    steps.soil_forces = [&soil](std::span<double> v, double factor) { soil->add_offset_forces(v, factor); };
  }

  if (chain && chain->mesh.load_switch == 0) {
    steps.free_length_forces = [chain, &mesh](std::span<double> v, fem::EndForceAction action) {
      fem::add_free_length_end_forces(v, chain->arrays.end_forces, mesh.nodes_per_pile, mesh.piles, action);
    };
  }

  // A nonlinear superstructure: re-condensed in every iteration.
  add_superstructure_steps(superstructure, pile, sys, run.sink, steps);

  // Many piles are factorised pile by pile from the tips, each condensed onto
  // its head, and the heads last: the piles stay banded and only the heads'
  // block is full. A coupled soil makes every soil equation meet every
  // other: the direct solver then factorises the soil equations and the
  // heads as one full block, the rest of each pile condensed onto it.
  const bool conjugate_gradients = b.run.solver_choice == 1;
  fem::EliminationOrder order = fem::EliminationOrder::text;
  if (piles > 1 && in_structure) {
    order = fem::EliminationOrder::tips_first;
  } else if (piles > 1 && !conjugate_gradients) {
    order = fem::EliminationOrder::heads_last;
  }
  fem::PileSystemSolver solver(matrix, order,
                              order == fem::EliminationOrder::heads_last && !in_structure
                                  ? std::span<const int>(sys.soil_list)
                                  : std::span<const int>{});

  analysis::IterationLimits limits;
  limits.tolerances = sys.tolerances;
  limits.maxitn = b.analysis.maxitn;
  limits.at_least_two = nonlinear_piles;
  limits.mode = pile.soil_mode;
  limits.nodes_per_pile = n;
  limits.conjugate_gradients = conjugate_gradients;

  open_case_result_files(run.files, run.names, superstructure ? superstructure->groups.frames.formed : 0);
  analysis::OtherImbalances other;
  const auto neq = static_cast<std::size_t>(pile.neq);
  const std::vector<double> recovery =
      nonlinear_piles ? std::vector<double>{} : analysis::linear_pile_recovery_matrices(mesh, members);
  analysis::CaseWork work;
  analysis::PileForceTable forces;  // the case's element forces, the table kept from case to case
  for (int c = 1; c <= cases.count(); ++c) {
    const std::span<const double> f(sys.loads.data() + neq * static_cast<std::size_t>(c - 1), neq);
    const double start = cpu_seconds();
    out.outcomes.push_back(
        analysis::iterate_load_case(matrix, solver, f, c, limits, steps, other, run.sink, work));
    const double iterated = cpu_seconds();
    out.iterating_seconds += iterated - start;
    const analysis::CaseOutcome& o = out.outcomes.back();
    out.solver_counts += o.counts;
    if (!o.converged) break;
    warn_on_unbalanced_supports(run, b, superstructure, steps, f, work.residual, c, piles, n);
    if (nonlinear_piles) {
      forces = analysis::recover_pile_element_forces(o.u, mesh, sections, pile.partial_fixity, chain, state, extremes);
    } else {
      const std::vector<double> element_loads =
          linear_chain && chain->mesh.load_switch == 0
              ? fem::free_length_element_loads(chain->arrays, chain->mesh, mesh.piles, c)
              : std::vector<double>{};
      analysis::recover_linear_pile_element_forces(o.u, mesh, recovery, element_loads, forces);
    }
    out.structure_displacements.push_back(
        print_case_pile_results(run, b, generated, maxima, extremes, o, work.residual, c, forces,
                                soil ? &*soil : nullptr));
    // The members, cap and springs of the case.
    print_case_pier_results(run, b, generated, out.structure_displacements.back(), c);
    if (soil && !soil_carries_lateral_load(
                    run, b, pile, *generated.soil, *soil,
                    pile_system_lateral_load(steps, f, piles, n, generated.soil->springs.node_coordinates), forces,
                    o.u, sys.soil_list, sys.tolerances, c)) {
      out.without_lateral_soil.push_back(c);
    }
    run.files.flush_results();
    if (SequentialFile* plf = run.files.plot()) plf->flush();
    out.results_seconds += cpu_seconds() - iterated;
  }
  // The matrix as the last iteration left it, in the text profile, for the
  // stiffness report of a foundation-stiffness run; no other run reads it.
  if (b.run.stiffness_run == 1) {
    out.last_matrix.assign(static_cast<std::size_t>(fem::skyline_terms(sys.diag)), 0.0);
    matrix.scatter(out.last_matrix, sys.diag);
  }
  return out;
}

}  // namespace zandor::driver
