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
#include <span>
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

// One array of the run as the whole run's charge counts it: its name in the
// message, its words and the message it stops with. An array made `later`
// is charged ahead: a later stage's charge for it takes these words.
struct StoreItem {
  std::string what;
  std::int64_t words = 0;
  StoreStage stage = StoreStage::generation;
  bool later = false;
};

class StoreBudget {
 public:
  // Without a limit (a routine run on its own, a test).
  StoreBudget() = default;
  explicit StoreBudget(std::int64_t total_words) : total_(total_words) {}

  // Takes the words of an array of `values` values for `what` (named in the
  // message). A request past the total stops the run with the stage's
  // storage message, which names the request, what is left and the m: that
  // would give the words; nothing is taken then.
  // Words charged ahead (charge_run) are taken first: only what passes them
  // is checked against the store.
  void charge(DiagnosticSink& sink, const std::string& what, std::int64_t values, StoreType type,
              StoreStage stage = StoreStage::generation);
  // Charges every array the run will make, in the run's order, before the
  // first is made: a run that does not fit stops here, its message naming
  // the first array that finds no room and the words of the whole run, so
  // that the m: it names is the one the run completes with.
  void charge_run(DiagnosticSink& sink, std::span<const StoreItem> items);
  // Stops the run as charge does when `values` more could not be had, and
  // takes nothing: a count checked where it is read, before anything is made.
  void require(DiagnosticSink& sink, const std::string& what, std::int64_t values, StoreType type,
               StoreStage stage = StoreStage::generation) const;

  std::int64_t next_free() const { return next_free_; }
  std::int64_t total_words() const { return total_; }
  std::int64_t free_words() const { return total_ - (next_free_ - 1); }
  // The words of the arrays charged ahead (made later) that no charge has taken yet.
  std::int64_t ahead() const { return ahead_; }

 private:
  std::int64_t total_ = std::numeric_limits<std::int64_t>::max();
  std::int64_t next_free_ = 1;
  std::int64_t ahead_ = 0;
};

// The product of counts (each 0 or more), held at a value past every store
// when it would leave the range of 64 bits.
std::int64_t saturating_product(std::initializer_list<std::int64_t> counts);

// Words that `values` values of `type` take.
std::int64_t store_words_of(std::int64_t values, StoreType type);

// The storage message of a request of `asked` words for `what` when `used`
// words of `total` are taken already; the run needs `needed` words in all
// (used + asked when it is not given).
std::vector<std::string> storage_message(StoreStage stage, const std::string& what, std::int64_t asked,
                                         std::int64_t used, std::int64_t total, std::int64_t needed = -1);

// The line that tells the user what to give: the smallest m: whose store
// holds `needed` words, or that even the largest does not.
std::string store_size_line(std::int64_t needed);

}  // namespace zandor::driver
