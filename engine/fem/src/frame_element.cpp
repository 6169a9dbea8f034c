#include "zandor/fem/frame_element.h"

#include <cassert>
#include <cmath>

namespace zandor::fem {

namespace {

constexpr std::size_t at(int i, int j, int ld) { return static_cast<std::size_t>(i + ld * j); }

}  // namespace

void frame_element_matrices(std::span<double> k, int ldk, std::span<double> s, const Rotation& r,
                            double length, const model::MemberValues& member, UpperEnd upper) {
  assert(ldk >= 12);
  assert(k.size() >= at(11, 11, ldk) + 1);
  assert(s.size() >= static_cast<std::size_t>(recovery_rows * 12));
  assert(length > 0.0);
  const double i1 = member.i1;
  const double i2 = member.i2;
  const double j = member.j;
  const double a = member.a;
  const double e = member.e;
  const double g = member.g;
  const double l = length;

  // Basic stiffness of the upper node relative to the lower one.
  std::array<double, 36> kb{};
  auto kbr = [&kb](int row, int col) -> double& { return kb[at(row, col, 6)]; };
  kbr(0, 0) = e * a / l;
  kbr(3, 3) = g * j / l;
  if (upper == UpperEnd::fixed) {
    kbr(1, 1) = 12.0 * e * i2 / (l * l * l);
    kbr(5, 5) = 4.0 * e * i2 / l;
    kbr(1, 5) = kbr(5, 1) = -6.0 * e * i2 / (l * l);
    kbr(2, 2) = 12.0 * e * i1 / (l * l * l);
    kbr(4, 4) = 4.0 * e * i1 / l;
    kbr(2, 4) = kbr(4, 2) = 6.0 * e * i1 / (l * l);
  } else {
    // The upper node carries no bending moment; the torsion stays.
    kbr(1, 1) = 3.0 * e * i2 / (l * l * l);
    kbr(2, 2) = 3.0 * e * i1 / (l * l * l);
  }

  // B maps the element displacements (lower node 0-5, upper 6-11) to the
  // relative displacements; the lower node's rotation carries the upper node
  // through L e1, which adds -L (e_a . theta) along e_b and +L (e_b . theta)
  // along e_a.
  std::array<double, 72> bm{};
  auto b = [&bm](int row, int col) -> double& { return bm[at(row, col, 6)]; };
  for (int row = 0; row < 3; ++row) {
    for (int d = 0; d < 3; ++d) {
      b(row, d) = -rot(r, row, d);
      b(row, 6 + d) = rot(r, row, d);
      b(3 + row, 3 + d) = -rot(r, row, d);
      b(3 + row, 9 + d) = rot(r, row, d);
    }
  }
  for (int d = 0; d < 3; ++d) {
    b(1, 3 + d) += -l * rot(r, 2, d);
    b(2, 3 + d) += l * rot(r, 1, d);
  }

  // S rows 0-5 = kb B.
  for (int col = 0; col < 12; ++col) {
    for (int row = 0; row < 6; ++row) {
      double sum = 0.0;
      for (int m = 0; m < 6; ++m) sum += kbr(row, m) * b(m, col);
      s[at(row, col, recovery_rows)] = sum;
    }
    s[at(6, col, recovery_rows)] = l * s[at(2, col, recovery_rows)] - s[at(4, col, recovery_rows)];
    s[at(7, col, recovery_rows)] = -l * s[at(1, col, recovery_rows)] - s[at(5, col, recovery_rows)];
  }

  // K = B^T (kb B).
  for (int col = 0; col < 12; ++col) {
    for (int row = 0; row < 12; ++row) {
      double sum = 0.0;
      for (int m = 0; m < 6; ++m) sum += b(m, row) * s[at(m, col, recovery_rows)];
      k[at(row, col, ldk)] = sum;
    }
  }
  // Round-off in the two products can leave K a hair away from symmetric;
  // the skyline assembly takes only the upper triangle, so make both agree.
  for (int col = 0; col < 12; ++col) {
    for (int row = col + 1; row < 12; ++row) {
      const double mean = 0.5 * (k[at(row, col, ldk)] + k[at(col, row, ldk)]);
      k[at(row, col, ldk)] = mean;
      k[at(col, row, ldk)] = mean;
    }
  }
}

double frame_element_length(const model::PileMesh& mesh, int pile, PileElementPlace place) {
  assert(pile >= 0 && pile < mesh.piles);
  const double regular = mesh.batter_table[static_cast<std::size_t>(pile + 2 * mesh.piles)];
  if (place == PileElementPlace::regular || !(mesh.free_height > 0.0)) return regular;
  // The top element spans the free length; the N - 2 elements below it have
  // the regular length.
  double length = mesh.pile_length - (mesh.nodes_per_pile - 2) * regular;
  if (place == PileElementPlace::free_length_subelement) {
    assert(mesh.free_length_subelements >= 1);
    length /= mesh.free_length_subelements;
  }
  return length;
}

void frame_element_stiffness(std::span<double> k, int ldk, std::span<double> s, const model::PileMesh& mesh,
                             const PileElement& element, const model::MemberValues& member) {
  const PileAxes axes = pile_element_axes(mesh.batter_table, mesh.piles, element.pile);
  const double length = frame_element_length(mesh, element.pile, element.place);
  frame_element_matrices(k, ldk, s, axes.r, length, member, element.upper);
}

void beam_end_forces(std::span<const double> d, const BeamResultants& q, double h,
                     std::span<double> f) {
  assert(d.size() >= 12 && f.size() >= 12);
  assert(h != 0.0);
  const double va = (q.m4 - q.m2) / h - q.n * q.psi_a;
  const double vb = (q.m1 - q.m3) / h - q.n * q.psi_b;
  const double half = 0.5 * h;
  f[0] = -q.dn;
  f[6] = q.dn;
  f[1] = va;
  f[7] = -va;
  f[2] = -vb;
  f[8] = vb;
  f[3] = -q.torque;
  f[9] = q.torque;
  f[4] = half * q.n * d[4] + q.m1 + half * vb;
  f[5] = half * q.n * d[5] - q.m2 + half * va;
  f[10] = half * q.n * d[10] - q.m3 + half * vb;
  f[11] = half * q.n * d[11] + q.m4 + half * va;
}

NeutralAxis neutral_axis_offset(int kind, double e1, double e2, double theta, int axis,
                                const SectionExtremes& section) {
  assert(kind >= 1 && kind <= 3);
  assert(axis == 1 || axis == 2);
  // Equal strains mean a uniform strain field: no zero-strain line exists.
  assert(e2 != e1);
  NeutralAxis out;
  const double c1 = std::abs(section.c1);
  const double c2 = std::abs(section.c2);
  if (kind == 1) {
    const double c = axis == 1 ? c1 : c2;
    out.y = (section.radius + (section.radius + c) * e1 / (e2 - e1)) / std::cos(theta);
    return out;
  }
  const double a = section.x0 + c1;
  const double b = section.y0 + c2;
  const double dd = std::sqrt(a * a + b * b);
  const double t = -dd * e1 / (e2 - e1);
  out.o1 = b * t / dd;
  out.o2 = a * t / dd;
  out.y = axis == 1 ? section.x0 - out.o2 : section.y0 - out.o1;
  return out;
}

}  // namespace zandor::fem
