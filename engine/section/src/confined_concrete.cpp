#include <algorithm>
#include <cmath>

#include "zandor/section/material_curves.h"
#include "zandor/model/unit_factors.h"

namespace zandor::section {
namespace {
std::size_t idx(int i) { return static_cast<std::size_t>(i); }

// Modulus of the unconfined concrete, 57000 sqrt(f'c) in psi written for ksi
// (ACI 318), here with the coefficient 60200 of the Mander model's calibration.
double concrete_modulus(double fco) { return 60200.0 * std::sqrt(1000.0 * fco) / 1000.0; }

// Popovics' curve as Mander et al. (1988), eq. 3 to 6, use it.
double popovics(double fcc, double x, double r) { return fcc * x * r / (r - 1.0 + std::pow(x, r)); }

// The strain of the unconfined peak. Mander's 0.002 leaves Popovics' r =
// Ec / (Ec - f'co / eco) defined only while f'co / 0.002 < Ec, that is below
// f'co = 14.5 ksi, and makes the curve ever steeper as that is approached.
// Stronger concrete reaches its peak later: Collins and Mitchell, "Prestressed
// Concrete Structures" (1991), after Thorenfeldt, Tomaszewicz and Jensen
// (1987), eco = (f'co / Ec) n / (n - 1) with n = 0.8 + f'co / 2.5 ksi.
// The larger of the two is taken from n = 2 (f'co = 3 ksi) up, where that fit
// holds; it exceeds 0.002 from about 8.4 ksi, so the peak strain rises
// continuously from there and r = n stays finite for every strength.
double unconfined_peak_strain(double fco, double ec) {
  const double n = 0.8 + fco / 2.5;
  if (n < 2.0) return 0.002;
  return std::max(0.002, fco / ec * n / (n - 1.0));
}
}  // namespace

ConfinedStrength confined_strength(double fco, double fl) {
  // Mander, Priestley and Park (1988), eq. 29 (five-parameter surface under
  // equal lateral confinement) and eq. 5 for the strain at the peak.
  ConfinedStrength r;
  r.fcc = fco * (-1.254 + 2.254 * std::sqrt(1.0 + 7.94 * fl / fco) - 2.0 * fl / fco);
  r.ecc = unconfined_peak_strain(fco, concrete_modulus(fco)) * (1.0 + 5.0 * (r.fcc / fco - 1.0));
  return r;
}

void confined_stress_points(double fcc, double ecc, double rho_f, double fco,
                            std::span<double> stress, std::span<double> strain) {
  const double ecu = 0.004 + 0.0207 * rho_f;
  const double ec = concrete_modulus(fco);
  const double r = ec / (ec - fcc / ecc);
  strain[0] = -0.001;
  stress[0] = 0.0;
  strain[1] = 0.0;
  stress[1] = 0.0;
  const double factors[] = {0.07, 0.21, 0.28, 0.35, 0.42, 0.49, 0.56, 0.63, 0.7, 0.9, 1.0};
  for (int i = 0; i < 11; ++i) strain[idx(i + 2)] = ecc * factors[i];
  strain[13] = 0.5 * (ecc + ecu);
  strain[14] = ecu;
  for (int i = 2; i < kCurvePoints; ++i) stress[idx(i)] = popovics(fcc, strain[idx(i)] / ecc, r);
}

void unconfined_stress_points(double fco, std::span<double> stress, std::span<double> strain) {
  const double ec = concrete_modulus(fco);
  const double eco = unconfined_peak_strain(fco, ec);
  const double r = ec / (ec - fco / eco);
  // Strains for a peak at 0.002; a later peak stretches the compressive
  // points with it (the spalling points keep their place on the curve).
  const double e[] = {-0.01,   0.0,     0.00028, 0.00084, 0.00112, 0.0014, 0.00168, 0.00196,
                      0.00224, 0.00252, 0.0028,  0.0036,  0.0045,  0.005,  0.006};
  const double stretch = eco / 0.002;
  for (int i = 0; i < kCurvePoints; ++i) strain[idx(i)] = i < 2 ? e[i] : e[i] * stretch;
  stress[0] = 0.0;
  stress[1] = 0.0;
  for (int i = 2; i < 12; ++i) stress[idx(i)] = popovics(fco, strain[idx(i)] / eco, r);
  stress[12] = 0.5 * stress[11];  // spalling
  stress[13] = 0.0;
  stress[14] = 0.0;
}

void mirror_curve_tables(std::span<double> stress1, std::span<double> strain1,
                         std::span<double> stress6, std::span<double> strain6) {
  for (auto t : {stress1, strain1, stress6, strain6}) {
    for (std::size_t i = 0; i < 7; ++i) {
      const double a = t[i];
      t[i] = -t[14 - i];
      t[14 - i] = -a;
    }
    t[7] = -t[7];
  }
}

deck::ConfiningSteel confining_steel(const CurrentSection& s, double ks, double kl) {
  // Only a circular section is confined.
  const CircularGeometry& g = std::get<CircularGeometry>(s.geometry);
  deck::ConfiningSteel c;
  c.yield = g.confining.fy * ks;
  c.spacing = g.confining.spacing * kl;
  c.bar_diameter = g.confining.bar_dia * kl;
  c.circle = s.layout.groups.layer_diameter[0] * kl;
  c.mild_area = s.materials.material_area[mat::mild] * kl * kl;
  c.spiral = s.transverse() == TransverseSteel::spiral;
  c.shell = s.confinement() != Confinement::spiral;
  c.shell_thickness = g.shell_thickness * kl;
  c.shell_inside = (g.outer_diameter - 2.0 * g.shell_thickness) * kl;
  c.shell_yield = s.materials.material_fy[mat::tube] * ks;
  return c;
}

ConfiningPressure confining_pressure(const CurrentSection& s, model::UnitsOption units) {
  ConfiningPressure p;
  // The model's constants are in kips and inches: metric input is converted
  // on entry and the stresses back at the end.
  double ks = 1.0, kl = 1.0;
  if (units == model::UnitsOption::metric_m_kn) {
    ks = model::unit::kpa_in_ksi;
    kl = model::unit::metre_in_inches_rounded;
  } else if (units == model::UnitsOption::metric_mm_kn) {
    ks = model::unit::kn_per_mm2_in_ksi;
    kl = model::unit::mm_in_inches_rounded;
  }
  p.ks = ks;
  p.kl = kl;
  p.fc = s.materials.fpc * ks;
  const deck::ConfiningSteel steel = confining_steel(s, ks, kl);
  const deck::LateralPressure l = deck::lateral_pressure(steel);
  p.rho_s = l.rho_s;
  p.fyh = steel.yield;
  p.core_diameter = l.core_diameter;
  p.fl = l.fl;
  if (steel.shell) {
    p.rho_sh = l.rho_sh;
    p.fysh = steel.shell_yield;
    p.fl_shell = l.fl_shell;
  }
  return p;
}

ConfinedConcrete confined_concrete_curve(const CurrentSection& s, model::UnitsOption units) {
  ConfinedConcrete out;
  ConfinedCore& core = out.confined;
  const ConfiningPressure p = confining_pressure(s, units);
  const double ks = p.ks, kl = p.kl, fc = p.fc, fl = p.fl, rho_s = p.rho_s, fyh = p.fyh;
  core.diameter = p.core_diameter;

  auto& y1 = out.cover_stress;
  auto& x1 = out.cover_strain;
  auto& y6 = out.core_stress;
  auto& x6 = out.core_strain;
  if (s.confinement() == Confinement::spiral) {
    const ConfinedStrength c = confined_strength(fc, fl);
    core.core_strength = c.fcc;
    core.shell_strength = c.fcc;
    confined_stress_points(c.fcc, c.ecc, rho_s * fyh, fc, y6, x6);
    unconfined_stress_points(fc, y1, x1);
  } else {
    const double rho_sh = p.rho_sh, fysh = p.fysh;
    const double fl_sh = p.fl_shell;
    const ConfinedStrength sh = confined_strength(fc, fl_sh);
    core.shell_strength = sh.fcc;
    confined_stress_points(sh.fcc, sh.ecc, rho_sh * fysh, fc, y1, x1);
    const ConfinedStrength c = confined_strength(fc, fl + fl_sh);
    core.core_strength = c.fcc;
    confined_stress_points(c.fcc, c.ecc, rho_s * fyh + rho_sh * fysh, fc, y6, x6);
  }

  const double c = 1.0 / ks;
  if (ks != 1.0) {
    core.diameter /= kl;
    for (int i = 0; i < kCurvePoints; ++i) {
      y1[idx(i)] *= c;
      y6[idx(i)] *= c;
    }
    core.core_strength *= c;
    core.shell_strength *= c;
  }
  mirror_curve_tables(y1, x1, y6, x6);
  out.stress_conversion = c;
  return out;
}

}  // namespace zandor::section
