#pragma once
// The PILE section as read: its header card, the lines of its segment
// groups, the pile line after them, the grid, the spacings between pile rows
// and the p-y multiplier lines. Where the groups end depends on what they
// say (a group's absent keys and line counts stand as the group before left
// them), so the deck is told how to pass over them; their lines are kept as
// the file has them and read by the cross-section reader.
#include <array>
#include <functional>
#include <iosfwd>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "zandor/common/input_reader.h"
#include "zandor/deck/deck_settings.h"
#include "zandor/deck/held_messages.h"

namespace zandor::deck {

// Reads past `groups` segment groups from the card after the PILE header on;
// false when reading them stops the run (a bad group, the file's end), so
// that nothing after them can be read.
using PassSegmentGroups = std::function<bool(FreeFormatReader& reader, int groups)>;

struct PileHeaderCard {
  int groups = 0;                         // G=: segment groups that follow
  std::optional<double> slump;            // S=
  std::optional<double> density;          // M=: of the shaft concrete
  std::optional<double> partial_fixity;  // P=
  bool operator==(const PileHeaderCard&) const = default;
};

// The line after the segment groups, each value with the run's default for
// an absent key.
struct PileLine {
  double free_height = 0.0;  // F=: heads above the ground, feet in units option 3
  double cap_gap = 0.0;      // Z=
  int kfix = 1;              // H=: 0 pinned, 1 fixed heads
  int free_length_subelements = 5;  // S=
  int cap_bearing = 0;              // C=
  int cap_lateral = 0;              // P=
  double axeff = 1.0;               // A=: axial efficiency
  std::optional<double> cap_elevation;  // E=: gives the free height from the ground elevation
  bool operator==(const PileLine&) const = default;
};

// The grid line and what follows it: the two spacing lines when the grid
// holds more than one pile, the two p-y multiplier lines in the soil mode
// that scales the curves. A line holds as many values as the grid has rows
// less one (spacings) or rows (multipliers), or as a line can hold.
struct PileGridLines {
  std::array<int, 2> grid{};  // NPX, NPY
  HeldMessages grid_held;
  std::optional<std::array<std::vector<double>, 2>> spacings;  // X, then Y
  std::array<HeldMessages, 2> spacings_held;
  std::optional<std::array<std::vector<double>, 2>> py_multipliers;
  std::array<HeldMessages, 2> py_held;
  bool operator==(const PileGridLines&) const = default;
};

struct PileSectionDeck {
  PileHeaderCard header;
  HeldMessages header_card_held;  // reading the card
  HeldMessages header_keys_held;  // reading its keys
  // The groups' lines as in the file, line ends included.
  std::string segment_groups;
  // The rest, absent when the groups could not be passed.
  std::optional<PileLine> line;
  bool line_past_file_end = false;
  HeldMessages line_held;
  std::optional<PileGridLines> grid;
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

// `in` is read from its start; nothing when it has no PILE section. Without
// `pass_groups` the record ends with the groups.
std::optional<PileSectionDeck> read_pile_section_deck(std::istream& in, HoldingEcho& echo,
                                                      const DeckSettings& settings,
                                                      const PassSegmentGroups& pass_groups,
                                                      const ReaderOptions& options = {});
void write_pile_section_deck(const PileSectionDeck& pile, std::ostream& out);

}  // namespace zandor::deck
