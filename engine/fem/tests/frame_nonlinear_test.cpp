// Pier members of cross sections: the section lies in the member's axes as
// the elastic property set does, the records of a re-formation, and the
// grading of a tapered run of rectangles.
#include "zandor/fem/frame_nonlinear.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "zandor/fem/form_stiffness.h"
#include "zandor/fem/frame_members.h"
#include "zandor/fem/skyline.h"
#include "zandor/section/testing/section_reader_testing.h"
#include "zandor/section/tables.h"

namespace zandor::fem {
namespace {

// A rectangle b = 12 wide, d = 24 deep, E = 3600, its bars of the concrete's
// modulus: at rest its fibres give exactly E d^3 b / 12 about the section's
// local 2 and E b^3 d / 12 about its local 3.
section::CurrentSection read_rectangle(const std::string& modulus, const std::string& shape) {
  const std::string materials = "K=2 L=30 M=1 C=4," + modulus + " S=60,0,0,0," + modulus + ",0,0,0 I=4";
  return section::testing::read_pile_section(
      {materials.c_str(), shape.c_str(), "NG=1 HPI=0", "0.2 10 5 0 N=2 D=3"});
}

section::CurrentSection read_section(const char* modulus) { return read_rectangle(modulus, "W=12 D=24 N=2"); }

// u^T K u for a 12-term vector.
double energy(const std::array<double, 144>& k, const std::array<double, 12>& u) {
  double sum = 0.0;
  for (int i = 0; i < 12; ++i)
    for (int j = 0; j < 12; ++j) sum += u[static_cast<std::size_t>(i)] * k[static_cast<std::size_t>(i + 12 * j)] *
                                        u[static_cast<std::size_t>(j)];
  return sum;
}

// End rotations -phi about `axis` at I and +phi at J: a constant moment, under
// which both beam models store E I (2 phi)^2 / L.
std::array<double, 12> uniform_bending(const Rotation& r, int axis, double phi) {
  std::array<double, 12> u{};
  for (int c = 0; c < 3; ++c) {
    u[static_cast<std::size_t>(3 + c)] = -phi * rot(r, axis, c);
    u[static_cast<std::size_t>(9 + c)] = phi * rot(r, axis, c);
  }
  return u;
}

TEST(NonlinearPierMember, UncrackedRectangleBendsLikeItsPropertySetAboutEachLocalAxis) {
  const section::CurrentSection s = read_section("3600");
  const double e = 3600.0, b = 12.0, d = 24.0, length = 120.0;
  // Material option 1 with I3 = b^3 d / 12 and I2 = d^3 b / 12.
  const model::PropertySet set{b * d, s.torj, b * b * b * d / 12.0, d * d * d * b / 12.0, e, s.g};
  struct Case {
    const char* what;
    double xj, yj, zj;
  };
  const Case members[] = {{"column, up from its base", 0.0, 0.0, -length},
                          {"beam along X", length, 0.0, 0.0},
                          {"beam along Y", 0.0, length, 0.0},
                          {"inclined member", 0.6 * length, 0.0, -0.8 * length}};
  for (const Case& m : members) {
    SCOPED_TRACE(m.what);
    const MemberAxes axes = member_local_axes(0.0, 0.0, 0.0, m.xj, m.yj, m.zj);
    ASSERT_NEAR(axes.length, length, 1e-9);
    section::StrainExtremes extremes;
    const std::array<double, 12> zero{};
    const auto nonlinear = nonlinear_member_stiffness(axes.r, axes.length, zero, s, extremes);
    const auto linear = frame_member_matrices(axes.r, axes.length, set, ReleaseCode::fixed).k;
    const double phi = 1e-4;
    const struct {
      const char* what;
      int axis;
      double inertia;
    } planes[] = {{"about local 2", 1, d * d * d * b / 12.0}, {"about local 3", 2, b * b * b * d / 12.0}};
    for (const auto& p : planes) {
      SCOPED_TRACE(p.what);
      const auto u = uniform_bending(axes.r, p.axis, phi);
      const double closed = e * p.inertia * 4.0 * phi * phi / length;
      EXPECT_NEAR(energy(linear, u), closed, 1e-9 * closed);
      EXPECT_NEAR(energy(nonlinear, u), closed, 1e-9 * closed);
    }
    // A rigid rotation about each global axis through I stores nothing (the
    // section model's frame is right-handed).
    const double dx[3] = {m.xj, m.yj, m.zj};
    for (int a = 0; a < 3; ++a) {
      std::array<double, 12> u{};
      double w[3] = {0.0, 0.0, 0.0};
      w[a] = 1e-3;
      for (int c = 0; c < 3; ++c) {
        u[static_cast<std::size_t>(3 + c)] = w[c];
        u[static_cast<std::size_t>(9 + c)] = w[c];
      }
      u[6] = w[1] * dx[2] - w[2] * dx[1];
      u[7] = w[2] * dx[0] - w[0] * dx[2];
      u[8] = w[0] * dx[1] - w[1] * dx[0];
      EXPECT_NEAR(energy(nonlinear, u), 0.0, 1e-12 * e * b * d) << "axis " << a;
    }
    // Axial: E A / L under a stretch along e1.
    std::array<double, 12> stretch{};
    for (int c = 0; c < 3; ++c) stretch[static_cast<std::size_t>(6 + c)] = 1e-3 * rot(axes.r, 0, c);
    const double axial = e * b * d * 1e-6 / length;
    EXPECT_NEAR(energy(nonlinear, stretch), axial, 1e-9 * axial);
  }
}

TEST(NonlinearPierMember, EachCallLoadsItsFirstMembersSectionAgain) {
  // One column of set 2. Between two calls the section in its slot is
  // replaced by one twice as stiff: the second call's record must follow it.
  const std::vector<double> x{0.0, 0.0}, y{0.0, 0.0}, z{0.0, -120.0};
  const std::vector<model::NodeEquations> eq{{0, 1, 2, 3, 4, 5}, {6, 7, 8, 9, 10, 11}};
  const std::vector<model::FrameMember> members{{1, 2, 2}};
  const FrameNodes nodes{x, y, z, eq};
  const int nseg = 3;
  section::SectionTables tables;
  DiagnosticSink sink;
  std::vector<double> diagonal[2];
  const std::vector<double> v(12, 0.0);
  auto stb = SequentialFile::scratch();
  for (const char* modulus : {"3600", "7200"}) {
    section::store_section(tables, nseg + 1, read_section(modulus), sink);
    ASSERT_EQ(nonlinear_frame_stiffness(nodes, members, 2, tables, nseg, v, stb, 1, {}), 1);
    const std::vector<int> low(12, 0);
    SkylineStorage k(low);
    ElementFile files[] = {{stb, "STB", 1}};
    form_stiffness(files, k, {}, 1, sink);
    auto& out = diagonal[modulus[0] == '7' ? 1 : 0];
    for (int i = 0; i < 12; ++i) out.push_back(k.values()[static_cast<std::size_t>(k.diag()[static_cast<std::size_t>(i)])]);
  }
  for (int i = 0; i < 12; ++i) {
    EXPECT_NEAR(diagonal[1][static_cast<std::size_t>(i)], 2.0 * diagonal[0][static_cast<std::size_t>(i)],
                1e-9 * std::abs(diagonal[1][static_cast<std::size_t>(i)]) + 1e-12)
        << "equation " << i;
  }
}

TEST(NonlinearPierMember, TaperedRectanglesTakeTheirMidpointWidthAndDepth) {
  // Base 12 x 24, top 20 x 40. Four graded sets of equal steps: set j takes
  // t = (j - 0.5)/4 of the way. Three sets of a wall stem whose members are
  // unequal, at the given positions 0.15, 0.6 and 0.95. The bars move out
  // with the faces.
  struct Case {
    const char* what;
    int count;
    std::vector<double> positions;  // empty: equal steps
  };
  const Case cases[] = {{"equal steps", 4, {}}, {"given positions", 3, {0.15, 0.6, 0.95}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    section::SectionTables tables;
    DiagnosticSink sink;
    const int nseg = 1;
    section::store_section(tables, nseg + 1, read_section("3600"), sink);
    section::store_section(tables, nseg + c.count, read_rectangle("3600", "W=20 D=40 N=2"), sink);
    const section::CurrentSection base = section::load_section(tables, nseg + 1);
    grade_member_sections(tables, nseg, 2, c.count, sink, c.positions);
    for (int j = 1; j <= c.count; ++j) {
      SCOPED_TRACE(j);
      const double t = c.positions.empty() ? (j - 0.5) / c.count : c.positions[static_cast<std::size_t>(j - 1)];
      const double b = 12.0 + 8.0 * t, d = 24.0 + 16.0 * t;
      const section::CurrentSection s = section::load_section(tables, nseg + 1 + j - 1);
      ASSERT_NE(s.rectangular(), nullptr);
      EXPECT_NEAR(s.rectangular()->width, b, 1e-12);
      EXPECT_NEAR(s.rectangular()->depth, d, 1e-12);
      EXPECT_NEAR(s.area, b * d, 1e-9);
      EXPECT_NEAR(s.riner3, b * b * b * d / 12.0, 1e-9);
      EXPECT_NEAR(s.riner2, d * d * d * b / 12.0, 1e-9);
      EXPECT_NEAR(s.torj, section::rect_torsion_constant(d, b), 1e-9);
      // The group's first bar keeps its distance to the faces.
      EXPECT_NEAR(s.layout.groups.coord2[0], base.layout.groups.coord2[0] + 0.5 * (b - 12.0), 1e-12);
      EXPECT_NEAR(s.layout.groups.coord3[0], base.layout.groups.coord3[0] + 0.5 * (d - 24.0), 1e-12);
    }
  }
}

}  // namespace
}  // namespace zandor::fem
