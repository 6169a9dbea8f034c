// A whole run of three load cases on four piles under a stiff cap: the final
// maxima against the per-case summaries of pile forces and, for the torque,
// against the closed-form share of a cap torque.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "whole_run_fixture.h"
#include "zandor/common/testing/test_paths.h"
#include "zandor/driver/engine_main.h"
#include "zandor/platform/headless.h"

namespace zandor::driver {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> lines_of(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

bool is_number(const std::string& s) {
  char* end = nullptr;
  std::strtod(s.c_str(), &end);
  return !s.empty() && *end == '\0';
}

// Four pinned-head piles (E 4000, I 10180, G 1700, J 20360, L 480) at
// (+-36, +-36) from the cap centre, tips fixed by 1e20 springs, no soil; case
// 1 a vertical load and a moment, case 2 a torque of 4000 about Z (a couple
// of Y forces at the cap points (0, 36) and (72, 36): the cap's own nodes
// carry no rotation about Z), case 3 a lateral load.
const char* input = R"(PROBLEM
Four piles under a stiff cap, three cases
kips and inches
:
CONTROL
 3 U=0 N=5
 S=2 T=2 1.0E20 P=1
 I=10 T=0.001
PILE
 G=1
 K=1 L=480 E=4000 I=10180 J=20360 G=1700 A=452 D=24
 F=0 H=0
 2 2
 72
 72
STRUCT
 N=0
CAP
 E=4000000 U=0.2 T=100
 0
LOAD
 7 L=1 F=0 0 500 0 2000 0
 8 L=2 F=0 55.55555555556 0 0 0 0
 6 L=2 F=0 -55.55555555556 0 0 0 0
 7 L=3 F=30 10 0 0 0 0
 0
)";

struct FinalRow {
  double value = 0.0;
  int load_case = 0;
  int pile = 0;
  std::string unit;
};

// Runs `text` and checks the final maxima of pile forces against the largest
// of the per-case summaries printed above them, value for value in the
// summaries' units; returns the final table's rows by label.
std::map<std::string, FinalRow> final_rows_checked_against_summaries(const std::string& text, const char* folder) {
  const fs::path dir = test_temp_path(folder);
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "m.in", std::ios::binary) << text;
  platform::HeadlessOptions o;
  o.arguments = {"zandor", "i:" + (dir / "m.in").string(), "o:" + (dir / "m.out").string()};
  o.unattended = true;
  o.start_time = platform::LocalDateTime{2026, 3, 7, 9, 5, 0, 0};
  platform::HeadlessPlatform layer(o);
  EXPECT_EQ(run_engine(layer), 0);
  const std::vector<std::string> lines = lines_of(dir / "m.out");
  fs::remove_all(dir);

  // Sections 1-5 of every case's summary: the largest magnitude over all
  // cases and piles, with its case.
  struct Largest {
    double value = 0.0;
    int load_case = 0;
  };
  std::array<Largest, 5> summary{};
  std::array<int, 5> rows{};
  int load_case = 0, section = -1;
  for (const auto& l : lines) {
    if (l.rfind(" SUMMARY OF PILE FORCES FOR LOAD CASE", 0) == 0) {
      load_case = std::stoi(l.substr(38, 4));
      section = -1;
      continue;
    }
    // A page heading or the next case ends a section's rows; a page break
    // inside a section repeats its title.
    if (l.rfind(" Input File", 0) == 0 || l.find("LOAD CASE #=") != std::string::npos) section = -1;
    if (load_case > 0 && l.size() > 3 && l[1] >= '1' && l[1] <= '5' && l.substr(2, 3) == ".  ") {
      section = l[1] - '1';
      continue;
    }
    const auto w = words(l);
    const std::size_t expected = section >= 3 ? 4u : 2u;
    if (section < 0 || w.size() != expected || !is_number(w[0]) || !is_number(w.back())) continue;
    const double v = std::stod(w.back());
    ++rows[static_cast<std::size_t>(section)];
    Largest& s = summary[static_cast<std::size_t>(section)];
    if (std::abs(v) > std::abs(s.value)) s = {v, load_case};
  }
  for (int r : rows) EXPECT_EQ(r, 12);  // four piles, three cases

  // The final table's rows by label.
  std::map<std::string, FinalRow> final_rows;
  for (const auto& l : lines) {
    if (l.size() < 29 || l.rfind("   Max ", 0) != 0) continue;
    const auto w = words(l.substr(29));
    if (w.size() == 4) final_rows[l.substr(2, 27)] = {std::stod(w[0]), std::stoi(w[1]), std::stoi(w[2]), w[3]};
  }
  const struct {
    const char* label;
    int section;
  } pairs[] = {{" Max axial force           ", 0}, {" Max shear in 2 direction  ", 1},
               {" Max shear in 3 direction  ", 2}, {" Max moment in 2 direction ", 3},
               {" Max moment in 3 direction ", 4}};
  for (const auto& p : pairs) {
    SCOPED_TRACE(p.label);
    EXPECT_EQ(final_rows.count(p.label), 1u);
    const FinalRow& row = final_rows[p.label];
    const Largest& s = summary[static_cast<std::size_t>(p.section)];
    EXPECT_NEAR(row.value, s.value, 1e-3 * std::abs(s.value));
    EXPECT_EQ(row.load_case, s.load_case);
  }
  return final_rows;
}

// The cap torque of case 2 splits over the piles by their torsion GJ/L and
// their sway 3EI/L^3 times r^2 (pinned heads): each pile twists by T/4 times
// GJ/L over the sum of the two (kip-inches).
double pile_torque() {
  const double gj_l = 1700.0 * 20360.0 / 480.0;
  const double sway = 3.0 * 4000.0 * 10180.0 / (480.0 * 480.0 * 480.0) * (2.0 * 36.0 * 36.0);
  return 4000.0 / 4.0 * gj_l / (gj_l + sway);
}

TEST(EndOfRun, FinalMaximaAreTheLargestOfTheCaseSummaries) {
  std::map<std::string, FinalRow> rows = final_rows_checked_against_summaries(input, "zandor_end_of_run");
  EXPECT_EQ(rows[" Max axial force           "].unit, "(Kips)");
  EXPECT_EQ(rows[" Max moment in 2 direction "].unit, "(Kip-in)");
  const FinalRow& t = rows[" Max torsional force       "];
  EXPECT_NEAR(std::abs(t.value), pile_torque(), 2e-3 * pile_torque());
  EXPECT_EQ(t.unit, "(Kip-in)");
  EXPECT_EQ(t.load_case, 2);
  EXPECT_GE(t.pile, 1);
}

// The same model in kips and feet (pile length, cap thickness and the moment
// load in feet and kip-feet): the case summaries print moments in kip-feet,
// and so does the final table beside them, the torque too.
TEST(EndOfRun, FinalMaximaInKipsAndFeetReadBesideTheCaseSummaries) {
  std::string text = input;
  auto replace = [&](const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
  };
  replace(" 3 U=0 N=5", " 3 U=3 N=5");
  replace(" K=1 L=480 ", " K=1 L=40 ");
  replace(" T=100\n", " T=8.333333333333334\n");
  replace("F=0 0 500 0 2000 0", "F=0 0 500 0 166.66666666666667 0");
  std::map<std::string, FinalRow> rows = final_rows_checked_against_summaries(text, "zandor_end_of_run_feet");
  EXPECT_EQ(rows[" Max axial force           "].unit, "(Kips)");
  EXPECT_EQ(rows[" Max moment in 2 direction "].unit, "(Kip-ft)");
  const FinalRow& t = rows[" Max torsional force       "];
  EXPECT_NEAR(std::abs(t.value), pile_torque() / 12.0, 2e-3 * pile_torque() / 12.0);
  EXPECT_EQ(t.unit, "(Kip-ft)");
  EXPECT_EQ(t.load_case, 2);
}

// The same group, linear (no soil, pinned heads, springs at the tips), under
// a lateral load of 5 kips and of 5e6 kips: the heads sway a million times
// as far under the second (about 1.1e6 in), farther than the report's fixed
// fields print and farther than the 480 in piles are long, which no real
// structure does. The large sway prints in exponent form, no field holds
// asterisks, and the run completes, keeps its closing file and ends with
// status 2: its last message gives the sway over the pile's length and says
// such results are not sound.
TEST(EndOfRun, AHeadMovedFartherThanItsPileIsLongEndsTheRunWithStatus2) {
  struct Run {
    int status = -1;
    std::vector<std::string> lines;
    bool closed = false;
  };
  const auto run_with = [](double load) {
    std::string text = input;
    text.replace(text.find(" 3 U=0 N=5"), 10, " 1 U=0 N=5");
    text.replace(text.find(" I=10 T=0.001"), 13, " I=10 T=1.0");
    const auto loads = text.find("LOAD\n");
    std::ostringstream line;
    line << "LOAD\n 7 L=1 F=" << load << " 0 0 0 0 0\n 0\n";
    text = text.substr(0, loads) + line.str();
    const fs::path dir = test_temp_path("zandor_end_of_run_far_heads");
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "m.in", std::ios::binary) << text;
    platform::HeadlessOptions o;
    o.arguments = {"zandor", "i:" + (dir / "m.in").string(), "o:" + (dir / "m.out").string()};
    o.unattended = true;
    o.start_time = platform::LocalDateTime{2026, 3, 7, 9, 5, 0, 0};
    platform::HeadlessPlatform layer(o);
    Run r;
    r.status = run_engine(layer);
    r.lines = lines_of(dir / "m.out");
    r.closed = fs::exists(dir / "m.NCV");
    fs::remove_all(dir);
    return r;
  };
  // The first head's X sway in the summary of head displacements.
  const auto head_sway = [](const std::vector<std::string>& lines) {
    for (std::size_t i = 0; i + 4 < lines.size(); ++i) {
      if (lines[i].find("SUMMARY OF DISPLACEMENTS AT PILE HEADS ONLY") == std::string::npos) continue;
      const auto w = words(lines[i + 4]);
      if (w.size() == 4 && w[0] == "1" && is_number(w[1])) return std::stod(w[1]);
    }
    return std::nan("");
  };
  const Run small = run_with(5.0);
  ASSERT_EQ(small.status, 0);
  const Run large = run_with(5.0e6);
  EXPECT_EQ(large.status, 2);
  EXPECT_TRUE(large.closed);

  const double sway = head_sway(small.lines);
  const double far = head_sway(large.lines);
  ASSERT_TRUE(sway > 0.0) << sway;
  EXPECT_GT(far, 480.0);
  // Printed in exponent form in its fixed field's columns: four digits.
  EXPECT_NEAR(far, 1.0e6 * sway, 1e-3 * far);
  for (const auto& l : large.lines)
    if (l.find_first_of("0123456789") != std::string::npos) EXPECT_EQ(l.find("****"), std::string::npos) << l;

  std::size_t at = large.lines.size();
  for (std::size_t i = 0; i < large.lines.size(); ++i)
    if (large.lines[i].find("A PILE HEAD MOVED") != std::string::npos) at = i;
  ASSERT_LT(at + 3, large.lines.size());
  const auto w = words(large.lines[at]);
  ASSERT_GE(w.size(), 8u) << large.lines[at];
  EXPECT_NEAR(std::stod(w[7]), far / 480.0, 1e-3 * far / 480.0) << large.lines[at];
  bool not_sound = false;
  for (std::size_t i = at; i < large.lines.size(); ++i) {
    EXPECT_EQ(large.lines[i].find("unstable"), std::string::npos);
    not_sound = not_sound || large.lines[i].find("Results this large are not sound") != std::string::npos;
  }
  EXPECT_TRUE(not_sound);
  for (const auto& l : small.lines) EXPECT_EQ(l.find("A PILE HEAD MOVED"), std::string::npos) << l;
}

// Results that real models give, wider than their report fields in some
// units option: each run ends with status 0, no field holds asterisks, and
// the wide value prints in exponent form in its field's columns, read back
// against a value found by hand. The curves extended past the old field
// ceilings (a displacement of 1000 in, a p of 260,000 kN/m) now run.
TEST(EndOfRun, RealResultsWiderThanTheirFieldsPrintInExponentFormAndEndWithStatus0) {
  struct Case {
    const char* what;
    const char* text;
    const char* marker;   // the line the value's row follows
    int row;              // lines after the marker
    int word;             // the value's word in the row, from 0 (-1: the last)
    double expected;
    double tolerance;     // relative
  };
  const Case cases[] = {
      // Statics: the tip holds the head shear times the 6000 mm pile.
      {"a held tip's moment in kN-mm", R"(PROBLEM
Pile held at its tip, no soil, kN and mm
195.5 kN across the head: tip moment 195.5 x 6000 = 1,173,000 kN-mm
:
PRINT
 L=1 S=1 P=1
CONTROL
 1 U=2 N=11
 S=2 T=2 1.0E20 P=1
 I=10 T=0.001
PILE
 G=1
 K=1 L=6000 E=200 I=4.0E8 J=8.0E8 G=77 A=20000 D=300
 F=0 H=0
 1 1
STRUCT
 N=0
LOAD
 1 F=195.5 0 0 0 0 0
 0
)", "Pile Tip SPRING FORCES", 3, -1, -195.5 * 6000.0, 1e-3},
      // The echo of the input, 50 GPa in kPa (a rock tip bears by the
      // socket above it: the layer is a rough socket).
      {"a rock tip's Em of 50 GPa in kPa", R"(PROBLEM
Drilled shaft socketed in rock, on rock of Em 50 GPa, kN and m
50 kN lateral and 1800 kN down at the head
:
PRINT
 L=1 S=1 P=1
CONTROL
 1 U=1 N=31
 S=1 T=0 0.0 P=1
 I=100 T=0.0001
PILE
 G=1
 K=1 L=15 E=25000000 I=0.0491 J=0.0982 G=10000000 A=0.785 D=1.0
 F=0 H=1
 1 1
SOIL
 L=1
 35 20000 19 0 0 0 20000 0.3 100 20 1 4 1 1 5000 0 2000000 0.4 500 E=0 -20 B=-20
 35 20000 19 0 0 0 20000 0.3 100
 50000000 0.25 0 4
STRUCT
 N=0
LOAD
 1 F=50 0 1800 0 0 0
 0
)", "Drilled Shaft Tip on IGM", 1, 4, 5.0e7, 1e-9},
      // A refusal count as typed.
      {"100 SPT blows", R"(PROBLEM
Drilled shaft in sand on a sand tip, refusal blows, kN and m
50 kN lateral and 1800 kN down at the head
:
PRINT
 L=1 S=1 P=1
CONTROL
 1 U=1 N=31
 S=1 T=0 0.0 P=1
 I=100 T=0.0001
PILE
 G=1
 K=1 L=15 E=25000000 I=0.0491 J=0.0982 G=10000000 A=0.785 D=1.0
 F=0 H=1
 1 1
SOIL
 L=1 S=2
 35 20000 19 0 0 0 20000 0.3 100 20 1 2 1 0 0 0 0 0 0 E=0 -20 B=-20
 35 20000 19 0 0 0 20000 0.3 100
 100 0 0 2
 -5 -15
 100 100
STRUCT
 N=0
LOAD
 1 F=50 0 1800 0 0 0
 0
)", "SPT SOUNDING", 4, 1, 100.0, 0.0},
      // The t-z curve's 144,000 psf as typed (1 ksi).
      {"a user t-z of 144,000 psf in kips and feet", R"(PROBLEM
Long elastic pile on user p-y, t-z and T-theta curves, kips and feet
Free head 100 kips; t-z and T-theta curves reach 144,000 psf
:
PRINT
 L=1 D=1 S=1 P=1
CONTROL
 1 U=3 N=51
 S=1 T=1 0.0 P=1
 I=20 T=0.0001
PILE
 G=1
 K=1 L=60 E=29000 I=1000 J=2000 G=11200 A=100 D=12
 F=0 H=1
 1 1
SOIL
 L=1
 0 0 0 0 0 0 0 0 0 70 7 5 2 0 0 0 0 0 0 E=0 -70
 0 0 0 0 0 0 0 0 0
 0 10
 0 120000
 0 10
 0 120000
 0 10
 0 144000
 0 10
 0 144000
 0 100
 0 144000
 0 100
 0 144000
 0 0 0 1
STRUCT
 N=0
LOAD
 1 L=1 F=100 0 0 0 0 0
 0
)", "TZ CURVES DATA", 7, 4, 144000.0, 1e-9},
      // Hetenyi's long pile on springs of 1.16 ksi: beta = (1.16 / (4 x 2.9E7))^(1/4)
      // = 0.01 /in, y0 = 2 P beta / k = 1.7241 in; 1 % for the nodal springs.
      {"a linear p-y curve extended to 1000 in", R"(PROBLEM
Verification: long elastic pile on linear springs, k = 1 ksi
Free head 100 kips; fixed-head moment added, kips and inches
:
PRINT
 L=1 D=1 S=1 P=1
CONTROL
 2 U=0 N=51  : NUMLC, units, nodes per pile
 S=1 T=1 0.0 P=1  : IFLEX ITIP TSTIF NLOPT
 I=20 T=0.0001  : MAXITN TOLER
PILE
 G=1
 K=1 L=720 E=29000 I=1000 J=2000 G=11200 A=100 D=12
 F=0 H=1
 1 1
SOIL
 L=1
 0 0 0 0 0 0 0 0 0 800 7 5 2 0 0 0 0 0 0 E=0 -800
 0 0 0 0 0 0 0 0 0
 0 1000
 0 1160
 0 1000
 0 1160
 0 100
 0 1
 0 100
 0 1
 0 100
 0 1
 0 100
 0 1
 0 0 0 1
STRUCT
 N=0
LOAD
 1 L=1 F=100 0 0 0 0 0
 1 L=2 F=100 0 0 0 5189 0
 0
)", "SUMMARY OF DISPLACEMENTS AT PILE HEADS ONLY", 4, 1,
       2.0 * 100.0 * 0.01 / 1.16, 1e-2},
      // The curve's last p as typed.
      {"a 3 m socket's p of 260,000 kN/m", R"(PROBLEM
A 3 m socket in strong rock: user p-y curve to 260,000 kN/m, kN and m
5000 kN lateral and 20000 kN down at the head
:
PRINT
 L=1 S=1 P=1
CONTROL
 1 U=1 N=31
 S=1 T=0 0.0 P=1
 I=100 T=0.0001
PILE
 G=1
 K=1 L=15 E=30000000 I=3.976 J=7.952 G=12500000 A=7.069 D=3.0
 F=0 H=1
 1 1
SOIL
 L=1
 0 0 22 1000 0.005 1000 200000 0.3 1000 20 7 3 1 0 0 0 0 0 0 E=0 -20 B=-20
 0 0 22 1000 0.005 1000 200000 0.3 1000
 0 0.002 0.02
 0 130000 260000
 0 0.002 0.02
 0 130000 260000
 1000 0 0 3
STRUCT
 N=0
LOAD
 1 F=5000 0 20000 0 0 0
 0
)", "PY CURVES DATA", 7, 6, 260000.0, 1e-9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = test_temp_path("zandor_end_of_run_wide_values");
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string text = c.text;
    text.erase(0, text.find_first_not_of('\n'));
    std::ofstream(dir / "m.in", std::ios::binary) << text;
    platform::HeadlessOptions o;
    o.arguments = {"zandor", "i:" + (dir / "m.in").string(), "o:" + (dir / "m.out").string()};
    o.unattended = true;
    o.start_time = platform::LocalDateTime{2026, 3, 7, 9, 5, 0, 0};
    platform::HeadlessPlatform layer(o);
    EXPECT_EQ(run_engine(layer), 0);
    const std::vector<std::string> lines = lines_of(dir / "m.out");
    fs::remove_all(dir);
    std::size_t at = lines.size();
    for (std::size_t i = 0; i < lines.size() && at == lines.size(); ++i)
      if (lines[i].find(c.marker) != std::string::npos) at = i;
    ASSERT_LT(at + static_cast<std::size_t>(c.row), lines.size());
    const std::string& row = lines[at + static_cast<std::size_t>(c.row)];
    auto w = words(row);
    // "0.5000000000E+08kPa": the unit label follows the field.
    for (auto& x : w) x = x.substr(0, x.find_first_of("kP"));
    ASSERT_GT(w.size(), static_cast<std::size_t>(c.word < 0 ? 0 : c.word)) << row;
    const std::string& v = c.word < 0 ? w.back() : w[static_cast<std::size_t>(c.word)];
    ASSERT_TRUE(is_number(v)) << row;
    EXPECT_NEAR(std::stod(v), c.expected, c.tolerance * std::abs(c.expected)) << row;
    for (const auto& l : lines) {
      EXPECT_EQ(l.find("not sound"), std::string::npos) << l;
      if (l.find_first_of("0123456789") != std::string::npos) EXPECT_EQ(l.find("****"), std::string::npos) << l;
    }
  }
}

}  // namespace
}  // namespace zandor::driver