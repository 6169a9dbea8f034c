/*
 * Turns each cap shell element's stored recovery matrices and the solved displacements into
 * membrane stresses, moments and transverse shears at its four corners. cap_group_stresses reads
 * one result record per element. cap_shell_stresses gathers and rotates that element's
 * displacements, applies the recovery rows sampled at four interior points, and extrapolates
 * bilinearly to the corners. cap_stress_positions then lays the corner results out per component,
 * at corners and edge midpoints.
 */
#include "zandor/fem/cap_stresses.h"

#include <cmath>

#include "zandor/common/fortran_format.h"
#include "zandor/numerics/shell_axes.h"

namespace zandor::fem {

std::array<double, 4> extrapolate_to_corners(const std::array<double, 4>& f, double c) {
  const double m = (f[0] + f[1] + f[2] + f[3]) / 4.0;
  const double gx = (f[0] - f[1] - f[2] + f[3]) / (4.0 * c);
  const double gy = (f[0] + f[1] - f[2] - f[3]) / (4.0 * c);
  const double gxy = (f[0] - f[1] + f[2] - f[3]) / (4.0 * c * c);
  return {m + gx + gy + gxy, m - gx + gy - gxy, m - gx - gy + gxy, m + gx - gy - gxy};
}

CapElementStresses cap_shell_stresses(const CapResultRecord& r, std::span<const double> u,
                                      double stress_factor) {
  const int nd = r.nd();
  std::vector<double> ug(static_cast<std::size_t>(nd), 0.0);
  for (int k = 0; k < nd; ++k) {
    const int eq = r.lm[static_cast<std::size_t>(k)];
    // Equations outside 0..size of u, negative ones included, leave that component at zero.
    if (eq >= 0 && eq < static_cast<int>(u.size())) ug[static_cast<std::size_t>(k)] = u[static_cast<std::size_t>(eq)];
  }
  std::vector<double> ul(ug.size());
  numerics::rotate_triples(r.t, ug, ul);

  // Row `row` of a recovery matrix stored column by column with `rows` rows, times the local
  // displacements.
  auto product = [&](const std::vector<double>& s, int rows, int row) {
    double v = 0.0;
    for (int k = 0; k < nd; ++k) v += s[static_cast<std::size_t>(row + rows * k)] * ul[static_cast<std::size_t>(k)];
    return v;
  };
  CapElementStresses out;
  out.number = r.number;
  for (std::size_t k = 0; k < 4; ++k) out.corner_nodes[k] = r.nodes[k];

  const double g = 1.0 / std::sqrt(3.0);
  for (int c = 0; c < 3; ++c) {
    std::array<double, 4> f{};
    // Rows 3p + c hold component c at point p; only membrane values are scaled by stress_factor.
    for (int p = 0; p < 4; ++p) f[static_cast<std::size_t>(p)] = stress_factor * product(r.sm, 12, 3 * p + c);
    const auto corners = extrapolate_to_corners(f, r.a);
    for (std::size_t k = 0; k < 4; ++k) out.membrane[k][static_cast<std::size_t>(c)] = corners[k];
  }
  const int rp = r.plate_rows();
  const bool eight = r.bending_points == 8;
  for (int c = 0; c < 3; ++c) {
    std::array<double, 4> f{};
    for (int p = 0; p < 4; ++p) f[static_cast<std::size_t>(p)] = product(r.sp, rp, 3 * p + c);
    // The eight-point bending rule samples at r.a, the four-point one at 1/sqrt 3.
    const auto corners = extrapolate_to_corners(f, eight ? r.a : g);
    for (std::size_t k = 0; k < 4; ++k) out.moment[k][static_cast<std::size_t>(c)] = corners[k];
  }
  for (int c = 0; c < 2; ++c) {
    if (eight) {
      std::array<double, 4> f{};
      for (int p = 0; p < 4; ++p) f[static_cast<std::size_t>(p)] = product(r.sp, rp, 12 + 2 * p + c);
      const auto corners = extrapolate_to_corners(f, r.b);
      for (std::size_t k = 0; k < 4; ++k) out.shear[k][static_cast<std::size_t>(c)] = corners[k];
    } else {
      // Without eight bending points only the first shear pair, rows 12 and 13, is used, the same
      // at every corner.
      const double q = product(r.sp, rp, 12 + c);
      for (std::size_t k = 0; k < 4; ++k) out.shear[k][static_cast<std::size_t>(c)] = q;
    }
  }
  return out;
}

std::vector<CapElementStresses> cap_group_stresses(SequentialFile& results, int elements,
                                                   std::span<const double> u, double stress_factor,
                                                   DiagnosticSink& sink) {
  std::vector<CapElementStresses> out;
  std::vector<std::byte> data;
  // Each pass reads the next record, one per element in order.
  for (int e = 1; e <= elements; ++e) {
    const ReadStatus status = results.read(data);
    const auto r = status == ReadStatus::ok ? parse_cap_result(data) : std::nullopt;
    if (!r) {
      sink.stop(message_lines("(/,' *** ERROR - CAN NOT READ CAP ELEMENT ',I5,' OF FILE FOR',/)", {e}));
    }
    out.push_back(cap_shell_stresses(*r, u, stress_factor));
  }
  return out;
}

CapStressPositions cap_stress_positions(std::span<const CapElementStresses> elements) {
  CapStressPositions out;
  const std::size_t n = elements.size() * 8;
  for (auto& c : out.components) c.assign(n, 0.0f);
  for (std::size_t e = 0; e < elements.size(); ++e) {
    const CapElementStresses& s = elements[e];
    // Mx, My, Mxy, Sxz, Syz, Sy, Sx, Sxy at corner k.
    auto corner = [&](std::size_t k) {
      return std::array<double, 8>{s.moment[k][0], s.moment[k][1], s.moment[k][2], s.shear[k][0],
                                   s.shear[k][1],  s.membrane[k][1], s.membrane[k][0], s.membrane[k][2]};
    };
    for (std::size_t k = 0; k < 4; ++k) {
      // Slot 2k holds corner k and slot 2k+1 the mean of corners k and k+1, wrapping from corner 3
      // back to 0.
      const auto a = corner(k);
      const auto b = corner((k + 1) % 4);
      for (std::size_t c = 0; c < 8; ++c) {
        out.components[c][8 * e + 2 * k] = static_cast<float>(a[c]);
        out.components[c][8 * e + 2 * k + 1] = static_cast<float>((a[c] + b[c]) / 2.0);
      }
    }
  }
  return out;
}

}  // namespace zandor::fem
