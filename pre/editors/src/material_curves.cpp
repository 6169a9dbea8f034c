/*
 * Builds stress-strain point tables for a section's concrete and steel, and draws each table as a
 * curve. material_inputs collects the values from a property set, build_stress_strain_curves fills
 * the tables, and draw_stress_strain_curve rebuilds them and titles each one by the confinement
 * option. Table 0 holds the concrete or cover curve, tables 1 to 4 hold the four steel kinds in
 * input order, and table 5 holds the confined core curve. A table left with 0 points is never
 * drawn as a core curve.
 */
#include "zandor/pre_editors/material_curves.h"

#include <array>
#include <span>
#include <string>

#include "zandor/deck/default_curves.h"
#include "zandor/pre_editors/curve_points.h"
#include "zandor/pre_model/confined_section.h"

namespace zandor::pre_editors {

namespace {

// Appends one point and advances the count. Values are narrowed to float for the curve editor.
void put(MaterialCurveTable& t, double strain, double stress) {
  const auto k = static_cast<std::size_t>(t.points++);
  t.strain[k] = static_cast<float>(strain);
  t.stress[k] = static_cast<float>(stress);
}

// A table of the run's curves, point by point.
void put_all(MaterialCurveTable& t, std::span<const double> strain, std::span<const double> stress) {
  // Clearing first sets points to 0, so the copied curve is the table's only content.
  t = {};
  for (std::size_t i = 0; i < strain.size(); ++i) put(t, strain[i], stress[i]);
}

// A curve given from the origin up, completed by its image through the
// origin.
void mirror(MaterialCurveTable& t) {
  // Builds an odd-symmetric curve. Points n-1 down to 1 are negated and come first, then all n
  // originals follow. Point 0 is not negated, so it appears once: 4 points give 7.
  const int n = t.points;
  MaterialCurveTable m;
  for (int i = n - 1; i >= 1; --i) put(m, -t.strain[static_cast<std::size_t>(i)], -t.stress[static_cast<std::size_t>(i)]);
  for (int i = 0; i < n; ++i) put(m, t.strain[static_cast<std::size_t>(i)], t.stress[static_cast<std::size_t>(i)]);
  t = m;
}

void unconfined_concrete(double fc, double ec, MaterialCurveTable& t) {
  t = {};
  // A zero, negative or NaN strength gives a flat two-point line at zero stress instead of a
  // curve.
  if (!(fc > 0.0)) {
    put(t, -1.0, 0.0);
    put(t, 1.0, 0.0);
    return;
  }
  // Traced with fc=4 and ec=3600: e0 is about 0.00189, which lies right of the first point at
  // -0.0038, so strains rise from left to right.
  const double e0 = 1.7 * fc / ec;
  put(t, -0.0038, -0.7225 * fc);
  // Six points run from -e0 toward the origin. At k=2, r=1 and the stress is the peak -0.85*fc. At
  // k=7, e is 2/7 of e0.
  for (int k = 2; k <= 7; ++k) {
    const double e = e0 * (1.0 - (k - 2) / 7.0);
    const double r = e / e0;
    put(t, -e, -0.85 * fc * (2.0 * r - r * r));
  }
  // A straight segment of slope ec joins the parabola to the origin.
  put(t, -e0 / 7.0, -ec * e0 / 7.0);
  put(t, 0.0, 0.0);
  // The tension side rises to ft, falls to a third of it, and then stays at zero stress.
  const double ft = 0.000131578 * ec;
  put(t, 0.000131578, ft);
  put(t, 0.0003, ft / 3.0);
  put(t, 0.002, 0.0);
  put(t, 0.003, 0.0);
}

// Symmetric elastic, perfectly plastic line. Yield sits at strain fy/e on each side, and the
// stress is flat at fy out to the end points.
void plain_steel(double fy, double e, MaterialCurveTable& t) {
  t = {};
  put(t, -0.09999, -fy);
  put(t, -fy / e, -fy);
  put(t, fy / e, fy);
  put(t, 0.09999, fy);
}

void hardening_steel(double fy, double e, double f40, MaterialCurveTable& t) {
  deck::CurveTable strain{}, stress{};
  deck::hardening_steel_curve(fy, e, f40, strain, stress);
  put_all(t, strain, stress);
  // The deck curve starts at zero and rises, so mirror supplies the compression half.
  mirror(t);
}

void strand(double fsu, double e, UnitsOption units, MaterialCurveTable& t) {
  std::array<double, 7> strain{}, stress{};
  deck::strand_curve(fsu, e, units, strain, stress);
  put_all(t, strain, stress);
  mirror(t);
}

}  // namespace

void pre_build_material_curves(double fc, const deck::ConfinedCircle& circle, UnitsOption units,
                               MaterialCurveTables& curves) {
  const deck::ConfinedCurves c = deck::confined_concrete_curves(fc, circle, units);
  // Cover goes to table 0 and core to table 5. The steel tables 1 to 4 are left as they are.
  put_all(curves[0], c.cover_strain, c.cover_stress);
  put_all(curves[5], c.core_strain, c.core_stress);
}

void build_stress_strain_curves(const MaterialInputs& in, MaterialCurveTables& curves) {
  // Every table starts empty, so any table this call does not fill has 0 points.
  for (MaterialCurveTable& c : curves) c = {};
  // A circle the run stops on (its pressure past the confined strength's
  // range, bars filling its core) has no curve to show.
  const bool confined = in.icon > 0 && in.fc > 0.0 && in.circle &&
                        !deck::confined_section_stop(in.fc, deck::confining_steel(*in.circle, 1.0, 1.0));
  // The confined path also fills table 5. The unconfined path leaves it empty, and drawing uses
  // that to skip the core curve.
  if (confined)
    pre_build_material_curves(in.fc, *in.circle, in.units_code, curves);
  else
    unconfined_concrete(in.fc, in.ec, curves[0]);
  const double f40 = deck::hardening_reference_stress(in.units_code);
  for (std::size_t k = 0; k < 4; ++k) {
    // Only steels flagged 1 get a table. Steel k goes to table k+1.
    if (in.ksteel[k] != 1) continue;
    MaterialCurveTable& t = curves[k + 1];
    // The second steel is always drawn as strand, whatever the confinement. The other steels are
    // plain without confinement and hardening with it.
    if (k == 1)
      strand(in.fy[k], in.es[k], in.units_code, t);
    else if (in.icon == 0)
      plain_steel(in.fy[k], in.es[k], t);
    else
      hardening_steel(in.fy[k], in.es[k], f40, t);
  }
}

MaterialInputs material_inputs(const pre_model::PropertyValues& p, UnitsOption units_code) {
  // Each float field is converted through p.in_full before it is used.
  const auto full = [&p](const float& field) { return p.in_full.of(p, field); };
  MaterialInputs in;
  in.units_code = units_code;
  in.fc = full(p.concrete[0]);
  in.ec = full(p.concrete[1]);
  for (std::size_t k = 0; k < 4; ++k) {
    in.fy[k] = full(p.steel[0][k]);
    in.es[k] = full(p.steel[1][k]);
    in.ksteel[k] = p.ksteel[k];
  }
  // Confinement belongs to round sections; a rectangle keeps whatever an
  // earlier round shape left in the copy but is never confined.
  in.icon = p.ktype == 1 ? p.icon : 0;
  in.circle = pre_model::confined_circle(p, units_code);
  return in;
}

void draw_stress_strain_curve(toolkit::Graphics& g, const MaterialInputs& in, MaterialCurveTables& curves) {
  build_stress_strain_curves(in, curves);
  // The same count n sets both span lengths and the point count passed to the editor.
  auto show = [&](MaterialCurveTable& t, std::string_view title, std::string_view second) {
    int n = t.points;
    const CurveText text{title, second, "Strain", "Stress"};
    edit_curve_graphic(g, std::span<float>(t.strain.data(), static_cast<std::size_t>(n)),
                       std::span<float>(t.stress.data(), static_cast<std::size_t>(n)), n, text, false, nullptr,
                       in.units_code);
  };
  // No concrete curve is shown unless fc is positive.
  if (in.fc > 0.0) {
    if (in.icon == 0)
      show(curves[0], "Stress-Strain", "for Concrete");
    else if (in.icon == 1)
      show(curves[0], "Stress-Strain for", "Unconfined (Cover) Concrete");
    else
      show(curves[0], "Stress-Strain for", "Confined (Spiral) Concrete");
    // No core curve where the circle's steel is not one the run confines with.
    if (in.icon == 1 && curves[5].points > 0)
      show(curves[5], "Stress-Strain for", "Confined (Spiral) Concrete");
    else if (in.icon > 1 && curves[5].points > 0)
      show(curves[5], "Stress-Strain for", "Confined (Shell) Concrete");
  }
  // The labels are padded to one width.
  static const std::string kinds[] = {"for Mild Steel              ", "for Prestress Steel         ",
                                      "for H section Steel         ", "for Tubular Steel           "};
  for (std::size_t k = 0; k < 4; ++k) {
    if (in.ksteel[k] != 1) continue;
    // The fourth steel is not drawn when icon is above 1.
    if (k == 3 && in.icon > 1) continue;
    show(curves[k + 1], "Stress-Strain", kinds[k]);
  }
}

void show_material_curve(toolkit::Graphics& g, const pre_model::PropertyValues& p, UnitsOption units_code,
                         MaterialCurveTables& curves) {
  draw_stress_strain_curve(g, material_inputs(p, units_code), curves);
}

}  // namespace zandor::pre_editors
