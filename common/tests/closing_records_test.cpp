/*
 * Tests the closing-record file. A written record reads back field for field. The middle record is
 * skipped whatever its length, as long as the count before it and the mark after it are 4-byte
 * integers. Reading a missing file returns nothing and creates no file.
 */
#include "zandor/common/closing_records.h"

#include <gtest/gtest.h>

#include "test_files.h"
#include "zandor/common/record_file.h"

namespace zandor {
namespace {

using testing::TempDir;

TEST(ClosingRecords, WrittenRecordReadsBack) {
  TempDir dir;
  // Seven load cases and no unconverged case. The format reads back as 1, so kCurrentResultFormat
  // is expected to be 1.
  write_closing_file(dir / "m.NCV", {7, 0, kCurrentResultFormat});
  const auto r = read_closing_file(dir / "m.NCV");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->load_cases, 7);
  EXPECT_EQ(r->unconverged_case, 0);
  EXPECT_EQ(r->format, 1);
}

// The second record is a note only: whatever its length, the count and the
// mark around it are read; a missing or malformed count or mark is no record.
TEST(ClosingRecords, SecondRecordIsPassedOverWhateverItsLength) {
  struct Case {
    const char* what;
    std::vector<RecordBuilder> records;
    bool readable;
    int cases;
  };
  const std::vector<Case> cases{
      {"4-byte real", {RecordBuilder().i32(3), RecordBuilder().f32(0.0F), RecordBuilder().i32(1)}, true, 3},
      {"empty", {RecordBuilder().i32(3), RecordBuilder(), RecordBuilder().i32(1)}, true, 3},
      {"no mark", {RecordBuilder().i32(3), RecordBuilder().f64(0.0)}, false, 0},
      {"count of 8 bytes", {RecordBuilder().f64(3.0), RecordBuilder().f64(0.0), RecordBuilder().i32(1)}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    {
      // Records are written raw so each case can give the middle record any length or leave
      // records out. The file is closed before it is read.
      auto f = SequentialFile::open(dir / "m.NCV");
      for (const auto& r : c.records) f.write(r);
      f.close();
    }
    const auto r = read_closing_file(dir / "m.NCV");
    ASSERT_EQ(r.has_value(), c.readable);
    if (r) {
      EXPECT_EQ(r->load_cases, c.cases);
      EXPECT_EQ(r->format, 1);
    }
  }
}

TEST(ClosingRecords, MissingFileIsAbsentAndNotCreated) {
  TempDir dir;
  EXPECT_FALSE(read_closing_file(dir / "m.NCV"));
  EXPECT_FALSE(std::filesystem::exists(dir / "m.NCV"));
}

}  // namespace
}  // namespace zandor
