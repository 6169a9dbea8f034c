#pragma once
// The pile group as the set-up sections give it (PILE, COLUMN, MISSING, the
// SOIL header) and the mesh the model generation lays out from it. The
// set-up stage returns it; the model generation lays it out.
#include <vector>

#include "zandor/model/pile_mesh.h"
#include "zandor/model/run_blocks.h"
#include "zandor/section/section.h"
#include "zandor/section/section_input.h"
#include "zandor/soil/soil_input.h"

namespace zandor::driver {

struct PileModel {
  // PILE header card.
  int nseg = 1;                 // G=, at least 1
  double partial_fixity = 1.0;  // P=, 1.0 for full fixity
  double slump = 0.0;             // of a drilled shaft's concrete
  double concrete_density = 0.0;
  int top_sub_element = 0;      // 1 when the head takes the partial-fixity factor
  double ground_elevation = 0.0;  // first E= of the SOIL section's layer line

  section::SectionTables sections;
  section::PileData data;

  int npx = 1, npy = 1;        // the pile grid: NPX rows along X by NPY along Y
  std::vector<double> sx, sy;  // spacings between the X rows and the Y rows
  double width_x = 0.0, width_y = 0.0;
  std::vector<double> py_x, py_y;  // p-y multiplier rows (mode 0)
  std::vector<int> missing;        // 2 x missing positions (grid numbers from 1)

  // Single-column run: 2 x 6 end springs and 2 nload x 6 end loads, input order.
  std::vector<double> column_springs;
  std::vector<double> column_loads;

  // What the run analyses where the set-up sections overrule the control
  // input: no soil in a column run or without a SOIL section, the tips then
  // restrained (none in a column run), and a lone pile's head fixed.
  model::SoilInteractionMode soil_mode = model::SoilInteractionMode::nonlinear_multipliers;
  model::TipRestraint tips;
  int kfix = 1;  // 0 pinned heads, any other value fixed

  bool column = false;  // a COLUMN run: one pile with end springs and loads
  int missing_piles = 0;
  int soil_layers = 0;   // SOIL L=, 0 without a SOIL section and in a column run
  int spt_records = 0;   // SOIL S=
  int soil_dofs_per_node = 0;  // 4, 3 in the coupled modes, 0 without soil equations

  bool soil_section = false;
  int kcyc = 0;             // SOIL C=: static (0) or cyclic load code
  soil::SoilSection soil;   // the layers and SPT records, in the analysis units
  int piles = 0;
  int pile_nodes = 0;
  int pile_elements = 0;
  int neq = 0;
  int soil_dofs = 0;

  // Laid out by the model generation.
  std::vector<double> plan;          // piles x 2
  std::vector<double> batter_table;  // piles x 3
  std::vector<double> nodes;         // pile nodes x 3

  // The mesh view of the arrays above, valid while they stay as they are.
  model::PileMesh mesh() const {
    model::PileMesh m;
    m.piles = piles;
    m.nodes_per_pile = piles > 0 ? pile_nodes / piles : 0;
    m.free_length_subelements = data.free_length_subelements;
    m.kfix = kfix;
    m.batter_table = batter_table;
    m.free_height = data.free_height;
    m.pile_length = data.pile_length;
    return m;
  }
};

}  // namespace zandor::driver

#include <optional>

#include "zandor/analysis/load_case_loop.h"
#include "zandor/fem/pile_element.h"
#include "zandor/fem/large_array.h"
#include "zandor/fem/pile_system_matrix.h"

namespace zandor::driver {

// The pile system of the run as the model generation leaves it and the
// load-case loop works on it.
struct PileSystemModel {
  std::vector<int> soil_list;   // soil equations
  std::vector<int> diag;        // skyline diagonal addresses, NEQ
  // What every iteration assembles onto: the coupling structure, or the
  // whole text profile where a coupled soil makes every soil equation meet
  // every other.
  fem::PileSystemMatrix base;
  fem::LargeArray loads;        // NEQ x load cases
  analysis::ConvergenceTolerances tolerances;
  // The free-length chain of the piles, when the free length is divided.
  std::optional<fem::FreeLengthChain> chain;
  // Pile by pile, the torsional spring the tip condition gave each tip
  // (apply_pile_tip_condition); none without one.
  std::vector<double> tip_torsion_springs;
};

}  // namespace zandor::driver
