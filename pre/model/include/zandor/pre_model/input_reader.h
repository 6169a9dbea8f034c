#pragma once
// Reading an input file of the keyed layout back into the pre-processor's
// model: the deck's reader parses it, as the engine does, and the model takes
// the deck's records. Everything is read into the model handed in; Retrieve
// hands in a fresh one and takes it over only when the whole file was read
// (retrieve.h). The earlier positional layout has its own reader
// (old_input_reader.h).
//
// A file that cannot be read whole fails with a two-line message naming the
// section and the value: a count out of bounds, the end of the file inside a
// counted part, a section the engine needs missing. Lists closed by a 0 line
// end at the end of the file.
#include <array>
#include <cstdint>
#include <fstream>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "zandor/common/input_reader.h"
#include "zandor/common/message.h"
#include "zandor/deck/held_message.h"
#include "zandor/pre_model/input_writer.h"
#include "zandor/pre_model/model_data.h"
#include "zandor/pre_model/notices.h"

namespace zandor::pre_model {

// The reader's options in the pre-processor: comment lines dropped unless a
// caller keeps them, headers more than three lines past PROBLEM, a silent end
// of file, blank keys from column 1 and expressions rounded once to 4 bytes.
ReaderOptions pre_reader_options();

// The comment cards the deck held with a card's messages, stored under
// `owner` as comment lines are kept. A card the reader passed as a comment
// but that opens with the header of a section beginning with C (CAP,
// COLUMN, COMBINATION, CONTROL) is no comment here: neither it nor the
// comments after it, which are that section's, are kept.
void keep_comment_cards(const deck::HeldMessages& held, std::int32_t owner, PreModel& model);

// The files the pre-processor holds open, by channel number. Mode 1 opens a
// text file for reading, mode 0 or 2 a binary one; a negative mode (direct
// access) is not used by the pre-processor and is refused. False, with
// nothing held, when the file cannot be opened (a file is never created by
// opening it for reading).
class PreChannels {
 public:
  bool pre_open_unit(int channel, const std::string& file_name, int mode);
  // Closes the channel; the file stays on disk. A channel not open: nothing.
  void pre_close_unit(int channel);
  // The stream of an open channel, or null.
  std::istream* stream(int channel);

 private:
  struct Open {
    int channel = 0;
    std::unique_ptr<std::ifstream> in;
  };
  std::vector<Open> open_;
};

// Why a read failed: the two lines of its message box; the second may hold
// line ends, each part then shown on a line of its own.
struct ReadFailure {
  std::string first;
  std::string second;
};

// Throws the failure.
[[noreturn]] void fail_read(std::string first, std::string second = "Nothing was retrieved");
// Fails with "<section>: <what> <value>" / "is outside <lo> to <hi> - nothing
// retrieved" when the value is out of bounds.
void check_read_bound(std::string_view section, std::string_view what, long long value, long long lo, long long hi);
// Refuses the file in the words the run stops with: "<where>: <the stop's
// first line>" / "<each later line, one per line end> - nothing retrieved",
// blank lines, the leading blanks and the " *** ERROR - " lead left out; a
// row of names over rows of their values becomes one line of "name=value"
// pairs.
[[noreturn]] void refuse_read(std::string_view where, const Message& stop);
// The refusal of a value no 4-byte real holds, in the run's words.
ReadFailure refusal_of(const ValueBeyondStore& refused);
// Tells, in a message box, of a line passed over as the run passes over it,
// in the words of the run's warning (its lead and runs of blanks left out).
void tell_in_run_words(const Message& warning, Notices& notices);

// A standard bar size's area and diameter in the units code's units; false,
// with both left alone, for a size the table does not hold.
bool check_standard_bar_cover(int bar_size, UnitsOption units, float& area, float& diameter);

// One load line's values as read.
struct LoadLineValues {
  std::array<int, 3> nodes{};    // first (not 0), last, step
  std::array<int, 3> range{};    // L=: first case, last, step
  std::array<int, 40> listed{};  // C=: the cases one by one, up to the first 0
  SixValues forces{};            // F=: forces, then moments (per foot in the mixed form)
  // F= as typed, in full (none: an old layout's line, held in 4 bytes).
  std::optional<std::array<double, 6>> forces_in_full;
};
// The cases a load line names, in order: its C= list up to the first 0, or
// else its L= range (first at least 1, a last below 1 the first, a step
// below 1 one).
std::vector<int> load_line_cases(const LoadLineValues& line);
// Puts the line's loads on its nodes for each of its cases (a node outside
// the model, or a full list, refuses the file; `section` names the part). A
// line naming a case outside 1 to NUMLC is dropped: false. `mode` adds
// to a node's load of the case (LOAD) or replaces it (COLUMN).
bool put_load_line(const LoadLineValues& line, std::string_view section, bool mixed, PreModel& model,
                   Notices& notices,
                   PutMode mode);

// What read_input_file found beside the model.
struct ReadOutcome {
  bool ok = true;
  ReadFailure failure;
  int dropped_load_lines = 0;
  bool bearing_pads_shown = false;  // the bearing-pad display switch
  std::array<int, 2> py_multiplier_row_counts{};
  int column_model_defined = 0;
};

// Reads a whole file in the keyed layout into `model`, which should be fresh
// (start-up defaults, empty load list and comments). The deck's reader
// parses the file once, with this program's reader options; the sections are
// taken from the deck's records (model_from_deck.h, foundation_from_deck.h,
// structure_from_deck.h, section_from_deck.h). On a
// failure the model holds a part of the file and must be thrown away.
ReadOutcome read_input_file(std::istream& in, PreModel& model, Notices& notices);

// The engine-only sections COMBIN, FREELD and BOUNDA, each as the run reads
// it: from the header line its search lands on, its lines as far as the run
// reads them (up to a ':' line after its last card), and where the run's
// reading runs on into the lines of the next section, each card read there
// in a form the run reads to the same values. In the file's order, one the
// run reads to the end of the file last. Save writes them back as they are
// (the model has no place for their values), after every other section.
std::vector<std::string> read_carried_sections(std::istream& in);

}  // namespace zandor::pre_model
