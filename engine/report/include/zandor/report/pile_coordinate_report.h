#pragma once
// The echo of the generated pile geometry: the plan position of every pile,
// and every pile node with its boundary codes and coordinates.
#include <span>

#include "zandor/model/run_blocks.h"

namespace zandor {
class Report;
}

namespace zandor::report {

// Plan positions: `table` holds `rows` rows of `columns` values stored column
// by column (X of every pile, then Y). Columns are printed `per_block` to a
// block; a blank line separates groups of `group` rows. Style 5 prints the row
// number in 5 columns and values as F11.3 (G11.4 in metric units); any other
// style in 7 columns and values as F10.3 (G10.3 in metric units). The
// structure geometry passes the pile positions, the pile count as rows and as
// group, 2 columns, 2 per block and style 3.
struct PileTableLayout {
  int rows = 0;
  int columns = 2;
  int group = 1;
  int per_block = 2;
  int style = 3;
};
void print_pile_geometry(Report& report, model::UnitsOption units, std::span<const double> table,
                         const PileTableLayout& layout);

// Pile nodes: `coordinates` holds X, Y, Z of every pile node (all nodes of
// pile 1 head first, then pile 2, ...) stored column by column with the node
// count as leading dimension. The head of pile p is node p; the other nodes
// are numbered on from `first_other` + 1, pile after pile.
void print_structure_data(Report& report, model::UnitsOption units, std::span<const double> coordinates,
                          int piles, int nodes_per_pile, int first_other);

}  // namespace zandor::report
