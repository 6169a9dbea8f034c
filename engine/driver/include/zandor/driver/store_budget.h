#pragma once
// The run's store budget: the words the m: option allows (store_words), taken
// by every model array as it is sized. Arrays live in their own containers;
// the budget counts their words so that a model too large for the m: size
// stops with the same "STORAGE EXCEEDED BY" message, at the same array, as
// when they were carved from one block.
//
// Words are 8 bytes: a real takes one, two 4-byte integers share one. Start
// words count from 1.
#include <cstdint>
#include <limits>

namespace zandor {
class DiagnosticSink;
}

namespace zandor::driver {

enum class StoreType : int {
  integers = 1,  // 4-byte integers, two per word
  reals = 2,     // 8-byte reals, one per word
};

class StoreBudget {
 public:
  // Without a limit (a routine run on its own, a test).
  StoreBudget() = default;
  explicit StoreBudget(std::int64_t total_words) : total_(total_words) {}

  // Counts an array of rows x columns values; a column count of 0 is taken as
  // 1 and written back. Returns its start word. Negative sizes stop the run;
  // running past the total writes "STORAGE EXCEEDED BY" (the next free word
  // less the total) and stops the run.
  std::int64_t take(DiagnosticSink& sink, std::int64_t rows, std::int64_t& columns, StoreType type);

  std::int64_t next_free() const { return next_free_; }
  std::int64_t total_words() const { return total_; }

 private:
  std::int64_t total_ = std::numeric_limits<std::int64_t>::max();
  std::int64_t next_free_ = 1;
};

// Words that `values` values of `type` take.
std::int64_t store_words_of(std::int64_t values, StoreType type);

}  // namespace zandor::driver
