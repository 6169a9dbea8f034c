#pragma once
// Test helper: a retaining-wall soil layer from its values in the order of
// the input line (lower elevation first).
#include "zandor/model/retaining_wall.h"

namespace zandor::model::testing {

inline WallLayer wall_layer(double lower, double upper, double m, double c, double phi, double delta,
                            double gamma, double gamma_sat) {
  WallLayer l;
  l.lower = lower;
  l.upper = upper;
  l.sublayers = m;
  l.cohesion = c;
  l.phi = phi;
  l.delta = delta;
  l.gamma = gamma;
  l.gamma_sat = gamma_sat;
  return l;
}

}  // namespace zandor::model::testing
