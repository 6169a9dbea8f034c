#include "zandor/analysis/structure_line.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <string>
#include <utility>
#include <numeric>
#include <vector>

#include "zandor/common/fortran_format.h"
#include "zandor/common/report.h"

namespace zandor::analysis {

using model::StructureType;

std::int64_t structure_joint_count(const model::StructureControl& s, int npx, int npy, bool stiffness_run) {
  // In 64 bits: the counts come straight from the input, and their products
  // are refused by the caller's storage check rather than wrapped.
  const std::int64_t grid = (2 * std::int64_t{npx} - 1) * (2 * std::int64_t{npy} - 1);
  if (stiffness_run) return grid + 1;
  if (s.kind == StructureType::none || s.columns <= 0) return grid;
  const std::int64_t n = s.columns;
  std::int64_t joints = (std::int64_t{s.column_nodes} + 2) * n + (n - 1) * std::max(s.span_nodes, 0) + grid;
  // Cantilevers hang from a cap beam only.
  if (s.cantilever_length > 0.0 && s.span_nodes >= 0) {
    if (s.kind == StructureType::pier) joints += 2 * std::int64_t{s.cantilever_nodes} + 2;
    if (s.kind == StructureType::high_mast) joints += std::int64_t{s.cantilever_nodes} + 1;
  }
  return joints;
}

void print_structure_counts(Report& report, int joints, int element_types, int nload) {
  report.block(format_lines("(/,/,' NUMBER OF JOINTS                   =',I4,/,"
                            "' NUMBER OF DIFFERENT ELEMENT TYPES  =',I4,/,"
                            "' NUMBER OF LOAD CONDITIONS          =',I4)",
                            {joints, element_types, nload}));
}

}  // namespace zandor::analysis
