#pragma once
// The connector members that tie each column base of the structure to the cap:
// to the grid points around the base (groups of at least two pile rows each
// way), or, on a single row or column of piles, to the nearest pile heads.
#include <span>
#include <vector>

#include "zandor/generation/cap_grid.h"
#include "zandor/generation/point.h"

namespace zandor::generation {

// Which grid columns a column base ties to, 0-based: the nearest one, the one
// on its other side (-1 when the base stands left of the grid) and the first
// clearly right of the base (-1 when none is). A base on a grid column (within
// 0.001 of the first spacing of it, or a relative 0.001 of its x) takes that
// column and the one to its left; of two columns equally near (within
// common::lengths_tie of the grid's width) the right one is the nearest.
// grid_x: the grid columns' x, rising; first_spacing: the grid's first X spacing.
struct ConnectorColumns {
  int main = 0;
  int other = 0;
  int right = -1;
};
ConnectorColumns connector_columns(std::span<const double> grid_x, double base_x, double first_spacing);

// The connectors (property 1) of every column base, in order: (row below,
// main column), (row on the cap's centre line, right column), (row above,
// main column), (row on the line, other column), leaving out removed grid
// points (fixed and in no cap element, they would hold the column to
// nothing); a base left without any is tied to the nearest present grid point
// and the nearest one on the other side of it along X. On a single row or
// column of piles the bases are tied that way to the present pile heads.
// `nodes` holds the positions of nodes 1.. (at least the grid and the bases)
// as the caller holds them; `bases` the column base nodes.
std::vector<Member> cap_connectors(const PileGroupLayout& group, const CapGrid& icap,
                                   std::span<const Point3> nodes, std::span<const int> bases);

}  // namespace zandor::generation
