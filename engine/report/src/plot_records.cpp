/*
 * Writes the plot file's model records as sequential records, each built with RecordBuilder. The
 * records are each node's equation numbers mapped through model::file_equation, a sizes record, a
 * structure parameter record, a dimension record, and each node's coordinates. A reader must take
 * the fields in the same order. Nodes are numbered from 1, and at() turns a node number into an
 * array index.
 */
#include "zandor/report/plot_records.h"

#include <cstdint>

#include "zandor/model/equations.h"
#include "zandor/common/record_file.h"

namespace zandor::report {

namespace {

// Node numbers start at 1, so node 1 reads index 0.
std::size_t at(int node) { return static_cast<std::size_t>(node - 1); }

// 2 for a pier and 1 for a high mast, but only with a positive cantilever length; 0 otherwise.
int cantilever_code(const model::StructureControl& s) {
  if (s.cantilever_length <= 0.0) return 0;
  if (s.kind == model::StructureType::pier) return 2;
  if (s.kind == model::StructureType::high_mast) return 1;
  return 0;
}

}  // namespace

void write_equation_records(SequentialFile& plf, std::span<const model::NodeEquations> equations) {
  for (const model::NodeEquations& node : equations) {
    RecordBuilder rec;
    for (const int e : node) rec.i32(model::file_equation(e));
    plf.write(rec);
  }
}

void write_structure_records(SequentialFile& plf, const model::StructureControl& structure, int nodecount,
                             int node_capacity, model::UnitsOption units) {
  RecordBuilder sizes;
  // The node count, the capacity, then a field that is always 0.
  sizes.i32(nodecount).i32(node_capacity).i32(0);
  plf.write(sizes);
  RecordBuilder params;
  // The units option is written as its integer value, between the bearings and the column taper.
  params.i32(structure.columns)
      .i32(cantilever_code(structure))
      .i32(structure.cantilever_nodes)
      .i32(structure.extra_members)
      .i32(structure.property_sets)
      .i32(structure.column_nodes)
      .i32(structure.span_nodes)
      .i32(structure.bearings)
      .i32(static_cast<std::int32_t>(units))
      .i32(structure.column_taper)
      .i32(structure.cantilever_taper);
  plf.write(params);
  RecordBuilder dims;
  dims.f64(structure.spacing)
      .f64(structure.height)
      .f64(structure.offset)
      .f64(structure.cantilever_length)
      .f64(structure.bearing_offset);
  plf.write(dims);
}

void write_coordinate_records(SequentialFile& plf, std::span<const double> x, std::span<const double> y,
                              std::span<const double> z, int nodecount) {
  // One x, y, z record per node from 1 to nodecount; each span needs at least nodecount entries.
  for (int node = 1; node <= nodecount; ++node) {
    RecordBuilder xyz;
    xyz.f64(x[at(node)]).f64(y[at(node)]).f64(z[at(node)]);
    plf.write(xyz);
  }
}

}  // namespace zandor::report
