#include "zandor/fem/cap_shell.h"

#include <algorithm>
#include <cmath>

namespace zandor::fem {

namespace {

constexpr int ldl = 45;  // local matrix
constexpr int ldg = 54;  // global matrix

double& at(std::span<double> m, int ld, int r, int c) {
  return m[static_cast<std::size_t>(r + ld * c)];
}
double at(std::span<const double> m, int ld, int r, int c) {
  return m[static_cast<std::size_t>(r + ld * c)];
}

// Columns of B for one node: rows = strain components, columns = the node's
// local degrees of freedom it acts on.
struct NodeB {
  std::array<int, 3> dof{};          // local index offsets within the node
  std::array<std::array<double, 3>, 3> b{};  // b[col][row]
  int cols = 0;
};

// Adds B^T D B w over the lower triangle, nodes of 5 local dofs each.
// b(k) gives node k's columns; d is rows x rows, column by column.
template <class BFn>
void add_btdb(std::span<double> k, int n, int rows, std::span<const double> d, double w, BFn&& bfn) {
  std::array<NodeB, 9> nb;
  for (int a = 0; a < n; ++a) nb[static_cast<std::size_t>(a)] = bfn(a);
  for (int a = 0; a < n; ++a) {
    const NodeB& ba = nb[static_cast<std::size_t>(a)];
    for (int ca = 0; ca < ba.cols; ++ca) {
      // db = D * column ca of B_a
      std::array<double, 3> db{};
      for (int r = 0; r < rows; ++r) {
        double s = 0.0;
        for (int q = 0; q < rows; ++q) s += at(d, rows, r, q) * ba.b[static_cast<std::size_t>(ca)][static_cast<std::size_t>(q)];
        db[static_cast<std::size_t>(r)] = s;
      }
      const int ia = 5 * a + ba.dof[static_cast<std::size_t>(ca)];
      for (int c = 0; c < n; ++c) {
        const NodeB& bc = nb[static_cast<std::size_t>(c)];
        for (int cc = 0; cc < bc.cols; ++cc) {
          const int ic = 5 * c + bc.dof[static_cast<std::size_t>(cc)];
          if (ic > ia) continue;
          double s = 0.0;
          for (int r = 0; r < rows; ++r) s += bc.b[static_cast<std::size_t>(cc)][static_cast<std::size_t>(r)] * db[static_cast<std::size_t>(r)];
          at(k, ldl, ia, ic) += s * w;
        }
      }
    }
  }
}

// Recovery rows r0..r0+rows-1 := D B for every node, in the columns 6k + dof.
template <class BFn>
void fill_recovery(std::span<double> s, int lds, int r0, int n, int rows, std::span<const double> d,
                   BFn&& bfn) {
  for (int a = 0; a < n; ++a) {
    const NodeB ba = bfn(a);
    for (int ca = 0; ca < ba.cols; ++ca) {
      const int col = 6 * a + ba.dof[static_cast<std::size_t>(ca)];
      for (int r = 0; r < rows; ++r) {
        double v = 0.0;
        for (int q = 0; q < rows; ++q) v += at(d, rows, r, q) * ba.b[static_cast<std::size_t>(ca)][static_cast<std::size_t>(q)];
        at(s, lds, r0 + r, col) = v;
      }
    }
  }
}

int count_present(const ShellElementInput& in) { return numerics::present_node_count(in.present); }

numerics::ShellShape shape_at(const ShellElementInput& in, const numerics::ShellRule& rule, int p) {
  const auto i = static_cast<std::size_t>(p);
  return numerics::shape_functions_2d(rule.xi[i], rule.eta[i], in.present, in.x, in.y);
}

void note_fault(JacobianFaults& faults, double det_j) {
  if (!(det_j > 0.0)) faults.push_back(det_j);
}

struct Point {
  double xi = 0.0, eta = 0.0, weight = 0.0;
};

std::vector<Point> points_of(const numerics::ShellRule& rule) {
  std::vector<Point> out;
  for (std::size_t p = 0; p < static_cast<std::size_t>(rule.points); ++p) out.push_back({rule.xi[p], rule.eta[p], rule.weight[p]});
  return out;
}

// The nine-node cell is integrated with 3 x 3 Gauss points (exact on a
// rectangle). The eight-point rules sample the pattern (3 xi^2 - 1)(3 eta^2 - 1)
// of u, v, theta_x or theta_y so weakly (about 7 % of its true stiffness) that
// loads at the mid-side nodes deflect the cell about ten times too much.
std::vector<Point> gauss_3x3() {
  const double g = std::sqrt(0.6);
  const std::array<double, 3> x{-g, 0.0, g}, w{5.0 / 9.0, 8.0 / 9.0, 5.0 / 9.0};
  std::vector<Point> out;
  for (std::size_t i = 0; i < 3; ++i) {
    for (std::size_t j = 0; j < 3; ++j) out.push_back({x[i], x[j], w[i] * w[j]});
  }
  return out;
}

numerics::ShellShape shape_at(const ShellElementInput& in, const Point& p) {
  return numerics::shape_functions_2d(p.xi, p.eta, in.present, in.x, in.y);
}

// Covariant transverse shear strains (along the xi and eta lines) of the
// nine-node cell at one point, per node and local dof w, theta_x, theta_y:
// cov[node][dof] = {gamma_xi, gamma_eta}, gamma_xi = x_xi gamma_xz + y_xi gamma_yz.
using CovariantShear = std::array<std::array<std::array<double, 2>, 3>, 9>;

CovariantShear covariant_shear(const numerics::ShellShape& s) {
  const auto& j = s.jacobian;  // x_xi, y_xi, x_eta, y_eta
  CovariantShear c{};
  for (std::size_t k = 0; k < 9; ++k) {
    // Cartesian columns: gamma_xz = w,x + theta_y; gamma_yz = w,y - theta_x.
    const std::array<std::array<double, 2>, 3> cart{{{s.dx[k], s.dy[k]}, {0.0, -s.value[k]}, {s.value[k], 0.0}}};
    for (std::size_t d = 0; d < 3; ++d) {
      c[k][d] = {j[0] * cart[d][0] + j[1] * cart[d][1], j[2] * cart[d][0] + j[3] * cart[d][1]};
    }
  }
  return c;
}

// Transverse shear of the nine-node cell by mixed interpolation (Bucalem and
// Bathe, "Higher-order MITC general shell elements", IJNME 36, 1993; Bathe,
// Finite Element Procedures, 1996, section 5.4.2): the covariant strain
// along xi is sampled at xi = +-1/sqrt 3, eta = 0, +-sqrt(3/5) and
// interpolated linearly in xi and quadratically in eta, the strain along eta
// likewise with the roles swapped; the field is integrated with 3 x 3 Gauss
// points. Displacement-based shear integrated with any rule that leaves the
// pattern w = (3 xi^2 - 1)(3 eta^2 - 1) nearly strain-free makes the cell
// far too soft under loads at its mid-sides (where the columns come onto the
// cap), and integrated exactly it locks when the plate is thin; this field
// has neither fault. Q is recovered at the 2 x 2 Gauss points.
void mixed_shear_nine_nodes(const ShellElementInput& in, std::span<const double> ds, ShellLocalMatrices& out,
                            JacobianFaults& fault) {
  const double a = 1.0 / std::sqrt(3.0), b = std::sqrt(0.6);
  const std::array<double, 2> lin{-a, a};
  const std::array<double, 3> quad{-b, 0.0, b};
  auto shape = [&](double xi, double eta) { return numerics::shape_functions_2d(xi, eta, in.present, in.x, in.y); };
  // Tying values: along xi at (lin[i], quad[j]); along eta at (quad[j], lin[i]).
  std::array<std::array<CovariantShear, 3>, 2> tie_xi{}, tie_eta{};
  for (std::size_t i = 0; i < 2; ++i) {
    for (std::size_t j = 0; j < 3; ++j) {
      tie_xi[i][j] = covariant_shear(shape(lin[i], quad[j]));
      tie_eta[i][j] = covariant_shear(shape(quad[j], lin[i]));
    }
  }
  auto linear = [&](std::size_t i, double r) { return i == 0 ? (1.0 - r / a) / 2.0 : (1.0 + r / a) / 2.0; };
  auto quadratic = [&](std::size_t j, double r) {
    if (j == 1) return 1.0 - r * r / (b * b);
    return r * (r + (j == 0 ? -b : b)) / (2.0 * b * b);
  };
  // Cartesian B of the assumed field at (xi, eta), for node k's w, theta_x, theta_y.
  auto assumed = [&](double xi, double eta, const numerics::ShellShape& s) {
    std::array<NodeB, 9> nb{};
    const auto& jac = s.jacobian;
    for (std::size_t k = 0; k < 9; ++k) {
      nb[k].cols = 3;
      nb[k].dof = {2, 3, 4};
      for (std::size_t d = 0; d < 3; ++d) {
        double g_xi = 0.0, g_eta = 0.0;
        for (std::size_t i = 0; i < 2; ++i) {
          for (std::size_t j = 0; j < 3; ++j) {
            g_xi += linear(i, xi) * quadratic(j, eta) * tie_xi[i][j][k][d][0];
            g_eta += quadratic(j, xi) * linear(i, eta) * tie_eta[i][j][k][d][1];
          }
        }
        // Cartesian = J^-1 (gamma_xi, gamma_eta).
        nb[k].b[d] = {(jac[3] * g_xi - jac[1] * g_eta) / s.det_j, (jac[0] * g_eta - jac[2] * g_xi) / s.det_j, 0.0};
      }
    }
    return nb;
  };
  const std::array<double, 3> gw{5.0 / 9.0, 8.0 / 9.0, 5.0 / 9.0};
  for (std::size_t p = 0; p < 3; ++p) {
    for (std::size_t q = 0; q < 3; ++q) {
      const numerics::ShellShape s = shape(quad[p], quad[q]);
      note_fault(fault, s.det_j);
      if (s.det_j == 0.0) continue;
      const auto nb = assumed(quad[p], quad[q], s);
      add_btdb(out.k, 9, 2, ds, s.det_j * gw[p] * gw[q], [&](int k) { return nb[static_cast<std::size_t>(k)]; });
    }
  }
  // Recovery points next to corners 1..4, as the bending ones.
  const std::array<double, 4> rx{a, -a, -a, a}, ry{a, a, -a, -a};
  for (std::size_t p = 0; p < 4; ++p) {
    const numerics::ShellShape s = shape(rx[p], ry[p]);
    if (s.det_j == 0.0) continue;
    const auto nb = assumed(rx[p], ry[p], s);
    fill_recovery(out.sp, 20, 12 + 2 * static_cast<int>(p), 9, 2, ds, [&](int k) { return nb[static_cast<std::size_t>(k)]; });
  }
  out.shear_points = 9;
  out.shear_recovery_at = a;
}

}  // namespace

Matrix3 membrane_matrix(const model::CapMaterial& m) {
  const double f = m.e / (1.0 - m.nu * m.nu);
  return {f, f * m.nu, 0.0, f * m.nu, f, 0.0, 0.0, 0.0, f * (1.0 - m.nu) / 2.0};
}

Matrix5 plate_matrix(const model::CapMaterial& m, double t) {
  Matrix5 d{};
  const double db = m.e * t * t * t / (12.0 * (1.0 - m.nu * m.nu));
  d[0] = db;
  d[6] = db;
  d[1] = m.nu * db;
  d[5] = m.nu * db;
  d[12] = m.g * t * t * t / 12.0;
  d[18] = m.g * t / 1.2;
  d[24] = m.g * t / 1.2;
  return d;
}

JacobianFaults shell_membrane_stiffness(const ShellElementInput& in, const numerics::ShellRules& rules,
                                        ShellLocalMatrices& out) {
  const int n = count_present(in);
  const Matrix3 dm = membrane_matrix(in.material);
  JacobianFaults fault;
  auto b_at = [](const numerics::ShellShape& s) {
    return [&s](int a) {
      const auto k = static_cast<std::size_t>(a);
      NodeB nb;
      nb.cols = 2;
      nb.dof = {0, 1, 0};
      nb.b[0] = {s.dx[k], 0.0, s.dy[k]};
      nb.b[1] = {0.0, s.dy[k], s.dx[k]};
      return nb;
    };
  };
  for (const Point& p : n == 9 ? gauss_3x3() : points_of(rules.fixed8)) {
    const numerics::ShellShape s = shape_at(in, p);
    note_fault(fault, s.det_j);
    add_btdb(out.k, n, 3, dm, s.det_j * p.weight * in.t, b_at(s));
  }
  // Stresses at the first four points of the fixed rule, next to the corners.
  for (int p = 0; p < 4; ++p) {
    const numerics::ShellShape s = shape_at(in, rules.fixed8, p);
    fill_recovery(out.sm, 12, 3 * p, n, 3, dm, b_at(s));
  }
  return fault;
}

JacobianFaults shell_plate_stiffness(const ShellElementInput& in, const numerics::ShellRules& rules,
                                     ShellLocalMatrices& out) {
  const int n = count_present(in);
  const Matrix5 dp = plate_matrix(in.material, in.t);
  const std::array<double, 9> db{dp[0], dp[1], dp[2], dp[5], dp[6], dp[7], dp[10], dp[11], dp[12]};
  const std::array<double, 4> ds{dp[18], 0.0, 0.0, dp[24]};
  JacobianFaults fault;

  out.bending_points = n <= 4 ? 4 : 8;
  const numerics::ShellRule& bending = out.bending_points == 8 ? rules.fixed8 : rules.gauss2;
  auto bending_b_at = [](const numerics::ShellShape& s) {
    return [&s](int a) {
      const auto k = static_cast<std::size_t>(a);
      NodeB nb;
      nb.cols = 2;
      nb.dof = {3, 4, 0};  // theta_x, theta_y
      nb.b[0] = {0.0, -s.dy[k], -s.dx[k]};
      nb.b[1] = {s.dx[k], 0.0, s.dy[k]};
      return nb;
    };
  };
  for (const Point& p : n == 9 ? gauss_3x3() : points_of(bending)) {
    const numerics::ShellShape s = shape_at(in, p);
    note_fault(fault, s.det_j);
    add_btdb(out.k, n, 3, db, s.det_j * p.weight, bending_b_at(s));
  }
  // Moments at the first four points of the bending rule, next to the corners.
  for (int p = 0; p < 4; ++p) {
    const numerics::ShellShape s = shape_at(in, bending, p);
    fill_recovery(out.sp, 20, 3 * p, n, 3, db, bending_b_at(s));
  }

  if (n == 9) {
    mixed_shear_nine_nodes(in, ds, out, fault);
    return fault;
  }
  const numerics::ShellRule& shear = rules.shear_by_input_rule ? rules.input8
                                     : out.bending_points == 8 ? rules.gauss2
                                                               : rules.centre;
  out.shear_points = shear.points;
  out.shear_recovery_at = rules.shear_by_input_rule ? rules.input_a() : 1.0 / std::sqrt(3.0);
  const int rows = out.recovery_rows();
  for (int p = 0; p < shear.points; ++p) {
    const numerics::ShellShape s = shape_at(in, shear, p);
    note_fault(fault, s.det_j);
    auto b = [&](int a) {
      const auto k = static_cast<std::size_t>(a);
      NodeB nb;
      nb.cols = 3;
      nb.dof = {2, 3, 4};  // w, theta_x, theta_y
      nb.b[0] = {s.dx[k], s.dy[k], 0.0};
      nb.b[1] = {0.0, -s.value[k], 0.0};
      nb.b[2] = {s.value[k], 0.0, 0.0};
      return nb;
    };
    add_btdb(out.k, n, 2, ds, s.det_j * shear.weight[static_cast<std::size_t>(p)], b);
    if (p < 4 && 12 + 2 * p + 1 < rows) fill_recovery(out.sp, 20, 12 + 2 * p, n, 2, ds, b);
  }
  return fault;
}

void block_triple_product(const numerics::ShellAxesMatrix& t, std::span<const double> k, int ldk,
                          int ri, int cj, int si, int sj, std::span<double> out, int ldo, int ro,
                          int co) {
  // t(g, l): global component g of local axis l.
  auto tt = [&](int g, int l) { return t[static_cast<std::size_t>(3 * l + g)]; };
  for (int g = 0; g < 3; ++g) {
    for (int h = 0; h < 3; ++h) {
      double s = 0.0;
      for (int l = 0; l < si; ++l) {
        for (int m = 0; m < sj; ++m) s += tt(g, l) * at(k, ldk, ri + l, cj + m) * tt(h, m);
      }
      at(out, ldo, ro + g, co + h) += s;
    }
  }
}

void transform_shell_stiffness(const numerics::ShellAxesMatrix& t, std::span<const double> local,
                               int n, std::span<double> global) {
  std::fill(global.begin(), global.end(), 0.0);
  // Block b: node b/2, translations (b even) or rotations (b odd).
  auto local_offset = [](int b) { return 5 * (b / 2) + (b % 2 == 0 ? 0 : 3); };
  auto size = [](int b) { return b % 2 == 0 ? 3 : 2; };
  auto global_offset = [](int b) { return 6 * (b / 2) + (b % 2 == 0 ? 0 : 3); };
  for (int bi = 0; bi < 2 * n; ++bi) {
    for (int bj = 0; bj <= bi; ++bj) {
      block_triple_product(t, local, ldl, local_offset(bi), local_offset(bj), size(bi), size(bj), global,
                           ldg, global_offset(bi), global_offset(bj));
    }
  }
  for (int c = 0; c < 6 * n; ++c) {
    for (int r = 0; r < c; ++r) at(global, ldg, r, c) = at(global, ldg, c, r);
  }
}

void shell_drilling_stiffness(const ShellElementInput& in, const numerics::ShellRules& rules,
                              ShellLocalMatrices& out) {
  const int n = count_present(in);
  const double gamma_t = in.material.g * in.t;
  std::span<double> k = out.drilling;
  for (const Point& p : n == 9 ? gauss_3x3() : points_of(rules.fixed8)) {
    const numerics::ShellShape s = shape_at(in, p);
    if (s.det_j == 0.0) continue;  // a degenerate cell: the membrane reports it
    // theta_n - omega = sum_k (dN/dy / 2) u_k - (dN/dx / 2) v_k + N theta_n,k.
    std::array<double, 27> b{};
    for (std::size_t a = 0; a < static_cast<std::size_t>(n); ++a) {
      b[3 * a] = 0.5 * s.dy[a];
      b[3 * a + 1] = -0.5 * s.dx[a];
      b[3 * a + 2] = s.value[a];
    }
    const double w = gamma_t * s.det_j * p.weight;
    for (int c = 0; c < 3 * n; ++c) {
      for (int r = 0; r < 3 * n; ++r) {
        at(k, 27, r, c) += w * b[static_cast<std::size_t>(r)] * b[static_cast<std::size_t>(c)];
      }
    }
  }
}

void add_cap_edge_beams(double e, double t, std::span<const double> x, std::span<const double> y,
                        std::span<double> in_plane) {
  const double a = std::abs(x[1] - x[0]);
  const double b = std::abs(y[3] - y[0]);
  const double eia = e * t * a * a * a / 24.0;
  const double eib = e * t * b * b * b / 24.0;
  struct Edge {
    std::size_t i, j;
    double ei;
  };
  for (const Edge& edge : {Edge{0, 1, eib}, Edge{1, 2, eia}, Edge{2, 3, eib}, Edge{3, 0, eia}}) {
    const double dx = x[edge.j] - x[edge.i], dy = y[edge.j] - y[edge.i];
    const double len = std::hypot(dx, dy);
    const double c = dx / len, s = dy / len;
    const double f = edge.ei / (len * len * len);
    const std::array<std::array<double, 4>, 4> kb{{{12.0, 6.0 * len, -12.0, 6.0 * len},
                                                   {6.0 * len, 4.0 * len * len, -6.0 * len, 2.0 * len * len},
                                                   {-12.0, -6.0 * len, 12.0, -6.0 * len},
                                                   {6.0 * len, 2.0 * len * len, -6.0 * len, 4.0 * len * len}}};
    // Beam dof q of (w_i, theta_i, w_j, theta_j) in terms of the in-plane dofs.
    struct Part {
      int dof;
      double factor;
    };
    auto parts = [&](std::size_t q) -> std::array<Part, 2> {
      const int node = static_cast<int>(q < 2 ? edge.i : edge.j);
      if (q % 2 == 1) return {Part{3 * node + 2, 1.0}, Part{3 * node + 2, 0.0}};  // theta_n alone
      return {Part{3 * node, -s}, Part{3 * node + 1, c}};
    };
    for (std::size_t p = 0; p < 4; ++p) {
      for (std::size_t q = 0; q < 4; ++q) {
        for (const Part& r : parts(p)) {
          for (const Part& col : parts(q)) at(in_plane, 27, r.dof, col.dof) += f * kb[p][q] * r.factor * col.factor;
        }
      }
    }
  }
}

void add_in_plane_stiffness(const numerics::ShellAxesMatrix& t, std::span<const double> in_plane, int n,
                            std::span<double> global) {
  // Global component g (0..5) of in-plane dof l (u, v, theta_n) of a node.
  auto g_of = [&](int g, int l) {
    if (l < 2) return g < 3 ? t[static_cast<std::size_t>(3 * l + g)] : 0.0;
    return g < 3 ? 0.0 : t[static_cast<std::size_t>(6 + g - 3)];
  };
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      for (int l = 0; l < 3; ++l) {
        for (int m = 0; m < 3; ++m) {
          const double kl = at(in_plane, 27, 3 * i + l, 3 * j + m);
          if (kl == 0.0) continue;
          for (int g = 0; g < 6; ++g) {
            const double gl = g_of(g, l);
            if (gl == 0.0) continue;
            for (int h = 0; h < 6; ++h) at(global, ldg, 6 * i + g, 6 * j + h) += gl * kl * g_of(h, m);
          }
        }
      }
    }
  }
}

ShellLocalResult form_shell_local(const ShellElementInput& in, const numerics::ShellRules& rules) {
  ShellLocalResult r;
  r.faults = shell_membrane_stiffness(in, rules, r.m);
  const JacobianFaults plate = shell_plate_stiffness(in, rules, r.m);
  r.faults.insert(r.faults.end(), plate.begin(), plate.end());
  shell_drilling_stiffness(in, rules, r.m);
  std::span<double> k = r.m.k;
  for (int c = 0; c < ldl; ++c) {
    for (int row = 0; row < c; ++row) at(k, ldl, row, c) = k[static_cast<std::size_t>(c + ldl * row)];
  }
  return r;
}

std::vector<double> cap_shell_global(const ShellLocalMatrices& local, const numerics::ShellAxesMatrix& t,
                                     int n, const ShellElementInput& in) {
  std::vector<double> k(ldg * ldg, 0.0);
  transform_shell_stiffness(t, local.k, n, k);
  std::vector<double> in_plane = local.drilling;
  add_cap_edge_beams(in.material.e, in.t, in.x, in.y, in_plane);
  add_in_plane_stiffness(t, in_plane, n, k);
  return k;
}

}  // namespace zandor::fem
