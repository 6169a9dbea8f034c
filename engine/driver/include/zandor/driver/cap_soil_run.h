#pragma once
// The soil under and beside an embedded pile cap in a run: whether it acts,
// the first, linear springs in the matrix condensed before the load cases,
// and in every update of the superstructure the secant springs at the current
// displacements in place of them.
//
// The secant springs carry the soil forces: a spring force/u on the diagonal
// gives back the force at u, so the structure's out-of-balance K u - F and the
// re-condensation see the soil without the forces entering the load vector.
#include <array>
#include <optional>
#include <span>
#include <vector>

#include "zandor/common/diagnostics.h"
#include "zandor/fem/skyline.h"
#include "zandor/model/run_blocks.h"
#include "zandor/model/soil_profile.h"
#include "zandor/soil/cap_soil.h"

namespace zandor::driver {

struct PileModel;
struct PileSoilModel;
struct SuperstructureModel;

struct CapSoilRun {
  soil::CapSoilOptions options;
  model::CapBaseSoil soil;
  soil::CapFaceCurve curve;
  soil::CapSoilState state;
  // The nodal soil forces (X, Y, Z of every superstructure node, node n at
  // n - 1) at the displacements of the newest update; empty before it.
  std::vector<std::array<double, 3>> forces;
};

// The cap soil of the run: none unless PILE C= > 0 on a grid of more than one
// pile in X and in Y with the cap at or below the ground. A run whose soil
// mode builds no soil at the pile nodes has none at the cap base either: a
// warning, and the cap goes without soil. So does a cap base in a layer of
// user p-y curves, with a warning.
std::optional<CapSoilRun> prepare_cap_soil(const PileModel& pile, const PileSoilModel* soil,
                                           model::UnitsOption units, DiagnosticSink& sink);

// The cap grid, nodes and equations of the superstructure over `matrix`.
soil::CapSoilModel cap_soil_model(const SuperstructureModel& s, fem::SkylineStorage& matrix);

// The first springs, into the matrix assembled before the condensation.
void add_initial_cap_springs(CapSoilRun& c, const SuperstructureModel& s, fem::SkylineStorage& matrix);

// The springs at the superstructure displacements u (by equation), into the
// matrix re-assembled by an update; keeps the nodal forces in c.forces.
void add_cap_soil_springs(CapSoilRun& c, const SuperstructureModel& s, fem::SkylineStorage& matrix,
                          std::span<const double> u, DiagnosticSink& sink);

}  // namespace zandor::driver
