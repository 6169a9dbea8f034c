#pragma once
// The line-by-line reader of the earlier positional layout (old_input_reader.h).
// The keyed layout is read by the deck's reader; this layout has no headers,
// so the deck cannot read it: its lines are taken in their fixed order, each
// counted part checked against the end of the file.
#include <cstdint>
#include <istream>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zandor/common/input_reader.h"
#include "zandor/pre_model/input_reader.h"
#include "zandor/pre_model/model_data.h"
#include "zandor/pre_model/notices.h"
#include "silent_echo.h"

namespace zandor::pre_model {

// The reader over a positional file: the model, where messages go and the
// part of the file in hand, which messages name.
class PositionalReader {
 public:
  PositionalReader(std::istream& in, PreModel& model, Notices& notices);

  // The next record, comments dropped or returned as read.
  void card(CommentCards comments = CommentCards::skip);
  // The next record of a counted part: the end of the file fails the read.
  void counted_card(CommentCards comments = CommentCards::skip);
  // Comment records are stored under `owner` until the first other record,
  // which is left in hand (upper-cased). `counted` as counted_card.
  void comments_then_card(std::int32_t owner, bool counted);
  // The record in hand is given again by the next card or counted_card.
  void hold();
  // `section` names the part in hand in messages; the end of the file in a
  // counted part fails with `end_message`.
  void name_part(std::string_view section) { section_ = section; }
  void set_end_message(std::string end_message) { end_message_ = std::move(end_message); }

  int read_int(char key, int current);
  void read_ints(char key, std::span<int> values);
  float read_real(char key, float current);
  void read_reals(char key, std::span<float> values);
  // `count` values after the key (0.0 where absent); blank key: from column 1.
  std::vector<float> reals(char key, int count);

  [[noreturn]] void fail(std::string first, std::string second = "Nothing was retrieved") const;
  // Fails with "<what> <value> is outside <lo> to <hi>" in this part.
  void check_bound(std::string_view what, long long value, long long lo, long long hi) const;
  const std::string& section() const { return section_; }

  FreeFormatReader& reader() { return reader_; }
  PreModel& model() { return model_; }
  Notices& notices() { return notices_; }
  // Load lines dropped for a case beyond NUMLC, for the warning.
  int& dropped_load_lines() { return dropped_load_lines_; }

 private:
  SilentEcho echo_;
  FreeFormatReader reader_;
  PreModel& model_;
  Notices& notices_;
  std::string section_;
  std::string end_message_;
  int dropped_load_lines_ = 0;
  bool held_ = false;
};

// The lists of the layout; each starts at the reader's current position and
// leaves it after the last line it used.

// Load lines up to a line whose first node is 0 (or the end of the file).
void read_load_lines(PositionalReader& in);
// Batter lines up to a line without a pile, into XYCBAT.
void read_batter_section(PositionalReader& in, int piles);
// The X and Y spacing lines of an NPX x NPY grid.
void read_grid_coordinates(PositionalReader& in, int npx, int npy);

}  // namespace zandor::pre_model
