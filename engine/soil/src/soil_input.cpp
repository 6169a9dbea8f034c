#include "zandor/soil/soil_input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "soil_support.h"
#include "zandor/common/run_stop.h"
#include "zandor/common/ties.h"
#include "zandor/deck/soil_domains.h"
#include "zandor/model/unit_factors.h"
#include "zandor/soil/node_soil.h"

namespace zandor::soil {

using detail::stop;

namespace {

// The run stops at a line the section ended before: nothing past the section
// is taken as soil input.
const deck::SoilValuesLine& next_line(const deck::SoilValuesLine* line, ReaderEcho& echo, DiagnosticSink& sink,
                                      std::string_view what, int layer) {
  // A record without the line means its parse stopped at an earlier missing
  // line, which stopped the run there.
  if (line == nullptr) throw RunStop(1);
  deck::replay(line->held, echo);
  if (!line->past_section_end) return *line;
  deck::soil_section_ends_stop(std::string(what), layer).stop(sink);
}

template <std::size_t N>
std::array<double, N> values_of(const deck::SoilValuesLine& line) {
  std::array<double, N> v{};
  std::copy_n(line.values.begin(), std::min(N, line.values.size()), v.begin());
  return v;
}

int model_code(DiagnosticSink& sink, double value, int last, std::string_view kind, int layer) {
  if (const std::optional<int> code = deck::soil_model_code(value, last)) return *code;
  deck::soil_model_code_stop(value, last, std::string(kind), layer)->stop(sink);
}

template <typename T>
const T* at(const std::vector<T>& v, std::size_t k) {
  return k < v.size() ? &v[k] : nullptr;
}

LayerCurve curve_of(const std::vector<deck::SoilValuesLine>& lines, std::size_t& next, ReaderEcho& echo,
                    DiagnosticSink& sink, int layer, int kind, model::UnitsOption units) {
  LayerCurve c;
  for (auto* row : {&c.x_top, &c.y_top, &c.x_bottom, &c.y_bottom}) {
    *row = values_of<10>(next_line(at(lines, next++), echo, sink, "user curve lines", layer));
  }
  if (auto domain = deck::soil_curve_stop(layer, kind, false, c.x_top, c.y_top, units)) domain->stop(sink);
  if (auto domain = deck::soil_curve_stop(layer, kind, true, c.x_bottom, c.y_bottom, units)) domain->stop(sink);
  return c;
}

SoilLayer layer_of(const deck::SoilLayerLines& in, ReaderEcho& echo, DiagnosticSink& sink, int number,
                   double& elevation, model::UnitsOption units) {
  SoilLayer l;
  const auto v = values_of<19>(next_line(&in.line, echo, sink, "layer line", number));
  std::copy_n(v.begin(), 9, l.top.begin());
  l.thickness = v[9];
  l.lateral = static_cast<LateralSoilModel>(model_code(sink, v[10], 7, "lateral", number));
  l.axial = static_cast<AxialSoilModel>(model_code(sink, v[11], 5, "axial", number));
  l.torsional = static_cast<TorsionalSoilModel>(model_code(sink, v[12], 2, "torsional", number));
  l.surface_type = v[13];
  l.qu = v[14];
  l.core_recovery = v[15];
  l.em = v[16];
  l.em_ratio = v[17];
  l.qt = v[18];
  const deck::LayerModels models{static_cast<int>(l.lateral), static_cast<int>(l.axial), static_cast<int>(l.torsional)};
  // A geomaterial without its moduli stops before the lines that follow.
  for (const int column : {17, 18})
    if (const auto domain = deck::soil_value_stop(number, column, v[static_cast<std::size_t>(column - 1)], models, false, v[3], units))
      domain->stop(sink);

  deck::replay(in.elevations_held, echo);
  const std::array<double, 2>& e = in.elevations;
  if (deck::places_layer(in)) {
    l.top_elevation = e[0];
    l.bottom_elevation = e[1];
    l.thickness = e[0] - e[1];
  } else {
    l.top_elevation = elevation;
    l.bottom_elevation = elevation - l.thickness;
  }
  // The thickness cannot be nil or negative: every depth search and the
  // equivalent-depth integration step through the layer.
  if (const auto domain = deck::soil_layer_elevations_stop(number, l.top_elevation, l.bottom_elevation))
    domain->stop(sink);
  elevation = l.bottom_elevation;

  deck::replay(in.water_held, echo);
  const deck::LayerWater water = deck::layer_water(in, l.bottom_elevation);
  l.water_b = water.b;
  l.water_t = water.t;

  const bool curves = l.lateral == LateralSoilModel::user_curve || l.axial == AxialSoilModel::user_curve ||
                      l.torsional == TorsionalSoilModel::user_curve;
  if (curves) {
    deck::replay(in.signed_held, echo);
    l.x_signed = std::lround(in.signed_x) != 0;
    l.y_signed = std::lround(in.signed_y) != 0;
  }

  const auto bottom = values_of<9>(next_line(in.bottom ? &*in.bottom : nullptr, echo, sink, "bottom line", number));
  std::copy(bottom.begin(), bottom.end(), l.bottom.begin());
  if (const auto domain = deck::soil_layer_stop(number, v, bottom, models, units)) domain->stop(sink);
  std::size_t next = 0;
  if (l.lateral == LateralSoilModel::user_curve) l.py_curve = curve_of(in.curve_lines, next, echo, sink, number, 0, units);
  if (l.axial == AxialSoilModel::user_curve) l.tz_curve = curve_of(in.curve_lines, next, echo, sink, number, 1, units);
  if (l.torsional == TorsionalSoilModel::user_curve) {
    l.torsion_curve = curve_of(in.curve_lines, next, echo, sink, number, 2, units);
  }
  return l;
}

}  // namespace

SoilSection soil_layers_from_deck(const deck::SoilBody& body, DiagnosticSink& sink, int layers, int spt_records,
                                  double heads_above_ground, model::UnitsOption units) {
  SoilSection out;
  if (layers <= 0) return out;  // no soil: the section holds nothing to read
  SinkEcho echo(sink);
  auto& table = out.table;
  double elevation = deck::first_layer_top(heads_above_ground);
  int driven = 0;
  double depth = 0.0;
  for (int n = 1; n <= layers; ++n) {
    const deck::SoilLayerLines* lines = at(body.layers, static_cast<std::size_t>(n - 1));
    if (lines == nullptr) throw RunStop(1);
    SoilLayer l = layer_of(*lines, echo, sink, n, elevation, units);
    if (l.axial == AxialSoilModel::driven_pile) ++driven;
    l.top_depth = depth;
    depth += l.thickness;
    l.bottom_depth = depth;
    table.layers.push_back(l);
  }
  if (const auto domain = deck::driven_pile_layers_stop(driven, layers)) domain->stop(sink);

  const auto tip =
      values_of<4>(next_line(body.tip ? &*body.tip : nullptr, echo, sink, "pile tip line", 0));
  std::copy_n(tip.begin(), 3, table.tip.values.begin());
  table.tip.model = static_cast<TipSoilModel>(model_code(sink, tip[3], 5, "Pile tip", 0));
  if (const auto domain = deck::tip_stop(table.tip.values, static_cast<int>(table.tip.model), units)) domain->stop(sink);
  if (table.tip.model == TipSoilModel::user_curve) {
    table.tip.z = values_of<10>(next_line(at(body.tip_curve, 0), echo, sink, "pile tip curve lines", 0));
    table.tip.q = values_of<10>(next_line(at(body.tip_curve, 1), echo, sink, "pile tip curve lines", 0));
    if (const auto domain = deck::tip_curve_stop(table.tip.z, table.tip.q, units)) domain->stop(sink);
  }

  if (spt_records > 0) {
    const auto& elevations = next_line(at(body.spt, 0), echo, sink, "SPT elevation line", 0).values;
    const auto& counts = next_line(at(body.spt, 1), echo, sink, "SPT blow count line", 0).values;
    out.spt.resize(static_cast<std::size_t>(spt_records));
    for (std::size_t i = 0; i < out.spt.size(); ++i) {
      out.spt[i].elevation = i < elevations.size() ? elevations[i] : 0.0;
      out.spt[i].blow_count = i < counts.size() ? counts[i] : 0.0;
      if (const auto domain = deck::spt_count_stop(static_cast<int>(i) + 1, out.spt[i].blow_count)) domain->stop(sink);
    }
  }
  return out;
}

SoilLayerTable soil_layers_in_analysis_units(SoilLayerTable table, model::UnitsOption units) {
  using model::unit::feet_to_inches;
  using model::unit::pcf_per_kci;
  using model::unit::psf_per_ksi;
  if (units != model::UnitsOption::english_mixed) return table;
  if (table.tip.model == TipSoilModel::drilled_shaft_clay) table.tip.values[0] /= psf_per_ksi;
  // A q-z curve's settlements are lengths in feet like the layer curves'
  // displacements; its resistances are tip forces, in kips already.
  for (double& z : table.tip.z) z *= feet_to_inches;
  for (auto& l : table.layers) {
    const bool stiff_clay =
        l.lateral == LateralSoilModel::stiff_clay_below_water || l.lateral == LateralSoilModel::stiff_clay_above_water;
    for (auto* v : {&l.top, &l.bottom}) {
      (*v)[LayerValue::k_modulus] /= model::unit::pounds_per_kip;  // lb/in^3 to kip/in^3
      (*v)[LayerValue::gamma] /= pcf_per_kci;
      (*v)[LayerValue::cu] /= psf_per_ksi;
      (*v)[LayerValue::tau_max] /= psf_per_ksi;
      if (stiff_clay) (*v)[LayerValue::e100_or_ca] /= psf_per_ksi;
    }
    l.thickness *= feet_to_inches;
    l.qu /= psf_per_ksi;
    l.qt /= psf_per_ksi;
    l.top_elevation *= feet_to_inches;
    l.bottom_elevation *= feet_to_inches;
    l.water_b *= feet_to_inches;
    l.water_t *= feet_to_inches;
  }
  return table;
}

SoilStressConstants analysis_stress_constants(model::UnitsOption units) {
  switch (units) {
    case model::UnitsOption::metric_m_kn: return {101.3, 9.81};
    case model::UnitsOption::metric_mm_kn:
      return {static_cast<double>(0.0001013f), static_cast<double>(9.81E-9f)};
    case model::UnitsOption::kips_inches:
    case model::UnitsOption::english_mixed: break;
  }
  return {0.0147, static_cast<double>(3.611111E-5f)};
}

SoilStressConstants input_stress_constants(model::UnitsOption units) {
  // English mixed soil input is in pounds and feet until the soil echo converts
  // it: 14.7 psi is 2116.8 psf, water weighs 62.4 pcf.
  if (units == model::UnitsOption::english_mixed) return {0.0147 * model::unit::psf_per_ksi, 62.4};
  return analysis_stress_constants(units);
}

namespace {

bool sand(LateralSoilModel m) {
  return m == LateralSoilModel::sand_oneill || m == LateralSoilModel::sand_reese;
}

// The layer an SPT record at depth d tests: the split spoon is driven from
// the record's elevation downwards (the blow count N is that of the second
// and third 150 mm of the drive, ASTM D1586), so a record on a boundary
// tests the layer below it, and the last layer holds a record on its bottom.
// Taken as the clay's, a record on a clay's bottom over a sand would bring
// the clay's friction angle of 0 into the sand's top.
std::optional<std::size_t> tested_layer(const SoilLayerTable& table, double d, double tolerance) {
  double bottom = 0.0;
  for (std::size_t i = 0; i < table.layers.size(); ++i) {
    bottom += table.layers[i].thickness;
    if (d < bottom - tolerance) return i;
  }
  if (!table.layers.empty() && d <= bottom + tolerance) return table.layers.size() - 1;
  return std::nullopt;
}

double spt_friction_angle(double n1) {
  if (n1 <= 10.0) return 27.5 + 0.5 * n1;
  if (n1 <= 30.0) return 30.0 + 0.25 * n1;
  if (n1 <= 50.0) return 33.0 + 0.15 * n1;
  return 40.5;
}

}  // namespace

void spt_soil_parameters(SoilLayerTable& table, SptTable& spt, model::UnitsOption units, DiagnosticSink& sink) {
  if (table.layers.empty()) return;
  const auto k = input_stress_constants(units);
  const double ground = table.layers.front().top_elevation;
  // A record typed on a boundary lies on it, whichever way the layers'
  // summed elevations and depths round in the file's unit.
  const double tolerance = common::length_tolerance(detail::profile_depth(table));
  for (auto& r : spt) {
    const double d = ground - r.elevation;
    const auto found = find_layer_and_overburden(table, d, k.water, tolerance);
    if (!found.layer) sink.warning({" Point is deeper than bottom layer!"}, Shown::screen_only);
    // At or above the ground the overburden correction reaches its cap.
    const double cn = found.stress > 0.0 ? std::min(0.77 * std::log10(20.0 * k.atmospheric / found.stress), 1.5)
                                         : 1.5;
    r.corrected = cn * r.blow_count;
    const auto tested = found.layer ? tested_layer(table, d, tolerance) : std::nullopt;
    const bool in_sand = tested && sand(table.layers[*tested].lateral);
    r.phi = in_sand ? spt_friction_angle(r.corrected) : 0.0;
  }
  for (std::size_t i = 0; i < table.layers.size(); ++i) {
    SoilLayer& l = table.layers[i];
    if (!sand(l.lateral)) continue;
    const bool last = i + 1 == table.layers.size();
    const double mid = (l.top_elevation + l.bottom_elevation) / 2.0;
    double upper = 0.0, lower = 0.0;
    int nu = 0, nl = 0;
    for (const auto& r : spt) {
      if (r.elevation > l.top_elevation + tolerance) continue;
      if (r.elevation < l.bottom_elevation - tolerance) break;
      // A record on the bottom tests the layer below.
      if (!last && r.elevation <= l.bottom_elevation + tolerance) continue;
      if (r.elevation >= mid - tolerance) {
        upper += r.phi;
        ++nu;
      } else {
        lower += r.phi;
        ++nl;
      }
    }
    if (nu > 0) l.top[LayerValue::phi] = upper / nu;
    if (nl > 0) l.bottom[LayerValue::phi] = lower / nl;
  }
}

}  // namespace zandor::soil
