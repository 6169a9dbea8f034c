/*
 * Adds nodal loads read from load cards into the load vector of every case and prints the summary
 * of load cases. read_nodal_loads reads cards until a first node of 0, expands each card's node
 * range and case list, and adds its six components to the equations of every listed node and case.
 * form_stiffness_load_cases instead puts one card's forces on the last node, in the first case
 * only. Both convert kip-foot moments to kip-inches after loading under units option 3.
 */
#include "zandor/driver/nodal_loads.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <ostream>
#include <string>
#include <vector>

#include "zandor/common/diagnostics.h"
#include "zandor/common/report.h"
#include "zandor/model/equations.h"
#include "zandor/common/report_units.h"
#include "zandor/model/unit_factors.h"
#include "zandor/common/run_stop.h"
#include "zandor/deck/line_ranges.h"
#include "zandor/deck/load_line_carry.h"
#include "zandor/deck/model_stops.h"
#include "zandor/deck/structure_domains.h"
#include "zandor/driver/held_values.h"

namespace zandor::driver {

namespace {

// Reading stops after this many cards even if more are present.
constexpr int max_load_cards = 999999;
// Kip-feet to kip-inches for the moments of units option 3.
using model::unit::feet_to_inches;


// Trip count of a Fortran DO loop from first to last in steps of inc (> 0),
// in 64 bits: an increment or range near the integer limit must not overflow.
void write_row(ReportTable& table, int node, int load_case, std::span<const double> values) {
  // Node and case as two 6-wide integers, then the six values to two decimals.
  table.row("(2I6,6F10.2)", {node, load_case, values});
}

// Moments given in kip-feet become kip-inches. Each equation is converted once,
// also where nodes share equations (a single pile under a single column).
void convert_moments(std::span<double> loads, std::span<const NodeEquations> equations, int neq, int nnode,
                     int nload) {
  // Loads are stored column by column, neq per case: with 12 equations and 2 cases, equation 4
  // converts loads[4] and loads[16].
  std::vector<bool> converted(static_cast<std::size_t>(neq), false);
  for (int n = 0; n < nnode; ++n) {
    // Components 3 to 5 are the moments XX, YY and ZZ.
    for (int d = 3; d < 6; ++d) {
      const int e = equations[static_cast<std::size_t>(n)][static_cast<std::size_t>(d)];
      // Equation numbers outside 0..neq-1 have no entry and are skipped.
      if (e < 0 || e >= neq || converted[static_cast<std::size_t>(e)]) continue;
      converted[static_cast<std::size_t>(e)] = true;
      for (int c = 0; c < nload; ++c) loads[static_cast<std::size_t>(e + neq * c)] *= feet_to_inches;
    }
  }
}

}  // namespace

std::vector<std::string> load_summary_heading(model::UnitsOption units, bool stiffness_run) {
  const auto& u = common::report_units(units);
  const struct {
    const char* force;
    const char* moment;
  } l{u.force_column, u.moment_column};
  // The two headings differ only in the spacing of their labels.
  if (!stiffness_run) {
    return format_lines(
        "(/,/,' *** Summary of Load Cases ***',/,/,'  NODE  LOAD',7X,'X',9X,'Y',9X,'Z',8X,'XX',8X,'YY',"
        "8X,'ZZ',/,16X,A,4X,A,4X,A,2X,A,2X,A,2X,A)",
        {l.force, l.force, l.force, l.moment, l.moment, l.moment});
  }
  // The metric labels are a character shorter, hence the wider last gap.
  const bool metric = units == model::UnitsOption::metric_m_kn || units == model::UnitsOption::metric_mm_kn;
  return format_lines(metric ? "(/,/,' *** Summary of Load Cases ***',/,/,'  NODE  LOAD',9X,'X',9X,'Y',9X,'Z',8X,'XX',"
                        "8X,'YY',8X,'ZZ',/,17X,A,4X,A,4X,A,3X,A,2X,A,3X,A)"
                      : "(/,/,' *** Summary of Load Cases ***',/,/,'  NODE  LOAD',9X,'X',9X,'Y',9X,'Z',8X,'XX',"
                        "8X,'YY',8X,'ZZ',/,17X,A,4X,A,4X,A,3X,A,2X,A,2X,A)",
               {l.force, l.force, l.force, l.moment, l.moment, l.moment});
}

void read_nodal_loads(std::span<const deck::LoadLine> lines, ReaderEcho& echo, DiagnosticSink& sink, Report& report,
                      model::UnitsOption units,
                      std::span<double> loads, std::span<const NodeEquations> equations, int neq, int nnode,
                      int nload) {
  assert(loads.size() >= static_cast<std::size_t>(neq) * static_cast<std::size_t>(nload));
  assert(equations.size() >= static_cast<std::size_t>(nnode));
  sink.note({" Forming Loads"}, Shown::screen_only);
  ReportTable table(report, load_summary_heading(units, false));
  table.start(7);

  const HeldValues take(echo);
  std::array<double, 6> force{};
  // Lives across cards; only its first entry is cleared for each card before the card's case list
  // is read.
  std::array<int, 40> case_list{};
  for (std::size_t card = 0; card < std::min<std::size_t>(max_load_cards, lines.size()); ++card) {
    const deck::LoadLine& line = lines[card];
    take.card(line.card);
    std::array<int, 3> nodes{};
    take.ints(line.nodes, nodes);
    // A first node of 0 ends the loads.
    if (nodes[0] == 0) break;

    std::array<int, 3> range{};
    take.ints(line.l, range);
    case_list[0] = 0;
    take.ints(line.c, case_list);

    // The cases of the card, in the order they are loaded.
    if (auto stop = deck::load_case_sign_stop(case_list, range)) stop->stop(sink);
    if (auto stop = deck::load_cases_stop(case_list, range, nload)) stop->stop(sink);
    const std::vector<int> cases = deck::load_line_cases(case_list, range);

    take.reals_told(line.f, force.size());
    // The previous card's forces are passed in as the values the new card starts from.
    force = deck::load_line_forces(line.f, force);

    if (auto stop = deck::load_node_stop(nodes[0])) stop->stop(sink);
    if (auto stop = deck::load_range_stop(nodes, case_list, range)) stop->stop(sink);
    const deck::LineRange node_range = deck::line_range(nodes);
    if (auto stop = deck::load_node_past_stop(nodes, nnode)) stop->stop(sink);

    for (int c : cases) {
      for (long long i = 0; i < node_range.count(); ++i) {
        const int n = node_range.at(i);
        write_row(table, n, c, force);
        // Nodes below 1 are still listed, then noted as skipped.
        if (n < 1) {
          report.block("(/,' Above load on node ',I5,' is skipped - NO NODE EXISTS')", {n});
          continue;
        }
        for (int d = 0; d < 6; ++d) {
          const int e = equations[static_cast<std::size_t>(n - 1)][static_cast<std::size_t>(d)];
          // Cases are 1-based and loads accumulate: with neq = 30, equation 5 of case 2 is index
          // 35, and two cards on the same node and case add.
          if (e != model::no_equation) loads[static_cast<std::size_t>(e + neq * (c - 1))] += force[static_cast<std::size_t>(d)];
        }
      }
    }
  }

  // Converted once after every card, so each moment is scaled a single time however many cards
  // load it.
  if (units == model::UnitsOption::english_mixed) convert_moments(loads, equations, neq, nnode, nload);
}

void form_stiffness_load_cases(const deck::LoadLine& line, ReaderEcho& echo, Report& report, model::UnitsOption units,
                               std::span<double> loads, std::span<const NodeEquations> equations, int neq,
                               int nnode, int nload) {
  assert(loads.size() >= static_cast<std::size_t>(neq) * static_cast<std::size_t>(nload));
  assert(equations.size() >= static_cast<std::size_t>(nnode) && nnode >= 1);
  report.block("(/,' Forming Loads',/)");
  ReportTable table(report, load_summary_heading(units, true));
  table.start(7);

  const HeldValues take(echo);
  take.card(line.card);
  std::array<double, 6> force{};
  take.reals(line.f, force);

  // Every case is zeroed, but only the first case's column receives forces.
  std::fill_n(loads.begin(), static_cast<std::size_t>(neq) * static_cast<std::size_t>(nload), 0.0);
  for (int d = 0; d < 6; ++d) {
    const int e = equations[static_cast<std::size_t>(nnode - 1)][static_cast<std::size_t>(d)];
    if (e != model::no_equation) loads[static_cast<std::size_t>(e)] = force[static_cast<std::size_t>(d)];
    std::array<double, 6> row{};
    row[static_cast<std::size_t>(d)] = force[static_cast<std::size_t>(d)];
    // Each row labels its direction 1 to 6 as the load case and shows only that component.
    write_row(table, nnode, d + 1, row);
  }

  // Moments of units option 3 are kip-feet like those of every other load.
  if (units == model::UnitsOption::english_mixed) convert_moments(loads, equations, neq, nnode, 1);
}

}  // namespace zandor::driver
