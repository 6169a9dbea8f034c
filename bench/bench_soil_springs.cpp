// One iteration of the pile-soil springs of a 3 x 3 pile group in the coupled
// soil mode (linear pile-soil-pile springs): soil springs evaluated at the
// displacements, secant flexibility added to the half-space flexibility,
// relaxed, inverted as a full matrix, and added to the pile-system matrix. The
// uncoupled mode is timed beside it for comparison.
//
//   bench_soil_springs [nodes per pile]     default 17
//
// Piles 0.6 m wide at 1.8 m spacing in sand over soft clay (kN and m),
// drilled shafts in sand; displacements of a group pushed in X.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "zandor/analysis/pile_soil_matrix.h"
#include "zandor/common/diagnostics.h"
#include "zandor/fem/pile_system.h"
#include "zandor/soil/halfspace.h"

namespace {

using namespace zandor;
using model::SoilInteractionMode;

struct Group {
  int piles = 9;
  int n = 17;
  std::vector<soil::NodeSoil> nodes;
  std::vector<soil::NodeCurve> curves;
  std::vector<double> correction, coords, batter;
  std::vector<double> diameter{0.6}, radius{0.3}, perimeter{std::numbers::pi * 0.6},
      area{std::numbers::pi * 0.09}, length, ei{1.0E5};
  std::vector<int> segments;
  soil::SoilSpringModel model;

  Group(int nodes_per_pile, int components) : n(nodes_per_pile) {
    // Element length from a 20 m pile: with the default 17 nodes, le = 20 / 16 = 1.25 m, so the
    // nodes sit at depths 0, 1.25, ..., 20 m.
    const double le = 20.0 / (n - 1);
    for (int j = 0; j < n; ++j) {
      soil::NodeSoil s;
      // Nodes deeper than 8 m are soft clay and the rest sand: with le = 1.25 the first clay node
      // is j = 7, at 8.75 m.
      const bool clay = j * le > 8.0;
      s.values = {35.0, 20000.0, 19.0, 30.0, 0.01, 0.02, 10000.0, 0.3, 50.0};
      s.lateral = clay ? soil::LateralSoilModel::soft_clay_below_water : soil::LateralSoilModel::sand_oneill;
      s.axial = soil::AxialSoilModel::drilled_shaft_sand;
      s.torsional = soil::TorsionalSoilModel::hyperbolic;
      // Vertical stress grows by 9 per metre of depth.
      s.stress = 9.0 * j * le;
      nodes.push_back(s);
    }
    curves.assign(nodes.size(), soil::NodeCurve{});
    correction.assign(nodes.size(), 0.0);
    const int rows = piles * n;
    // Coordinates are stored in three blocks of rows = piles * n entries each: all x, then all y,
    // then all depth z.
    coords.assign(static_cast<std::size_t>(3 * rows), 0.0);
    for (int p = 0; p < piles; ++p) {
      for (int j = 0; j < n; ++j) {
        const auto r = static_cast<std::size_t>(p * n + j);
        // Pile p sits in grid column p % 3 and row 2 - p / 3 at 1.8 m spacing; for example, p = 5
        // gives x = 3.6 and y = 1.8.
        coords[r] = 1.8 * (p % 3);
        coords[r + static_cast<std::size_t>(rows)] = 1.8 * (2 - p / 3);
        coords[r + 2 * static_cast<std::size_t>(rows)] = j * le;
      }
    }
    batter.assign(static_cast<std::size_t>(3 * piles), 0.0);
    // Only the third block of the batter table is set, to le for each pile; the first two blocks
    // stay zero.
    for (int p = 0; p < piles; ++p) batter[static_cast<std::size_t>(2 * piles + p)] = le;
    length = {20.0};
    segments.assign(static_cast<std::size_t>(n - 1), 1);
    model.layout = {piles, n, components, 0.0};
    model.nodes = nodes;
    model.lateral_curves = curves;
    model.axial_curves = curves;
    model.torsional_curves = curves;
    model.depth_correction = correction;
    model.node_coordinates = coords;
    model.batter_table = batter;
    model.segments = {diameter, radius, perimeter, area, length, ei, segments};
    model.tip.model = soil::TipSoilModel::drilled_shaft_sand;
    model.tip.values = {30.0, 0.0, 0.0};
    model.element_length = le;
    model.pile_length = 20.0;
  }
};

double time_iteration(int nodes_per_pile, SoilInteractionMode mode, int repeats) {
  // Only halfspace_linear counts as coupled; in any other mode `halfspace` stays empty.
  const bool coupled = mode == SoilInteractionMode::halfspace_linear;
  Group g(nodes_per_pile, soil::soil_components(mode));
  const auto& m = g.model;
  DiagnosticSink sink;
  std::vector<double> halfspace;
  if (coupled) {
    const auto h = soil::halfspace_soil(m, sink);
    halfspace = soil::halfspace_flexibility(m.layout, m.node_coordinates, h.shear_modulus, h.poisson_ratio);
  }
  // Six equations per node of every pile.
  const int neq = 6 * g.n * g.piles;
  std::vector<int> list(static_cast<std::size_t>(fem::soil_dof_count(neq, g.n, m.layout.components, 0.0)));
  fem::list_soil_dofs(list, neq, g.n, m.layout.components, 0.0);
  std::vector<int> diag(static_cast<std::size_t>(neq));
  // Fills diag and returns the number of stored terms, which sizes the pile-system matrix `a`.
  const int terms = fem::pile_system_profile(list, diag, neq, g.piles, mode, g.n);
  std::vector<double> a(static_cast<std::size_t>(terms), 0.0);
  std::vector<double> u(static_cast<std::size_t>(neq), 0.0);
  for (int p = 0; p < g.piles; ++p) {
    for (int j = 0; j < g.n; ++j) {
      // The X displacement falls linearly from 0.02 at the first node to 0 at the last, and the
      // axial displacement is 0.004 at every node.
      u[static_cast<std::size_t>(fem::pile_equation(p, j, fem::PileDofOrder::x, g.n))] = 0.02 * (1.0 - j / (g.n - 1.0));
      u[static_cast<std::size_t>(fem::pile_equation(p, j, fem::PileDofOrder::axial, g.n))] = 0.004;
    }
  }
  // The starting state is formed once, before timing starts, so every repeat evaluates the same
  // state and displacements.
  const auto start = analysis::initial_pile_soil_matrix(m);
  const auto t0 = std::chrono::steady_clock::now();
  double check = 0.0;
  for (int r = 0; r < repeats; ++r) {
    const auto it = analysis::form_pile_soil_matrix(m, start.state, u, halfspace, mode, {}, 0.9, sink);
    // The soil stiffness is added into `a` on every repeat, so `a` accumulates the sum over all
    // repeats.
    analysis::add_soil_stiffness(a, diag, list, it.stiffness);
    // Summing one stiffness term into `check` and printing it keeps each repeat's result in use.
    check += it.stiffness.values[0];
  }
  // Average wall time of one iteration, in seconds.
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / repeats;
  std::printf("  %-28s soil dofs %5d  pile equations %6d  %10.3f ms per iteration  (check %.3e)\n",
              coupled ? "mode 1 (coupled, full K)" : "mode 3 (uncoupled, 1/f)", static_cast<int>(list.size()), neq,
              1000.0 * seconds, check);
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  // atoi yields 0 for a non-numeric argument, which the check below rejects along with 1 and 2. A
  // value of 1 would otherwise make n - 1 zero in the element length.
  const int n = argc > 1 ? std::atoi(argv[1]) : 17;
  if (n < 3) {
    std::fprintf(stderr, "nodes per pile must be at least 3\n");
    return 1;
  }
  std::printf("3 x 3 pile group, %d nodes per pile\n", n);
  // The coupled mode is timed over 5 repeats and the uncoupled mode over 200.
  time_iteration(n, SoilInteractionMode::halfspace_linear, 5);
  time_iteration(n, SoilInteractionMode::nonlinear_no_multipliers, 200);
  return 0;
}
