#pragma once
// Membrane stresses, plate moments and transverse shears of the cap shell
// elements from a load case's displacements, at the element corners and at
// the boundary positions the post-processor contours.
#include <array>
#include <span>
#include <vector>

#include "zandor/common/diagnostics.h"
#include "zandor/common/record_file.h"
#include "zandor/fem/element_records.h"
#include "zandor/common/report_units.h"
#include "zandor/model/run_blocks.h"

namespace zandor::fem {

// The values of one element at its corners 1..4 (32 values):
// sigma_x, sigma_y, tau_xy per corner; Mx, My, Mxy per corner; Qx, Qy per
// corner. Stresses per unit area, moments and shears per unit length, in the
// element's local axes.
struct CapElementStresses {
  int number = 0;
  std::array<int, 4> corner_nodes{};
  std::array<std::array<double, 3>, 4> membrane{};
  std::array<std::array<double, 3>, 4> moment{};
  std::array<std::array<double, 2>, 4> shear{};
};

// The bilinear surface through f1..f4 at (c, c), (-c, c), (-c, -c), (c, -c)
// taken at the corners (1, 1), (-1, 1), (-1, -1), (1, -1).
std::array<double, 4> extrapolate_to_corners(const std::array<double, 4>& f, double c);

// One element: u_g(k) = U(LM(k)) (0.0 for no equation or an equation outside
// U), local u = T^T u_g per triple, s = Sm u, P = Sp u, each component
// extrapolated to the corners (membrane with a; moments with a when there are
// 8 bending points, else 1/sqrt 3; shears with b when there are 8 bending
// points, else the single point's value at every corner). stress_factor
// scales the membrane stresses (ksi to ksf in units option 3).
inline double cap_membrane_stress_factor(model::UnitsOption units) {
  return common::report_units(units).membrane_stress;
}
CapElementStresses cap_shell_stresses(const CapResultRecord& r, std::span<const double> u,
                                      double stress_factor);

// The stresses of the cap group: reads its `elements` CapResultRecords from FOR
// (positioned after the group's header) and recovers each. A record that is
// missing or damaged stops the run naming the file.
std::vector<CapElementStresses> cap_group_stresses(SequentialFile& results, int elements,
                                                   std::span<const double> u, double stress_factor,
                                                   DiagnosticSink& sink);

// The eight components of the boundary positions of the cap elements, for
// the STR file: per element the positions corner 1, mid-side 5, corner 2,
// mid-side 6, corner 3, mid-side 7, corner 4, mid-side 8 (a mid-side the mean
// of its two corners), each with Mx, My, Mxy, Sxz, Syz, Sy, Sx, Sxy.
// Component c of position q of element e (0-based) is components[c][8 e + q].
struct CapStressPositions {
  std::array<std::vector<float>, 8> components;
};
CapStressPositions cap_stress_positions(std::span<const CapElementStresses> elements);

}  // namespace zandor::fem
