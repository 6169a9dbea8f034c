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

// The same group under a lateral load of 5e6 kips: a sound linear answer
// (the four pinned heads sway by about 1.1e6 in), but farther than the
// report's fixed fields can print. The run completes, keeps its closing file,
// and ends with status 2 and a last message that counts the fields of
// asterisks and names the first table.
TEST(EndOfRun, NumbersTooLargeForTheirFieldsEndTheRunWithStatus2) {
  std::string text = input;
  text.replace(text.find(" 3 U=0 N=5"), 10, " 1 U=0 N=5");
  text.replace(text.find(" I=10 T=0.001"), 13, " I=10 T=1.0");
  const auto loads = text.find("LOAD\n");
  text = text.substr(0, loads) + "LOAD\n 7 L=1 F=5.0E6 0 0 0 0 0\n 0\n";
  const fs::path dir = test_temp_path("zandor_end_of_run_overflow");
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "m.in", std::ios::binary) << text;
  platform::HeadlessOptions o;
  o.arguments = {"zandor", "i:" + (dir / "m.in").string(), "o:" + (dir / "m.out").string()};
  o.unattended = true;
  o.start_time = platform::LocalDateTime{2026, 3, 7, 9, 5, 0, 0};
  platform::HeadlessPlatform layer(o);
  EXPECT_EQ(run_engine(layer), 2);
  EXPECT_TRUE(fs::exists(dir / "m.NCV"));

  // Fields of asterisks: runs of them in the rows of numbers (digits, and no
  // letter but the exponent's E), which the report's titles are not.
  const std::vector<std::string> lines = lines_of(dir / "m.out");
  int fields = 0;
  for (const auto& l : lines) {
    if (l.find_first_of("0123456789") == std::string::npos) continue;
    if (std::any_of(l.begin(), l.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)) && c != 'E'; }))
      continue;
    for (std::size_t i = l.find("**"); i != std::string::npos; i = l.find("**", l.find_first_not_of('*', i))) {
      ++fields;
      if (l.find_first_not_of('*', i) == std::string::npos) break;
    }
  }
  ASSERT_GT(fields, 0);
  std::size_t at = lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find("NUMBERS PRINTED BY THIS RUN ARE TOO LARGE FOR THEIR FIELDS") != std::string::npos) at = i;
  }
  ASSERT_LT(at + 1, lines.size());
  const auto w = words(lines[at]);
  ASSERT_GE(w.size(), 4u);
  EXPECT_EQ(w[3], std::to_string(fields)) << lines[at];
  EXPECT_EQ(lines[at + 1].rfind(" The first is in the table \"SUMMARY OF DISPLACEMENTS AT PILE HEADS ONLY\"", 0), 0u)
      << lines[at + 1];
  for (std::size_t i = at; i < lines.size(); ++i) EXPECT_EQ(lines[i].find("unstable"), std::string::npos);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace zandor::driver