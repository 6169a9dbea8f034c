/*
 * Tests NamedWorkStore, which carves named arrays upward from word 1 while a directory of six-word
 * entries grows downward from the store size. defin_int4 and defin_real8 carve an array and return
 * its start word. find_store_array and read_store_entry look arrays up by name and key.
 * delete_store_array closes the gap left by a removed array by moving later arrays down, and their
 * entries follow. A carve that reaches the directory writes a storage-fault report to the screen
 * stream and throws RunStop.
 */
#include "zandor/pre_model/named_work_store.h"

#include <gtest/gtest.h>

#include <sstream>

#include "zandor/common/run_stop.h"
#include "zandor/pre_model/model_data.h"

namespace zandor::pre_model {
namespace {

TEST(NamedWorkStore, CarveLengthFollowsTheWordRule) {
  struct Case {
    const char* what;
    bool eight_byte;
    std::int32_t rows, columns;
    // Words are eight bytes; for 99 x 99 four-byte values, 39204 bytes give (39204 - 1) / 8 + 1 =
    // 4901, so a half-used last word counts whole, and with 0 rows (0 - 1) / 8 truncates to 0,
    // giving 1.
    std::int32_t words;  // (n b - 1) / 8 + 1
  };
  const Case cases[] = {
      {"44500 x 3 four-byte", false, 44500, 3, 66750},
      {"99 x 99 four-byte, odd count padded", false, 99, 99, 4901},
      {"one four-byte element", false, 1, 1, 1},
      {"empty still takes a word", false, 0, 5, 1},
      {"eight-byte 10 x 10", true, 10, 10, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ostringstream screen;
    // A million-word store leaves every case ample room.
    NamedWorkStore store(1000000, screen);
    const std::int32_t start = c.eight_byte ? store.defin_real8("A", c.rows, c.columns)
                                            : store.defin_int4("A", c.rows, c.columns);
    EXPECT_EQ(start, 1);
    // Arrays start at word 1, so the next free word lies one past the carved length.
    EXPECT_EQ(store.counters().next_free_word, 1 + c.words);
    // directory_top addresses the newest entry, here the only one.
    const StoreDirectoryEntry e = store.read_store_entry(store.counters().directory_top);
    EXPECT_EQ(e.length, c.words);
    // Type 1 marks four-byte values and 2 eight-byte values; the key is 0 for these carves.
    EXPECT_EQ(e.type, c.eight_byte ? 2 : 1);
    EXPECT_EQ(e.rows, c.rows);
    EXPECT_EQ(e.columns, c.columns);
    EXPECT_EQ(e.key, 0);
  }
}

TEST(NamedWorkStore, TheModelArraysFitWithTheirDirectory) {
  std::ostringstream screen;
  const ModelLimits limits;
  NamedWorkStore store(limits.mtot, screen);
  carve_model_arrays(store, limits);
  EXPECT_EQ(store.counters().arrays_defined, 28);
  EXPECT_EQ(store.counters().next_free_word, 957442);
  // Twenty-eight six-word entries take 168 words below the store size, and the 2390 words from
  // 957442 up to 959832 stay free.
  EXPECT_EQ(store.counters().directory_top, 959832);
  // An empty screen means no storage fault was reported.
  EXPECT_TRUE(screen.str().empty());

  // Start words worked out from the word rule, array by array.
  struct Start {
    const char* name;
    std::int32_t word;
  };
  // Each start is the previous start plus the previous array's length, e.g. XYZ covers words 1 to
  // 66750, so ID begins at 66751.
  const Start starts[] = {
      {"XYZ", 1},          {"ID", 66751},       {"ELEM", 200251},    {"LOAD", 439501},    {"SXYZ", 573001},
      {"PSPACX", 617501},  {"PSPACY", 617526},  {"RMCAP", 617551},   {"LRMCAP", 620051},  {"LTHCAP", 622551},
      {"THCAP", 625051},   {"BPAD", 626301},    {"COLAY", 627551},   {"LMXTRT", 627671},  {"LMXTRA", 629171},
      {"PYMULT", 630421},  {"MSPILE", 630471},  {"PYDATA", 632971},  {"BATTER", 633371},  {"XYCBAT", 635871},
      {"LDSPRT", 639621},  {"LDSPRI", 864621},  {"ICAP", 939621},    {"IBEAM", 944522},   {"PGEO", 946022},
      {"PTABLE", 948522},  {"RWDATA", 957272},  {"PRLD", 957342},
  };
  for (const Start& s : starts) {
    SCOPED_TRACE(s.name);
    const std::int32_t entry = store.find_store_array(name_to_ints(s.name), 0);
    // A zero result means the name was not found; the assertion stops before reading entry 0.
    ASSERT_NE(entry, 0);
    EXPECT_EQ(store.read_store_entry(entry).start_word, s.word);
  }
}

TEST(NamedWorkStore, ACarvePastTheDirectoryIsAStorageFault) {
  std::ostringstream screen;
  NamedWorkStore store(100, screen);
  // The newest entry takes the six words below the directory top, which
  // starts at the store size: 94..99 for the first array, 88..93 next.
  EXPECT_EQ(store.defin_int4("FIRST", 10, 10), 1);  // 50 words
  EXPECT_THROW(store.defin_int4("SECOND", 10, 9), RunStop);  // 45 words: 51..95 runs into 88
  // 107 is the 95 words the two arrays would fill (1 to 95) plus their two six-word entries.
  EXPECT_EQ(screen.str(),
            "\n"
            " STORAGE FAULT IN DEFIN\n"
            " STORAGE REQUIRED  =    107\n"
            " STORAGE AVAILABLE =    100\n");
  // The counters moved on, but no entry was written for the failed array.
  EXPECT_EQ(store.counters().arrays_defined, 2);
  EXPECT_EQ(store.counters().next_free_word, 96);
  EXPECT_EQ(store.find_store_array(name_to_ints("SECOND"), 0), 0);
  // The earlier array is still found after the failed carve.
  EXPECT_NE(store.find_store_array(name_to_ints("FIRST"), 0), 0);
}

TEST(NamedWorkStore, AnArrayMayEndJustBelowItsEntry) {
  std::ostringstream fits_screen;
  NamedWorkStore fits(100, fits_screen);
  // 186 four-byte values make 744 bytes, and (744 - 1) / 8 + 1 = 93 words.
  EXPECT_EQ(fits.defin_int4("ALL", 93, 2), 1);  // words 1..93, entry 94..99
  EXPECT_TRUE(fits_screen.str().empty());

  std::ostringstream overlaps_screen;
  NamedWorkStore overlaps(100, overlaps_screen);
  // 188 four-byte values need 94 words, so the array's last word lands on the entry's first word.
  EXPECT_THROW(overlaps.defin_int4("ALL", 94, 2), RunStop);  // word 94 is the entry's
}

TEST(NamedWorkStore, DeleteMovesLaterArraysDownAndTheirEntriesFollow) {
  std::ostringstream screen;
  NamedWorkStore store(1000, screen);
  const std::int32_t a = store.defin_int4("A", 4, 1);   // 2 words at 1
  const std::int32_t b = store.defin_int4("B", 10, 1);  // 5 words at 3
  const std::int32_t c = store.defin_int4("C", 6, 1);   // 3 words at 8
  ASSERT_EQ(a, 1);
  ASSERT_EQ(b, 3);
  ASSERT_EQ(c, 8);
  // Six four-byte values starting at C's word fill its three words.
  auto cv = store.ints(c, 6);
  for (int i = 0; i < 6; ++i) cv[static_cast<std::size_t>(i)] = 100 + i;
  // A's fourth float marks the older array, to show later that it stayed in place.
  store.floats(a, 4)[3] = 2.5f;

  // Removing B's five words shifts C down from word 8 to word 3.
  store.delete_store_array("B");

  EXPECT_EQ(store.find_store_array(name_to_ints("B"), 0), 0);
  EXPECT_EQ(store.counters().arrays_defined, 2);
  EXPECT_EQ(store.counters().next_free_word, 6);
  // Two entries remain, twelve words below the store size, so the directory closed up as well.
  EXPECT_EQ(store.counters().directory_top, 1000 - 12);
  const StoreDirectoryEntry ce = store.read_store_entry(store.find_store_array(name_to_ints("C"), 0));
  EXPECT_EQ(ce.start_word, 3);
  EXPECT_EQ(ce.length, 3);
  auto moved = store.ints(ce.start_word, 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(moved[static_cast<std::size_t>(i)], 100 + i);
  // The older array neither moved nor changed.
  const StoreDirectoryEntry ae = store.read_store_entry(store.find_store_array(name_to_ints("A"), 0));
  EXPECT_EQ(ae.start_word, 1);
  EXPECT_EQ(store.floats(1, 4)[3], 2.5f);
  // The next carve goes where the gap closed.
  EXPECT_EQ(store.defin_int4("D", 2, 1), 6);
  // Deleting an absent name does nothing.
  store.delete_store_array("B");
  EXPECT_EQ(store.counters().arrays_defined, 3);
}

TEST(NamedWorkStore, LookUpFindsTheLatestCarvingAndOnlyItsKey) {
  std::ostringstream screen;
  NamedWorkStore store(1000, screen);
  store.defin_int4("X", 2, 2);
  const std::int32_t second = store.defin_int4("X", 3, 3);
  const std::int32_t entry = store.find_store_array(name_to_ints("X"), 0);
  EXPECT_EQ(store.read_store_entry(entry).start_word, second);
  // Only key 0 was carved, so a lookup under key 1 misses.
  EXPECT_EQ(store.find_store_array(name_to_ints("X"), 1), 0);
  // Trailing blanks in a name do not change the match.
  EXPECT_EQ(store.find_store_array(name_to_ints("X     "), 0), entry);  // blank-padded alike
}

TEST(NamedWorkStore, AnOutOfCoreEntryIsRemovedWithItsNotice) {
  std::ostringstream screen;
  NamedWorkStore store(1000, screen);
  store.defin_int4("A", 4, 1);
  const std::int32_t entry = store.counters().directory_top;
  StoreDirectoryEntry e = store.read_store_entry(entry);
  // A start word of 0 marks the entry as out of core; deleting it prints the notice below.
  e.start_word = 0;
  store.write_store_entry(entry, e);
  store.delete_store_array("A");
  EXPECT_EQ(screen.str(), "\n NAME A      IS BEING USED FOR AN OUT OF CORE FILE\n\n");
  EXPECT_EQ(store.counters().arrays_defined, 0);
  // With its only entry gone, the directory top returns to the store size.
  EXPECT_EQ(store.counters().directory_top, 1000);
}

TEST(NamedWorkStore, ZeroArrayClearsExactlyRowsTimesColumns) {
  std::vector<float> f(7, 3.0f);
  // Only the first 2 x 3 = 6 values are cleared, so the seventh keeps 3.0.
  zero_array(std::span<float>(f), 2, 3);
  EXPECT_EQ(f, (std::vector<float>{0, 0, 0, 0, 0, 0, 3.0f}));
}

}  // namespace
}  // namespace zandor::pre_model
