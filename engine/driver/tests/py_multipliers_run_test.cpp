// Whole runs of a pile group with p-y multipliers (soil mode 0): the two
// multiplier lines of the PILE section reach the rows they name, the report
// shows what each pile took, and the rows share the group's lateral load as
// closed-form piles on soil scaled by those multipliers do.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

#include "whole_run_fixture.h"
#include "zandor/driver/engine_main.h"
#include "zandor/fem/pile_system.h"

namespace zandor::driver {
namespace {

class PyMultiplierRun : public WholeRun {};

// Six piles, 3 x 2 at 72 in, pinned to a stiff cap (node 11 its centre),
// their heads 12 in above soil whose p-y line has a slope of 1 ksi at every
// depth. Case 1 pushes the cap 60 kips along +X and 30 along -Y, case 2 the
// same the other way.
const char* const kGroup =
    "PROBLEM\n"
    "Six piles pinned to a stiff cap, heads 12 in above soil of subgrade modulus 1 ksi\n"
    "p-y multipliers by row, lateral loads at the cap centre, kips and inches\n"
    ":\n"
    "CONTROL\n"
    " 2 U=0 N=51\n"
    " S=0 T=1 0.0 P=1\n"
    " I=30 T=0.0001\n"
    "PILE\n"
    " G=1\n"
    " K=1 L=732 E=29000 I=1000 J=2000 G=11200 A=100 D=12\n"
    " F=12 H=0\n"
    " 3 2\n"
    " 72 72\n"
    " 72\n"
    " 0.3 0.4 0.8\n"
    " 0.5 0.9\n"
    "SOIL\n"
    " L=1\n"
    " 0 0 0 0 0 0 0 0 0 800 7 5 2 0 0 0 0 0 0 E=0 -800\n"
    " 0 0 0 0 0 0 0 0 0\n"
    " 0 100\n 0 100\n 0 100\n 0 100\n"
    " 0 100\n 0 1\n 0 100\n 0 1\n"
    " 0 100\n 0 1\n 0 100\n 0 1\n"
    " 0 0 0 1\n"
    "STRUCT\n"
    " N=0\n"
    "CAP\n"
    " E=4000000 U=0.2 T=100\n"
    " 0\n"
    "LOAD\n"
    " 11 L=1 F=60 -30 0 0 0 0\n"
    " 11 L=2 F=-60 30 0 0 0 0\n"
    " 0\n";

// Head flexibility (in/kip) of a pile pinned at its head, e above the ground,
// on a Winkler foundation of modulus m k: the semi-infinite beam (Hetenyi,
// Beams on Elastic Foundation, 1946) under H and M = H e at the ground moves
// 2 beta (H + beta M) / (m k) and turns 2 beta^2 (H + 2 beta M) / (m k),
// beta = (m k / 4 E I)^(1/4); the free length adds its turn times e and the
// cantilever's H e^3 / 3 E I. The 720 in below the ground make beta L at
// least 5.1 (m = 0.3): every pile is long.
double head_flexibility(double m) {
  const double k = 1.0, ei = 29000.0 * 1000.0, e = 12.0;
  const double beta = std::pow(m * k / (4.0 * ei), 0.25);
  return (2.0 * beta + 4.0 * beta * beta * e + 4.0 * beta * beta * beta * e * e) / (m * k) +
         e * e * e / (3.0 * ei);
}

// The stiff cap moves every head alike by d: pile i takes d / f(m_i), and
// the shears add up to the load. Returns each pile's shear and d.
struct Share {
  std::vector<double> shear;
  double displacement = 0.0;
};
Share share(double load, const std::vector<double>& multipliers) {
  double stiffness = 0.0;
  for (double m : multipliers) stiffness += 1.0 / head_flexibility(m);
  Share s;
  s.displacement = load / stiffness;
  for (double m : multipliers) s.shear.push_back(s.displacement / head_flexibility(m));
  return s;
}

// The numbers on the lines after `heading` that start with 1, 2, ... rows
// (a pile's number), without that first number.
std::vector<std::vector<double>> numbered_rows(const std::string& text, const std::string& heading, int rows) {
  std::vector<std::vector<double>> out;
  const auto at = text.find(heading);
  if (at == std::string::npos) return out;
  std::istringstream lines(text.substr(at));
  for (std::string line; static_cast<int>(out.size()) < rows && std::getline(lines, line);) {
    std::istringstream in(line);
    int pile = 0;
    if (!(in >> pile) || pile != static_cast<int>(out.size()) + 1) continue;
    std::vector<double> values;
    for (double v = 0.0; in >> v;) values.push_back(v);
    if (!values.empty()) out.push_back(values);
  }
  return out;
}

// The report part of a load case, from its heading on.
std::string case_part(const std::string& report, int load_case) {
  const auto at = report.find("LOAD CASE #=           " + std::to_string(load_case));
  return at == std::string::npos ? std::string() : report.substr(at);
}

// The case's block of multipliers lists piles 1 to n with these X and Y values.
void expect_multipliers(const std::string& part, const std::vector<double>& x, const std::vector<double>& y) {
  const auto applied = numbered_rows(part, "PILE#      X-PYM      Y-PYM", static_cast<int>(x.size()));
  EXPECT_EQ(applied.size(), x.size()) << part;
  for (std::size_t p = 0; p < applied.size(); ++p) {
    EXPECT_DOUBLE_EQ(applied[p][0], x[p]) << "pile " << p + 1;
    EXPECT_DOUBLE_EQ(applied[p][1], y[p]) << "pile " << p + 1;
  }
}

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST_F(PyMultiplierRun, RowsTakeTheirMultipliersAndShareTheLateralLoadByThem) {
  // Piles go Y position outer (position 1 at the largest y), X inner. A group
  // moving along +X gives X position k the k-th X multiplier, along -X the
  // k-th from the end; moving along -Y, Y position k takes the k-th Y
  // multiplier, along +Y the k-th from the end.
  struct Case {
    int load_case;
    double load_x, load_y;
    std::vector<double> x, y;  // the multipliers of piles 1 to 6
  };
  const Case cases[] = {
      {1, 60.0, -30.0, {0.3, 0.4, 0.8, 0.3, 0.4, 0.8}, {0.5, 0.5, 0.5, 0.9, 0.9, 0.9}},
      {2, -60.0, 30.0, {0.8, 0.4, 0.3, 0.8, 0.4, 0.3}, {0.9, 0.9, 0.9, 0.5, 0.5, 0.5}},
  };
  auto p = layer(kGroup);
  std::vector<analysis::CaseOutcome> outcomes;
  {
    Services run(*p);
    AnalysedInput out = analyse(run);
    outcomes = out.results.outcomes;
  }  // the report is complete once the run's files are closed
  ASSERT_EQ(outcomes.size(), 2u);
  const std::string report = read_file(dir_ / "m.out");
  EXPECT_EQ(count(report, "PY MULTIPLIERS APPLIED TO PILE GROUP"), 2u);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.load_case);
    ASSERT_TRUE(outcomes[static_cast<std::size_t>(c.load_case - 1)].converged);
    const std::string part = case_part(report, c.load_case);

    expect_multipliers(part, c.x, c.y);

    // The head shears at the cap: local 2 along +X, local 3 along -Y for a
    // vertical pile.
    const Share along_x = share(std::abs(c.load_x), c.x);
    const Share along_y = share(std::abs(c.load_y), c.y);
    const auto shear_2 = numbered_rows(part, "MAX SHEAR FORCE AT CAP IN 2 DIRECTION", 6);
    const auto shear_3 = numbered_rows(part, "MAX SHEAR FORCE AT CAP IN 3 DIRECTION", 6);
    ASSERT_EQ(shear_2.size(), 6u);
    ASSERT_EQ(shear_3.size(), 6u);
    double sum_x = 0.0, sum_y = 0.0;
    for (std::size_t p = 0; p < 6; ++p) {
      const double x = std::copysign(along_x.shear[p], c.load_x);
      const double y = -std::copysign(along_y.shear[p], c.load_y);
      EXPECT_NEAR(shear_2[p][0], x, 0.005 * std::abs(x)) << "pile " << p + 1;
      EXPECT_NEAR(shear_3[p][0], y, 0.005 * std::abs(y)) << "pile " << p + 1;
      sum_x += shear_2[p][0];
      sum_y -= shear_3[p][0];
    }
    // Equilibrium, to the five figures the summary prints.
    EXPECT_NEAR(sum_x, c.load_x, 6 * 5e-4);
    EXPECT_NEAR(sum_y, c.load_y, 6 * 5e-4);

    // Every head moves with the cap by the closed form's displacement.
    const auto& u = outcomes[static_cast<std::size_t>(c.load_case - 1)].u;
    for (int p = 0; p < 6; ++p) {
      const double ux = u[static_cast<std::size_t>(fem::pile_equation(p, 0, fem::PileDofOrder::x, 51))];
      const double uy = u[static_cast<std::size_t>(fem::pile_equation(p, 0, fem::PileDofOrder::y, 51))];
      EXPECT_NEAR(ux, std::copysign(along_x.displacement, c.load_x), 0.01 * along_x.displacement) << p;
      EXPECT_NEAR(uy, std::copysign(along_y.displacement, c.load_y), 0.01 * along_y.displacement) << p;
    }
  }
}

TEST_F(PyMultiplierRun, TheShippedExampleShowsWhatEachCaseApplied) {
  // examples/group_py_multipliers.in: case 1 pushes the group along +X, case
  // 2 along -Y; a direction the group does not move in keeps 1.0.
  auto p = layer(example("group_py_multipliers.in"));
  EXPECT_EQ(run_engine(*p), 0);
  const std::string report = read_file(dir_ / "m.out");
  EXPECT_EQ(count(report, "PY MULTIPLIERS APPLIED TO PILE GROUP"), 2u);
  expect_multipliers(case_part(report, 1), {0.3, 0.4, 0.8, 0.3, 0.4, 0.8}, {1.0, 1.0, 1.0, 1.0, 1.0, 1.0});
  expect_multipliers(case_part(report, 2), {1.0, 1.0, 1.0, 1.0, 1.0, 1.0}, {0.5, 0.5, 0.5, 0.9, 0.9, 0.9});
}

}  // namespace
}  // namespace zandor::driver
