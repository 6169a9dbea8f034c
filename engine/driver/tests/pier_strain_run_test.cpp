// Whole runs of a pier whose columns and cap beams have cross sections
// (STRUCT J=2): the extreme strains each structure section reached in a
// load case's last iteration, against a fibre calculation of our own at the
// members' printed end forces, the warnings where a curve's end is passed,
// and the reset between cases; and the cap's element table.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cctype>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "zandor/driver/engine_main.h"
#include "whole_run_fixture.h"

namespace zandor::driver {
namespace {

using PierStrainRun = WholeRun;

// A W x D rectangle with four bars of area 1 at (+-b2, +-b3) (two groups,
// each from (b2, +-b3) across to -b2) and elastic
// user curves: concrete Ec = 3600 ksi to its end strains, bars Es = 29000
// ksi to +-steel_end (beyond the ends the curves go on along their last
// segments, so the section stays elastic and the warnings still speak).
struct Rect {
  double w, d, b2, b3;
  double concrete_first;  // the concrete curve's first (most compressive) strain
  double steel_end;       // the bars' curve ends at -steel_end and +steel_end
};

std::string section_lines(const Rect& r) {
  auto num = [](double v) {
    std::ostringstream s;
    s << v;
    return s.str();
  };
  const double ec = 3600.0, es = 29000.0;
  const double c0 = r.concrete_first;
  return " K=2 L=30 M=2 S=1,0,0,0 I=9\n NC=3," + num(ec * c0) + ",0," + num(-ec * c0) + "\n " + num(c0) + " 0 " +
         num(-c0) + "\n S1=3," + num(-es * r.steel_end) + ",0," + num(es * r.steel_end) + "\n " + num(-r.steel_end) +
         " 0 " + num(r.steel_end) + " Y=" + num(r.steel_end) + "\n W=" + num(r.w) + " D=" + num(r.d) +
         " N=2\n NG=2 HPI=0\n 1.0 " + num(r.b3) + " " + num(r.b2) + " 0 N=2 D=3\n 1.0 " + num(-r.b3) + " " +
         num(r.b2) + " 0 N=2 D=3\n";
}

// Column: 36 x 36, bars at the corners of a 30 x 30 square; its concrete
// curve ends at -0.0003 and its bars' at +-0.0002, both passed under the
// pier's loads. Cap beams: 36 wide, 48 deep, their curves' ends far out.
const Rect kColumn{36.0, 36.0, 15.0, 15.0, -0.0003, 0.0002};
const Rect kBeam{36.0, 48.0, 15.0, 21.0, -0.004, 0.001};
const Rect kCentre{36.0, 42.0, 15.0, 18.0, -0.004, 0.001};

std::string pier_input() {
  return "PROBLEM\nPier with sections\ntwo columns, cap beams\n:\nPRINT\n L=1 F=1 C=1\n"
         "CONTROL\n 2 U=0 N=17\n S=1 T=0 0.0 P=1\n I=100 T=0.0001\n"
         "PILE\n G=1\n K=1 L=480 E=4000 I=16286 J=32572 G=1700 A=452 D=24\n F=0 H=1\n 3 3\n 72 72\n 72 72\n"
         "SOIL\n L=1\n 35 0.09 0.0000723 0 0 0 5 0.3 0.01 600 1 2 1 0 0 0 0 0 0 E=0 -600 B=-600\n"
         " 35 0.09 0.0000723 0 0 0 5 0.3 0.01\n 30 0 0 2\n"
         "STRUCT\n N=2 J=2 C=2 B=1 O=36 S=72 H=180\n" +
         section_lines(kColumn) + section_lines(kBeam) + section_lines(kCentre) +
         "CAP\n E=3600 U=0.2 T=48\n 0\nREMOVE\n 1 1\n 2 2\n 0\nLOAD\n"
         // Case 1 bends the columns both ways; case 2, lighter, must not
         // print case 1's strains again.
         // (the column tops are joints 29 and 34).
         " 29 34 5 L=1 F=60 30 400 0 0 0\n 29 34 5 L=2 F=0 0 150 0 0 0\n 0\n";
}

struct Extremes {
  double cmax = -1e30, cmin = 1e30, smax = -1e30, smin = 1e30;
};

// A member end's printed forces: FAX, F22, F33, M22, M33.
struct MemberEnds {
  std::array<double, 5> i{}, j{};
};

// Our own fibre calculation. The nonlinear element integrates its section at
// two stations, with curvatures from the end rotations over half-lengths:
// for a member without span loads they lie at its quarter points, where the
// moments of the printed end moments Mi (at i) and Mj (at j, its sign that
// of an end force) are (3 Mi - Mj) / 4 and (Mi - 3 Mj) / 4. The section is
// elastic: strain = N / EA + M3 y2 / EI3 + M2 y3 / EI2 on the transformed
// section (bars at Es less the concrete they displace). M33 bends across the
// width W (local 2), M22 across the depth D. Concrete strains are taken at
// the outermost of the 9 Gauss points across each side, bars at their
// centres.
Extremes own_extremes(const Rect& r, const std::vector<MemberEnds>& members) {
  const double ec = 3600.0, es = 29000.0, bars = 4.0;
  const double ea = ec * (r.w * r.d - bars) + es * bars;
  const double ei3 = ec * std::pow(r.w, 3) * r.d / 12.0 + (es - ec) * bars * r.b2 * r.b2;
  const double ei2 = ec * std::pow(r.d, 3) * r.w / 12.0 + (es - ec) * bars * r.b3 * r.b3;
  const double g9 = 0.9681602395076261;  // outermost 9-point Gauss-Legendre abscissa
  Extremes x;
  for (const MemberEnds& m : members) {
    const double n = -m.i[0];  // FAX at i: compression positive
    const double eps0 = n / ea;
    for (const double a : {0.75, 0.25}) {
      const double m2 = a * m.i[3] - (1.0 - a) * m.j[3];
      const double m3 = a * m.i[4] - (1.0 - a) * m.j[4];
      const double bend_c = std::abs(m3) / ei3 * g9 * r.w / 2.0 + std::abs(m2) / ei2 * g9 * r.d / 2.0;
      const double bend_s = std::abs(m3) / ei3 * r.b2 + std::abs(m2) / ei2 * r.b3;
      x.cmax = std::max(x.cmax, eps0 + bend_c);
      x.cmin = std::min(x.cmin, eps0 - bend_c);
      x.smax = std::max(x.smax, eps0 + bend_s);
      x.smin = std::min(x.smin, eps0 - bend_s);
    }
  }
  return x;
}

struct PrintedSection {
  Extremes x;
  bool concrete_warning = false, steel_compression = false, steel_tension = false;
};

// One load case's block of the report.
struct CaseReport {
  std::map<int, PrintedSection> sections;           // by property set
  std::map<int, std::vector<MemberEnds>> members;  // by property set
};

std::vector<CaseReport> read_cases(const std::string& text) {
  std::vector<CaseReport> cases;
  std::istringstream in(text);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  int set = 0;        // the strain section in hand
  int member_set = 0;  // the member heading in hand
  int step = 0;       // 1: concrete row next, 2: steel row next
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string& l = lines[k];
    if (l.find("LOAD CASE #=") != std::string::npos) {
      cases.emplace_back();
      set = member_set = step = 0;
      continue;
    }
    if (cases.empty()) continue;
    CaseReport& c = cases.back();
    if (l.find("NEXT SECTION IS FOR MATERIAL #") != std::string::npos) {
      set = std::stoi(l.substr(l.find('#') + 1));
      step = 1;
      continue;
    }
    if (l.find("ELEM NODE") != std::string::npos) set = step = 0;
    if (set != 0) {
      PrintedSection& s = c.sections[set];
      // Rows (I5,E11.4,1X,E11.4) and (I5,I5,E11.4,1X,E11.4): a negative
      // maximum runs into the integer before it.
      static const std::regex concrete_row(R"(^[ \d]{5}[ -]\d\.\d{4}E[-+]\d\d [ -]\d\.\d{4}E[-+]\d\d\s*$)");
      static const std::regex steel_row(R"(^[ \d]{10}[ -]\d\.\d{4}E[-+]\d\d [ -]\d\.\d{4}E[-+]\d\d\s*$)");
      if (step == 1 && std::regex_match(l, concrete_row)) {
        s.x.cmax = std::stod(l.substr(5, 11));
        s.x.cmin = std::stod(l.substr(17, 11));
        step = 2;
      } else if (step == 2 && std::regex_match(l, steel_row)) {
        s.x.smax = std::stod(l.substr(10, 11));
        s.x.smin = std::stod(l.substr(22, 11));
        step = 3;
      }
      if (l.find("CONCRETE LIMITS EXCEEDED IN COMPRESSION") != std::string::npos) s.concrete_warning = true;
      if (l.find("STEEL LIMITS EXCEEDED IN COMPRESSION") != std::string::npos) s.steel_compression = true;
      if (l.find("STEEL LIMITS EXCEEDED IN TENSION") != std::string::npos) s.steel_tension = true;
      continue;
    }
    if (l.find("*** COLUMN SEGMENTS") != std::string::npos) member_set = 2;
    else if (l.find("*** BEAM SEGMENTS") != std::string::npos) member_set = 3;
    else if (l.find("*** CENTER BEAM SEGMENT") != std::string::npos) member_set = 4;
    else if (l.find("*** CONNECTOR") != std::string::npos) member_set = 1;
    const auto w = words(l);
    if (member_set > 1 && w.size() == 9 && k + 1 < lines.size()) {
      const auto v = words(lines[k + 1]);
      if (v.size() != 6) continue;
      MemberEnds m;
      for (std::size_t q = 0; q < 5; ++q) {
        m.i[q] = std::stod(w[3 + q]);
        m.j[q] = std::stod(v[1 + q]);
      }
      c.members[member_set].push_back(m);
    }
  }
  return cases;
}

TEST_F(PierStrainRun, EachStructureSectionPrintsTheExtremesOfItsMembersWithItsWarnings) {
  auto p = layer(pier_input());
  ASSERT_EQ(run_engine(*p), 0);
  const std::string text = read_file(dir_ / "m.out");
  const std::vector<CaseReport> cases = read_cases(text);
  ASSERT_EQ(cases.size(), 2u);
  struct Expect {
    int set;
    const Rect* rect;
    std::array<bool, 3> warnings[2];  // per case: concrete, steel compression, steel tension
  };
  const Expect expect[] = {
      {2, &kColumn, {{true, true, true}, {false, false, false}}},
      {3, &kBeam, {{false, false, false}, {false, false, false}}},
      {4, &kCentre, {{false, false, false}, {false, false, false}}},
  };
  for (std::size_t c = 0; c < cases.size(); ++c) {
    for (const Expect& e : expect) {
      SCOPED_TRACE("case " + std::to_string(c + 1) + ", property set " + std::to_string(e.set));
      ASSERT_EQ(cases[c].sections.count(e.set), 1u);
      ASSERT_FALSE(cases[c].members.at(e.set).empty());
      const PrintedSection& s = cases[c].sections.at(e.set);
      const Extremes own = own_extremes(*e.rect, cases[c].members.at(e.set));
      // The printed forces carry 5 digits or fewer, the strains 4.
      const auto near = [](double printed, double ours) {
        EXPECT_NEAR(printed, ours, 0.004 * std::abs(ours) + 1e-8);
      };
      near(s.x.cmax, own.cmax);
      near(s.x.cmin, own.cmin);
      near(s.x.smax, own.smax);
      near(s.x.smin, own.smin);
      EXPECT_EQ(s.concrete_warning, e.warnings[c][0]);
      EXPECT_EQ(s.steel_compression, e.warnings[c][1]);
      EXPECT_EQ(s.steel_tension, e.warnings[c][2]);
      // The warnings follow from our own strains and the curves' ends.
      EXPECT_EQ(s.concrete_warning, own.cmin < e.rect->concrete_first);
      EXPECT_EQ(s.steel_tension, own.smax > e.rect->steel_end);
    }
  }
  // Case 2 is lighter: had the extremes not been reset it would print case 1's.
  EXPECT_LT(std::abs(cases[1].sections.at(2).x.cmin), 0.7 * std::abs(cases[0].sections.at(2).x.cmin));
}

TEST_F(PierStrainRun, LinearPierOrNoSectionsPrintNoStructureStrains) {
  // J=1: the pier's members are linear; the report has no strains of its own.
  const std::string text = example("pier.in");
  auto p = layer(text);
  ASSERT_EQ(run_engine(*p), 0);
  EXPECT_EQ(read_file(dir_ / "m.out").find("MAXIMUM STRAINS FOR STRUCTURE"), std::string::npos);
}

TEST_F(PierStrainRun, CapElementTableListsTheCellsNotRemoved) {
  // A 3 x 3 group 72 apart: 2 x 2 cells of the cap grid, of which (1, 1) and
  // (2, 2) are removed. Each row left must be a cell not removed: its nine
  // nodes (grid order, row by row) a 72 x 72 block at the cap's level, with
  // the piles at its corners, mid-side nodes halfway and the centre in the
  // middle (coordinates from the report's own node table).
  auto p = layer(pier_input());
  ASSERT_EQ(run_engine(*p), 0);
  const std::string out = read_file(dir_ / "m.out");
  std::map<int, std::array<double, 3>> xyz;
  {
    std::istringstream in(out.substr(0, out.find(" - PILE CAP ELEMENTS -")));
    for (std::string l; std::getline(in, l);) {
      const auto w = words(l);
      if (w.size() == 10 && (w[1] == "R" || w[1] == "F") && std::isdigit(static_cast<unsigned char>(w[0][0]))) {
        xyz[std::stoi(w[0])] = {std::stod(w[7]), std::stod(w[8]), std::stod(w[9])};
      }
    }
  }
  const auto at = out.find(" - PILE CAP ELEMENTS -");
  ASSERT_NE(at, std::string::npos);
  std::istringstream in(out.substr(at));
  std::vector<std::vector<std::string>> rows;
  for (std::string l; std::getline(in, l);) {
    const auto w = words(l);
    if (w.size() == 12 && w[0] != "EL") rows.push_back(w);
    if (!rows.empty() && w.empty()) break;
  }
  ASSERT_EQ(rows.size(), 2u);
  std::vector<std::array<double, 2>> centres;
  for (std::size_t e = 0; e < rows.size(); ++e) {
    SCOPED_TRACE("element " + std::to_string(e + 1));
    EXPECT_EQ(rows[e][0], std::to_string(e + 1));
    EXPECT_EQ(rows[e][1], "1");
    EXPECT_EQ(rows[e][11], "48.00");
    std::array<std::array<double, 3>, 9> g{};
    for (std::size_t k = 0; k < 9; ++k) {
      const int node = std::stoi(rows[e][2 + k]);
      ASSERT_EQ(xyz.count(node), 1u) << node;
      g[k] = xyz[node];
      EXPECT_NEAR(g[k][2], 0.0, 1e-9);
    }
    EXPECT_NEAR(std::abs(g[2][0] - g[0][0]), 72.0, 1e-9);
    EXPECT_NEAR(std::abs(g[6][1] - g[0][1]), 72.0, 1e-9);
    const auto mid = [&](std::size_t a, std::size_t b, std::size_t m) {
      EXPECT_NEAR(g[m][0], 0.5 * (g[a][0] + g[b][0]), 1e-9) << m;
      EXPECT_NEAR(g[m][1], 0.5 * (g[a][1] + g[b][1]), 1e-9) << m;
    };
    mid(0, 2, 1);
    mid(0, 6, 3);
    mid(2, 8, 5);
    mid(6, 8, 7);
    mid(0, 8, 4);
    centres.push_back({g[4][0], g[4][1]});
  }
  // Piles are numbered along X, row after row: cell (i, j) has the piles
  // 3 (j - 1) + i, + 1, + 3 and + 4 at its corners. Cells (2, 1) and (1, 2)
  // are left, in that order.
  const std::array<std::array<int, 4>, 2> corners{{{2, 3, 5, 6}, {4, 5, 7, 8}}};
  for (std::size_t e = 0; e < rows.size(); ++e) {
    const std::array<int, 4> got{std::stoi(rows[e][2]), std::stoi(rows[e][4]), std::stoi(rows[e][8]),
                                 std::stoi(rows[e][10])};
    EXPECT_EQ(got, corners[e]) << "element " << e + 1;
  }
  EXPECT_NE(centres[0], centres[1]);
  // Without PRINT C=1 no table.
  std::string quiet = pier_input();
  replace(quiet, " L=1 F=1 C=1\n", " L=1 F=1\n");
  auto q = layer(quiet);
  ASSERT_EQ(run_engine(*q), 0);
  EXPECT_EQ(read_file(dir_ / "m.out").find(" - PILE CAP ELEMENTS -"), std::string::npos);
}

}  // namespace
}  // namespace zandor::driver
