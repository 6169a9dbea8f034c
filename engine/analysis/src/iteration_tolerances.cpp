/*
 * Derives the convergence tolerances, including a tenfold looser first-stage pair, from one force
 * tolerance and the pile's element length.
 */
#include "zandor/analysis/iteration_tolerances.h"

#include <cassert>

namespace zandor::analysis {

ConvergenceTolerances convergence_tolerances(double toler, double pile_length, int nodes_per_pile) {
  assert(nodes_per_pile >= 2);
  ConvergenceTolerances t;
  t.force = toler;
  // A force tolerance over one element's length, e.g. length 100, toler 0.01, 11 nodes gives 0.1.
  t.moment = pile_length * toler / (nodes_per_pile - 1);
  t.first_stage_force = 10.0 * toler;
  t.first_stage_moment = pile_length * t.first_stage_force / (nodes_per_pile - 1);
  return t;
}

}  // namespace zandor::analysis
