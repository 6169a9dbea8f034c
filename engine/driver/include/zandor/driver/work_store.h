#pragma once
// The engine's work store: one block of 8-byte words from which every model
// array is carved once and kept to the end of the run. Arrays are known by their
// 1-based start word; code works on them through typed views.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <span>
#include <vector>

#include "zandor/common/record_file.h"
#include "zandor/common/diagnostics.h"
#include "zandor/driver/store_budget.h"

namespace zandor::driver {

class WorkStore {
 public:
  // Returns the block of `words` words, zero-filled so that every page is
  // really there (Linux over-commits, so an untouched block proves nothing),
  // or null when the memory cannot be had.
  using Allocator = std::function<std::unique_ptr<std::uint64_t[]>(std::int64_t words)>;
  static std::unique_ptr<std::uint64_t[]> system_allocator(std::int64_t words);

  // Allocates `words` words; a failed request is lowered by 250,000 words and
  // tried again while the lowered request stays above 300,000. When nothing can
  // be had, writes the allocation failure to the screen and throws RunStop.
  static WorkStore allocate(std::int64_t words, DiagnosticSink& sink,
                            const Allocator& allocator = system_allocator);

  // Carves an array of rows x columns values by the budget's rule
  // (StoreBudget::take) over the words of this block.
  std::int64_t alloc_store(DiagnosticSink& sink, std::int64_t rows, std::int64_t& columns, StoreType type) {
    return budget_.take(sink, rows, columns, type);
  }

  std::span<double> reals(std::int64_t start, std::int64_t count);
  std::span<std::int32_t> ints(std::int64_t start, std::int64_t count);

  // Saves rows x columns words from `start` to the unit in records of
  // record_length / 8 words, the last one holding the remainder; reads them back.
  void write_store_blocks(std::int64_t start, std::int64_t rows, std::int64_t columns,
                          SequentialFile& unit, int record_length);
  void read_store_blocks(std::int64_t start, std::int64_t rows, std::int64_t columns,
                         SequentialFile& unit, int record_length);

  std::int64_t next_free() const { return budget_.next_free(); }
  std::int64_t total_words() const { return total_; }
  static constexpr int ints_per_word = 2;

 private:
  WorkStore(std::unique_ptr<std::uint64_t[]> words, std::int64_t total)
      : words_(std::move(words)), total_(total), budget_(total) {}
  std::span<std::uint64_t> word_range(std::int64_t start, std::int64_t count);
  // The words of the array cut into records of record_length bytes.
  std::vector<std::span<std::uint64_t>> store_blocks(std::int64_t start, std::int64_t rows, std::int64_t columns,
                                                     int record_length);

  std::unique_ptr<std::uint64_t[]> words_;
  std::int64_t total_ = 0;
  StoreBudget budget_;
};

}  // namespace zandor::driver
