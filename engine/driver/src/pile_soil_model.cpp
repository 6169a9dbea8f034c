// The soil along the piles: the SOIL section's layers as the springs need
// them at the pile nodes, in the order the report echoes them.
#include "zandor/driver/pile_soil_model.h"

#include <algorithm>
#include <numbers>
#include <utility>

#include "zandor/analysis/iteration_tolerances.h"
#include "zandor/common/message.h"
#include "zandor/driver/pile_model.h"
#include "zandor/driver/run_context.h"
#include "zandor/model/unit_factors.h"
#include "zandor/report/soil_coupling_echo.h"
#include "zandor/report/soil_input_report.h"
#include "zandor/soil/halfspace.h"
#include "zandor/soil/igm_curves.h"
#include "zandor/soil/node_soil.h"
#include "zandor/soil/soil_flexibility.h"
#include "zandor/soil/soil_springs.h"
#include "zandor/soil/soil_unit_constants.h"
#include "zandor/soil/user_curves.h"

namespace zandor::driver {

namespace {

using model::SoilInteractionMode;

std::size_t ix(int i) { return static_cast<std::size_t>(i); }

void segment_tables(const PileModel& pile, int n, PileSoilModel& out) {
  const int nseg = std::max(pile.nseg, 1);
  for (int s = 1; s <= nseg; ++s) {
    const section::CurrentSection& c = pile.sections.slot(s);
    out.diameter.push_back(c.dia);
    out.radius.push_back(c.section_radius);
    out.perimeter.push_back(c.section_perimeter);
    // The base bears over the section's outline: the circle of its equivalent diameter.
    out.tip_area.push_back(std::numbers::pi * c.dia * c.dia / 4.0);
    out.length.push_back(c.xpl);
    out.ei.push_back(c.e * (c.riner2 + c.riner3) / 2.0);
  }
  out.element_segments.assign(pile.data.element_segment.begin(), pile.data.element_segment.begin() + (n - 1));
}

// The socket of a drilled shaft in intermediate geomaterial, when a layer
// or a rock tip asks for one; the run stops on the method's own limits, and
// on a rock tip with no socket above it.
std::optional<soil::IgmSideCurves> prepare_socket(const PileModel& pile, const PileSoilModel& m,
                                                  const soil::SoilUnitConstants& units, int n) {
  const soil::SoilLayerTable& table = pile.soil.table;
  const bool socket = std::any_of(table.layers.begin(), table.layers.end(), [](const model::SoilLayer& l) {
    return l.axial == model::AxialSoilModel::intermediate_geomaterial;
  });
  if (!socket && table.tip.model != model::TipSoilModel::intermediate_geomaterial) return std::nullopt;
  soil::IgmShaft shaft;
  shaft.tip_depth = pile.data.pile_length - pile.data.free_height;
  shaft.diameter = soil::pile_node_property(soil::igm_diameter_node(n), m.diameter, m.element_segments, m.length);
  shaft.concrete_modulus = pile.sections.slot(1).e;
  shaft.concrete_slump = pile.slump;
  shaft.concrete_unit_weight = pile.concrete_density;
  const auto igm_layers = soil::igm_layers(table);
  return soil::igm_side_curves(igm_layers, shaft, soil::igm_tip(table), units);
}

// A pile that no soil holds along its axis and whose tip neither soil nor a
// spring holds carries no axial load of its own: under a cap its share goes
// to the other piles, alone it settles without limit. Nothing else in the run
// tells (its t-z tables print zeros), so each such pile gets a warning.
void warn_piles_without_axial_support(DiagnosticSink& sink, const soil::SoilSpringModel& m,
                                      const model::TipRestraint& tips) {
  if ((tips.itip == 1 || tips.itip == 2) && tips.tstif > 0.0) return;
  for (int p = 0; p < m.layout.piles; ++p) {
    const soil::AxialSupport s = soil::pile_axial_support(m, p);
    if (s.side || s.tip) continue;
    Message()
        .blank()
        .fmt("(' *** Warning - Pile',I4,' has no axial soil resistance along its length and no tip',/,"
             "' spring that carries load: give the layers axial soil data, a tip soil model, or',/,"
             "' ITIP 1 or 2 with TSTIF above 0.0; it carries no axial load of its own')",
             {p + 1})
        .blank()
        .warn(sink);
  }
}

}  // namespace

void build_pile_soil_model(Services& run, const PileModel& pile, const model::RunBlocks& b, PileSoilModel& out) {
  const auto units = b.control.units;
  const auto mode = pile.soil_mode;
  const int n = b.run.nodes_per_pile;
  const double z_heads = pile.data.free_height;

  // The layers as the set-up sections read them, in kips and inches.
  const soil::SoilLayerTable& layers = pile.soil.table;
  const int kcyc = pile.kcyc;

  segment_tables(pile, n, out);
  const soil::SoilUnitConstants unit_constants = soil::soil_unit_constants(units).value_or(soil::SoilUnitConstants{});
  const std::optional<soil::IgmSideCurves> socket = prepare_socket(pile, out, unit_constants, n);
  if (socket && socket->stops_run()) run.sink.stop(socket->stop_lines);
  const bool socket_formed = socket && socket->status == soil::IgmStatus::ok;
  model::PileTipSoil tip = layers.tip;
  if (socket_formed && socket->tip_coefficient) tip.values[0] = *socket->tip_coefficient;

  // The soil at the nodes of the first pile serves every pile.
  const std::span<const double> node_z(pile.nodes.data() + 2 * ix(pile.pile_nodes), ix(n));
  const double water = soil::analysis_stress_constants(units).water;
  soil::NodeSoilInput node_input{node_z, z_heads, water, pile.npx > 1 && pile.npy > 1,
                                 socket_formed ? &*socket : nullptr};
  soil::NodeSoilResult node_soil = soil::build_node_soil_table(layers, node_input, run.sink);
  out.nodes = std::move(node_soil.nodes);
  out.cap = node_soil.cap;
  const model::NodeUserCurves given = soil::user_curves_at_nodes(layers, node_z, z_heads);
  out.curves = soil::user_curves_in_analysis_units(given, units);
  report::print_py_curves(*run.report, units, out.nodes, given);
  report::print_tz_curves(*run.report, units, out.nodes, given);
  report::print_t_theta_curves(*run.report, units, out.nodes, given);

  std::vector<double> node_width(ix(n));
  for (int j = 0; j < n; ++j) {
    node_width[ix(j)] = soil::pile_node_property(j, out.diameter, out.element_segments, out.length);
  }
  soil::LayerCheckInput check{node_z, node_width, z_heads, pile.data.pile_length, out.ei[0], kcyc, water};
  check.length_unit_in_inches = model::unit::length_unit_in_inches(units);
  soil::EquivalentDepths equivalent = soil::equivalent_depths(layers, out.nodes, check, run.sink);
  out.correction = std::move(equivalent.depth);
  out.stress_correction = std::move(equivalent.stress);
  if (out.correction.size() != ix(n)) out.correction.assign(ix(n), 0.0);
  if (out.stress_correction.size() != ix(n)) out.stress_correction.assign(ix(n), 0.0);

  soil::SoilSpringModel& m = out.springs;
  m.layout = {pile.piles, n, soil::soil_components(mode), z_heads};
  m.nodes = out.nodes;
  m.lateral_curves = out.curves.lateral;
  m.axial_curves = out.curves.axial;
  m.torsional_curves = out.curves.torsional;
  m.depth_correction = out.correction;
  m.stress_correction = out.stress_correction;
  m.node_coordinates = pile.nodes;
  m.batter_table = pile.batter_table;
  m.segments = {out.diameter, out.radius, out.perimeter, out.tip_area, out.length, out.ei, out.element_segments};
  m.tip = tip;
  m.element_length = pile.data.element_length;
  m.pile_length = pile.data.pile_length;
  m.axial_efficiency = pile.data.axeff;
  m.axial_batter = b.analysis.axial_batter != 0;
  m.kcyc = kcyc;
  m.units = unit_constants;
  m.length_unit_in_inches = model::unit::length_unit_in_inches(units);
  m.force_unit_in_kips = model::unit::force_unit_in_kips(units);
  m.igm_side_factor = socket_formed ? socket->side_factor : 0.0;
  m.clay_reference_depth = soil::clay_reference_depth(m);
  warn_piles_without_axial_support(run.sink, m, pile.tips);

  if (mode == SoilInteractionMode::halfspace_linear || mode == SoilInteractionMode::halfspace_two_stage) {
    const soil::HalfspaceSoil h = soil::halfspace_soil(m, run.sink);
    out.halfspace = soil::halfspace_flexibility(m.layout, m.node_coordinates, h.shear_modulus, h.poisson_ratio);
    const auto tol = analysis::convergence_tolerances(b.analysis.toler, pile.data.pile_length, n);
    report::print_soil_coupling(*run.report, units, mode, h, tol);
  }
  if (mode == SoilInteractionMode::nonlinear_multipliers) {
    out.grid = soil::presence_grid(pile.npx, pile.npy, pile.missing);
  }
}

}  // namespace zandor::driver
