// Every level of a design interaction diagram against strain compatibility at
// the level's own printed force (the hand sum of
// zandor/section/testing/strain_compatibility.h over the section's own sample
// points): each of the four moments of a level is phi Mn at phi Pn = the
// level's force, about both axes, on rectangular, round and prestressed
// sections, with the default concrete curve and with user curves of every
// shape; the concrete counts no tension in any of them.
#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "zandor/common/run_stop.h"
#include "zandor/section/interaction.h"
#include "zandor/section/material_curves.h"
#include "zandor/section/testing/input_testing.h"
#include "zandor/section/testing/strain_compatibility.h"

namespace zandor::section {
namespace {

// A user concrete curve of f'c 4 ksi (peak -3.4 at -0.002) given two lines:
// the count and stresses, then the strains.
struct UserConcrete {
  const char* what;
  const char* stresses;
  const char* strains;
};
const UserConcrete kEndsAtZero{"ending at strain 0", "NC=4,-2.89,-3.4,-2.0,0", "-0.0038 -0.002 -0.0008 0"};
const UserConcrete kEndsInCompression{"ending at -0.0008 in compression", "NC=3,-2.89,-3.4,-2.0",
                                      "-0.0038 -0.002 -0.0008"};
const UserConcrete kTensionBranch{"with a tension branch to (0.002, 0)", "NC=6,-2.89,-3.4,-2.0,0,0.45,0",
                                  "-0.0038 -0.002 -0.0008 0 0.000125 0.002"};
const UserConcrete kOneTensionPoint{"with one tension point (0.000125, 0.45)", "NC=5,-2.89,-3.4,-2.0,0,0.45",
                                    "-0.0038 -0.002 -0.0008 0 0.000125"};
const UserConcrete kShapes[] = {kEndsAtZero, kEndsInCompression, kTensionBranch, kOneTensionPoint};

// Mild steel, elastic-perfectly plastic at 60 ksi, E 29000, as a user curve.
const std::vector<const char*> kUserMild{"S1=4,-60,-60,60,60", "-0.09999 -0.00206896551724138 0.00206896551724138 0.09999 Y=0.00206896551724138"};
// The 270 ksi strand table as a user curve from the origin.
const std::vector<const char*> kUserStrand{"S2=7,0,245.1,257.7,262.59,266.67,267.84,268.26",
                                           "0 0.0086 0.0102 0.0124 0.019 0.0256 0.03"};

// 16 x 24 in rectangle (16 along local 2), 8 No. 8 at x2 = +-5.5 and
// x3 = +-9.5, +-3.1667; a 24 in circle with 8 No. 8 on a 17 in circle, ties;
// an 18 in standard prestressed square pile, 270 ksi strand at 175 ksi.
const std::vector<const char*> kRectangle{"W=16 D=24 N=2", "NG=4 HPI=0", "0.79 9.5 5.5 0 N=2 D=3",
                                          "0.79 -9.5 5.5 0 N=2 D=3", "0.79 3.16666666667 5.5 0 N=2 D=3",
                                          "0.79 -3.16666666667 5.5 0 N=2 D=3"};
const std::vector<const char*> kCircle{"NL=1 D=24 C=0 T=2", "0 8 D=17 A=0.79"};
const std::vector<const char*> kPrestressed{"W=18 N=1 P=175"};

std::vector<const char*> joined(std::vector<const char*> a, const std::vector<const char*>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct Formed {
  CurrentSection section;
  SectionContours contours;
};
Formed form(const std::vector<const char*>& lines) {
  Formed f;
  f.section = testing::read_group_section(lines);
  f.section.materials.curves = without_concrete_tension(f.section.materials.curves);
  DiagnosticSink sink;
  f.contours = gen_load_contour_curves(f.section, {1, {}, 1.0}, sink);
  return f;
}

// Checks every stored level against the hand sum and returns the largest
// relative difference seen. ec is the section's concrete strain limit.
double check_levels(const Formed& f, double ec) {
  const CurrentSection& s = f.section;
  const ContourSurface& c = f.contours.stored;
  EXPECT_TRUE(c.formed);
  EXPECT_GE(c.rows.size(), 10U);
  // Symmetric sections: the moments about the plastic centroid are those
  // about the axes.
  EXPECT_NEAR(c.centroid.x2_compression, 0.0, 1.0E-9);
  EXPECT_NEAR(c.centroid.x3_compression, 0.0, 1.0E-9);
  const testing::HandSection hand = testing::hand_section(s);
  const bool round = s.circular() != nullptr;
  const double phi_c = round && s.transverse() == TransverseSteel::spiral ? 0.75 : 0.70;
  const double half2 = round ? s.dia / 2.0 : s.layout.fibres.dim2[0] / 2.0;
  const double half3 = round ? s.dia / 2.0 : s.layout.fibres.dim3[0] / 2.0;
  // Column, axis the strain runs along, compression face.
  struct Moment {
    std::size_t column;
    int axis;
    double face;
  };
  const Moment moments[] = {{col::moment3_pos, 2, half2},
                            {col::moment2_neg, 3, half3},
                            {col::moment3_neg, 2, round ? half2 : -half2},
                            {col::moment2_pos, 3, round ? half3 : -half3}};
  double worst = 0.0;
  for (const ContourRow& row : c.rows) {
    const double pu = row[col::axial];
    const double phi = testing::phi_of_design_load(pu, phi_c, s.materials.fpc, s.area);
    for (const Moment& m : moments) {
      SCOPED_TRACE(::testing::Message() << "phi Pn = " << pu << ", column " << m.column);
      const testing::HandBracket r = testing::hand_resultant_at(hand, m.axis, m.face, ec, pu / phi);
      auto moment = [&](const testing::HandResultant& h) { return phi * std::abs(m.axis == 2 ? h.m3 : h.m2); };
      const double got = row[m.column];
      if (std::abs(r.above.n - r.below.n) > 1.0E-9 * std::abs(f.contours.po)) {
        // The force jumps across the level's: any moment of the jump's two
        // sides is taken at it.
        EXPECT_GE(got, std::min(moment(r.below), moment(r.above)) * (1.0 - 1.0E-6));
        EXPECT_LE(got, std::max(moment(r.below), moment(r.above)) * (1.0 + 1.0E-6));
        continue;
      }
      const double want = moment(r.below);
      EXPECT_NEAR(got, want, 1.0E-6 * want);
      worst = std::max(worst, std::abs(got - want) / want);
    }
  }
  return worst;
}

// The default concrete curve, M=1: the 16 x 24 rectangle of the faulty
// level (-266.7 kips printed 792.2 about local 2 where strain compatibility
// gives 839.7), the circle and the prestressed pile, every level, every
// moment.
TEST(DesignLevels, EveryMomentIsStrainCompatibilityAtTheLevelsOwnForce) {
  struct Case {
    const char* what;
    std::vector<const char*> lines;
  };
  const Case cases[] = {
      {"16 x 24 rectangle, 8 No. 8", joined({"K=2 L=30 M=1 C=4,3605 S=60,0,0,0,29000,0,0,0 I=0"}, kRectangle)},
      {"24 in circle, 8 No. 8", joined({"K=1 L=30 M=1 C=4,3605 S=60,0,0,0,29000,0,0,0 I=0"}, kCircle)},
      {"18 in prestressed square", joined({"K=2 L=30 M=1 C=5,4000 S=0,270,0,0,0,28500,0,0 I=0"}, kPrestressed)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Formed f = form(c.lines);
    const double worst = check_levels(f, -0.003);
    std::ostringstream text;
    text << std::scientific << std::setprecision(2) << worst;
    RecordProperty(c.what, text.str());
  }
}

// User concrete curves of every shape on the three sections: the diagram
// counts no concrete tension, whether the curve ends at 0, ends in
// compression, or has a tension branch of one or more points. The circle's
// concrete strain limit is the first point of its curve; a rectangle's
// 0.003.
TEST(DesignLevels, UserConcreteCurvesCountNoTension) {
  for (const UserConcrete& shape : kShapes) {
    SCOPED_TRACE(shape.what);
    const Formed rect = form(joined(joined({"K=2 L=30 M=2 S=1,0,0,0 I=0", shape.stresses, shape.strains}, kUserMild),
                                    kRectangle));
    check_levels(rect, -0.003);
    const Formed round = form(joined(joined({"K=1 L=30 M=2 S=1,0,0,0 I=0", shape.stresses, shape.strains}, kUserMild),
                                     kCircle));
    check_levels(round, -0.0038);
  }
  // A prestressed pile's concrete must carry the prestress on its curve: a
  // curve that stops at -2.0 ksi has no strain for the 0.9 ksi the strands
  // put on this pile, and the section is refused.
  for (const UserConcrete& shape : kShapes) {
    SCOPED_TRACE(shape.what);
    const auto lines =
        joined(joined({"K=2 L=30 M=2 S=0,1,0,0 I=0", shape.stresses, shape.strains}, kUserStrand), kPrestressed);
    if (&shape == &kShapes[1]) {
      EXPECT_THROW(testing::read_group_section(lines), RunStop);
      continue;
    }
    const Formed pile = form(lines);
    check_levels(pile, -0.003);
  }
}

}  // namespace
}  // namespace zandor::section
