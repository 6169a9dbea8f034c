// Equilibrium of the shipped examples as their reports print it: where no
// soil acts on the pile heads or on the cap, whatever stands on the piles
// takes the applied loads and gives them to the pile heads, so in every load
// case the six components of the applied loads, taken about one point, equal
// the sums of the forces at the pile heads, to the precision the report
// prints them with.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "whole_run_fixture.h"
#include "zandor/driver/engine_main.h"

namespace zandor::driver {
namespace {

namespace fs = std::filesystem;

// A printed number and half a unit of its last printed digit: the most its
// rounding can have moved it.
struct Printed {
  double value = 0.0;
  double rounding = 0.0;
};

bool parse_printed(const std::string& token, Printed& out) {
  std::size_t used = 0;
  try {
    out.value = std::stod(token, &used);
  } catch (...) {
    return false;
  }
  if (used != token.size()) return false;
  const auto e = token.find_first_of("Ee");
  const std::string mantissa = token.substr(0, e);
  const auto point = mantissa.find('.');
  const int decimals = point == std::string::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
  const int exponent = e == std::string::npos ? 0 : std::stoi(token.substr(e + 1));
  out.rounding = 0.5 * std::pow(10.0, exponent - decimals);
  return true;
}

// Words `first` to the line's last: six printed numbers.
bool six_numbers(const std::vector<std::string>& w, std::size_t first, std::array<Printed, 6>& out) {
  if (w.size() != first + 6) return false;
  for (std::size_t k = 0; k < 6; ++k)
    if (!parse_printed(w[first + k], out[k])) return false;
  return true;
}
bool whole_number(const std::string& s, int& n) {
  if (s.empty() || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
  n = std::stoi(s);
  return true;
}

using Point = std::array<double, 3>;

// A load or a head force: X, Y, Z forces and moments about X, Y, Z (Z down)
// at a node.
struct Action {
  int load_case = 0;
  int node = 0;
  std::array<Printed, 6> f{};
  Point at{};  // from the heads' centroid
};

struct PrintedRun {
  std::map<int, Point> nodes;      // the coordinate tables
  std::vector<Action> loads;       // the summary of load cases
  std::vector<Action> heads;       // the upper row of each pile's top element
  std::map<int, double> force_residual;   // per case: the largest out-of-balance force
  std::map<int, double> moment_residual;  // and moment
};

// The loads table of a single-column run labels its rows Top and Tip: the
// top's loads act on the pile head, node 1; the tip's on the tip.
PrintedRun read_printed_run(const std::string& text, int piles) {
  PrintedRun r;
  std::istringstream lines(text);
  enum class Loads { before, in, after } loads = Loads::before;
  bool in_pile_forces = false;
  int load_case = 0;
  for (std::string line; std::getline(lines, line);) {
    const std::vector<std::string> w = words(line);
    std::array<Printed, 6> six{};
    int a = 0, b = 0, c = 0;
    if (line.find("*** Summary of Load Cases ***") != std::string::npos) {
      loads = Loads::in;
      continue;
    }
    if (loads == Loads::in) {
      if (w.size() == 8 && whole_number(w[1], b) && six_numbers(w, 2, six)) {
        if (w[0] == "Top") r.loads.push_back({b, 1, six});
        if (whole_number(w[0], a)) r.loads.push_back({b, a, six});
        continue;
      }
      // Headings, blank lines and a page's heading do not end the table.
      const bool table = w.empty() || line.find("NODE  LOAD") != std::string::npos ||
                         line.find('(') != std::string::npos || line.find("Input File =") != std::string::npos;
      if (!table && !r.loads.empty()) loads = Loads::after;
    }
    if (line.find("LOAD CASE #=") != std::string::npos) {
      in_pile_forces = false;
      load_case = std::stoi(w.back());
      continue;
    }
    if (line.find("*** Pile Element Forces ***") != std::string::npos) {
      in_pile_forces = true;
      continue;
    }
    if (line.find("***") != std::string::npos || line.find("SUMMARY") != std::string::npos) in_pile_forces = false;
    for (const char* label : {"FZZ =", "FXX =", "FYY =", "MXX =", "MYY =", "MZZ ="}) {
      const auto at = line.find(label);
      if (at == std::string::npos) continue;
      double& worst = label[0] == 'F' ? r.force_residual[load_case] : r.moment_residual[load_case];
      worst = std::max(worst, std::stod(line.substr(at + 5)));
    }
    // Node number, six restraint letters, X, Y, Z.
    if (w.size() == 10 && whole_number(w[0], a) &&
        std::all_of(w.begin() + 1, w.begin() + 7, [](const std::string& s) { return s == "R" || s == "F"; })) {
      r.nodes[a] = {std::stod(w[7]), std::stod(w[8]), std::stod(w[9])};
      continue;
    }
    // Element, node, case and the six end forces in the pile's local axes;
    // the pile heads are the nodes 1 to piles.
    if (in_pile_forces && w.size() == 9 && whole_number(w[0], a) && whole_number(w[1], b) &&
        whole_number(w[2], c) && six_numbers(w, 3, six) && b >= 1 && b <= piles) {
      r.heads.push_back({c, b, six});
    }
  }
  return r;
}

// Every example of examples/, with whether the check applies to it.
struct Example {
  const char* name;
  int piles;  // 0: soil acts on the pile heads or on the cap
};
const Example kExamples[] = {
    {"four_piles_cap.in", 4},         // no soil
    {"pier_single_row.in", 3},        // no soil
    {"single_pile.in", 1},            // single column, no soil
    {"nonlinear_column.in", 1},       // single column, no soil
    {"group_py_multipliers.in", 6},   // heads and cap above the ground
    {"cap_in_clay.in", 0},            // the cap bears on the clay and its faces resist
    {"group_halfspace.in", 0},        // heads at the ground
    {"input_echo.in", 0},             // heads at the ground
    {"long_pile_elastic_soil.in", 0}, // head at the ground
    {"pier.in", 0},                   // heads at the ground
    {"sand_shaft.in", 0},             // head at the ground
};

// The example with the pile element forces and the coordinates printed.
std::string printing_pile_forces(std::string text) {
  const auto print = text.find("\nPRINT\n");
  if (print == std::string::npos) return text.insert(text.find("CONTROL\n"), "PRINT\n L=1 P=1\n");
  const auto card = print + 7;
  return text.replace(card, text.find('\n', card) - card, " L=1 P=1");
}

// The six components of the case's actions about the heads' centroid
// (F, and M + r x F), and the most the printed rounding can change them.
struct Sums {
  std::array<double, 6> sum{};
  std::array<double, 6> rounding{};
  int count = 0;
};
Sums sums(const std::vector<Action>& list, int load_case) {
  Sums s;
  for (const Action& a : list) {
    if (a.load_case != load_case) continue;
    ++s.count;
    const Point& r = a.at;
    const auto& f = a.f;
    for (std::size_t k = 0; k < 3; ++k) {
      s.sum[k] += f[k].value;
      s.rounding[k] += f[k].rounding;
    }
    s.sum[3] += f[3].value + r[1] * f[2].value - r[2] * f[1].value;
    s.sum[4] += f[4].value + r[2] * f[0].value - r[0] * f[2].value;
    s.sum[5] += f[5].value + r[0] * f[1].value - r[1] * f[0].value;
    s.rounding[3] += f[3].rounding + std::abs(r[1]) * f[2].rounding + std::abs(r[2]) * f[1].rounding;
    s.rounding[4] += f[4].rounding + std::abs(r[2]) * f[0].rounding + std::abs(r[0]) * f[2].rounding;
    s.rounding[5] += f[5].rounding + std::abs(r[0]) * f[1].rounding + std::abs(r[1]) * f[0].rounding;
  }
  return s;
}

class ExamplesEquilibrium : public WholeRun {};

TEST_F(ExamplesEquilibrium, AppliedLoadsEqualThePileHeadForces) {
  std::set<std::string> listed;
  for (const Example& e : kExamples) listed.insert(e.name);
  for (const auto& entry : fs::directory_iterator(fs::path(ZANDOR_SOURCE_DIR) / "examples")) {
    if (entry.path().extension() != ".in") continue;
    EXPECT_TRUE(listed.count(entry.path().filename().string()))
        << entry.path().filename() << ": say whether soil acts on its pile heads or cap";
  }

  for (const Example& e : kExamples) {
    if (e.piles == 0) continue;
    SCOPED_TRACE(e.name);
    const std::string input = example(e.name);
    // The head forces below are turned into global axes for vertical piles.
    ASSERT_EQ(input.find("\nBATTER"), std::string::npos);
    auto p = layer(printing_pile_forces(input));
    ASSERT_EQ(run_engine(*p), 0);
    PrintedRun r = read_printed_run(read_file(dir_ / "m.out"), e.piles);
    ASSERT_FALSE(r.loads.empty());

    // Moments are taken about the heads' centroid.
    Point centre{};
    for (int h = 1; h <= e.piles; ++h)
      for (std::size_t d = 0; d < 3; ++d) centre[d] += r.nodes[h][d] / e.piles;
    const auto place = [&](Action& a) {
      for (std::size_t d = 0; d < 3; ++d) a.at[d] = r.nodes[a.node][d] - centre[d];
    };
    for (Action& a : r.loads) place(a);
    // A vertical pile's local axes are (up, X, -Y): its FAX, F22, F33, M22
    // (about X), M33 (about -Y) and torque (about up) are -Z, X, -Y forces
    // and moments about X, -Y, -Z.
    for (Action& h : r.heads) {
      place(h);
      const std::array<Printed, 6> l = h.f;
      h.f = {l[1], l[2], l[0], l[3], l[4], l[5]};
      for (std::size_t k : {1u, 2u, 4u, 5u}) h.f[k].value = -h.f[k].value;
    }

    std::set<int> cases;
    for (const Action& a : r.loads) cases.insert(a.load_case);
    for (int c : cases) {
      SCOPED_TRACE("load case " + std::to_string(c));
      const Sums applied = sums(r.loads, c);
      const Sums heads = sums(r.heads, c);
      ASSERT_EQ(heads.count, e.piles);
      // The converged iteration leaves each head out of balance by at most
      // the report's largest residuals.
      double arm = 0.0;
      for (const Action& h : r.heads) arm = std::max({arm, std::abs(h.at[0]), std::abs(h.at[1]), std::abs(h.at[2])});
      const double force = e.piles * r.force_residual[c];
      const double moment = e.piles * (r.moment_residual[c] + 2.0 * arm * r.force_residual[c]);
      static const char* const names[] = {"FX", "FY", "FZ", "MX", "MY", "MZ"};
      for (std::size_t k = 0; k < 6; ++k) {
        const double tolerance = applied.rounding[k] + heads.rounding[k] + (k < 3 ? force : moment);
        EXPECT_NEAR(heads.sum[k], applied.sum[k], tolerance + 1e-9) << names[k];
      }
    }
  }
}

}  // namespace
}  // namespace zandor::driver
