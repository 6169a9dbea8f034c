// Whole runs of a two-column bent on a 3 x 2 group of 18 in piles in soft
// clay over sand, under 600 kips down and then 40 kips along X as well: at
// the tolerance Zandor_gen writes (1 force unit per pile node) the cases
// converge while the soil carries a total that differs from the load; the
// report and the screen must say so, with the figures, and a tight
// tolerance must carry the load and say nothing.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "zandor/driver/engine_main.h"
#include "whole_run_fixture.h"

namespace zandor::driver {
namespace {

using SupportBalanceRun = WholeRun;

// The same bent in kips and inches and in kN and metres (1 in = 0.0254 m,
// 1 kip = 4.4482216 kN, values to five digits); @T is TOLER.
const char* const kKipsInches = R"(PROBLEM
Two-column bent on a 3 x 2 group of 18 in square piles
soft clay over sand
:
CONTROL
 2 U=0 N=17
 S=1 T=0 0.0 P=1
 I=50 T=@T
PILE
 G=1
 K=1 L=600 E=4000 I=8748 J=14803 G=1700 A=324 D=18
 F=0 H=1
 3 2
 54 54
 54
SOIL
 L=2
 0 0 0.0000637 0.0035 0.02 0.0035 1 0.45 0.0035 180 4 3 1 0 0 0 0 0 0 \
 E=0 -180 B=0
 0 0 0.0000637 0.0035 0.02 0.0035 1 0.45 0.0035
 35 0.09 0.0000723 0 0 0 5 0.3 0.01 420 1 2 1 0 0 0 0 0 0 \
 E=-180 -600 B=0
 35 0.09 0.0000723 0 0 0 5 0.3 0.01
 30 0 0 2
STRUCT
 N=2 C=2 B=1 O=36 S=72 H=180
 A=1000 J=100000 I=80000 80000 E=4000 G=1700
 A=1200 J=120000 I=90000 90000 E=4000 G=1700
 A=1000 J=100000 I=80000 80000 E=4000 G=1700
CAP
 E=3600 U=0.2 T=48
 0
LOAD
 19 24 5 L=1 2 F=0 0 300 0 0 0
 19 24 5 L=2 F=20 0 0 0 0 0
 0
)";

const char* const kKilonewtonsMetres = R"(PROBLEM
Two-column bent on a 3 x 2 group of 18 in square piles
soft clay over sand
:
CONTROL
 2 U=1 N=17
 S=1 T=0 0.0 P=1
 I=50 T=@T
PILE
 G=1
 K=1 L=15.24 E=2.7579e+07 I=0.0036412 J=0.0061615 G=1.1721e+07 \
 A=0.20903 D=0.4572
 F=0 H=1
 3 2
 1.3716 1.3716
 1.3716
SOIL
 L=2
 0 0 17.291 24.132 0.02 24.132 6894.8 0.45 24.132 4.572 4 3 1 0 0 0 0 0 0 \
 E=0 -4.572 B=0
 0 0 17.291 24.132 0.02 24.132 6894.8 0.45 24.132
 35 24430 19.626 0 0 0 34474 0.3 68.948 10.668 1 2 1 0 0 0 0 0 0 \
 E=-4.572 -15.24 B=0
 35 24430 19.626 0 0 0 34474 0.3 68.948
 30 0 0 2
STRUCT
 N=2 C=2 B=1 O=0.9144 S=1.8288 H=4.572
 A=0.64516 J=0.041623 I=0.033299 0.033299 E=2.7579e+07 G=1.1721e+07
 A=0.77419 J=0.049948 I=0.037461 0.037461 E=2.7579e+07 G=1.1721e+07
 A=0.64516 J=0.041623 I=0.033299 0.033299 E=2.7579e+07 G=1.1721e+07
CAP
 E=2.4821e+07 U=0.2 T=1.2192
 0
LOAD
 19 24 5 L=1 2 F=0 0 1334.5 0 0 0
 19 24 5 L=2 F=88.964 0 0 0 0 0
 0
)";

// Per case: the soil check's sums X, Y, Z, and the warning's rows (applied,
// carried) when it spoke.
struct CaseFigures {
  std::array<double, 3> soil{};
  bool warned = false;
  std::array<std::array<double, 2>, 3> rows{};
};

std::map<int, CaseFigures> read_figures(const std::string& text) {
  std::map<int, CaseFigures> out;
  std::istringstream in(text);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  int c = 0;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string& l = lines[k];
    if (l.find("LOAD CASE #=") != std::string::npos) c = std::stoi(words(l).back());
    if (l.find(" *** Warning - Load case") != std::string::npos && l.find("converged, but its supports") != std::string::npos) {
      CaseFigures& f = out[std::stoi(words(l)[5])];
      f.warned = true;
      for (std::size_t d = 0; d < 3; ++d) {
        const auto w = words(lines[k + 3 + d]);
        f.rows[d] = {std::stod(w[2]), std::stod(w[3])};
      }
    }
    if (l.find("CHECK: TOTAL LOAD CARRIED BY THE SOIL") != std::string::npos) {
      for (std::size_t d = 0; d < 3; ++d) out[c].soil[d] = std::stod(words(lines[k + 2 + d])[4]);
    }
  }
  return out;
}

TEST_F(SupportBalanceRun, ConvergedCaseWhoseSoilDoesNotCarryTheLoadSaysSo) {
  struct Case {
    const char* what;
    const char* model;
    double toler;
    std::array<double, 3> applied[2];  // cases 1 and 2, X Y Z, by hand from the LOAD lines
  };
  const Case cases[] = {
      {"kips and inches, TOLER 1", kKipsInches, 1.0, {{0, 0, 600.0}, {40.0, 0, 600.0}}},
      {"kips and inches, TOLER 0.01", kKipsInches, 0.01, {{0, 0, 600.0}, {40.0, 0, 600.0}}},
      {"kN and metres, TOLER 1", kKilonewtonsMetres, 1.0, {{0, 0, 2669.0}, {177.928, 0, 2669.0}}},
      {"kN and metres, TOLER 0.01", kKilonewtonsMetres, 0.01, {{0, 0, 2669.0}, {177.928, 0, 2669.0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = c.model;
    std::ostringstream t;
    t << c.toler;
    replace(text, "@T", t.str());
    auto p = layer(text);
    ASSERT_EQ(run_engine(*p), 0);
    const std::map<int, CaseFigures> figures = read_figures(read_file(dir_ / "m.out"));
    const std::string screen = console(*p);
    int warned = 0;
    for (int k = 1; k <= 2; ++k) {
      SCOPED_TRACE("load case " + std::to_string(k));
      ASSERT_EQ(figures.count(k), 1u);
      const CaseFigures& f = figures.at(k);
      const std::array<double, 3>& a = c.applied[k - 1];
      // No tips and no soil under the cap: the soil's springs are the
      // supports. The allowance: 2 % of the larger of a direction's load and
      // a tenth of the resultant, at least TOLER.
      const double resultant = std::hypot(a[0], a[1], a[2]);
      bool off = false;
      for (std::size_t d = 0; d < 3; ++d) {
        const double allowance = std::max(0.02 * std::max(std::abs(a[d]), 0.1 * resultant), c.toler);
        off = off || std::abs(f.soil[d] - a[d]) > allowance;
      }
      EXPECT_EQ(f.warned, off);
      if (f.warned) {
        ++warned;
        for (std::size_t d = 0; d < 3; ++d) {
          EXPECT_NEAR(f.rows[d][0], a[d], 1e-4 * resultant) << d;
          // The carried total is the soil check's sum, found another way.
          EXPECT_NEAR(f.rows[d][1], f.soil[d], 2e-4 * std::abs(f.soil[d]) + 1e-3) << d;
        }
        EXPECT_NE(screen.find(" *** Warning - Load case    " + std::to_string(k) + " converged, but its supports"),
                  std::string::npos);
      }
    }
    // The loose tolerance leaves the lateral load carried 9 kips (7 kN) over
    // in case 2; the tight one carries it.
    if (c.toler == 1.0) {
      EXPECT_GE(warned, 1);
      EXPECT_TRUE(figures.at(2).warned);
    } else {
      EXPECT_EQ(warned, 0);
      EXPECT_NEAR(figures.at(2).soil[0], c.applied[1][0], 0.005 * c.applied[1][0]);
    }
  }
}

}  // namespace
}  // namespace zandor::driver
