/*
 * Owns one block of 64-bit words that the engine addresses with 1-based starts, handing out word,
 * real and 32-bit integer views over ranges of it. Allocation asks the allocator for the full
 * request and, on failure, for smaller sizes until the lower limit is reached, then stops the run.
 * Ranges can be cut into record-sized blocks and written to or read back from a sequential scratch
 * file, with reads required to return every block in full.
 */
#include "zandor/driver/work_store.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "zandor/common/fortran_format.h"
#include "zandor/common/diagnostics.h"

namespace zandor::driver {

namespace {

constexpr std::int64_t retry_step = 250'000;
constexpr std::int64_t smallest_request = 300'000;

}  // namespace

std::unique_ptr<std::uint64_t[]> WorkStore::system_allocator(std::int64_t words) {
  // A non-positive request yields no block, which allocate treats like a failed one.
  if (words <= 0) return nullptr;
  // The value-initialising new touches every word.
  return std::unique_ptr<std::uint64_t[]>(new (std::nothrow) std::uint64_t[static_cast<std::size_t>(words)]());
}

WorkStore WorkStore::allocate(std::int64_t words, DiagnosticSink& sink, const Allocator& allocator) {
  std::int64_t request = words;
  while (request > 0) {
    if (auto block = allocator(request)) return WorkStore(std::move(block), request);
    // Steps down by retry_step while the next size stays above smallest_request: 600,000 fails,
    // 350,000 is tried, then 100,000 would be too small, so 350,000 is reported.
    if (request - retry_step <= smallest_request) break;
    request -= retry_step;
  }
  // Nothing follows this stop, so it must end the run rather than return.
  sink.stop(format_lines(
            "(/,' *** ARRAY ALLOCATION ERROR - NOT ENOUGH MEMORY',/,' Windows Swap file controls the amount of',"
            "' available memory',/,' Be sure your swap file is',' larger than requested memory',/,"
            "' Minimum tried and failed was ',I10,/,/)",
            {static_cast<long long>(request)}),
            Shown::screen_only);
}

std::span<std::uint64_t> WorkStore::word_range(std::int64_t start, std::int64_t count) {
  // Starts are 1-based: start 1 with count total_ spans the whole store.
  assert(start >= 1 && count >= 0 && start - 1 + count <= total_);
  return {words_.get() + (start - 1), static_cast<std::size_t>(count)};
}

std::span<double> WorkStore::reals(std::int64_t start, std::int64_t count) {
  auto w = word_range(start, count);
  return {reinterpret_cast<double*>(w.data()), w.size()};
}

std::span<std::int32_t> WorkStore::ints(std::int64_t start, std::int64_t count) {
  // Rounds the word count up so a partial last word is included, e.g. 5 ints at 2 per word take 3
  // words.
  auto w = word_range(start, (count + ints_per_word - 1) / ints_per_word);
  return {reinterpret_cast<std::int32_t*>(w.data()), static_cast<std::size_t>(count)};
}

std::vector<std::span<std::uint64_t>> WorkStore::store_blocks(std::int64_t start, std::int64_t rows,
                                                             std::int64_t columns, int record_length) {
  // record_length is in bytes; 800 gives 100 words per block, so 250 words split into 100, 100 and
  // 50.
  const auto per_record = static_cast<std::size_t>(record_length / 8);
  assert(per_record > 0);
  auto words = word_range(start, rows * columns);
  std::vector<std::span<std::uint64_t>> blocks;
  for (std::size_t at = 0; at < words.size(); at += per_record) {
    blocks.push_back(words.subspan(at, std::min(words.size() - at, per_record)));
  }
  return blocks;
}

void WorkStore::write_store_blocks(std::int64_t start, std::int64_t rows, std::int64_t columns,
                                   SequentialFile& unit, int record_length) {
  for (const auto block : store_blocks(start, rows, columns, record_length)) unit.write(std::as_bytes(block));
}

void WorkStore::read_store_blocks(std::int64_t start, std::int64_t rows, std::int64_t columns,
                                  SequentialFile& unit, int record_length) {
  for (const auto block : store_blocks(start, rows, columns, record_length)) {
    std::size_t got = 0;
    const auto status = unit.read_prefix(std::as_writable_bytes(block), &got);
    // A short read or any status other than ok throws, so a block is never left partly filled
    // silently.
    if (status != ReadStatus::ok || got != block.size_bytes()) {
      throw FileError("scratch file ended before the saved block was read back");
    }
  }
}

}  // namespace zandor::driver
