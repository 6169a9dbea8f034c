/*
 * Echoes the soil input in two forms. print_soil_layers writes it by layer: the lateral (p-y),
 * axial (t-z) and torsional (T-theta) tables, the pile tip block and any SPT sounding.
 * print_py_curves, print_tz_curves and print_t_theta_curves write it by node, one row or user
 * curve per node. The numeric model code of each layer or node picks the heading and which entries
 * of its value row are shown, through cols with 1-based inclusive ranges. Ten-point user curves go
 * out as kept-together line groups. Unit labels come from common::report_units, and the
 * english_mixed option also rescales some node values and changes formats.
 */
#include "zandor/report/soil_input_report.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "zandor/common/report.h"
#include "zandor/common/report_units.h"
#include "zandor/model/unit_factors.h"

namespace zandor::report {
namespace {

using model::LayerValue;
using model::UnitsOption;

// Unit label texts for the soil tables, read once per call from the unit table of the chosen
// option.
struct SoilLabels {
  const char* k;
  const char* gamma;
  const char* stress;
  const char* modulus;  // G and Em
  const char* elevation;
  const char* concrete;
  const char* slump;
  const char* tip_cu;
  const char* tip_load;
};

SoilLabels soil_labels(UnitsOption units) {
  const common::ReportUnits& u = common::report_units(units);
  // Option 3 gives the soil moduli in ksi, its stresses in psf.
  const char* modulus = common::report_units(common::computing_units(units)).soil_stress;
  return {u.subgrade, u.soil_weight, u.soil_stress, modulus, u.long_length, u.concrete_weight,
          u.length, u.soil_stress, u.force_spaced_tail};
}

// Headings for user-defined layer curves: lateral pairs are Y and P, axial pairs Z and T,
// torsional pairs Theta and T.
const char* kUserLateral = "(/,' USER DEFINED -        TOP               BOTTOM',/,17X,'Y Value   P Value   Y Value   P Value',/)";
const char* kUserAxial = "(/,' USER DEFINED -        TOP               BOTTOM',/,17X,'Z Value   T Value   Z Value   T Value',/)";
const char* kUserTorsion =
    "(/,' USER DEFINED -        TOP               BOTTOM',/,17X,'Theta Value   T Value   Theta Value   T Value',/)";

// A layer's block: its header and first line kept with the section title
// repeated on a new page; the other nine points of a user curve repeat the
// user header instead.
void user_curve_rows(Report& report, ReportTable& section, const char* header, int n, const model::LayerCurve& c) {
  auto lines = format_lines(header);
  // Only the first point row carries the layer number n; the other rows are indented to line up
  // under it.
  const auto first = format_lines("(1X,I5,10X,4(1X,G10.3))", {n, c.x_top[0], c.y_top[0], c.x_bottom[0], c.y_bottom[0]});
  lines.insert(lines.end(), first.begin(), first.end());
  section.row(lines);
  ReportTable points(report, format_lines(header));
  // Prints points 1 through 9, so every user curve must hold at least ten points per array.
  for (std::size_t i = 1; i < 10; ++i) {
    points.row("(16X,4(1X,G10.3))", {c.x_top[i], c.y_top[i], c.x_bottom[i], c.y_bottom[i]});
  }
}

// Columns first..last (1-based) of a row of layer or node values.
std::span<const double> cols(const model::LayerValues& v, int first, int last) {
  // Converts the 1-based inclusive range to an offset and count, e.g. cols(v, 3, 5) gives entries
  // 2, 3 and 4; last must not pass the row's length.
  return std::span<const double>(v).subspan(static_cast<std::size_t>(first - 1),
                                            static_cast<std::size_t>(last - first + 1));
}

// Appends the lines of a layout to a block.
void add(std::vector<std::string>& block, std::string_view layout, std::initializer_list<FieldArg> values = {}) {
  const auto lines = format_lines(layout, values);
  block.insert(block.end(), lines.begin(), lines.end());
}

// The lateral model code picks the heading and value columns: codes 1 and 2 show entries 1 to 3, 3
// shows 4 to 6, 4 shows 3 to 5, 5 shows 2 to 6 and 6 shows 3 to 6. The top row carries the layer
// and model numbers, and the bottom row is indented.
void lateral_layer(Report& report, ReportTable& section, const SoilLabels& u, int n, const model::SoilLayer& l) {
  const int m = static_cast<int>(l.lateral);
  const auto& t = l.top;
  const auto& b = l.bottom;
  std::vector<std::string> block;
  switch (m) {
    case 1:
    case 2:
      add(block, "(/,' LAYER',T8,'MODEL',T16,'PHI',T29,'K',T37,'GAMMA',/,T15,'(DEG)',T26,A,T36,A)", {u.k, u.gamma});
      add(block, "(2(1X,I4),3(1X,G11.4))", {n, m, cols(t, 1, 3)});
      add(block, "(10X,4(1X,G11.4))", {cols(b, 1, 3)});
      break;
    case 3:
      add(block, "(/,' LAYER',T8,'MODEL',T16,'Cu',T27,'E50',T38,'E100',/,T16,A)", {u.stress});
      add(block, "(2(1X,I4),3(1X,G11.4))", {n, m, cols(t, 4, 6)});
      add(block, "(10X,4(1X,G11.4))", {cols(b, 4, 6)});
      break;
    case 4:
      add(block, "(/,' LAYER',T8,'MODEL',T16,'GAMMA',T28,'Cu',T38,'E50',/,T16,A,T26,A)", {u.gamma, u.stress});
      add(block, "(2(1X,I4),3(1X,G11.4))", {n, m, cols(t, 3, 5)});
      add(block, "(10X,4(1X,G11.4))", {cols(b, 3, 5)});
      break;
    case 5:
      add(block, "(/,' LAYER',T8,'MODEL',T16,'K',T26,'GAMMA',T38,'Cu',T50,'E50',T60,'Cavg',/,T16,A,T26,A,T36,A,T60,A)",
          {u.k, u.gamma, u.stress, u.stress});
      add(block, "(2(1X,I4),5(1X,G11.4))", {n, m, cols(t, 2, 6)});
      add(block, "(10X,5(1X,G11.4))", {cols(b, 2, 6)});
      break;
    case 6:
      add(block, "(/,' LAYER',T8,'MODEL',T16,'GAMMA',T28,'Cu',T37,'E50',T50,'Cavg',/,T16,A,T26,A,T48,A)",
          {u.gamma, u.stress, u.stress});
      add(block, "(2(1X,I4),5(1X,G11.4))", {n, m, cols(t, 3, 6)});
      add(block, "(10X,4(1X,G11.4))", {cols(b, 3, 6)});
      break;
    case 7:
      // Code 7 prints the layer's user p-y curve when one is attached; with no curve the layer
      // prints nothing.
      if (l.py_curve) user_curve_rows(report, section, kUserLateral, n, *l.py_curve);
      return;
    // Any other code skips the layer without a row.
    default: return;
  }
  // The whole block goes in as one table row, so its heading and both value lines stay together.
  section.row(block);
}

// The axial model code picks the layout: 1 shows entries 7 to 9 with elevations, 2 and 3 show
// gamma or cu alone, 4 shows rock properties, 5 prints the user t-z curve, and other codes print
// nothing.
void axial_layer(Report& report, ReportTable& section, const SoilLabels& u, int n, const model::SoilLayer& l) {
  const int m = static_cast<int>(l.axial);
  const auto& t = l.top;
  const auto& b = l.bottom;
  std::vector<std::string> block;
  switch (m) {
    case 1:
      add(block,
          "(/,' LAYER',T8,'MODEL',T16,'SHEAR M.',T26,'POIS.R.',T36,'TAU MAX',T48,'Elevation',T62,'Elev. Piez.',/,"
          "T16,A,T36,A,T52,A,T65,A)",
          {u.modulus, u.stress, u.elevation, u.elevation});
      add(block, "(2(1X,I4),5(1X,G11.4))", {n, m, cols(t, 7, 9), l.top_elevation, l.water_b});
      add(block, "(10X,5(1X,G11.4))", {cols(b, 7, 9), l.bottom_elevation, l.water_t});
      break;
    case 2:
    case 3:
      add(block,
          m == 2 ? "(/,' LAYER',T8,'MODEL',T16,'GAMMA',T24,'Elevation',T38,'Elev. Piez.',/,T16,A,T28,A)"
                 : "(/,' LAYER',T8,'MODEL',T16,'Cu',T24,'Elevation',T38,'Elev. Piez.',/,T16,A,T28,A)",
          {m == 2 ? u.gamma : u.stress, u.elevation});
      add(block, "(2(1X,I4),3(1X,G11.4))", {n, m, t[m == 2 ? LayerValue::gamma : LayerValue::cu], l.top_elevation, l.water_b});
      add(block, "(10X,4(1X,G11.4))", {b[m == 2 ? LayerValue::gamma : LayerValue::cu], l.bottom_elevation, l.water_t});
      break;
    case 4:
      add(block, "(/,' LAYER MODEL SURF     qu        qt',/,13X,'TYPE',2X,A7,4X,A7)", {u.stress, u.stress});
      add(block, "(2X,I3,4X,I2,4X,I1,2X,G10.3,1X,G10.3)",
          {n, m, static_cast<int>(std::lround(l.surface_type)), l.qu, l.qt});
      add(block,
          "(' Core Rec.     Em     Em/Ei  Elev Top    Elev Bot   Elev. Piez.',/,4X,'(%)',4X,A7,12X,A2,10X,A2,10X,A2)",
          {u.modulus, u.elevation, u.elevation, u.elevation});
      add(block, "(2X,F6.2,2X,G10.3,1X,F6.3,1X,G10.3,2X,G10.3,2X,G10.3)",
          {l.core_recovery, l.em, l.em_ratio, l.top_elevation, l.bottom_elevation, l.water_t});
      break;
    case 5:
      if (l.tz_curve) user_curve_rows(report, section, kUserAxial, n, *l.tz_curve);
      return;
    default: return;
  }
  section.row(block);
}

// Torsional code 2 prints the user T-theta curve, code 1 prints shear modulus and tau max for top
// and bottom, and any other code prints nothing.
void torsional_layer(Report& report, ReportTable& section, const SoilLabels& u, int n, const model::SoilLayer& l) {
  const int m = static_cast<int>(l.torsional);
  if (m == 2) {
    if (l.torsion_curve) user_curve_rows(report, section, kUserTorsion, n, *l.torsion_curve);
    return;
  }
  if (m != 1) return;
  std::vector<std::string> block;
  add(block, "(/,' LAYER',T8,'MODEL',T16,'SHEAR M.',T26,'TAU MAX',T36,/,T16,A,T26,A)", {u.modulus, u.stress});
  add(block, "(2(1X,I4),3(1X,G11.4))",
      {n, m, l.top[LayerValue::shear_modulus], l.top[LayerValue::tau_max]});
  add(block, "(10X,2(1X,G11.4))", {l.bottom[LayerValue::shear_modulus], l.bottom[LayerValue::tau_max]});
  section.row(block);
}

// The tip model decides how the entries of tip.values are read. Driven piles and IGM use three
// entries (modulus, Poisson's ratio, failure load), sand uses N(SPT) and clay uses Cu. A
// user-curve tip prints the title line alone.
void tip_block(Report& report, UnitsOption units, const SoilLabels& u, const model::PileTipSoil& tip) {
  std::vector<std::string> block = format_lines("(/,25('-'),' PILE TIP SOIL PARAMETERS',25('-'),/)");
  const auto& v = tip.values;
  switch (tip.model) {
    case model::TipSoilModel::driven_pile:
      // The english_mixed option prints the modulus and failure load with four significant places
      // instead of eight.
      add(block,
          units == UnitsOption::english_mixed
              ? "(' Shear Modulus at Tip                 = ',G16.4,A,/,' Poisson\"s Ratio at Pile Tip          = ',"
                "F16.4,/,' Vertical Bearing Failure Load at Tip = ',F16.4,A,/)"
              : "(' Shear Modulus at Tip                 = ',G16.8,A,/,' Poisson\"s Ratio at Pile Tip          = ',"
                "F16.4,/,' Vertical Bearing Failure Load at Tip = ',F16.8,A,/)",
          {v[0], u.modulus, v[1], v[2], u.tip_load});
      break;
    case model::TipSoilModel::drilled_shaft_sand:
      add(block, "(' Drilled Shaft Tip on Sand',/,' N(SPT) at Tip                        = ',F5.1,/)", {v[0]});
      break;
    case model::TipSoilModel::drilled_shaft_clay:
      add(block, "(' Drilled Shaft Tip on Clay',/,' Cu at Tip                            = ',F16.8,A,/)",
          {v[0], u.tip_cu});
      break;
    case model::TipSoilModel::intermediate_geomaterial:
      add(block,
          "(' Drilled Shaft Tip on IGM',/,' Em at Tip                            = ',F16.8,A,/,"
          "' Poisson\"s Ratio at Pile Tip          = ',F16.4,/,' Vertical Bearing Failure Load at Tip = ',F16.4,A,/)",
          {v[0], u.modulus, v[1], v[2], u.tip_load});
      break;
    case model::TipSoilModel::user_curve: break;
  }
  report.block(block);
}

}  // namespace

// Writes the three layered curve tables in the fixed order lateral, axial, torsional, each layer
// numbered from 1, then the tip block and, when present, the SPT table.
void print_soil_layers(Report& report, model::UnitsOption units, const model::SoilLayerTable& soil,
                       const model::SptTable& spt, const ShaftConcrete& concrete) {
  const SoilLabels u = soil_labels(units);
  report.block("(/,' ******** INPUT SOIL DATA - GIVEN BY LAYER ********')");

  ReportTable lateral(report, format_lines("(/,27('-'),' LAYERED P-Y CURVES ',27('-'))"));
  lateral.start(7);
  for (std::size_t i = 0; i < soil.layers.size(); ++i) {
    lateral_layer(report, lateral, u, static_cast<int>(i + 1), soil.layers[i]);
  }

  bool rock = false;
  // Any single IGM layer switches the axial table to the larger start value and adds the shaft
  // concrete block before the layer rows.
  for (const auto& l : soil.layers) rock = rock || l.axial == model::AxialSoilModel::intermediate_geomaterial;
  ReportTable axial(report, format_lines("(/,27('-'),' LAYERED T-Z CURVES ',27('-'))"));
  axial.start(rock ? 12 : 7);
  if (rock) {
    report.print(
        "(' Properties for Drilled Shaft in Rock',/,' Used for all axial rock (IGM) soils',/,/,"
        "' Concrete Density of Shaft       = ',G10.3,A,/,' Slump of concrete used in shaft = ',F10.3,A)",
        {concrete.density, u.concrete, concrete.slump, u.slump});
  }
  for (std::size_t i = 0; i < soil.layers.size(); ++i) {
    axial_layer(report, axial, u, static_cast<int>(i + 1), soil.layers[i]);
  }

  ReportTable torsion(report, format_lines("(/,25('-'),' LAYERED T-Theta CURVES ',25('-'))"));
  torsion.start(7);
  for (std::size_t i = 0; i < soil.layers.size(); ++i) {
    torsional_layer(report, torsion, u, static_cast<int>(i + 1), soil.layers[i]);
  }

  tip_block(report, units, u, soil.tip);

  // An empty SPT table prints no SPT heading at all.
  if (!spt.empty()) {
    ReportTable table(report, format_lines("(31('-'),' SPT SOUNDING ',31('-'),/,/,T5,'Elevation',T20,'N(SPT)',"
                                           "T30,'N(SPT)c',T41,'PHI',/)"));
    table.start(6);
    for (const auto& r : spt) table.row("(3X,F8.2,3(6X,F5.0))", {r.elevation, r.blow_count, r.corrected, r.phi});
  }
}

namespace {

// Returns null when the curve list is shorter than the node count, so a user-curve node beyond it
// prints no row.
const model::NodeCurve* curve_at(const std::vector<model::NodeCurve>& curves, std::size_t j) {
  return j < curves.size() ? &curves[j] : nullptr;
}

// A node's user curve: its point header and four lines, kept together.
std::vector<std::string> node_curve_lines(const char* pair_heading, const char* value, int node,
                                          const model::NodeCurve& c) {
  std::vector<std::string> block;
  add(block, std::string("(/,6X,3('") + pair_heading + "'),/)");
  const std::string first = std::string("(1X,I5,6(1X,") + value + "))";
  const std::string rest = std::string("(6X,6(1X,") + value + "))";
  add(block, first, {node, c.x[0], c.y[0], c.x[1], c.y[1], c.x[2], c.y[2]});
  add(block, rest, {c.x[3], c.y[3], c.x[4], c.y[4], c.x[5], c.y[5]});
  add(block, rest, {c.x[6], c.y[6], c.x[7], c.y[7], c.x[8], c.y[8]});
  add(block, rest, {c.x[9], c.y[9]});
  return block;
}

void closing_line(Report& report) {
  // Adds one blank line only when report.keep(1) returns false.
  if (!report.keep(1)) report.text("");
}

}  // namespace

// Prints one row of six values (entries 1 to 6) per node, or the node's user curve when its
// lateral model is user_curve. Rows are numbered by node position from 1.
void print_py_curves(Report& report, model::UnitsOption units, const model::NodeSoilTable& nodes,
                     const model::NodeUserCurves& curves) {
  const common::ReportUnits& u = common::report_units(units);
  const char* k = u.subgrade;
  const char* gamma = u.py_weight;
  const char* cu = u.py_cu;
  const char* strain = u.strain;
  ReportTable table(report, format_lines("(/,A,/,T12,'PHI',T25,'K',T36,'GAMMA',T51,'CU',T62,'E50',T72,'E100',/,"
                                         "T12,'(DEG)',T23,A,T35,A,T50,A,T61,A,T72,A,/)",
                                         {"PY CURVES DATA:", k, gamma, cu, strain, strain}));
  table.start(9);
  // User curve values print in F11.6 for kips_inches and in G11.4 for every other option.
  const char* curve_value = units == UnitsOption::kips_inches ? "F11.6" : "G11.4";
  for (std::size_t j = 0; j < nodes.size(); ++j) {
    const model::NodeSoil& n = nodes[j];
    const int node = static_cast<int>(j + 1);
    if (n.lateral == model::LateralSoilModel::user_curve) {
      if (const auto* c = curve_at(curves.lateral, j)) {
        table.row(node_curve_lines("  Y Value     P Value   ", curve_value, node, *c));
      }
      continue;
    }
    // Works on a copy, so the scaling below leaves the node table unchanged.
    auto v = n.values;
    const char* layout = "(1X,I5,6(1X,F11.6))";
    // english_mixed scales k, gamma and cu by the unit table factors and prints F11.3; kips_inches
    // keeps raw values in F11.6; the other options print G11.4.
    if (units == UnitsOption::english_mixed) {
      v[LayerValue::k_modulus] *= u.subgrade_modulus;
      v[LayerValue::gamma] *= u.unit_weight;
      v[LayerValue::cu] *= u.pressure;
      layout = "(1X,I5,6(1X,F11.3))";
    } else if (units != UnitsOption::kips_inches) {
      layout = "(1X,I5,6(1X,G11.4))";
    }
    table.row(layout, {node, cols(v, 1, 6)});
  }
  closing_line(report);
}

// Axial code 4 (IGM rock) nodes print as separate blocks outside the table; codes 1 to 3 give
// value rows with entries 7 to 9, and code 5 gives the user t-z curve.
void print_tz_curves(Report& report, model::UnitsOption units, const model::NodeSoilTable& nodes,
                     const model::NodeUserCurves& curves) {
  const SoilLabels u = soil_labels(units);
  const bool mixed = units == UnitsOption::english_mixed;
  const char* tau = u.stress;
  ReportTable table(report, format_lines("(/,A,/,T12,'Gi',T19,'POISSONS R.',T34,'TAU MAX',/,T12,A,T35,A,/)",
                                         {"TZ CURVES DATA:", u.modulus, tau}));
  table.start(9);
  const char* fa = u.stress;
  const char* nl = common::report_units(units).igm_modulus;
  const double pressure = common::report_units(units).pressure;
  const bool metric = units == UnitsOption::metric_m_kn || units == UnitsOption::metric_mm_kn;
  bool in_rock_run = false;
  for (std::size_t j = 0; j < nodes.size(); ++j) {
    const model::NodeSoil& n = nodes[j];
    const int node = static_cast<int>(j + 1);
    const int m = static_cast<int>(n.axial);
    if (m == 4) {
      std::vector<std::string> lines;
      // The rock sub-heading prints only at the start of a run, so models 4, 4, 4 print it once
      // and 4, 1, 4 print it twice.
      if (!in_rock_run) add(lines, "(11X,'Fa           N   (Intermediate Geo Mat. rock)',/,8X,A7,6X,A7)", {fa, nl});
      const model::SocketSide side = n.igm_side();
      add(lines, "(1X,I5,2X,G10.3,3X,G10.3)", {node, side.limit_side_resistance, side.break_point});
      // A rock run continues on a new page without the table heading.
      report.block(lines);
      in_rock_run = true;
      continue;
    }
    // Only codes 1 to 5 end a rock run; a node with any other code leaves the run open, so a later
    // rock node prints no new sub-heading.
    if (m >= 1 && m <= 5) in_rock_run = false;
    if (m == 5) {
      if (const auto* c = curve_at(curves.axial, j)) {
        table.row(node_curve_lines("  Z Value     T Value   ", metric ? "G11.4" : "F11.6", node, *c));
      }
      continue;
    }
    // Codes other than 1 to 3 have no value row and are skipped.
    if (m < 1 || m > 3) continue;
    auto v = n.values;
    // english_mixed scales only tau max by the pressure factor and prints the three values in
    // G11.4.
    if (mixed) {
      v[LayerValue::tau_max] *= pressure;
      table.row("(1X,I5,3(1X,G11.4))", {node, cols(v, 7, 9)});
    } else {
      table.row(metric ? "(1X,I5,6(1X,G11.4))" : "(1X,I5,6(1X,F11.6))", {node, cols(v, 7, 9)});
    }
  }
  closing_line(report);
}

// Prints shear modulus and tau max for hyperbolic torsion nodes and the user curve for user_curve
// nodes; nodes with any other model are skipped.
void print_t_theta_curves(Report& report, model::UnitsOption units, const model::NodeSoilTable& nodes,
                          const model::NodeUserCurves& curves) {
  const SoilLabels u = soil_labels(units);
  const bool mixed = units == UnitsOption::english_mixed;
  // TAU MAX's unit goes under its heading unless the Gi unit reaches that
  // far ("kN/mm^2" does): then one blank after it, so the two stay apart.
  const int tau_column = std::max(19, 12 + static_cast<int>(std::strlen(u.modulus)) + 1);
  const std::string heading = "(/,A,/,T12,'Gi',T19,'TAU MAX',/,T12,A,T" + std::to_string(tau_column) + ",A,/)";
  ReportTable table(report, format_lines(heading, {"T-Theta CURVES DATA:", u.modulus, u.stress}));
  table.start(9);
  for (std::size_t j = 0; j < nodes.size(); ++j) {
    const model::NodeSoil& n = nodes[j];
    const int node = static_cast<int>(j + 1);
    if (n.torsional == model::TorsionalSoilModel::user_curve) {
      if (const auto* c = curve_at(curves.torsional, j)) {
        // Torsional user curves reuse the Z and T pair heading of the axial curves.
        table.row(node_curve_lines("  Z Value     T Value   ",
                                   units == UnitsOption::kips_inches ? "F11.6" : "G11.4", node, *c));
      }
      continue;
    }
    if (n.torsional != model::TorsionalSoilModel::hyperbolic) continue;
    double g = n.values[LayerValue::shear_modulus];
    double tau = n.values[LayerValue::tau_max];
    // english_mixed scales tau max by the pressure factor and leaves the shear modulus as stored.
    if (mixed) {
      tau *= common::report_units(units).pressure;
      table.row("(1X,I5,6(1X,G11.4))", {node, g, tau});
    } else {
      table.row(units == UnitsOption::kips_inches ? "(1X,I5,6(1X,F11.6))" : "(1X,I5,6(1X,G11.4))", {node, g, tau});
    }
  }
  closing_line(report);
}

}  // namespace zandor::report
