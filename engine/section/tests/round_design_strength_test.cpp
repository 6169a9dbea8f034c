// The design interaction diagram of round sections, confined and not,
// against phi Mn by strain compatibility at nominal strengths (the hand
// calculation of zandor/section/testing/round_section_strength.h).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "zandor/section/failure_ratio.h"
#include "zandor/section/interaction.h"
#include "zandor/section/material_curves.h"
#include "zandor/section/testing/input_testing.h"
#include "zandor/section/testing/round_section_strength.h"

namespace zandor::section {
namespace {

using testing::RoundSection;

struct RoundCase {
  const char* what;
  std::vector<const char*> lines;
  RoundSection hand;
};

// f'c 4 ksi (Ec 57000 sqrt(4000) psi), fy 60 ksi, a spiral; the 24 in pile
// has 8 No. 8 bars (0.79 in2) on a 17 in circle, the 36 in pile 12 No. 9
// (1.00 in2) on a 28 in circle. The confined ones are the same sections with
// a No. 4 spiral of fy 60 at 4 in and 3 in pitch.
const RoundSection k24{24.0, 4.0, 60.0, 29000.0, 8, 0.79, 17.0, true, 3605.0};
const RoundSection k36{36.0, 4.0, 60.0, 29000.0, 12, 1.00, 28.0, true, 3605.0};
const RoundCase kRoundCases[] = {
    {"24 in, 8 No. 8, unconfined",
     {"K=1 L=30 M=1 C=4,3605 S=60,0,0,0,29000,0,0,0 I=0", "NL=1 D=24 C=0 T=1", "0 8 D=17 A=0.79"},
     k24},
    {"24 in, 8 No. 8, confined by its spiral",
     {"K=1 L=30 M=1 C=4,3605 S=60,0,0,0,29000,0,0,0 I=0", "NL=1 D=24 C=1 T=1", "0 8 D=17 A=0.79",
      "Y=60 S=4 N=4"},
     k24},
    {"36 in, 12 No. 9, unconfined",
     {"K=1 L=30 M=1 C=4,3605 S=60,0,0,0,29000,0,0,0 I=0", "NL=1 D=36 C=0 T=1", "0 12 D=28 A=1.0"},
     k36},
    {"36 in, 12 No. 9, confined by its spiral",
     {"K=1 L=30 M=1 C=4,3605 S=60,0,0,0,29000,0,0,0 I=0", "NL=1 D=36 C=1 T=1", "0 12 D=28 A=1.0",
      "Y=60 S=3 N=4"},
     k36},
};

ContourSurface design_surface(const std::vector<const char*>& lines) {
  CurrentSection s = testing::read_group_section(lines);
  s.materials.curves = without_concrete_tension(s.materials.curves);
  DiagnosticSink sink;
  return gen_load_contour_curves(s, {1, {}, 1.0}, sink).stored;
}

// At three design tensions (a quarter, half and 0.8 of 0.9 As fy), at P = 0
// and at two design compressions (0.05 and 0.33 f'c Ag) the diagram's moment
// capacity is phi Mn at that load, confinement or not: within 3.5 % of the
// hand sum with the same nominal concrete (Hognestad's curve, which the
// default concrete curve follows), and never above the ACI stress block's
// value, which carries more concrete than Hognestad's curve at 0.003.
TEST(RoundDesignStrength, CapacityIsPhiMnByStrainCompatibility) {
  for (const RoundCase& c : kRoundCases) {
    SCOPED_TRACE(c.what);
    const ContourSurface surface = design_surface(c.lines);
    ASSERT_TRUE(surface.formed);
    const double pt = 0.9 * testing::steel_area(c.hand) * c.hand.fy;
    EXPECT_NEAR(surface.max_tension, pt, 1.0E-9 * pt);
    const double fcag = c.hand.fc * testing::gross_area(c.hand);
    for (double pu : {0.8 * pt, 0.5 * pt, 0.25 * pt, 0.0, -0.05 * fcag, -0.33 * fcag}) {
      SCOPED_TRACE(::testing::Message() << "Pu = " << pu);
      const Contour at = contour_at_axial_load(surface, pu, 0);
      ASSERT_EQ(at.status, 0);
      const double block = testing::design_moment_at(c.hand, pu);
      const double curve = testing::design_moment_at(c.hand, pu, testing::Concrete::hognestad);
      EXPECT_LE(at.a3, block);
      EXPECT_NEAR(at.a3, curve, 0.035 * curve);
    }
    // The compression end is ACI's PnMax of a spiral, 0.75 x 0.85 Po.
    const double po = 0.85 * c.hand.fc * (testing::gross_area(c.hand) - testing::steel_area(c.hand)) +
                      testing::steel_area(c.hand) * c.hand.fy;
    EXPECT_NEAR(surface.rows.back()[col::axial], -0.75 * 0.85 * po, 0.01 * po);
  }
}

// A circle confined by a steel shell (C=2) is rated as the concrete inside
// the shell with its bars: the shell confines and carries no longitudinal
// stress. Its diagram is that of the unconfined circle of the inner
// diameter, the same bars and transverse steel.
TEST(RoundDesignStrength, ShellConfinedCircleIsTheConcreteInsideItsShell) {
  const ContourSurface shell = design_surface(
      {"K=1 L=30 M=1 C=4,3605 S=60,0,0,36,29000,0,0,29000 I=0", "NL=1 D=24 TH=0.25 C=2 T=1",
       "0 8 D=17 A=0.79", "Y=60 S=4 N=4"});
  const ContourSurface inner = design_surface(
      {"K=1 L=30 M=1 C=4,3605 S=60,0,0,0,29000,0,0,0 I=0", "NL=1 D=23.5 C=0 T=1", "0 8 D=17 A=0.79"});
  ASSERT_TRUE(shell.formed);
  EXPECT_NEAR(shell.max_tension, 0.9 * 8 * 0.79 * 60.0, 1.0E-9);
  ASSERT_EQ(shell.rows.size(), inner.rows.size());
  for (std::size_t k = 0; k < inner.rows.size(); ++k)
    for (std::size_t j = 0; j < inner.rows[k].size(); ++j)
      EXPECT_NEAR(shell.rows[k][j], inner.rows[k][j], 1.0E-9 * (1.0 + std::abs(inner.rows[k][j])));
}

// The most tensile level of a prestressed square pile (18 in, eight 270 ksi
// strands of 0.153 in2 at 175 ksi, f'c 5 ksi) strains its extreme strand no
// further than the strand curve's last point, 0.03: the level's bar strain
// plus the strand's initial strain and the decompression of the concrete.
TEST(RoundDesignStrength, FirstLevelKeepsStrandsOnTheirCurve) {
  CurrentSection s = testing::read_group_section(
      {"L=240 M=1 C=5,4000 S=0,270,0,0,0,28500,0,0 K=2 I=0", "W=18 N=1"});
  s.materials.curves = without_concrete_tension(s.materials.curves);
  DiagnosticSink sink;
  const SectionContours c = gen_load_contour_curves(s, {1, {}, 1.0}, sink);
  double extreme = 0.0;
  int strand = 0;
  for (int i = 1; i <= s.layout.ns; ++i)
    if (s.layout.fibres.coord2[static_cast<std::size_t>(i)] < s.layout.fibres.coord2[static_cast<std::size_t>(strand)] || strand == 0) strand = i;
  extreme = c.surface.level_strain[0] + s.layout.fibres.prestrain[static_cast<std::size_t>(strand)] +
            std::abs(s.materials.concrete_prestrain);
  EXPECT_LE(extreme, 0.03 + 1.0E-12);
  // Not short of it by much either: the first level lies near the tension
  // capacity, 0.9 Aps fpu before phi.
  EXPECT_GT(c.surface.table[0][col::axial], 0.5 * 0.9 * c.pt);
}

}  // namespace
}  // namespace zandor::section
