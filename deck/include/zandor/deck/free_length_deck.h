#pragma once
// The FREELD section as read: the piles' intensity factors and the lines of
// concentrated loads on the free-length nodes. F= and L= stand until a line
// gives them again, so a line keeps whether it gave them.
#include <array>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "zandor/common/input_reader.h"
#include "zandor/common/message.h"
#include "zandor/deck/held_messages.h"

namespace zandor::deck {

struct FreeLengthLoadLine {
  std::array<int, 3> nodes{};  // first, last, step; a first node 0 ends the section
  std::optional<std::array<double, 6>> forces;  // F=
  std::optional<int> load_case;                 // L=
  HeldMessages held;
  bool ends_section() const { return nodes[0] == 0; }
  bool operator==(const FreeLengthLoadLine&) const = default;
};

struct FreeLengthDeck {
  // I=, as many as the line gives (the run takes one per pile). A value the
  // reader could not take ends the list with a warning, which the run hears
  // only when it takes that many factors.
  std::vector<double> factors;
  std::optional<std::size_t> factor_warned_at;
  HeldMessages card_held;    // reading the factor line
  HeldMessages factor_held;  // the warning of the value at factor_warned_at
  std::vector<FreeLengthLoadLine> lines;  // up to and with the line that ends them
  bool operator==(const FreeLengthDeck&) const = default;
};

// A load line of a divided free length, as the run applies it: its nodes
// (first, last, step) among the `nsub` sub-element nodes below the cap, its
// case (L=, carried from the line before) one of the run's `nload` cases,
// and one of the `given` cases where the rest are combinations (formed from
// the given ones). A case of 0, never given on a first line, is none.
std::optional<Message> free_length_line_stop(const std::array<int, 3>& nodes, int load_case, int nsub, int nload,
                                             int given);
// The first of them over the section's lines.
std::optional<Message> free_length_lines_stop(const FreeLengthDeck& loads, int nsub, int nload, int given);

std::optional<FreeLengthDeck> read_free_length_deck(FreeFormatReader& reader, HoldingEcho& echo);
void write_free_length_deck(const FreeLengthDeck& loads, std::ostream& out);
// Card `card` of the section (0 the I= card, k the k-th load line, the
// ending one " 0") in a form the run reads back to the values read.
std::string free_length_card(const FreeLengthDeck& loads, std::size_t card);

}  // namespace zandor::deck
