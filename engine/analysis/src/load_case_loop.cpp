#include "zandor/analysis/load_case_loop.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "zandor/common/fortran_format.h"
#include "zandor/fem/pcg.h"
#include "zandor/fem/skyline.h"
#include "zandor/fem/solver_report.h"

namespace zandor::analysis {

namespace {

using model::SoilInteractionMode;

bool all_finite(std::span<const double> v) {
  return std::all_of(v.begin(), v.end(), [](double x) { return std::isfinite(x); });
}

void screen(DiagnosticSink& sink, std::vector<std::string> lines) { sink.note(std::move(lines), Shown::screen_only); }

std::vector<std::string> dashes() { return format_lines("(/,1X,75('-'),/,1X,75('-'))"); }

void log_iteration(DiagnosticSink& sink, int load_case, int it, const fem::MaxImbalance& m,
                   const OtherImbalances& other, int nodes_per_pile) {
  const EquationPlace f = equation_place(m.feq, nodes_per_pile);
  const EquationPlace r = equation_place(m.meq, nodes_per_pile);
  const std::string fd(1, f.direction);
  const std::string md(1, r.direction);
  std::vector<std::string> lines = format_lines("(' Load Case = ',I5,' Iteration Number = ',I5)", {load_case, it});
  auto add = [&lines](std::vector<std::string> more) {
    for (auto& l : more) lines.push_back(std::move(l));
  };
  add(format_lines("(' Maximum out of balance force =',/,' F-MAX=',E11.4,' DISP=',E11.4,' Pile ',I3,', node ',I2,"
                   "' of ',I2,' in the ',A1,' direc.')",
                   {m.fmax, m.fdisp, f.pile, f.node, nodes_per_pile, fd}));
  add(format_lines("(' Maximum out of balance moment = ',/,' M-MAX=',E11.4,' ROTA=',E11.4,' Pile ',I3,', node ',I2,"
                   "' of ',I2,' in the ',A1,' direc.')",
                   {m.mmax, m.mdisp, r.pile, r.node, nodes_per_pile, md}));
  add(format_lines("(' Maximum out of balance force for the structure =',/,' F-MAX=',E11.4,' at structure dof ',I4)",
                   {other.structure, other.structure_dof}));
  add(format_lines(
      "(' Maximum out of balance force for the pile free length =',/,' F-MAX=',E11.4,' at structure dof ',I4)",
      {other.free_length, other.free_length_dof}));
  screen(sink, std::move(lines));
}

// Whether a conjugate-gradient solution's own residual q (its recurrence's)
// is well inside the out-of-balance test. The cycles' own stop, a
// correction below 1.0E-5 of the displacements, can come while the residual
// is still above the force tolerance (loads of hundreds of kips against a
// tolerance of a thousandth), and each iteration would then leave the same
// residual behind: the loop would creep and never pass its test. A tenth of
// the tolerances leaves the rest to the change of the stiffness.
bool solved_closely(std::span<const double> q, std::span<const double> x, const ConvergenceTolerances& tol) {
  const fem::MaxImbalance m = fem::find_max_imbalance(q, x);
  return m.fmax < 0.1 * tol.force && m.mmax < 0.1 * tol.moment;
}

// A freedom without stiffness whose zero diagonal the solver set to 1.0 has
// a displacement only when a load reached it: that load went into the unit
// spring, not into the piles, and a converged result would hide its loss.
void stop_on_loaded_repair(DiagnosticSink& sink, int load_case, int e, int nodes_per_pile) {
  if (e < 0) return;
  const EquationPlace p = equation_place(e, nodes_per_pile);
  const bool rotation = e % 6 >= 3;
  sink.stop(message_lines("(/,' *** ERROR - A LOAD OF LOAD CASE',I5,' REACHES PILE',I4,', NODE',I3,' IN THE ',A,"
                         "' DIRECTION,',' WHICH HAS NO STIFFNESS',/,' (EQUATION #',I4,', A ZERO DIAGONAL): CHECK',"
                         "' THE PILE PROPERTIES',/)",
                         {load_case, p.pile, p.node, std::string(rotation ? "R" : "") + p.direction, e + 1}));
}

}  // namespace

std::vector<std::string> soil_flexibility_warning(int load_case, int pivots) {
  return format_lines(
      "(/,' *** Warning - The soil flexibility of load case',I5,' is not positive definite:',I5,"
      "' negative pivots',/,"
      "' The half-space coupling between the piles outweighs the piles'' own soil flexibility',/,"
      "' (the near field of their p-y and t-z curves): the soil acts with negative stiffness',/,"
      "' and the results of this load case are not sound.',/,"
      "' The piles'' own springs are far stiffer than the half-space soil (GS of the soil input,',/,"
      "' from the mean initial p-y modulus): check that the p-y and t-z curves describe the',/,"
      "' same soil, or analyse the group uncoupled (IFLEX 0 or 1)',/)",
      {load_case, pivots});
}

EquationPlace equation_place(int e, int nodes_per_pile) {
  if (e < 0 || nodes_per_pile < 1) return {};
  static constexpr char letters[6] = {'Z', 'X', 'Y', 'Z', 'X', 'Y'};
  const int per_pile = 6 * nodes_per_pile;
  const int r = e % per_pile;
  return {e / per_pile + 1, r / 6 + 1, letters[r % 6]};
}

CaseOutcome iterate_load_case(fem::PileSystemMatrix& a, fem::PileSystemSolver& solver, std::span<const double> f,
                              int load_case, const IterationLimits& limits, const CaseSteps& steps,
                              OtherImbalances& other, DiagnosticSink& sink) {
  CaseWork work;
  return iterate_load_case(a, solver, f, load_case, limits, steps, other, sink, work);
}

CaseOutcome iterate_load_case(fem::PileSystemMatrix& a, fem::PileSystemSolver& solver, std::span<const double> f,
                              int load_case, const IterationLimits& limits, const CaseSteps& steps,
                              OtherImbalances& other, DiagnosticSink& sink, CaseWork& work) {
  const auto neq = static_cast<std::size_t>(a.neq());
  CaseOutcome out;
  out.u.assign(neq, 0.0);
  // Every term of these is written before it is read: the multiply fills
  // r, and the conjugate gradients set x from u, b from f and r and q from
  // their first product.
  std::vector<double>& r = work.residual;
  r.resize(neq);
  auto& cg = work;
  if (limits.conjugate_gradients) {
    for (auto* v : {&cg.x, &cg.b, &cg.r, &cg.q}) v->resize(neq);
  }

  if (steps.restore) steps.restore(a);
  if (steps.start_case) steps.start_case(a, load_case);

  screen(sink, {"", list_line({" LOAD CASE #=", load_case})});
  std::vector<std::string> heading{""};
  for (auto& l : dashes()) heading.push_back(std::move(l));
  heading.push_back(list_line({" LOAD CASE #=", load_case}));
  for (auto& l : dashes()) heading.push_back(std::move(l));
  sink.note(std::move(heading), Shown::report_only);
  screen(sink, {""});

  SoilInteractionMode working = limits.mode;
  int pivots_in_matrix = 0;  // the update pivots of the stiffness the next solve uses
  const ConvergenceTolerances& tol = limits.tolerances;
  for (int it = 1; it <= limits.maxitn; ++it) {
    screen(sink, {list_line({" ITERATION # = ", it})});
    bool solved_by_cg = false;
    const std::clock_t solve_start = std::clock();
    if (limits.conjugate_gradients && it >= 2 && solver.has_factors()) {
      // From the last displacements, which out.u still holds.
      std::copy(f.begin(), f.end(), cg.b.begin());
      if (steps.free_length_forces) steps.free_length_forces(cg.b, fem::EndForceAction::add);
      if (steps.soil_forces) steps.soil_forces(cg.b, -1.0);
      cg.x.assign(out.u.begin(), out.u.end());
      const fem::PcgOperators op{
          [&a](std::span<const double> x, std::span<double> y) { a.multiply(x, y); },
          [&solver](std::span<double> v) { solver.solve_with_factors(v); },
          [&limits](std::span<const double> q, std::span<const double> x) {
            return solved_closely(q, x, limits.tolerances);
          }};
      const fem::PcgResult pcg = fem::conjugate_gradients(op, {cg.x, cg.b, cg.r, cg.q}, fem::PcgStart::from_x);
      out.counts.cg_cycles += pcg.cycles;
      fem::report_pcg_result(sink, pcg);
      if (pcg.converged() && all_finite(cg.x)) {
        solved_by_cg = true;
        ++out.counts.cg_solutions;
        std::copy(cg.x.begin(), cg.x.end(), out.u.begin());
        // No factorisation of this matrix exists. A non-positive term of its
        // own diagonal means a non-positive pivot, and so does one of the
        // factors it was preconditioned with (a nearby matrix of the same
        // structure): either keeps the unstable-structure warning.
        out.nonpositive_pivots =
            std::max(a.count_nonpositive_diagonal(), solver.factors_nonpositive_pivots()) + pivots_in_matrix;
      } else {
        ++out.counts.cg_stalls;
      }
    }
    if (!solved_by_cg) {
      std::copy(f.begin(), f.end(), out.u.begin());
      if (steps.free_length_forces) steps.free_length_forces(out.u, fem::EndForceAction::add);
      if (steps.soil_forces) steps.soil_forces(out.u, -1.0);
      const auto solved = solver.solve(a, out.u, fem::PivotCheck::report);
      ++(solver.factorised_last() ? out.counts.factorisations : out.counts.factor_reuses);
      fem::report_skyline_messages(sink, solved.messages);
      out.nonpositive_pivots = solved.nonpositive_pivots + pivots_in_matrix;
      stop_on_loaded_repair(sink, load_case, fem::first_loaded_equation(fem::repaired_equations(solved.messages), out.u),
                            limits.nodes_per_pile);
    }
    out.counts.seconds += static_cast<double>(std::clock() - solve_start) / CLOCKS_PER_SEC;

    if (steps.restore) steps.restore(a);
    other.update_pivots = 0;
    if (steps.update) steps.update(a, out.u, load_case, it, working, other);
    out.soil_negative_pivots = std::max(pivots_in_matrix, other.update_pivots);
    pivots_in_matrix = other.update_pivots;
    a.multiply(out.u, r);
    fem::axpy(r, f.first(neq), -1.0);
    if (steps.free_length_forces) steps.free_length_forces(r, fem::EndForceAction::subtract);
    if (steps.soil_forces) steps.soil_forces(r, 1.0);
    out.imbalance = fem::find_max_imbalance(r, out.u);
    out.iterations = it;
    log_iteration(sink, load_case, it, out.imbalance, other, limits.nodes_per_pile);

    // Non-finite numbers pass no convergence test honestly (NaN compares
    // false): the case fails here, whatever iterations are left.
    if (!all_finite(out.u) || !all_finite(r) || !std::isfinite(other.structure) ||
        !std::isfinite(other.free_length)) {
      out.not_finite = true;
      break;
    }
    bool converged = false;
    const bool others_small = other.structure < tol.force && other.free_length < tol.force;
    if (working == SoilInteractionMode::halfspace_two_stage) {
      if (out.imbalance.fmax < tol.first_stage_force && out.imbalance.mmax < tol.first_stage_moment && others_small) {
        screen(sink, {" first convergence"});
        working = SoilInteractionMode::halfspace_linear;
      }
    } else {
      converged = out.imbalance.fmax < tol.force && out.imbalance.mmax < tol.moment && others_small;
    }
    if (converged && limits.at_least_two && it == 1) converged = false;
    if (converged) {
      out.converged = true;
      break;
    }
  }
  out.other = other;

  if (!out.converged) {
    if (out.soil_negative_pivots > 0) sink.warning(soil_flexibility_warning(load_case, out.soil_negative_pivots));
    // The report's block and the screen's carry the same message.
    std::vector<std::string> message;
    if (out.not_finite) {
      message = {"", " *** ERROR - The displacements or out-of-balance forces are not finite numbers",
                 " (overflow or division by zero): check the stiffness, lengths and loads of the model"};
    }
    for (auto& l : format_lines(
        "(T20,'::::CONVERGENCE NOT ACHIEVED FOR PIER',' ANALYSIS:::',/,' THE SOLUTION WOULD NOT CONVERGE IN',I10,"
        "' ITERATIONS',/)",
        {out.iterations})) {
      message.push_back(std::move(l));
    }
    std::vector<std::string> report = dashes();
    for (const auto& l : message) report.push_back(l);
    for (auto& l : dashes()) report.push_back(std::move(l));
    screen(sink, message);
    sink.warning(std::move(report), Shown::report_only);
    return out;
  }
  if (out.nonpositive_pivots > 0) {
    sink.warning({"", " *** Warning - Structure may be unstable ***", " Stiffness has negatives/zeros on the diagonal",
                  " Check displacements and results to be sure they are good", ""});
  }
  if (out.soil_negative_pivots > 0) sink.warning(soil_flexibility_warning(load_case, out.soil_negative_pivots));
  sink.note(format_lines("(/,'**** CONVERGENCE ACHIEVED FOR PIER ANALYSIS ****',/,'    THE SOLUTION CONVERGED IN ',"
                         "I10,' ITERATIONS',/)",
                         {out.iterations}),
            Shown::report_only);
  return out;
}

}  // namespace zandor::analysis
