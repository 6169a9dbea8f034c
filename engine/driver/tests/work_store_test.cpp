/*
 * Tests the WorkStore word store: how allocate retries failing requests, how alloc_store counts
 * words and refuses bad sizes, and how blocks of it go to and come back from a record file.
 * CapturedIo collects the screen and report text so the tests can check the messages that come
 * with each stop.
 */
#include "zandor/driver/work_store.h"

#include <gtest/gtest.h>

#include "zandor/common/testing/report_testing.h"

#include <sstream>
#include <vector>

#include "zandor/common/record_file.h"
#include "zandor/common/report.h"

namespace zandor::driver {
namespace {

using Io = CapturedIo;

TEST(WorkStore, FailedRequestsRetryInSteps) {
  std::vector<std::int64_t> tried;
  // The allocator always returns null, so `tried` records every size requested until allocate
  // gives up with RunStop.
  const auto failing = [&](std::int64_t words) -> std::unique_ptr<std::uint64_t[]> {
    tried.push_back(words);
    return nullptr;
  };
  Io t;
  std::ostringstream& screen = t.screen;
  EXPECT_THROW(WorkStore::allocate(1'000'000, t.sink, failing), RunStop);
  // 1,000,000 then 750,000 and 500,000; the next, 250,000, would not be above 300,000.
  EXPECT_EQ(tried, (std::vector<std::int64_t>{1'000'000, 750'000, 500'000}));
  EXPECT_NE(screen.str().find(" *** ARRAY ALLOCATION ERROR - NOT ENOUGH MEMORY"), std::string::npos);
  EXPECT_NE(screen.str().find(" Minimum tried and failed was     500000"), std::string::npos);
}

TEST(WorkStore, RetryStopsAtTheFirstSizeThatWorks) {
  // The sizes expected here and above fall by 250,000 words each time: 1,300,000 and 1,050,000
  // fail, and 800,000 succeeds and is kept.
  const auto small_only = [](std::int64_t words) {
    return words <= 800'000 ? WorkStore::system_allocator(words) : nullptr;
  };
  Io t;
  const auto store = WorkStore::allocate(1'300'000, t.sink, small_only);
  EXPECT_EQ(store.total_words(), 800'000);
  // Word numbers start at 1, and nothing has been taken yet.
  EXPECT_EQ(store.next_free(), 1);
}

TEST(WorkStore, AllocStoreCountsWords) {
  Io t;
  auto store = WorkStore::allocate(1'000'000, t.sink);
  std::int64_t cols = 0;
  EXPECT_EQ(store.alloc_store(t.sink, 10, cols, StoreType::reals), 1);
  EXPECT_EQ(cols, 1) << "a column count of 0 is taken as 1 and written back";
  cols = 3;
  EXPECT_EQ(store.alloc_store(t.sink, 5, cols, StoreType::integers), 11);  // 15 integers take 8 words
  // 10 reals take words 1..10; 15 integers take words 11..18, so 11 + 8 = 19.
  EXPECT_EQ(store.next_free(), 19);

  // The views take 1-based word ranges but index from 0. A fresh view reads back what the first
  // one wrote, so both views share the store.
  auto r = store.reals(1, 10);
  auto i = store.ints(11, 15);
  r[9] = 2.5;
  i[14] = -7;
  EXPECT_EQ(store.reals(1, 10)[9], 2.5);
  EXPECT_EQ(store.ints(11, 15)[14], -7);
}

TEST(WorkStore, ExhaustedStoreStopsWithTheMessage) {
  Io t;
  auto store = WorkStore::allocate(400'000, t.sink);
  std::int64_t cols = 1;
  // 400,010 reals starting at word 1 would put the next free word at 400,011.
  EXPECT_THROW(store.alloc_store(t.sink, 400'010, cols, StoreType::reals), RunStop);
  // The excess is the next free word less the total: 400,011 - 400,000.
  const std::string expected = "STORAGE EXCEEDED BY       11 UNITS";
  EXPECT_NE(t.screen.str().find(expected), std::string::npos);
  EXPECT_NE(t.report_text.str().find(expected), std::string::npos);
  EXPECT_NE(t.report_text.str().find(" Problem is too large, you need a larger version."), std::string::npos);
}

TEST(WorkStore, NegativeSizesAreRefused) {
  Io t;
  auto store = WorkStore::allocate(400'000, t.sink);
  std::int64_t cols = -2;
  EXPECT_THROW(store.alloc_store(t.sink, 10, cols, StoreType::reals), RunStop);
  // The refusal comes before any word is taken.
  EXPECT_EQ(store.next_free(), 1);
}

TEST(WorkStore, BlocksGoOutInRecordsOf4000Words) {
  Io t;
  auto store = WorkStore::allocate(400'000, t.sink);
  // At 8 bytes a real, a 32,000-byte record holds 4000 words. So 4001 words make one full record
  // and one of 8 bytes, and 12000 words make three full records.
  for (const std::int64_t words : {4000, 4001, 12000}) {
    SCOPED_TRACE(words);
    auto file = SequentialFile::scratch();
    auto values = store.reals(1, words);
    for (std::int64_t k = 0; k < words; ++k) values[static_cast<std::size_t>(k)] = static_cast<double>(k) + 0.5;
    store.write_store_blocks(1, words, 1, file, 32'000);
    file.rewind();
    std::vector<std::byte> record;
    std::vector<std::size_t> sizes;
    while (file.read(record) == ReadStatus::ok) sizes.push_back(record.size());
    std::vector<std::size_t> expected(static_cast<std::size_t>(words / 4000), 32'000);
    if (words % 4000) expected.push_back(static_cast<std::size_t>(words % 4000) * 8);
    EXPECT_EQ(sizes, expected);

    // Zeroing the view means read_store_blocks must refill the store for these checks to pass.
    for (auto& v : values) v = 0.0;
    file.rewind();
    store.read_store_blocks(1, words, 1, file, 32'000);
    EXPECT_EQ(values.back(), static_cast<double>(words - 1) + 0.5);
    EXPECT_EQ(values[3999], 3999.5);
  }
}

}  // namespace
}  // namespace zandor::driver
