#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "zandor/analysis/pile_element_forces.h"
#include "zandor/analysis/pile_soil_matrix.h"
#include "zandor/common/load_case_records.h"
#include "zandor/common/testing/report_testing.h"
#include "zandor/common/testing/test_paths.h"
#include "zandor/fem/pile_element.h"
#include "zandor/fem/pile_system.h"
#include "zandor/report/pile_displacement_report.h"
#include "zandor/report/pile_element_force_report.h"
#include "zandor/report/pile_results.h"
#include "zandor/report/pile_tip_report.h"

namespace zandor::report {
namespace {

using model::UnitsOption;

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> w;
  for (std::string s; in >> s;) w.push_back(s);
  return w;
}

// Rows of a table: the lines after `title` whose first word is an integer,
// until a line that is neither such a row, blank nor a repeated heading.
std::vector<std::vector<double>> numeric_rows(const std::vector<std::string>& lines, std::size_t from, int columns) {
  std::vector<std::vector<double>> rows;
  for (std::size_t i = from; i < lines.size(); ++i) {
    const auto w = words(lines[i]);
    if (static_cast<int>(w.size()) != columns) continue;
    std::vector<double> v;
    bool ok = true;
    for (const auto& s : w) {
      char* end = nullptr;
      v.push_back(std::strtod(s.c_str(), &end));
      if (*end != '\0') ok = false;
    }
    if (ok) rows.push_back(v);
  }
  return rows;
}

std::size_t find_line(const std::vector<std::string>& lines, const std::string& text, std::size_t from = 0) {
  for (std::size_t i = from; i < lines.size(); ++i) {
    if (lines[i].find(text) != std::string::npos) return i;
  }
  return lines.size();
}

// Two piles of three nodes with the other nodes numbered from 101: the rows
// of the displacement table are nodes 1, 101, 102 and 2, 103, 104; a pinned
// head shows -0.5 times the rotations of the node below.
TEST(PileDisplacementTables, NodeNumbersRunOnFromTheOffsetThroughAllPiles) {
  CapturedIo io;
  std::vector<double> u(36);
  for (std::size_t i = 0; i < u.size(); ++i) u[i] = 0.001 * static_cast<double>(i + 1);
  model::ResultMaxima maxima;
  print_pile_displacements(io.report, u, PileVectorTable::pile_displacements, {2, 3, 100}, 0, 4,
                           UnitsOption::kips_inches, maxima);
  const auto lines = text_lines(io.report_text.str());
  ASSERT_NE(find_line(lines, " DISPLACEMENTS FOR LOAD CASE   4"), lines.size());
  const auto rows = numeric_rows(lines, 0, 7);
  ASSERT_EQ(rows.size(), 6u);
  const int expected[6] = {1, 101, 102, 2, 103, 104};
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(rows[i][0], expected[i]);
  // Pile 1 head: X, Y, Z its own; rotations about X and Y from node 2's
  // (entries 10 and 11: 0.011, 0.012), torsion its own (0.004).
  EXPECT_DOUBLE_EQ(rows[0][1], 0.002);
  EXPECT_DOUBLE_EQ(rows[0][3], 0.001);
  EXPECT_DOUBLE_EQ(rows[0][4], -0.0055);
  EXPECT_DOUBLE_EQ(rows[0][5], -0.006);
  EXPECT_DOUBLE_EQ(rows[0][6], 0.004);
  // The out-of-balance table keeps the head's own values.
  CapturedIo io2;
  print_pile_displacements(io2.report, u, PileVectorTable::out_of_balance, {2, 3, 100}, 0, 4,
                           UnitsOption::kips_inches, maxima);
  const auto rows2 = numeric_rows(text_lines(io2.report_text.str()), 0, 7);
  ASSERT_EQ(rows2.size(), 6u);
  EXPECT_DOUBLE_EQ(rows2[0][4], 0.005);
}

// The head summary raises the head maxima by magnitude, strictly: an equal
// magnitude keeps the stored case and pile, a larger one of the other sign
// replaces it with its sign.
TEST(PileDisplacementTables, HeadSummaryRaisesTheHeadMaximaByMagnitude) {
  model::ResultMaxima maxima;
  const auto head = [](double x) {
    std::vector<double> u(18, 0.0);  // one pile of three nodes
    u[1] = x;
    return u;
  };
  struct Step {
    int load_case;
    double x;
    double expect_value;
    int expect_case;
  };
  const Step steps[] = {{1, 0.5, 0.5, 1}, {2, -0.5, 0.5, 1}, {3, -0.75, -0.75, 3}, {4, 0.7, -0.75, 3}};
  for (const Step& s : steps) {
    CapturedIo io;
    print_pile_displacements(io.report, head(s.x), PileVectorTable::head_summary, {1, 3, 10}, 1, s.load_case,
                             UnitsOption::kips_inches, maxima);
    EXPECT_EQ(maxima[model::MaximumEntry::head_x].value, s.expect_value);
    EXPECT_EQ(maxima[model::MaximumEntry::head_x].load_case, s.expect_case);
    EXPECT_EQ(maxima[model::MaximumEntry::head_x].pile, 1);
  }
}

// A force table whose values need the exponent form in places: a large
// negative value is judged by its printed width, so no row prints asterisks;
// a row of small negative values keeps one decimal.
TEST(PileElementForceReport, EveryValueFitsItsField) {
  analysis::PileForceTable t(2);
  for (int c = 0; c < 12; ++c) {
    t.f(0, c) = -1.5 - c;
    t.f(1, c) = 10.0 * c;
  }
  t.f(1, 0) = -2.5e6;  // fits F9.1 positive, not with its sign
  CapturedIo io;
  print_pile_element_forces(io.report, t, {1, 3, 40}, 7, 2, 1, UnitsOption::kips_inches);
  const std::string text = io.report_text.str();
  EXPECT_EQ(text.find('*', text.find("Pile Element Forces") + 30), std::string::npos) << text;
  const auto lines = text_lines(text);
  const std::size_t first = find_line(lines, "    8    1     2");
  ASSERT_LT(first, lines.size()) << text;
  EXPECT_NE(lines[first].find("     -7.5"), std::string::npos) << lines[first];  // FAX = F(r,7) in F9.1
  const std::size_t second = find_line(lines, "    9   41     2");
  ASSERT_LT(second, lines.size()) << text;
  EXPECT_NE(lines[second + 1].find("-0.25E+07"), std::string::npos) << lines[second + 1];
  EXPECT_EQ(find_line(lines, "The failure ratio"), lines.size());  // NLOPT 1
}

// The tip force joins the axial component of each pile's last soil node,
// with three components as with four; a group above the ground writes its
// heads as zeros in the SOI records.
TEST(SoilResistances, TipForceJoinsTheAxialComponentOfTheLastSoilNode) {
  for (int c : {3, 4}) {
    SCOPED_TRACE(c);
    const soil::SoilDofLayout layout{2, 3, c, 5.0};  // heads above ground: 2 soil nodes a pile
    soil::SoilSprings springs;
    springs.resistance.assign(static_cast<std::size_t>(layout.dofs()), 0.0);
    for (std::size_t i = 0; i < springs.resistance.size(); ++i) springs.resistance[i] = static_cast<double>(i);
    springs.tip_resistance = {100.0, 200.0};
    const auto r = resistances_with_tips(springs, layout);
    for (int p = 0; p < 2; ++p) {
      const auto axial = static_cast<std::size_t>(layout.dof(p, 1, soil::SoilComponent::axial));
      EXPECT_EQ(r[axial], springs.resistance[axial] + springs.tip_resistance[static_cast<std::size_t>(p)]);
      EXPECT_EQ(r[axial - 1], springs.resistance[axial - 1]);  // Y untouched
    }
    const auto rec = soil_record_of_pile(r, layout, 1);
    ASSERT_EQ(rec.size(), static_cast<std::size_t>(3 * c));
    for (int d = 0; d < c; ++d) EXPECT_EQ(rec[static_cast<std::size_t>(d)], 0.0);
    EXPECT_EQ(rec[static_cast<std::size_t>(c)], springs.resistance[static_cast<std::size_t>(layout.dof(1, 0, 0))]);
  }
}

// The tip table: ITIP 1 prints the axial force alone under a header that
// names only the force unit; any other ITIP the three forces of TSTIF and
// the three moments of the rotational spring, moments in kip-feet in unit
// system 3. The tip of pile p is node offset + p (N - 1).
TEST(PileTipForces, AxialAloneOrAllSixInTheirUnits) {
  std::vector<double> u(2 * 6 * 3, 0.0);  // two piles of three nodes
  for (int p = 0; p < 2; ++p) {
    for (int d = 0; d < 6; ++d) u[static_cast<std::size_t>(6 * (3 * p + 2) + d)] = 0.001 * (d + 1) * (p + 1);
  }
  {
    CapturedIo io;
    print_pile_tip_forces(io.report, u, 1000.0, 500.0, 1, {2, 3, 20}, 5, UnitsOption::english_mixed);
    const auto lines = text_lines(io.report_text.str());
    const std::vector<std::string> expected = {"",
                                               " ------------- Pile Tip SPRING FORCES--------------",
                                               " Forces are in units of Kips",
                                               " Pile NODE LOAD     Z",
                                               "    1   22    5      1.000",
                                               "    2   24    5      2.000"};
    EXPECT_EQ(lines, expected);
  }
  {
    CapturedIo io;
    // Forces 1000 x 0.002, 0.004, 0.006; moments 500 x 0.008, 0.010, 0.012 in
    // kip-in over 12.
    print_pile_tip_forces(io.report, u, 1000.0, 500.0, 2, {2, 3, 20}, 5, UnitsOption::english_mixed);
    const auto lines = text_lines(io.report_text.str());
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[2], " Forces are in units of Kips, Moments are in units of Kip-ft");
    EXPECT_EQ(lines[5], "    2   24    5      2.000      4.000      6.000      0.333      0.417      0.500");
  }
}

// The torque each tip holds is its torsional spring times its twist (DOF 4
// of the tip node), printed per pile and in total, with the soil's total
// beside it where the soil has torsion springs; kip-feet in unit system 3,
// kN-m as computed in system 1. Twists 0.004 and 0.008 rad on springs of
// 1000 and 2000: 4 and 16, 20 in all (4/12 = 0.333 kip-ft ...).
TEST(PileTipTorques, EachTipsSpringTimesItsTwistAndTheTotals) {
  std::vector<double> u(2 * 6 * 3, 0.0);
  for (int p = 0; p < 2; ++p) {
    for (int d = 0; d < 6; ++d) u[static_cast<std::size_t>(6 * (3 * p + 2) + d)] = 0.001 * (d + 1) * (p + 1);
  }
  const std::vector<double> springs{1000.0, 2000.0};
  EXPECT_DOUBLE_EQ(pile_tip_torque(u, springs, 3, 0), 4.0);
  EXPECT_DOUBLE_EQ(pile_tip_torque(u, springs, 3, 1), 16.0);
  struct Case {
    const char* what;
    UnitsOption units;
    std::optional<double> soil;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"kN and m, with the soil's torsion",
       UnitsOption::metric_m_kn,
       -7.5,
       {"", " ------------- Pile Tip TORQUES --------------", " Moments are in units of KN-M",
        " Pile NODE LOAD    RZ", "    1   22    5      4.000", "    2   24    5     16.000",
        " TOTAL AT THE TIPS            =        20.000 KN-M", " TOTAL IN THE SOIL (TORSION)  =        -7.500 KN-M"}},
      {"kips and feet, coupled soil without torsion springs",
       UnitsOption::english_mixed,
       std::nullopt,
       {"", " ------------- Pile Tip TORQUES --------------", " Moments are in units of Kip-ft",
        " Pile NODE LOAD    RZ", "    1   22    5      0.333", "    2   24    5      1.333",
        " TOTAL AT THE TIPS            =         1.667 Kip-ft"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CapturedIo io;
    print_pile_tip_torques(io.report, u, springs, c.soil, {2, 3, 20}, 5, c.units);
    EXPECT_EQ(text_lines(io.report_text.str()), c.expected);
  }
}

// A page break inside a pile's rows repeats the table's heading and the
// pile's number before the next row; three components print three values.
TEST(SoilResistances, PageBreakInsideAPileRepeatsHeadingAndPileNumber) {
  CapturedIo io;
  set_page_position(io.report, 1, 58);
  std::vector<double> r(2 * 5 * 3);
  for (std::size_t i = 0; i < r.size(); ++i) r[i] = static_cast<double>(i);
  print_soil_resistances(io.report, r, {2, 5, 30}, 3, false, SoilResistanceTable::near_field,
                         UnitsOption::metric_m_kn);
  const auto lines = text_lines(io.report_text.str());
  const std::vector<std::string> expected = {
      "",
      " NEAR FIELD SOIL RESISTANCE (Kilo-Newtons):     ",
      "                      X           Y           Z         Rz",
      "",
      " Pile Number   1",
      "          1       0.000       1.000       2.000",
      "         31       3.000       4.000       5.000",
      "         32       6.000       7.000       8.000",
      "",  // the rest of page 1
      page_heading("test.in", RunDate{}, 2),
      "",
      "",
      " NEAR FIELD SOIL RESISTANCE (Kilo-Newtons):     ",
      "                      X           Y           Z         Rz",
      "",
      " Pile Number   1",
      "         33       9.000      10.000      11.000",
  };
  ASSERT_GE(lines.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(expected.size())), expected);
}

// ---------------------------------------------------------------------------
// A loaded group solved through the pile system: two elastic piles of four
// nodes with soil springs on every node (X, Y, axial and torsion) and tip
// springs on all six tip freedoms, loads on the heads.

struct Group {
  static constexpr int piles = 2;
  static constexpr int n = 4;
  static constexpr int neq = 6 * n * piles;
  std::vector<double> batter{0.0, 0.0, 0.0, 0.0, 60.0, 60.0};
  model::PileMesh mesh{piles, n, 0, 1, {}, 0.0, 180.0};
  model::MemberValues member{1000.0, 800.0, 2000.0, 100.0, 4000.0, 1600.0};
  std::vector<int> soil_list;
  analysis::SoilStiffness soil;
  double tstif = 5.0e4;
  std::vector<double> f = std::vector<double>(neq, 0.0);
  std::vector<double> u;
  std::vector<double> g;

  Group() {
    mesh.batter_table = batter;
    soil_list.assign(static_cast<std::size_t>(fem::soil_dof_count(neq, n, 4, 0.0)), 0);
    fem::list_soil_dofs(soil_list, neq, n, 4, 0.0);
    soil.n = static_cast<int>(soil_list.size());
    const double k[4] = {5000.0, 4000.0, 8000.0, 1.0e5};  // X, Y, axial, torsion
    for (std::size_t i = 0; i < soil_list.size(); ++i) soil.values.push_back(k[i % 4]);
    // Head loads: axial, X, Y, torsion, about X, about Y.
    const double load[2][6] = {{1.0e5, 3.0e4, -2.0e4, 5.0e4, 0.0, 0.0}, {8.0e4, 1.0e4, 4.0e4, -2.0e4, 0.0, 0.0}};
    for (int p = 0; p < piles; ++p) {
      for (int d = 0; d < 6; ++d) f[static_cast<std::size_t>(fem::pile_equation(p, 0, d, n))] = load[p][d];
    }
    solve();
  }

  void solve() {
    std::vector<double> a(static_cast<std::size_t>(neq * neq), 0.0);
    auto at = [&](int i, int j) -> double& { return a[static_cast<std::size_t>(i + neq * j)]; };
    std::array<double, 144> k{};
    std::array<double, 96> s{};
    std::array<int, 12> lm{};
    for (int p = 0; p < piles; ++p) {
      for (int e = 0; e + 1 < n; ++e) {
        fem::element_stiffness_wrapper(k, s, mesh, p, e, member);
        fem::pile_element_dofs(lm, p, e, n);
        for (int i = 0; i < 12; ++i) {
          for (int j = 0; j < 12; ++j) at(lm[i], lm[j]) += k[static_cast<std::size_t>(i + 12 * j)];
        }
      }
      for (int d = 0; d < 6; ++d) {
        const int eq = fem::pile_equation(p, n - 1, d, n);
        at(eq, eq) += tstif;
      }
    }
    for (std::size_t i = 0; i < soil_list.size(); ++i) at(soil_list[i], soil_list[i]) += soil.values[i];
    const std::vector<double> a0 = a;
    // Dense Gaussian elimination with partial pivoting.
    std::vector<double> b = f;
    for (int c = 0; c < neq; ++c) {
      int piv = c;
      for (int r = c + 1; r < neq; ++r) {
        if (std::abs(at(r, c)) > std::abs(at(piv, c))) piv = r;
      }
      for (int j = 0; j < neq; ++j) std::swap(at(c, j), at(piv, j));
      std::swap(b[static_cast<std::size_t>(c)], b[static_cast<std::size_t>(piv)]);
      for (int r = c + 1; r < neq; ++r) {
        const double m = at(r, c) / at(c, c);
        for (int j = c; j < neq; ++j) at(r, j) -= m * at(c, j);
        b[static_cast<std::size_t>(r)] -= m * b[static_cast<std::size_t>(c)];
      }
    }
    u.assign(static_cast<std::size_t>(neq), 0.0);
    for (int r = neq - 1; r >= 0; --r) {
      double sum = b[static_cast<std::size_t>(r)];
      for (int j = r + 1; j < neq; ++j) sum -= at(r, j) * u[static_cast<std::size_t>(j)];
      u[static_cast<std::size_t>(r)] = sum / at(r, r);
    }
    g.assign(static_cast<std::size_t>(neq), 0.0);
    for (int i = 0; i < neq; ++i) {
      double sum = -f[static_cast<std::size_t>(i)];
      for (int j = 0; j < neq; ++j) sum += a0[static_cast<std::size_t>(i + neq * j)] * u[static_cast<std::size_t>(j)];
      g[static_cast<std::size_t>(i)] = sum;
    }
  }

  double applied(int d) const {
    double s = 0.0;
    for (int p = 0; p < piles; ++p) s += f[static_cast<std::size_t>(fem::pile_equation(p, 0, d, n))];
    return s;
  }
};

struct CaseFiles {
  std::filesystem::path dir = test_temp_path("pile_results_files");
  SequentialFile pil, axl, mom, soi;
  DirectFile vmd;
  CaseFiles()
      : pil(open("CASE.PIL")), axl(open("CASE.AXL")), mom(open("CASE.MOM")), soi(open("CASE.SOI")),
        vmd(DirectFile::open(dir / "CASE.VMD", vmd_record_length)) {}
  ~CaseFiles() {
    vmd.close();
    std::filesystem::remove_all(dir);
  }
  SequentialFile open(const char* name) {
    std::filesystem::create_directories(dir);
    std::filesystem::remove(dir / name);
    return SequentialFile::open(dir / name);
  }
};

TEST(PileResults, CoupledSoilResistancesAreTheStiffnessTimesTheMotions) {
  // A coupled soil stiffness over three soil terms held as two groups,
  // {0, 2} with [[2, 1], [1, 3]] and {1} with [5]: r = K x by hand, the
  // terms between the groups zeros. The soil terms sit on equations 4, 7, 9.
  analysis::SoilStiffness k;
  k.full = true;
  k.n = 3;
  k.groups.n = 3;
  k.groups.equation = {0, 2, 1};
  k.groups.first = {0, 2, 3};
  k.groups.at = {0, 4};
  k.groups.values.assign({2.0, 1.0, 1.0, 3.0, 5.0});
  const std::vector<int> soil_list{4, 7, 9};
  std::vector<double> u(10, 0.0);
  u[4] = 0.5;
  u[7] = -2.0;
  u[9] = 4.0;
  const std::vector<double> r = soil_spring_resistances(k, soil_list, u);
  ASSERT_EQ(r.size(), 3U);
  EXPECT_EQ(r[0], 2.0 * 0.5 + 1.0 * 4.0);
  EXPECT_EQ(r[1], 5.0 * -2.0);
  EXPECT_EQ(r[2], 1.0 * 0.5 + 3.0 * 4.0);
}

// The group's soil resistances, tip forces and loads balance in X, Y, Z and
// torsion, as the report prints them and as the result files hold them; and
// every record of the case reads back equal to what the report prints.
TEST(PileResults, GroupInEquilibriumInTheReportAndTheFiles) {
  const Group grp;
  CaseFiles files;
  PileResultFiles out{files.pil, files.axl, files.mom, files.soi, files.vmd};
  model::RunBlocks blocks;
  blocks.print.pile_displacements = 1;
  blocks.print.out_of_balance = 1;
  blocks.print.soil_forces = 1;
  blocks.print.pile_forces = 1;
  blocks.run.nlopt = 1;
  const std::vector<model::MemberValues> members(Group::n - 1, grp.member);
  // The near-field springs of this soil are linear: their resistances are
  // the stiffness times the displacements, no tip q-z.
  const std::vector<double> r = soil_spring_resistances(grp.soil, grp.soil_list, grp.u);
  soil::SoilSprings springs{r, {0.0, 0.0}, {0.0, 0.0}, {}, {}};
  const int load_case = 2;
  const int frame_members = 3;
  PileCaseInput in{grp.u,
                   grp.g,
                   analysis::recover_linear_pile_element_forces(grp.u, grp.mesh, members, {}),
                   grp.mesh,
                   {Group::piles, Group::n, 10},
                   load_case,
                   frame_members,
                   {&grp.soil, grp.soil_list, &springs, 4},
                   {},
                   model::SoilInteractionMode::nonlinear_multipliers,
                   {.itip = 2, .tstif = grp.tstif}};
  model::ResultMaxima maxima;
  CapturedIo io;
  const PileCaseResult res = print_pile_results(io.report, io.screen, out, in, blocks, maxima, {}, io.sink);
  const auto lines = text_lines(io.report_text.str());

  // From the report: the soil check and the tip forces.
  const double names_tol = 1e-6;
  std::array<double, 4> soil_sum{};
  const char* names[4] = {"IN X DIRECTION =", "IN Y DIRECTION =", "IN Z DIRECTION =", "IN Torsion Dir ="};
  for (int c = 0; c < 4; ++c) {
    const std::size_t i = find_line(lines, names[c]);
    ASSERT_LT(i, lines.size());
    soil_sum[static_cast<std::size_t>(c)] = std::stod(lines[i].substr(lines[i].find('=') + 1));
  }
  const std::size_t tips = find_line(lines, " Pile NODE LOAD");
  ASSERT_LT(tips, lines.size());
  std::array<double, 4> tip_sum{};  // X, Y, Z, torsion
  for (std::size_t i = tips + 1; i < tips + 1 + Group::piles; ++i) {
    const auto w = words(lines[i]);
    ASSERT_EQ(w.size(), 9u) << lines[i];
    tip_sum[2] += std::stod(w[3]);
    tip_sum[0] += std::stod(w[4]);
    tip_sum[1] += std::stod(w[5]);
    tip_sum[3] += std::stod(w[6]);
  }
  // Pile-system order of the applied loads: axial, X, Y, torsion.
  const double applied[4] = {grp.applied(1), grp.applied(2), grp.applied(0), grp.applied(3)};
  for (int c = 0; c < 4; ++c) {
    SCOPED_TRACE(names[c]);
    const auto k = static_cast<std::size_t>(c);
    EXPECT_NEAR(soil_sum[k] + tip_sum[k], applied[c], names_tol * std::abs(applied[c]));
    EXPECT_GT(std::abs(tip_sum[k]), 1e-3 * std::abs(applied[c]));  // both carry a share
  }

  // From the files: SOI records plus TSTIF times the PIL tip displacements.
  files.pil.rewind();
  files.soi.rewind();
  const auto nodes = read_node_values(files.pil, Group::piles * Group::n, "PIL");
  ASSERT_TRUE(nodes);
  std::array<double, 4> file_sum{};
  const std::size_t soil_table = find_line(lines, " NEAR FIELD SOIL RESISTANCE");
  const auto soil_rows = numeric_rows(lines, soil_table, 5);
  ASSERT_EQ(soil_rows.size(), static_cast<std::size_t>(Group::piles * Group::n));
  for (int p = 0; p < Group::piles; ++p) {
    const auto rec = read_soil_record(files.soi, 4 * Group::n);
    ASSERT_TRUE(rec);
    for (std::size_t i = 0; i < rec->size(); ++i) {
      EXPECT_NEAR(soil_rows[static_cast<std::size_t>(p * Group::n) + i / 4][1 + i % 4], (*rec)[i], 5.1e-4);
    }
    for (std::size_t i = 0; i < rec->size(); ++i) file_sum[i % 4] += (*rec)[i];
    const NodeValues& tip = (*nodes)[static_cast<std::size_t>(p * Group::n + Group::n - 1)];
    file_sum[0] += grp.tstif * tip[1];
    file_sum[1] += grp.tstif * tip[2];
    file_sum[2] += grp.tstif * tip[0];
    file_sum[3] += grp.tstif * tip[3];
  }
  EXPECT_FALSE(read_soil_record(files.soi, 4 * Group::n));
  for (int c = 0; c < 4; ++c) {
    EXPECT_NEAR(file_sum[static_cast<std::size_t>(c)], applied[c], names_tol * std::abs(applied[c])) << names[c];
  }

  // PIL against the displacement table (F10.4).
  const std::size_t disp = find_line(lines, " *** Pile Displacements ***");
  const auto disp_rows = numeric_rows(lines, disp, 7);
  ASSERT_GE(disp_rows.size(), static_cast<std::size_t>(Group::piles * Group::n));
  for (std::size_t k = 0; k < static_cast<std::size_t>(Group::piles * Group::n); ++k) {
    const NodeValues& v = (*nodes)[k];
    const double printed[6] = {v[1], v[2], v[0], v[4], v[5], v[3]};
    for (std::size_t d = 0; d < 6; ++d) {
      if (k % Group::n == 0 && (d == 3 || d == 4)) continue;  // fixed head: its own rotations (0 here)
      EXPECT_NEAR(disp_rows[k][d + 1], printed[d], 5.1e-5) << "node " << k;
    }
  }

  // AXL, MOM and VMD against the element force table (F9.1).
  const std::size_t forces = find_line(lines, " *** Pile Element Forces ***");
  ASSERT_LT(forces, lines.size());
  files.axl.rewind();
  files.mom.rewind();
  const auto axl = read_axl_mom_group(files.axl, "AXL");
  const auto mom = read_axl_mom_group(files.mom, "MOM");
  ASSERT_TRUE(axl && mom);
  ASSERT_EQ(axl->values.size(), 6u);
  EXPECT_EQ(axl->kind, AxlMomKind::pile_elements);
  for (int r = 0; r < res.forces.rows; ++r) {
    SCOPED_TRACE(r);
    const int element = frame_members + r + 1;
    std::size_t at = forces;
    for (; at < lines.size(); ++at) {
      const auto w = words(lines[at]);
      if (w.size() == 9 && w[0] == std::to_string(element)) break;
    }
    ASSERT_LT(at, lines.size());
    const auto upper = words(lines[at]);
    const auto lower = words(lines[at + 1]);
    // Words: upper row element, node, case, then FAX F22 F33 M22 M33 TORQUE
    // from word 3; lower row node, case, then the same from word 2.
    const auto up = [&](int k) { return std::stod(upper[static_cast<std::size_t>(3 + k)]); };
    const auto low = [&](int k) { return std::stod(lower[static_cast<std::size_t>(2 + k)]); };
    EXPECT_NEAR(axl->values[static_cast<std::size_t>(r)], -low(0), 0.051);
    // MOM: the candidate of largest magnitude among the printed moments.
    const double cands[4] = {low(3), low(4), -up(3), -up(4)};
    double best = 0.0;
    for (double c : cands) {
      if (std::abs(c) > std::abs(best)) best = c;
    }
    EXPECT_NEAR(mom->values[static_cast<std::size_t>(r)], best, 0.051);
    const auto vmd = read_vmd_record(files.vmd, vmd_record_number(load_case, 6 + frame_members, r + 1));
    ASSERT_TRUE(vmd);
    // Place (from 0) and the printed value it carries.
    const double v_expect[10][2] = {{1, low(1)}, {2, low(2)}, {3, up(1)},  {4, up(2)},   {5, low(4)},
                                    {6, low(3)}, {7, up(4)},  {8, up(3)},  {13, -low(0)}, {14, up(0)}};
    for (const auto& e : v_expect) {
      const double tol = 0.051 + 1e-6 * std::abs(e[1]);
      EXPECT_NEAR((*vmd)[static_cast<std::size_t>(e[0])], e[1], tol) << "place " << e[0] + 1;
    }
    EXPECT_EQ((*vmd)[10], 60.0F);  // an embedded group: every element regular
    EXPECT_EQ((*vmd)[11], 0.0F);  // NLOPT 1: no ratios
  }
  EXPECT_EQ(maxima[model::MaximumEntry::lateral_soil_x].load_case, load_case);
}

}  // namespace
}  // namespace zandor::report
