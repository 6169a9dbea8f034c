/*
 * Keeps the word budget of the run's single store and writes the messages that stop the run when
 * an array does not fit. A StoreBudget tracks next_free_, the one-based number of the first free
 * word (so words used are next_free_ - 1), and ahead_, words charged earlier for arrays made
 * later. require only checks, charge spends ahead words before free ones, and charge_run charges a
 * list of arrays in one step. Counts pass through clamping or saturation so huge products from the
 * deck stay in range, and every failure ends in storage_message handed to the sink's stop.
 */
#include "zandor/driver/store_budget.h"

#include <algorithm>
#include <string>
#include <vector>

#include "zandor/common/diagnostics.h"
#include "zandor/driver/command_line.h"

namespace zandor::driver {

namespace {

// Counts far past the store print in full: an I8 field would turn them into asterisks.
std::string integer_field(std::int64_t v, int width) {
  std::string s = std::to_string(v);
  // Pads on the left to width but never cuts: 42 in width 8 gives six blanks then 42, while a
  // nine-digit count keeps all nine digits.
  if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
  return s;
}

// A product of counts that passes the range of 64 bits is as good as infinite here.
constexpr std::int64_t beyond_any_store = std::numeric_limits<std::int64_t>::max() / 4;

// Negative counts become zero and anything past beyond_any_store is held there, so the sum of two
// clamped values cannot overflow.
std::int64_t clamp_words(std::int64_t words) { return std::min(std::max<std::int64_t>(words, 0), beyond_any_store); }

}  // namespace

std::string store_size_line(std::int64_t needed) {
  const int largest = largest_store_megabytes;
  if (needed > store_words(largest)) {
    return " Even the largest store (m:" + std::to_string(largest) + ", " + std::to_string(store_words(largest)) +
           " words) is too small for this model";
  }
  // The search starts at m:9, so 9 is the smallest size ever suggested; the check above returns
  // first when even the largest store falls short.
  int m = 9;
  while (store_words(m) < needed) ++m;
  return " This model needs at least " + std::to_string(needed) + " words: give m:" + std::to_string(m) +
         " or more";
}

std::int64_t saturating_product(std::initializer_list<std::int64_t> counts) {
  std::int64_t p = 1;
  for (std::int64_t c : counts) {
    c = std::max<std::int64_t>(c, 0);
    // Negative counts count as zero, and the test divides before multiplying: with p at
    // beyond_any_store / 2 and c = 3 it returns beyond_any_store instead of overflowing.
    if (c != 0 && p > beyond_any_store / c) return beyond_any_store;
    p *= c;
  }
  return p;
}

std::int64_t store_words_of(std::int64_t values, StoreType type) {
  values = clamp_words(values);
  // Reals take one word each; any other type packs two values per word, rounded up, so 5 values
  // need 3 words.
  return type == StoreType::reals ? values : (values + 1) / 2;
}

std::vector<std::string> storage_message(StoreStage stage, const std::string& what, std::int64_t asked,
                                         std::int64_t used, std::int64_t total, std::int64_t needed) {
  asked = clamp_words(asked);
  // A negative needed means the caller gave none, so it becomes the words used plus those asked:
  // 900 used and 150 asked give 1050.
  needed = clamp_words(needed < 0 ? used + asked : needed);
  std::vector<std::string> lines;
  if (stage == StoreStage::superstructure) {
    lines = {"", " *** ERROR - NOT ENOUGH MEMORY TO FORM SUPERSTRUCTURE",
             " TOTAL STORAGE REQUIRED  = " + integer_field(needed, 8),
             " TOTAL STORAGE AVAILABLE = " + integer_field(total, 8)};
  } else {
    lines = {"", "STORAGE EXCEEDED BY " + integer_field(needed - total, 8) + " UNITS",
             " Problem is too large, you need a larger version."};
  }
  lines.push_back(" " + what + ": " + std::to_string(asked) + " words asked, " +
                  std::to_string(std::max<std::int64_t>(total - used, 0)) + " left");
  lines.push_back(store_size_line(needed));
  lines.push_back("");
  return lines;
}

void StoreBudget::require(DiagnosticSink& sink, const std::string& what, std::int64_t values, StoreType type,
                          StoreStage stage) const {
  const std::int64_t words = store_words_of(values, type);
  // Only checks: nothing is charged, so the array still needs its own charge afterwards.
  if (words > free_words()) sink.stop(storage_message(stage, what, words, next_free_ - 1, total_));
}

void StoreBudget::charge(DiagnosticSink& sink, const std::string& what, std::int64_t values, StoreType type,
                         StoreStage stage) {
  const std::int64_t words = store_words_of(values, type);
  // Words charged ahead for this array are spent first and only the rest must fit: with ahead_ 10
  // and 25 words asked, 15 come from the free store.
  const std::int64_t from_ahead = std::min(words, ahead_);
  const std::int64_t more = words - from_ahead;
  if (more > free_words()) sink.stop(storage_message(stage, what, more, next_free_ - 1, total_));
  ahead_ -= from_ahead;
  next_free_ += more;
}

void StoreBudget::charge_run(DiagnosticSink& sink, std::span<const StoreItem> items) {
  const std::int64_t used = next_free_ - 1;
  std::int64_t run_words = 0;
  std::int64_t later_words = 0;
  for (const StoreItem& item : items) {
    run_words = clamp_words(run_words + clamp_words(item.words));
    if (item.later) later_words = clamp_words(later_words + clamp_words(item.words));
  }
  if (run_words <= free_words()) {
    next_free_ += run_words;
    // Items marked later are charged now and also added to ahead_, so their own charge calls take
    // them back from there instead of from the free store.
    ahead_ += later_words;
    return;
  }
  // The first array that finds no room is the one the message names.
  std::int64_t before = 0;
  for (const StoreItem& item : items) {
    const std::int64_t words = clamp_words(item.words);
    // before holds the words of the items ahead of this one, so the first item that takes the run
    // past the free words is named, with the whole run's words as needed.
    if (words > free_words() - before) {
      sink.stop(storage_message(item.stage, item.what, words, clamp_words(used + before), total_,
                                clamp_words(used + run_words)));
    }
    before = clamp_words(before + words);
  }
}

}  // namespace zandor::driver
