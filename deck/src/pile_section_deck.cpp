#include "zandor/deck/pile_section_deck.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <ostream>

#include "deck_text.h"
#include "zandor/deck/section_group_reader.h"

namespace zandor::deck {

namespace {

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

std::string values_text(const std::vector<double>& v) {
  std::string text;
  for (double x : v) text += " " + real_text(x);
  return text.empty() ? " 0" : text;
}

}  // namespace

// The grid's spacings and multipliers are read only where the run reads
// them: a grid without a row in a direction stops it before.
PileGridLines read_grid_lines(FreeFormatReader& reader, HoldingEcho& echo, const DeckSettings& settings) {
  PileGridLines g;
  reader.read_card();
  g.grid_past_file_end = reader.card_past_end();
  reader.read_ints(' ', g.grid);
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
  d.line_held = echo.take();
  d.grid = read_grid_lines(reader, echo, settings);
  return d;
}

void write_pile_section_deck(const PileSectionDeck& pile, std::ostream& out) {
  out << "PILE\n";
  // A line read past the end of the file is not written: the file ends there.
  if (pile.header_past_file_end) return;
  const PileHeaderCard& h = pile.header;
  std::string header;
  if (h.groups) header += " G=" + std::to_string(*h.groups);
  if (h.slump) header += " S=" + real_text(*h.slump);
  if (h.density) header += " M=" + real_text(*h.density);
  if (h.partial_fixity) header += " P=" + real_text(*h.partial_fixity);
  write_card(out, header.empty() ? " " : header);
  for (const LinearSectionLine& l : pile.linear_groups) write_linear_section_line(l, out);
  for (const SectionGroup& g : pile.segment_groups) write_section_group(g, out);
  if (!pile.line) return;
  const PileLine& l = *pile.line;
  std::string line;
  const auto real = [&line](char key, const std::optional<double>& v) {
    if (v) line += std::string(" ") + key + "=" + real_text(*v);
  };
  const auto whole = [&line](char key, const std::optional<int>& v) {
    if (v) line += std::string(" ") + key + "=" + std::to_string(*v);
  };
  real('F', l.free_height);
  real('Z', l.cap_gap);
  whole('H', l.kfix);
  whole('S', l.free_length_subelements);
  whole('C', l.cap_bearing);
  whole('P', l.cap_lateral);
  real('A', l.axeff);
  real('E', l.cap_elevation);
  write_card(out, line.empty() ? " " : line);
  if (!pile.grid) return;
  const PileGridLines& g = *pile.grid;
  if (g.grid_past_file_end) return;
  write_card(out, " " + std::to_string(g.grid[0]) + " " + std::to_string(g.grid[1]));
  for (const auto& [lines, past_end] : {std::pair{&g.spacings, &g.spacings_past_file_end},
                                        std::pair{&g.py_multipliers, &g.py_past_file_end}}) {
    if (!*lines) continue;
    for (std::size_t d = 0; d < 2; ++d) {
      if ((*past_end)[d]) return;
      write_card(out, values_text((**lines)[d]));
    }
  }
}

}  // namespace zandor::deck
