// The pile segments' plot-file records, read back byte for byte.
#include "zandor/report/pile_segment_records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <filesystem>
#include <vector>

#include "zandor/common/testing/test_paths.h"
#include "zandor/section/testing/input_testing.h"
#include "zandor/section/testing/section_reader_testing.h"

namespace zandor::report {
namespace {

// Two segments go in slots 1 and 2: a rectangle with ktype 2 and a circle with ktype 1. The file
// should then hold a record with 1, a record with the segment count 2, and one record per segment
// in slot order.
TEST(PileSegmentRecords, OneRecordPerSegmentAfterTheCount) {
  const auto path = zandor::test_temp_path("pile_segment_records.PLF");
  section::SectionTables tables;
  struct Seg {
    int ktype;
    double dia, width, depth;
  };
  // The dia values are set on each section directly, so each record should give them back exactly
  // as set.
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
  // Slot 3 lies past the count of 2 passed to the writer, so the end_of_file check below shows it
  // is never written.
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
    // 28 bytes is one 4-byte integer followed by three 8-byte doubles, parsed below in that order.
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

// A circular segment's record has no width and depth, whatever rectangle was
// read before it.
TEST(PileSegmentRecords, ACircleAfterARectangleHasNoWidthOrDepth) {
  const auto path = zandor::test_temp_path("pile_segment_records_circle.PLF");
  // The group's lines give two sections: K=2 with W=24 is a 24-inch square, and K=1 with D=36 is a
  // 36-inch circle.
  section::testing::Harness h(section::testing::group(
      {"K=2 L=30 M=1 C=4,3600 S=60,0,0,0,29000,0,0,0 I=5", "W=24 N=2", "NG=1 HPI=0", "0.79 9 9 0 N=4 D=2",
       "K=1 L=30 M=1 C=4,3605 S=60,0,0,0,29000,0,0,0 I=0", "NL=1 D=36 HPI=0 C=0 T=2", "8 0 N=8 C=3"}));
  section::SectionTables tables;
  for (int n = 1; n <= 2; ++n) {
    h.read();
    section::testing::put_section(tables, n, h.s);
  }
  {
    SequentialFile plf = SequentialFile::open(path);
    write_pile_segment_records(plf, tables, 2);
    plf.close();
  }
  SequentialFile plf = SequentialFile::open(path);
  std::vector<std::byte> rec;
  // The first two reads take the two header records, so the third leaves the square's record in
  // rec.
  for (int k = 0; k < 3; ++k) ASSERT_EQ(plf.read(rec), ReadStatus::ok);
  RecordParser square(rec);
  EXPECT_EQ(square.i32(), 2);
  // The 24 by 24 square has area 576, so the equivalent diameter is 2*sqrt(576/pi), about 27.08.
  EXPECT_NEAR(square.f64(), 2.0 * std::sqrt(576.0 / section::kPi), 1e-12);  // the circle of the same area
  EXPECT_EQ(square.f64(), 24.0);
  EXPECT_EQ(square.f64(), 24.0);
  ASSERT_EQ(plf.read(rec), ReadStatus::ok);
  RecordParser circle(rec);
  EXPECT_EQ(circle.i32(), 1);
  EXPECT_EQ(circle.f64(), 36.0);
  // These stay 0.0 even though the harness read the 24-inch square just before this circle.
  EXPECT_EQ(circle.f64(), 0.0);
  EXPECT_EQ(circle.f64(), 0.0);
  plf.close();
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace zandor::report
