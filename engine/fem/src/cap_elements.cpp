/*
 * Forms the shell elements of a pile-cap grid and writes their plot, stiffness and result records.
 * cap_cell_thickness gives each cell its thickness. form_cap_elements then walks the cells row by
 * row and numbers each cell that is not removed. For each one it turns the present nodes into
 * local plane coordinates and an equation list, and forms local matrices only when the cell
 * differs from the last element formed. The global matrix always uses the element's own axes.
 */
#include "zandor/fem/cap_elements.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "zandor/common/fortran_format.h"
#include "zandor/common/structure_records.h"
#include "zandor/fem/skyline.h"
#include "zandor/generation/cap_grid.h"
#include "zandor/numerics/shell_axes.h"

namespace zandor::fem {

namespace {

// Local coordinates within this fraction of the cell's size count as the
// same cell shape for the reuse of an element's matrices: a grid's equal
// cells differ by round-off alone. A distance in the analysis unit would
// pass a 1 cm difference as equal in metres and only 0.01 mm in millimetres.
constexpr double reuse_tolerance = 1.0e-6;

// A det J this small against the element's squared size means the cell has
// collapsed (two corners together, or a side folded onto another): the
// derivatives would be divided by rounding noise.
constexpr double degenerate_det_j = 1.0e-10;

// Shape key and local matrices of the last element formed anew: node count, thickness and local
// corner coordinates, of which only the first n are compared.
struct FormedElement {
  int n = 0;
  double t = 0.0;
  std::array<double, 9> x{};
  std::array<double, 9> y{};
  ShellLocalMatrices local;
};

bool same_shape(const FormedElement& last, int n, double t, const numerics::ShellLocalGeometry& g) {
  if (last.n != n || last.t != t) return false;
  double size = 0.0;
  // The tolerance scales with the largest local coordinate of the previous cell; for example, a
  // size of 2.0 allows differences up to 2.0e-6.
  for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k) size = std::max({size, std::abs(last.x[k]), std::abs(last.y[k])});
  const double tolerance = reuse_tolerance * size;
  for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k) {
    if (std::abs(last.x[k] - g.x[k]) > tolerance || std::abs(last.y[k] - g.y[k]) > tolerance) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::vector<double> cap_cell_thickness(const model::CapInput& cap, int cells_x, int cells_y, DiagnosticSink& sink) {
  // Every cell starts at the cap's own thickness; a later line for the same cell overwrites an
  // earlier one.
  std::vector<double> t(static_cast<std::size_t>(std::max(cells_x, 0) * std::max(cells_y, 0)), cap.thickness);
  for (const model::CapThicknessLine& line : cap.lines) {
    if (!generation::cap_cell_in_grid(line.i, line.j, cells_x, cells_y)) {
      generation::thickness_cell_outside(line.i, line.j).warn(sink);
      continue;
    }
    // Line cells count from 1 and are stored row by row: i = 2, j = 3 in a grid 4 cells wide lands
    // at 2*4 + 1 = 9. A thickness of zero or less keeps the value already held.
    if (line.t > 0.0) t[static_cast<std::size_t>((line.j - 1) * cells_x + line.i - 1)] = line.t;
  }
  return t;
}

CapResultRecord make_cap_result(int number, const std::array<int, 9>& element_nodes, std::span<const int> lm,
                                const ShellLocalMatrices& local, const numerics::ShellAxesMatrix& t,
                                const numerics::ShellRules& rules) {
  CapResultRecord r;
  r.number = number;
  r.nodes = element_nodes;
  r.bending_points = local.bending_points;
  r.lm.assign(lm.begin(), lm.end());
  const std::size_t nd = r.lm.size();
  // Keeps the first 12 x nd terms of sm, nd being this element's equation count.
  r.sm.assign(local.sm.begin(), local.sm.begin() + static_cast<std::ptrdiff_t>(12 * nd));
  const auto rp = static_cast<std::size_t>(local.recovery_rows());
  r.sp.resize(rp * nd);
  for (std::size_t c = 0; c < nd; ++c) {
    // sp is held with 20 rows per column; the record packs it to rp rows, so term (row, c) moves
    // from row + 20c to row + rp*c.
    for (std::size_t row = 0; row < rp; ++row) r.sp[row + rp * c] = local.sp[row + 20 * c];
  }
  r.a = rules.fixed_a();
  r.b = local.shear_recovery_at;
  r.t = t;
  return r;
}

CapElementsResult form_cap_elements(const CapNodes& nodes, const model::CapGridView& grid,
                                    std::span<const double> thickness, const model::CapMaterial& material,
                                    const numerics::ShellRules& rules, int expected, int nload,
                                    CapElementFiles files, std::span<int> low, DiagnosticSink& sink) {
  CapElementsResult out;
  std::optional<FormedElement> last;
  const std::vector<double> no_loads(static_cast<std::size_t>(54 * std::max(nload, 0)), 0.0);
  const int cells_x = grid.cells_x();
  for (int j = 0; j < grid.cells_y(); ++j) {
    for (int i = 0; i < cells_x; ++i) {
      const model::CapCellNodes cell = model::cap_cell_nodes(grid, i, j);
      // Removed cells take no number, so element numbers stay consecutive over the formed
      // elements.
      if (cell.removed()) continue;
      const int e = ++out.formed;
      const double t = thickness[static_cast<std::size_t>(j * cells_x + i)];
      out.rows.push_back({e, cell.grid, t});

      write_plot_element(files.plot, plot_cap_shell_element(e, cell.grid));

      ShellElementInput in;
      std::vector<std::array<double, 3>> p;
      std::vector<int> lm;
      for (std::size_t k = 0; k < 9; ++k) {
        const int node = cell.element[k];
        // A node number of 0 or less marks an empty node slot: it adds no point and no equations,
        // so n counts only the present nodes.
        in.present[k] = node > 0;
        if (node <= 0) continue;
        const auto at = static_cast<std::size_t>(node - 1);
        p.push_back({nodes.x[at], nodes.y[at], nodes.z[at]});
        for (int eq : nodes.equations[at]) lm.push_back(eq);
      }
      const int n = static_cast<int>(p.size());
      const auto geometry = numerics::shell_local_geometry(p);
      if (!geometry) {
        sink.stop(message_lines("(' *** ERROR - CAP ELEMENT',I5,' HAS CORNER NODES IN LINE OR TOGETHER')", {e}));
      }
      in.x = geometry->x;
      in.y = geometry->y;
      in.t = t;
      in.material = material;

      // Only the element formed just before is compared. A match reuses its local matrices and
      // skips form_shell_local.
      if (last && same_shape(*last, n, t, *geometry)) {
        ++out.reused;
      } else {
        ShellLocalResult local = form_shell_local(in, rules);
        if (!local.faults.empty()) {
          double size = 0.0;
          for (int k = 0; k < n; ++k) {
            size = std::max({size, std::abs(in.x[static_cast<std::size_t>(k)]), std::abs(in.y[static_cast<std::size_t>(k)])});
          }
          for (double det_j : local.faults) {
            // A fault counts as a collapse when |det J| is at most 1e-10 times the squared size;
            // for example, a size of 3.0 gives 9.0e-10.
            if (std::abs(det_j) <= degenerate_det_j * size * size) {
              sink.stop(message_lines("(' *** ERROR - CAP ELEMENT',I5,' IS DEGENERATE: JACOBIAN =',E15.6,"
                                     "' AT AN INTEGRATION POINT')",
                                     {e, det_j}));
            }
          }
          // Each fault is also issued as a warning that gives its det J.
          for (double det_j : local.faults) {
            sink.warning(message_lines("(' *** ERROR - JACOBIAN =',E15.6,' NODE NUMBERS NOT IN ORDER.')", {det_j}));
          }
        }
        last = FormedElement{n, t, geometry->x, geometry->y, std::move(local.m)};
      }
      // The global matrix is rebuilt with this element's own axes, even when the local matrices
      // are reused.
      const std::vector<double> k = cap_shell_global(last->local, geometry->t, n, in);
      write_element_record(files.stiffness, make_stiffness_record(lm, k, no_loads, 54, nload), nload, low);
      files.results.write(build_cap_result(make_cap_result(e, cell.element, lm, last->local, geometry->t, rules)));
    }
  }
  // A count mismatch only raises a warning and sets count_error; the formed elements are kept.
  if (out.formed != expected) {
    sink.warning(message_lines("(' *** ERROR - ',I5,' SHELL ELEMENTS FOUND, ',I5,' SPECIFIED ***')",
                              {out.formed, expected}));
    out.count_error = true;
  }
  return out;
}

}  // namespace zandor::fem
