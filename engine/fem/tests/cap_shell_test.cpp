#include "zandor/fem/cap_shell.h"

#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "zandor/fem/cap_stresses.h"
#include "zandor/fem/cap_elements.h"
#include "cap_mesh.h"
#include "zandor/model/pile_cap.h"
#include "zandor/numerics/shell_axes.h"
#include "zandor/numerics/shell_shape.h"

namespace zandor::fem {
namespace {

using numerics::ShellRules;
using numerics::shell_gauss_constants;

const model::CapMaterial concrete{3600.0, 0.3, 3600.0 / 2.6, 0.0};
const numerics::ShellNodesPresent all_nine{true, true, true, true, true, true, true, true, true};
const numerics::ShellNodesPresent corners_only{true, true, true, true, false, false, false, false, false};

// One element of the mesh: its node numbers (element order), geometry and
// global matrix; with_beams false leaves out the drilling edge beams.
struct Element {
  std::array<int, 9> nodes{};
  numerics::ShellLocalGeometry g;
  ShellLocalMatrices local;
  std::vector<double> k;
};

Element element_of(const Mesh& m, const model::CapCellNodes& cell, const numerics::ShellNodesPresent& present,
                   double t, const ShellRules& rules, bool with_beams) {
  Element e;
  std::vector<std::array<double, 3>> p;
  for (std::size_t k = 0; k < 9; ++k) {
    e.nodes[k] = present[k] ? cell.element[k] : 0;
    if (!present[k]) continue;
    const auto n = static_cast<std::size_t>(cell.element[k] - 1);
    p.push_back({m.x[n], m.y[n], m.z[n]});
  }
  e.g = *numerics::shell_local_geometry(p);
  ShellElementInput in{present, e.g.x, e.g.y, t, concrete};
  const ShellLocalResult r = form_shell_local(in, rules);
  EXPECT_TRUE(r.faults.empty());
  e.local = r.m;
  const int n = static_cast<int>(p.size());
  if (with_beams) {
    e.k = cap_shell_global(e.local, e.g.t, n, in);
  } else {
    e.k.assign(54 * 54, 0.0);
    transform_shell_stiffness(e.g.t, e.local.k, n, e.k);
  }
  return e;
}

std::vector<Element> elements_of(const Mesh& m, const numerics::ShellNodesPresent& present, double t,
                                 const ShellRules& rules, bool with_beams) {
  std::vector<Element> out;
  const auto grid = m.grid();
  for (int j = 0; j < grid.cells_y(); ++j) {
    for (int i = 0; i < grid.cells_x(); ++i) {
      out.push_back(element_of(m, model::cap_cell_nodes(grid, i, j), present, t, rules, with_beams));
    }
  }
  return out;
}

// Global dof d (0..5) of node n (from 1).
int dof(int node, int d) { return 6 * (node - 1) + d; }

std::vector<int> element_dofs(const Element& e) {
  std::vector<int> dofs;
  for (int node : e.nodes) {
    if (node == 0) continue;
    for (int d = 0; d < 6; ++d) dofs.push_back(dof(node, d));
  }
  return dofs;
}

Eigen::MatrixXd assemble(const Mesh& m, const std::vector<Element>& elements) {
  Eigen::MatrixXd k = Eigen::MatrixXd::Zero(6 * m.nodes(), 6 * m.nodes());
  for (const Element& e : elements) {
    const auto dofs = element_dofs(e);
    for (std::size_t a = 0; a < dofs.size(); ++a) {
      for (std::size_t b = 0; b < dofs.size(); ++b) k(dofs[a], dofs[b]) += e.k[a + 54 * b];
    }
  }
  return k;
}

// Solves K u = f with the dofs where `fixed` is true held at the values of
// u (which carries them in); returns the full u.
Eigen::VectorXd solve_with_fixed(const Eigen::MatrixXd& k, const Eigen::VectorXd& f, const std::vector<bool>& fixed,
                                 Eigen::VectorXd u) {
  std::vector<int> free;
  for (int i = 0; i < static_cast<int>(fixed.size()); ++i) {
    if (!fixed[static_cast<std::size_t>(i)]) free.push_back(i);
  }
  const int nf = static_cast<int>(free.size());
  Eigen::MatrixXd kff(nf, nf);
  Eigen::VectorXd rhs(nf);
  for (int a = 0; a < nf; ++a) {
    rhs(a) = f(free[static_cast<std::size_t>(a)]);
    for (int b = 0; b < static_cast<int>(fixed.size()); ++b) {
      if (fixed[static_cast<std::size_t>(b)]) rhs(a) -= k(free[static_cast<std::size_t>(a)], b) * u(b);
    }
    for (int b = 0; b < nf; ++b) kff(a, b) = k(free[static_cast<std::size_t>(a)], free[static_cast<std::size_t>(b)]);
  }
  const Eigen::VectorXd uf = kff.ldlt().solve(rhs);
  for (int a = 0; a < nf; ++a) u(free[static_cast<std::size_t>(a)]) = uf(a);
  return u;
}

CapResultRecord record_of(const Element& e, int number, const ShellRules& rules) {
  std::vector<int> lm;
  for (int d : element_dofs(e)) lm.push_back(d);
  return make_cap_result(number, e.nodes, lm, e.local, e.g.t, rules);
}

Eigen::MatrixXd as_matrix(const std::vector<double>& k, int n) {
  Eigen::MatrixXd m(n, n);
  for (int c = 0; c < n; ++c) {
    for (int r = 0; r < n; ++r) m(r, c) = k[static_cast<std::size_t>(r + 54 * c)];
  }
  return m;
}

// The mesh turned by the rotation r (rows of global components) about the
// origin.
Mesh turned(Mesh m, const Eigen::Matrix3d& r) {
  for (std::size_t i = 0; i < m.x.size(); ++i) {
    const Eigen::Vector3d p = r * Eigen::Vector3d(m.x[i], m.y[i], m.z[i]);
    m.x[i] = p(0);
    m.y[i] = p(1);
    m.z[i] = p(2);
  }
  return m;
}

TEST(CapShellElement, SymmetricWithExactlySixRigidBodyModesHoweverTheCellLies) {
  // Every rigid motion, the spin about the cell's own normal among them, must
  // leave K u = 0 to round-off, and nothing else may: each of the nine nodes
  // has its rotation about the normal, so no degree of freedom is loose.
  // The cap grid lays its cells with N4 on the -Y side of N1 (the normal is
  // -Z); the same cell mirrored, turned in its plane and tilted out of it
  // must behave alike.
  const ShellRules rules = shell_gauss_constants(numerics::default_rule_weight);
  const auto shifted = [](double x, double y) { return std::array<double, 2>{x + 7.0, y - 3.0}; };
  const auto mirrored = [](double x, double y) { return std::array<double, 2>{x + 7.0, -y - 3.0}; };
  const double c = std::cos(0.5), s = std::sin(0.5);
  Eigen::Matrix3d in_plane, tilt;
  in_plane << c, -s, 0.0, s, c, 0.0, 0.0, 0.0, 1.0;
  tilt << 1.0, 0.0, 0.0, 0.0, c, -s, 0.0, s, c;
  struct Layout {
    const char* what;
    Mesh mesh;
  };
  const Layout layouts[] = {
      {"as the cap grid lays it", make_mesh(1, 1, 2.5, 4.0, shifted)},
      {"mirrored, normal +Z", make_mesh(1, 1, 2.5, 4.0, mirrored)},
      {"turned in its plane", turned(make_mesh(1, 1, 2.5, 4.0, shifted), in_plane)},
      {"tilted out of the XY plane", turned(make_mesh(1, 1, 2.5, 4.0, shifted), tilt * in_plane)},
  };
  struct Case {
    const char* what;
    numerics::ShellNodesPresent present;
    int n;
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.what);
    const Mesh& m = layout.mesh;
    for (const Case& cell : {Case{"nine nodes", all_nine, 9}, Case{"four nodes", corners_only, 4}}) {
      SCOPED_TRACE(cell.what);
      const Element e = element_of(m, model::cap_cell_nodes(m.grid(), 0, 0), cell.present, 0.8, rules, true);
      const int nd = 6 * cell.n;
      const Eigen::MatrixXd k = as_matrix(e.k, nd);
      const double kmax = k.cwiseAbs().maxCoeff();
      EXPECT_LT((k - k.transpose()).cwiseAbs().maxCoeff(), 1e-12 * kmax);

      // The six rigid motions, rotations about a point off the element, with
      // each node's rotations equal to the body's.
      const Eigen::Vector3d centre(1.0, -2.0, 0.5);
      for (int mode = 0; mode < 6; ++mode) {
        Eigen::VectorXd u = Eigen::VectorXd::Zero(nd);
        int k_node = 0;
        for (int node : e.nodes) {
          if (node == 0) continue;
          const auto i = static_cast<std::size_t>(node - 1);
          const Eigen::Vector3d r = Eigen::Vector3d(m.x[i], m.y[i], m.z[i]) - centre;
          Eigen::Vector3d t = Eigen::Vector3d::Zero(), w = Eigen::Vector3d::Zero();
          if (mode < 3) t(mode) = 1.0; else w(mode - 3) = 1.0;
          u.segment<3>(6 * k_node) = t + w.cross(r);
          u.segment<3>(6 * k_node + 3) = w;
          ++k_node;
        }
        EXPECT_LT((k * u).cwiseAbs().maxCoeff(), 1e-9 * kmax) << "mode " << mode;
      }
      const Eigen::VectorXd ev = Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd>(k).eigenvalues();
      const double scale = ev.cwiseAbs().maxCoeff();
      int zeros = 0;
      for (int i = 0; i < ev.size(); ++i) {
        EXPECT_GT(ev(i), -1e-10 * scale);
        if (std::abs(ev(i)) < 1e-10 * scale) ++zeros;
      }
      EXPECT_EQ(zeros, 6);
    }
  }
}

TEST(CapShellElement, EdgeBeamsOfAGridCellAreThePlaneFrameTerms) {
  // A cell as the cap grid lays it (N1 at the top left, N2 along +X, N4
  // along -Y: local axes x = X, y = -Y, normal -Z), a = 2.5 along X and
  // b = 4 along Y. The edges 1-2 and 4-3 are beams along X of EIb = E t b^3
  // / 24 on (Y, RZ); the edges 1-4 and 2-3 run from Y to Y - b, beams of
  // EIa = E t a^3 / 24 on (X, RZ) whose rotation is +dX/ds along them.
  const double e = 3600.0, t = 0.8, a = 2.5, b = 4.0;
  const double eia = e * t * a * a * a / 24.0, eib = e * t * b * b * b / 24.0;
  const std::array<double, 4> x{0.0, a, a, 0.0}, y{0.0, 0.0, b, b};  // local, corners 1..4
  const numerics::ShellAxesMatrix axes{1.0, 0.0, 0.0, 0.0, -1.0, 0.0, 0.0, 0.0, -1.0};
  std::vector<double> in_plane(27 * 27, 0.0), k(54 * 54, 0.0);
  add_cap_edge_beams(e, t, x, y, in_plane);
  add_in_plane_stiffness(axes, in_plane, 4, k);

  auto X = [](int n) { return 6 * (n - 1); };
  auto Y = [](int n) { return 6 * (n - 1) + 1; };
  auto RZ = [](int n) { return 6 * (n - 1) + 5; };
  Eigen::MatrixXd expected = Eigen::MatrixXd::Zero(24, 24);
  auto put = [&](int r, int c, double v) {
    expected(r, c) += v;
    if (r != c) expected(c, r) += v;
  };
  for (int n = 1; n <= 4; ++n) {
    put(X(n), X(n), 12.0 * eia / (b * b * b));
    put(Y(n), Y(n), 12.0 * eib / (a * a * a));
    put(RZ(n), RZ(n), 4.0 * eib / a + 4.0 * eia / b);
  }
  const double xb = 6.0 * eia / (b * b), yb = 6.0 * eib / (a * a);
  for (const auto& [i, j] : {std::pair{1, 4}, std::pair{2, 3}}) {  // along -Y
    put(X(j), X(i), -12.0 * eia / (b * b * b));
    put(RZ(i), X(i), xb);
    put(RZ(j), X(i), xb);
    put(X(j), RZ(i), -xb);
    put(RZ(j), X(j), -xb);
    put(RZ(j), RZ(i), 2.0 * eia / b);
  }
  for (const auto& [i, j] : {std::pair{1, 2}, std::pair{4, 3}}) {  // along +X
    put(Y(j), Y(i), -12.0 * eib / (a * a * a));
    put(RZ(i), Y(i), yb);
    put(RZ(j), Y(i), yb);
    put(Y(j), RZ(i), -yb);
    put(RZ(j), Y(j), -yb);
    put(RZ(j), RZ(i), 2.0 * eib / a);
  }
  const Eigen::MatrixXd got = as_matrix(k, 24);
  EXPECT_LT((got - expected).cwiseAbs().maxCoeff(), 1e-12 * expected.cwiseAbs().maxCoeff());
}

// A 2 x 2 patch whose inner corner is pulled off the middle: four straight
// but distorted cells.
Mesh distorted_patch() {
  return make_mesh(2, 2, 2.0, 2.0, [](double x, double y) {
    // Bilinear maps of each quarter keep the cells straight-sided: move the
    // centre (2, 2) to (2.3, 1.6) and blend linearly within each quarter.
    const double cx = 2.3, cy = 1.6;
    const double fx = x <= 2.0 ? x / 2.0 : (4.0 - x) / 2.0;
    const double fy = y <= 2.0 ? y / 2.0 : (4.0 - y) / 2.0;
    return std::array<double, 2>{x + fx * fy * (cx - 2.0), y + fx * fy * (cy - 2.0)};
  });
}

bool on_patch_boundary(const Mesh& m, int node) {
  const auto i = static_cast<std::size_t>(node - 1);
  auto is = [](double v, double w) { return std::abs(v - w) < 1e-12; };
  return is(m.x[i], 0.0) || is(m.x[i], 4.0) || is(m.y[i], 0.0) || is(m.y[i], 4.0);
}

TEST(CapShellPatch, MembraneReproducesAnyLinearFieldOnADistortedPatch) {
  const ShellRules rules = shell_gauss_constants(numerics::default_rule_weight);
  const Mesh m = distorted_patch();
  auto u_of = [](double x, double y) { return 0.01 + 0.002 * x - 0.003 * y; };
  auto v_of = [](double x, double y) { return -0.02 + 0.001 * x + 0.004 * y; };
  const double ex = 0.002, ey = 0.004, gxy = -0.003 + 0.001;
  const double f = concrete.e / (1 - concrete.nu * concrete.nu);
  const std::array<double, 3> sigma{f * (ex + concrete.nu * ey), f * (ey + concrete.nu * ex),
                                    f * (1 - concrete.nu) / 2 * gxy};
  for (const auto& present : {all_nine, corners_only}) {
    const auto elements = elements_of(m, present, 0.5, rules, false);
    const Eigen::MatrixXd k = assemble(m, elements);
    const int n = 6 * m.nodes();
    std::vector<bool> fixed(static_cast<std::size_t>(n), true);
    Eigen::VectorXd u = Eigen::VectorXd::Zero(n), exact = Eigen::VectorXd::Zero(n);
    std::vector<bool> used(static_cast<std::size_t>(m.nodes() + 1), false);
    for (const Element& e : elements) for (int node : e.nodes) used[static_cast<std::size_t>(node)] = node > 0;
    for (int node = 1; node <= m.nodes(); ++node) {
      const auto i = static_cast<std::size_t>(node - 1);
      exact(dof(node, 0)) = u_of(m.x[i], m.y[i]);
      exact(dof(node, 1)) = v_of(m.x[i], m.y[i]);
      const bool free = used[static_cast<std::size_t>(node)] && !on_patch_boundary(m, node);
      fixed[static_cast<std::size_t>(dof(node, 0))] = !free;
      fixed[static_cast<std::size_t>(dof(node, 1))] = !free;
      if (!free) {
        u(dof(node, 0)) = exact(dof(node, 0));
        u(dof(node, 1)) = exact(dof(node, 1));
      }
    }
    u = solve_with_fixed(k, Eigen::VectorXd::Zero(n), fixed, u);
    EXPECT_LT((u - exact).cwiseAbs().maxCoeff(), 1e-12);
    // Recovered stresses, rotated back from each element's axes.
    for (std::size_t e = 0; e < elements.size(); ++e) {
      const auto rec = record_of(elements[e], 1, rules);
      std::vector<double> uu(u.data(), u.data() + n);
      const CapElementStresses s = cap_shell_stresses(rec, uu, 1.0);
      const auto& t = elements[e].g.t;  // columns e1, e2 in global components
      for (const auto& c : s.membrane) {
        // Global stress tensor seen in the element's axes.
        const double c1 = t[0], s1 = t[1];
        const double sx = sigma[0] * c1 * c1 + sigma[1] * s1 * s1 + 2 * sigma[2] * c1 * s1;
        const double sy = sigma[0] * s1 * s1 + sigma[1] * c1 * c1 - 2 * sigma[2] * c1 * s1;
        EXPECT_NEAR(c[0], sx, 1e-9);
        EXPECT_NEAR(c[1], sy, 1e-9);
        EXPECT_NEAR(std::abs(c[2]), std::abs((sigma[1] - sigma[0]) * c1 * s1 + sigma[2] * (c1 * c1 - s1 * s1)), 1e-9);
      }
    }
  }
}

TEST(CapShellPatch, PlateReproducesConstantCurvatureOnADistortedPatch) {
  // w = A X^2 + B XY + C Y^2 with the rotations of zero transverse shear
  // (rotation about X = dw/dY, about Y = -dw/dX): constant moments, no shear.
  const double A = 1.0e-3, B = -0.6e-3, C = 0.4e-3;
  auto w_of = [&](double x, double y) { return A * x * x + B * x * y + C * y * y; };
  auto rx_of = [&](double x, double y) { return B * x + 2 * C * y; };
  auto ry_of = [&](double x, double y) { return -(2 * A * x + B * y); };
  const Mesh m = distorted_patch();
  const double t = 0.3;
  for (double r : {numerics::default_rule_weight, 0.5, 0.2, 1.0}) {
    SCOPED_TRACE(r);
    const ShellRules rules = shell_gauss_constants(r);
    const auto elements = elements_of(m, all_nine, t, rules, false);
    const Eigen::MatrixXd k = assemble(m, elements);
    const int n = 6 * m.nodes();
    std::vector<bool> fixed(static_cast<std::size_t>(n), true);
    Eigen::VectorXd u = Eigen::VectorXd::Zero(n), exact = Eigen::VectorXd::Zero(n);
    for (int node = 1; node <= m.nodes(); ++node) {
      const auto i = static_cast<std::size_t>(node - 1);
      exact(dof(node, 2)) = w_of(m.x[i], m.y[i]);
      exact(dof(node, 3)) = rx_of(m.x[i], m.y[i]);
      exact(dof(node, 4)) = ry_of(m.x[i], m.y[i]);
      const bool free = !on_patch_boundary(m, node);
      for (int d = 2; d <= 4; ++d) {
        fixed[static_cast<std::size_t>(dof(node, d))] = !free;
        if (!free) u(dof(node, d)) = exact(dof(node, d));
      }
    }
    u = solve_with_fixed(k, Eigen::VectorXd::Zero(n), fixed, u);
    EXPECT_LT((u - exact).cwiseAbs().maxCoeff(), 1e-12);
    const double d = concrete.e * t * t * t / (12 * (1 - concrete.nu * concrete.nu));
    for (const Element& e : elements) {
      const auto rec = record_of(e, 1, rules);
      std::vector<double> uu(u.data(), u.data() + n);
      const CapElementStresses s = cap_shell_stresses(rec, uu, 1.0);
      // Curvature tensor -Hess(w) in the element's axes, the normal's sign
      // carried by e3 . Z.
      const double c1 = e.g.t[0], s1 = e.g.t[1], c2 = e.g.t[3], s2 = e.g.t[4], nz = e.g.t[8];
      const Eigen::Matrix2d h{{2 * A, B}, {B, 2 * C}};
      Eigen::Matrix2d rot;
      rot << c1, s1, c2, s2;
      const Eigen::Matrix2d kl = -nz * rot * h * rot.transpose();
      const double kx = kl(0, 0), ky = kl(1, 1), kxy = 2 * kl(0, 1);
      for (std::size_t c = 0; c < 4; ++c) {
        EXPECT_NEAR(s.moment[c][0], d * (kx + concrete.nu * ky), 1e-9);
        EXPECT_NEAR(s.moment[c][1], d * (ky + concrete.nu * kx), 1e-9);
        EXPECT_NEAR(s.moment[c][2], d * (1 - concrete.nu) / 2 * kxy, 1e-9);
        EXPECT_NEAR(s.shear[c][0], 0.0, 1e-9);
        EXPECT_NEAR(s.shear[c][1], 0.0, 1e-9);
      }
    }
  }
}

TEST(CapShellPatch, DistortedCellsGiveConstantShearExactlyAndHaveNoSpuriousPlateMode) {
  // w = A X + B Y with no rotations: a constant transverse shear (A, B) and no
  // curvature, which every cell must recover at its points whatever its shape.
  const double A = 2.0e-3, B = -1.5e-3, t = 0.3;
  const Mesh m = distorted_patch();
  const ShellRules rules = shell_gauss_constants(numerics::default_rule_weight);
  const auto elements = elements_of(m, all_nine, t, rules, false);
  std::vector<double> u(static_cast<std::size_t>(6 * m.nodes()), 0.0);
  for (int node = 1; node <= m.nodes(); ++node) {
    const auto i = static_cast<std::size_t>(node - 1);
    u[static_cast<std::size_t>(dof(node, 2))] = A * m.x[i] + B * m.y[i];
  }
  const double ds = concrete.g * t / 1.2;
  for (const Element& e : elements) {
    const CapElementStresses s = cap_shell_stresses(record_of(e, 1, rules), u, 1.0);
    // The shear strain in the element's axes; the normal's sign is carried by e3 . Z.
    const double nz = e.g.t[8];
    const double gx = nz * (e.g.t[0] * A + e.g.t[1] * B), gy = nz * (e.g.t[3] * A + e.g.t[4] * B);
    for (std::size_t c = 0; c < 4; ++c) {
      EXPECT_NEAR(std::abs(s.shear[c][0]), std::abs(ds * gx), 1e-12);
      EXPECT_NEAR(std::abs(s.shear[c][1]), std::abs(ds * gy), 1e-12);
      for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(s.moment[c][k], 0.0, 1e-12);
    }
    // The plate part (w, theta_x, theta_y of the nine nodes) resists everything
    // but the three rigid motions of a plate.
    std::vector<int> plate;
    for (int k = 0; k < 9; ++k) {
      for (int d = 2; d <= 4; ++d) plate.push_back(5 * k + d);
    }
    Eigen::MatrixXd kp(27, 27);
    for (std::size_t a = 0; a < 27; ++a) {
      for (std::size_t b = 0; b < 27; ++b) kp(a, b) = e.local.k[static_cast<std::size_t>(plate[a] + 45 * plate[b])];
    }
    const Eigen::VectorXd ev = Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd>(kp).eigenvalues();
    EXPECT_LT(std::abs(ev(2)), 1e-10 * ev(26));
    EXPECT_GT(ev(3), 1e-6 * ev(26));
  }
}

// Square plate a x a under uniform q on an nel x nel mesh of nine-node
// elements; simply supported (w = 0 on the edges) or clamped (w and both
// rotations 0). Returns the centre deflection and the centre moment Mx.
struct PlateResult {
  double w = 0.0;
  double mx = 0.0;
};
PlateResult square_plate(int nel, bool clamped) {
  const double a = 10.0, t = 0.1, q = 1.0e-3;
  const ShellRules rules = shell_gauss_constants(numerics::default_rule_weight);
  const Mesh m = make_mesh(nel, nel, a / nel, a / nel);
  const auto elements = elements_of(m, all_nine, t, rules, true);
  const Eigen::MatrixXd k = assemble(m, elements);
  const int n = 6 * m.nodes();
  Eigen::VectorXd f = Eigen::VectorXd::Zero(n);
  for (const Element& e : elements) {
    const auto& rule = rules.fixed8;  // exact for the biquadratic functions on a rectangle
    for (int p = 0; p < rule.points; ++p) {
      const auto i = static_cast<std::size_t>(p);
      const auto s = numerics::shape_functions_2d(rule.xi[i], rule.eta[i], all_nine, e.g.x, e.g.y);
      for (std::size_t c = 0; c < 9; ++c) f(dof(e.nodes[c], 2)) += q * s.value[c] * s.det_j * rule.weight[i];
    }
  }
  std::vector<bool> fixed(static_cast<std::size_t>(n), false);
  for (int node = 1; node <= m.nodes(); ++node) {
    const auto i = static_cast<std::size_t>(node - 1);
    for (int d : {0, 1, 5}) fixed[static_cast<std::size_t>(dof(node, d))] = true;
    const bool edge = m.x[i] == 0.0 || m.y[i] == 0.0 || std::abs(m.x[i] - a) < 1e-9 || std::abs(m.y[i] - a) < 1e-9;
    if (!edge) continue;
    fixed[static_cast<std::size_t>(dof(node, 2))] = true;
    if (clamped) {
      fixed[static_cast<std::size_t>(dof(node, 3))] = true;
      fixed[static_cast<std::size_t>(dof(node, 4))] = true;
    }
  }
  const Eigen::VectorXd u = solve_with_fixed(k, f, fixed, Eigen::VectorXd::Zero(n));
  const int centre = m.numbers[static_cast<std::size_t>(nel * m.rows + nel)];
  PlateResult r;
  r.w = std::abs(u(dof(centre, 2)));
  std::vector<double> uu(u.data(), u.data() + n);
  int seen = 0;
  for (const Element& e : elements) {
    const CapElementStresses s = cap_shell_stresses(record_of(e, 1, rules), uu, 1.0);
    for (std::size_t c = 0; c < 4; ++c) {
      if (s.corner_nodes[c] != centre) continue;
      r.mx += std::abs(s.moment[c][0]);
      ++seen;
    }
  }
  r.mx /= seen;
  const double d = concrete.e * t * t * t / (12 * (1 - concrete.nu * concrete.nu));
  r.w /= q * std::pow(a, 4) / d;
  r.mx /= q * a * a;
  return r;
}

TEST(CapShellPlate, SquarePlatesAgreeWithTimoshenkoAndConverge) {
  // Timoshenko and Woinowsky-Krieger (1959), tables 8 and 35, nu = 0.3:
  // simply supported w = 0.00406 q a^4 / D, Mx = 0.0479 q a^2 at the centre;
  // clamped w = 0.00126 q a^4 / D.
  struct Case {
    const char* what;
    bool clamped;
    double w;
    double mx;  // 0: not checked
  };
  for (const Case& c : {Case{"simply supported", false, 0.00406, 0.0479}, Case{"clamped", true, 0.00126, 0.0}}) {
    SCOPED_TRACE(c.what);
    double last_error = 1e9;
    for (int nel : {2, 4, 8}) {
      const PlateResult r = square_plate(nel, c.clamped);
      const double error = std::abs(r.w - c.w) / c.w;
      EXPECT_LE(error, last_error + 1e-3) << nel;
      last_error = error;
      if (nel == 8) {
        EXPECT_LT(error, 0.02) << r.w;
        if (c.mx > 0.0) {
          EXPECT_LT(std::abs(r.mx - c.mx) / c.mx, 0.02) << r.mx;
        }
      }
    }
  }
}

}  // namespace
}  // namespace zandor::fem

namespace zandor::fem {
namespace {

// Plate stiffness of one rectangular nine-node cell written apart from the
// element under test: biquadratic Lagrange functions built from the node
// coordinates, bending and transverse shear both with 3 x 3 Gauss points
// (exact for the rectangle, so no integration mode). Global dofs w, theta_x,
// theta_y; gamma_xz = w,x + theta_y, gamma_yz = w,y - theta_x.
void add_reference_plate(Eigen::MatrixXd& k, const Mesh& m, const std::array<int, 9>& nodes, double t,
                         const model::CapMaterial& mat) {
  std::array<double, 9> x{}, y{};
  for (std::size_t a = 0; a < 9; ++a) {
    x[a] = m.x[static_cast<std::size_t>(nodes[a] - 1)];
    y[a] = m.y[static_cast<std::size_t>(nodes[a] - 1)];
  }
  const double x0 = *std::min_element(x.begin(), x.end()), x2 = *std::max_element(x.begin(), x.end());
  const double y0 = *std::min_element(y.begin(), y.end()), y2 = *std::max_element(y.begin(), y.end());
  const std::array<double, 3> xs{x0, (x0 + x2) / 2, x2}, ys{y0, (y0 + y2) / 2, y2};
  // Quadratic Lagrange function of point j of pts at s, and its derivative.
  auto lag = [](const std::array<double, 3>& pts, int j, double s, double& d) {
    double v = 1.0;
    d = 0.0;
    for (int i = 0; i < 3; ++i) {
      if (i == j) continue;
      double prod = 1.0 / (pts[j] - pts[i]);
      for (int l = 0; l < 3; ++l) {
        if (l != j && l != i) prod *= (s - pts[l]) / (pts[j] - pts[l]);
      }
      d += prod;
      v *= (s - pts[i]) / (pts[j] - pts[i]);
    }
    return v;
  };
  auto index_of = [](const std::array<double, 3>& pts, double s) {
    for (int i = 0; i < 3; ++i) {
      if (std::abs(pts[i] - s) < 1e-9) return i;
    }
    return -1;
  };
  const double db = mat.e * t * t * t / (12 * (1 - mat.nu * mat.nu));
  const double g = mat.e / (2 * (1 + mat.nu));
  Eigen::Matrix3d dbm;
  dbm << db, mat.nu * db, 0, mat.nu * db, db, 0, 0, 0, db * (1 - mat.nu) / 2;
  const double ds = 5.0 / 6.0 * g * t;
  const std::array<double, 3> gp{-std::sqrt(0.6), 0.0, std::sqrt(0.6)}, gw{5.0 / 9, 8.0 / 9, 5.0 / 9};
  const double hx = (x2 - x0) / 2, hy = (y2 - y0) / 2;
  for (int p = 0; p < 3; ++p) {
    for (int q = 0; q < 3; ++q) {
      const double px = xs[1] + hx * gp[static_cast<std::size_t>(p)], py = ys[1] + hy * gp[static_cast<std::size_t>(q)];
      const double w = gw[static_cast<std::size_t>(p)] * gw[static_cast<std::size_t>(q)] * hx * hy;
      Eigen::MatrixXd bb = Eigen::MatrixXd::Zero(3, 27), bs = Eigen::MatrixXd::Zero(2, 27);
      for (std::size_t a = 0; a < 9; ++a) {
        double dxa = 0.0, dya = 0.0;
        const double lx = lag(xs, index_of(xs, x[a]), px, dxa);
        const double ly = lag(ys, index_of(ys, y[a]), py, dya);
        const double n = lx * ly, nx = dxa * ly, ny = lx * dya;
        const int c = 3 * static_cast<int>(a);  // w, theta_x, theta_y
        bb(0, c + 2) = nx;
        bb(1, c + 1) = -ny;
        bb(2, c + 2) = ny;
        bb(2, c + 1) = -nx;
        bs(0, c) = nx;
        bs(0, c + 2) = n;
        bs(1, c) = ny;
        bs(1, c + 1) = -n;
      }
      const Eigen::MatrixXd ke = (bb.transpose() * dbm * bb + ds * bs.transpose() * bs) * w;
      for (int a = 0; a < 27; ++a) {
        for (int b = 0; b < 27; ++b) {
          k(dof(nodes[static_cast<std::size_t>(a / 3)], 2 + a % 3), dof(nodes[static_cast<std::size_t>(b / 3)], 2 + b % 3)) += ke(a, b);
        }
      }
    }
  }
}

// Plate stiffness of a mesh of nine-node cells: the cap element under test
// (reference false) or the separately written one above.
Eigen::MatrixXd plate_mesh_stiffness(const Mesh& m, bool reference, const ShellRules& rules,
                                     const model::CapMaterial& mat, double t) {
  Eigen::MatrixXd k = Eigen::MatrixXd::Zero(6 * m.nodes(), 6 * m.nodes());
  const auto grid = m.grid();
  for (int j = 0; j < grid.cells_y(); ++j) {
    for (int i = 0; i < grid.cells_x(); ++i) {
      const std::array<int, 9> c = model::cap_cell_nodes(grid, i, j).element;
      if (reference) {
        add_reference_plate(k, m, c, t, mat);
        continue;
      }
      std::vector<std::array<double, 3>> p;
      for (int node : c) p.push_back({m.x[static_cast<std::size_t>(node - 1)], m.y[static_cast<std::size_t>(node - 1)], 0.0});
      const auto g = *numerics::shell_local_geometry(p);
      ShellElementInput in{all_nine, g.x, g.y, t, mat};
      const ShellLocalResult r = form_shell_local(in, rules);
      const std::vector<double> ke = cap_shell_global(r.m, g.t, 9, in);
      for (int a = 0; a < 54; ++a) {
        for (int b = 0; b < 54; ++b) {
          k(dof(c[static_cast<std::size_t>(a / 6)], a % 6), dof(c[static_cast<std::size_t>(b / 6)], b % 6)) +=
              ke[static_cast<std::size_t>(a + 54 * b)];
        }
      }
    }
  }
  return k;
}

// Fixed dofs of a plate problem: the in-plane ones everywhere, w where
// support(x, y) says so.
std::vector<bool> plate_supports(const Mesh& m, const std::function<bool(double, double)>& support) {
  std::vector<bool> fixed(static_cast<std::size_t>(6 * m.nodes()), false);
  for (int node = 1; node <= m.nodes(); ++node) {
    const auto i = static_cast<std::size_t>(node - 1);
    for (int d : {0, 1, 5}) fixed[static_cast<std::size_t>(dof(node, d))] = true;
    if (support(m.x[i], m.y[i])) fixed[static_cast<std::size_t>(dof(node, 2))] = true;
  }
  return fixed;
}

TEST(CapShellPlate, DeepStripUnderAMidspanLineLoadAgreesWithTimoshenkoBeam) {
  // nu = 0 makes a strip with free long sides a beam: simply supported span
  // L = 144, width b = 72, depth t = 48 under P across midspan,
  // w = P L^3 / (48 E I) + P L / (4 (5/6) G b t) with I = b t^3 / 12.
  const model::CapMaterial mat{3600.0, 0.0, 1800.0, 0.0};
  const double t = 48.0, b = 72.0, l = 144.0, p = 150.0;
  const double i = b * t * t * t / 12;
  const double closed = p * l * l * l / (48 * mat.e * i) + p * l / (4 * 5.0 / 6.0 * mat.g * b * t);
  const Mesh m = make_mesh(4, 2, l / 4, b / 2);
  const auto fixed = plate_supports(m, [&](double x, double) { return x == 0.0 || std::abs(x - l) < 1e-9; });
  const int n = 6 * m.nodes();
  Eigen::VectorXd f = Eigen::VectorXd::Zero(n);
  for (int node = 1; node <= m.nodes(); ++node) {
    const auto k = static_cast<std::size_t>(node - 1);
    if (std::abs(m.x[k] - l / 2) > 1e-9) continue;
    // Consistent line load on the quadratic edges: 1/6, 4/6, 1/6 per cell side.
    const double y = m.y[k];
    const double share = (y == 0.0 || std::abs(y - b) < 1e-9) ? 1.0 / 12 : (std::fmod(y, b / 2) == 0.0 ? 1.0 / 6 : 1.0 / 3);
    f(dof(node, 2)) = -p * share;
  }
  ASSERT_NEAR(-f.sum(), p, 1e-9);
  for (bool reference : {true, false}) {
    SCOPED_TRACE(reference ? "reference" : "cap element");
    const Eigen::MatrixXd k = plate_mesh_stiffness(m, reference, shell_gauss_constants(numerics::default_rule_weight), mat, t);
    const Eigen::VectorXd u = solve_with_fixed(k, f, fixed, Eigen::VectorXd::Zero(n));
    for (int node = 1; node <= m.nodes(); ++node) {
      const auto q = static_cast<std::size_t>(node - 1);
      if (std::abs(m.x[q] - l / 2) < 1e-9) {
        EXPECT_NEAR(-u(dof(node, 2)), closed, 0.03 * closed) << m.y[q];
      }
    }
  }
}

// The pier example's cap: two 72 x 72 in cells, 48 in thick, E = 3600 ksi,
// nu = 0.2, on rigid supports at the six cell corners (the shaft heads), each
// column's 300 kips shared by the four mid-sides of its cell as the
// connectors deliver it. Mean settlement of the loaded mid-sides.
double pier_cap_mid_settlement(bool reference, const ShellRules& rules) {
  const model::CapMaterial mat{3600.0, 0.2, 1500.0, 0.0};
  const Mesh m = make_mesh(2, 1, 72.0, 72.0);
  const int n = 6 * m.nodes();
  const Eigen::MatrixXd k = plate_mesh_stiffness(m, reference, rules, mat, 48.0);
  const auto corner = [](double x, double y) { return std::fmod(x, 72.0) == 0.0 && std::fmod(y, 72.0) == 0.0; };
  const auto fixed = plate_supports(m, corner);
  Eigen::VectorXd f = Eigen::VectorXd::Zero(n);
  std::vector<int> mids;
  for (int node = 1; node <= m.nodes(); ++node) {
    const auto q = static_cast<std::size_t>(node - 1);
    const bool mid_x = std::fmod(m.x[q], 72.0) != 0.0, mid_y = std::fmod(m.y[q], 72.0) != 0.0;
    if (mid_x == mid_y) continue;  // corner or centre
    mids.push_back(node);
    // A mid-side shared by the two cells carries both cells' share.
    f(dof(node, 2)) = m.x[q] == 72.0 ? -150.0 : -75.0;
  }
  const Eigen::VectorXd u = solve_with_fixed(k, f, fixed, Eigen::VectorXd::Zero(n));
  double w = 0.0;
  for (int node : mids) w += -u(dof(node, 2)) / static_cast<double>(mids.size());
  return w;
}

// The pattern f = (3 xi^2 - 1)(3 eta^2 - 1) of one nodal value over a
// rectangular a x b nine-node cell (corners 4, mid-sides -2, centre 1) has
// exact energy integrals: the integral of (df/dx)^2 over the cell is
// 38.4 b / a and of (df/dy)^2 38.4 a / b (from the integrals of 36 xi^2 and
// (3 eta^2 - 1)^2 over [-1, 1], 2/3 and 1.6). Rules that sample it weakly let
// loads at the mid-side nodes deflect the cell far too much.
TEST(CapShellElement, TheNineNodePatternHasItsFullEnergy) {
  const double a = 60.0, b = 90.0, t = 30.0;
  const Mesh m = make_mesh(1, 1, a, b);
  const model::CapMaterial& mat = concrete;
  const double dm = mat.e / (1 - mat.nu * mat.nu), gm = mat.e / (2 * (1 + mat.nu));
  const double db = dm * t * t * t / 12, ds = mat.g * t / 1.2;
  const std::array<double, 9> xi{1, -1, -1, 1, 0, -1, 0, 1, 0}, eta{1, 1, -1, -1, 1, 0, -1, 0, 0};
  struct Case {
    const char* what;
    int dof;  // local: u, v, w, theta_x, theta_y
    bool exact;  // else at least the bending part
  };
  for (double r : {numerics::default_rule_weight, 1.0}) {
    const Element e = element_of(m, model::cap_cell_nodes(m.grid(), 0, 0), all_nine, t, shell_gauss_constants(r), false);
    // Local x runs along the side of length lx.
    const double lx = *std::max_element(e.g.x.begin(), e.g.x.end()) - *std::min_element(e.g.x.begin(), e.g.x.end());
    const double ly = a * b / lx;
    const double along_x = 38.4 * ly / lx, along_y = 38.4 * lx / ly;  // integrals of f,x^2 and f,y^2
    const std::array<double, 5> expected{
        t * (dm * along_x + gm * along_y),                 // u: eps_x = f,x, gamma_xy = f,y
        t * (dm * along_y + gm * along_x),                 // v
        ds * (along_x + along_y),                          // w: gamma_xz = f,x, gamma_yz = f,y
        db * along_y + db * (1 - mat.nu) / 2 * along_x,    // theta_x: kappa_y = -f,y, kappa_xy = -f,x
        db * along_x + db * (1 - mat.nu) / 2 * along_y};   // theta_y
    for (const Case& c : {Case{"u", 0, true}, Case{"v", 1, true}, Case{"w", 2, true}, Case{"theta_x", 3, false},
                          Case{"theta_y", 4, false}}) {
      SCOPED_TRACE(std::string(c.what) + " R " + std::to_string(r));
      Eigen::VectorXd u = Eigen::VectorXd::Zero(45);
      for (std::size_t k = 0; k < 9; ++k) u(5 * static_cast<int>(k) + c.dof) = (3 * xi[k] * xi[k] - 1) * (3 * eta[k] * eta[k] - 1);
      Eigen::MatrixXd kl(45, 45);
      for (int i = 0; i < 45; ++i) {
        for (int j = 0; j < 45; ++j) kl(i, j) = e.local.k[static_cast<std::size_t>(i + 45 * j)];
      }
      const double energy = u.dot(kl * u);
      const double want = expected[static_cast<std::size_t>(c.dof)];
      if (c.exact) {
        EXPECT_NEAR(energy, want, 1e-9 * want);
      } else {
        EXPECT_GE(energy, want * (1 - 1e-9));  // bending exact, plus whatever shear the rotations make
      }
    }
  }
}

// The columns come onto the cap at its cells' mid-side nodes. The nine-node
// cell's pattern w = (3 xi^2 - 1)(3 eta^2 - 1) with no rotations has no shear
// strain at the 2 x 2 Gauss points and next to none at the corner points of an
// eight-point rule: a cell whose shear is integrated so is about ten times too
// soft here (0.035 in against 0.0034 in), or singular with 2 x 2 points. The
// result must not depend on the rule weight R either.
TEST(CapShellPlate, PierCapOnTheShaftHeadsIsNotTenTimesTooFlexible) {
  const double ref = pier_cap_mid_settlement(true, shell_gauss_constants(1.0));
  for (double r : {numerics::default_rule_weight, 0.5, 1.0}) {
    SCOPED_TRACE(r);
    const double w = pier_cap_mid_settlement(false, shell_gauss_constants(r));
    EXPECT_NEAR(w, ref, 0.05 * ref);
  }
}

}  // namespace
}  // namespace zandor::fem
