#pragma once
// Writing a card of the input file: keys and their values, wrapped onto
// continuation lines so that no line passes the 80 columns the reader reads,
// and reals written so that the reader gives back the very value held
// (real_text, deck_text.h).
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "zandor/deck/held_key.h"

namespace zandor::deck::detail {

class CardWriter {
 public:
  explicit CardWriter(std::ostream& out) : out_(out) {}
  CardWriter(const CardWriter&) = delete;
  CardWriter& operator=(const CardWriter&) = delete;
  ~CardWriter() { end(); }

  CardWriter& positional(const std::vector<int>& values);
  CardWriter& positional(const std::vector<double>& values);
  CardWriter& key(char k, int value);
  CardWriter& key(char k, double value);
  // Integers whose trailing zeros the reader restores.
  CardWriter& key(char k, const std::vector<int>& values);
  CardWriter& key(char k, const std::vector<double>& values);
  CardWriter& key(char k, const std::vector<std::string>& words);
  // Reals as typed integers where they are whole numbers, for a key read as
  // reals and as integers both.
  CardWriter& whole_key(char k, const std::vector<double>& values);

  template <class T>
  CardWriter& key(char k, const Key<T>& held) {
    if (held.value) key(k, *held.value);
    return *this;
  }
  // Real lists last on the card, those with fewer values than the engine
  // reads after all the others: the reader takes the key after a short list
  // as one more value (0), which only the card's end prevents.
  struct RealList {
    char key;
    const Key<std::vector<double>>* held;
    std::size_t read;  // values the engine reads after the key
  };
  CardWriter& lists(std::initializer_list<RealList> lists);
  // Writes the card; nothing more may be added.
  void end();

 private:
  void token(std::string_view text, bool joined);
  std::ostream& out_;
  std::string line_ = "   ";
  bool ended_ = false;
};

}  // namespace zandor::deck::detail
