/*
 * Reads the positional layout record by record through a free-format reader, keeping one record
 * that hold() can give back. A counted part that meets the end of the file fails the read. The
 * list readers below fetch each line with card, counted_card or comments_then_card and pull keyed
 * values from the record in hand. They then pass each finished line to put_load_line or
 * take_batter, or write it straight into the spacing tables. name_part should come before a part,
 * because failures and end-of-file messages name the part set there.
 */
#include "positional_reader.h"

#include <algorithm>
#include <string>

#include "comment_card.h"
#include "zandor/pre_model/model_from_deck.h"

namespace zandor::pre_model {

PositionalReader::PositionalReader(std::istream& in, PreModel& model, Notices& notices)
    : reader_(in, echo_, pre_reader_options()), model_(model), notices_(notices) {}

void PositionalReader::card(CommentCards comments) {
  // A held record is not read again: the one in hand is given once more, and the hold is spent.
  if (held_) {
    held_ = false;
    return;
  }
  reader_.read_card(comments);
}

void PositionalReader::counted_card(CommentCards comments) {
  if (held_) {
    held_ = false;
    return;
  }
  reader_.read_card(comments);
  // An empty end message falls back to one naming the part, so section "PILE" gives "The input
  // file ends inside the PILE section"; fail never returns.
  if (reader_.at_end())
    fail(end_message_.empty() ? "The input file ends inside the " + section_ + " section" : end_message_);
}

void PositionalReader::comments_then_card(std::int32_t owner, bool counted) {
  for (;;) {
    if (counted)
      counted_card(CommentCards::keep);
    else
      card(CommentCards::keep);
    const InputCard& c = reader_.card();
    // The card's first six columns, whatever its length.
    const std::string_view columns(c.text);
    // The first record that is not a comment stays in hand, upper-cased, for the caller's keyed
    // reads.
    if (!is_comment_card(columns)) {
      reader_.upcase_input_line();
      return;
    }
    // A comment met at the end of the file leaves the loop without being stored.
    if (reader_.at_end()) return;
    model_.comments.lines.push_back({owner, comment_text(c.view())});
  }
}

void PositionalReader::hold() { held_ = true; }

int PositionalReader::read_int(char key, int current) { return reader_.read_int(key, current); }

void PositionalReader::read_ints(char key, std::span<int> values) { reader_.read_ints(key, values); }

float PositionalReader::read_real(char key, float current) {
  return static_cast<float>(reader_.read_real(key, static_cast<double>(current)));
}

void PositionalReader::read_reals(char key, std::span<float> values) {
  // Values pass through doubles so the reader can keep each current value as its default where the
  // key is absent; each result is narrowed back to float.
  std::vector<double> v(values.begin(), values.end());
  reader_.read_reals(key, v);
  std::transform(v.begin(), v.end(), values.begin(), [](double x) { return static_cast<float>(x); });
}

std::vector<float> PositionalReader::reals(char key, int count) {
  // A negative count gives an empty list rather than an invalid size.
  std::vector<float> v(static_cast<std::size_t>(std::max(count, 0)), 0.0f);
  read_reals(key, v);
  return v;
}

void PositionalReader::fail(std::string first, std::string second) const { fail_read(std::move(first), std::move(second)); }

void PositionalReader::check_bound(std::string_view what, long long value, long long lo, long long hi) const {
  check_read_bound(section_, what, value, lo, hi);
}

void read_load_lines(PositionalReader& in) {
  // The count only caps the loop; the list normally ends at a line whose first node is 0.
  for (int line = 0; line < 999999; ++line) {
    in.comments_then_card(comment_owner::loads, false);
    LoadLineValues v;
    in.read_ints(' ', v.nodes);
    if (v.nodes[0] == 0) return;
    in.read_ints('L', v.range);
    in.read_ints('C', v.listed);
    in.read_reals('F', v.forces);
    // The layout has no units form: its moments are taken as they stand.
    if (!put_load_line(v, in.section(), false, in.model(), in.notices(), PutMode::add)) ++in.dropped_load_lines();
  }
}

void read_batter_section(PositionalReader& in, int piles) {
  std::vector<deck::BatterLine> lines;
  // Every line is kept, including the last one without a pile, which ends the list; X, Y and C are
  // read only on lines that carry piles.
  do {
    deck::BatterLine l;
    in.card();
    in.read_ints(' ', l.range);
    in.read_ints('P', l.piles);
    if (!l.ends_section()) {
      l.x = in.reader().read_real('X', 0.0);
      l.y = in.reader().read_real('Y', 0.0);
      l.corner = in.reader().read_real('C', 0.0);
    }
    lines.push_back(l);
  } while (!lines.back().ends_section());
  take_batter(lines, piles, in.section(), in.model(), in.notices());
}

void read_grid_coordinates(PositionalReader& in, int npx, int npy) {
  PreModel& m = in.model();
  const auto read_list = [&](ModelTable<float>& a, int n, const char* what) {
    in.counted_card();
    // A direction with fewer than two piles has no spacings, but its line is still consumed.
    if (n < 2) return;
    const std::vector<float> v = in.reals(' ', n - 1);
    if (!(v[0] > 0.0f)) {
      in.fail(std::string("PILE: the first ") + what + " spacing is " + std::to_string(v[0]),
              "it must be above 0 - nothing retrieved");
    }
    // The first spacing was checked to be above 0, so a later 0 always repeats the spacing before
    // it: 5, 0, 7 gives 5, 5, 7.
    for (int k = 0; k < n - 1; ++k) a(k, 0) = v[static_cast<std::size_t>(k)] != 0.0f ? v[static_cast<std::size_t>(k)] : a(k - 1, 0);
  };
  read_list(m.arrays.pspacx, npx, "X");
  read_list(m.arrays.pspacy, npy, "Y");
}

}  // namespace zandor::pre_model
