#pragma once
// The shared curve helpers and Gauss rule in the form the section routines
// use them: fixed-size tables with a point count.
#include <span>

namespace zandor::section::detail {

struct CurvePoint {
  double stress = 0.0;
  double tangent = 0.0;
  double secant = 0.0;
  int range = 0;  // -1 below the table, 0 inside, 1 beyond
};

// Stress, tangent and secant of the curve (stress y over strain x, n points)
// at strain x (numerics::curve_tangent).
CurvePoint curve_at(std::span<const double> y, std::span<const double> x, double strain, int n,
                    int symmetry = 0, double x0 = 0.0, double f0 = 0.0);

// The y value at x of the table (x ascending, numerics::curve_lookup); `cell` is
// left alone (and false returned) when x lies outside the table.
bool lookup(std::span<const double> xt, std::span<const double> yt, double x, double& cell,
            int n);

void gauss_rule(std::span<double> points, std::span<double> weights, int n);

}  // namespace zandor::section::detail
