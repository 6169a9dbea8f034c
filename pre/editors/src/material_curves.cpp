#include "zandor/pre_editors/material_curves.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "zandor/pre_editors/curve_points.h"
#include "zandor/pre_editors/section_editor.h"

namespace zandor::pre_editors {

namespace {

const double pi = std::acos(-1.0);

// Inch per length unit of the model.
double length_factor(UnitsOption units) { return unit::length_unit_in_inches_rounded(units); }
// Ksi per stress unit of the model: a kilonewton per square length unit in
// the metric options.
double stress_factor(UnitsOption units) {
  if (units != UnitsOption::metric_m_kn && units != UnitsOption::metric_mm_kn) return 1.0;
  const double l = length_factor(units);
  return unit::kn_in_kips_rounded / (l * l);
}

void put(MaterialCurveTable& t, double strain, double stress) {
  const auto k = static_cast<std::size_t>(t.points++);
  t.strain[k] = static_cast<float>(strain);
  t.stress[k] = static_cast<float>(stress);
}

// Built with compression positive: reversed and negated so that strains
// rise and compression is negative.
void reverse_negate(MaterialCurveTable& t) {
  const auto n = static_cast<std::size_t>(t.points);
  std::reverse(t.strain.begin(), t.strain.begin() + static_cast<std::ptrdiff_t>(n));
  std::reverse(t.stress.begin(), t.stress.begin() + static_cast<std::ptrdiff_t>(n));
  for (std::size_t i = 0; i < n; ++i) {
    t.strain[i] = -t.strain[i];
    t.stress[i] = -t.stress[i];
  }
}

// A curve given from the origin up, completed by its image through the
// origin.
void mirror(MaterialCurveTable& t) {
  const int n = t.points;
  MaterialCurveTable m;
  for (int i = n - 1; i >= 1; --i) put(m, -t.strain[static_cast<std::size_t>(i)], -t.stress[static_cast<std::size_t>(i)]);
  for (int i = 0; i < n; ++i) put(m, t.strain[static_cast<std::size_t>(i)], t.stress[static_cast<std::size_t>(i)]);
  t = m;
}

void unconfined_concrete(double fc, double ec, MaterialCurveTable& t) {
  t = {};
  if (!(fc > 0.0)) {
    put(t, -1.0, 0.0);
    put(t, 1.0, 0.0);
    return;
  }
  const double e0 = 1.7 * fc / ec;
  put(t, -0.0038, -0.7225 * fc);
  for (int k = 2; k <= 7; ++k) {
    const double e = e0 * (1.0 - (k - 2) / 7.0);
    const double r = e / e0;
    put(t, -e, -0.85 * fc * (2.0 * r - r * r));
  }
  put(t, -e0 / 7.0, -ec * e0 / 7.0);
  put(t, 0.0, 0.0);
  const double ft = 0.000131578 * ec;
  put(t, 0.000131578, ft);
  put(t, 0.0003, ft / 3.0);
  put(t, 0.002, 0.0);
  put(t, 0.003, 0.0);
}

constexpr double rising[] = {0.07, 0.21, 0.28, 0.35, 0.42, 0.49, 0.56, 0.63, 0.7, 0.9};

// Mander's 5000 sqrt(f'c) in MPa, that is 60,200 sqrt(f'c) in psi, with f'c
// in ksi.
double initial_modulus(double fco) {
  return 60200.0 * std::sqrt(unit::pounds_per_kip * fco) / unit::pounds_per_kip;
}

double mander(double fc, double e, double e_peak, double r) {
  const double x = e / e_peak;
  return fc * x * r / (r - 1.0 + std::pow(x, r));
}

void cover_concrete(double fco, MaterialCurveTable& t) {
  t = {};
  const double eco = 0.002;
  const double ec = initial_modulus(fco);
  const double r = ec / (ec - fco / eco);
  put(t, -0.01, 0.0);
  put(t, 0.0, 0.0);
  double last = 0.0;
  for (double f : rising) {
    const double e = 0.004 * f;
    last = mander(fco, e, eco, r);
    put(t, e, last);
  }
  put(t, 0.0045, 0.5 * last);
  put(t, 0.005, 0.0);
  put(t, 0.006, 0.0);
  reverse_negate(t);
}

void scale_stresses(MaterialCurveTable& t, double factor) {
  for (int i = 0; i < t.points; ++i) t.stress[static_cast<std::size_t>(i)] = static_cast<float>(t.stress[static_cast<std::size_t>(i)] * factor);
}

void plain_steel(double fy, double e, MaterialCurveTable& t) {
  t = {};
  put(t, -0.09999, -fy);
  put(t, -fy / e, -fy);
  put(t, fy / e, fy);
  put(t, 0.09999, fy);
}

void park_steel(double fy, double e, double fref, MaterialCurveTable& t) {
  t = {};
  const double ey = fy / e;
  const double esh = (32.0 - 18.0 * fy / fref) * ey;
  const double esu = 3.0 * esh + 0.18 - (2.0 * esh + 0.04) * fy / fref;
  const double rho = esu - esh;
  const double w = 30.0 * rho + 1.0;
  const double m = (1.5 * w * w - 60.0 * rho - 1.0) / (15.0 * rho * rho);
  auto stress = [&](double strain) {
    const double x = strain - esh;
    return fy * ((m * x + 2.0) / (60.0 * x + 2.0) + x * (60.0 - m) / (2.0 * w * w));
  };
  put(t, 0.0, 0.0);
  put(t, ey, fy);
  put(t, esh, fy);
  for (int k = 1; k <= 8; ++k) put(t, esh + k * rho / 16.0, stress(esh + k * rho / 16.0));
  for (int k = 1; k <= 4; ++k) {
    const double s = esh + 0.5 * rho + k * rho / 8.0;
    put(t, s, stress(s));
  }
  mirror(t);
}

void strand(double fsu, double e, MaterialCurveTable& t) {
  t = {};
  static constexpr double table250[7][2] = {{0, 0},           {0.0076, 216.6},   {0.0091, 222.52}, {0.0124, 229.83},
                                            {0.0168, 235.11}, {0.0212, 238.207}, {0.03, 241.667}};
  static constexpr double table270[7][2] = {{0, 0},           {0.0086, 245.1},  {0.0102, 257.7}, {0.0124, 262.59},
                                            {0.019, 266.67},  {0.0256, 267.84}, {0.03, 268.26}};
  if (fsu == 250.0 || fsu == 270.0) {
    for (const auto& p : fsu == 250.0 ? table250 : table270) put(t, p[0], p[1]);
  } else {
    const double e1 = 0.8871 * fsu / e;
    put(t, 0.0, 0.0);
    put(t, e1, 0.8871 * fsu);
    for (double s : {0.01, 0.015, 0.02, 0.025, 0.03}) put(t, s, fsu * (1.0 - 0.0744407 / (s / e1 - 0.163399)));
  }
  mirror(t);
}

}  // namespace

ConfinedStrength pre_confined_strength(double fco, double pl) {
  ConfinedStrength c;
  c.fcc = fco * (2.254 * std::sqrt(1.0 + 7.94 * pl / fco) - 2.0 * pl / fco - 1.254);
  c.ecc = 0.002 * (1.0 + 5.0 * (c.fcc / fco - 1.0));
  return c;
}

void pre_confined_concrete_curve(double fcc, double ecc, double u, double fco, MaterialCurveTable& out) {
  out = {};
  const double ecu = 0.004 + 0.0207 * u;
  const double ec = initial_modulus(fco);
  const double r = ec / (ec - fcc / ecc);
  put(out, -0.001, 0.0);
  put(out, 0.0, 0.0);
  for (double f : rising) put(out, f * ecc, mander(fcc, f * ecc, ecc, r));
  for (double e : {ecc, 0.5 * (ecu + ecc), ecu}) put(out, e, mander(fcc, e, ecc, r));
  reverse_negate(out);
}

void pre_build_material_curves(const MaterialInputs& in, MaterialCurveTables& curves) {
  // Everything in kip-inch units here; the stresses go back at the end.
  const double l = length_factor(in.units_code), f = stress_factor(in.units_code);
  const double d = in.diameter * l, t = in.shell * l, s = in.spacing * l, db = in.bar_diameter * l;
  const double ds = in.ds * l, as = in.as * l * l;
  const double fco = in.fc * f, fyh = in.fyh * f, fyt = in.fy[3] * f;
  const double dc = d - 2.0 * t;
  const double clear = s - db;
  const double asp = pi * db * db / 4.0;
  // The forms keep a layer of positive diameter and a positive spacing
  // whenever confinement is chosen; without them there is no confinement.
  double rho_cc = 0.0, rho_s = 0.0, ke = 0.0;
  if (ds > 0.0 && s > 0.0) {
    rho_cc = 4.0 * as / (pi * ds * ds);
    rho_s = 4.0 * asp / (ds * s);
    // Past a clear spacing of 2 ds the arching between turns reaches the
    // axis: nothing is confined (the square would rise again).
    const double q = std::max(0.0, 1.0 - clear / (2.0 * ds));
    ke = (in.ispti == 2 ? q : q * q) / (1.0 - rho_cc);
  }
  const double pl = 0.5 * ke * rho_s * fyh;
  MaterialCurveTable& c0 = curves[0];
  MaterialCurveTable& c5 = curves[5];
  if (in.icon == 1) {
    const ConfinedStrength cc = pre_confined_strength(fco, pl);
    pre_confined_concrete_curve(cc.fcc, cc.ecc, rho_s * fyh, fco, c5);
    cover_concrete(fco, c0);
  } else {
    const double rho_t = dc > 0.0 ? 4.0 * t / dc : 0.0;
    const double plt = 0.5 * rho_t * fyt;
    const ConfinedStrength shell = pre_confined_strength(fco, plt);
    pre_confined_concrete_curve(shell.fcc, shell.ecc, rho_t * fyt, fco, c0);
    const ConfinedStrength both = pre_confined_strength(fco, pl + plt);
    pre_confined_concrete_curve(both.fcc, both.ecc, rho_s * fyh + rho_t * fyt, fco, c5);
  }
  scale_stresses(c0, 1.0 / f);
  scale_stresses(c5, 1.0 / f);
}

void build_stress_strain_curves(const MaterialInputs& in, MaterialCurveTables& curves) {
  for (MaterialCurveTable& c : curves) c = {};
  if (in.icon > 0 && in.fc > 0.0)
    pre_build_material_curves(in, curves);
  else
    unconfined_concrete(in.fc, in.ec, curves[0]);
  const double fref = 40.0 / stress_factor(in.units_code);
  for (std::size_t k = 0; k < 4; ++k) {
    if (in.ksteel[k] != 1) continue;
    MaterialCurveTable& t = curves[k + 1];
    if (k == 1)
      strand(in.fy[k], in.es[k], t);
    else if (in.icon == 0)
      plain_steel(in.fy[k], in.es[k], t);
    else
      park_steel(in.fy[k], in.es[k], fref, t);
  }
}

MaterialInputs material_inputs(const pre_model::PropertyValues& p, UnitsOption units_code) {
  MaterialInputs in;
  in.units_code = units_code;
  in.fc = p.concrete[0];
  in.ec = p.concrete[1];
  for (std::size_t k = 0; k < 4; ++k) {
    in.fy[k] = p.steel[0][k];
    in.es[k] = p.steel[1][k];
    in.ksteel[k] = p.ksteel[k];
  }
  // Confinement belongs to round sections; a rectangle keeps whatever an
  // earlier round shape left in the copy but is never confined.
  const bool round = p.ktype == 1;
  in.icon = round ? p.icon : 0;
  in.ispti = p.ispti;
  in.fyh = p.confinement_yield;
  in.spacing = p.confinement_spacing;
  in.bar_diameter = p.confinement_bar_diameter;
  in.shell = p.shell_thickness;
  in.diameter = p.width;
  const int groups = std::clamp(p.bar_group_count, 0, pre_model::PropertyValues::max_bar_groups);
  if (p.ktype == 2 && p.istnopt == 1) {
    const StandardPrestressedSection& sps = standard_prestressed_section(units_code);
    for (std::size_t i = 0; i < sps.widths.size(); ++i)
      if (sps.widths[i] == p.width) in.as = (4 * sps.strands_per_side[i] - 4) * static_cast<double>(sps.strand_area[i]);
  } else {
    for (int i = 0; i < groups; ++i) {
      const pre_model::BarGroup& b = p.bar_groups[static_cast<std::size_t>(i)];
      in.as += b.bar_count * static_cast<double>(b.area);
      if (!(p.ktype == 2)) in.ds = std::max(in.ds, static_cast<double>(b.coord2));
    }
  }
  return in;
}

void draw_stress_strain_curve(toolkit::Graphics& g, const MaterialInputs& in, MaterialCurveTables& curves) {
  build_stress_strain_curves(in, curves);
  auto show = [&](MaterialCurveTable& t, std::string_view title, std::string_view second) {
    int n = t.points;
    const CurveText text{title, second, "Strain", "Stress"};
    edit_curve_graphic(g, std::span<float>(t.strain.data(), static_cast<std::size_t>(n)),
                       std::span<float>(t.stress.data(), static_cast<std::size_t>(n)), n, text, false, nullptr,
                       in.units_code);
  };
  if (in.fc > 0.0) {
    if (in.icon == 0)
      show(curves[0], "Stress-Strain", "for Concrete");
    else if (in.icon == 1)
      show(curves[0], "Stress-Strain for", "Unconfined (Cover) Concrete");
    else
      show(curves[0], "Stress-Strain for", "Confined (Spiral) Concrete");
    if (in.icon == 1)
      show(curves[5], "Stress-Strain for", "Confined (Spiral) Concrete");
    else if (in.icon > 1)
      show(curves[5], "Stress-Strain for", "Confined (Shell) Concrete");
  }
  static const std::string kinds[] = {"for Mild Steel              ", "for Prestress Steel         ",
                                      "for H section Steel         ", "for Tubular Steel           "};
  for (std::size_t k = 0; k < 4; ++k) {
    if (in.ksteel[k] != 1) continue;
    if (k == 3 && in.icon > 1) continue;
    show(curves[k + 1], "Stress-Strain", kinds[k]);
  }
}

void show_material_curve(toolkit::Graphics& g, const pre_model::PropertyValues& p, UnitsOption units_code,
                         MaterialCurveTables& curves) {
  draw_stress_strain_curve(g, material_inputs(p, units_code), curves);
}

}  // namespace zandor::pre_editors
