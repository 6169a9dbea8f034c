// The cap and structure nodes the pre-processor generates are those the
// engine generates from the same values: numbers, coordinates, free and
// fixed degrees of freedom, and the member list's nodes.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "zandor/pre_model/testing/generation_fixture.h"
#include "zandor/pre_model/testing/recording_notices.h"
#include "zandor/common/diagnostics.h"
#include "zandor/driver/bent.h"
#include "zandor/driver/structure_geometry.h"
#include "zandor/fem/wall_pressure.h"
#include "zandor/pre_model/bent_nodes.h"
#include "zandor/pre_model/gen_struct.h"

namespace zandor::pre_model {
namespace {

using testing::CarvedModel;
using testing::Group;
using testing::RecordingNotices;
using testing::set_group;
using testing::set_pier;
using testing::set_retaining_wall;

// Holds what the engine generates: node coordinates and DOF codes indexed by node number minus
// one, the node count, and the member list with its connector count. Only the first `nodes`
// entries of each vector are generated; the rest stay at their initial values.
struct EngineModel {
  std::vector<double> x, y, z;
  // A code of 1 marks a free DOF; expect_engine_geometry checks it against a positive equation
  // number in the pre-processor's id table.
  std::vector<model::DofCodes> codes;
  int nodes = 0;
  std::vector<driver::Member> ibeam;
  int connectors = 0;
};

// Translates the pre-processor's structure kind into the engine's type. Pier breaks out of the
// switch and takes the final return, so a pier and any unlisted kind both read as pier.
model::StructureType engine_kind(const PreModel& m) {
  switch (structure_kind(m.structure)) {
    case StructureKind::high_mast: return model::StructureType::high_mast;
    case StructureKind::retaining_wall: return model::StructureType::retaining_wall;
    case StructureKind::sound_wall: return model::StructureType::sound_wall;
    case StructureKind::pier: break;
  }
  return model::StructureType::pier;
}

// The retaining wall as the engine holds it after reading the model's values.
model::RetainingWall engine_wall(const PreModel& m) {
  model::RetainingWall w;
  // The wall's options are cast straight from the model's stored integers, so the two enumerations
  // must keep the same numbering.
  w.option = static_cast<model::EarthPressureOption>(m.wall.pressure_option);
  w.surcharge = static_cast<model::SurchargeKind>(m.wall.surcharge_option);
  w.wall_angle = m.wall.angle;
  w.slope_angle = m.wall.ground_slope;
  w.water_height = m.wall.water_height;
  w.water_weight = m.wall.water_density;
  w.q = m.wall.surcharge[0];
  double elevation = 0.0;
  // Layers are stacked from elevation 0 by each layer's thickness in column 5. For example,
  // thicknesses of 60 and 90 give the layers [0, 60] and [60, 150].
  for (int k = 0; k < m.wall.layers; ++k) {
    model::WallLayer l;
    l.lower = elevation;
    l.upper = elevation + double(m.arrays.rwdata(k, 5));
    elevation = l.upper;
    // Sublayers are rounded half away from zero with a floor of 1. So 2.4 gives 2, 2.5 gives 3,
    // and 0 gives 1.
    l.sublayers = std::max(1L, std::lround(m.arrays.rwdata(k, 6)));
    l.cohesion = m.arrays.rwdata(k, 0);
    l.phi = m.arrays.rwdata(k, 1);
    l.delta = m.arrays.rwdata(k, 2);
    l.gamma = m.arrays.rwdata(k, 3);
    l.gamma_sat = m.arrays.rwdata(k, 4);
    w.layers.push_back(l);
  }
  return w;
}

// The engine's generation of the cap grid and the structure, fed the
// (normalised) values of the model.
EngineModel engine_generate(const PreModel& m) {
  std::vector<double> sx, sy;
  // A row of npx piles has npx - 1 spacings, so the loop stops one short of the pile count.
  for (int k = 0; k + 1 < m.grid.npx; ++k) sx.push_back(m.arrays.pspacx.data[static_cast<std::size_t>(k)]);
  for (int k = 0; k + 1 < m.grid.npy; ++k) sy.push_back(m.arrays.pspacy.data[static_cast<std::size_t>(k)]);
  std::vector<driver::MissingPile> missing;
  // Each missing pile is read as the pair in rows 0 and 1 of its column of mspile.
  for (int k = 0; k < m.grid.missing; ++k) missing.push_back({m.arrays.mspile(0, k), m.arrays.mspile(1, k)});
  const driver::PileGroupLayout group{m.grid.npx, m.grid.npy, sx, sy, missing};

  EngineModel e;
  // The engine writes through fixed-size arrays, so these are sized well beyond any layout below.
  // NodeArrays views them, and e.nodes counts the nodes as each generator appends them.
  const std::size_t capacity = 20000;
  e.x.assign(capacity, 0.0);
  e.y.assign(capacity, 0.0);
  e.z.assign(capacity, 0.0);
  e.codes.assign(capacity, model::DofCodes{});
  const model::NodeArrays nodes{e.x, e.y, e.z, e.codes};
  DiagnosticSink sink;
  // The cap grid is generated first, so the bent's nodes are numbered after the cap nodes. The
  // same order is used in the pre-processor's count cap_pier_nodes.
  driver::generate_cap_grid(sink, group, nodes, e.nodes);

  const bool stiffness = m.counts.stiffness_mode == 1;
  const PierParameters& p = m.pier;
  model::StructureControl s;
  s.kind = engine_kind(m);
  s.columns = p.columns;
  s.column_nodes = p.column_nodes;
  s.span_nodes = p.beam_nodes;
  s.cantilever_nodes = p.cantilever_nodes;
  s.cantilever_length = p.cantilever_length;
  // A high mast stands as one column, so its spacing is forced to 0 whatever the model holds.
  s.spacing = s.kind == model::StructureType::high_mast ? 0.0 : double(p.column_spacing);
  s.height = p.height;
  s.offset = p.first_offset;
  s.column_taper = p.taper_column_steps;
  s.cantilever_taper = p.taper_cantilever_steps;
  // Only a pier passes bearings; the other kinds leave the bearing fields at their defaults.
  if (s.kind == model::StructureType::pier) {
    s.bearings = p.bearing_count;
    s.bearing_offset = p.first_bearing;
    s.bearing_spacings = bearing_spacings(m);
  }
  driver::BentInput in;
  // Outside stiffness mode, fewer than one column means there is no structure above the cap.
  in.no_structure = !stiffness && p.columns < 1;
  // For a retaining wall, the stem's nodes come from the wall's layers and water rather than from
  // column_nodes. The count is the number of wall points minus one, which overrides the typed
  // value.
  if (!stiffness && s.kind == model::StructureType::retaining_wall) {
    model::RetainingWall wall = engine_wall(m);
    const fem::WallZero zero = fem::prepare_wall_layers(sink, wall);
    in.wall_points = driver::gen_column_nodes(wall, zero);
    s.column_nodes = static_cast<int>(in.wall_points.size()) - 1;
  }
  // The model's values are already normalised to kips and inches, so the engine is always told
  // that units option.
  const driver::BentResult bent =
      driver::generate_bent_nodes(sink, group, s, in, stiffness, model::UnitsOption::kips_inches, nodes, e.nodes);
  driver::CapGrid icap = driver::number_grid_nodes(group);
  // The cells go before the connectors are listed, as the engine reads them.
  std::vector<driver::RemoveCell> cells;
  for (int k = 0; k < m.cap.removed_cells; ++k) cells.push_back({m.arrays.lrmcap(k, 0), m.arrays.lrmcap(k, 1)});
  if (!cells.empty()) driver::remove_cap_cells(group, cells, icap, nodes);
  // The members are listed from the grid numbering after cell removal, which is why the cells are
  // removed first.
  driver::BentMembers members = driver::list_bent_members(group, icap, s, nodes, bent.cap_nodes, stiffness);
  e.ibeam = members.ibeam;
  e.connectors = members.connectors;
  return e;
}

// One test layout: its label for the trace and the function that fills a fresh model.
struct Layout {
  const char* what;
  std::function<void(PreModel&)> build;
};

// Two columns of a short pier standing at x = offset and offset + spacing on
// the cap's centre line.
void two_columns(PreModel& m, float offset, float spacing) {
  // Height 120, with two nodes per column and two along the beam between them.
  set_pier(m, 2, spacing, 120.0f, offset);
  m.pier.column_nodes = 2;
  m.pier.beam_nodes = 2;
}

// The shared base of the pier layouts: a 3 x 3 grid and two columns with cantilevers. Each layout
// then changes bearings, columns or taper.
void pier_3x3(PreModel& m) {
  set_group(m, Group{3, 3, {60.0f, 60.0f}, {48.0f, 48.0f}});
  set_pier(m, 2, 72.0f, 240.0f, 24.0f);
  m.pier.column_nodes = 3;
  m.pier.beam_nodes = 2;
  m.pier.cantilever_nodes = 2;
  m.pier.cantilever_length = 36.0f;
}

const Layout layouts[] = {
    {"pier, cantilevers, uniform bearings",
     [](PreModel& m) {
       pier_3x3(m);
       m.pier.bearing_count = 4;
       m.pier.bearing_spacing = 30.0f;
       m.pier.first_bearing = 10.0f;
       // Every stored spacing equals the uniform bearing spacing, so the table and the single
       // value agree.
       m.bearings.assign(41, 30.0f);
     }},
    {"pier, individual bearings, one on the left cantilever",
     [](PreModel& m) {
       pier_3x3(m);
       m.pier.bearing_option = 2;
       m.pier.bearing_count = 3;
       m.pier.first_bearing = -20.0f;
       m.bearings[0] = 20.0f;
       m.bearings[1] = 55.0f;
       m.pier.bearing_spacing = 37.5f;
     }},
    {"pier, one bearing mid-span",
     [](PreModel& m) {
       pier_3x3(m);
       m.pier.bearing_count = 1;
       m.pier.bearing_spacing = 12.0f;
       m.pier.first_bearing = 36.0f;
     }},
    {"pier, column taper 1, tapered cantilevers",
     [](PreModel& m) {
       pier_3x3(m);
       m.pier.columns = 3;
       m.pier.column_spacing = 50.0f;
       m.pier.first_offset = 10.0f;
       m.pier.taper_column_steps = 1;
       m.pier.taper_cantilever_steps = 4;
     }},
    {"pier without cap beam", [](PreModel& m) {
       pier_3x3(m);
       // A beam node count of -1 gives the pier without a cap beam, as the label says.
       m.pier.beam_nodes = -1;
     }},
    {"pier standing left of the grid and off its far end",
     [](PreModel& m) {
       pier_3x3(m);
       m.pier.columns = 3;
       // The columns stand at -6, 60 and 126, so the first lies left of x = 0 and the third past
       // the 120 spanned by the grid's two spacings.
       m.pier.first_offset = -6.0f;
       m.pier.column_spacing = 66.0f;
     }},
    {"high mast with its arm",
     [](PreModel& m) {
       set_group(m, Group{2, 3, {72.0f}, {36.0f, 36.0f}});
       set_pier(m, 1, 0.0f, 480.0f, 0.0f);
       m.structure.pier = 0;
       m.structure.high_mast = 1;
       m.pier.column_nodes = 5;
       m.pier.cantilever_nodes = 3;
       m.pier.cantilever_length = 120.0f;
     }},
    {"sound wall",
     [](PreModel& m) {
       set_group(m, Group{4, 2, {36.0f, 36.0f, 36.0f}, {48.0f}});
       set_pier(m, 1, 240.0f, 144.0f, 0.0f);
       m.structure.pier = 0;
       m.structure.sound_wall = 1;
       m.pier.column_nodes = 4;
       m.pier.cantilever_length = 50.0f;
     }},
    {"retaining wall: water inside a layer, cohesive top layer",
     [](PreModel& m) {
       set_group(m, Group{3, 2, {48.0f, 48.0f}, {60.0f}});
       set_retaining_wall(m, 150.0f, 2, 30.0f,
                          {{.phi = 30.0f, .thickness = 60.0f, .sublayers = 2.0f},
                           {.cohesion = 0.001f, .phi = 20.0f, .delta = 10.0f, .thickness = 90.0f, .sublayers = 3.0f}});
     }},
    {"retaining wall: tension crack below the top layer",
     [](PreModel& m) {
       set_group(m, Group{3, 2, {48.0f, 48.0f}, {60.0f}});
       set_retaining_wall(m, 160.0f, 2, 0.0f,
                          {{.phi = 30.0f, .thickness = 70.0f, .sublayers = 2.4f},
                           {.cohesion = 0.02f, .phi = 20.0f, .thickness = 80.0f, .sublayers = 2.5f}});
     }},
    {"stiffness mode", [](PreModel& m) {
       // pier_3x3 sets its own 3 x 3 grid, so set_group after it leaves the 3 x 2 grid in place.
       set_group(m, Group{3, 2, {40.0f, 40.0f}, {40.0f}});
       pier_3x3(m);
       set_group(m, Group{3, 2, {40.0f, 40.0f}, {40.0f}});
       // Stiffness mode makes engine_generate pass stiffness to the bent generator and skip the
       // wall branch.
       m.counts.stiffness_mode = 1;
     }},
    {"missing piles and removed cells",
     [](PreModel& m) {
       // Two missing piles and three removed cells on an uneven 4 x 3 grid, under three columns
       // with three beam nodes per span.
       set_group(m, Group{4, 3, {30.0f, 45.0f, 30.0f}, {36.0f, 40.0f}, {{2, 1}, {4, 3}}, {{1, 1}, {3, 2}, {2, 2}}});
       set_pier(m, 3, 40.0f, 200.0f, 15.0f);
       m.pier.column_nodes = 2;
       m.pier.beam_nodes = 3;
     }},
    {"single row of piles", [](PreModel& m) {
       set_group(m, Group{3, 1, {40.0f, 40.0f}, {}});
       set_pier(m, 2, 60.0f, 100.0f, 10.0f);
     }},
    // Removed cells around the column bases: a connector never ends on a
    // removed grid point. The first base stands on the grid line of the
    // cells' centres, so it would reach the centres above and below it.
    {"one removed corner cell whose centre a column base reaches",
     [](PreModel& m) {
       set_group(m, Group{3, 3, {60.0f, 60.0f}, {48.0f, 48.0f}, {}, {{1, 1}}});
       two_columns(m, 30.0f, 60.0f);
     }},
    {"two removed cells along an edge, both centres reached by one base",
     [](PreModel& m) {
       set_group(m, Group{3, 3, {60.0f, 60.0f}, {48.0f, 48.0f}, {}, {{1, 1}, {1, 2}}});
       two_columns(m, 30.0f, 60.0f);
     }},
    {"one removed cell inside, a base beside its centre",
     [](PreModel& m) {
       set_group(m, Group{4, 4, {40.0f, 40.0f, 40.0f}, {40.0f, 40.0f, 40.0f}, {}, {{2, 2}}});
       two_columns(m, 50.0f, 40.0f);
     }},
    {"two removed cells inside, the side between them reached",
     [](PreModel& m) {
       set_group(m, Group{4, 4, {40.0f, 40.0f, 40.0f}, {40.0f, 40.0f, 40.0f}, {}, {{2, 2}, {3, 2}}});
       two_columns(m, 50.0f, 40.0f);
     }},
    {"one row of cells, the removed corner cell touching a base",
     [](PreModel& m) {
       set_group(m, Group{3, 2, {60.0f, 60.0f}, {48.0f}, {}, {{1, 1}}});
       two_columns(m, 30.0f, 60.0f);
     }},
    // Every grid point around the base is gone: the base ties to the
    // nearest present points, one on each side of it along x (two are
    // equally near on the left; the first in the grid table is taken).
    {"one row of cells, both removed, the piles beside the base missing",
     [](PreModel& m) {
       set_group(m, Group{3, 2, {60.0f, 60.0f}, {48.0f}, {{2, 1}, {2, 2}}, {{1, 1}, {2, 1}}});
       // A single column at x = 45 stands between the missing piles of the middle grid line.
       set_pier(m, 1, 0.0f, 120.0f, 45.0f);
       m.pier.column_nodes = 2;
     }},
    {"single row of piles, the pile beside the base missing",
     [](PreModel& m) {
       set_group(m, Group{4, 1, {40.0f, 40.0f, 40.0f}, {}, {{2, 1}}});
       set_pier(m, 1, 0.0f, 100.0f, 50.0f);
     }},
    {"single column of piles, the pile beside the base missing",
     [](PreModel& m) {
       // A single column of piles along y; the column at the origin has the pile at (1, 3) missing
       // beside the grid points it ties to.
       set_group(m, Group{1, 4, {}, {40.0f, 40.0f, 40.0f}, {{1, 3}}});
       set_pier(m, 1, 0.0f, 100.0f, 0.0f);
     }},
};

// A fatal failure ends only this layout's check, so every layout reports.
void expect_engine_geometry(const Layout& layout) {
  {
    SCOPED_TRACE(layout.what);
    auto c = std::make_unique<CarvedModel>();
    PreModel& m = c->model;
    layout.build(m);
    RecordingNotices notices;
    gen_struct(m, notices);
    // Any notice from generation means the model is not one both programs accept, so the
    // comparison would be meaningless.
    ASSERT_TRUE(notices.boxes.empty()) << notices.boxes.front();

    const EngineModel e = engine_generate(m);
    // The counts must agree before the loop indexes both tables by the same node number.
    ASSERT_EQ(m.counts.cap_pier_nodes, e.nodes);
    for (int n = 1; n <= e.nodes; ++n) {
      const auto i = static_cast<std::size_t>(n - 1);
      const double want[] = {e.x[i], e.y[i], e.z[i]};
      // The tolerance is relative with a floor of 1. A coordinate of 240 allows 0.0024, and one of
      // 0.5 allows 1e-5.
      for (int d = 0; d < 3; ++d)
        ASSERT_NEAR(m.arrays.xyz(n - 1, d), want[d], 1e-5 * std::max(1.0, std::abs(want[d])))
            << "node " << n << " coordinate " << d;
      // The pre-processor marks a free DOF by a positive equation number; the engine marks it by
      // code 1.
      for (int d = 0; d < 6; ++d)
        ASSERT_EQ(m.arrays.id(n - 1, d) > 0, e.codes[i][static_cast<std::size_t>(d)] == 1)
            << "node " << n << " dof " << d;
    }
    // The same members between the same nodes, in the same order.
    ASSERT_EQ(m.pier.extra_members, 0);
    int members = 0;
    while (members < 1000 && m.arrays.ibeam(0, members) != 0) ++members;
    ASSERT_EQ(static_cast<std::size_t>(members), e.ibeam.size());
    for (int k = 0; k < members; ++k) {
      EXPECT_EQ(m.arrays.ibeam(0, k), e.ibeam[static_cast<std::size_t>(k)].node_i) << "member " << k + 1;
      EXPECT_EQ(m.arrays.ibeam(1, k), e.ibeam[static_cast<std::size_t>(k)].node_j) << "member " << k + 1;
    }
    int connectors = 0;
    // Row 2 of ibeam flags a connector with 1; the count must equal the engine's connector count.
    for (int k = 0; k < members; ++k) connectors += m.arrays.ibeam(2, k) == 1 ? 1 : 0;
    EXPECT_EQ(connectors, e.connectors);
  }
}

TEST(EngineGeometry, CapAndStructureNodesAreTheEngines) {
  // Each layout runs in its own call, so an ASSERT that fails returns from that call only and the
  // later layouts still report.
  for (const Layout& layout : layouts) expect_engine_geometry(layout);
}

}  // namespace
}  // namespace zandor::pre_model
