// The soil rows a run prints (the report's NEAR FIELD table) and stores (the
// SOI records) hold the forces the analysis used, the base force of each tip
// among them, so that they add up to the applied load: the soil is all that
// holds a group whose heads are fixed in a cap with no other support.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "whole_run_fixture.h"
#include "zandor/common/load_case_records.h"
#include "zandor/common/record_file.h"
#include "zandor/driver/engine_main.h"
#include "zandor/report/pile_tip_report.h"

namespace zandor::driver {
namespace {

// A drilled shaft in stiff clay with a clay base, kN and m.
const char* const kClayShaft =
    "PROBLEM\n"
    "Drilled shaft with a base in stiff clay, kN and m\n"
    "50 kN lateral and 1800 kN down at the head\n"
    ":\n"
    "PRINT\n"
    " L=1 S=1 P=1\n"
    "CONTROL\n"
    " 1 U=1 N=31\n"
    " S=1 T=0 0.0 P=1\n"
    " I=100 T=0.0001\n"
    "PILE\n"
    " G=1\n"
    " K=1 L=15 E=25000000 I=0.0491 J=0.0982 G=10000000 A=0.785 D=1.0\n"
    " F=0 H=1\n"
    " 1 1\n"
    "SOIL\n"
    " L=1\n"
    " 0 0 19 100 0.005 100 20000 0.45 100 20 6 3 1 0 0 0 0 0 0 E=0 -20 B=-20\n"
    " 0 0 19 100 0.005 100 20000 0.45 100\n"
    " 100 0 0 3\n"
    "STRUCT\n"
    " N=0\n"
    "LOAD\n"
    " 1 F=50 0 1800 0 0 0\n"
    " 0\n";

// Four piles battered in X and in Y at the corners under a stiff cap, the
// axial springs along the axis (Z=1): a user t-z that reaches its plateau and
// a user q-z tip that carries the rest.
const char* const kBatteredGroup =
    "PROBLEM\n"
    "Four piles battered in X and Y at the corners, axial springs along the axis\n"
    "User t-z with a plateau and a user q-z tip, kips and inches\n"
    ":\n"
    "PRINT\n"
    " L=1 S=1 P=1\n"
    "CONTROL\n"
    " 1 U=0 N=7 Z=1\n"
    " S=1 T=0 0.0 P=1\n"
    " I=100 T=1.0E-6\n"
    "PILE\n"
    " G=1\n"
    " K=1 L=360 E=4000 I=16286 J=32572 G=1700 A=452 D=24\n"
    " F=0 H=1\n"
    " 2 2\n 72\n 72\n"
    "BATTER\n"
    " 1 4 1 C=0.25\n"
    " 0\n"
    "SOIL\n"
    " L=1\n"
    " 0 0 0 0 0 0 0 0 0 500 7 5 2 0 0 0 0 0 0 E=0 -500\n"
    " 0 0 0 0 0 0 0 0 0\n"
    " 0 100\n 0 100\n 0 100\n 0 100\n"
    " 0 0.1 100\n 0 0.002 0.002\n 0 0.1 100\n 0 0.002 0.002\n"
    " 0 100\n 0 1\n 0 100\n 0 1\n"
    " 0 0 0 5\n"
    " 0.1 0.5 2\n"
    " 20 60 80\n"
    "STRUCT\n"
    " N=0\n"
    "CAP\n"
    " E=4000000 U=0.2 T=100\n"
    " 0\n"
    "LOAD\n"
    " 7 F=60 0 360 0 0 0\n"
    " 0\n";

// The NEAR FIELD rows of the first load case, pile after pile: X, Y, Z, Rz.
std::vector<std::array<double, 4>> near_field_rows(const std::string& report) {
  std::vector<std::array<double, 4>> rows;
  const auto start = report.find("NEAR FIELD SOIL RESISTANCE");
  if (start == std::string::npos) return rows;
  const std::regex row(R"(^ +\d+ +(-?\d+\.\d+) +(-?\d+\.\d+) +(-?\d+\.\d+) +(-?\d+\.\d+)$)");
  std::istringstream in(report.substr(start));
  for (std::string line; std::getline(in, line);) {
    if (line.find("SUMMARY OF PILE FORCES") != std::string::npos || line.find("Force Results") != std::string::npos)
      break;
    std::smatch m;
    if (std::regex_match(line, m, row)) rows.push_back({std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])});
  }
  return rows;
}

// The SOI records of the first load case, one a pile of `values` values.
std::vector<std::vector<double>> first_case_soil_records(const std::filesystem::path& file, int piles, int values) {
  SequentialFile soi = SequentialFile::open(file);
  std::vector<std::byte> header;
  std::vector<std::vector<double>> out;
  if (soi.read(header) != ReadStatus::ok) return out;
  for (int pile = 0; pile < piles; ++pile) {
    auto record = read_soil_record(soi, values);
    if (!record) break;
    out.push_back(std::move(*record));
  }
  return out;
}

// The torque about Z at (x0, y0) that SOI records carry: their torsion and
// the moment of their lateral forces at the nodes xyz (pile nodes x 3,
// column by column).
struct TorqueParts {
  double torsion = 0.0;
  double lateral_moment = 0.0;
};
TorqueParts torque_parts(const std::vector<std::vector<double>>& records, const std::vector<double>& xyz, int nodes,
                         double x0, double y0) {
  TorqueParts t;
  const std::size_t count = records.size() * static_cast<std::size_t>(nodes);
  for (std::size_t pile = 0; pile < records.size(); ++pile) {
    for (int node = 0; node < nodes; ++node) {
      const std::size_t i = pile * static_cast<std::size_t>(nodes) + static_cast<std::size_t>(node);
      const auto at = [&](int d) { return records[pile][static_cast<std::size_t>(node * 4 + d)]; };
      t.torsion += at(3);
      t.lateral_moment += (xyz[i] - x0) * at(1) - (xyz[count + i] - y0) * at(0);
    }
  }
  return t;
}

class SoilRowsRun : public WholeRun {};

TEST_F(SoilRowsRun, RowsAndSoiRecordsAddUpToTheAppliedLoad) {
  struct Case {
    const char* what;
    std::string input;
    int piles, nodes;
    std::array<double, 3> load;  // X, Y, Z applied at the head or cap
    double slack;                // what the iteration tolerance leaves, summed over the nodes
    // The records against the printed totals (the analysis' own springs):
    // what the tolerance leaves between the last two iterations. Nodes whose
    // curves give nothing (the clay shaft's top 1.5 m and its base diameter
    // without side friction) carry nothing in either.
    double agree;
  };
  const Case cases[] = {
      {"drilled shaft on a sand base, kips and inches", example("sand_shaft.in"), 1, 25, {50.0, 0.0, 200.0}, 0.25,
       0.02},
      // Its totals print five digits (G14.5): 1800.0 within 0.05.
      {"drilled shaft on a clay base, kN and m", kClayShaft, 1, 31, {50.0, 0.0, 1800.0}, 0.005, 0.05},
      {"battered group, Z=1, user q-z tip", kBatteredGroup, 4, 7, {60.0, 0.0, 360.0}, 0.05, 0.001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto p = layer(c.input);
    ASSERT_EQ(run_engine(*p), 0);
    const auto rows = near_field_rows(read_file(dir_ / "m.out"));
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(c.piles * c.nodes));
    std::array<double, 3> printed{};
    for (const auto& r : rows)
      for (std::size_t d = 0; d < 3; ++d) printed[d] += r[d];
    // Each printed value is rounded to 0.0005.
    const double rounding = 0.0005 * static_cast<double>(rows.size());
    for (std::size_t d = 0; d < 3; ++d) EXPECT_NEAR(printed[d], c.load[d], c.slack + rounding) << "component " << d;
    // A base carried part of the load at every tip: more than the half
    // element of shaft that the tip node holds beside it.
    for (int pile = 0; pile < c.piles; ++pile) {
      const auto& tip = rows[static_cast<std::size_t>(pile * c.nodes + c.nodes - 1)];
      const auto& above = rows[static_cast<std::size_t>(pile * c.nodes + c.nodes - 2)];
      EXPECT_GT(tip[2], 0.5 * above[2] + 1.0) << "pile " << pile + 1;
    }

    // The SOI records: the same rows, node by node.
    SequentialFile soi = SequentialFile::open(dir_ / "m.SOI");
    std::vector<std::byte> header;
    ASSERT_EQ(soi.read(header), ReadStatus::ok);
    std::array<double, 3> stored{};
    for (int pile = 0; pile < c.piles; ++pile) {
      const auto record = read_soil_record(soi, c.nodes * 4);
      ASSERT_TRUE(record.has_value());
      for (int node = 0; node < c.nodes; ++node) {
        for (std::size_t d = 0; d < 4; ++d) {
          const double v = (*record)[static_cast<std::size_t>(node * 4) + d];
          if (d < 3) stored[d] += v;
          EXPECT_NEAR(v, rows[static_cast<std::size_t>(pile * c.nodes + node)][d], 0.0005 + 1e-9 * std::abs(v))
              << "pile " << pile + 1 << " node " << node + 1 << " component " << d;
        }
      }
    }
    for (std::size_t d = 0; d < 3; ++d) EXPECT_NEAR(stored[d], c.load[d], c.slack) << "component " << d;
    const std::string report = read_file(dir_ / "m.out");
    const char* names[3] = {"IN X DIRECTION", "IN Y DIRECTION", "IN Z DIRECTION"};
    for (std::size_t d = 0; d < 3; ++d) {
      const std::regex total(std::string(names[d]) + R"( = +(-?\d+\.\d+))");
      std::smatch m;
      ASSERT_TRUE(std::regex_search(report, m, total));
      EXPECT_NEAR(stored[d], std::stod(m[1]), c.agree) << names[d];
    }
  }
}


// A 2 x 2 group battered 3 in 12 outward, its heads in a stiff cap under a
// torque alone (and a vertical load), kips and inches: the torsion the
// NEAR FIELD rows print, the SOI records store and the soil check totals
// ("IN Torsion Dir", the forces of the analysis' own springs) are one, and
// with the moment about Z of the rows' lateral forces it balances the torque.
std::string torsion_group(const std::string& batter, int axial_switch, int torsion_model, double torque) {
  const std::string torsion_values = torsion_model == 1 ? "0 0 0 0 0 0 5 0.3 0.01" : "0 0 0 0 0 0 0 0 0";
  const std::string torsion_curve = torsion_model == 1 ? "" : " 0 0.001 0.01\n 0 0.005 0.008\n 0 0.001 0.01\n 0 0.005 0.008\n";
  char load[80];
  std::snprintf(load, sizeof load, " 7 F=0 0 200 0 0 %.1f\n", torque);
  return "PROBLEM\n"
         "Four battered piles under a stiff cap, a torque\n"
         "kips and inches\n"
         ":\n"
         "PRINT\n"
         " L=1 S=1 P=1\n"
         "CONTROL\n"
         " 1 U=0 N=7 Z=" +
         std::to_string(axial_switch) +
         "\n"
         " S=1 T=0 0.0 P=1\n"
         " I=200 T=1.0E-7\n"
         "PILE\n"
         " G=1\n"
         " K=1 L=360 E=4000 I=16286 J=32572 G=1700 A=452 D=24\n"
         " F=0 H=1\n"
         " 2 2\n 72\n 72\n"
         "BATTER\n" +
         batter +
         " 0\n"
         "SOIL\n"
         " L=1\n"
         " " +
         torsion_values + " 500 7 5 " + std::to_string(torsion_model) +
         " 0 0 0 0 0 0 E=0 -500\n"
         " " +
         torsion_values +
         "\n"
         " 0 0.5 5\n 0 20 40\n 0 0.5 5\n 0 20 40\n"
         " 0 0.1 100\n 0 0.002 0.002\n 0 0.1 100\n 0 0.002 0.002\n" +
         torsion_curve +
         " 0 0 0 5\n"
         " 0.1 0.5 2\n"
         " 20 60 80\n"
         "STRUCT\n"
         " N=0\n"
         "CAP\n"
         " E=4000000 U=0.2 T=100\n"
         " 0\n"
         "LOAD\n" +
         load + " 0\n";
}

double printed_torsion_total(const std::string& report) {
  const std::regex total(R"(IN Torsion Dir = +(-?\d+\.\d+))");
  std::smatch m;
  return std::regex_search(report, m, total) ? std::stod(m[1]) : std::nan("");
}

TEST_F(SoilRowsRun, BatteredTorsionRowsRecordsAndTotalAreOneAndBalanceTheTorque) {
  struct Batter {
    const char* what;
    const char* lines;
  };
  const Batter batters[] = {
      {"batter in X", " 1 3 2 X=-0.25\n 2 4 2 X=0.25\n"},
      {"batter in Y", " 1 2 1 Y=0.25\n 3 4 1 Y=-0.25\n"},
      {"batter in X and Y", " 1 4 1 C=0.25\n"},
  };
  constexpr int piles = 4, nodes = 7;
  for (const Batter& b : batters) {
    for (const int axial_switch : {0, 1}) {
      for (const int torsion_model : {1, 2}) {
        for (const double torque : {1500.0, -1500.0}) {
          SCOPED_TRACE(std::string(b.what) + ", Z=" + std::to_string(axial_switch) + ", torsion model " +
                       std::to_string(torsion_model) + ", torque " + std::to_string(torque));
          AnalysedInput& run = run_to_cases(torsion_group(b.lines, axial_switch, torsion_model, torque));
          ASSERT_EQ(run.results.outcomes.size(), 1u);
          ASSERT_TRUE(run.results.outcomes[0].converged);
          const std::vector<double> xyz = run.model.pile.nodes;
          end_run();
          const std::string report = read_file(dir_ / "m.out");
          const auto rows = near_field_rows(report);
          ASSERT_EQ(rows.size(), static_cast<std::size_t>(piles * nodes));
          const std::size_t count = rows.size();
          double rows_torsion = 0.0;
          for (const auto& r : rows) rows_torsion += r[3];
          const double total = printed_torsion_total(report);
          // Each printed value is rounded to 0.0005.
          const double rounding = 0.0005 * static_cast<double>(count);
          EXPECT_GT(std::abs(rows_torsion), 100.0);
          EXPECT_NEAR(rows_torsion, total, rounding);

          // The records, node by node the rows; with the moment about Z of
          // their lateral forces (8-byte values) they balance the torque to
          // what the iteration tolerance leaves.
          const auto records = first_case_soil_records(dir_ / "m.SOI", piles, nodes * 4);
          ASSERT_EQ(records.size(), static_cast<std::size_t>(piles));
          for (int pile = 0; pile < piles; ++pile) {
            const std::vector<double>& record = records[static_cast<std::size_t>(pile)];
            for (int node = 0; node < nodes; ++node) {
              const std::size_t i = static_cast<std::size_t>(pile * nodes + node);
              for (int d = 0; d < 4; ++d) {
                const double v = record[static_cast<std::size_t>(node * 4 + d)];
                EXPECT_NEAR(v, rows[i][static_cast<std::size_t>(d)], 0.0005 + 1e-9 * std::abs(v))
                    << "pile " << pile + 1 << " node " << node + 1 << " component " << d;
              }
            }
          }
          const TorqueParts parts = torque_parts(records, xyz, nodes, 0.0, 0.0);
          const double stored_torsion = parts.torsion;
          const double lateral_moment = parts.lateral_moment;
          EXPECT_NEAR(stored_torsion + lateral_moment, torque, 1.0E-4 * std::abs(torque));
          EXPECT_NEAR(total + lateral_moment, torque, 1.0E-4 * std::abs(torque) + 0.00005);
        }
      }
    }
  }
}

}  // namespace
}  // namespace zandor::driver

namespace zandor::driver {
namespace {

// A 2 x 2 group in kN and m under 100 kN along X and 2000 kN down at the cap
// centre, with no support but its soil (ITIP 0, no cap soil): the SOI
// records must add up to the load and to the report's CHECK totals (the
// solution's own spring forces) for every soil and axial law, both settings
// of Z=, vertical piles or pile 1 battered 3 in 12, the first soil node at
// the ground (where the sand and gapped user p-y curves give nothing while
// the node moves, and the drilled shaft's side resistance is nil) or 0.5 m
// below it under an embedded cap.
struct SoilLaw {
  const char* what;
  const char* layer;  // the layer's lines, its curves among them
  const char* tip;    // the tip line (and curve)
};
const SoilLaw kLaws[] = {
    {"sand (Reese), driven-pile t-z",
     " 35 20000 19 0 0 0 20000 0.3 60 20 2 1 1 0 0 0 0 0 0 E=0 -20 B=-20\n 35 20000 19 0 0 0 20000 0.3 60\n",
     " 20000 0.3 3000 1\n"},
    {"sand (Reese), drilled-shaft t-z in sand",
     " 35 20000 19 0 0 0 20000 0.3 60 20 2 2 1 0 0 0 0 0 0 E=0 -20 B=-20\n 35 20000 19 0 0 0 20000 0.3 60\n",
     " 30 0 0 2\n"},
    {"soft clay, driven-pile t-z",
     " 0 0 19 50 0.01 0 20000 0.45 50 20 4 1 1 0 0 0 0 0 0 E=0 -20 B=-20\n 0 0 19 50 0.01 0 20000 0.45 50\n",
     " 20000 0.3 3000 1\n"},
    {"soft clay, drilled-shaft t-z in clay",
     " 0 0 19 50 0.01 0 20000 0.45 50 20 4 3 1 0 0 0 0 0 0 E=0 -20 B=-20\n 0 0 19 50 0.01 0 20000 0.45 50\n",
     " 100 0 0 3\n"},
    {"stiff clay, rock-socket (IGM) t-z",
     " 0 0 20 300 0.005 300 100000 0.3 200 20 6 4 1 1 2000 0 400000 0.4 200 E=0 -20 B=-20\n"
     " 0 0 20 300 0.005 300 100000 0.3 200\n",
     " 1000000 0 0 4\n"},
    {"user p-y (a gap at the top) and t-z",
     " 0 0 19 0 0 0 20000 0.3 60 20 7 5 1 0 0 0 0 0 0 E=0 -20 B=-20\n 0 0 19 0 0 0 20000 0.3 60\n"
     " 0 0.001 0.01 0.05\n 0 0 200 400\n 0 0.01 0.05\n 0 2000 4000\n"
     " 0 0.002 0.01\n 0 30 60\n 0 0.002 0.01\n 0 60 120\n",
     " 0 0 0 5\n 0 0.01 0.05\n 0 500 1500\n"},
};

std::string law_group(const SoilLaw& law, int axial_switch, bool battered, bool embedded) {
  return std::string("PROBLEM\n2 x 2 group, SOI against CHECK\nkN and m\n:\nPRINT\n S=1\nCONTROL\n 1 U=1 N=11 Z=") +
         std::to_string(axial_switch) +
         "\n S=1 T=0 0.0 P=1\n I=300 T=0.00001\n"
         "PILE\n G=1\n K=1 L=12 E=27579029 I=0.0042 J=0.0084 G=11721087 A=0.29 D=0.6\n F=" +
         (embedded ? "-0.5" : "0") + " H=1\n 2 2\n 2.0\n 2.0\nSOIL\n L=1\n" + law.layer + law.tip +
         (battered ? "BATTER\n 1 1 1 X=-0.25\n 0\n" : "") +
         "STRUCT\n N=0\nCAP\n E=27579029 U=0.2 T=1.2\n 0\nLOAD\n 7 F=100 0 2000 0 0 0\n 0\n";
}

// The report's CHECK totals in X, Y and Z.
std::array<double, 3> check_totals(const std::string& report) {
  std::array<double, 3> out{};
  const char* names[3] = {"IN X DIRECTION", "IN Y DIRECTION", "IN Z DIRECTION"};
  for (std::size_t d = 0; d < 3; ++d) {
    const std::regex total(std::string(names[d]) + R"( = +(\S+))");
    std::smatch m;
    out[d] = std::regex_search(report, m, total) ? std::stod(m[1]) : std::nan("");
  }
  return out;
}

class SoiSumsRun : public WholeRun {};

TEST_F(SoiSumsRun, RecordsAddUpToTheLoadAndTheCheckForEveryLawBatterAndFirstNode) {
  const std::array<double, 3> load{100.0, 0.0, 2000.0};
  constexpr int piles = 4, nodes = 11;
  for (const SoilLaw& law : kLaws) {
    for (const int axial_switch : {0, 1}) {
      for (const bool battered : {false, true}) {
        for (const bool embedded : {false, true}) {
          SCOPED_TRACE(std::string(law.what) + ", Z=" + std::to_string(axial_switch) +
                       (battered ? ", pile 1 battered" : ", vertical") +
                       (embedded ? ", first soil node 0.5 m down" : ", first soil node at the ground"));
          auto p = layer(law_group(law, axial_switch, battered, embedded));
          ASSERT_EQ(run_engine(*p), 0);
          const auto records = first_case_soil_records(dir_ / "m.SOI", piles, nodes * 4);
          ASSERT_EQ(records.size(), static_cast<std::size_t>(piles));
          std::array<double, 3> stored{};
          for (const std::vector<double>& record : records) {
            for (int node = 0; node < nodes; ++node) {
              for (std::size_t d = 0; d < 3; ++d) stored[d] += record[static_cast<std::size_t>(node * 4) + d];
            }
          }
          // The tolerance 1E-5 kN at each of the 44 nodes leaves at most
          // a few 1E-4 kN; the totals print five digits (G14.5).
          const std::array<double, 3> check = check_totals(read_file(dir_ / "m.out"));
          for (std::size_t d = 0; d < 3; ++d) {
            EXPECT_NEAR(stored[d], load[d], 0.002) << "component " << d;
            EXPECT_NEAR(stored[d], check[d], 0.002 + 5.0E-5 * std::abs(check[d])) << "component " << d;
          }
        }
      }
    }
  }
}

// Groups under a torque about Z at the centre pile's head (3 x 3) or the cap
// centre (2 x 2) and a vertical load, kN and m, the tips' twist held (ITIP
// 1): the torque is carried by the soil's torsion springs, the moment about
// the group's centre of the lateral soil forces, and the tips. The SOI
// records (8-byte) and the tips' springs times their twists balance it to
// 1E-6; the report prints each tip's torque and the totals of the tips and
// of the soil's torsion. A torsion curve of zeros leaves the soil no torsion.
std::string torque_group(int grid, bool zero_torsion, double torque) {
  const std::string torsion_model = zero_torsion ? "2" : "1";
  const std::string curve = zero_torsion ? " 0 0.01\n 0 0\n 0 0.01\n 0 0\n" : "";
  const std::string g = std::to_string(grid);
  char load[80];
  std::snprintf(load, sizeof load, " %d F=0 0 500 0 0 %.1f\n", grid == 3 ? 5 : 7, torque);
  return "PROBLEM\nA group under a torque, the tips' twist held\nkN and m\n:\nPRINT\n S=1\nCONTROL\n"
         " 1 U=1 N=11\n S=1 T=1 0.0 P=1\n I=300 T=0.000001\n"
         "PILE\n G=1\n K=1 L=12 E=27579029 I=0.0042 J=0.0084 G=11721087 A=0.29 D=0.6\n F=0 H=1\n " +
         g + " " + g + "\n 2.0\n 2.0\nSOIL\n L=1\n"
         " 0 0 19 50 0.01 0 20000 0.45 50 20 4 1 " + torsion_model + " 0 0 0 0 0 0 E=0 -20 B=-20\n"
         " 0 0 19 50 0.01 0 20000 0.45 50\n" + curve +
         " 20000 0.3 3000 1\nSTRUCT\n N=0\nCAP\n E=27579029 U=0.2 T=1.2\n 0\nLOAD\n" + load + " 0\n";
}

TEST_F(SoiSumsRun, TipsHoldTheTorqueTheSoilAndTheLateralForcesLeave) {
  constexpr int nodes = 11;
  for (const int grid : {2, 3}) {
    for (const bool zero_torsion : {false, true}) {
      for (const double torque : {800.0, -800.0}) {
        SCOPED_TRACE(std::to_string(grid) + " x " + std::to_string(grid) +
                     (zero_torsion ? ", torsion curve of zeros" : ", hyperbolic torsion") + ", torque " +
                     std::to_string(torque));
        const int piles = grid * grid;
        AnalysedInput& run = run_to_cases(torque_group(grid, zero_torsion, torque));
        ASSERT_EQ(run.results.outcomes.size(), 1u);
        ASSERT_TRUE(run.results.outcomes[0].converged);
        const std::vector<double> xyz = run.model.pile.nodes;
        const std::vector<double> u = run.results.outcomes[0].u;
        const std::vector<double> springs = run.model.system.tip_torsion_springs;
        end_run();
        ASSERT_EQ(springs.size(), static_cast<std::size_t>(piles));
        const double centre = (grid - 1) * 2.0 / 2.0;

        const auto records = first_case_soil_records(dir_ / "m.SOI", piles, nodes * 4);
        ASSERT_EQ(records.size(), static_cast<std::size_t>(piles));
        const TorqueParts parts = torque_parts(records, xyz, nodes, centre, centre);
        const double soil_torsion = parts.torsion;
        const double lateral_moment = parts.lateral_moment;
        double tips = 0.0;
        std::vector<double> tip(static_cast<std::size_t>(piles));
        for (int pile = 0; pile < piles; ++pile) {
          tip[static_cast<std::size_t>(pile)] = report::pile_tip_torque(u, springs, nodes, pile);
          tips += tip[static_cast<std::size_t>(pile)];
        }
        if (zero_torsion) {
          EXPECT_EQ(soil_torsion, 0.0);
        } else {
          EXPECT_GT(std::abs(soil_torsion), 10.0);
        }
        // The tips carry a share that the balance cannot leave out.
        EXPECT_GT(std::abs(tips), 1.0E-4 * std::abs(torque));
        EXPECT_NEAR(soil_torsion + lateral_moment + tips, torque, 1.0E-6 * std::abs(torque));

        // The report's rows and totals, three decimals.
        const std::string report = read_file(dir_ / "m.out");
        const auto at = report.find("Pile Tip TORQUES");
        ASSERT_NE(at, std::string::npos);
        std::istringstream rows(report.substr(report.find("RZ", at) + 2));
        for (int pile = 0; pile < piles; ++pile) {
          int number = 0, node = 0, load_case = 0;
          double value = 0.0;
          rows >> number >> node >> load_case >> value;
          EXPECT_EQ(number, pile + 1);
          EXPECT_EQ(load_case, 1);
          EXPECT_NEAR(value, tip[static_cast<std::size_t>(pile)], 0.0005);
        }
        const std::regex tips_total(R"(TOTAL AT THE TIPS += +(-?\d+\.\d+) KN-M)");
        const std::regex soil_total(R"(TOTAL IN THE SOIL \(TORSION\) += +(-?\d+\.\d+) KN-M)");
        std::smatch m;
        const std::string table = report.substr(at);
        ASSERT_TRUE(std::regex_search(table, m, tips_total));
        EXPECT_NEAR(std::stod(m[1]), tips, 0.0005);
        ASSERT_TRUE(std::regex_search(table, m, soil_total));
        EXPECT_NEAR(std::stod(m[1]), soil_torsion, 0.0005 + 1.0E-6 * std::abs(torque));
      }
    }
  }
}

}  // namespace
}  // namespace zandor::driver
