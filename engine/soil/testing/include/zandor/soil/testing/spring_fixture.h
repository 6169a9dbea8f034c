#pragma once
// A small pile group on one soil profile for the spring tests: straight piles
// of N nodes on a row along X, regular elements of length le, one pile segment
// of diameter 0.6 (kN and m). The soil values are the same at every node
// unless a test changes them.
#include <numbers>
#include <vector>

#include "zandor/soil/soil_springs.h"

namespace zandor::soil::testing {

struct SpringFixture {
  int piles = 2;
  int n = 5;
  double le = 2.0;
  double z = 0.0;  // heads above the ground
  double spacing = 3.0;
  double diameter = 0.6;

  std::vector<NodeSoil> nodes;
  std::vector<NodeCurve> lateral, axial, torsional;
  std::vector<double> correction;
  std::vector<double> coords;
  std::vector<double> batter;
  std::vector<double> diameters, radii, perimeters, areas, lengths, eis;
  std::vector<int> element_segments;
  SoilSpringModel model;

  // Nodes: phi 35, k 20000, gamma 19, Cu 50, e50 0.01, e100/ca 0.02, G 10000,
  // nu 0.3, tau max 50; sand O'Neill, drilled shaft in sand, hyperbolic torsion.
  SpringFixture(int piles_ = 2, int n_ = 5, double z_ = 0.0) : piles(piles_), n(n_), z(z_) {
    NodeSoil s;
    s.values = {35.0, 20000.0, 19.0, 50.0, 0.01, 0.02, 10000.0, 0.3, 50.0};
    s.lateral = LateralSoilModel::sand_oneill;
    s.axial = AxialSoilModel::drilled_shaft_sand;
    s.torsional = TorsionalSoilModel::hyperbolic;
    s.in_soil = true;
    nodes.assign(static_cast<std::size_t>(n), s);
    lateral.assign(nodes.size(), NodeCurve{});
    axial = lateral;
    torsional = lateral;
    correction.assign(nodes.size(), 0.0);
    for (int j = 0; j < n; ++j) nodes[static_cast<std::size_t>(j)].stress = 9.0 * depth(j);
    if (z > 0.0) nodes[0] = NodeSoil{};
    const int rows = piles * n;
    coords.assign(static_cast<std::size_t>(3 * rows), 0.0);
    for (int p = 0; p < piles; ++p) {
      for (int j = 0; j < n; ++j) {
        const auto r = static_cast<std::size_t>(p * n + j);
        coords[r] = spacing * p;
        // The first element spans the free length when the heads stand above ground.
        coords[r + 2 * static_cast<std::size_t>(rows)] = z > 0.0 ? (j == 0 ? 0.0 : z + (j - 1) * le) : j * le;
      }
    }
    batter.assign(static_cast<std::size_t>(3 * piles), 0.0);
    for (int p = 0; p < piles; ++p) batter[static_cast<std::size_t>(2 * piles + p)] = le;
    diameters = {diameter};
    radii = {diameter / 2.0};
    perimeters = {std::numbers::pi * diameter};
    areas = {std::numbers::pi * diameter * diameter / 4.0};
    lengths = {(n - 1) * le};
    eis = {1.0E5};
    element_segments.assign(static_cast<std::size_t>(n - 1), 1);
    model.units = {1.0, 1.0, 1.0};
    model.element_length = le;
    model.pile_length = (n - 1) * le;
    model.axial_efficiency = 1.0;
    model.tip.model = TipSoilModel::drilled_shaft_sand;
    model.tip.values = {20.0, 0.0, 0.0};
    rebind();
  }

  // Plain depth of node j (of any pile; the piles are vertical).
  double depth(int j) const { return (z > 0.0 ? (j == 0 ? 0.0 : z + (j - 1) * le) : j * le) - z; }

  // Points the model's spans at the fixture's tables (after a test changes them).
  SoilSpringModel& rebind(int components = 4) {
    model.layout = {piles, n, components, z};
    model.nodes = nodes;
    model.lateral_curves = lateral;
    model.axial_curves = axial;
    model.torsional_curves = torsional;
    model.depth_correction = correction;
    model.node_coordinates = coords;
    model.batter_table = batter;
    model.segments = {diameters, radii, perimeters, areas, lengths, eis, element_segments};
    return model;
  }

  template <class F>
  void each_node(F f) {
    for (auto& s : nodes) f(s);
  }
};

}  // namespace zandor::soil::testing
