#pragma once
// Which grid columns a column base ties to: the engine lists the pier's
// connectors with this rule and the pre-processor generates the same ones,
// so the model drawn is the model analysed.
#include <span>

namespace zandor {

// 0-based grid columns: the nearest one, the one on its other side (-1 when
// the base stands left of the grid) and the first clearly right of the base
// (-1 when none is). A base on a grid column (within 0.001 of the first
// spacing) takes that column and the one to its left.
struct ConnectorColumns {
  int main = 0;
  int other = 0;
  int right = -1;
};

// grid_x: the grid columns' x, rising; base_x: the column base's x;
// first_spacing: the grid's first x spacing.
ConnectorColumns connector_columns(std::span<const double> grid_x, double base_x, double first_spacing);

}  // namespace zandor
