#pragma once
// The sections that shape the pile group around the PILE section, as read:
// COLUMN (the single-column run's end springs and loads), MISSING (grid
// positions without a pile) and BATTER (the slope of chosen piles). Each line
// keeps what reading it told, split where the run checks a value between two
// reads of the line.
#include <array>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "zandor/common/input_reader.h"
#include "zandor/deck/held_messages.h"

namespace zandor::deck {

// A line of the column's loads. The run reads it in its short form: an end
// code, one load case and the forces. The pre-processor writes and reads it
// as a line of the LOAD section, whose node is the end's node: the same line
// read for the node range and the case range or list, after the run's
// values (what reading those told is not the run's, and not held).
struct ColumnLoadLine {
  int end = 0;        // 1 top, any other the tip; 0 ends the loads
  int load_case = 0;  // L=
  std::array<double, 6> forces{};  // F=: forces, then moments
  HeldMessages held;               // the line, its end code and L=
  HeldMessages forces_held;
  std::array<int, 3> nodes{};       // first (the end code), last, step
  std::array<int, 3> cases{};       // L=: first, last, step
  std::array<int, 40> case_list{};  // C=
  bool past_file_end = false;       // the file ended before the line
  bool operator==(const ColumnLoadLine&) const = default;
};

struct ColumnDeck {
  std::array<std::array<double, 6>, 2> springs{};  // S= of the top line, then the tip line
  std::array<HeldMessages, 2> springs_held;
  std::array<bool, 2> springs_past_file_end{};
  // The number before S= on each spring line, which the run passes over: the
  // pre-processor writes the end's node there (0: none given).
  std::array<int, 2> spring_nodes{};
  // Every line up to the one whose first value is 0 (a blank line, the
  // file's end), which closes them; the run takes at most two per load case.
  std::vector<ColumnLoadLine> loads;
  bool operator==(const ColumnDeck&) const = default;
};

// The column's loads as the run takes them: of the load lines it reads
// (two a load case at most, to the one that ends them), the case and the
// end each loads; each line replaces its end's six values of its case.
struct ColumnEndLoad {
  std::size_t line = 0;  // in ColumnDeck::loads
  int load_case = 0;     // L= as given: the run stops on one outside its load cases
  bool tip = false;      // an end code of 1 is the top, any other the tip
};

struct ColumnLoadsRead {
  std::size_t lines = 0;  // lines read, with the one that ends them when it is read
  std::vector<ColumnEndLoad> loads;
  bool past_file_end = false;  // the file ended before a line the run reads: its stop
};

ColumnLoadsRead column_end_loads(const ColumnDeck& column, int load_cases);

// The load case of a column line names one the run has.
constexpr bool column_load_case_given(int load_case, int load_cases) {
  return load_case >= 1 && load_case <= load_cases;
}

// An end's six values, springs or loads, in the analysis's units: in a file
// of kips and feet the rotational ones (positions 4 to 6: moments, spring
// constants per radian) are per foot, the others as given.
std::array<double, 6> column_values_in_inches(const std::array<double, 6>& given, bool kips_and_feet);
// The same values back in the file's units.
std::array<double, 6> column_values_in_file_units(const std::array<double, 6>& inches, bool kips_and_feet);

struct MissingDeck {
  int count = 0;
  HeldMessages count_held;
  // X and Y grid positions, one line each, as many as the count asks for or
  // up to the end of the file; the last line then is the file's end.
  std::vector<std::array<int, 2>> positions;
  std::vector<HeldMessages> positions_held;
  bool count_past_file_end = false;  // the count line is the blank one past the end
  bool positions_past_file_end = false;  // so is the last position line
  // The first value of the line after all the counted positions (0 past the
  // end of the file): the pre-processor tells of a position beyond the count
  // and skips it. The run reads no further than the count, so what reading
  // this line tells is not held.
  int first_after_count = 0;
  // The comment cards before that line.
  std::vector<std::string> closing_comments;
  bool operator==(const MissingDeck&) const = default;
};

inline constexpr std::size_t kBatterListCapacity = 30;

struct BatterLine {
  std::array<int, 3> range{};  // first, last, step
  std::array<int, kBatterListCapacity> piles{};  // P=
  double x = 0.0;  // X=, Y=: the batter as a slope (above 0.5: run per 12)
  double y = 0.0;
  double corner = 0.0;  // C=
  HeldMessages held;    // the line and its piles
  HeldMessages batter_held;
  bool past_file_end = false;  // the file ended before the line
  // No first pile and no list: a blank line, the file's end or the next header.
  bool ends_section() const { return range[0] == 0 && piles[0] == 0; }
  bool operator==(const BatterLine&) const = default;
};

struct BatterDeck {
  std::vector<BatterLine> lines;  // up to and with the line that ends the section
  bool operator==(const BatterDeck&) const = default;
};

// The piles a BATTER line names, in its order: its list P= up to the first
// 0, else first to last by step (a last of 0 is the first, a step of 0 is 1,
// a negative one counts down; none when the step runs away from last). The
// piles end after the first outside 1 to `piles`, which the reader names.
std::vector<long long> batter_line_piles(const BatterLine& line, int piles);

std::optional<ColumnDeck> read_column_deck(FreeFormatReader& reader, HoldingEcho& echo);
std::optional<MissingDeck> read_missing_deck(FreeFormatReader& reader, HoldingEcho& echo);
std::optional<BatterDeck> read_batter_deck(FreeFormatReader& reader, HoldingEcho& echo);

void write_column_deck(const ColumnDeck& column, std::ostream& out);
void write_missing_deck(const MissingDeck& missing, std::ostream& out);
void write_batter_deck(const BatterDeck& batter, std::ostream& out);

}  // namespace zandor::deck
