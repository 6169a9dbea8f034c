#pragma once
// The PILE section as read: its header card, its segment groups (cross
// sections, or elastic lines with the nonlinear option 1), the pile line
// after them, the grid, the spacings between pile rows and the p-y
// multiplier lines.
#include <array>
#include <iosfwd>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "zandor/common/input_reader.h"
#include "zandor/deck/deck_settings.h"
#include "zandor/deck/held_messages.h"
#include "zandor/deck/pile_line.h"
#include "zandor/deck/section_group_deck.h"

namespace zandor::deck {

// A line's text as read (blanks at its end left out), for a stop that must
// name the line it could not take; the records of one input are equal
// whatever their lines' spacing.
struct LineText {
  std::string text;
  bool operator==(const LineText&) const { return true; }
};

struct PileHeaderCard {
  std::optional<int> groups;              // G=: segment groups that follow (at least one)
  std::optional<double> slump;            // S=
  std::optional<double> density;          // M=: of the shaft concrete
  std::optional<double> partial_fixity;  // P=
  bool operator==(const PileHeaderCard&) const = default;
};

// The grid line and what follows it: the two spacing lines when the grid
// holds more than one pile, the two p-y multiplier lines in the soil mode
// that scales the curves. A line holds as many values as the grid has rows
// less one (spacings) or rows (multipliers), or as a line can hold.
struct PileGridLines {
  std::array<int, 2> grid{};  // NPX, NPY
  LineText grid_text;
  HeldMessages grid_held;
  std::optional<std::array<std::vector<double>, 2>> spacings;  // X, then Y
  std::array<HeldMessages, 2> spacings_held;
  std::optional<std::array<std::vector<double>, 2>> py_multipliers;
  std::array<HeldMessages, 2> py_held;
  // Which of the lines were read past the end of the file (blank).
  bool grid_past_file_end = false;
  std::array<bool, 2> spacings_past_file_end{};
  std::array<bool, 2> py_past_file_end{};
  bool operator==(const PileGridLines&) const = default;
};

struct PileSectionDeck {
  PileHeaderCard header;
  HeldMessages header_card_held;  // reading the card
  HeldMessages header_keys_held;  // reading its keys
  bool header_past_file_end = false;  // the file ends at the header line: nothing follows
  // G= groups (at least one), fewer when the file ends among them; of one
  // form by the nonlinear option.
  std::vector<LinearSectionLine> linear_groups;
  std::vector<SectionGroup> segment_groups;
  // The rest, absent when the file ends before.
  std::optional<PileLine> line;
  LineText line_text;
  bool line_past_file_end = false;
  HeldMessages line_held;
  std::optional<PileGridLines> grid;
  // The comment cards after the last of those lines, before the end line.
  std::vector<std::string> closing_comments;
  bool operator==(const PileSectionDeck&) const = default;
};

// The most values a line of 4000 columns holds (a value and a blank each).
inline constexpr int kValuesPerLine = InputCard::capacity / 2;

// The pile line's keys from the card in hand.
PileLine read_pile_line(FreeFormatReader& reader);
// The n values of one positional line, read from a new card (at most
// kValuesPerLine of them; those the card does not give are 0.0).
std::vector<double> read_value_line(FreeFormatReader& reader, int n);
// The grid line and the spacing and multiplier lines after it, from a reader
// standing before the grid line.
PileGridLines read_grid_lines(FreeFormatReader& reader, HoldingEcho& echo, const DeckSettings& settings);

// `in` is read from its start; nothing when it has no PILE section.
std::optional<PileSectionDeck> read_pile_section_deck(std::istream& in, HoldingEcho& echo,
                                                      const DeckSettings& settings,
                                                      const ReaderOptions& options = {});
// The section in the pre-processor's layouts: its head (the header line,
// the comment cards before the first card, that card), the segment groups,
// and its tail (the pile line, the grid and the lines after it, the ':'
// line). A writer of the groups of its own writes the head and the tail.
void write_pile_section_deck(const PileSectionDeck& pile, std::ostream& out);
void write_pile_head(const PileSectionDeck& pile, std::ostream& out);
void write_pile_tail(const PileSectionDeck& pile, std::ostream& out);

}  // namespace zandor::deck
