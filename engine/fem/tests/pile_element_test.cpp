// The nonlinear pile element: elastic sections against closed forms of the
// frame element and of a beam of constant-curvature halves, symmetry and
// rigid-body modes, secant consistency past cracking and yield, the pinned
// head's rows and recovery, the element at zero deformation with its chain,
// and the small recovery routines.
#include "zandor/fem/pile_element.h"

#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "zandor/common/diagnostics.h"
#include "zandor/fem/geometry.h"
#include "zandor/fem/pile_system.h"
#include "zandor/section/testing/section_reader_testing.h"

namespace zandor::fem {
namespace {

using Mat12 = Eigen::Matrix<double, 12, 12>;
using Vec12 = Eigen::Matrix<double, 12, 1>;

constexpr std::size_t at(int i, int j, int ld) { return static_cast<std::size_t>(i + ld * j); }

section::CurrentSection read_section(const std::vector<const char*>& lines) {
  return section::testing::read_pile_section(lines);
}

// A rectangle 12 wide (along local 2), 24 deep (along local 3), E = 3600,
// whose bars have the concrete's modulus: at rest its fibres give exactly
// E d b^3 / 12 about local 3 and E b d^3 / 12 about local 2 (Gauss order 4 is
// exact for a linear strain), EA = E b d and the section's G J.
const std::vector<const char*> kElasticRectangle = {
    "K=2 L=30 M=1 C=4,3600 S=60,0,0,0,3600,0,0,0 I=4", "W=12 D=24 N=2", "NG=1 HPI=0",
    "0.2 10 5 0 N=2 D=3"};

// Member values of that rectangle for the frame element, from the closed
// forms. The section's local 2 lies along e_b, so bending along e_b (about
// e_a) works the width, E d b^3 / 12: the frame element's I2; along e_a,
// about local 2, E b d^3 / 12: I1. The same values a linear run takes from
// the section.
model::MemberValues element_axes_member(const section::CurrentSection& s, double e, double b, double d) {
  return {b * d * d * d / 12.0, d * b * b * b / 12.0, s.torj, b * d, e, s.g};
}

struct NamedSection {
  const char* what;
  std::vector<const char*> lines;
};
const std::vector<NamedSection>& nonlinear_sections() {
  static const std::vector<NamedSection> sections{
      {"reinforced circle D=24, 12 bars of 0.79",
       {"K=1 L=30 M=1 C=4,3600 S=60,0,0,0,29000,0,0,0 I=0", "NL=1 D=24 C=0 T=1", "0 12 D=18 A=0.79"}},
      {"prestressed square pile 14 in, 8 strands",
       {"K=2 L=30 M=1 C=6,4700 S=0,270,0,0,0,28500,0,0 I=0", "W=14 N=1 P=175"}},
      {"reinforced rectangle 12 x 24 with a void of 6",
       {"K=2 L=30 M=1 C=4,3600 S=60,0,0,0,29000,0,0,0 I=6", "W=12 D=24 V=6 N=2", "NG=2 HPI=0",
        "0.79 10 4 0 N=3 D=3", "0.79 -10 4 0 N=3 D=3"}},
      {"steel H-pile HP14x117", {"K=3 L=60 M=1 C=0,0 S=0,0,50,0,0,0,29000,0 I=0", "OR=2", "D=14 U=117"}},
  };
  return sections;
}

// One pile: batter (bx, by) per 12 of depth, regular elements `length`,
// heads on the ground.
struct OnePile {
  OnePile(double bx, double by, double length) : batter{bx, by, length} {}
  model::PileMesh mesh(int kfix = 1) const {
    return {.piles = 1, .nodes_per_pile = 11, .free_length_subelements = 0, .kfix = kfix, .batter_table = batter};
  }
  std::array<double, 3> batter;
};

Mat12 as_matrix(std::span<const double> k) {
  Mat12 m;
  for (int j = 0; j < 12; ++j)
    for (int i = 0; i < 12; ++i) m(i, j) = k[at(i, j, 12)];
  return m;
}

// Twelve-term element vectors in global pile order of the rigid motion with
// translation t and rotation theta (both X, Y, Z) about the upper node; the
// lower node sits at -L e1 from it.
Vec12 rigid_motion(const PileAxes& axes, double length, const Eigen::Vector3d& t, const Eigen::Vector3d& theta) {
  const Eigen::Vector3d lower_at = -length * Eigen::Vector3d(axes.e1[0], axes.e1[1], axes.e1[2]);
  const Eigen::Vector3d ul = t + theta.cross(lower_at);
  auto pile = [](const Eigen::Vector3d& v) { return Eigen::Vector3d(v[2], v[0], v[1]); };
  Vec12 u;
  u << pile(ul), pile(theta), pile(t), pile(theta);
  return u;
}

// The pile element at zero deformation, and the frame element of the same
// length, in global axes.
struct ElementPair {
  Mat12 nonlinear;
  Mat12 frame;
};

ElementPair element_pair(const OnePile& pile, const section::CurrentSection& s, const model::MemberValues& member,
                         UpperEnd upper) {
  std::array<double, 144> k{};
  std::array<double, recovery_rows * 12> sr{};
  std::array<PinnedHeadRows, 1> rows{};
  section::StrainExtremes ext;
  const model::PileMesh mesh = pile.mesh(upper == UpperEnd::fixed ? 1 : 0);
  pile_element_matrix(k, mesh, 0, PileElementPlace::top, upper, s, 1.0, 1, ext, rows, nullptr, nullptr);
  ElementPair out;
  out.nonlinear = as_matrix(k);
  frame_element_stiffness(k, 12, sr, mesh, {0, PileElementPlace::top, upper}, member);
  out.frame = as_matrix(k);
  return out;
}

// Gradients, in global element components, of the end rotations measured
// from the chord in each bending plane: a (lower end) and b (upper end).
// Plane a bends along e_b (rotations about e_a, chord (u7 - u1)/L in local
// components); plane b along e_a (rotations about e_b, chord (u2 - u8)/L).
struct ChordRotations {
  Vec12 a_plane_a, b_plane_a, a_plane_b, b_plane_b;
};
ChordRotations chord_rotation_gradients(const PileAxes& axes, double length) {
  Vec12 ga = Vec12::Zero(), gb = Vec12::Zero(), gc = Vec12::Zero(), gd = Vec12::Zero();
  ga(5) = 1.0;
  gb(11) = 1.0;
  gc(4) = 1.0;
  gd(10) = 1.0;
  for (Vec12* g : {&ga, &gb}) {
    (*g)(7) -= 1.0 / length;
    (*g)(1) += 1.0 / length;
  }
  for (Vec12* g : {&gc, &gd}) {
    (*g)(2) -= 1.0 / length;
    (*g)(8) += 1.0 / length;
  }
  // Local = T global, so a gradient in local components maps back by T^T.
  Mat12 t = Mat12::Zero();
  for (int b = 0; b < 4; ++b)
    for (int l = 0; l < 3; ++l)
      for (int d = 0; d < 3; ++d) t(3 * b + l, 3 * b + d) = rot(axes.r, l, d);
  return {t.transpose() * ga, t.transpose() * gb, t.transpose() * gc, t.transpose() * gd};
}

double largest(const Mat12& m) { return m.cwiseAbs().maxCoeff(); }

// With elastic fibres the element equals the frame element in its axial,
// torsional and constant-moment terms. Its bending halves of constant
// curvature make it stiffer in double curvature: with a, b the end rotations
// from the chord, its bending energy is (EI / 2L)(5a^2 + 6ab + 5b^2) against
// the cubic beam's (EI / 2L)(4a^2 + 4ab + 4b^2), so K - K_frame =
// (EI / L) g g^T with g the gradient of a + b, in each bending plane. With the
// upper end released, b is condensed out: (EI / 2L)(16/5) a^2 against
// (EI / 2L) 3 a^2, so K - K_frame = (EI / 5L) g_a g_a^T.
TEST(ElasticPileElement, FrameElementPlusTheDoubleCurvatureTerm) {
  const section::CurrentSection s = read_section(kElasticRectangle);
  const double e = 3600.0, b = 12.0, d = 24.0;
  const model::MemberValues member = element_axes_member(s, e, b, d);
  const double length = 40.0;
  const struct {
    const char* what;
    double bx, by;
  } piles[] = {{"vertical", 0.0, 0.0}, {"battered", 2.5, -1.5}, {"steep battered", -9.0, 7.0}};
  for (const auto& p : piles) {
    for (UpperEnd upper : {UpperEnd::fixed, UpperEnd::released}) {
      SCOPED_TRACE(p.what);
      SCOPED_TRACE(upper == UpperEnd::fixed ? "fixed" : "released");
      const OnePile pile(p.bx, p.by, length);
      const ElementPair k = element_pair(pile, s, member, upper);
      const ChordRotations g = chord_rotation_gradients(pile_element_axes(pile.batter, 1, 0), length);
      Mat12 extra;
      if (upper == UpperEnd::fixed) {
        const Vec12 sum_a = g.a_plane_a + g.b_plane_a, sum_b = g.a_plane_b + g.b_plane_b;
        extra = e * member.i2 / length * sum_a * sum_a.transpose() + e * member.i1 / length * sum_b * sum_b.transpose();
      } else {
        extra = e * member.i2 / (5.0 * length) * g.a_plane_a * g.a_plane_a.transpose() +
                e * member.i1 / (5.0 * length) * g.a_plane_b * g.a_plane_b.transpose();
      }
      EXPECT_LE(largest(k.nonlinear - k.frame - extra), 1e-10 * largest(k.frame));
      // The term is not small: a quarter of the sway stiffness.
      EXPECT_GT(largest(extra), 1e-3 * largest(k.frame));
    }
  }
}

// An HP14x117 (d 14.21, bf 14.885, tf = tw = 0.805; Ix 1220 and Iy 443 in4,
// AISC Manual, HP shapes) with its web along local 2 (OR=2) on a vertical
// pile: bending in X (along e_b, local 2) works the strong axis, bending in Y
// the weak one, as the frame element's I2 = RINER3 and I1 = RINER2 do. Under
// a constant moment (end rotations -phi and +phi) the element stores
// E I (2 phi)^2 / L; its sixty strips, each at its centre, give I within 2 %.
TEST(ElasticPileElement, HPileWebAlongLocal2BendsItsStrongAxisInX) {
  const section::CurrentSection s =
      read_section({"K=3 L=60 M=1 C=0,0 S=0,0,50,0,0,0,29000,0 I=0", "OR=2", "D=14 U=117"});
  const double e = 29000.0, length = 40.0, phi = 1e-5;
  const OnePile pile(0.0, 0.0, length);
  std::array<double, 144> k{};
  std::array<PinnedHeadRows, 1> rows{};
  section::StrainExtremes ext;
  pile_element_matrix(k, pile.mesh(), 0, PileElementPlace::top, UpperEnd::fixed, s, 1.0, 1, ext, rows, nullptr,
                      nullptr);
  const Mat12 km = as_matrix(k);
  const struct {
    const char* what;
    int lower, upper;  // the rotation DOFs of the plane (pile order Z, X, Y)
    double inertia;
  } planes[] = {{"in X, about Y: strong axis", 5, 11, 1220.0}, {"in Y, about X: weak axis", 4, 10, 443.0}};
  for (const auto& p : planes) {
    SCOPED_TRACE(p.what);
    Vec12 u = Vec12::Zero();
    u(p.lower) = -phi;
    u(p.upper) = phi;
    const double closed = e * p.inertia * 4.0 * phi * phi / length;
    EXPECT_NEAR(u.dot(km * u), closed, 0.02 * closed);
  }
}

// The element's double-curvature term against the condensed frame chain: a
// free length of nsub sub-elements is 2 nsub halves of constant curvature m.
// Such a beam bends in double curvature with the stiffness of the cubic beam
// times m^2 / (m^2 - 1) and, released at the head, times 4 m^2 / (4 m^2 - 1)
// (the midpoint rule on the linear moment diagram), i.e. K - K_frame =
// 3 EI / (L (m^2 - 1)) g g^T, and 3 EI / (L (4 m^2 - 1)) g_a g_a^T released.
TEST(ElasticPileElement, ChainOfSubElementsConvergesToTheFrameElement) {
  const section::CurrentSection s = read_section(kElasticRectangle);
  const double e = 3600.0, b = 12.0, d = 24.0;
  const model::MemberValues member = element_axes_member(s, e, b, d);
  // Cap 100 above the ground: pile length 400, 10 nodes, regular elements 300/8.
  const std::array<double, 3> batter{0.0, 0.0, 300.0 / 8.0};
  const double free_length = 100.0;
  for (int nsub : {2, 5}) {
    for (int kfix : {1, 0}) {
      SCOPED_TRACE("nsub " + std::to_string(nsub) + (kfix ? " fixed" : " pinned"));
      const model::PileMesh mesh{.piles = 1, .nodes_per_pile = 10, .free_length_subelements = nsub, .kfix = kfix,
                                 .batter_table = batter, .free_height = 100.0, .pile_length = 400.0};
      FreeLengthChain chain;
      chain.mesh.nsub = nsub;
      chain.arrays = size_free_length_mesh(chain.mesh, kfix, 1, 1);
      std::array<double, 144> k{};
      std::array<PinnedHeadRows, 1> rows{};
      section::StrainExtremes ext;
      pile_element_stiffness(k, mesh, 0, 0, s, 1.0, 1, ext, rows, &chain, nullptr);
      const Mat12 nonlinear = as_matrix(k);
      std::array<double, recovery_rows * 12> sr{};
      model::PileMesh whole = mesh;
      whole.free_length_subelements = 0;
      frame_element_stiffness(k, 12, sr, whole, {0, PileElementPlace::top, kfix ? UpperEnd::fixed : UpperEnd::released},
                              member);
      const Mat12 frame = as_matrix(k);
      const ChordRotations g = chord_rotation_gradients(pile_element_axes(batter, 1, 0), free_length);
      const double m = 2.0 * nsub;
      Mat12 extra;
      if (kfix) {
        const Vec12 sum_a = g.a_plane_a + g.b_plane_a, sum_b = g.a_plane_b + g.b_plane_b;
        const double c = 3.0 / (free_length * (m * m - 1.0));
        extra = c * e * member.i2 * sum_a * sum_a.transpose() + c * e * member.i1 * sum_b * sum_b.transpose();
      } else {
        const double c = 3.0 / (free_length * (4.0 * m * m - 1.0));
        extra = c * e * member.i2 * g.a_plane_a * g.a_plane_a.transpose() +
                c * e * member.i1 * g.a_plane_b * g.a_plane_b.transpose();
      }
      EXPECT_LE(largest(nonlinear - frame - extra), 1e-10 * largest(frame));
    }
  }
}

// Every section at rest, vertical and battered: symmetric, and exactly six
// motions cost nothing (the rigid ones); released at the head, the head's two
// bending rotations about e_b and e_a join them.
TEST(PileElementStiffness, SymmetricWithExactlySixRigidBodyModes) {
  std::vector<NamedSection> sections = nonlinear_sections();
  sections.push_back({"elastic rectangle", kElasticRectangle});
  const double length = 36.0;
  for (const auto& named : sections) {
    const section::CurrentSection s = read_section(named.lines);
    for (const auto& batter : {std::array<double, 2>{0.0, 0.0}, std::array<double, 2>{3.0, -2.0}}) {
      for (UpperEnd upper : {UpperEnd::fixed, UpperEnd::released}) {
        SCOPED_TRACE(named.what);
        SCOPED_TRACE(batter[0] == 0.0 ? "vertical" : "battered");
        SCOPED_TRACE(upper == UpperEnd::fixed ? "fixed" : "released");
        const OnePile pile(batter[0], batter[1], length);
        std::array<double, 144> kv{};
        std::array<PinnedHeadRows, 1> rows{};
        section::StrainExtremes ext;
        pile_element_matrix(kv, pile.mesh(), 0, PileElementPlace::top, upper, s, 1.0, 1, ext, rows, nullptr, nullptr);
        const Mat12 k = as_matrix(kv);
        const double scale = largest(k);
        EXPECT_LE(largest(k - k.transpose()), 1e-13 * scale);

        const PileAxes axes = pile_element_axes(pile.batter, 1, 0);
        for (int mode = 0; mode < 6; ++mode) {
          Eigen::Vector3d t = Eigen::Vector3d::Zero(), theta = Eigen::Vector3d::Zero();
          (mode < 3 ? t : theta)(mode % 3) = 1.0;
          const Vec12 u = rigid_motion(axes, length, t, theta);
          EXPECT_LE((k * u).cwiseAbs().maxCoeff(), 1e-12 * scale * length) << "mode " << mode;
        }
        // Stiffness and length scale differ by orders between terms: count
        // the zero eigenvalues of the matrix scaled to unit diagonal.
        Eigen::VectorXd dscale = k.diagonal().cwiseAbs().cwiseMax(1e-300).cwiseSqrt().cwiseInverse();
        for (int i = 0; i < 12; ++i)
          if (k(i, i) == 0.0) dscale(i) = 1.0;
        const Mat12 ks = dscale.asDiagonal() * k * dscale.asDiagonal();
        Eigen::SelfAdjointEigenSolver<Mat12> eig(ks);
        const auto& ev = eig.eigenvalues();
        int zero = 0;
        for (int i = 0; i < 12; ++i) {
          EXPECT_GT(ev(i), -1e-10 * ev.maxCoeff());
          if (ev(i) < 1e-10 * ev.maxCoeff()) ++zero;
        }
        EXPECT_EQ(zero, upper == UpperEnd::fixed ? 6 : 8);
      }
    }
  }
}

// Local displacement states of an element of half length 30 (length 60): at
// rest, elastic (small, all compressed), cracked (concrete past its tension
// strength, steel elastic) and yielded, with different rotations at the two
// ends, sway in both planes and a twist.
struct State {
  const char* what;
  Vec12 u;
};
std::vector<State> states() {
  auto state = [](double scale) {
    Vec12 u;
    u << 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, -30.0e-5, 2.0e-3, -1.0e-3, 6.0e-3, 1.0e-4, -2.0e-4;
    u(4) = 3.0e-5;
    u(5) = -4.0e-5;
    return Vec12(u * scale);
  };
  return {{"elastic", state(0.05)}, {"cracked", state(4.0)}, {"yielded", state(40.0)}};
}

// The section stiffness is secant (K(u) u = F(u)), and so is the element's,
// in every state and with the partial-fixity factor on the upper end; its
// columns are not the derivatives of F past cracking. At rest (the elastic
// tangent) they are: there the columns equal central differences of F.
TEST(PileElementStiffness, SecantPastCrackingAndTangentAtRest) {
  const double h = 30.0;
  for (const auto& named : nonlinear_sections()) {
    const section::CurrentSection s = read_section(named.lines);
    for (double factor : {1.0, 0.4}) {
      for (const auto& st : states()) {
        SCOPED_TRACE(named.what);
        SCOPED_TRACE(st.what);
        SCOPED_TRACE(factor);
        section::StrainExtremes ext;
        const PileElementTangent t = element_tangent_stiffness(
            std::span<const double>(st.u.data(), 12), h, s, factor, ext);
        const Mat12 k = as_matrix(t.k);
        const Vec12 f = Eigen::Map<const Vec12>(t.end_forces.data());
        EXPECT_LE((k * st.u - f).cwiseAbs().maxCoeff(), 1e-10 * f.cwiseAbs().maxCoeff()) << f.transpose();
        EXPECT_LE(largest(k - k.transpose()), 1e-12 * largest(k));
      }
    }
    // At rest: central differences of the end forces with steps well inside
    // the first segment of every curve.
    section::StrainExtremes ext;
    const std::array<double, 12> zero{};
    const Mat12 k = as_matrix(element_tangent_stiffness(zero, h, s, 1.0, ext).k);
    for (int j = 0; j < 12; ++j) {
      // Rotations move fibres by up to 7 times as much as translations.
      const double step = j % 6 < 3 ? 1e-6 : 1e-8;
      std::array<double, 12> up{}, down{};
      up[static_cast<std::size_t>(j)] = step;
      down[static_cast<std::size_t>(j)] = -step;
      const PileElementTangent fu = element_tangent_stiffness(up, h, s, 1.0, ext);
      const PileElementTangent fd = element_tangent_stiffness(down, h, s, 1.0, ext);
      for (int i = 0; i < 12; ++i) {
        const double cd = (fu.end_forces[static_cast<std::size_t>(i)] - fd.end_forces[static_cast<std::size_t>(i)]) /
                          (2.0 * step);
        EXPECT_NEAR(cd, k(i, j), 1e-6 * largest(k)) << named.what << " column " << j << " row " << i;
      }
    }
  }
}

TEST(PinnedHead, RecoveredRotationsLeaveNoMomentAndAZeroDeterminantIsRefused) {
  const section::CurrentSection s = read_section(nonlinear_sections()[0].lines);
  section::StrainExtremes ext;
  const std::array<double, 12> zero{};
  const PileElementTangent t = element_tangent_stiffness(zero, 30.0, s, 1.0, ext);
  const PinnedHeadRows rows = pinned_head_rows(t.k);
  for (int j = 0; j < 12; ++j) {
    EXPECT_EQ(rows.row10[static_cast<std::size_t>(j)], t.k[at(10, j, 12)]);
    EXPECT_EQ(rows.row11[static_cast<std::size_t>(j)], t.k[at(11, j, 12)]);
  }
  std::array<double, 12> u = {1e-3, 2e-3, -1e-3, 1e-4, 3e-5, -2e-5, 0.0, 4e-3, 1e-3, 0.0, 9.0, 9.0};
  ASSERT_TRUE(recover_condensed_dofs(u, rows));
  for (const auto* row : {&rows.row10, &rows.row11}) {
    double moment = 0.0, scale = 0.0;
    for (std::size_t j = 0; j < 12; ++j) {
      moment += (*row)[j] * u[j];
      scale += std::abs((*row)[j] * u[j]);
    }
    EXPECT_LE(std::abs(moment), 1e-12 * scale);
  }

  PinnedHeadRows flat;  // no bending stiffness at the head
  flat.row10[0] = 5.0;
  std::array<double, 12> v = u;
  EXPECT_FALSE(recover_condensed_dofs(v, flat));
  EXPECT_EQ(v, u);
}

// Rows are kept per pile: two piles with different element lengths keep the
// rows of their own top element.
TEST(PinnedHead, RowsAreKeptPerPile) {
  const section::CurrentSection s = read_section(nonlinear_sections()[0].lines);
  const std::array<double, 6> batter = {0.0, 4.0, 0.0, 0.0, 48.0, 60.0};  // 2 piles, column by column
  const model::PileMesh mesh{.piles = 2, .nodes_per_pile = 8, .kfix = 0, .batter_table = batter};
  std::array<PinnedHeadRows, 2> rows{};
  std::array<double, 144> k{};
  section::StrainExtremes ext;
  for (int p = 0; p < 2; ++p) pile_element_stiffness(k, mesh, p, 0, s, 1.0, 1, ext, rows, nullptr, nullptr);
  const std::array<double, 12> zero{};
  for (int p = 0; p < 2; ++p) {
    SCOPED_TRACE(p);
    const double h = batter[static_cast<std::size_t>(4 + p)] / 2.0;
    const PinnedHeadRows own = pinned_head_rows(element_tangent_stiffness(zero, h, s, 1.0, ext).k);
    EXPECT_EQ(rows[static_cast<std::size_t>(p)].row10, own.row10);
    EXPECT_EQ(rows[static_cast<std::size_t>(p)].row11, own.row11);
  }
  EXPECT_NE(rows[0].row10[10], rows[1].row10[10]);
  // An element below the head leaves the rows alone.
  const auto before = rows;
  pile_element_stiffness(k, mesh, 1, 3, s, 1.0, 1, ext, rows, nullptr, nullptr);
  EXPECT_EQ(rows[1].row10, before[1].row10);
}

// The elastic element of linear runs: the top element spans the whole free
// length whatever the sub-element count, released for a pinned head.
TEST(ElementStiffnessWrapper, TopElementSpansTheWholeFreeLength) {
  const std::array<double, 3> batter{0.0, 0.0, 30.0};
  const model::MemberValues member{300.0, 200.0, 450.0, 70.0, 4000.0, 1600.0};
  for (int kfix : {1, 0}) {
    SCOPED_TRACE(kfix);
    const model::PileMesh mesh{.piles = 1, .nodes_per_pile = 10, .free_length_subelements = 5, .kfix = kfix,
                               .batter_table = batter, .free_height = 50.0, .pile_length = 290.0};
    std::array<double, 144> k{};
    std::array<double, recovery_rows * 12> s{};
    element_stiffness_wrapper(k, s, mesh, 0, 0, member);
    // Free length 290 - 8 x 30 = 50: EA / 50 axially.
    EXPECT_NEAR(k[at(6, 6, 12)], 4000.0 * 70.0 / 50.0, 1e-9);
    // Vertical pile: the head's rotation about Y takes bending only when fixed.
    if (kfix) {
      EXPECT_NEAR(k[at(11, 11, 12)], 4.0 * 4000.0 * 200.0 / 50.0, 1e-6);
    } else {
      EXPECT_EQ(k[at(11, 11, 12)], 0.0);
    }
    element_stiffness_wrapper(k, s, mesh, 0, 3, member);
    EXPECT_NEAR(k[at(6, 6, 12)], 4000.0 * 70.0 / 30.0, 1e-9);
    EXPECT_NEAR(k[at(11, 11, 12)], 4.0 * 4000.0 * 200.0 / 30.0, 1e-6);
  }
}

TEST(ElementResultants, RowOfTheResultTable) {
  // S(i, j) = 10 i + j + 1 and u(e) = e + 1 for equations 0..11 except the
  // lower node's axial DOF, which has no equation.
  std::array<double, recovery_rows * 12> s{};
  for (int j = 0; j < 12; ++j)
    for (int i = 0; i < recovery_rows; ++i) s[at(i, j, recovery_rows)] = 10.0 * i + j + 1;
  std::array<int, 12> lm{};
  for (int j = 0; j < 12; ++j) lm[static_cast<std::size_t>(j)] = j;
  lm[0] = no_equation;
  std::vector<double> u(12);
  for (int e = 0; e < 12; ++e) u[static_cast<std::size_t>(e)] = e + 1;
  std::array<double, 8> r{};
  for (int i = 0; i < 8; ++i)
    for (int j = 1; j < 12; ++j) r[static_cast<std::size_t>(i)] += (10.0 * i + j + 1) * (j + 1);
  const int ld = 3;
  std::vector<double> out(static_cast<std::size_t>(ld) * 12, -7.0);
  recover_element_resultants(1, lm, s, out, u, ld);
  const std::array<double, 12> want = {-r[0], -r[1], -r[2], -r[3], r[6], r[7], r[0], r[1], r[2], r[3], r[4], r[5]};
  for (int c = 0; c < 12; ++c) {
    EXPECT_EQ(out[at(1, c, ld)], want[static_cast<std::size_t>(c)]) << c;
    EXPECT_EQ(out[at(0, c, ld)], -7.0);
    EXPECT_EQ(out[at(2, c, ld)], -7.0);
  }
}

// The row of a real element, vertical or battered, fixed or released at its
// upper end, under end displacements of every kind: the two ends' forces are
// the element's K u turned to its local axes (the sign the nonlinear
// elements' end forces take), so the element is in equilibrium: axial force,
// shears and torque of the two ends cancel, and the end moments about e_b and
// e_a with the upper shears' lever arm L e1 x F cancel too.
TEST(ElementResultants, RowIsTheElementsKuAlongItsAxesAndInEquilibrium) {
  const model::MemberValues member{300.0, 200.0, 450.0, 70.0, 4000.0, 1600.0};
  const struct {
    const char* what;
    double bx, by;
    UpperEnd upper;
  } cases[] = {
      {"vertical, fixed", 0.0, 0.0, UpperEnd::fixed},
      {"vertical, released", 0.0, 0.0, UpperEnd::released},
      {"battered 3 in 12 along X, fixed", 3.0, 0.0, UpperEnd::fixed},
      {"battered along X and -Y, released", 2.0, -4.0, UpperEnd::released},
  };
  constexpr double length = 40.0;
  std::array<int, 12> lm{};
  for (int j = 0; j < 12; ++j) lm[static_cast<std::size_t>(j)] = j;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<double> batter = {c.bx, c.by, length};
    const PileAxes axes = pile_element_axes(batter, 1, 0);
    std::array<double, 144> k{};
    std::array<double, recovery_rows * 12> s{};
    frame_element_matrices(k, 12, s, axes.r, length, member, c.upper);
    for (int kind = 0; kind < 12; ++kind) {
      // One displacement of each kind alone, the last kind with all of them.
      std::vector<double> u(12, 0.0);
      for (int e = 0; e < 12; ++e) u[static_cast<std::size_t>(e)] = kind == e ? 1.0e-3 * (e + 1) : 0.0;
      if (kind == 11) {
        for (int e = 0; e < 12; ++e) u[static_cast<std::size_t>(e)] = 1.0e-3 * ((e * 7) % 5 - 2.0);
      }
      std::array<double, 12> row{};
      recover_element_resultants(0, lm, s, row, u, 1);
      std::array<double, 12> ku{};
      for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j) ku[static_cast<std::size_t>(i)] += k[at(i, j, 12)] * u[static_cast<std::size_t>(j)];
      std::array<double, 12> local{};
      rotate_dof_vector(axes.r, ku, local);
      double scale = 0.0;
      for (double v : row) scale = std::max(scale, std::abs(v));
      const double tol = 1e-9 * (scale + 1.0);
      for (std::size_t i = 0; i < 12; ++i) EXPECT_NEAR(row[i], local[i], tol * length) << i;
      for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(row[i] + row[i + 6], 0.0, tol) << i;
      EXPECT_NEAR(row[4] + row[10] - length * row[8], 0.0, tol * length);
      EXPECT_NEAR(row[5] + row[11] + length * row[7], 0.0, tol * length);
    }
  }
}

TEST(MaxAbsByComponent, EachComponentToItsPrintedPlace) {
  EXPECT_EQ(max_abs_by_component({}).fz, 0.0);
  // Component d of the second node alone: which output takes it.
  const struct {
    int dof;
    double ComponentMaxima::*out;
  } cases[] = {{0, &ComponentMaxima::fz}, {1, &ComponentMaxima::fx}, {2, &ComponentMaxima::fy},
               {3, &ComponentMaxima::mz}, {4, &ComponentMaxima::mx}, {5, &ComponentMaxima::my}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dof);
    std::vector<double> v(12, 0.0);
    v[static_cast<std::size_t>(6 + c.dof)] = -3.5;
    const ComponentMaxima m = max_abs_by_component(v);
    for (auto out : {&ComponentMaxima::fz, &ComponentMaxima::fx, &ComponentMaxima::fy, &ComponentMaxima::mx,
                     &ComponentMaxima::my, &ComponentMaxima::mz})
      EXPECT_EQ(m.*out, out == c.out ? 3.5 : 0.0);
  }
  const std::vector<double> v = {1, -2, 3, -4, 5, -6, -7, 1, 0.5, 0, -9, 2};
  const ComponentMaxima m = max_abs_by_component(v);
  EXPECT_EQ(m.fz, 7.0);
  EXPECT_EQ(m.fx, 2.0);
  EXPECT_EQ(m.fy, 3.0);
  EXPECT_EQ(m.mz, 4.0);
  EXPECT_EQ(m.mx, 9.0);
  EXPECT_EQ(m.my, 6.0);
}

}  // namespace
}  // namespace zandor::fem
