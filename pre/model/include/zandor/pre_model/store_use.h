#pragma once
// The memory the pre-processor reports at start, counted as the work store of
// MTOT 8-byte words that its limits were set for. The tables live in vectors
// of their own, but what the user reads (" MEMORY REQUIRED", the storage
// fault and its figures) is the store's account: tables laid one after
// another from word 1 in a fixed order, a table of n 4-byte values taking
// (4n - 1) / 8 + 1 words (an empty one still one, integer division), and a
// directory entry of six words per table taken from the top of the store.
#include <cstdint>
#include <iosfwd>
#include <span>
#include <string_view>

namespace zandor::pre_model {

struct TableShape {
  std::string_view name;
  std::int32_t rows = 0;
  std::int32_t columns = 0;
};

// The words a table of this many 4-byte values takes.
std::int64_t store_words(std::int64_t four_byte_values);

struct StoreUse {
  bool fits = true;
  // The first word past the tables: 1 + the words of every table counted.
  std::int64_t next_free_word = 1;
  // When a table does not fit: the words the store would need to hold it
  // (next free word - directory top + store size - 1), the tables after it
  // not counted.
  std::int64_t required = 0;
};

// Counts the tables in order until one would run into the directory.
StoreUse count_store_use(std::span<const TableShape> tables, std::int32_t store_size);

// Writes " MEMORY REQUIRED  =" and " MEMORY AVAILABLE =" with the figures to
// the screen; when a table does not fit, writes the storage fault lines
// instead and throws RunStop(1): the pre-processor does not start with
// limits its store could not hold.
void report_store_use(std::ostream& screen, std::span<const TableShape> tables, std::int32_t store_size);

}  // namespace zandor::pre_model
