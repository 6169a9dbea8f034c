#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "zandor/section/testing/input_testing.h"
#include "zandor/section/element_section.h"
#include "zandor/section/fibre_integration.h"
#include "zandor/section/integration_checks.h"

namespace zandor::section {
namespace {

using testing::expect_stop;
using Mode = SectionIntegrationMode;

constexpr double kHalfLength = 30.0;

// Reads one property group and returns the section it makes.
CurrentSection read_section(const std::vector<const char*>& lines) { return testing::read_group_section(lines); }

// Deformations of an element whose two ends share the strain plane p.
ElementDeformations uniform(const StrainPlane& p, double h = kHalfLength) {
  ElementDeformations d;
  d.e = 2.0 * h * p.eps0;
  d.r = {h * p.kappa2, h * p.kappa3, h * p.kappa2, h * p.kappa3, 0.0};
  return d;
}

// Section forces of end 1 and end 2 of `d`, by the element's section model.
struct TwoEnds {
  SectionForces first, second;
};
TwoEnds end_forces(const CurrentSection& s, const ElementDeformations& d, Mode mode,
                   FibreState& st) {
  const ElementEndForces f = section_end_forces(s, d, kHalfLength, mode, st);
  return {{f.a3, f.a2, f.n}, {f.b3, f.b2, f.n}};
}

// Section stiffness sums of a linear section, each E x a sum over the area:
// EA, E sum A x2, E sum A x3, E sum A x2^2 (about 3), E sum A x3^2 (about 2),
// E sum A x2 x3.
struct Stiffness {
  double ea = 0.0, eq2 = 0.0, eq3 = 0.0, ei33 = 0.0, ei22 = 0.0, ei23 = 0.0;
  void add_point(double e, double a, double x2, double x3) {
    ea += e * a;
    eq2 += e * a * x2;
    eq3 += e * a * x3;
    ei33 += e * a * x2 * x2;
    ei22 += e * a * x3 * x3;
    ei23 += e * a * x2 * x3;
  }
};

// N = EA eps0 - EQ2 kappa3 - EQ3 kappa2, M3 = -EQ2 eps0 + EI33 kappa3 + EI23 kappa2,
// M2 = -EQ3 eps0 + EI23 kappa3 + EI22 kappa2.
SectionForces linear_forces(const Stiffness& k, const StrainPlane& p) {
  return {-k.eq2 * p.eps0 + k.ei33 * p.kappa3 + k.ei23 * p.kappa2,
          -k.eq3 * p.eps0 + k.ei23 * p.kappa3 + k.ei22 * p.kappa2,
          k.ea * p.eps0 - k.eq2 * p.kappa3 - k.eq3 * p.kappa2};
}

void expect_forces(const SectionForces& got, const SectionForces& want, double tol) {
  EXPECT_NEAR(got.m3, want.m3, tol);
  EXPECT_NEAR(got.m2, want.m2, tol);
  EXPECT_NEAR(got.n, want.n, tol);
}

// An annulus from ri to ro on rings of equal thickness t: each ring lumps its
// area at its mid radius on 12 points 30 degrees apart (sum cos^2 = 6), so
// its inertia is A r^2 / 2, short of the ring's own pi (ro^4 - ri^4) / 4 by
// A t^2 / 8 exactly.
double ring_model_inertia(double ro, double ri, int rings) {
  const double t = (ro - ri) / rings;
  const double area = kPi * (ro * ro - ri * ri);
  return kPi * (std::pow(ro, 4) - std::pow(ri, 4)) / 4.0 - area * t * t / 8.0;
}

// The 60 strips of an H shape (web along local 2): per flange two layers of
// ten strips, the web in ten strips of two halves; each strip lumped at its
// centre. Sums of A x^2 over the strips.
struct HStrips {
  double area, along_web, across_web;
};
HStrips h_strip_sums(double d, double tw, double bf, double tf) {
  const double w = bf / 10.0, h = (d - 2.0 * tf) / 10.0, e = 0.5 * (d - tf), q = 0.25 * tf;
  const double sum_sq = 82.5;  // sum over s = 0 ... 9 of (s - 4.5)^2
  HStrips out;
  out.area = 2.0 * bf * tf + (d - 2.0 * tf) * tw;
  out.along_web = bf * tf * ((e + q) * (e + q) + (e - q) * (e - q)) + tw * h * h * h * sum_sq;
  out.across_web = 4.0 * (0.5 * tf) * w * w * w * sum_sq + 20.0 * (0.5 * h * tw) * tw * tw / 16.0;
  return out;
}

// Linear materials: concrete E = 3600 over +-0.01, steel E = 29000.
const char* kLinearConcreteCurve[] = {"NC=2,-36,36", "-0.01 0.01"};

TEST(FibreIntegration, LinearSectionsGiveEAandEI) {
  const double ec = 3600.0, es = 29000.0;
  struct Case {
    const char* what;
    std::vector<const char*> lines;
    Stiffness expected;
    // What the integration promises: exact, up to the ring and tube angles,
    // which take pi as 3.1415926535.
    double relative;
  };
  std::vector<Case> cases;
  {
    Stiffness k;
    k.ea = ec * kPi * 144.0;
    k.ei33 = k.ei22 = ec * ring_model_inertia(12.0, 0.0, 5);
    // The ring model of a solid circle is 2 percent short of pi R^4 / 4.
    EXPECT_NEAR(k.ei33 / (ec * kPi * std::pow(12.0, 4) / 4.0), 0.98, 1e-12);
    cases.push_back({"solid circle D=24",
                     {"K=1 L=30 M=2 S=0,0,0,0 I=0", kLinearConcreteCurve[0],
                      kLinearConcreteCurve[1], "NL=0 D=24 C=0 T=1"},
                     k,
                     1e-9});
  }
  {
    Stiffness k;
    k.ea = ec * kPi * (144.0 - 16.0);
    k.ei33 = k.ei22 = ec * ring_model_inertia(12.0, 4.0, 5);
    cases.push_back({"circle D=24 with a void of 8",
                     {"K=1 L=30 M=2 S=0,0,0,0 I=0", kLinearConcreteCurve[0],
                      kLinearConcreteCurve[1], "NL=0 D=24 V=8 C=0 T=1"},
                     k,
                     1e-9});
  }
  {
    // 24 fibres of A/24 on the mid-thickness circle: E A r^2 / 2.
    const double a = kPi * 0.5 * 23.5, r = 11.75;
    Stiffness k;
    k.ea = es * a;
    k.ei33 = k.ei22 = es * a * r * r / 2.0;
    cases.push_back({"steel tube D=24 t=0.5",
                     {"K=1 L=30 M=1 C=0,0 S=0,0,0,36,0,0,0,29000 I=0", "NL=0 D=24 TH=0.5 C=0 T=1"},
                     k,
                     1e-9});
  }
  for (int order : {2, 9}) {
    // Gauss rules of order 2 and more integrate the linear stress exactly.
    Stiffness k;
    k.add_point(ec, 12.0 * 24.0, 0.0, 0.0);
    k.ei33 += ec * 24.0 * std::pow(12.0, 3) / 12.0;
    k.ei22 += ec * 12.0 * std::pow(24.0, 3) / 12.0;
    // Two bars of 0.2 at (+-5, 10), each less the concrete it displaces.
    k.add_point(es - ec, 0.2, 5.0, 10.0);
    k.add_point(es - ec, 0.2, -5.0, 10.0);
    const bool two = order == 2;
    cases.push_back({two ? "rectangle 12 x 24, Gauss order 2" : "rectangle 12 x 24, Gauss order 9",
                     {two ? "K=2 L=30 M=2 S=1,0,0,0 I=2" : "K=2 L=30 M=2 S=1,0,0,0 I=0",
                      kLinearConcreteCurve[0], kLinearConcreteCurve[1], "S1=2,-290,290",
                      "-0.01 0.01 Y=0.01", "W=12 D=24 N=2", "NG=1 HPI=0", "0.2 10 5 0 N=2 D=3"},
                     k,
                     1e-12});
  }
  {
    // The void of 6 comes off on five rings of 0.6.
    Stiffness k;
    k.add_point(ec, 12.0 * 24.0 - kPi * 9.0, 0.0, 0.0);
    k.ei33 += ec * (24.0 * std::pow(12.0, 3) / 12.0 - ring_model_inertia(3.0, 0.0, 5));
    k.ei22 += ec * (12.0 * std::pow(24.0, 3) / 12.0 - ring_model_inertia(3.0, 0.0, 5));
    k.add_point(es - ec, 0.2, 5.0, 10.0);
    k.add_point(es - ec, 0.2, -5.0, 10.0);
    cases.push_back({"rectangle 12 x 24 with a void of 6",
                     {"K=2 L=30 M=2 S=1,0,0,0 I=4", kLinearConcreteCurve[0],
                      kLinearConcreteCurve[1], "S1=2,-290,290", "-0.01 0.01 Y=0.01",
                      "W=12 D=24 V=6 N=2", "NG=1 HPI=0", "0.2 10 5 0 N=2 D=3"},
                     k,
                     1e-9});
  }
  for (const char* orientation : {"OR=2", "OR=3"}) {
    const HStrips hs = h_strip_sums(14.0, 0.6, 14.5, 0.8);
    const bool web2 = orientation[3] == '2';
    Stiffness k;
    k.ea = es * hs.area;
    k.ei33 = es * (web2 ? hs.along_web : hs.across_web);
    k.ei22 = es * (web2 ? hs.across_web : hs.along_web);
    cases.push_back({web2 ? "H-pile, web along local 2" : "H-pile, web along local 3",
                     {"K=3 L=60 M=1 C=0,0 S=0,0,50,0,0,0,29000,0 I=0", orientation,
                      "D=14 W=0.6 B=14.5 F=0.8"},
                     k,
                     1e-12});
  }

  // Strains stay within the linear range of every curve (steel yields at
  // 0.0012 in the tube).
  const StrainPlane planes[] = {
      {1e-5, 0.0, 0.0}, {0.0, 1e-6, 0.0}, {0.0, 0.0, 1e-6}, {-2e-5, 3e-6, -4e-6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const CurrentSection s = read_section(c.lines);
    const bool concrete = s.materials.curves.count[mat::concrete] >= 2;
    FibreSecantModuli secants;
    StrainExtremes extremes;
    FibreState st{secants, extremes};
    for (const auto& p : planes) {
      const SectionForces want = linear_forces(c.expected, p);
      const double tol = c.relative * (std::abs(want.n) + std::abs(want.m3) + std::abs(want.m2));
      // The secant mode reads what the current state stored; the ultimate
      // mode of a section without concrete yields every fibre.
      std::vector<Mode> modes{Mode::current_state, Mode::secant};
      if (concrete) modes.push_back(Mode::ultimate);
      for (Mode mode : modes) {
        SCOPED_TRACE(static_cast<int>(mode));
        const TwoEnds got = end_forces(s, uniform(p), mode, st);
        expect_forces(got.first, want, tol);
        expect_forces(got.second, want, tol);
      }
    }
  }
}

// The stiffness of the fibres about each local axis is E times the inertia
// the frame element takes for that axis: RINER3 for bending about local 3
// (curvature kappa3, moment M3), RINER2 about local 2.
TEST(AxesConvention, FibreStiffnessMatchesFrameInertia) {
  struct Case {
    const char* what;
    std::vector<const char*> lines;
    double relative;
  };
  const Case cases[] = {
      // Bars with the concrete's modulus add nothing to the gross section.
      {"rectangle 12 wide, 24 deep",
       {"K=2 L=30 M=1 C=4,3600 S=60,0,0,0,3600,0,0,0 I=4", "W=12 D=24 N=2", "NG=1 HPI=0",
        "0.2 10 5 0 N=2 D=3"},
       1e-12},
      // The strips lump the shape's table properties: within 3 percent.
      {"H-pile HP14x117, web along local 2",
       {"K=3 L=60 M=1 C=0,0 S=0,0,50,0,0,0,29000,0 I=0", "OR=2", "D=14 U=117"},
       0.03},
      {"H-pile HP14x117, web along local 3",
       {"K=3 L=60 M=1 C=0,0 S=0,0,50,0,0,0,29000,0 I=0", "OR=3", "D=14 U=117"},
       0.03},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const CurrentSection s = read_section(c.lines);
    ASSERT_NE(s.riner2, s.riner3);
    FibreSecantModuli secants;
    StrainExtremes extremes;
    FibreState st{secants, extremes};
    const double kappa = 1e-6;
    auto integrate = s.rectangular() ? integrate_rect_section : integrate_fibre_section;
    const SectionForces about3 =
        integrate(s, {0.0, 0.0, kappa}, Mode::current_state, ElementEnd::first, st);
    const SectionForces about2 =
        integrate(s, {0.0, kappa, 0.0}, Mode::current_state, ElementEnd::first, st);
    // The frame element bends with I2 about local 3 and I1 about local 2.
    const model::MemberValues frame = member_values_of(s);
    EXPECT_NEAR(about3.m3 / (kappa * frame.e * frame.i2), 1.0, c.relative);
    EXPECT_NEAR(about2.m2 / (kappa * frame.e * frame.i1), 1.0, c.relative);
  }
}

// Nonlinear sections of every kind the element meets.
struct NamedSection {
  const char* what;
  std::vector<const char*> lines;
};
const std::vector<NamedSection>& nonlinear_sections() {
  static const std::vector<NamedSection> sections{
      {"reinforced circle D=24, 12 bars of 0.79",
       {"K=1 L=30 M=1 C=4,3600 S=60,0,0,0,29000,0,0,0 I=0", "NL=1 D=24 C=0 T=1",
        "0 12 D=18 A=0.79"}},
      {"spirally confined circle",
       {"K=1 L=30 M=1 C=4,3600 S=60,0,0,0,29000,0,0,0 I=0", "NL=1 D=24 C=1 T=1",
        "0 12 D=18 A=0.79", "Y=60 S=3 D=0.5"}},
      {"prestressed square pile 14 in, 8 strands",
       {"K=2 L=30 M=1 C=6,4700 S=0,270,0,0,0,28500,0,0 I=0", "W=14 N=1 P=175"}},
      {"reinforced rectangle 12 x 24 with a void of 6",
       {"K=2 L=30 M=1 C=4,3600 S=60,0,0,0,29000,0,0,0 I=6", "W=12 D=24 V=6 N=2", "NG=2 HPI=0",
        "0.79 10 4 0 N=3 D=3", "0.79 -10 4 0 N=3 D=3"}},
      {"steel H-pile HP14x117", {"K=3 L=60 M=1 C=0,0 S=0,0,50,0,0,0,29000,0 I=0", "OR=2",
                                 "D=14 U=117"}},
  };
  return sections;
}

CurrentSection read_named(const NamedSection& n) {
  return read_section(n.lines);
}

// States of an element of half length 30: elastic, cracked (concrete past its
// tension strength, steel elastic) and yielded (bars or flanges past yield),
// with different curvatures at the two ends and a twist.
struct State {
  const char* what;
  ElementDeformations d;
};
std::vector<State> states() {
  const double h = kHalfLength;
  auto def = [h](double eps0, double k2a, double k3a, double k2b, double k3b) {
    ElementDeformations d;
    d.e = 2.0 * h * eps0;
    d.r = {h * k2a, h * k3a, h * k2b, h * k3b, 1e-4};
    return d;
  };
  // Elastic: all concrete in compression, away from the kink at zero strain
  // of curves without tension, and on the segment of its prestressed state.
  return {{"elastic", def(-3e-5, 1e-7, 2e-6, -1e-7, -1.5e-6)},
          {"cracked", def(0.0, 4e-6, 2e-5, -3e-6, -1.8e-5)},
          {"yielded", def(-1e-4, 3e-5, 3e-4, -2e-5, -2.5e-4)}};
}

std::array<double, 6> as_array(const ElementEndForces& f) {
  return {f.a3, f.a2, f.b3, f.b2, f.t, f.n};
}
std::array<double, 6> as_array(const ElementDeformations& d) {
  return {d.e, d.r[0], d.r[1], d.r[2], d.r[3], d.r[4]};
}

// The secant mode is the stiffness of the direct iteration K(u) u = F: at
// the current deformations it must give back the current-state end forces,
// in every state, with partial fixity too.
// A user concrete curve whose last point lies at strain 0 or before carries
// nothing past that point: it takes no tension. One with a tension branch
// carries that branch (checked within it). Under a uniform strain every
// concrete sample has the same stress, so N = Ag sigma_c + As (sigma_s -
// sigma_c) by hand (the bars displace their concrete); the stresses are read
// off each curve's points (f'c 4 ksi, peak -3.4 at -0.002), the bars'
// elastic-perfectly plastic at 60 ksi, E 29000. The secant state stored by
// the current state gives the same forces.
TEST(FibreIntegration, ConcreteCarriesNothingPastItsCurvesLastPoint) {
  struct Shape {
    const char* what;
    const char* stresses;
    const char* strains;
    // The concrete's stress at the strains of kStrains below (NaN: past a
    // tension branch's last point, not checked).
    std::array<double, 5> sigma;
  };
  constexpr std::array<double, 5> kStrains{-0.0004, 0.00005, 0.0005, 0.003, 0.02};
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  const Shape shapes[] = {
      {"ending at (0, 0)", "NC=4,-2.89,-3.4,-2.0,0", "-0.0038 -0.002 -0.0008 0", {-1.0, 0.0, 0.0, 0.0, 0.0}},
      {"ending at (-0.0008, -2.0)", "NC=3,-2.89,-3.4,-2.0", "-0.0038 -0.002 -0.0008",
       {0.0, 0.0, 0.0, 0.0, 0.0}},
      // 0.45 at 0.000125, falling to 0 at 0.002: 0.36 at 0.0005.
      {"with a tension branch to (0.002, 0)", "NC=6,-2.89,-3.4,-2.0,0,0.45,0",
       "-0.0038 -0.002 -0.0008 0 0.000125 0.002", {-1.0, 0.18, 0.36, kNaN, kNaN}},
      {"with one tension point (0.000125, 0.45)", "NC=5,-2.89,-3.4,-2.0,0,0.45",
       "-0.0038 -0.002 -0.0008 0 0.000125", {-1.0, 0.18, kNaN, kNaN, kNaN}},
  };
  const double bars = 8 * 0.79;
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.what);
    const CurrentSection round = read_section({"K=1 L=30 M=2 S=1,0,0,0 I=0", shape.stresses, shape.strains,
                                               "S1=4,-60,-60,60,60", "-0.1 -0.002 0.002 0.1 Y=0.002",
                                               "NL=1 D=24 C=0 T=2", "0 8 D=17 A=0.79"});
    const CurrentSection rect = read_section({"K=2 L=30 M=2 S=1,0,0,0 I=4", shape.stresses, shape.strains,
                                              "S1=4,-60,-60,60,60", "-0.1 -0.002 0.002 0.1 Y=0.002",
                                              "W=16 D=24 N=2", "NG=2 HPI=0", "0.79 9.5 5.5 0 N=4 D=3",
                                              "0.79 9.5 -5.5 0 N=4 D=3"});
    for (std::size_t i = 0; i < kStrains.size(); ++i) {
      const double eps = kStrains[i];
      if (std::isnan(shape.sigma[i])) continue;
      SCOPED_TRACE(eps);
      const double sigma_s = std::clamp(30000.0 * eps, -60.0, 60.0);
      for (const auto* s : {&round, &rect}) {
        const double gross = s == &round ? kPi * 144.0 : 16.0 * 24.0;
        const double want = gross * shape.sigma[i] + bars * (sigma_s - shape.sigma[i]);
        FibreSecantModuli secants;
        StrainExtremes extremes;
        FibreState st{secants, extremes};
        for (Mode mode : {Mode::current_state, Mode::secant}) {
          const TwoEnds got = end_forces(*s, uniform({eps, 0.0, 0.0}), mode, st);
          EXPECT_NEAR(got.first.n, want, 1.0E-9 * gross * 3.4) << (s == &round ? "round" : "rectangle");
        }
      }
    }
  }
}

TEST(ElementSection, SecantStiffnessReproducesTheCurrentState) {
  for (const auto& named : nonlinear_sections()) {
    SCOPED_TRACE(named.what);
    const CurrentSection s = read_named(named);
    for (const auto& state : states()) {
      SCOPED_TRACE(state.what);
      for (double factor : {1.0, 0.6}) {
        StrainExtremes extremes;
        const ElementSectionStiffness k =
            element_tangent_stiffness(s, state.d, kHalfLength, factor, extremes);
        if (named.lines == nonlinear_sections()[0].lines) {
          // The states do what they are named for.
          if (std::string(state.what) == "cracked") {
            EXPECT_GT(extremes.concrete_max, 0.000131578);  // tension strength / Ec
          }
          if (std::string(state.what) == "yielded") {
            EXPECT_GT(extremes.steel_max[0], 60.0 / 29000.0);
          }
        }
        const auto want = as_array(k.forces);
        const auto d = as_array(state.d);
        double scale = 0.0;
        for (double v : want) scale = std::max(scale, std::abs(v));
        ASSERT_GT(scale, 0.0);
        for (std::size_t i = 0; i < 6; ++i) {
          double got = 0.0;
          for (std::size_t j = 0; j < 6; ++j) got += as_array(k.columns[j])[i] * d[j];
          EXPECT_NEAR(got, want[i], 1e-9 * scale) << "output " << i;
        }
      }
    }
  }
}

// In the elastic state (every fibre on the segment of its prestressed state)
// the secant columns are the tangent: central differences of the
// current-state end forces.
TEST(ElementSection, ElasticSecantColumnsAreCentralDifferences) {
  for (const auto& named : nonlinear_sections()) {
    SCOPED_TRACE(named.what);
    const CurrentSection s = read_named(named);
    const ElementDeformations d = states()[0].d;
    StrainExtremes extremes;
    const ElementSectionStiffness k = element_tangent_stiffness(s, d, kHalfLength, 1.0, extremes);
    FibreSecantModuli secants;
    FibreState st{secants, extremes};
    auto forces = [&](const ElementDeformations& x) {
      return as_array(section_end_forces(s, x, kHalfLength, Mode::current_state, st));
    };
    const auto base = as_array(d);
    for (std::size_t j = 0; j < 6; ++j) {
      SCOPED_TRACE(j);
      // A step well inside the linear segments.
      const double step = 1e-6;
      ElementDeformations plus = d, minus = d;
      auto set = [&](ElementDeformations& x, double v) {
        if (j == 0) x.e = v; else x.r[j - 1] = v;
      };
      set(plus, base[j] + step);
      set(minus, base[j] - step);
      const auto fp = forces(plus), fm = forces(minus);
      const auto col = as_array(k.columns[j]);
      double scale = 0.0;
      for (double v : col) scale = std::max(scale, std::abs(v));
      for (std::size_t i = 0; i < 6; ++i)
        EXPECT_NEAR((fp[i] - fm[i]) / (2.0 * step), col[i], 1e-6 * scale) << "output " << i;
    }
  }
}

// A confined circle under a small compression and bending: its axial and
// bending stiffness are those the initial slopes of its two concrete curves
// give over the gross section, the core inside the effective core diameter
// X = sqrt(4 ke (pi ds^2/4 - As) / pi) and the plain concrete between it (or
// the void, where that is wider) and the face, with the bars adding
// Es - Ecore (they displace core concrete), for spirals and hoops from a
// tight pitch to one that confines nothing (ke = 0 at s' >= 2 ds).
TEST(FibreIntegration, ConfinedCircleSmallStrainStiffnessIsTheGrossSections) {
  struct Case {
    const char* what;
    bool spiral;
    double ratio;  // s' / (2 ds)
    double void_diameter;
  };
  const Case cases[] = {
      {"spiral, 3 in pitch", true, 2.5 / 56.0, 0.0}, {"spiral 0.5", true, 0.5, 0.0},
      {"spiral 0.9", true, 0.9, 0.0},                {"spiral 0.99", true, 0.99, 0.0},
      {"spiral 1 (ke 0)", true, 1.0, 0.0},           {"spiral 1.5 (ke 0)", true, 1.5, 0.0},
      {"hoops, 3 in pitch", false, 2.5 / 56.0, 0.0}, {"hoops 0.5", false, 0.5, 0.0},
      {"hoops 0.99", false, 0.99, 0.0},              {"hoops 1.5 (ke 0)", false, 1.5, 0.0},
      {"void 10 inside the core", false, 0.5, 10.0}, {"void 24 wider than the core", true, 0.9, 24.0},
  };
  const double d = 36.0, ds = 28.0, bar_count = 12.0, as = 12.0, db = 0.5, es = 29000.0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const double pitch = db + c.ratio * 2.0 * ds;
    const std::string geometry = "NL=1 D=36 V=" + std::to_string(c.void_diameter) + " TH=0 HPI=0 C=1 T=" +
                                 (c.spiral ? "1" : "2");
    const std::string confinement = "Y=60 S=" + std::to_string(pitch) + " D=0.5";
    const CurrentSection s = read_section({"K=1 L=240 M=1 C=5,4000 S=60,0,0,0,29000,0,0,0 I=0", geometry.c_str(),
                                           "0 12 D=28 A=1", confinement.c_str()});
    // ke and X by hand (Mander, Priestley and Park 1988: the arching between
    // turns once for a spiral, twice for hoops), at most reaching the axis.
    const double rho_cc = 4.0 * as / (kPi * ds * ds);
    const double q = std::max(0.0, 1.0 - (std::stod(std::to_string(pitch)) - db) / (2.0 * ds));
    const double ke = (c.spiral ? q : q * q) / (1.0 - rho_cc);
    const double x = std::sqrt(4.0 * ke * (kPi * ds * ds / 4.0 - as) / kPi);
    EXPECT_NEAR(s.materials.confined.diameter, x, 1e-9 * d);
    // Initial slopes: the first compressive point of each curve (mirrored
    // tables, the origin at point 14 of 15).
    const auto& cv = s.materials.curves;
    ASSERT_EQ(cv.count[mat::concrete], 15);
    ASSERT_EQ(cv.strain[mat::concrete][13], 0.0);
    ASSERT_EQ(cv.strain[mat::core][13], 0.0);
    const double e_cover = cv.stress[mat::concrete][12] / cv.strain[mat::concrete][12];
    const double e_core = cv.stress[mat::core][12] / cv.strain[mat::core][12];
    const double eps0 = -5e-5;  // inside both first segments
    ASSERT_LT(-eps0, -cv.strain[mat::core][12] / 2.0);
    ASSERT_LT(-eps0, -cv.strain[mat::concrete][12] / 2.0);
    auto a = [](double o, double i) { return kPi / 4.0 * (o * o - i * i); };
    auto i4 = [](double o, double i) { return kPi / 64.0 * (std::pow(o, 4) - std::pow(i, 4)); };
    const double v = c.void_diameter, edge = std::max(x, v);
    const double ea = e_cover * a(d, edge) + e_core * a(edge, v) + (es - e_core) * as;
    // Twelve bars 30 degrees apart on the 28 in circle: sum x3^2 = 12 r^2 / 2.
    const double ei = e_cover * i4(d, edge) + e_core * i4(edge, v) + (es - e_core) * bar_count * 0.5 * 14.0 * 14.0;

    FibreSecantModuli secants;
    StrainExtremes extremes;
    FibreState st{secants, extremes};
    auto at = [&](double e0, double k2) {
      return integrate_fibre_section(s, {e0, k2, 0.0}, Mode::current_state, ElementEnd::first, st);
    };
    const double dk = 1e-7, de = 1e-6;
    EXPECT_NEAR((at(eps0, dk).m2 - at(eps0, -dk).m2) / (2.0 * dk), ei, 1e-8 * ei);
    EXPECT_NEAR((at(eps0 + de, 0.0).n - at(eps0 - de, 0.0).n) / (2.0 * de), ea, 1e-8 * ea);
  }
}

// The 36 in column's section, bent well past the cover's peak (1.5 per
// mille at the axis, 5 per mille more at the face), as the pitch of its
// spiral or hoops passes in steps of 0.01 in each pitch where the effective
// core's edge reaches a fifth of the thickness more: the moment follows the
// confined area smoothly, where moving whole rings between the core and the
// cover moved it by 1 to 9 per cent at once. The smooth trend over 0.01 in
// is under 1E-4 of the moment (the whole range of pitches moves it by a
// few tens of per cent); a step is a change of more than 1E-3.
TEST(FibreIntegration, ConfinedCircleMomentMovesWithThePitchWithoutAStep) {
  struct Sweep {
    bool spiral;
    double pitch;  // a pitch where the core's share of the rings was a half past a whole number
  };
  const Sweep sweeps[] = {{true, 11.14}, {true, 33.36}, {true, 48.17}, {true, 56.5},
                          {false, 6.10}, {false, 20.5}, {false, 34.9}, {false, 56.5}};
  for (const Sweep& w : sweeps) {
    SCOPED_TRACE(std::string(w.spiral ? "spiral near " : "hoops near ") + std::to_string(w.pitch));
    double before = 0.0;
    for (int k = -10; k <= 10; ++k) {
      const std::string pitch = std::to_string(w.pitch + 0.01 * k);
      const std::string geometry = std::string("NL=1 D=36 V=0 TH=0 HPI=0 C=1 T=") + (w.spiral ? "1" : "2");
      const std::string confinement = "Y=60 S=" + pitch + " D=0.5";
      const CurrentSection s = read_section({"K=1 L=240 M=1 C=5,4000 S=60,0,0,0,29000,0,0,0 I=0", geometry.c_str(),
                                             "0 12 D=28 A=1", confinement.c_str()});
      FibreSecantModuli secants;
      StrainExtremes extremes;
      FibreState st{secants, extremes};
      const double m =
          integrate_fibre_section(s, {-0.0015, 0.005 / 18.0, 0.0}, Mode::current_state, ElementEnd::first, st).m2;
      ASSERT_TRUE(std::isfinite(m));
      if (k > -10) {
        EXPECT_LE(std::abs(m - before), 1e-3 * std::abs(m)) << "pitch " << pitch;
      }
      before = m;
    }
  }
}

// Bending about local 3 alone leaves no moment about local 2 in a section
// symmetric about both axes, whatever the state of its fibres.
TEST(FibreIntegration, SymmetricSectionsGiveNoCrossMoment) {
  for (const auto& named : nonlinear_sections()) {
    SCOPED_TRACE(named.what);
    const CurrentSection s = read_named(named);
    FibreSecantModuli secants;
    StrainExtremes extremes;
    FibreState st{secants, extremes};
    for (double kappa3 : {2e-6, 2e-5, 3e-4}) {
      for (Mode mode : {Mode::current_state, Mode::secant, Mode::ultimate}) {
        const TwoEnds f = end_forces(s, uniform({-5e-5, 0.0, kappa3}), mode, st);
        EXPECT_GT(std::abs(f.first.m3), 0.0);
        EXPECT_NEAR(f.first.m2, 0.0, 1e-10 * std::abs(f.first.m3))
            << "kappa3 " << kappa3 << " mode " << static_cast<int>(mode);
      }
    }
  }
}

// Mode 3 takes every fibre of a section without concrete to its full yield:
// the tube carries +-A fy, and under curvature the plastic moment of 24
// lumped fibres, fy (A/24) r sum|cos| with sum|cos| = 2 cot(pi/24).
TEST(FibreIntegration, UltimateModeYieldsASteelTube) {
  const CurrentSection s = read_section(
      {"K=1 L=30 M=1 C=0,0 S=0,0,0,36,0,0,0,29000 I=0", "NL=0 D=24 TH=0.5 C=0 T=1"});
  const double area = kPi * 0.5 * 23.5, fy = 36.0, r = 11.75;
  FibreSecantModuli secants;
  StrainExtremes extremes;
  FibreState st{secants, extremes};
  // An unstrained fibre counts as in tension.
  for (double eps0 : {0.0, 1e-6, 0.002, -1e-6, -0.002}) {
    SCOPED_TRACE(eps0);
    const SectionForces f =
        integrate_fibre_section(s, {eps0, 0.0, 0.0}, Mode::ultimate, ElementEnd::first, st);
    EXPECT_NEAR(f.n, (eps0 >= 0.0 ? 1.0 : -1.0) * area * fy, 1e-9 * area * fy);
    EXPECT_NEAR(f.m3, 0.0, 1e-9 * area * fy * r);
  }
  const SectionForces f =
      integrate_fibre_section(s, {1e-9, 0.0, 1e-4}, Mode::ultimate, ElementEnd::first, st);
  const double sum_cos = 2.0 / std::tan(std::numbers::pi / 24.0);
  EXPECT_NEAR(f.m3, fy * area / 24.0 * r * sum_cos, 1e-8 * fy * area * r);
  // The ultimate mode records nothing.
  EXPECT_EQ(extremes.steel_max[3], -100.0);
}

// Every fibre is measured from its prestressed state: an undeformed pile
// carries its prestress (strands in tension, concrete in compression) with
// no net force on the section.
TEST(FibreIntegration, PrestressedPileAtRestCarriesNoNetForce) {
  struct Case {
    const char* what;
    std::vector<const char*> lines;
    double prestress_force;  // strands x area x prestress
  };
  const Case cases[] = {
      {"square pile 14 in, 8 strands of 0.167 at 175",
       {"K=2 L=30 M=1 C=6,4700 S=0,270,0,0,0,28500,0,0 I=0", "W=14 N=1 P=175"},
       8 * 0.167 * 175.0},
      {"circle D=24, 12 strands of 0.153 at 170",
       {"K=1 L=30 M=1 C=6,4700 S=0,270,0,0,0,28500,0,0 I=0", "NL=1 D=24 C=0 T=1",
        "170 12 D=18 A=0.153"},
       12 * 0.153 * 170.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const CurrentSection s = read_section(c.lines);
    ASSERT_LT(s.materials.concrete_prestress, 0.0);
    double strands = 0.0;
    for (int k = 1; k <= s.layout.ns; ++k)
      strands += s.layout.fibres.prestress[k] * s.layout.fibres.dim2[k] * s.layout.fibres.dim3[k];
    EXPECT_NEAR(strands, c.prestress_force, 1e-9 * c.prestress_force);
    StrainExtremes extremes;
    FibreSecantModuli secants;
    FibreState st{secants, extremes};
    const TwoEnds f = end_forces(s, ElementDeformations{}, Mode::current_state, st);
    for (const auto& end : {f.first, f.second}) {
      EXPECT_NEAR(end.n, 0.0, 1e-9 * c.prestress_force);
      EXPECT_NEAR(end.m3, 0.0, 1e-9 * c.prestress_force);
      EXPECT_NEAR(end.m2, 0.0, 1e-9 * c.prestress_force);
    }
    // The recorded strains are the prestrains themselves.
    EXPECT_EQ(extremes.concrete_min, s.materials.concrete_prestrain);
    EXPECT_EQ(extremes.concrete_max, s.materials.concrete_prestrain);
    EXPECT_EQ(extremes.steel_max[mat::prestressing - 1], s.layout.fibres.prestrain[1]);
  }
}

// The current state records total strains at the extreme sample points, the
// other modes record nothing.
TEST(FibreIntegration, StrainExtremesAreTotalStrains) {
  const CurrentSection s =
      read_section({"K=2 L=30 M=1 C=6,4700 S=0,270,0,0,0,28500,0,0 I=0", "W=14 N=1 P=175"});
  ASSERT_EQ(s.layout.concrete_gauss_points2, 9);
  const double kappa3 = 1e-4;
  const double xi9 = 0.9681602395076261;  // outer point of the 9-point rule
  const double strand_x2 = 7.0 - 3.5;     // strands at the cover from the faces
  FibreSecantModuli secants;
  StrainExtremes extremes;
  FibreState st{secants, extremes};
  integrate_rect_section(s, {0.0, 0.0, kappa3}, Mode::current_state, ElementEnd::second, st);
  const double c0 = s.materials.concrete_prestrain, ei = s.layout.fibres.prestrain[1];
  EXPECT_NEAR(extremes.concrete_max, c0 + 7.0 * xi9 * kappa3, 1e-15);
  EXPECT_NEAR(extremes.concrete_min, c0 - 7.0 * xi9 * kappa3, 1e-15);
  EXPECT_NEAR(extremes.steel_max[1], ei + strand_x2 * kappa3, 1e-15);
  EXPECT_NEAR(extremes.steel_min[1], ei - strand_x2 * kappa3, 1e-15);
  EXPECT_EQ(extremes.steel_max[0], -100.0);
  EXPECT_EQ(extremes.steel_min[2], 100.0);
  const StrainExtremes kept = extremes;
  for (Mode mode : {Mode::secant, Mode::ultimate})
    integrate_rect_section(s, {0.0, 0.0, 10 * kappa3}, mode, ElementEnd::second, st);
  EXPECT_EQ(extremes.concrete_max, kept.concrete_max);
  EXPECT_EQ(extremes.steel_min[1], kept.steel_min[1]);
}

// Partial fixity scales everything end 2 carries, the void's share included;
// the axial force is the mean of end 1 and the scaled end 2.
TEST(ElementSection, PartialFixityScalesEndTwo) {
  const CurrentSection s = read_named(nonlinear_sections()[3]);
  ASSERT_NE(s.rectangle_void(), 0.0);
  const ElementDeformations d = states()[2].d;
  const double h = kHalfLength, factor = 0.6;
  const StrainPlane p1{d.e / (2 * h), d.r[0] / h, d.r[1] / h};
  const StrainPlane p2{d.e / (2 * h), d.r[2] / h, d.r[3] / h};
  FibreSecantModuli secants;
  StrainExtremes extremes;
  FibreState plain{secants, extremes};
  auto solid_less_void = [&](const StrainPlane& p, ElementEnd end) {
    const SectionForces r = integrate_rect_section(s, p, Mode::current_state, end, plain);
    const SectionForces v = integrate_circular_rings(s, p, Mode::current_state, end, plain);
    return SectionForces{r.m3 - v.m3, r.m2 - v.m2, r.n - v.n};
  };
  const SectionForces e1 = solid_less_void(p1, ElementEnd::first);
  const SectionForces e2 = solid_less_void(p2, ElementEnd::second);
  FibreState fixed{secants, extremes, factor};
  const ElementEndForces f = section_end_forces(s, d, h, Mode::current_state, fixed);
  const double tol = 1e-12 * (std::abs(e1.m3) + std::abs(e2.m3) + std::abs(e1.n));
  EXPECT_NEAR(f.a3, e1.m3, tol);
  EXPECT_NEAR(f.a2, e1.m2, tol);
  EXPECT_NEAR(f.b3, factor * e2.m3, tol);
  EXPECT_NEAR(f.b2, factor * e2.m2, tol);
  EXPECT_NEAR(f.n, 0.5 * (e1.n + factor * e2.n), tol);
  EXPECT_NEAR(f.t, s.g * s.torj * d.r[4] / (2.0 * h), 1e-12 * std::abs(f.t));
}

// Sections the integrators could not handle stop when they are read.
TEST(IntegrationChecks, UnintegrableSectionsStop) {
  CurrentSection rect = read_named(nonlinear_sections()[3]);
  CurrentSection circle = read_named(nonlinear_sections()[0]);
  struct Case {
    const char* what;
    CurrentSection s;
    std::string first_line;
  };
  std::vector<Case> cases;
  {
    CurrentSection s = rect;
    s.materials.curves.count[mat::concrete] = 0;
    cases.push_back({"void without concrete", s,
                     " *** ERROR - SECTION    7 HAS A VOID BUT NO CONCRETE STRESS-STRAIN CURVE"});
  }
  {
    CurrentSection s = circle;
    s.layout.ring_count = 0;
    cases.push_back({"circle without rings", s,
                     " *** ERROR - SECTION    7 HAS NO CONCRETE RINGS TO INTEGRATE"});
  }
  {
    CurrentSection s = rect;
    s.layout.ring_count = 0;
    cases.push_back({"void without rings", s,
                     " *** ERROR - SECTION    7 HAS NO CONCRETE RINGS TO INTEGRATE"});
  }
  {
    CurrentSection s = rect;
    s.layout.fibres.dim3[0] = 0.0;
    cases.push_back({"rectangle of no depth", s,
                     " *** ERROR - THE CONCRETE OF SECTION    7 HAS NO WIDTH OR NO DEPTH"});
  }
  {
    CurrentSection s = rect;
    s.layout.concrete_gauss_points2 = 0;
    cases.push_back({"rectangle without a rule", s,
                     " *** ERROR - SECTION    7 HAS NO CONCRETE INTEGRATION RULE"});
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto lines = expect_stop([&](DiagnosticSink& sink) { check_section_integrable(c.s, 7, sink); });
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], c.first_line);
  }
  // What every reader makes passes.
  for (const auto& named : nonlinear_sections()) {
    SCOPED_TRACE(named.what);
    testing::CapturedIo io;
    check_section_integrable(read_named(named), 7, io.sink);
    EXPECT_TRUE(io.screen.str().empty());
  }
}

}  // namespace
}  // namespace zandor::section

namespace zandor::section {
namespace {

// The iteration integrates sections loaded from their slots: whatever the
// integrators read must come back from the store.
TEST(FibreIntegration, LoadedSectionsIntegrateAsRead) {
  for (const auto& named : nonlinear_sections()) {
    SCOPED_TRACE(named.what);
    const CurrentSection read = read_named(named);
    SectionTables tables;
    testing::CapturedIo io;
    store_section(tables, 3, read, io.sink);
    const CurrentSection loaded = load_section(tables, 3);
    for (const auto& state : states()) {
      SCOPED_TRACE(state.what);
      StrainExtremes e1, e2;
      const auto want =
          as_array(element_tangent_stiffness(read, state.d, kHalfLength, 1.0, e1).forces);
      const auto got =
          as_array(element_tangent_stiffness(loaded, state.d, kHalfLength, 1.0, e2).forces);
      for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(got[i], want[i]) << "output " << i;
    }
  }
}

}  // namespace
}  // namespace zandor::section
