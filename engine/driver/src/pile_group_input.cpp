/*
 * Reads the pile group's input: the grid spacings, the p-y multipliers, the missing pile
 * positions, the batter of each pile, and the column's end springs and end loads. Each reader
 * first replays a card's held messages so the echo keeps the file's order. It then stores the
 * values in column-major tables indexed through at, and stops the run through the sink on bad
 * input. pile_spacings returns the group's widths as the sums of its spacings, and read_batter and
 * read_column_springs also print what they read to the report.
 */
#include "zandor/deck/structure_domains.h"
#include "zandor/deck/model_stops.h"
#include "zandor/driver/pile_group_input.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <string>
#include <vector>

#include "zandor/common/fortran_format.h"
#include "zandor/common/diagnostics.h"
#include "zandor/common/report.h"
#include "zandor/generation/batter.h"
#include "zandor/model/unit_factors.h"
#include "zandor/soil/py_multipliers.h"

namespace zandor::driver {

namespace {

// Column-major index with leading dimension ld: at(1, 5, 2) is 11.
std::size_t at(int i, int j, int ld) { return static_cast<std::size_t>(i + ld * j); }

// Never returns; the sink ends the run with the formatted lines.
[[noreturn]] void stop(DiagnosticSink& sink, std::string_view layout, std::initializer_list<FieldArg> values) {
  sink.stop(message_lines(layout, values));
}

// Applies the repeat rule to one list of spacings; `name` is X or Y.
void repeat_spacings(std::span<double> s, int count, const char* name, DiagnosticSink& sink) {
  // No spacings, as for a single row of piles, leaves nothing to check.
  if (count < 1) return;
  if (const auto first = deck::first_pile_spacing_stop(name, s[0])) first->stop(sink);
  // The first 0 after the first spacing repeats the one before it to the end of the list, over any
  // later values: 5, 6, 0, 9 becomes 5, 6, 6, 6.
  for (int k = 1; k < count; ++k) {
    if (s[static_cast<std::size_t>(k)] == 0.0) {
      for (int m = k; m < count; ++m) s[static_cast<std::size_t>(m)] = s[static_cast<std::size_t>(k - 1)];
      break;
    }
  }
}

// The values a line gave, the rest of `to` 0.0 (a line holds fewer values
// than a large grid has rows).
void take_values(const std::vector<double>& given, std::span<double> to) {
  // Given values beyond the span are dropped.
  std::fill(to.begin(), to.end(), 0.0);
  std::copy_n(given.begin(), std::min(given.size(), to.size()), to.begin());
}

double sum(std::span<const double> s, int count) {
  double total = 0.0;
  for (int k = 0; k < count; ++k) total += s[static_cast<std::size_t>(k)];
  return total;
}

}  // namespace

void check_pile_grid(int npx, int npy, DiagnosticSink& sink, std::span<const std::string> lines_read) {
  if (const auto stop = deck::pile_grid_stop(npx, npy, lines_read)) stop->stop(sink);
}

GroupWidths pile_spacings(const deck::PileGridLines& in, ReaderEcho& echo, DiagnosticSink& sink,
                          std::span<double> sx, std::span<double> sy) {
  const auto [npx, npy] = in.grid;
  // The grid is checked before its sizes are used to cut the spans.
  check_pile_grid(npx, npy, sink, {});
  assert(in.spacings);
  // A grid of npx piles across has npx - 1 spacings: npx = 3 with spacings 4 and 0 gives 4, 4 and
  // a width of 8.
  const int nx = npx - 1;
  const int ny = npy - 1;
  deck::replay(in.spacings_held[0], echo);
  take_values((*in.spacings)[0], sx.first(static_cast<std::size_t>(nx)));
  repeat_spacings(sx, nx, "X", sink);
  deck::replay(in.spacings_held[1], echo);
  take_values((*in.spacings)[1], sy.first(static_cast<std::size_t>(ny)));
  repeat_spacings(sy, ny, "Y", sink);
  return {sum(sx, nx), sum(sy, ny)};
}

void py_multipliers(const deck::PileGridLines& in, ReaderEcho& echo, std::span<double> x, std::span<double> y) {
  assert(in.py_multipliers);
  deck::replay(in.py_held[0], echo);
  // Unlike the spacings, the whole of each span is filled.
  take_values((*in.py_multipliers)[0], x);
  deck::replay(in.py_held[1], echo);
  take_values((*in.py_multipliers)[1], y);
}

void check_py_multipliers(std::span<const double> x, std::span<const double> y, std::span<const int> missing,
                          DiagnosticSink& sink) {
  // Found from the grid sizes and the missing positions.
  const std::array<int, 2> rows =
      deck::rows_holding_piles(static_cast<int>(x.size()), static_cast<int>(y.size()), missing);
  if (auto s = deck::py_multipliers_stop(x, y, rows)) s->stop(sink);
}

void check_missing_positions(std::span<const int> missing, int nmiss, int npx, int npy,
                             DiagnosticSink& sink) {
  // Checked first: a negative count would make the span below far too long, and this stop does not
  // return.
  if (nmiss < 0) stop(sink, "(' *** ERROR - Number of missing piles =',I6,' - it must not be negative')", {nmiss});
  if (auto s = deck::missing_positions_stop(missing.first(2 * static_cast<std::size_t>(nmiss)), npx, npy))
    s->stop(sink);
  // At least as many missing positions as grid positions leaves no pile.
  if (nmiss >= npx * npy) {
    stop(sink, "(' *** ERROR - All',I6,' pile positions are missing - no pile is left')", {npx * npy});
  }
}

void read_missing_positions(const deck::MissingDeck& in, ReaderEcho& echo, DiagnosticSink& sink,
                            std::span<int> missing, int nmiss, int npx, int npy) {
  assert(missing.size() >= static_cast<std::size_t>(2 * std::max(nmiss, 0)));
  for (int k = 0; k < nmiss; ++k) {
    const auto row = static_cast<std::size_t>(k);
    // Lines past the file's end tell again what the end told.
    if (row < in.positions.size()) {
      deck::replay(in.positions_held[row], echo);
      missing[at(0, k, 2)] = in.positions[row][0];
      missing[at(1, k, 2)] = in.positions[row][1];
    } else {
      // Missing lines become position 0, 0, which the check below then sees.
      if (!in.positions_held.empty()) deck::replay(in.positions_held.back(), echo);
      missing[at(0, k, 2)] = 0;
      missing[at(1, k, 2)] = 0;
    }
  }
  check_missing_positions(missing, nmiss, npx, npy, sink);
}

void read_batter(const deck::BatterDeck& in, ReaderEcho& echo, DiagnosticSink& sink, Report& report,
                 std::span<double> batter_table, int piles, int npx) {
  assert(batter_table.size() >= static_cast<std::size_t>(3 * piles));
  constexpr char old_form[] = " *** Warning - Batter in old format (?/12) - converted";
  bool heading_written = false;
  bool screen_notice_shown = false;
  // At most two cards per pile; a section without its end card ends there.
  // The record ends with its end line, so a section cut short ends there.
  const int lines = std::min<long long>(2LL * piles, static_cast<long long>(in.lines.size()));
  for (int line = 0; line < lines; ++line) {
    const deck::BatterLine& card = in.lines[static_cast<std::size_t>(line)];
    deck::replay(card.held, echo);
    // A blank card, the end of the file and the next section's header all
    // read as a first integer 0 without a pile list.
    if (card.ends_section()) break;
    // The second argument tells whether the card lists piles.
    if (auto s = deck::batter_range_stop(card.range, card.piles[0] != 0)) s->stop(sink);

    // The heading is printed once, on the first card that does not end the section.
    if (!heading_written) {
      report.block("(/,' BATTERED PILE SPECIFICATION',/,' PILE   X-BAT  Y-BAT')");
      heading_written = true;
    }

    // The piles of the card, each checked before the table is touched.
    const std::vector<long long> targets = deck::batter_line_piles(card, piles);
    // All piles of a card are checked before any is written, so a bad one stops the run before
    // that card touches the table.
    for (const long long q : targets) {
      if (const auto stop = deck::batter_pile_stop(q, piles)) stop->stop(sink);
    }

    deck::replay(card.batter_held, echo);
    for (const auto& [key, v] : {std::pair{"X", card.x}, std::pair{"Y", card.y}, std::pair{"C", card.corner}})
      if (auto s = deck::batter_stop(key, v)) s->stop(sink);
    // The corner value is taken by its magnitude.
    double slopes[3] = {card.x, card.y, std::abs(card.corner)};
    for (double& v : slopes) {
      const generation::BatterSlope b = generation::batter_slope(v);
      v = b.slope;
      if (!b.old_form) continue;
      // The old-form warning goes to the report for each such value, but the screen note is shown
      // only once per call.
      sink.warning({old_form}, Shown::report_only);
      if (!screen_notice_shown) {
        sink.note({"", old_form, ""}, Shown::screen_only);
        screen_notice_shown = true;
      }
    }

    for (const long long pile : targets) {
      const int q = static_cast<int>(pile);
      const auto [bx, by] = generation::pile_batter(q, piles, npx, slopes[0], slopes[1], slopes[2]);
      // Only the first two columns of the 3-by-piles table are written here.
      batter_table[at(q - 1, 0, piles)] = bx;
      batter_table[at(q - 1, 1, piles)] = by;
      report.block("(I4,2X,F6.2,1X,F6.2)", {q, bx, by});
    }
  }
  // The table keeps the batter as run per 12 units of depth.
  for (int p = 0; p < piles; ++p) {
    batter_table[at(p, 0, piles)] *= 12.0;
    batter_table[at(p, 1, piles)] *= 12.0;
  }
}

std::array<double, 12> column_springs_in_analysis_units(const std::array<std::array<double, 6>, 2>& given,
                                                        model::UnitsOption units) {
  const bool kips_and_feet = units == model::UnitsOption::english_mixed;
  std::array<double, 12> k{};
  for (int end = 0; end < 2; ++end) {
    const std::array<double, 6> s = deck::column_values_in_inches(given[static_cast<std::size_t>(end)], kips_and_feet);
    // Top and tip alternate per direction: the tip's Theta-Z (end 1, d 5) lands at index 11.
    for (int d = 0; d < 6; ++d) k[at(end, d, 2)] = s[static_cast<std::size_t>(d)];
  }
  return k;
}

void read_column_springs(const deck::ColumnDeck& in, ReaderEcho& echo, DiagnosticSink& sink, Report& report,
                         std::span<double> springs, std::span<double> loads, int load_cases, model::UnitsOption units) {
  assert(springs.size() >= 12);
  assert(loads.size() >= static_cast<std::size_t>(12 * std::max(load_cases, 0)));
  // A top row and a tip row per case.
  const int rows = 2 * load_cases;
  ReportTable spring_table(report, format_lines("(/,'-- Spring supports for Column Analysis ---',/,"
                                                "' End                          Springs Applied',/,"
                                                "'         X-dir      Y-Dir        Z-Dir      Theta-X     Theta-Y',"
                                                "'    Theta-Z',/)"));
  spring_table.start(6);
  const char* ends[2] = {"Top", "Tip"};
  for (int end = 0; end < 2; ++end) {
    const std::array<double, 6>& s = in.springs[static_cast<std::size_t>(end)];
    deck::replay(in.springs_held[static_cast<std::size_t>(end)], echo);
    spring_table.row("(1X,A3,1X,6(1X,G11.4))", {ends[end], std::span<const double>(s)});
    // Each end is echoed and printed before it is checked.
    if (auto stop = deck::column_spring_stop(end, s)) stop->stop(sink);
  }
  const std::array<double, 12> k = column_springs_in_analysis_units(in.springs, units);
  std::copy(k.begin(), k.end(), springs.begin());
  // Without a torsional spring at either end the column could spin freely:
  // the tip is held by 1.0E14 kip-in/rad, the same restraint in every option.
  if (!(springs[at(0, 5, 2)] > 0.0) && !(springs[at(1, 5, 2)] > 0.0))
    springs[at(1, 5, 2)] = 1.0e14 * model::unit::kip_inch_in_analysis_units(units);

  // All rows of every case start at 0, so an end that no line loads carries none.
  for (int k = 0; k < 6 * rows; ++k) loads[static_cast<std::size_t>(k)] = 0.0;
  report.block(
      "(/,/,' *** Summary of Load Cases ***',/,/,"
      "'  NODE  LOAD',9X,'X',9X,'Y',9X,'Z',8X,'XX',8X,'YY',8X,'ZZ')");
  const deck::ColumnLoadsRead read = deck::column_end_loads(in, load_cases);
  for (std::size_t k = 0; k < read.lines; ++k) {
    const deck::ColumnLoadLine& card = in.loads[k];
    // Each line's messages are replayed first, the ending line's included.
    deck::replay(card.held, echo);
    if (k >= read.loads.size()) return;  // the line that ends them
    const deck::ColumnEndLoad& load = read.loads[k];
    if (auto stop = deck::column_end_code_stop(static_cast<int>(k) + 1, card.end)) stop->stop(sink);
    const int l = load.load_case;
    // The case is checked before it picks a row.
    if (auto stop = deck::column_load_case_stop(l, load_cases)) stop->stop(sink);
    deck::replay(card.forces_held, echo);
    const std::array<double, 6>& f = card.forces;
    // Each line is echoed with the end and the case it loads: a file may give
    // the top only, one line a case, so a line's place says neither.
    report.block("(A6,I6,6G10.2)", {load.tip ? " Tip  " : " Top  ", l, std::span<const double>(f)});
    // Case l's top is row 2(l - 1) and its tip the next row: with 3 cases (6 rows) the tip of case
    // 2 is row 3, and its Z force lands at 3 + 6 × 2 = 15.
    const int row = load.tip ? 2 * (l - 1) + 1 : 2 * (l - 1);
    const std::array<double, 6> v =
        deck::column_values_in_inches(f, units == model::UnitsOption::english_mixed);
    for (int d = 0; d < 6; ++d) loads[at(row, d, rows)] = v[static_cast<std::size_t>(d)];
  }
}

}  // namespace zandor::driver
