#include "zandor/soil/driven_pile_tz.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <numbers>

#include "single_precision.h"

namespace zandor::soil {
namespace {

using detail::widened;
constexpr double pi = std::numbers::pi;

// Newton starts: at most this many steps each, the engine's count.
constexpr int newton_cap = 10;
// A step below this fraction of T counts as converged; Newton's quadratic
// convergence reaches round-off (about 1.0E-16 of T) one step later.
constexpr double newton_tolerance = 1.0E-12;
// The bracket stays just inside the limit force, where the law is finite.
constexpr double bracket_fraction = 0.9999993;
constexpr int bisection_cap = 100;
// Relative change of the midpoint that ends the bisection: tight enough that
// T(w(T)) returns T to 1.0E-10 near the limit as well.
constexpr double bisection_tolerance = 1.0E-13;

double limit_force(const DrivenPileShaft& s) {
  return s.limit_stress * s.perimeter * s.tributary_length;
}

// The stress measure X = |tau| r0 / tau_f of the law.
double stress_measure(double force, const DrivenPileShaft& s) {
  const double tau = force / (s.perimeter * s.tributary_length);
  return std::abs(tau) * s.radius / s.limit_stress;
}

DrivenPileTzResult bisect(const DrivenPileShaft& s, double rm, double w, int steps_so_far) {
  DrivenPileTzResult r;
  r.influence_radius = rm;
  r.iterations = steps_so_far;
  const double target = std::abs(w);
  auto excess = [&](double t) { return driven_pile_tz_displacement(t, s, rm) - target; };
  double lower = 0.0;
  double upper = bracket_fraction * limit_force(s);
  double mid = 0.5 * (lower + upper);
  bool done = false;
  // The cap leaves a bracket of 2^-100 of the limit force: the midpoint is the
  // root to round-off even where the relative test could not tell (a root
  // near 0.0).
  for (int k = 0; k < bisection_cap && !done; ++k) {
    ++r.iterations;
    const double product = excess(lower) * excess(mid);
    if (product == 0.0) break;
    if (product < 0.0)
      upper = mid;
    else
      lower = mid;
    const double next = 0.5 * (lower + upper);
    if (next != 0.0 && std::abs(next - mid) / next < bisection_tolerance) done = true;
    mid = next;
  }
  r.force = std::copysign(mid, w);
  r.solution = TzSolution::bisection;
  return r;
}

enum class NewtonEnd { converged, passed_limit, step_cap };

struct NewtonRun {
  double force = 0.0;
  int steps = 0;
  NewtonEnd end = NewtonEnd::step_cap;
};

// Newton on w(T) = |w| from T; the law is convex in T, so from below the
// first step overshoots the root and the rest come down to it monotonically.
NewtonRun newton(const DrivenPileShaft& s, double rm, double target, double start) {
  NewtonRun run;
  double t = start;
  const double r0 = s.radius;
  const double stiffness_scale = 2.0 * pi * s.shear_modulus * s.tributary_length;
  for (int k = 0; k < newton_cap; ++k) {
    const double x = stress_measure(t, s);
    const double a = rm - x;
    const double b = r0 - x;
    // At or past the limit stress (b = 0 would divide by zero).
    if (b <= 0.0) {
      run.end = NewtonEnd::passed_limit;
      run.force = t;
      return run;
    }
    // d/dT of T [ln(A/B) + X/B - X/A], times 2 pi G Lt; A > B > 0 here
    // because rm > r0.
    const double slope = std::log(a / b) + 2.0 * x * (rm - r0) / (a * b) + r0 * x / (b * b) -
                         rm * x / (a * a);
    const double step = (driven_pile_tz_displacement(t, s, rm) - target) * stiffness_scale / slope;
    t -= step;
    ++run.steps;
    if (std::abs(step) <= newton_tolerance * std::abs(t)) {
      run.end = NewtonEnd::converged;
      run.force = t;
      return run;
    }
  }
  run.force = t;
  return run;
}

}  // namespace

double minimum_influence_radius(double radius) { return widened(1.1f) * radius; }

double driven_pile_tz_displacement(double force, const DrivenPileShaft& s,
                                   double influence_radius) {
  const double rm = influence_radius;
  const double r0 = s.radius;
  assert(rm > r0);
  const double x = stress_measure(force, s);
  const double a = rm - x;
  const double b = r0 - x;
  if (b <= 0.0) {
    return force == 0.0 ? 0.0 : std::copysign(std::numeric_limits<double>::infinity(), force);
  }
  // A > B > 0, so the logarithm is always defined.
  return force * 0.5 / pi / s.tributary_length / s.shear_modulus *
         ((rm - r0) * x / (a * b) + std::log(a / b));
}

DrivenPileTzResult driven_pile_tz(const DrivenPileShaft& s, double influence_radius, double w) {
  assert(s.perimeter > 0.0 && s.tributary_length > 0.0 && s.radius > 0.0);
  DrivenPileTzResult r;
  r.influence_radius = std::max(influence_radius, minimum_influence_radius(s.radius));
  if (s.shear_modulus <= 0.0 || s.limit_stress <= 0.0 || w == 0.0) return r;
  const double rm = r.influence_radius;
  const double target = std::abs(w);

  // The engine's start 0.5 tau_f is a stress where a force belongs; it is kept
  // where it converges, and the force scale 0.5 tau_f P Lt is tried after it.
  const double starts[] = {0.5 * s.limit_stress, 0.5 * limit_force(s)};
  int steps = 0;
  for (int i = 0; i < 2; ++i) {
    const NewtonRun run = newton(s, rm, target, starts[i]);
    steps += run.steps;
    if (run.end == NewtonEnd::passed_limit) break;
    if (run.end == NewtonEnd::converged) {
      r.force = std::copysign(run.force, w);
      r.solution = i == 0 ? TzSolution::newton : TzSolution::newton_restarted;
      r.iterations = steps;
      return r;
    }
  }
  // w(T) rises from 0 to infinity on [0, tau_f P Lt), so the bracket always
  // holds the root (or the displacement lies beyond the bracket's end, which
  // the bisection then returns): the curve gives a force for every w.
  return bisect(s, rm, w, steps);
}

double driven_pile_influence_radius(const InfluenceRadiusNode& mid,
                                    const InfluenceRadiusNode& below_mid,
                                    const InfluenceRadiusNode& tip, double pile_length,
                                    double segment_radius) {
  auto secant = [](const InfluenceRadiusNode& n) {
    double ratio = 0.0;
    if (n.shear_stress != 0.0) {
      // No strength left (tau_f 0.0) counts as fully degraded.
      ratio = n.limit_stress != 0.0 ? std::abs(n.shear_stress) / std::abs(n.limit_stress) : 1.0;
    }
    ratio = std::clamp(ratio, 0.0, 0.99);
    return n.shear_modulus * (1.0 - ratio) * (1.0 - ratio);
  };
  const double nu = ((mid.poisson_ratio + below_mid.poisson_ratio) * 0.5 + tip.poisson_ratio) * 0.5;
  const double rm =
      (secant(mid) + secant(below_mid)) * 0.5 / secant(tip) * pile_length * 2.5 * (1.0 - nu);
  return std::max(rm, 5.0 * segment_radius);
}

double driven_pile_tip_qz(double w, double shear_modulus, double poisson_ratio,
                          double failure_load, double radius) {
  if (w <= 0.0) return 0.0;
  const double k = 4.0 * shear_modulus * radius / (1.0 - poisson_ratio);
  const double akw = k * w / failure_load;
  return 2.0 * k * w / (1.0 + 2.0 * akw + std::sqrt(1.0 + 4.0 * akw));
}

}  // namespace zandor::soil
