/*
 * Tests the store accounting. store_words turns a value count into words. count_store_use lays
 * tables end to end from word 1 and reports the next free word, whether the tables fit below a
 * directory that grows down from the store size, and the words required. report_store_use prints
 * the two totals, or prints a storage fault and throws RunStop.
 */
#include "zandor/pre_model/store_use.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "zandor/common/run_stop.h"
#include "zandor/pre_model/model_data.h"

namespace zandor::pre_model {
namespace {

TEST(StoreUse, ATableTakesWordsByTheWordRule) {
  struct Case {
    const char* what;
    std::int32_t rows, columns;
    // For 44500 x 3 = 133500 values: (534000 - 1) / 8 + 1 = 66750. With 0 values, integer division
    // gives (-1) / 8 = 0, so an empty table still takes 1 word.
    std::int64_t words;  // (4 n - 1) / 8 + 1
  };
  const Case cases[] = {
      {"44500 x 3", 44500, 3, 66750},
      {"99 x 99, odd count padded", 99, 99, 4901},
      {"one value", 1, 1, 1},
      {"empty still takes a word", 0, 5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(store_words(std::int64_t{c.rows} * c.columns), c.words);
    const TableShape one[] = {{"A", c.rows, c.columns}};
    const StoreUse use = count_store_use(one, 1000000);
    EXPECT_TRUE(use.fits);
    // Tables start at word 1, so a lone table's next free word is 1 plus its own word count.
    EXPECT_EQ(use.next_free_word, 1 + c.words);
  }
}

TEST(StoreUse, TheModelTablesFitWithTheirDirectory) {
  const ModelLimits limits;
  const std::vector<TableShape> shapes = model_table_shapes(limits);
  ASSERT_EQ(shapes.size(), 28u);
  const StoreUse use = count_store_use(shapes, limits.mtot);
  EXPECT_TRUE(use.fits);
  EXPECT_EQ(use.next_free_word, 957442);

  // Start words worked out from the word rule, table by table: each is where
  // the tables before it end.
  struct Start {
    const char* name;
    std::int64_t word;
  };
  const Start starts[] = {
      {"XYZ", 1},          {"ID", 66751},       {"ELEM", 200251},    {"LOAD", 439501},    {"SXYZ", 573001},
      {"PSPACX", 617501},  {"PSPACY", 617526},  {"RMCAP", 617551},   {"LRMCAP", 620051},  {"LTHCAP", 622551},
      {"THCAP", 625051},   {"BPAD", 626301},    {"COLAY", 627551},   {"LMXTRT", 627671},  {"LMXTRA", 629171},
      {"PYMULT", 630421},  {"MSPILE", 630471},  {"PYDATA", 632971},  {"BATTER", 633371},  {"XYCBAT", 635871},
      {"LDSPRT", 639621},  {"LDSPRI", 864621},  {"ICAP", 939621},    {"IBEAM", 944522},   {"PGEO", 946022},
      {"PTABLE", 948522},  {"RWDATA", 957272},  {"PRLD", 957342},
  };
  for (std::size_t k = 0; k < shapes.size(); ++k) {
    SCOPED_TRACE(starts[k].name);
    EXPECT_EQ(shapes[k].name, starts[k].name);
    // Counting only the first k tables gives the word where table k starts.
    const StoreUse before = count_store_use(std::span<const TableShape>(shapes).first(k), limits.mtot);
    EXPECT_EQ(before.next_free_word, starts[k].word);
  }

  std::ostringstream screen;
  report_store_use(screen, shapes, limits.mtot);
  // The available figure is limits.mtot, the same store size passed to count_store_use above.
  EXPECT_EQ(screen.str(), " MEMORY REQUIRED  =  957442\n MEMORY AVAILABLE =  960000\n");
}

TEST(StoreUse, ATablePastTheDirectoryIsAStorageFault) {
  // The newest entry takes the six words below the directory top, which
  // starts at the store size: 94..99 for the first table, 88..93 next.
  const TableShape tables[] = {{"FIRST", 10, 10}, {"SECOND", 10, 9}, {"THIRD", 1, 1}};  // 50, 45, 1 words
  const StoreUse use = count_store_use(tables, 100);
  EXPECT_FALSE(use.fits);
  EXPECT_EQ(use.next_free_word, 96) << "SECOND runs over 51..95 into 88; THIRD is not counted";
  // 107 is the 95 words used by FIRST and SECOND plus two six-word directory entries.
  EXPECT_EQ(use.required, 107);

  std::ostringstream screen;
  EXPECT_THROW(report_store_use(screen, tables, 100), RunStop);
  EXPECT_EQ(screen.str(),
            "\n"
            " STORAGE FAULT IN DEFIN\n"
            " STORAGE REQUIRED  =    107\n"
            " STORAGE AVAILABLE =    100\n");
}

TEST(StoreUse, ATableMayEndJustBelowItsEntry) {
  // 186 values take (744 - 1) / 8 + 1 = 93 words. 188 values below take 94 words, which reaches
  // word 94, the first word of the entry.
  const TableShape fits[] = {{"ALL", 93, 2}};  // words 1..93, entry 94..99
  EXPECT_TRUE(count_store_use(fits, 100).fits);
  const TableShape overlaps[] = {{"ALL", 94, 2}};  // word 94 is the entry's
  EXPECT_FALSE(count_store_use(overlaps, 100).fits);
}

}  // namespace
}  // namespace zandor::pre_model
