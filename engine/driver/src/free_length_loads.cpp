/*
 * Reads the pile free-length load section into a flat array of node loads for every load case and
 * pile, and echoes it to the report. Each card gives six components for a range of nodes and one
 * load case. They are written into the first pile's block of that case, then copied to every pile,
 * scaled by that pile's intensity factor. Under english_mixed units the moment rows are then
 * converted with feet_to_inches. setup_free_length_mesh sizes the arrays before reading them and
 * sets the mesh load switch from whether the section was present.
 */
#include "zandor/driver/free_length_loads.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <ostream>
#include <string>

#include "zandor/deck/line_ranges.h"
#include "zandor/common/diagnostics.h"
#include "zandor/common/report.h"
#include "zandor/common/report_units.h"
#include "zandor/model/unit_factors.h"
#include "zandor/common/run_stop.h"
#include "zandor/driver/held_values.h"
#include "zandor/driver/lrfd.h"

namespace zandor::driver {

namespace {

// Cards past this count are not read, even when the section holds more.
constexpr int max_load_cards = 999999;
using model::unit::feet_to_inches;

// Row of a node's block that takes input component X, Y, Z, XX, YY, ZZ: the
// pile order is axial (Z), X, Y, torsion (ZZ), about X, about Y.
constexpr std::array<int, 6> row_of_component = {1, 2, 0, 4, 5, 3};

// Builds two heading lines: the force unit label goes under X, Y and Z, the moment label under XX,
// YY and ZZ.
std::vector<std::string> column_heading(model::UnitsOption units) {
  const char* force = common::report_units(units).force_column;
  const char* moment = common::report_units(units).moment_column;
  return format_lines(
      "('  FREE LOAD',7X,'X',9X,'Y',9X,'Z',8X,'XX',8X,'YY',8X,'ZZ',/,'  NODE',10X,A,4X,A,4X,A,2X,A,2X,A,2X,A)",
      {force, force, force, moment, moment, moment});
}

}  // namespace

bool read_free_length_loads(const std::optional<deck::FreeLengthDeck>& section, ReaderEcho& echo,
                            DiagnosticSink& sink, Report& report, model::UnitsOption units, std::span<double> loads,
                            std::span<double> factors, int nsub, int npile, int nload, int given) {
  assert(nsub >= 1 && npile >= 0 && nload >= 0);
  // The array holds the cases one after another, each case pile by pile, and each pile a block of
  // six rows for each of nsub+1 nodes. For example, nsub=2, npile=3, nload=2 gives block 18 and
  // total 108.
  const int n = 6 * (nsub + 1);
  const std::size_t block = static_cast<std::size_t>(n);
  const std::size_t total = block * static_cast<std::size_t>(npile) * static_cast<std::size_t>(nload);
  assert(loads.size() >= total && factors.size() >= static_cast<std::size_t>(npile));
  // Zeroing comes before the section check, so a run without the section still gets all-zero loads
  // and factors.
  std::fill_n(loads.begin(), total, 0.0);
  std::fill_n(factors.begin(), npile, 0.0);

  if (!section) return false;
  const deck::FreeLengthDeck& in = *section;
  deck::replay(in.card_held, echo);
  // The factor the reader could not take is met only by a run of that many piles.
  if (in.factor_warned_at && *in.factor_warned_at < static_cast<std::size_t>(npile)) {
    deck::replay(in.factor_held, echo);
  }
  // Piles past the given factors keep factor zero and so carry no load; factors past npile are
  // dropped.
  std::copy_n(in.factors.begin(), std::min(in.factors.size(), static_cast<std::size_t>(npile)), factors.begin());

  sink.note({" Pile Free Length Loads"}, Shown::screen_only);
  report.keep(9);
  report.print(
      "('        *******************************',/,'          Loading on Pile Free Length',/,"
      "'        *******************************',/,/,"
      "' Pile intensity factors are multiplied times the',/,"
      "' concentrated distribution loads given below for',/,' each pile and load case.',/)");
  ReportTable factor_table(report, format_lines("(' Pile Number     Intensity Factor')"));
  factor_table.start(0);
  for (int p = 0; p < npile; ++p) {
    factor_table.row("(4X,I4,11X,F10.4)", {p + 1, factors[static_cast<std::size_t>(p)]});
  }

  const auto intro = format_lines(
      "(/,' *** Summary of Pile Free Length Distribution Load Cases ***',/,"
      "' Nodes start from ONE below the pile cap to the ground',/,"
      "' surface.  These nodes are NOT visable in the interface',/,/)");
  ReportTable table(report, column_heading(units));
  report.block(intro);
  table.start(0);

  std::array<double, 6> force{};  // F= and L= persist from card to card
  int load_case = 0;
  const std::size_t cards = std::min(in.lines.size(), static_cast<std::size_t>(max_load_cards));
  for (std::size_t card = 0; card < cards; ++card) {
    const deck::FreeLengthLoadLine& line = in.lines[card];
    deck::replay(line.held, echo);
    const std::array<int, 3>& nodes = line.nodes;
    // The ending card's held messages are replayed before it stops the loop.
    if (line.ends_section()) break;
    if (line.forces) force = *line.forces;
    if (line.load_case) load_case = *line.load_case;

    const deck::LineRange range = deck::line_range(nodes);
    // A case outside the run (also a first card without L=) names no block.
    if (auto stop = deck::free_length_line_stop(nodes, load_case, nsub, nload, given)) stop->stop(sink);

    for (long long i = 0; i < range.count(); ++i) {
      const int node = range.at(i);
      table.row("(2I6,6F10.2)", {node, load_case, std::span<const double>(force)});
      // A node below 1 still appears in the table before the skip note.
      if (node < 1) {
        report.block("(/,' Above load on node ',I5,' is skipped - NO NODE EXISTS')", {node});
        continue;
      }
      // A later card on the same node and case replaces the values.
      const std::size_t base = block * static_cast<std::size_t>(npile) * static_cast<std::size_t>(load_case - 1) +
                               6 * static_cast<std::size_t>(node - 1);
      for (int d = 0; d < 6; ++d) {
        loads[base + static_cast<std::size_t>(row_of_component[static_cast<std::size_t>(d)])] =
            force[static_cast<std::size_t>(d)];
      }
    }
  }

  // Every pile carries its own factor times the pattern of the cards.
  for (int c = 0; c < nload; ++c) {
    const std::size_t first_pile = block * static_cast<std::size_t>(npile) * static_cast<std::size_t>(c);
    // Piles are scaled from last to first because pile 1's block is the source; scaling it first
    // would fold its factor into every other pile. Pile 1 takes its own factor last.
    for (int p = npile - 1; p >= 0; --p) {
      const double f = factors[static_cast<std::size_t>(p)];
      for (std::size_t r = 0; r < block; ++r) {
        loads[first_pile + block * static_cast<std::size_t>(p) + r] = loads[first_pile + r] * f;
      }
    }
  }

  if (units == model::UnitsOption::english_mixed) {
    for (int c = 0; c < nload; ++c) {
      for (int p = 0; p < npile; ++p) {
        const std::size_t b = block * (static_cast<std::size_t>(p) + static_cast<std::size_t>(npile) * c);
        // All nsub+1 nodes of each pile block are converted after the spreading, so each pile is
        // scaled once.
        for (int node = 0; node <= nsub; ++node) {
          // Rows 3 to 5 of a node are torsion and the moments about X and Y.
          for (int r = 3; r < 6; ++r) loads[b + 6 * static_cast<std::size_t>(node) + static_cast<std::size_t>(r)] *= feet_to_inches;
        }
      }
    }
  }
  return true;
}

fem::FreeLengthArrays setup_free_length_mesh(const std::optional<deck::FreeLengthDeck>& section, ReaderEcho& echo,
                                             DiagnosticSink& sink, Report& report, model::UnitsOption units,
                                             fem::PileFreeLengthMesh& mesh, const model::PileMesh& group, int nload,
                                             int given) {
  fem::FreeLengthArrays a = fem::size_free_length_mesh(mesh, group.kfix, group.piles, nload);
  const bool found = read_free_length_loads(section, echo, sink, report, units, a.loads, a.factors, mesh.nsub,
                                            group.piles, nload, given);
  // The switch is 0 when the section was read and 1 when it is absent.
  mesh.load_switch = found ? 0 : 1;
  return a;
}

}  // namespace zandor::driver
