#include "zandor/fem/cap_shell.h"

#include <algorithm>
#include <cassert>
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
  const numerics::ShellRule& rule = rules.fixed8;
  for (int p = 0; p < rule.points; ++p) {
    const numerics::ShellShape s = shape_at(in, rule, p);
    note_fault(fault, s.det_j);
    auto b = [&](int a) {
      const auto k = static_cast<std::size_t>(a);
      NodeB nb;
      nb.cols = 2;
      nb.dof = {0, 1, 0};
      nb.b[0] = {s.dx[k], 0.0, s.dy[k]};
      nb.b[1] = {0.0, s.dy[k], s.dx[k]};
      return nb;
    };
    add_btdb(out.k, n, 3, dm, s.det_j * rule.weight[static_cast<std::size_t>(p)] * in.t, b);
    if (p < 4) fill_recovery(out.sm, 12, 3 * p, n, 3, dm, b);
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
  for (int p = 0; p < bending.points; ++p) {
    const numerics::ShellShape s = shape_at(in, bending, p);
    note_fault(fault, s.det_j);
    auto b = [&](int a) {
      const auto k = static_cast<std::size_t>(a);
      NodeB nb;
      nb.cols = 2;
      nb.dof = {3, 4, 0};  // theta_x, theta_y
      nb.b[0] = {0.0, -s.dy[k], -s.dx[k]};
      nb.b[1] = {s.dx[k], 0.0, s.dy[k]};
      return nb;
    };
    add_btdb(out.k, n, 3, db, s.det_j * bending.weight[static_cast<std::size_t>(p)], b);
    if (p < 4) fill_recovery(out.sp, 20, 3 * p, n, 3, db, b);
  }

  const numerics::ShellRule& shear = rules.shear_by_input_rule ? rules.input8
                                     : out.bending_points == 8 ? rules.gauss2
                                                               : rules.centre;
  out.shear_points = shear.points;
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

void add_cap_edge_beams(double e, double t, double a, double b, std::span<double> global) {
  const double eia = e * t * a * a * a / 24.0;
  const double eib = e * t * b * b * b / 24.0;
  auto X = [](int k) { return 6 * (k - 1); };
  auto Y = [](int k) { return 6 * (k - 1) + 1; };
  auto RZ = [](int k) { return 6 * (k - 1) + 5; };
  auto add = [&](int r, int c, double v) {
    assert(r >= c);
    at(global, ldg, r, c) += v;
    if (r != c) at(global, ldg, c, r) += v;
  };
  const double xa = 12.0 * eia / (b * b * b), xb = 6.0 * eia / (b * b);
  const double ya = 12.0 * eib / (a * a * a), yb = 6.0 * eib / (a * a);
  for (int k = 1; k <= 4; ++k) {
    add(X(k), X(k), xa);
    add(Y(k), Y(k), ya);
    add(RZ(k), RZ(k), 4.0 * eib / a + 4.0 * eia / b);
  }
  add(X(4), X(1), -xa);
  add(X(3), X(2), -xa);
  add(RZ(1), X(1), xb);
  add(RZ(4), X(1), xb);
  add(RZ(2), X(2), xb);
  add(RZ(3), X(2), xb);
  add(X(4), RZ(1), -xb);
  add(X(3), RZ(2), -xb);
  add(RZ(4), X(4), -xb);
  add(RZ(3), X(3), -xb);
  add(Y(2), Y(1), -ya);
  add(Y(4), Y(3), -ya);
  add(RZ(1), Y(1), yb);
  add(RZ(2), Y(1), yb);
  add(Y(4), RZ(3), yb);
  add(RZ(4), Y(4), yb);
  add(Y(2), RZ(1), -yb);
  add(RZ(2), Y(2), -yb);
  add(RZ(3), Y(3), -yb);
  add(RZ(4), Y(3), -yb);
  add(RZ(2), RZ(1), 2.0 * eib / a);
  add(RZ(4), RZ(3), 2.0 * eib / a);
  add(RZ(4), RZ(1), 2.0 * eia / b);
  add(RZ(3), RZ(2), 2.0 * eia / b);
}

ShellLocalResult form_shell_local(const ShellElementInput& in, const numerics::ShellRules& rules) {
  ShellLocalResult r;
  r.faults = shell_membrane_stiffness(in, rules, r.m);
  const JacobianFaults plate = shell_plate_stiffness(in, rules, r.m);
  r.faults.insert(r.faults.end(), plate.begin(), plate.end());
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
  add_cap_edge_beams(in.material.e, in.t, std::abs(in.x[1] - in.x[0]), std::abs(in.y[3] - in.y[0]), k);
  return k;
}

}  // namespace zandor::fem
