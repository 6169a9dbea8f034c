// The PIL header records written and read back field by field.
#include "zandor/report/pile_file.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "zandor/common/record_file.h"
#include "zandor/common/run_files.h"
#include "zandor/common/testing/test_paths.h"
#include "zandor/common/unit_table.h"

namespace zandor::report {
namespace {

// Reads every record of a PIL file back.
std::vector<std::vector<std::byte>> read_records(const std::filesystem::path& path) {
  // Opening the same path here and in the write step below shows SequentialFile::open serves both
  // writing and reading back.
  SequentialFile f = SequentialFile::open(path);
  std::vector<std::vector<std::byte>> records;
  std::vector<std::byte> rec;
  while (f.read(rec) == ReadStatus::ok) records.push_back(rec);
  return records;
}

std::vector<std::int32_t> ints(const std::vector<std::byte>& rec) {
  RecordParser p(rec);
  std::vector<std::int32_t> v;
  while (p.remaining() >= 4) v.push_back(p.i32());
  return v;
}

std::vector<float> reals(const std::vector<std::byte>& rec) {
  RecordParser p(rec);
  std::vector<float> v;
  while (p.remaining() >= 4) v.push_back(p.f32());
  return v;
}

TEST(WritePileFile, HeaderRecordsReadBack) {
  const auto dir = zandor::test_temp_path("zandor_pile_geometry_test");
  std::filesystem::create_directories(dir);
  const auto path = dir / "GROUP.PIL";

  // 3 x 2 group, position (2, 1) empty, 5 piles of 6 nodes; pile 2 battered.
  const std::vector<int> missing = {2, 1};
  const std::vector<double> sx = {10.0, 12.0}, sy = {8.0};
  // Fifteen entries are three values for each of the five piles; index 1 lands first in pile 2's
  // record below, so the table runs with the pile index fastest.
  std::vector<double> table(15, 0.0);
  table[1] = 5.0;                     // X batter of pile 2
  const std::vector<int> segs = {1, 1, 2, 2, 3};
  {
    SequentialFile f = SequentialFile::open(path);
    PilHeader h;
    h.npx = 3;
    h.npy = 2;
    h.missing = missing;
    h.nmiss = 1;
    h.load_cases = 4;
    h.batter_table = table;
    h.piles = 5;
    h.sx = sx;
    h.sy = sy;
    h.kfix = 0;
    h.nodes_per_pile = 6;
    h.element_segments = segs;
    h.free_length_subelements = 5;
    h.pile_length = 400.0;
    h.free_height = 24.5;
    write_pile_file(f, h);
    // Closing before read_records reopens the path makes the reader see every record.
    f.close();
  }
  const auto recs = read_records(path);
  // Two header records, the missing-position record (nmiss is 1), two spacing records, one segment
  // record per pile, two single records, then a length record and a batter record per pile: 22 in
  // all.
  ASSERT_EQ(recs.size(), 2u + 1u + 2u + 5u + 1u + 1u + 5u + 5u);
  std::size_t r = 0;
  // The first value is piles times nodes, 5 x 6 = 30, followed by the load-case count.
  EXPECT_EQ(ints(recs[r++]), (std::vector<std::int32_t>{30, 4}));  // 5 piles x 6 nodes
  EXPECT_EQ(ints(recs[r++]), (std::vector<std::int32_t>{3, 2, 1, 5, 0, 6}));
  EXPECT_EQ(ints(recs[r++]), (std::vector<std::int32_t>{2, 1}));
  EXPECT_EQ(reals(recs[r++]), (std::vector<float>{10.0f, 12.0f}));
  EXPECT_EQ(reals(recs[r++]), (std::vector<float>{8.0f}));
  for (int p = 0; p < 5; ++p) EXPECT_EQ(ints(recs[r++]), (std::vector<std::int32_t>{1, 1, 2, 2, 3}));
  EXPECT_EQ(ints(recs[r++]), (std::vector<std::int32_t>{1, 1, 1, 1, 1}));
  EXPECT_EQ(ints(recs[r++]), (std::vector<std::int32_t>{5}));
  for (int p = 0; p < 5; ++p) EXPECT_EQ(reals(recs[r++]), (std::vector<float>{400.0f, 24.5f}));
  for (int p = 0; p < 5; ++p)
    EXPECT_EQ(reals(recs[r++]), (std::vector<float>{p == 1 ? 5.0f : 0.0f, 0.0f, 0.0f})) << p;

  // A 1 x 1 group, through the job's PIL file: both spacing records are empty.
  std::filesystem::remove(path);
  {
    UnitTable units;
    RunFileNames names;
    names.input_directory = dir;
    names.base_name = "GROUP";
    const std::vector<double> one(3, 0.0);
    const std::vector<int> seg1 = {1, 1};
    PilHeader h;
    h.load_cases = 1;
    h.batter_table = one;
    h.piles = 1;
    h.nodes_per_pile = 3;
    h.element_segments = seg1;
    write_pile_file(units, names, UnitNumbers{}.pile_file, h);
    units.close_all();
  }
  const auto one = read_records(path);
  // There is no missing-position record here, since nmiss is not set and reads back as 0; that
  // leaves 9 records.
  ASSERT_EQ(one.size(), 2u + 2u + 1u + 1u + 1u + 1u + 1u);
  EXPECT_EQ(ints(one[0]), (std::vector<std::int32_t>{3, 1}));
  // The fields left unset print 1, 1, 0 and 1 in these places, as PilHeader gives them.
  EXPECT_EQ(ints(one[1]), (std::vector<std::int32_t>{1, 1, 0, 1, 1, 3}));
  EXPECT_TRUE(one[2].empty());
  EXPECT_TRUE(one[3].empty());
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zandor::report
