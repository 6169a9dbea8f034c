#include "zandor/deck/free_length_deck.h"

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "deck_text.h"
#include "zandor/deck/line_ranges.h"
#include "zandor/deck/model_stops.h"
#include "zandor/deck/structure_domains.h"

namespace zandor::deck {

std::optional<FreeLengthDeck> read_free_length_deck(FreeFormatReader& reader, HoldingEcho& echo) {
  if (!reader.find_section("FREELD")) return std::nullopt;
  FreeLengthDeck d;
  reader.read_card();
  d.card_held = echo.take();
  // A line holds at most 4000 columns, so at most this many values; those
  // after the values given are 0.0, as an absent I= leaves them.
  std::vector<double> factors(InputCard::capacity / 2, 0.0);
  const std::size_t taken = reader.read_reals('I', factors);
  d.factor_held = echo.take();
  if (!d.factor_held.empty()) d.factor_warned_at = taken;
  factors.resize(taken);
  d.factors = std::move(factors);
  while (true) {
    FreeLengthLoadLine l;
    reader.read_card();
    reader.read_ints(' ', l.nodes);
    if (!l.ends_section()) {
      std::array<double, 6> f;
      f.fill(std::numeric_limits<double>::quiet_NaN());
      reader.read_reals('F', f);
      if (!std::isnan(f[0])) l.forces = f;
      std::array<int, 1> lc{std::numeric_limits<int>::min()};
      reader.read_ints('L', lc);
      if (lc[0] != std::numeric_limits<int>::min()) l.load_case = lc[0];
    }
    l.held = echo.take();
    d.lines.push_back(std::move(l));
    if (d.lines.back().ends_section()) break;
  }
  return d;
}

// Zandor_gen does not write FREELD; its lines keep their own form (a blank
// in column 1, each value in its shortest text), not the card builder's
// squeezed one: a SOIL section that the FREELD header cuts short holds the
// line after that header as its own, and must read it back as it was.
namespace {

std::string load_line_text(const FreeLengthLoadLine& l) {
  if (l.ends_section()) return " 0";
  std::string text = " " + std::to_string(l.nodes[0]) + " " + std::to_string(l.nodes[1]) + " " +
                     std::to_string(l.nodes[2]);
  if (l.forces) {
    text += " F=";
    for (double v : *l.forces) text += " " + real_text(v);
  }
  if (l.load_case) text += " L=" + std::to_string(*l.load_case);
  return text;
}

}  // namespace

std::string free_length_card(const FreeLengthDeck& loads, std::size_t card) {
  if (card == 0) {
    std::string factors = " I=";
    for (double v : loads.factors) factors += " " + real_text(v);
    return factors;
  }
  return card <= loads.lines.size() ? load_line_text(loads.lines[card - 1]) : " 0";
}

// Zandor_gen does not write FREELD; its lines keep their own form (a blank
// in column 1, each value in its shortest text), not the card builder's
// squeezed one: a SOIL section that the FREELD header cuts short holds the
// line after that header as its own, and must read it back as it was.
void write_free_length_deck(const FreeLengthDeck& loads, std::ostream& out) {
  out << "FREELD\n";
  write_card(out, free_length_card(loads, 0));
  for (const FreeLengthLoadLine& l : loads.lines) {
    if (l.ends_section()) break;
    write_card(out, load_line_text(l));
  }
  out << " 0\n";
}

std::optional<Message> free_length_line_stop(const std::array<int, 3>& nodes, int load_case, int nsub, int nload,
                                             int given) {
  if (auto stop = load_node_past_stop(nodes, nsub)) return stop;
  if (load_case < 1 || load_case > nload) {
    Message m;
    m.text(" *** ERROR - Load case generation greater than total number of cases")
        .text(" Either First or Last case in generation is in error")
        .text(" Analysis is not run.");
    return m;
  }
  if (load_case > given) return combination_case_words("FREELD card", load_case, given);
  return std::nullopt;
}

std::optional<Message> free_length_lines_stop(const FreeLengthDeck& loads, int nsub, int nload, int given) {
  int load_case = 0;
  for (const FreeLengthLoadLine& line : loads.lines) {
    if (line.ends_section()) break;
    if (line.load_case) load_case = *line.load_case;
    if (auto stop = free_length_line_stop(line.nodes, load_case, nsub, nload, given)) return stop;
  }
  return std::nullopt;
}

}  // namespace zandor::deck
