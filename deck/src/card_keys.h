#pragma once
// Reading the keys of the current card into held keys: each takes the
// reader's messages told while it was parsed.
#include <string>
#include <vector>

#include "zandor/common/input_reader.h"
#include "zandor/deck/held_key.h"
#include "zandor/deck/held_messages.h"

namespace zandor::deck::detail {

inline CardMessages next_card(FreeFormatReader& reader, HoldingEcho& echo) {
  reader.read_card();
  return {echo.take(), reader.card_past_end(),
          section_header_key(reader.card().view()).empty() ? std::string() : std::string(reader.card().view())};
}

inline Key<int> int_key(FreeFormatReader& reader, HoldingEcho& echo, char key) {
  Key<int> out;
  if (reader.has_key(key)) out.value = reader.read_int(key, 0);
  out.messages = echo.take();
  return out;
}

inline Key<double> real_key(FreeFormatReader& reader, HoldingEcho& echo, char key) {
  Key<double> out;
  if (reader.has_key(key)) out.value = reader.read_real(key, 0.0);
  out.messages = echo.take();
  return out;
}

// `count` integers, as read_ints takes them.
inline Key<std::vector<int>> ints_key(FreeFormatReader& reader, HoldingEcho& echo, char key, std::size_t count) {
  Key<std::vector<int>> out;
  if (reader.has_key(key)) {
    std::vector<int> v(count, 0);
    reader.read_ints(key, v);
    out.value = std::move(v);
  }
  out.messages = echo.take();
  return out;
}

// At most `count` reals: those the card gave.
inline Key<std::vector<double>> reals_key(FreeFormatReader& reader, HoldingEcho& echo, char key,
                                          std::size_t count) {
  Key<std::vector<double>> out;
  if (reader.has_key(key)) {
    std::vector<double> v(count, 0.0);
    v.resize(reader.read_reals(key, v));
    out.value = std::move(v);
  }
  out.messages = echo.take();
  return out;
}

// The reals after `key` up to the next key on the card: a key after a list
// reads as one more value (0) to a reader that asks for more values than
// stand before it, and the engine fills a list's missing values with 0
// itself. A message of a value before the next key is held with the list.
Key<std::vector<double>> reals_to_next_key(FreeFormatReader& reader, HoldingEcho& echo, char key);

inline Key<std::vector<std::string>> words_key(FreeFormatReader& reader, HoldingEcho& echo, char key,
                                               std::size_t count, int width) {
  Key<std::vector<std::string>> out;
  if (reader.has_key(key)) {
    std::vector<std::string> v(count);
    reader.read_words(key, v, width);
    out.value = std::move(v);
  }
  out.messages = echo.take();
  return out;
}

// The comment cards after a section's last line, before the next card (its
// end line, or the next header), looked at past what the run reads: nothing
// else of that card is kept. A header of a section beginning with C right
// after the last line passes the reader as a comment card and ends them.
// None after a last line past the file's end or one that reads like a
// header.
std::vector<std::string> closing_comments(FreeFormatReader& reader, HoldingEcho& echo);
// The comment cards before the next card, read past what the run reads, as
// closing_comments takes them but after any line.
std::vector<std::string> comments_before_next_card(FreeFormatReader& reader, HoldingEcho& echo);
// The comment cards among `held` up to the header of a section beginning
// with C that the reader passed as one: those after it are that section's.
std::vector<std::string> section_comments(const HeldMessages& held);

// The most values a card can give after one key: every value takes a
// character and a blank.
inline constexpr std::size_t card_values = InputCard::capacity / 2;

}  // namespace zandor::deck::detail
