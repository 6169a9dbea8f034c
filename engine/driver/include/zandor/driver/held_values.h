#pragma once
// Taking the values of the deck's records where the run reads them: each
// key's held messages are told to the run's echo at that moment, so that a
// bad card is reported where reading the file there would have reported it,
// and the key's value follows the reader's rules (an absent key leaves the
// value as it was; a present list is cleared, then filled from the left).
#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "zandor/common/input_reader.h"
#include "zandor/deck/held_key.h"
#include "zandor/deck/held_messages.h"

namespace zandor::driver {

class HeldValues {
 public:
  explicit HeldValues(ReaderEcho& echo) : echo_(echo) {}

  // The messages of reading a card (comment cards passed, the end of the file).
  void card(const deck::CardMessages& c) const { deck::replay(c.messages, echo_); }
  // The messages of a card read where the file has ended.
  void card_past_end() const { deck::replay(deck::end_of_file_messages(), echo_); }

  template <class T>
  T operator()(const deck::Key<T>& key, T current) const {
    deck::replay(key.messages, echo_);
    return key.value_or(current);
  }

  void ints(const deck::Key<std::vector<int>>& key, std::span<int> out) const {
    deck::replay(key.messages, echo_);
    if (!key.value || out.empty()) return;
    std::fill(out.begin(), out.end(), 0);
    std::copy_n(key.value->begin(), std::min(key.value->size(), out.size()), out.begin());
  }

  // How many values the card gave into `out` (0 for an absent key). The
  // reader stops at the first bad value and says so: the list was read
  // with room for more, and that message is heard only when `out` reaches
  // the bad value.
  std::size_t reals(const deck::Key<std::vector<double>>& key, std::span<double> out) const {
    reals_told(key, out.size());
    if (!key.value || out.empty()) return 0;
    std::fill(out.begin(), out.end(), 0.0);
    const std::size_t n = std::min(key.value->size(), out.size());
    std::copy_n(key.value->begin(), n, out.begin());
    return n;
  }

  // The messages of reading `wanted` values of the list, where the run
  // takes its values by a rule of the deck's.
  void reals_told(const deck::Key<std::vector<double>>& key, std::size_t wanted) const {
    if (!key.value || wanted > key.value->size()) deck::replay(key.messages, echo_);
  }

  void words(const deck::Key<std::vector<std::string>>& key, std::span<std::string> out) const {
    deck::replay(key.messages, echo_);
    if (!key.value) return;
    for (std::size_t k = 0; k < out.size(); ++k) out[k] = k < key.value->size() ? (*key.value)[k] : std::string();
  }

  ReaderEcho& echo() const { return echo_; }

 private:
  ReaderEcho& echo_;
};

}  // namespace zandor::driver
