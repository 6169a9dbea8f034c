#pragma once
// The pre-processor's named work store: one block of MTOT 8-byte words out of
// which every large model table is carved by name at start-up. Arrays grow up
// from word 1; a directory of one six-word entry per array grows down from
// word MTOT, inside the same block, so the store needs no memory beyond it.
//
// Words are numbered from 1 as the directory records them. Element k
// (counted from 1, element size b bytes) of an array starting at word s lies
// at byte (s - 1) x 8 + (k - 1) x b of the block; arrays are column-major.
// Code works on an array through a typed view (floats() or ints() for the
// 4-byte arrays of the model). Views stay valid for the life of the store,
// except that deleting an array moves every array carved after it.
#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace zandor::pre_model {

// The element types a carve can take; their sizes sit in the counters.
enum class ElementType : std::int32_t { four_byte = 1, eight_byte = 2, one_byte = 3 };

struct StoreCounters {
  std::int32_t arrays_defined = 0;
  std::int32_t next_free_word = 1;
  std::int32_t directory_top = 0;  // first word of the newest entry; store size when empty
  std::int32_t bytes_type1 = 4;
  std::int32_t bytes_type2 = 8;  // also the size of one store word
  std::int32_t bytes_type3 = 1;
  std::int32_t store_size = 0;
  std::int32_t current_type = 2;
};

// One directory entry: twelve 4-byte integers, six store words.
struct StoreDirectoryEntry {
  std::array<std::int32_t, 6> name{};  // character codes, blank-padded to six
  std::int32_t rows = 0;
  std::int32_t columns = 0;
  std::int32_t type = 0;
  std::int32_t start_word = 0;  // 0 or less: an array held outside the store
  std::int32_t length = 0;      // words
  std::int32_t key = 0;         // 0 for arrays carved by DEFIN
};

// Each of the six characters of the name (blank-padded, cut after six) as
// one integer.
std::array<std::int32_t, 6> name_to_ints(std::string_view name);

class NamedWorkStore {
 public:
  // A store of `store_size` words; its messages go to `screen`. The counters
  // are those init_units_and_store sets.
  NamedWorkStore(std::int32_t store_size, std::ostream& screen);

  // Resets the counters: no arrays, next free word 1, directory top at the
  // store size, element sizes 4, 8 and 1 bytes.
  void init_units_and_store();

  // Carve a rows x columns array of 4-byte (defin_int4) or 8-byte
  // (defin_real8) elements; returns its start word.
  std::int32_t defin_int4(std::string_view name, std::int32_t rows, std::int32_t columns);
  std::int32_t defin_real8(std::string_view name, std::int32_t rows, std::int32_t columns);

  // Carves an array of the current element type (any type but 1 and 3 is
  // taken as 2) and records it in the directory. An array of n elements of b
  // bytes takes (n b - 1) / 8 + 1 words, so an empty one still takes one.
  // When the array would run into the directory, the storage fault lines go
  // to the screen, the counters stay advanced, no entry is written and
  // RunStop(1) is thrown: the pre-processor cannot go on without its tables.
  std::int32_t DEFIN(std::string_view name, std::int32_t rows, std::int32_t columns);

  // The first word of the newest entry with this name and key, 0 when none.
  std::int32_t find_store_array(const std::array<std::int32_t, 6>& name, std::int32_t key) const;
  StoreDirectoryEntry read_store_entry(std::int32_t entry_word) const;
  void write_store_entry(std::int32_t entry_word, const StoreDirectoryEntry& entry);

  // Removes the named array: the arrays carved after it move down over it
  // and their entries follow. An absent name does nothing.
  void delete_store_array(std::string_view name);
  // Removes the entry at entry_word; the newer entries move up one entry and
  // their start words drop by `length_removed`.
  void compact_store(std::int32_t entry_word, std::int32_t length_removed);

  const StoreCounters& counters() const { return counters_; }

  // Typed views of `count` elements from start word `start`.
  std::span<float> floats(std::int32_t start, std::int64_t count);
  std::span<std::int32_t> ints(std::int32_t start, std::int64_t count);
  std::span<double> doubles(std::int32_t start, std::int64_t count);

 private:
  std::int32_t* word_ints(std::int32_t word);  // the two integers of a word
  const std::int32_t* word_ints(std::int32_t word) const;

  std::ostream& screen_;
  std::unique_ptr<std::uint64_t[]> words_;
  StoreCounters counters_;
};

// Sets rows x columns 4-byte words of the array to zero (0.0 and 0 alike).
void zero_array(std::span<float> array, std::int64_t rows, std::int64_t columns);
void zero_array(std::span<std::int32_t> array, std::int64_t rows, std::int64_t columns);

}  // namespace zandor::pre_model
