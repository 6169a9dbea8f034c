/*
 * Test builders that write a pile group, a pier or a retaining wall straight into a PreModel's
 * fields and arrays, and read back a node's coordinates. Group and WallLayer hold the test's
 * input, and set_group and set_retaining_wall copy it into the model. set_retaining_wall clears
 * the pier flag and sets one column, so calling it after set_pier replaces the pier with a wall.
 */
#pragma once
// Small builders of pile groups and structures for the generation tests.
#include <memory>
#include <utility>
#include <vector>

#include "zandor/pre_model/testing/carved_model.h"
#include "zandor/pre_model/model_data.h"

namespace zandor::pre_model::testing {

// Column and row are counted from 1, as the missing-pile and removed-cap tables hold them.
struct Cell {
  int column = 0;
  int row = 0;
};

struct Group {
  Group(int npx_, int npy_, std::vector<float> sx_, std::vector<float> sy_, std::vector<Cell> missing_ = {},
        std::vector<Cell> removed_ = {}, float pile_length_ = 80.0f, float free_length_ = 0.0f)
      : npx(npx_), npy(npy_), sx(std::move(sx_)), sy(std::move(sy_)), missing(std::move(missing_)),
        removed(std::move(removed_)), pile_length(pile_length_), free_length(free_length_) {}
  int npx = 1;
  int npy = 1;
  // There are npx - 1 gaps, for example two for a 3-column group.
  std::vector<float> sx;  // npx - 1
  std::vector<float> sy;  // npy - 1
  std::vector<Cell> missing;
  std::vector<Cell> removed;
  float pile_length = 80.0f;
  float free_length = 0.0f;
};

inline void set_group(PreModel& m, const Group& g) {
  m.grid.npx = g.npx;
  m.grid.npy = g.npy;
  // Only the spacings given are written; later entries of the table keep what they held.
  for (std::size_t k = 0; k < g.sx.size(); ++k) m.arrays.pspacx.data[k] = g.sx[k];
  for (std::size_t k = 0; k < g.sy.size(); ++k) m.arrays.pspacy.data[k] = g.sy[k];
  m.grid.missing = static_cast<int>(g.missing.size());
  for (std::size_t k = 0; k < g.missing.size(); ++k) {
    m.arrays.mspile(0, static_cast<std::int64_t>(k)) = g.missing[k].column;
    m.arrays.mspile(1, static_cast<std::int64_t>(k)) = g.missing[k].row;
  }
  // The pile count is the grid less the missing piles: a 3 x 2 group with one missing has 5 piles.
  m.grid.piles = g.npx * g.npy - m.grid.missing;
  m.cap.removed_cells = static_cast<int>(g.removed.size());
  for (std::size_t k = 0; k < g.removed.size(); ++k) {
    // In lrmcap the cell index is the row and the column and row go in columns 0 and 1, the other
    // way round from mspile.
    m.arrays.lrmcap(static_cast<std::int64_t>(k), 0) = g.removed[k].column;
    m.arrays.lrmcap(static_cast<std::int64_t>(k), 1) = g.removed[k].row;
  }
  m.pile.total_length = g.pile_length;
  m.pile.free_length = g.free_length;
}

// A pier of n columns; the other values keep the model's defaults until set.
inline void set_pier(PreModel& m, int columns, float spacing, float height, float offset) {
  m.structure.pier = 1;
  m.pier.columns = columns;
  m.pier.column_spacing = spacing;
  m.pier.height = height;
  m.pier.first_offset = offset;
  m.pier.cantilever_length = 0.0f;
}

struct WallLayer {
  float cohesion = 0.0f;
  float phi = 30.0f;
  float delta = 0.0f;
  float gamma = 0.00007f;
  float gamma_sat = 0.00008f;
  float thickness = 60.0f;
  float sublayers = 2.0f;
};

// A retaining wall of height h on layers given from the lowest.
inline void set_retaining_wall(PreModel& m, float height, int pressure_option, float water_height,
                               const std::vector<WallLayer>& layers) {
  m.structure.pier = 0;
  m.structure.retaining_wall = 1;
  m.pier.columns = 1;
  m.pier.height = height;
  m.wall.pressure_option = pressure_option;
  m.wall.angle = 90.0f;
  m.wall.water_height = water_height;
  m.wall.water_density = 0.0000361f;
  m.wall.layers = static_cast<int>(layers.size());
  for (std::size_t k = 0; k < layers.size(); ++k) {
    const auto r = static_cast<std::int64_t>(k);
    const WallLayer& l = layers[k];
    // The columns 0 to 6 are the order in which wall_backfill reads rwdata: cohesion, phi, delta,
    // gamma, gamma_sat, thickness and sub-layers.
    for (const auto& [col, v] : std::vector<std::pair<int, float>>{
             {0, l.cohesion}, {1, l.phi}, {2, l.delta}, {3, l.gamma}, {4, l.gamma_sat}, {5, l.thickness}, {6, l.sublayers}})
      m.arrays.rwdata(r, col) = v;
  }
}

inline std::array<float, 3> node_xyz(const PreModel& m, int node) {
  // Nodes are numbered from 1, so node n is row n - 1 of xyz.
  return {m.arrays.xyz(node - 1, 0), m.arrays.xyz(node - 1, 1), m.arrays.xyz(node - 1, 2)};
}

}  // namespace zandor::pre_model::testing
