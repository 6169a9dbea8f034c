#pragma once
// Forming the cap shell elements (element group 4) over the cells of the cap
// grid, and the per-cell thickness table they use.
#include <array>
#include <span>
#include <vector>

#include "zandor/common/diagnostics.h"
#include "zandor/common/record_file.h"
#include "zandor/fem/cap_shell.h"
#include "zandor/fem/element_records.h"
#include "zandor/model/pile_cap.h"
#include "zandor/numerics/shell_shape.h"

namespace zandor::fem {

// Thickness of every cell, (NPX - 1)(NPY - 1) values, cell (i, j) (0-based)
// at j (NPX - 1) + i: the default T, overridden by the thickness lines. A line
// value of 0.0 or less keeps T. A line naming a cell outside the grid gets a
// warning and is skipped.
std::vector<double> cap_cell_thickness(const model::CapInput& cap, int cells_x, int cells_y, DiagnosticSink& sink);

// The node coordinates and equations the cap elements read; node n (from 1) is
// entry n - 1.
struct CapNodes {
  std::span<const double> x;
  std::span<const double> y;
  std::span<const double> z;
  std::span<const model::NodeEquations> equations;
};

// Where the elements go.
struct CapElementFiles {
  SequentialFile& stiffness;  // STF
  SequentialFile& results;    // FOR, after the group header
  SequentialFile& plot;       // PLF
};

// One line of the element table: the element number, its nine grid nodes in
// grid order and its thickness (internal unit).
struct CapElementRow {
  int number = 0;
  std::array<int, 9> grid{};
  double thickness = 0.0;
};

struct CapElementsResult {
  std::vector<CapElementRow> rows;
  int formed = 0;
  int reused = 0;         // elements that took the matrices of the one before
  bool count_error = false;  // formed differs from expected (a warning is in the sink)
};

// Forms an element for every cell not removed (cells j outer, i inner),
// writes its plot record, its stiffness record (raising `low`) and its
// CapResultRecord. Cells of the same size and thickness reuse the local
// matrices of the last element formed. A non-positive Jacobian at an
// integration point is reported; a zero one (a degenerate cell) stops the
// run, as do corner nodes in line.
CapElementsResult form_cap_elements(const CapNodes& nodes, const model::CapGridView& grid,
                                    std::span<const double> thickness, const model::CapMaterial& material,
                                    const numerics::ShellRules& rules, int expected, int nload,
                                    CapElementFiles files, std::span<int> low, DiagnosticSink& sink);

// The result record of a formed element.
CapResultRecord make_cap_result(int number, const std::array<int, 9>& element_nodes, std::span<const int> lm,
                                const ShellLocalMatrices& local, const numerics::ShellAxesMatrix& t,
                                const numerics::ShellRules& rules);

}  // namespace zandor::fem
