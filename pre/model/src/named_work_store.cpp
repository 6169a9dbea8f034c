/*
 * Manages a fixed block of 64-bit words, numbered from 1, as a named work store. Arrays are
 * allocated upward from the next free word. A directory of six-word entries grows downward from
 * the top of the block, and each entry records a name, shape, type, start word, length and key.
 * DEFIN allocates a block and writes its entry. find_store_array looks up an entry by name and
 * key, and delete_store_array removes one by sliding both the later arrays and the newer entries
 * over the gap. The floats, ints and doubles views give typed access to a start word that DEFIN
 * returned.
 */
#include "zandor/pre_model/named_work_store.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <ostream>

#include "zandor/common/fortran_format.h"
#include "zandor/common/run_stop.h"

namespace zandor::pre_model {

namespace {
constexpr int ints_per_entry = 12;
// A directory entry takes six words, whose twelve 32-bit halves are laid out by write_store_entry.
constexpr int words_per_entry = 6;
}  // namespace

// Takes the first six characters as unsigned byte codes and pads a shorter name with blanks. So
// "AB" and "AB    " give the same ints, and a longer name is compared only by its first six
// characters.
std::array<std::int32_t, 6> name_to_ints(std::string_view name) {
  std::array<std::int32_t, 6> out;
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = i < name.size() ? static_cast<unsigned char>(name[i]) : ' ';
  return out;
}

NamedWorkStore::NamedWorkStore(std::int32_t store_size, std::ostream& screen)
    : screen_(screen), words_(new std::uint64_t[static_cast<std::size_t>(store_size)]()) {
  assert(store_size > 0);
  counters_.store_size = store_size;
  init_units_and_store();
}

// Clears every counter but the size and puts the directory top at the store size, which leaves the
// directory empty; data already in the words stays but is no longer reachable by name.
void NamedWorkStore::init_units_and_store() {
  const std::int32_t size = counters_.store_size;
  counters_ = StoreCounters{};
  counters_.store_size = size;
  counters_.directory_top = size;
}

// Each word yields two 32-bit ints as p[0] and p[1], so an entry's twelve ints fill six
// consecutive words.
std::int32_t* NamedWorkStore::word_ints(std::int32_t word) {
  assert(word >= 1 && word <= counters_.store_size);
  return reinterpret_cast<std::int32_t*>(words_.get() + (word - 1));
}

const std::int32_t* NamedWorkStore::word_ints(std::int32_t word) const {
  assert(word >= 1 && word <= counters_.store_size);
  return reinterpret_cast<const std::int32_t*>(words_.get() + (word - 1));
}

std::int32_t NamedWorkStore::defin_int4(std::string_view name, std::int32_t rows, std::int32_t columns) {
  counters_.current_type = static_cast<std::int32_t>(ElementType::four_byte);
  return DEFIN(name, rows, columns);
}

std::int32_t NamedWorkStore::defin_real8(std::string_view name, std::int32_t rows, std::int32_t columns) {
  counters_.current_type = static_cast<std::int32_t>(ElementType::eight_byte);
  return DEFIN(name, rows, columns);
}

std::int32_t NamedWorkStore::DEFIN(std::string_view name, std::int32_t rows, std::int32_t columns) {
  assert(rows >= 0 && columns >= 0);
  // Any type code other than 1 or 3, including one left by an earlier call, is taken as type 2.
  if (counters_.current_type != 1 && counters_.current_type != 3) counters_.current_type = 2;
  const std::int32_t type = counters_.current_type;
  const std::int64_t bytes = type == 1 ? counters_.bytes_type1 : type == 3 ? counters_.bytes_type3 : counters_.bytes_type2;
  // Integer division truncates toward zero, so an empty array still takes a word.
  const std::int64_t length = (std::int64_t{rows} * columns * bytes - 1) / 8 + 1;

  const std::int32_t start = counters_.next_free_word;
  ++counters_.arrays_defined;
  // Computed in 64 bits so that an absurd request reports a fault rather
  // than wrapping round to a small start word.
  const std::int64_t next_free = std::int64_t{counters_.next_free_word} + length;
  // The top is lowered before the check, so the new entry's own six words count against the room
  // left for the array, which may end just below the new top.
  counters_.directory_top -= words_per_entry;
  if (next_free > counters_.directory_top) {
    counters_.next_free_word = static_cast<std::int32_t>(std::min<std::int64_t>(next_free, INT32_MAX));
    // The shortfall beyond the directory top, added to the store size less one, is reported as the
    // storage required.
    const std::int64_t required = next_free - counters_.directory_top + counters_.store_size - 1;
    write_fmt(screen_, "(/,' STORAGE FAULT IN DEFIN',/,' STORAGE REQUIRED  =',I7,/,' STORAGE AVAILABLE =',I7)",
              {static_cast<long long>(required), counters_.store_size});
    throw RunStop(1);
  }
  counters_.next_free_word = static_cast<std::int32_t>(next_free);

  StoreDirectoryEntry entry;
  entry.name = name_to_ints(name);
  entry.rows = rows;
  entry.columns = columns;
  entry.type = type;
  entry.start_word = start;
  entry.length = static_cast<std::int32_t>(length);
  entry.key = 0;
  // The newest entry sits lowest in the directory, so find_store_array meets it first.
  write_store_entry(counters_.directory_top, entry);
  return start;
}

void NamedWorkStore::write_store_entry(std::int32_t entry_word, const StoreDirectoryEntry& e) {
  std::int32_t* p = word_ints(entry_word);
  std::copy(e.name.begin(), e.name.end(), p);
  p[6] = e.rows;
  p[7] = e.columns;
  p[8] = e.type;
  p[9] = e.start_word;
  p[10] = e.length;
  p[11] = e.key;
}

StoreDirectoryEntry NamedWorkStore::read_store_entry(std::int32_t entry_word) const {
  const std::int32_t* p = word_ints(entry_word);
  StoreDirectoryEntry e;
  std::copy(p, p + 6, e.name.begin());
  e.rows = p[6];
  e.columns = p[7];
  e.type = p[8];
  e.start_word = p[9];
  e.length = p[10];
  e.key = p[11];
  return e;
}

// Scans from the top upward, newest entry first, over arrays_defined entries, matching the key and
// all six name ints. It returns the entry's word, or 0 (never a valid word number) when nothing
// matches.
std::int32_t NamedWorkStore::find_store_array(const std::array<std::int32_t, 6>& name, std::int32_t key) const {
  std::int32_t word = counters_.directory_top;
  for (std::int32_t n = 0; n < counters_.arrays_defined && word + words_per_entry - 1 <= counters_.store_size;
       ++n, word += words_per_entry) {
    const std::int32_t* p = word_ints(word);
    if (p[11] == key && std::equal(name.begin(), name.end(), p)) return word;
  }
  return 0;
}

void NamedWorkStore::delete_store_array(std::string_view name) {
  // Only entries with key 0 are found by name here; an unknown name is ignored.
  const std::int32_t entry_word = find_store_array(name_to_ints(name), 0);
  if (entry_word == 0) return;
  const StoreDirectoryEntry e = read_store_entry(entry_word);
  --counters_.arrays_defined;
  if (e.start_word <= 0) {
    std::string shown(name.substr(0, 6));
    shown.resize(6, ' ');
    screen_ << "\n NAME " << shown << " IS BEING USED FOR AN OUT OF CORE FILE\n\n";
    // Nothing of it lies in the store, so the free word stays where it is.
    compact_store(entry_word, 0);
    return;
  }
  const std::int32_t old_next_free = counters_.next_free_word;
  counters_.next_free_word -= e.length;
  const std::int32_t from = e.start_word + e.length;
  // Later arrays slide down over the freed words so free space stays contiguous; memmove is needed
  // because the ranges overlap.
  if (from < old_next_free) {
    std::memmove(words_.get() + (e.start_word - 1), words_.get() + (from - 1),
                 static_cast<std::size_t>(old_next_free - from) * sizeof(std::uint64_t));
  }
  compact_store(entry_word, e.length);
}

// Moves the newer entries up one slot over the removed entry and raises the top by six words. It
// then lowers the start word of each moved entry that has key 0 and lies in the store. Older
// entries keep their start words, since they were allocated earlier and sit below the removed
// array.
void NamedWorkStore::compact_store(std::int32_t entry_word, std::int32_t length_removed) {
  const std::int32_t top = counters_.directory_top;
  assert(entry_word >= top);
  // The newer entries lie between the directory top and the removed one.
  const std::size_t newer_words = static_cast<std::size_t>(entry_word - top);
  std::memmove(words_.get() + (top - 1 + words_per_entry), words_.get() + (top - 1),
               newer_words * sizeof(std::uint64_t));
  counters_.directory_top += words_per_entry;
  for (std::int32_t w = counters_.directory_top; w < entry_word + words_per_entry; w += words_per_entry) {
    std::int32_t* p = word_ints(w);
    if (p[9] > 0 && p[11] == 0) p[9] -= length_removed;
  }
}

// Counts are in 32-bit elements, two per word, hence the comparison against twice the store size;
// doubles take one word each.
std::span<float> NamedWorkStore::floats(std::int32_t start, std::int64_t count) {
  assert(start >= 1 && (start - 1) * 2 + count <= std::int64_t{counters_.store_size} * 2);
  return {reinterpret_cast<float*>(words_.get() + (start - 1)), static_cast<std::size_t>(count)};
}

std::span<std::int32_t> NamedWorkStore::ints(std::int32_t start, std::int64_t count) {
  assert(start >= 1 && (start - 1) * 2 + count <= std::int64_t{counters_.store_size} * 2);
  return {reinterpret_cast<std::int32_t*>(words_.get() + (start - 1)), static_cast<std::size_t>(count)};
}

std::span<double> NamedWorkStore::doubles(std::int32_t start, std::int64_t count) {
  assert(start >= 1 && start - 1 + count <= counters_.store_size);
  return {reinterpret_cast<double*>(words_.get() + (start - 1)), static_cast<std::size_t>(count)};
}

// Clears rows times columns elements, treating a negative product as zero and writing no further
// than the span's end.
void zero_array(std::span<float> array, std::int64_t rows, std::int64_t columns) {
  const auto n = static_cast<std::size_t>(std::max<std::int64_t>(0, rows * columns));
  assert(n <= array.size());
  std::fill_n(array.begin(), std::min(n, array.size()), 0.0f);
}

void zero_array(std::span<std::int32_t> array, std::int64_t rows, std::int64_t columns) {
  const auto n = static_cast<std::size_t>(std::max<std::int64_t>(0, rows * columns));
  assert(n <= array.size());
  std::fill_n(array.begin(), std::min(n, array.size()), 0);
}

}  // namespace zandor::pre_model
