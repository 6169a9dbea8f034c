#pragma once
// The run-control sections as read: PROBLEM (two title lines), PRINT (the
// print switches) and CONTROL (three control lines). Keys hold the values
// typed and nothing when absent; the defaults, clamps, warnings and stops
// are the run's, taken when it converts these records.
#include <array>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "zandor/common/input_reader.h"
#include "zandor/common/units.h"
#include "zandor/deck/held_key.h"
#include "zandor/deck/held_messages.h"

namespace zandor::deck {

// The two lines after the PROBLEM header, as the file gives them (every
// column a line can hold, trailing blanks dropped); a line past the end of
// the file is empty, which reads as a blank title.
struct ProblemDeck {
  std::string title;
  std::string second_line;
  // How many of the two lines stand before the end of the file: the
  // pre-processor keeps its own default titles for a line the file lacks.
  int lines_in_file = 2;
  // The comment cards after the two lines, before the end line: one before
  // a title line is that title.
  std::vector<std::string> closing_comments;
  // The comment cards that open the file, before its first other card (the
  // PROBLEM header as a rule): the run reads none of them.
  std::vector<std::string> head_comments;
  // The engine's reader met no line holding ':' in the first ten columns
  // after the two title lines: it passes over the rest of the file as title
  // text, so no section after the header is found.
  bool left_open = false;
  bool operator==(const ProblemDeck&) const = default;
};

// The keys of the PRINT line in the order they are read, one per switch.
inline constexpr std::array<char, 11> print_keys = {'L', 'M', 'D', 'O', 'S', 'P', 'T', 'F', 'C', 'B', 'I'};

struct PrintDeck {
  CardMessages card;
  std::array<Key<int>, print_keys.size()> switches;  // by print_keys
  std::vector<std::string> closing_comments;  // after the line, before the end line
  bool operator==(const PrintDeck&) const = default;
};

struct ControlLine1 {
  CardMessages card;
  Key<int> u;     // units option
  Key<double> v;  // version of the file's layout
  Key<int> s;     // stiffness run
  Key<int> p;     // structure P=
  Key<int> n;     // nodes per pile
  Key<int> z;     // axial batter
  // The unkeyed integers wherever they stand: NUMLC and the solver choice,
  // 0 where the line gives none.
  std::array<int, 2> counts{};
  HeldMessages counts_held;
  bool operator==(const ControlLine1&) const = default;
};

struct ControlLine2 {
  CardMessages card;
  Key<int> s;                  // IFLEX
  Key<std::vector<double>> t;  // ITIP and TSTIF, as many as given (up to 2)
  Key<int> p;                  // NLOPT
  bool operator==(const ControlLine2&) const = default;
};

struct ControlLine3 {
  CardMessages card;
  Key<int> i;     // MAXITN
  Key<double> t;  // TOLER
  bool operator==(const ControlLine3&) const = default;
};

// What the run takes where a CONTROL line leaves a value out or gives one it
// cannot use, for the engine and the pre-processor alike.
inline constexpr int default_nodes_per_pile = 17;  // N= not given
inline constexpr int least_nodes_per_pile = 3;     // a smaller N= is raised to it
inline constexpr int most_nodes_per_pile = 51;     // the pile segment table holds 50 elements
inline constexpr int default_max_iterations = 20;  // I= not given, or not above 0
inline constexpr double default_tolerance = 1.0;   // T= not given, or not above 0

// The nodes per pile of an N= value as the run takes it.
constexpr int nodes_per_pile(int given) { return given < least_nodes_per_pile ? least_nodes_per_pile : given; }

// The iteration limit of an I= value as the run takes it (a value of 0 or
// less, 2.0 read as 0 among them, with a warning).
constexpr int max_iterations(int given) { return given > 0 ? given : default_max_iterations; }

// The layout version of a V= value: the nearest whole number to 100 x V,
// held inside the 4-byte range.
int layout_version(double v);

// The units option the run takes from U= and the layout version: a U= below
// 0 is 0 and one past 3 is 2; a kips-and-inches file (U= 0) of layout 1.00 on
// is written in the mixed English units, as is one of U= 3.
UnitsOption units_option(int u, int layout_version);

struct ControlDeck {
  ControlLine1 line1;
  ControlLine2 line2;
  ControlLine3 line3;
  std::vector<std::string> closing_comments;  // after the third line, before the end line
  bool operator==(const ControlDeck&) const = default;
};

// A section the file does not hold is nothing.
struct RunControlDeck {
  std::optional<ProblemDeck> problem;
  std::optional<PrintDeck> print;
  std::optional<ControlDeck> control;
  bool operator==(const RunControlDeck&) const = default;
};

// PROBLEM, PRINT and CONTROL with `reader`, whose messages `echo` holds.
RunControlDeck read_run_control_deck(FreeFormatReader& reader, HoldingEcho& echo);
// The same from the start of `in`, with a reader of the given options (the
// engine's by default).
RunControlDeck read_run_control_deck(std::istream& in, const ReaderOptions& options = {});

// The run's words (its report's) for a file whose reader found no CONTROL
// header: a PROBLEM section without its ':' line hides every later header,
// CONTROL among them, and then that is what the user must mend. None where
// the header was found.
std::optional<std::vector<std::string>> no_control_header_words(const RunControlDeck& control);

// The sections in the file's layout, each closed by its ":" line: the one
// after the title lines ends what the reader passes over as title text.
void write_run_control_deck(const RunControlDeck& control, std::ostream& out);

}  // namespace zandor::deck
