/*
 * Derives section properties. A rectangle's torsion constant comes from a polynomial fit on its
 * aspect ratio. Bar and H-pile properties come from standard tables in inch units, scaled to the
 * run's units. An H-pile's properties can also be computed from its plate sizes. Each table lookup
 * is preceded by a size check that reports a stop through the sink.
 */
#include "zandor/section/tables.h"

#include <algorithm>
#include <cassert>
#include <vector>
#include <array>
#include <cmath>
#include <string>

#include "zandor/common/fortran_format.h"
#include "zandor/common/standard_bars.h"
#include "zandor/common/standard_h_shapes.h"
#include "zandor/deck/section_codes.h"
#include "zandor/model/unit_factors.h"

namespace zandor::section {
namespace {

// Length factor from inches to the run's unit. Units option 3 computes in kips
// and inches, so it takes no factor, as option 0.
double length_factor(model::UnitsOption units) {
  switch (units) {
    case model::UnitsOption::metric_m_kn: return model::unit::inch_in_metres;
    case model::UnitsOption::metric_mm_kn: return model::unit::inch_in_mm;
    default: return 1.0;
  }
}

// Square inches to the run's area unit; options other than the two metric ones take 1.
double area_factor(model::UnitsOption units) {
  switch (units) {
    case model::UnitsOption::metric_m_kn: return model::unit::square_inch_in_m2;
    case model::UnitsOption::metric_mm_kn: return model::unit::square_inch_in_mm2;
    default: return 1.0;
  }
}

}  // namespace

// J = beta·l·s³, with l the longer and s the shorter side. Below a ratio of 7.5, beta comes from
// the polynomial; a square (r = 1) gives about 0.1408, so a 10 by 10 section gets about 1408. From
// 7.5 up, beta is held at 0.333333.
double rect_torsion_constant(double a, double b) {
  const double l = std::max(a, b);
  const double s = std::min(a, b);
  assert(s > 0.0);
  const double r = l / s;
  double beta = 0.333333;
  if (r < 7.5) {
    beta = -0.10752933472394943 + 0.39258060651522 * r - 0.18906442358684 * r * r +
           0.05244593173277 * std::pow(r, 3) - 0.00829822267367 * std::pow(r, 4) +
           0.00068811644485 * std::pow(r, 5) - 2.28751838E-5 * std::pow(r, 6);
  }
  return beta * l * s * s * s;
}

std::optional<Message> bar_size_stop(int size) { return deck::bar_size_stop(size); }

BarProperties bar_properties(int size, model::UnitsOption units, DiagnosticSink& sink) {
  // The size check comes before the row is looked up.
  if (auto stop = bar_size_stop(size)) stop->stop(sink);
  const StandardBar* row = standard_bar(size);
  return {row->area * area_factor(units), row->diameter * length_factor(units)};
}

std::optional<Message> standard_h_shape_stop(int nominal_depth, int weight) {
  return deck::standard_h_shape_stop(nominal_depth, weight);
}

HPileShape hpile_properties(bool from_table, int nominal_depth, int weight, const HPileShape& shape,
                            model::UnitsOption units, DiagnosticSink& sink) {
  HPileShape out = shape;
  // Built from the plates: with d 10, tf 1, tw 0.5 and bf 8, hw is 8 and a is 2·8·1 + 8·0.5 = 20.
  // The is term 0.5·bf·tf·(d − tf)² is each flange's parallel-axis share at arm (d − tf)/2.
  if (!from_table) {
    const double d = shape.d, tw = shape.tw, bf = shape.bf, tf = shape.tf;
    const double hw = d - 2.0 * tf;  // clear web height
    out.a = 2.0 * bf * tf + hw * tw;
    out.j = (2.0 * bf * tf * tf * tf + hw * tw * tw * tw) / 3.0;
    out.is = (hw * hw * hw * tw + 2.0 * bf * tf * tf * tf) / 12.0 + 0.5 * bf * tf * (d - tf) * (d - tf);
    out.iw = hw * tw * tw * tw / 12.0 + bf * bf * bf * tf / 6.0;
    return out;
  }
  if (auto stop = standard_h_shape_stop(nominal_depth, weight)) stop->stop(sink);
  const StandardHShape* row = standard_h_shape(nominal_depth, weight);
  const double lf = length_factor(units);
  const double af = area_factor(units);
  // Areas scale by af, lengths by lf, and the fourth-power properties is, iw and j by lf⁴.
  const double l4 = lf * lf * lf * lf;
  // The table row replaces the caller's shape in full.
  out = {row->a, row->d, row->tw, row->bf, row->tf, row->is, row->iw, row->j};
  out.a *= af;
  out.d *= lf;
  out.tw *= lf;
  out.bf *= lf;
  out.tf *= lf;
  out.is *= l4;
  out.iw *= l4;
  out.j *= l4;
  return out;
}

}  // namespace zandor::section
