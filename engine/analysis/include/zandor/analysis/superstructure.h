#pragma once
// The superstructure (frame members, cap shells, bearing springs) assembled
// from the element scratch files into one skyline matrix whose trailing
// equations are the pile heads, condensed onto them for the pile system,
// updated during the iteration of a load case and recovered afterwards.
#include <functional>
#include <span>
#include <vector>

#include "zandor/common/diagnostics.h"
#include "zandor/fem/form_stiffness.h"
#include "zandor/fem/large_array.h"
#include "zandor/fem/skyline.h"

namespace zandor {
}

namespace zandor::analysis {

// Everything kept between the condensation and the updates of the load cases.
struct CondensedSuperstructure {
  fem::SkylineStorage matrix;  // the factors of the newest assembly
  fem::SkylineRunIndex index;  // where those factors are not zero
  int neq = 0;
  int ne = 0;                  // eliminated (interior) equations
  int m = 0;                   // retained pile-head equations, the last m
  int nload = 0;
  std::vector<double> v;       // NEQ x nload: reduced loads, or displacements once recovered
  std::vector<double> f;       // NEQ x nload: the loads as assembled
  fem::LargeArray kc;          // m x m condensed stiffness, both triangles
  std::vector<double> rc;      // m x nload condensed loads
  fem::PivotCheck check = fem::PivotCheck::report;
  // Which assembly's factors each column of v was reduced with; the matrix's
  // own counter goes up with every factorisation.
  int factorisation = 0;
  std::vector<int> reduced_with;
  // The eliminated equations without stiffness in the newest factors: a zero
  // diagonal the check set to 1.0, or a zero pivot (kept, never divided by).
  std::vector<int> springless;
};

// The zero-pivot check of the condensation: off for a single joint, and for a
// single column on a single row or column of piles (its cap is a line and
// rotates freely about it until the piles hold it).
fem::PivotCheck condensation_check(int joints, int columns, int npx, int npy);

// Assembles the matrix of profile `low` from the element files and the loads
// (NEQ x nload, the nodal loads, to which the element loads are added).
// `add_springs` (may be empty) adds terms to the assembled matrix before the
// condensation (the cap's initial soil springs). Then condenses onto the last
// m equations. The factorisation's zero-pivot lines go to `solver_sink`; null
// leaves them unreported.
CondensedSuperstructure analyse_superstructure(std::span<fem::ElementFile> files, std::span<const int> low,
                                               int m, std::vector<double> loads, int nload, fem::PivotCheck check,
                                               const std::function<void(fem::SkylineStorage&)>& add_springs,
                                               DiagnosticSink& sink, DiagnosticSink* solver_sink);

// A load that reached an eliminated equation without stiffness: it went into
// the solver's unit spring, or stayed on a zero pivot, and not to the piles.
struct LostLoad {
  int load_case = -1;  // 0-based
  int equation = -1;   // superstructure equation, 0-based
};
// The first such load among the cases first_case..first_case+cases-1 whose
// loads stand reduced with the newest factors; load_case -1 when none.
LostLoad find_lost_load(const CondensedSuperstructure& s, int first_case, int cases);

// The displacements of all superstructure equations of case k (0-based) from
// the pile-head displacements `heads` (m values), with the newest factors. The
// case's loads are reduced with those factors first when they were reduced
// with an earlier assembly's. The result stays in column k of s.v.
std::span<const double> recover_structure_displacements(CondensedSuperstructure& s, std::span<const double> heads,
                                                        int k);

// The condensed loads of case k (0-based) brought in line with the newest
// factors: a case that starts after another case's updates had its loads
// reduced with an earlier assembly. Replaces rc(., k) and returns it.
std::span<const double> condense_case_loads(CondensedSuperstructure& s, int k);

// What an update hands back to the iteration.
struct SubstructureUpdate {
  double out_of_balance = 0.0;  // largest |K u - F| over the eliminated equations
  int equation = -1;            // where (0-based), -1 when none were eliminated
};

// Hooks of an update: re-forming the nonlinear members at the displacements u
// (before the assembly) and adding the cap's soil springs at u (after it).
struct UpdateHooks {
  std::function<void(std::span<const double> u)> reform_members;
  std::function<void(fem::SkylineStorage&, std::span<const double> u)> add_cap_springs;
};

// One update of load case k: recover, re-form, re-assemble (without loads),
// measure the out-of-balance, re-condense the case's loads; kc is replaced,
// rc(., k) too, and `pile_loads` (zeroed first) receives rc(., k) at the
// pile-system equations `pile_top_dofs` (m entries). Each step is announced
// on the screen as it starts.
SubstructureUpdate update_substructure(CondensedSuperstructure& s, std::span<fem::ElementFile> files,
                                       std::span<const double> heads, int k, std::span<const int> pile_top_dofs,
                                       std::span<double> pile_loads, const UpdateHooks& hooks,
                                       DiagnosticSink& sink, DiagnosticSink* solver_sink);

}  // namespace zandor::analysis
