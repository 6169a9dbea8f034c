/*
 * Reads and writes the COLUMN, MISSING and BATTER sections card by card. Each reader reads a
 * card's fields, then takes the echo's messages for that card so the writer can put its comment
 * cards back before the same line. Flags for cards read past the end of the file stop the writers
 * there. Other helpers pick the column loads the run uses, convert column values between units,
 * and expand a batter line into pile numbers.
 */
#include "zandor/deck/pile_group_deck.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>

#include "zandor/common/units.h"
#include "card_keys.h"
#include "layout_card.h"

namespace zandor::deck {

namespace {

using detail::EmptyCard;
using detail::LayoutCard;

// The integers up to the last that is not 0, blank-separated, as layout
// text: the pre-processor does not write these lists, and a hand-written
// file's are written back as the reader takes them.
template <std::size_t N>
std::string ints(const std::array<int, N>& v) {
  // Trailing zeros are dropped but inner ones stay: {3, 0, 5, 0} gives "3 0 5", and all zeros give
  // "".
  std::size_t last = N;
  while (last > 0 && v[last - 1] == 0) --last;
  std::string text;
  for (std::size_t k = 0; k < last; ++k) text += (k == 0 ? "" : " ") + std::to_string(v[k]);
  return text;
}

}  // namespace

std::optional<ColumnDeck> read_column_deck(FreeFormatReader& reader, HoldingEcho& echo) {
  if (!reader.find_section("COLUMN")) return std::nullopt;
  ColumnDeck column;
  // One spring card for each end, at index 0 and 1.
  for (std::size_t end = 0; end < 2; ++end) {
    reader.read_card();
    column.springs_past_file_end[end] = reader.card_past_end();
    reader.read_reals('S', column.springs[end]);
    column.springs_held[end] = echo.take();
    std::array<int, 1> node{0};
    reader.read_ints(' ', node);
    column.spring_nodes[end] = node[0];
    echo.take();  // the run does not read the number
  }
  // Load lines are read until one whose first integer is 0. That line is kept as well, so its
  // comments can be written before the closing line.
  while (true) {
    ColumnLoadLine l;
    std::array<int, 1> end{0};
    reader.read_card();
    l.past_file_end = reader.card_past_end();
    reader.read_ints(' ', end);
    l.end = end[0];
    if (l.end != 0) l.load_case = reader.read_int('L', 0);
    l.held = echo.take();
    // The forces, nodes and case lists come from the same card as the end, and only for a load
    // line. The messages of these reads are taken apart from those of the end and the load case.
    if (l.end != 0) {
      reader.read_reals('F', l.forces);
      l.forces_held = echo.take();
      reader.read_ints(' ', l.nodes);
      reader.read_ints('L', l.cases);
      reader.read_ints('C', l.case_list);
      echo.take();
    }
    column.loads.push_back(std::move(l));
    if (column.loads.back().end == 0) break;
  }
  return column;
}

ColumnLoadsRead column_end_loads(const ColumnDeck& column, int load_cases) {
  ColumnLoadsRead read;
  // At most two lines per load case, one per end: 3 load cases read up to 6 lines. A negative
  // count reads none.
  const std::size_t most = 2 * static_cast<std::size_t>(std::max(load_cases, 0));
  for (std::size_t k = 0; k < std::min(most, column.loads.size()); ++k) {
    read.lines = k + 1;
    const ColumnLoadLine& l = column.loads[k];
    read.past_file_end = l.past_file_end;
    if (l.end == 0) break;
    // Any end other than 1 counts as the tip.
    read.loads.push_back({.line = k, .load_case = l.load_case, .tip = l.end != 1});
  }
  return read;
}

// Only entries 3 to 5 are scaled, and only when `kips_and_feet` is set; entries 0 to 2 are kept as
// given.
std::array<double, 6> column_values_in_inches(const std::array<double, 6>& given, bool kips_and_feet) {
  std::array<double, 6> v = given;
  if (kips_and_feet)
    for (std::size_t d = 3; d < 6; ++d) v[d] *= unit::feet_to_inches;
  return v;
}

std::array<double, 6> column_values_in_file_units(const std::array<double, 6>& inches, bool kips_and_feet) {
  std::array<double, 6> v = inches;
  if (kips_and_feet)
    for (std::size_t d = 3; d < 6; ++d) v[d] /= unit::feet_to_inches;
  return v;
}

std::optional<MissingDeck> read_missing_deck(FreeFormatReader& reader, HoldingEcho& echo) {
  if (!reader.find_section("MISSIN")) return std::nullopt;
  MissingDeck missing;
  reader.read_card();
  std::array<int, 1> count{0};
  reader.read_ints(' ', count);
  missing.count = count[0];
  missing.count_held = echo.take();
  missing.count_past_file_end = reader.card_past_end();
  // A count larger than the file holds stops at its end. The past-end flag is that of the last
  // position card.
  for (int k = 0; k < missing.count && !reader.at_end(); ++k) {
    std::array<int, 2> p{0, 0};
    reader.read_card();
    missing.positions_past_file_end = reader.card_past_end();
    reader.read_ints(' ', p);
    missing.positions.push_back(p);
    missing.positions_held.push_back(echo.take());
  }
  // Only when every counted position was read is one more card read. Its first integer and the
  // comments before it are kept.
  if (std::cmp_equal(missing.positions.size(), missing.count) && !reader.at_end()) {
    std::array<int, 1> first{0};
    reader.read_card();
    reader.read_ints(' ', first);
    missing.first_after_count = first[0];
    missing.closing_comments = detail::section_comments(echo.take());
  }
  return missing;
}

std::optional<BatterDeck> read_batter_deck(FreeFormatReader& reader, HoldingEcho& echo) {
  if (!reader.find_section("BATTER")) return std::nullopt;
  BatterDeck batter;
  while (true) {
    BatterLine l;
    reader.read_card();
    l.past_file_end = reader.card_past_end();
    // `ends_section` is judged from the range and P= list read here, so X, Y and C are read from
    // the same card only for lines that do not end the section.
    reader.read_ints(' ', l.range);
    reader.read_ints('P', l.piles);
    l.held = echo.take();
    if (!l.ends_section()) {
      l.x = reader.read_real('X', 0.0);
      l.y = reader.read_real('Y', 0.0);
      l.corner = reader.read_real('C', 0.0);
      l.batter_held = echo.take();
    }
    batter.lines.push_back(std::move(l));
    if (batter.lines.back().ends_section()) break;
  }
  return batter;
}

void write_column_deck(const ColumnDeck& column, std::ostream& out) {
  out << "COLUMN\n";
  for (std::size_t end = 0; end < 2; ++end) {
    // A line read past the end of the file is not written: the file ends there.
    if (column.springs_past_file_end[end]) return;
    LayoutCard line(EmptyCard::blank);
    // The spring node is written only when it is not 0; the six springs are always written.
    if (column.spring_nodes[end] != 0) line.text("2X,I6", {column.spring_nodes[end]});
    const std::array<double, 6>& s = column.springs[end];
    line.text("' S=',6(G15.7,' ,')", {s[0], s[1], s[2], s[3], s[4], s[5]}).write(out, column.springs_held[end]);
  }
  for (const ColumnLoadLine& l : column.loads) {
    // The closing line's comments come before ": ", and no later line is written.
    if (l.end == 0) {
      detail::write_comment_cards(out, l.held);
      out << ": \n";
      break;
    }
    LayoutCard line(EmptyCard::blank);
    line.text("1X,I6", {l.nodes[0]});
    // The second and third nodes are written only when either is not 0; the cases follow the same
    // rule.
    if (l.nodes[1] != 0 || l.nodes[2] != 0) line.text("2I6", {l.nodes[1], l.nodes[2]});
    line.text("' L=',I6", {l.cases[0]});
    if (l.cases[1] != 0 || l.cases[2] != 0) line.text("2I6", {l.cases[1], l.cases[2]});
    const std::array<double, 6>& f = l.forces;
    line.text("' F=',6(G12.5,' ,')", {f[0], f[1], f[2], f[3], f[4], f[5]});
    // A list of cases, which the pre-processor does not write, after the
    // six forces.
    if (l.case_list != std::array<int, 40>{}) line.text("' C=" + ints(l.case_list) + "'");
    line.write(out, l.held);
  }
}

void write_missing_deck(const MissingDeck& missing, std::ostream& out) {
  out << "MISSING\n";
  LayoutCard(EmptyCard::blank)
      .text("I5,A", {missing.count, " : number of missing pile "})
      .write(out, missing.count_held);
  for (std::size_t k = 0; k < missing.positions.size(); ++k) {
    const auto& p = missing.positions[k];
    LayoutCard line(EmptyCard::blank);
    line.text("2I5", {p[0], p[1]});
    // Positions without held messages are written with none.
    line.write(out, k < missing.positions_held.size() ? missing.positions_held[k] : HeldMessages{});
  }
  // A position beyond the count, which the pre-processor tells of, after
  // the comments that stood before it.
  for (const std::string& c : missing.closing_comments) out << c << '\n';
  if (missing.first_after_count != 0)
    LayoutCard(EmptyCard::blank).text("I5", {missing.first_after_count}).write(out);
  out << ":\n";
}

void write_batter_deck(const BatterDeck& batter, std::ostream& out) {
  out << "BATTER\n";
  for (const BatterLine& l : batter.lines) {
    if (l.ends_section()) {
      detail::write_comment_cards(out, l.held);
      break;
    }
    LayoutCard line(EmptyCard::blank);
    // Three integers when the second or third is set, one when only the first is, none when all
    // three are 0.
    if (l.range[1] != 0 || l.range[2] != 0)
      line.text("3I6", {l.range[0], l.range[1], l.range[2]});
    else if (l.range[0] != 0)
      line.text("I6", {l.range[0]});
    if (l.piles != std::array<int, kBatterListCapacity>{}) line.text("' P=" + ints(l.piles) + "'");
    // X and Y go together: a batter in one direction is a slope in the plane
    // of X and Y; C alone is a diagonal batter.
    if (l.x != 0.0 || l.y != 0.0) line.text("' X=',G12.5,' Y=',G12.5", {l.x, l.y});
    if (l.corner != 0.0) line.text("' C=',G12.5", {l.corner});
    line.write(out, l.held);
  }
  out << ":\n";
}

// A P= list whose first entry is not 0 takes precedence over the range, and it ends at its first
// 0. In both forms, the first number outside 1 to `piles` is kept and ends the list.
std::vector<long long> batter_line_piles(const BatterLine& line, int piles) {
  std::vector<long long> out;
  const auto inside = [piles](long long q) { return q >= 1 && q <= piles; };
  if (line.piles[0] != 0) {
    for (const int q : line.piles) {
      if (q == 0) break;
      out.push_back(q);
      if (!inside(q)) break;
    }
    return out;
  }
  // The last defaults to the first and the step to 1. A range of {2, 8, 3} gives 2, 5, 8, {5, 0,
  // 0} gives 5, and {9, 3, -3} counts down as 9, 6, 3.
  const long long first = line.range[0];
  const long long last = line.range[1] == 0 ? first : line.range[1];
  const long long step = line.range[2] == 0 ? 1 : line.range[2];
  for (long long q = first; step > 0 ? q <= last : q >= last; q += step) {
    out.push_back(q);
    if (!inside(q)) break;
  }
  return out;
}

}  // namespace zandor::deck
