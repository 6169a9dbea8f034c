// The input echoes and the load combinations as a run writes them: read back
// from the report and the load-contour file and checked against the input's
// own values and hand calculations.
#include <gtest/gtest.h>

#include <cmath>

#include "zandor/common/contour_records.h"
#include "zandor/common/testing/report_testing.h"
#include "zandor/driver/engine_main.h"
#include "zandor/driver/run_stages.h"
#include "zandor/fem/pile_system.h"
#include "whole_run_fixture.h"

namespace zandor::driver {
namespace {

class InputEchoRun : public WholeRun {
 protected:
  // The report as written so far, checked page by page against its counter.
  std::string sound_report(Services& run) {
    run.files.units().text(run.files.numbers().report).flush();
    const std::string text = read_file(dir_ / "m.out");
    expect_sound_pages(text, *run.report);
    return text;
  }

  std::optional<SliFile> load_contours() {
    auto f = SequentialFile::open(dir_ / "m.SLI");
    return read_contour_curves(f);
  }
};

TEST_F(InputEchoRun, ExampleReportHoldsTheEchoesInTheirOrder) {
  auto p = layer(example("input_echo.in"));
  Services run(*p);
  AnalysedInput out = analyse(run);
  EXPECT_EQ(end_run_stage(run, analysed_run(out.blocks, out.model, out.results)), 0);
  const std::string r = sound_report(run);

  const auto foundation = r.find("INPUT FOR FOUNDATION ANALYSIS");
  const auto section1 = r.find("SECTION DESCRIPTION FOR PILE SEGMENT #   1", foundation);
  const auto section2 = r.find("SECTION DESCRIPTION FOR PILE SEGMENT #   2", section1);
  const auto soil = r.find("******** INPUT SOIL DATA - GIVEN BY LAYER ********", section2);
  const auto structure = r.find("INPUT FOR STRUCTURAL ANALYSIS", soil);
  const auto piles = r.find(" PILE GEOMETRY:", structure);
  const auto last_case = r.find("THE SOLUTION CONVERGED IN", piles);
  const auto diagram1 = r.find(" Pile Cross Section Number = 1", last_case);
  const auto diagram2 = r.find(" Pile Cross Section Number = 2", diagram1);
  for (auto at : {foundation, section1, section2, soil, structure, piles, last_case, diagram1, diagram2}) {
    EXPECT_NE(at, std::string::npos);
  }

  // Foundation echo: the two segments add up to the pile, the group as given.
  const std::string echo = r.substr(foundation, section1 - foundation);
  for (const char* row : {"    TOTAL PILE LENGTH                         L =    600.00000     in",
                          "    NUMBER OF SEGMENT IN THE PILES         NSEG =   2",
                          "    CIRCULAR PILE                           DIA =    36.000000     in",
                          "    H-PILE                                WIDTH =    14.885000     in",
                          "    # OF PILES IN X DIRECTION               NPX =     2",
                          "    # OF PILES IN Y DIRECTION               NPY =     2",
                          "      96.00\n", "     120.00\n",
                          "    NUMBER OF MISSING PILES               NMPIL =     1",
                          "        2       2\n",
                          "    SOIL BEHAVIOR OPTION                  IFLEX =     1"}) {
    EXPECT_NE(echo.find(row), std::string::npos) << row;
  }
  // Layers: the clay's Cu as given, the sand's friction angles, and the
  // elevations stacked from the ground by the thicknesses 240 and 480.
  const std::string layers = r.substr(soil, structure - soil);
  for (const char* row : {"    1    4  0.6940E-04  0.6940E-02  0.1000E-01", "    2    1   30.00      0.9000E-01",
                          "             32.00      0.9000E-01", "    1    2  0.6940E-04   0.000      -240.0",
                          "    2    2  0.6940E-04  -240.0      -720.0"}) {
    EXPECT_NE(layers.find(row), std::string::npos) << row;
  }
  // The present piles from the spacings, the first row at the largest Y, pile
  // (2, 2) missing; the first node below the heads numbered after the nine
  // cap-grid nodes, one element length (600 / 10) down.
  for (const char* row : {"       1       0.000   120.000\n       2      96.000   120.000\n       3       0.000     0.000\n",
                          "   10    R    R    R    R    R    R        0.000      120.000       60.000\n"}) {
    EXPECT_NE(r.find(row, piles), std::string::npos) << row;
  }
  // Tension capacity: phi times the steel area times its yield stress; the
  // column's 6 bars of 1.0 in2 (given as 6, spread as 8 of 0.75) and 8 of
  // 0.79 at 60 ksi with the concrete section's 0.9; the HP14x117's plates
  // (d 14.21, bf 14.885, tf = tw 0.805) at 50 ksi with the steel 0.95.
  const auto tension = [&](std::size_t from) {
    const std::string label = " Maximum Tension Force                   = ";
    const auto at = r.find(label, from);
    return std::stod(r.substr(at + label.size(), 10));
  };
  EXPECT_NEAR(tension(diagram1), 0.9 * (6.0 + 8 * 0.79) * 60.0, 0.5);
  EXPECT_NEAR(tension(diagram2), 0.95 * (2.0 * 14.885 * 0.805 + (14.21 - 2.0 * 0.805) * 0.805) * 50.0, 0.5);
}

TEST_F(InputEchoRun, MixedUnitsStackTheLayersFromTheHeadsInFeet) {
  // Units option 3 with the pile heads 5 ft above the ground: the layers,
  // given without elevations, stack down from -5 ft by their thicknesses.
  std::string text = example("input_echo.in");
  replace(text, " 1 U=0 N=11", " 0 U=3 N=11");
  replace(text, " F=0 H=1", " F=5 H=1");
  auto p = layer(text);
  EXPECT_EQ(run_engine(*p), 0);
  const std::string r = read_file(dir_ / "m.out");
  EXPECT_NE(r.find("    HEIGHT OF PILE GROUP ABOVE GROUND LEVEL   Z =    5.0000000     ft"), std::string::npos);
  EXPECT_NE(r.find("    1    2  0.6940E-04  -5.000      -245.0    \n"), std::string::npos);
  EXPECT_NE(r.find("    2    2  0.6940E-04  -245.0      -725.0    \n"), std::string::npos);
}

TEST_F(InputEchoRun, ColumnDiagramAfterTheLastCaseAndInTheLoadContourFile) {
  // The column's 16 strands of 0.153 in2 at 270 ksi: tension capacity 0.9 As fpu.
  const double tension = 0.9 * 16 * 0.153 * 270.0;
  struct Case {
    const char* what;
    const char* pile_card;
    int passes;
  };
  const Case cases[] = {{"full fixity", " G=1\n", 1}, {"partial fixity 0.5 on the top sub-element", " G=1 P=0.5\n", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = example("nonlinear_column.in");
    replace(text, ":\nCONTROL", ":\nPRINT\n I=1\nCONTROL");
    replace(text, " G=1\n", c.pile_card);
    auto p = layer(text);
    EXPECT_EQ(run_engine(*p), 0);
    const std::string r = read_file(dir_ / "m.out");
    const auto last_case = r.find("LOAD CASE #=           1");
    const auto diagram = r.find(" *** Uniaxial Interaction Diagram ***");
    ASSERT_NE(diagram, std::string::npos);
    EXPECT_LT(last_case, diagram);
    EXPECT_NE(console(*p).find(" Forming Square/Rectangular Section Interaction Diagram"), std::string::npos);

    const auto sli = load_contours();
    ASSERT_TRUE(sli.has_value());
    EXPECT_EQ(sli->header.pile_sections, 1);
    EXPECT_EQ(sli->header.pier_sections, 0);
    EXPECT_EQ(sli->header.partial_fixity, c.passes - 1);
    EXPECT_EQ(sli->header.kinds, std::vector<int>(static_cast<std::size_t>(c.passes), 2));
    ASSERT_EQ(sli->sections.size(), static_cast<std::size_t>(c.passes));
    EXPECT_NEAR(sli->sections[0].max_tension, tension, 0.05);
    // The extra pass is section 1 with every capacity scaled by the factor,
    // printed after the pile sections under the next structure number.
    if (c.passes == 2) {
      EXPECT_NEAR(sli->sections[1].max_tension, 0.5 * tension, 0.05);
      EXPECT_NE(r.find(" Structure Cross Section Number = 2", diagram), std::string::npos);
      EXPECT_NE(console(*p).find(" Structure material #  1"), std::string::npos);
    }
  }
}

TEST_F(InputEchoRun, ElementFailureRatiosReadTheSurfacesOfTheirPass) {
  // The column under 50 kips and a lateral load whose moment grows down the
  // pile: each element's failure ratio grows with its moment. With the
  // partial-fixity factor 0.5 the top element reads the surface of its own
  // pass, every capacity halved, so its ratio exceeds the next element's
  // although its moment is the smaller one.
  const auto ratios = [&](const char* pile_card) {
    std::string text = example("nonlinear_column.in");
    replace(text, ":\nCONTROL", ":\nPRINT\n P=1\nCONTROL");
    replace(text, " G=1\n", pile_card);
    auto p = layer(text);
    EXPECT_EQ(run_engine(*p), 0);
    const std::string r = read_file(dir_ / "m.out");
    std::vector<double> v;
    const std::string label = " The failure ratio =";
    for (auto at = r.find(label); at != std::string::npos; at = r.find(label, at + 1)) {
      v.push_back(std::stod(r.substr(at + label.size(), 10)));
    }
    return v;
  };
  const std::vector<double> fixed = ratios(" G=1\n");
  ASSERT_EQ(fixed.size(), 10u);
  for (std::size_t e = 0; e < fixed.size(); ++e) {
    SCOPED_TRACE(e);
    EXPECT_GT(fixed[e], 0.0);
    EXPECT_LT(fixed[e], 1.0);  // a ratio, not the placeholder of a pile without diagrams
    if (e > 0) {
      EXPECT_GT(fixed[e], fixed[e - 1]);
    }
  }
  const std::vector<double> partial = ratios(" G=1 P=0.5\n");
  ASSERT_EQ(partial.size(), 10u);
  EXPECT_GT(partial[0], partial[1]);
  EXPECT_LT(partial[1], partial[2]);
}

TEST_F(InputEchoRun, CombinationsOfTwoCasesAreTheFactoredSums) {
  // The elastic cantilever of the single-pile example under two cases, DC
  // lateral in X and LL lateral in Y with an axial push; STRENGTH I gives
  // 1.25 DC + 1.75 LL, STRENGTH IV 1.5 DC (no live load).
  std::string text = example("single_pile.in");
  replace(text, " 1 U=0", " 2 U=0");
  replace(text, "PILE\n", "COMBINATION\n K=1,0,0,1,0,0,0,0,0,0,0\n N=0\nPILE\n");
  text += " 1 L=2 F=0,4,-20,0,0,0\n 2 L=2 F=0,0,0,0,0,0\nLOAD\n 1 L=1 T=DC\n 1 L=2 T=LL\n 0\n";
  auto p = layer(text);
  Services run(*p);
  AnalysedInput out = analyse(run);
  ASSERT_EQ(out.results.outcomes.size(), 4u);

  const double flexibility = 240.0 * 240.0 * 240.0 / (3.0 * 29000.0 * 1000.0);  // L^3 / (3 E I)
  const double axial = 240.0 / (29000.0 * 20.0);                                // L / (E A)
  struct Expected {
    double x, y, z;  // head loads
  };
  const Expected loads[] = {{10.0, 0.0, 0.0}, {0.0, 4.0, 20.0}, {1.25 * 10.0, 1.75 * 4.0, 1.75 * 20.0}, {15.0, 0.0, 0.0}};
  const auto head = [&](int c, int d) {
    const auto& u = out.results.outcomes[static_cast<std::size_t>(c)].u;
    return u[static_cast<std::size_t>(fem::pile_equation(0, 0, d, 11))];
  };
  for (int c = 0; c < 4; ++c) {
    SCOPED_TRACE(c + 1);
    const auto& l = loads[c];
    EXPECT_TRUE(out.results.outcomes[static_cast<std::size_t>(c)].converged);
    EXPECT_NEAR(head(c, fem::PileDofOrder::x), l.x * flexibility, 0.005 * 10.0 * flexibility);
    EXPECT_NEAR(std::abs(head(c, fem::PileDofOrder::y)), l.y * flexibility, 0.005 * 10.0 * flexibility);
    EXPECT_NEAR(std::abs(head(c, fem::PileDofOrder::axial)), l.z * axial, 0.005 * 20.0 * axial);
  }
  // The combination cases are the factored sums of the given cases' answers.
  for (int d : {fem::PileDofOrder::x, fem::PileDofOrder::y, fem::PileDofOrder::axial, fem::PileDofOrder::rot_x,
                 fem::PileDofOrder::rot_y}) {
    EXPECT_NEAR(head(2, d), 1.25 * head(0, d) + 1.75 * head(1, d), 1e-9);
    EXPECT_NEAR(head(3, d), 1.5 * head(0, d), 1e-9);
  }

  const std::string r = sound_report(run);
  const auto matrix = r.find(" Load Combination Matrix\n Combination Factors for Each Load Case\n");
  ASSERT_NE(matrix, std::string::npos);
  EXPECT_NE(r.find(" LOAD CASE     DC         LL \n Comb.   1 0.1250E+01 0.1750E+01\n Comb.   2 0.1500E+01 0.0000E+00\n",
                   matrix),
            std::string::npos);
  EXPECT_LT(matrix, r.find("LOAD CASE #=           1"));
  EXPECT_NE(r.find("LOAD CASE #=           4"), std::string::npos);
}

TEST_F(InputEchoRun, CombinationCasesRecoverTheCapUnderTheirOwnLoads) {
  // The four piles under a cap with its load on an interior grid point (node
  // 7), which the condensation eliminates: a combination case's cap
  // displacements come back from its own joint loads, so on this linear
  // model they are the factored sums of the given cases' displacements.
  std::string text = example("four_piles_cap.in");
  replace(text, " 1 U=0", " 2 U=0");
  replace(text, "PILE\n", "COMBINATION\n K=1,0,0,1,0,0,0,0,0,0,0\n N=0\nPILE\n");
  replace(text, " 7 F=0 0 500 0 2000 0\n", " 7 F=0 0 500 0 2000 0 L=1 T=DC\n 7 F=30 0 100 0 0 0 L=2 T=LL\n");
  auto p = layer(text);
  Services run(*p);
  AnalysedInput out = analyse(run);
  ASSERT_EQ(out.results.outcomes.size(), 4u);
  ASSERT_TRUE(out.model.superstructure.has_value());
  const auto& d = out.results.structure_displacements;
  ASSERT_EQ(d.size(), 4u);
  ASSERT_FALSE(d[0].empty());
  double largest = 0.0;
  for (std::size_t e = 0; e < d[0].size(); ++e) {
    SCOPED_TRACE(e);
    largest = std::max(largest, std::abs(d[2][e]));
    EXPECT_NEAR(d[2][e], 1.25 * d[0][e] + 1.75 * d[1][e], 1e-9 + 1e-9 * std::abs(d[2][e]));
    EXPECT_NEAR(d[3][e], 1.5 * d[0][e], 1e-9 + 1e-9 * std::abs(d[3][e]));
  }
  EXPECT_GT(largest, 1e-4);  // the cap moves: the sums compare real displacements
  (void)sound_report(run);
}

}  // namespace
}  // namespace zandor::driver
