// The pile segments' plot-file records, read back byte for byte.
#include "zandor/report/pile_segment_records.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <vector>

#include "zandor/common/testing/test_paths.h"
#include "zandor/section/testing/section_reader_testing.h"

namespace zandor::report {
namespace {

TEST(PileSegmentRecords, OneRecordPerSegmentAfterTheCount) {
  const auto path = zandor::test_temp_path("pile_segment_records.PLF");
  section::SectionTables tables;
  struct Seg {
    int ktype;
    double dia, width, depth;
  };
  const Seg segs[] = {{2, 20.31, 18.0, 18.0}, {1, 36.0, 0.0, 0.0}};
  for (int i = 0; i < 2; ++i) {
    section::CurrentSection s;
    if (segs[i].ktype == 2) {
      section::RectangularGeometry r;
      r.width = segs[i].width;
      r.depth = segs[i].depth;
      s.geometry = r;
    } else {
      s.geometry = section::CircularGeometry{};
    }
    s.dia = segs[i].dia;
    section::testing::put_section(tables, i + 1, s);
  }
  section::CurrentSection other;
  other.geometry = section::HPileGeometry{};  // not a segment of this pile
  section::testing::put_section(tables, 3, other);
  {
    SequentialFile plf = SequentialFile::open(path);
    write_pile_segment_records(plf, tables, 2);
    plf.close();
  }
  SequentialFile plf = SequentialFile::open(path);
  std::vector<std::byte> rec;
  ASSERT_EQ(plf.read(rec), ReadStatus::ok);
  EXPECT_EQ(RecordParser(rec).i32(), 1);
  ASSERT_EQ(plf.read(rec), ReadStatus::ok);
  EXPECT_EQ(RecordParser(rec).i32(), 2);
  for (const Seg& s : segs) {
    ASSERT_EQ(plf.read(rec), ReadStatus::ok);
    ASSERT_EQ(rec.size(), 28u);
    RecordParser p(rec);
    EXPECT_EQ(p.i32(), s.ktype);  // the file keeps the input's KTYPE
    EXPECT_EQ(p.f64(), s.dia);
    EXPECT_EQ(p.f64(), s.width);
    EXPECT_EQ(p.f64(), s.depth);
  }
  EXPECT_EQ(plf.read(rec), ReadStatus::end_of_file);
  plf.close();
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace zandor::report
