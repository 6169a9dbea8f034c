/*
 * Tallies how much of a fixed-size store a list of tables would need, and reports it. Each table's
 * values fill words upward from the bottom, while a six-word directory entry per table takes words
 * downward from `store_size`. The tally stops at the first table where the two meet. The report
 * prints the words used against those available, or prints a fault and stops the run.
 */
#include "zandor/pre_model/store_use.h"

#include <ostream>

#include "zandor/common/fortran_format.h"
#include "zandor/common/run_stop.h"

namespace zandor::pre_model {

namespace {
constexpr std::int64_t words_per_entry = 6;
}

// Rounds bytes up to whole 8-byte words: 5 values give (20-1)/8+1 = 3, and 0 values still give 1.
std::int64_t store_words(std::int64_t four_byte_values) { return (four_byte_values * 4 - 1) / 8 + 1; }

StoreUse count_store_use(std::span<const TableShape> tables, std::int32_t store_size) {
  StoreUse use;
  std::int64_t directory_top = store_size;
  for (const TableShape& t : tables) {
    use.next_free_word += store_words(std::int64_t{t.rows} * t.columns);
    directory_top -= words_per_entry;
    if (use.next_free_word > directory_top) {
      use.fits = false;
      // The overlap plus the store size less one, so 98 words used against a directory top of 94
      // in a 100-word store gives 103.
      use.required = use.next_free_word - directory_top + store_size - 1;
      return use;
    }
  }
  return use;
}

void report_store_use(std::ostream& screen, std::span<const TableShape> tables, std::int32_t store_size) {
  const StoreUse use = count_store_use(tables, store_size);
  if (!use.fits) {
    write_fmt(screen, "(/,' STORAGE FAULT IN DEFIN',/,' STORAGE REQUIRED  =',I7,/,' STORAGE AVAILABLE =',I7)",
              {static_cast<long long>(use.required), store_size});
    throw RunStop(1);
  }
  write_fmt(screen, "(' MEMORY REQUIRED  = ',I7,/,' MEMORY AVAILABLE = ',I7)",
            {static_cast<long long>(use.next_free_word), store_size});
}

}  // namespace zandor::pre_model
