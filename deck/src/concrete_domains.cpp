#include "zandor/deck/concrete_domains.h"

#include <algorithm>
#include <cmath>

#include "zandor/common/ties.h"

namespace zandor::deck {

std::optional<Message> confinement_stop(double fpc, double fl) {
  if (!(fpc > 0.0)) return std::nullopt;  // no concrete: nothing confined
  const double ratio = fl / fpc;
  if (ratio >= 0.0 && ratio <= largest_confinement_ratio) return std::nullopt;
  Message m;
  m.fmt("(' *** ERROR - THE CONCRETE STRENGTH FPC =',E12.4,' IS CONFINED BY A LATERAL PRESSURE FL =',E12.4)",
        {fpc, fl})
      .fmt("(' FL / FPC =',E12.4,': THE CONFINED STRENGTH IS GIVEN FOR 0.0 TO ',F6.3,' (MANDER ET AL. 1988)')",
           {ratio, largest_confinement_ratio});
  return m;
}

ConfiningSteel confining_steel(const ConfinedCircle& circle, double ks, double kl) {
  ConfiningSteel c;
  c.yield = circle.yield * ks;
  c.spacing = circle.spacing * kl;
  c.bar_diameter = circle.bar_diameter * kl;
  c.circle = circle.first_circle * kl;
  c.mild_area = circle.mild_area * kl * kl;
  c.spiral = circle.transverse == 1;
  c.shell = circle.confinement != 1;
  c.shell_thickness = circle.shell_thickness * kl;
  c.shell_inside = (circle.diameter - 2.0 * circle.shell_thickness) * kl;
  c.shell_yield = circle.shell_yield * ks;
  return c;
}

LateralPressure lateral_pressure(const ConfiningSteel& c) {
  // pi as the section computations take it, so that the engine's curve and
  // this rule see the same numbers.
  constexpr double pi = 3.1415926535;
  LateralPressure p;
  const double ds = c.circle, sp = c.spacing, db = c.bar_diameter, as = c.mild_area;
  const double s_clear = sp - db;
  p.rho_cc = 4.0 * as / (pi * ds * ds);
  p.rho_s = pi * db * db / (ds * sp);
  // The arching between two turns reaches the core's axis at s' = 2 ds:
  // past it no part of the core is confined (ke 0), where the square of the
  // hoops' form would rise again and the spiral's turn negative. A clear
  // spacing that ties with 2 ds is 2 ds: a pitch typed as 2 ds + db in
  // metres or millimetres lands a unit of its last digit short of it once
  // subtracted and converted, which left a ke of 1E-16 where kips and
  // inches give 0.
  const double two_ds = 2.0 * ds;
  const double arch = common::length_below(s_clear, two_ds, two_ds) ? 1.0 - s_clear / two_ds : 0.0;
  p.ke = (c.spiral ? arch : arch * arch) / (1.0 - p.rho_cc);
  p.core_diameter = std::sqrt(4.0 * p.ke * (pi * ds * ds / 4.0 - as) / pi);
  p.fl = 0.5 * p.ke * p.rho_s * c.yield;
  if (c.shell) {
    p.rho_sh = 4.0 * c.shell_thickness / c.shell_inside;
    p.fl_shell = 0.5 * p.rho_sh * c.shell_yield;
  }
  return p;
}

std::optional<Message> confining_pitch_stop(const ConfiningSteel& steel) {
  if (!(steel.spacing < steel.bar_diameter)) return std::nullopt;
  Message m;
  m.fmt("(' *** ERROR - THE PITCH OF THE CONFINING STEEL S =',E12.4,' IS LESS THAN ITS BAR DIAMETER =',E12.4)",
        {steel.spacing, steel.bar_diameter})
      .text(" ITS TURNS WOULD OVERLAP: THE CLEAR SPACING S - D MUST NOT BE NEGATIVE");
  return m;
}

std::optional<Message> filled_core_stop(const ConfiningSteel& steel) {
  // pi as lateral_pressure takes it, so that the stop and ke agree at 1.
  constexpr double pi = 3.1415926535;
  const double core = pi * steel.circle * steel.circle / 4.0;
  if (4.0 * steel.mild_area / (pi * steel.circle * steel.circle) < 1.0) return std::nullopt;
  Message m;
  m.fmt("(' *** ERROR - THE LONGITUDINAL BARS OF A CONFINED SECTION HAVE AN AREA AS =',E12.4)", {steel.mild_area})
      .fmt("(' NOT LESS THAN THE CORE INSIDE THE SPIRAL PI DS**2/4 =',E12.4,': NO CONCRETE IS CONFINED')", {core});
  return m;
}

std::optional<Message> confined_section_stop(double fpc, const ConfiningSteel& steel) {
  if (fpc == 0.0) return std::nullopt;  // no concrete: no confined curve is built
  if (auto stop = confining_pitch_stop(steel)) return stop;
  if (auto stop = filled_core_stop(steel)) return stop;
  const LateralPressure p = lateral_pressure(steel);
  for (const double fl : {p.fl + p.fl_shell, p.fl_shell})
    if (auto stop = confinement_stop(fpc, fl)) return stop;
  return std::nullopt;
}

double prestressed_concrete_stress(double force, double area, bool mild, double mild_modulus, double ec,
                                   double mild_area) {
  if (!mild || mild_area == 0.0) return -force / area;
  return -force / ((mild_modulus / ec - 1.0) * mild_area + area);
}

double user_concrete_modulus(std::span<const double> strains, std::span<const double> stresses) {
  const std::size_t n = std::min(strains.size(), stresses.size());
  if (n < 2) return 0.0;
  std::size_t i = 1;
  while (i < n - 1 && strains[i] < 0.0) ++i;
  return (stresses[i] - stresses[i - 1]) / (strains[i] - strains[i - 1]);
}

std::optional<Message> user_concrete_modulus_stop(double ec) {
  if (ec > 0.0) return std::nullopt;
  Message m;
  m.text(" *** ERROR - THE CONCRETE MODULUS MUST BE POSITIVE WHEN MILD BARS SHARE THE PRESTRESS")
      .fmt("(' The slope of the concrete curve C= at zero strain, EC =',E12.4)", {ec});
  return m;
}

CurveBranch rising_branch(std::span<const double> strains, std::span<const double> stresses) {
  const int n = static_cast<int>(std::min(strains.size(), stresses.size()));
  const auto at = [](int i) { return static_cast<std::size_t>(i); };
  CurveBranch b;
  if (n < 2) return b;
  int origin = 0;  // the last point at or below zero strain
  for (int i = 0; i < n; ++i)
    if (strains[at(i)] <= 0.0) origin = i;
  while (origin > 0 && strains[at(origin - 1)] == strains[at(origin)]) --origin;
  b.first = b.last = origin;
  while (b.first > 0 && stresses[at(b.first - 1)] < stresses[at(b.first)]) --b.first;
  while (b.last < n - 1 && stresses[at(b.last + 1)] > stresses[at(b.last)]) ++b.last;
  return b;
}

std::optional<Message> prestress_concrete_stop(std::span<const double> strains, std::span<const double> stresses,
                                               double sigma, double fpc) {
  if (!(std::abs(sigma) > 0.0001 * fpc)) return std::nullopt;
  const CurveBranch b = rising_branch(strains, stresses);
  // The branch's stresses rise point by point: a stress lies on it when it
  // lies between its ends, or within a point's tolerance of one.
  if (b.last > b.first && sigma >= stresses[static_cast<std::size_t>(b.first)] - curve_point_tolerance &&
      sigma <= stresses[static_cast<std::size_t>(b.last)] + curve_point_tolerance)
    return std::nullopt;
  Message m;
  m.text(" *** ERROR - THE CONCRETE STRESS UNDER THE PRESTRESS LIES BEYOND THE CONCRETE CURVE")
      .fmt("(' Concrete stress under the prestress =',E12.4)", {sigma});
  return m;
}

}  // namespace zandor::deck
