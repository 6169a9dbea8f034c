#include "zandor/section/tables.h"

#include <algorithm>
#include <cassert>
#include <vector>
#include <array>
#include <cmath>
#include <string>

#include "zandor/common/fortran_format.h"
#include "zandor/common/standard_bars.h"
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

double area_factor(model::UnitsOption units) {
  switch (units) {
    case model::UnitsOption::metric_m_kn: return model::unit::square_inch_in_m2;
    case model::UnitsOption::metric_mm_kn: return model::unit::square_inch_in_mm2;
    default: return 1.0;
  }
}

struct HRow {
  int depth;
  int weight;
  HPileShape shape;  // a, d, tw, bf, tf, Is, Iw, J in inches
};

// AISC HP shapes.
const std::array<HRow, 15> kHShapes{{
    {14, 117, {34.4, 14.21, 0.805, 14.885, 0.805, 1220, 443, 8.02}},
    {14, 102, {30.0, 14.01, 0.705, 14.785, 0.705, 1050, 380, 5.40}},
    {14, 89, {26.1, 13.83, 0.615, 14.695, 0.615, 904, 326, 3.60}},
    {14, 73, {21.4, 13.61, 0.505, 14.585, 0.505, 729, 261, 2.01}},
    {13, 100, {29.4, 13.15, 0.765, 13.205, 0.765, 886, 294, 6.25}},
    {13, 87, {25.5, 12.95, 0.665, 13.105, 0.665, 755, 250, 4.12}},
    {13, 73, {21.6, 12.75, 0.565, 13.005, 0.565, 630, 207, 2.54}},
    {13, 60, {17.5, 12.54, 0.460, 12.900, 0.460, 503, 165, 1.39}},
    {12, 84, {24.6, 12.28, 0.685, 12.295, 0.685, 650, 213, 4.24}},
    {12, 74, {21.8, 12.13, 0.605, 12.215, 0.610, 569, 186, 2.98}},
    {12, 63, {18.4, 11.94, 0.515, 12.125, 0.515, 472, 153, 1.83}},
    {12, 53, {15.5, 11.78, 0.435, 12.045, 0.435, 393, 127, 1.12}},
    {10, 57, {16.8, 9.99, 0.565, 10.225, 0.565, 294, 101, 1.97}},
    {10, 42, {12.4, 9.70, 0.415, 10.075, 0.420, 210, 71.7, 0.81}},
    {8, 36, {10.6, 8.02, 0.445, 8.155, 0.445, 119, 40.3, 0.77}},
}};

}  // namespace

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

BarProperties bar_properties(int size, model::UnitsOption units, DiagnosticSink& sink) {
  const StandardBar* row = standard_bar(size);
  if (row == nullptr) {
    std::vector<std::string> lines{" *** - ERROR BAR SIZE SHOUD BE 3 THRU 11,14 OR 18"};
    for (auto& l : format_lines("('      BAR SIZE INPUT WAS',I3)", {size})) lines.push_back(l);
    sink.stop(lines);
  }
  return {row->area * area_factor(units), row->diameter * length_factor(units)};
}

HPileShape hpile_properties(bool from_table, int nominal_depth, int weight, const HPileShape& shape,
                            model::UnitsOption units, DiagnosticSink& sink) {
  HPileShape out = shape;
  if (!from_table) {
    const double d = shape.d, tw = shape.tw, bf = shape.bf, tf = shape.tf;
    const double hw = d - 2.0 * tf;  // clear web height
    out.a = 2.0 * bf * tf + hw * tw;
    out.j = (2.0 * bf * tf * tf * tf + hw * tw * tw * tw) / 3.0;
    out.is = (hw * hw * hw * tw + 2.0 * bf * tf * tf * tf) / 12.0 + 0.5 * bf * tf * (d - tf) * (d - tf);
    out.iw = hw * tw * tw * tw / 12.0 + bf * bf * bf * tf / 6.0;
    return out;
  }
  const auto row = std::find_if(kHShapes.begin(), kHShapes.end(), [&](const HRow& r) {
    return r.depth == nominal_depth && r.weight == weight;
  });
  if (row == kHShapes.end()) {
    std::vector<std::string> lines{" *** - ERROR - SECTION INPUT NOT STANDARD H-PILE"};
    for (auto& l : format_lines("(' INPUT VALUE OF DEPTH = ',I3,'INPUT UNIT WEIGHT= ',I4)",
                                {nominal_depth, weight}))
      lines.push_back(l);
    sink.stop(lines);
  }
  const double lf = length_factor(units);
  const double af = area_factor(units);
  const double l4 = lf * lf * lf * lf;
  out = row->shape;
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
