/*
 * Sets up and applies soil resistance against the pile cap's base and faces. prepare_cap_soil
 * gathers the cap options, curve data and starting state from the pile data and soil model, or
 * returns nothing when cap soil does not apply. The returned CapSoilRun is then used twice:
 * add_initial_cap_springs adds the first springs to the skyline matrix, and add_cap_soil_springs
 * recomputes the face springs from displacements u. Both build their view through cap_soil_model.
 */
#include "zandor/driver/cap_soil_run.h"

#include <cmath>

#include "zandor/common/message.h"
#include "zandor/driver/pile_model.h"
#include "zandor/driver/pile_soil_model.h"
#include "zandor/driver/superstructure_stage.h"
#include "zandor/model/unit_factors.h"

namespace zandor::driver {

namespace {

void warn_without_cap_soil(DiagnosticSink& sink, const char* first, const char* second) {
  Message().blank().text(first).text(second).blank().warn(sink);
}

}  // namespace

std::optional<CapSoilRun> prepare_cap_soil(const PileModel& pile, const PileSoilModel* soil,
                                           model::UnitsOption units, DiagnosticSink& sink) {
  const section::PileData& d = pile.data;
  CapSoilRun c;
  c.options.bearing = d.cap_bearing;
  c.options.face = d.cap_lateral;
  c.options.z = d.free_height;
  c.options.gap = d.cap_gap;
  // For example, a lateral option of 2 with bearing 0 becomes bearing 1 with base_bears false.
  if (d.cap_lateral > 0 && d.cap_bearing <= 0) {
    // Face resistance needs the cap-soil model; the base takes no bearing.
    c.options.bearing = 1;
    c.options.base_bears = false;
  }
  c.options.length_unit_in_inches = model::unit::length_unit_in_inches(units);
  // This check comes after the options are set, so a forced bearing counts toward active(). The
  // cap needs more than one pile each way, and leaving here gives no warning.
  if (pile.npx <= 1 || pile.npy <= 1 || !c.options.active()) return std::nullopt;
  // The warning is reached only when cap soil was actually asked for.
  if (!soil || !soil->cap) {
    warn_without_cap_soil(sink, " *** Warning - PILE C= asks for soil against the pile cap, but this run has",
                          " *** no soil layers at the cap base: the cap is analysed without soil");
    return std::nullopt;
  }
  if (soil->cap->lateral == model::LateralSoilModel::user_curve) {
    // The layer's curves are given for the piles; none serves the cap.
    warn_without_cap_soil(sink, " *** Warning - The soil at the pile cap base has user p-y curves;",
                          " *** the cap base and faces get no soil resistance");
    return std::nullopt;
  }
  c.soil = *soil->cap;
  // The depth is the size of the free height, so z = -3 and z = 3 both give depth 3.
  c.curve.depth = std::abs(c.options.z);
  c.curve.kcyc = pile.kcyc;
  // Only the first EI entry is used, and 0.0 when the soil holds none.
  c.curve.ei = soil->ei.empty() ? 0.0 : soil->ei.front();
  c.curve.pile_length = pile.data.pile_length;
  c.curve.length_unit_in_inches = c.options.length_unit_in_inches;
  c.state.clay_reference_depth = soil->springs.clay_reference_depth;
  return c;
}

// The model views the matrix's values and diagonal, so springs computed through it land in that
// matrix.
soil::CapSoilModel cap_soil_model(const SuperstructureModel& s, fem::SkylineStorage& matrix) {
  const model::CapGridView grid{s.geometry.icap.rows, s.geometry.icap.cols, s.geometry.icap.node};
  return {s.x, s.y, s.z, s.equations(), grid, matrix.values(), matrix.diag()};
}

void add_initial_cap_springs(CapSoilRun& c, const SuperstructureModel& s, fem::SkylineStorage& matrix) {
  soil::cap_initial_soil_springs(cap_soil_model(s, matrix), c.options, c.soil);
}

void add_cap_soil_springs(CapSoilRun& c, const SuperstructureModel& s, fem::SkylineStorage& matrix,
                          std::span<const double> u, DiagnosticSink& sink) {
  // forces is replaced on each call, while state carries over from call to call, starting from the
  // clay reference depth set in prepare_cap_soil.
  c.forces = soil::cap_face_soil_springs(cap_soil_model(s, matrix), c.options, u, c.soil, c.curve, c.state, sink);
}

}  // namespace zandor::driver
