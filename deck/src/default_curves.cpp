/*
 * Fills default stress-strain tables for concrete, reinforcing steel and strand into spans the
 * caller supplies. A concrete strength passes through mander_modulus, unconfined_peak_strain and
 * confined_strength to give a peak stress and strain. confined_stress_points or
 * unconfined_stress_points then turn that peak into a Popovics curve. confined_concrete_curves
 * does this work in ksi, scales the stresses back to the record's unit and mirrors all four tables
 * so that compression is negative.
 */
#include "zandor/deck/default_curves.h"

#include <algorithm>
#include <cmath>

#include "zandor/deck/steel_domains.h"

namespace zandor::deck {
namespace {

std::size_t idx(int i) { return static_cast<std::size_t>(i); }

// Popovics' curve as Mander et al. (1988), eq. 3 to 6, use it.
double popovics(double fcc, double x, double r) { return fcc * x * r / (r - 1.0 + std::pow(x, r)); }

// Built with compression positive: each table reversed and negated, so that
// strains rise and compression is negative.
void mirror_curve_tables(std::span<double> stress1, std::span<double> strain1, std::span<double> stress6,
                         std::span<double> strain6) {
  // The spans are views, so these copies write through to the caller's tables, and each needs 15
  // entries. Entries i and 14-i swap with their signs flipped and entry 7 is negated. A strain
  // table rising from -0.001 to ecu thus becomes one rising from -ecu to 0.001.
  for (auto t : {stress1, strain1, stress6, strain6}) {
    for (std::size_t i = 0; i < 7; ++i) {
      const double a = t[i];
      t[i] = -t[14 - i];
      t[14 - i] = -a;
    }
    t[7] = -t[7];
  }
}

}  // namespace

double mander_modulus(double fco) { return 60200.0 * std::sqrt(1000.0 * fco) / 1000.0; }

double unconfined_peak_strain(double fco, double ec) {
  const double n = 0.8 + fco / 2.5;
  // Below n = 2 (fco under 3) the strain is 0.002. Above that it passes 0.002 only for strong
  // concrete: fco = 10 gives ec = 6020 and 10/6020 * 4.8/3.8 = 0.0021.
  if (n < 2.0) return 0.002;
  return std::max(0.002, fco / ec * n / (n - 1.0));
}

ConfinedStrength confined_strength(double fco, double fl) {
  ConfinedStrength r;
  // At fl = 0 the bracket is -1.254 + 2.254 = 1, so fcc = fco and ecc is the unconfined peak
  // strain.
  r.fcc = fco * (-1.254 + 2.254 * std::sqrt(1.0 + 7.94 * fl / fco) - 2.0 * fl / fco);
  r.ecc = unconfined_peak_strain(fco, mander_modulus(fco)) * (1.0 + 5.0 * (r.fcc / fco - 1.0));
  return r;
}

void confined_stress_points(double fcc, double ecc, double rho_f, double fco, std::span<double> stress,
                            std::span<double> strain) {
  const double ecu = 0.004 + 0.0207 * rho_f;
  const double ec = mander_modulus(fco);
  // r uses the secant modulus fcc/ecc, so popovics gives fcc exactly at strain ecc (x = 1), which
  // is entry 12. Entry 13 lies midway to ecu and entry 14 sits at ecu.
  const double r = ec / (ec - fcc / ecc);
  strain[0] = -0.001;
  stress[0] = 0.0;
  strain[1] = 0.0;
  stress[1] = 0.0;
  const double factors[] = {0.07, 0.21, 0.28, 0.35, 0.42, 0.49, 0.56, 0.63, 0.7, 0.9, 1.0};
  for (int i = 0; i < 11; ++i) strain[idx(i + 2)] = ecc * factors[i];
  strain[13] = 0.5 * (ecc + ecu);
  strain[14] = ecu;
  for (int i = 2; i < default_curve_points; ++i) stress[idx(i)] = popovics(fcc, strain[idx(i)] / ecc, r);
}

void unconfined_stress_points(double fco, std::span<double> stress, std::span<double> strain) {
  const double ec = mander_modulus(fco);
  const double eco = unconfined_peak_strain(fco, ec);
  const double r = ec / (ec - fco / eco);
  // Strains for a peak at 0.002; a later peak stretches the compressive
  // points with it (the spalling points keep their place on the curve).
  const double e[] = {-0.01,   0.0,     0.00028, 0.00084, 0.00112, 0.0014, 0.00168, 0.00196,
                      0.00224, 0.00252, 0.0028,  0.0036,  0.0045,  0.005,  0.006};
  // Entries 0 and 1 do not stretch. With eco = 0.0021 the stretch is 1.05, so the point at 0.0036
  // moves to 0.00378.
  const double stretch = eco / 0.002;
  for (int i = 0; i < default_curve_points; ++i) strain[idx(i)] = i < 2 ? e[i] : e[i] * stretch;
  stress[0] = 0.0;
  stress[1] = 0.0;
  for (int i = 2; i < 12; ++i) stress[idx(i)] = popovics(fco, strain[idx(i)] / eco, r);
  stress[12] = 0.5 * stress[11];  // spalling
  stress[13] = 0.0;
  stress[14] = 0.0;
}

ConfinedCurves confined_concrete_curves(double fpc, const ConfinedCircle& circle, UnitsOption units) {
  const double ks = unit::stress_unit_in_ksi(units), kl = unit::length_unit_in_inches_rounded(units);
  const double fc = fpc * ks;
  const ConfiningSteel steel = confining_steel(circle, ks, kl);
  const LateralPressure p = lateral_pressure(steel);
  const double rho_s = p.rho_s, fyh = steel.yield, fl = p.fl;
  ConfinedCurves out;
  out.core_diameter = p.core_diameter;
  auto& y1 = out.cover_stress;
  auto& x1 = out.cover_strain;
  auto& y6 = out.core_stress;
  auto& x6 = out.core_strain;
  // Tables 1 are the cover and tables 6 the core. Without a shell the cover is unconfined and both
  // strengths are the core's. With a shell the cover takes the shell's pressure alone, and the
  // core adds that pressure to fl.
  if (!steel.shell) {
    const ConfinedStrength c = confined_strength(fc, fl);
    out.core_strength = c.fcc;
    out.shell_strength = c.fcc;
    confined_stress_points(c.fcc, c.ecc, rho_s * fyh, fc, y6, x6);
    unconfined_stress_points(fc, y1, x1);
  } else {
    const double rho_sh = p.rho_sh, fysh = steel.shell_yield;
    const ConfinedStrength sh = confined_strength(fc, p.fl_shell);
    out.shell_strength = sh.fcc;
    confined_stress_points(sh.fcc, sh.ecc, rho_sh * fysh, fc, y1, x1);
    const ConfinedStrength c = confined_strength(fc, fl + p.fl_shell);
    out.core_strength = c.fcc;
    confined_stress_points(c.fcc, c.ecc, rho_s * fyh + rho_sh * fysh, fc, y6, x6);
  }
  const double c = 1.0 / ks;
  // Stresses and the core diameter are scaled back only when ks is not 1; strains carry no unit.
  if (ks != 1.0) {
    out.core_diameter /= kl;
    for (int i = 0; i < default_curve_points; ++i) {
      y1[idx(i)] *= c;
      y6[idx(i)] *= c;
    }
    out.core_strength *= c;
    out.shell_strength *= c;
  }
  mirror_curve_tables(y1, x1, y6, x6);
  out.stress_conversion = c;
  return out;
}

void hardening_steel_curve(double fy, double es, double f40, std::span<double> strain, std::span<double> stress) {
  const HardeningSteelFit fit = hardening_steel_fit(fy, es, f40);
  const double ey = fit.yield_strain;
  const double esh = fit.hardening_strain;
  // m makes the curve reach 1.5 fy at x = p. For p = 0.1, q = 16 and m = 113.3, and the two terms
  // give 1.667 - 0.167 = 1.5. At x = 0 the formula gives fy, meeting the plateau. The spans need
  // 15 entries.
  const double p = fit.ultimate_strain - esh;
  const double fsu = 1.5 * fy;
  const double q = (30.0 * p + 1.0) * (30.0 * p + 1.0);
  const double m = ((fsu / fy) * q - 60.0 * p - 1.0) / (15.0 * p * p);
  strain[0] = 0.0;
  stress[0] = 0.0;
  strain[1] = ey;
  stress[1] = fy;
  strain[2] = esh;
  stress[2] = fy;
  for (int j = 1; j <= 12; ++j) {
    const double x = j <= 8 ? j * 0.0625 * p : 0.5 * p + (j - 8) * 0.125 * p;
    strain[idx(j + 2)] = esh + x;
    stress[idx(j + 2)] = fy * ((m * x + 2.0) / (60.0 * x + 2.0) + x * (60.0 - m) / (2.0 * q));
  }
}

double hardening_reference_stress(UnitsOption units) { return 40.0 * (1.0 / unit::stress_unit_in_ksi(units)); }

void strand_curve(double fsu, double es, UnitsOption units, std::span<double> strain, std::span<double> stress) {
  const int grade = strand_table_grade(fsu, units);
  // Grade 250 selects the first table and any other nonzero grade the 270 one. Stresses go from
  // ksi to the record's unit.
  if (grade != 0) {
    // The tables are in ksi.
    static constexpr double x250[] = {0.0, 0.0076, 0.0091, 0.0124, 0.0168, 0.0212, 0.03};
    static constexpr double y250[] = {0.0, 216.6, 222.52, 229.83, 235.11, 238.207, 241.667};
    static constexpr double x270[] = {0.0, 0.0086, 0.0102, 0.0124, 0.019, 0.0256, 0.03};
    static constexpr double y270[] = {0.0, 245.1, 257.7, 262.59, 266.67, 267.84, 268.26};
    const double* x = grade == 250 ? x250 : x270;
    const double* y = grade == 250 ? y250 : y270;
    const double ksi = unit::stress_unit_in_ksi(units);
    for (std::size_t i = 0; i < 7; ++i) {
      strain[i] = x[i];
      stress[i] = ksi == 1.0 ? y[i] : y[i] / ksi;
    }
  } else {
    const double epy = strand_yield_ratio * fsu / es;
    // f_of nears fsu as strain grows: a strain 1.1 times epy would give fsu(1 - 0.1/1.0) = 0.9
    // fsu.
    auto f_of = [&](double e) { return fsu * (1.0 - 0.1 / (e / epy - 0.1)); };
    strain[0] = 0.0;
    stress[0] = 0.0;
    strain[1] = epy;
    stress[1] = strand_yield_ratio * fsu;
    const double pts[] = {0.01, 0.015, 0.02, 0.025, 0.03};
    for (std::size_t i = 0; i < 5; ++i) {
      strain[i + 2] = pts[i];
      stress[i + 2] = f_of(pts[i]);
    }
  }
}

void unconfined_concrete_curve(double fc, double ec, bool tension, std::span<double> x, std::span<double> y) {
  // The parabola peaks at 0.85 fc at strain e0 (j = 7) and is sampled down to j = 2. Entry 7 is
  // instead the elastic point, ec times strain.
  const double e0 = 1.7 * fc / ec;
  x[0] = -0.0038;
  y[0] = -0.7225 * fc;
  for (int j = 7, p = 1; j >= 2; --j, ++p) {
    const double r = j / 7.0;
    x[idx(p)] = -j * e0 / 7.0;
    y[idx(p)] = -0.85 * fc * r * (2.0 - r);
  }
  x[7] = -e0 / 7.0;
  y[7] = -ec * e0 / 7.0;
  x[8] = 0.0;
  y[8] = 0.0;
  // With tension the cracking strain ft/ec is 0.000131578 whatever ec is. Without tension, entries
  // 9 and 10 hold zero stress. The spans need 13 entries.
  const double ft = tension ? 0.000131578 * ec : 0.0;
  x[9] = ft / ec;
  y[9] = ft;
  x[10] = 0.0003;
  y[10] = 0.5 * ft;
  x[11] = 0.002;
  y[11] = 0.0;
  x[12] = 0.005;
  y[12] = 0.0;
}

}  // namespace zandor::deck
