#include "zandor/deck/pile_section_deck.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <ostream>

#include "card_keys.h"
#include "deck_text.h"
#include "layout_card.h"
#include "zandor/deck/section_group_reader.h"

namespace zandor::deck {

namespace {

using detail::EmptyCard;
using detail::LayoutCard;

// The soil mode (IFLEX 0) whose p-y curves are scaled row by row.
constexpr int kModeWithMultipliers = 0;

// The nonlinear option whose pile segments are elastic, one line each.
constexpr int kLinearGroups = 1;

// The value of a key the card may not give. The reader leaves an absent
// key's value as it was and gives no NaN for a typed one.
std::optional<double> given_real(FreeFormatReader& reader, char key) {
  const double v = reader.read_real(key, std::numeric_limits<double>::quiet_NaN());
  if (v != v) return std::nullopt;
  return v;
}

std::optional<int> given_int(FreeFormatReader& reader, char key) {
  if (!reader.has_key(key)) return std::nullopt;
  return reader.read_int(key, 0);
}

// The card in hand as typed, without the blanks around it.
LineText card_text(FreeFormatReader& reader) {
  std::string t(reader.card().view());
  t.erase(t.find_last_not_of(' ') + 1);
  t.erase(0, std::min(t.find_first_not_of(' '), t.size()));
  return {t};
}

}  // namespace

// The grid's spacings and multipliers are read only where the run reads
// them: a grid without a row in a direction stops it before.
PileGridLines read_grid_lines(FreeFormatReader& reader, HoldingEcho& echo, const DeckSettings& settings) {
  PileGridLines g;
  reader.read_card();
  g.grid_past_file_end = reader.card_past_end();
  reader.read_ints(' ', g.grid);
  g.grid_text = card_text(reader);
  g.grid_held = echo.take();
  const auto [npx, npy] = g.grid;
  if (npx < 1 || npy < 1) return g;
  if (std::int64_t{npx} * npy > 1) {
    std::array<std::vector<double>, 2> s;
    for (std::size_t d = 0; d < 2; ++d) {
      s[d] = read_value_line(reader, g.grid[d] - 1);
      g.spacings_past_file_end[d] = reader.card_past_end();
      g.spacings_held[d] = echo.take();
    }
    g.spacings = std::move(s);
  }
  if (settings.mode == kModeWithMultipliers) {
    std::array<std::vector<double>, 2> m;
    for (std::size_t d = 0; d < 2; ++d) {
      m[d] = read_value_line(reader, g.grid[d]);
      g.py_past_file_end[d] = reader.card_past_end();
      g.py_held[d] = echo.take();
    }
    g.py_multipliers = std::move(m);
  }
  return g;
}

PileLine read_pile_line(FreeFormatReader& reader) {
  PileLine l;
  l.free_height = given_real(reader, 'F');
  l.cap_gap = given_real(reader, 'Z');
  l.kfix = given_int(reader, 'H');
  l.free_length_subelements = given_int(reader, 'S');
  l.cap_bearing = given_int(reader, 'C');
  l.cap_lateral = given_int(reader, 'P');
  l.axeff = given_real(reader, 'A');
  l.cap_elevation = given_real(reader, 'E');
  return l;
}

std::vector<double> read_value_line(FreeFormatReader& reader, int n) {
  std::vector<double> v(static_cast<std::size_t>(std::clamp(n, 0, kValuesPerLine)), 0.0);
  reader.read_card();
  reader.read_reals(' ', v);
  return v;
}

std::optional<PileSectionDeck> read_pile_section_deck(std::istream& in, HoldingEcho& echo,
                                                      const DeckSettings& settings, const ReaderOptions& options) {
  FreeFormatReader reader(in, echo, options);
  if (!reader.find_section("PILE  ")) return std::nullopt;
  PileSectionDeck d;
  reader.read_card();
  d.header_past_file_end = reader.card_past_end();
  d.header_card_held = echo.take();
  d.header.groups = given_int(reader, 'G');
  d.header.slump = given_real(reader, 'S');
  d.header.density = given_real(reader, 'M');
  d.header.partial_fixity = given_real(reader, 'P');
  d.header_keys_held = echo.take();
  if (reader.at_end()) return d;

  const int groups = std::max(d.header.groups.value_or(0), 1);
  if (settings.nlopt == kLinearGroups) {
    d.linear_groups = read_linear_section_lines(reader, echo, groups);
  } else {
    d.segment_groups = read_section_groups(reader, echo, groups, settings.ksi_per_stress_unit);
  }
  if (reader.at_end()) {
    // The groups end the file: a run that reads on hears of its end again.
    d.line_past_file_end = true;
    d.line_held = end_of_file_messages();
    return d;
  }

  reader.read_card();
  if (reader.at_end()) {
    d.line_past_file_end = true;
    d.line_held = echo.take();
    return d;
  }
  d.line = read_pile_line(reader);
  d.line_text = card_text(reader);
  d.line_held = echo.take();
  d.grid = read_grid_lines(reader, echo, settings);
  d.closing_comments = detail::closing_comments(reader, echo);
  return d;
}

void write_pile_head(const PileSectionDeck& pile, std::ostream& out) {
  out << "PILE\n";
  // A line read past the end of the file is not written: the file ends there.
  if (pile.header_past_file_end) return;
  const PileHeaderCard& h = pile.header;
  LayoutCard(EmptyCard::blank)
      .key("'NSEG='", "I3", h.groups)
      .key("' S= '", "E12.4", h.slump)
      .key("' M= '", "E12.4", h.density)
      .key("' P= '", "F10.5", h.partial_fixity)
      .write(out, pile.header_card_held);
}

void write_pile_tail(const PileSectionDeck& pile, std::ostream& out) {
  if (pile.header_past_file_end || !pile.line) return;
  const PileLine& l = *pile.line;
  // F= last: the pre-processor gives the free height by E=.
  LayoutCard(EmptyCard::blank)
      .key("'E='", "G14.5", l.cap_elevation)
      .key("' H='", "I5", l.kfix)
      .key("' S='", "I5", l.free_length_subelements)
      .key("' A='", "F6.3", l.axeff)
      .key("' Z='", "G14.5", l.cap_gap)
      .key("' C='", "I5", l.cap_bearing)
      .key("' P='", "I5", l.cap_lateral)
      .key("' F='", "G14.5", l.free_height)
      .write(out, pile.line_held);
  if (!pile.grid) return;
  const PileGridLines& g = *pile.grid;
  if (g.grid_past_file_end) return;
  LayoutCard(EmptyCard::blank).text("2I6,A", {g.grid[0], g.grid[1], " : NPX, NPY "}).write(out);
  for (const auto& [lines, past_end] : {std::pair{&g.spacings, &g.spacings_past_file_end},
                                        std::pair{&g.py_multipliers, &g.py_past_file_end}}) {
    if (!*lines) continue;
    for (std::size_t d = 0; d < 2; ++d) {
      if ((*past_end)[d]) return;
      LayoutCard(EmptyCard::blank).values("G12.5", (**lines)[d]).write(out);
    }
  }
  detail::write_end_line(out, pile.closing_comments);
}

void write_pile_section_deck(const PileSectionDeck& pile, std::ostream& out) {
  write_pile_head(pile, out);
  if (pile.header_past_file_end) return;
  for (const LinearSectionLine& l : pile.linear_groups) write_linear_section_line(l, out);
  for (const SectionGroup& g : pile.segment_groups) write_section_group(g, out);
  write_pile_tail(pile, out);
}

}  // namespace zandor::deck
