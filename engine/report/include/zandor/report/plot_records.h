#pragma once
// The plot file's records of the structure above the piles (unformatted
// sequential records, 4-byte integers and 8-byte reals, little-endian):
//   sizes:      nodecount, node capacity, 0
//   parameters: N, cantilever code (2 pier, 1 mast, 0 none), B2, E, property
//               sets, C, B1, bearings, units option, T1, T2
//   dimensions: S, H, O, W, bearing offset
//   then one record X, Y, Z per node and one record of six equation numbers
//   per node (0 for none).
#include <span>

#include "zandor/model/equations.h"
#include "zandor/model/run_blocks.h"

namespace zandor {
class SequentialFile;
}

namespace zandor::report {

void write_structure_records(SequentialFile& plf, const model::StructureControl& structure, int nodecount,
                             int node_capacity, model::UnitsOption units);
void write_coordinate_records(SequentialFile& plf, std::span<const double> x, std::span<const double> y,
                              std::span<const double> z, int nodecount);
// One record per node, node n from entry n - 1, numbered from 1 (0: none).
void write_equation_records(SequentialFile& plf, std::span<const model::NodeEquations> equations);

}  // namespace zandor::report
