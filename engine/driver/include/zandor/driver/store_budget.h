#pragma once
// The run's store budget: the words the m: option allows (store_words), taken
// by every large model array before it is made. Arrays live in their own
// containers; the budget counts their words, in 64-bit arithmetic, so that a
// model too large for the m: size stops with the storage message instead of
// exhausting the machine, and so that no count that fits the budget can pass
// the range of a 4-byte integer (the largest store is 249,687,500 words).
//
// Words are 8 bytes: a real takes one, two 4-byte integers share one. The
// next free word counts from 1.
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

namespace zandor {
class DiagnosticSink;
}

namespace zandor::driver {

enum class StoreType : int {
  integers = 1,  // 4-byte integers, two per word
  reals = 2,     // 8-byte reals, one per word
};

// Which storage message a request past the total gets: the work store's
// (input and generation arrays) or the superstructure's.
enum class StoreStage { generation, superstructure };

class StoreBudget {
 public:
  // Without a limit (a routine run on its own, a test).
  StoreBudget() = default;
  explicit StoreBudget(std::int64_t total_words) : total_(total_words) {}

  // Takes the words of an array of `values` values for `what` (named in the
  // message). A request past the total stops the run with the stage's
  // storage message, which names the request, what is left and the m: that
  // would give the words; nothing is taken then.
  void charge(DiagnosticSink& sink, const std::string& what, std::int64_t values, StoreType type,
              StoreStage stage = StoreStage::generation);
  // Stops the run as charge does when `values` more could not be had, and
  // takes nothing: a count checked where it is read, before anything is made.
  void require(DiagnosticSink& sink, const std::string& what, std::int64_t values, StoreType type,
               StoreStage stage = StoreStage::generation) const;

  std::int64_t next_free() const { return next_free_; }
  std::int64_t total_words() const { return total_; }
  std::int64_t free_words() const { return total_ - (next_free_ - 1); }

 private:
  std::int64_t total_ = std::numeric_limits<std::int64_t>::max();
  std::int64_t next_free_ = 1;
};

// The product of counts (each 0 or more), held at a value past every store
// when it would leave the range of 64 bits.
std::int64_t saturating_product(std::initializer_list<std::int64_t> counts);

// Words that `values` values of `type` take.
std::int64_t store_words_of(std::int64_t values, StoreType type);

// The storage message of a request of `asked` words for `what` when `used`
// words of `total` are taken already.
std::vector<std::string> storage_message(StoreStage stage, const std::string& what, std::int64_t asked,
                                         std::int64_t used, std::int64_t total);

}  // namespace zandor::driver
