/*
 * Tests the contour-curve file: a header of counts, section kinds and table size, followed by one
 * block per section. The file is written with write_sli_header and write_contour_curves and read
 * back with read_contour_curves. A damaged header gives no result at all. When sections run short
 * or break the header's limits, the result is marked incomplete and the sections read whole are
 * kept. The number of sections comes from the pile, pier and partial-fixity counts, and a header
 * announcing more than kSliMaxSections is refused.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "zandor/common/contour_records.h"

namespace zandor {
namespace {

// Builds a section whose values differ by seed and row, so sections can be told apart after
// reading. Row k starts at -1e6 times k, and every row has 13 values, matching the 13 columns the
// headers here declare.
SliSection section(int rows, float seed) {
  SliSection s;
  s.max_tension = 170.64F * seed;
  s.x3_compression = 0.25F * seed;
  s.x2_compression = -1.5F;
  s.x3_tension = 3.5F;
  s.x2_tension = -0.0F;
  for (int k = 0; k < rows; ++k) {
    std::vector<float> r(13);
    for (int c = 0; c < 13; ++c) r[static_cast<std::size_t>(c)] = seed * (c - 4.5F) * (k + 1) * 1.0E-3F;
    r[0] = -1.0E6F * static_cast<float>(k);
    r[12] = 1.17549435e-38F;  // the smallest normal float survives
    s.rows.push_back(r);
  }
  return s;
}

void expect_equal(const SliSection& a, const SliSection& b) {
  EXPECT_EQ(a.max_tension, b.max_tension);
  EXPECT_EQ(a.x3_compression, b.x3_compression);
  EXPECT_EQ(a.x2_compression, b.x2_compression);
  EXPECT_EQ(a.x3_tension, b.x3_tension);
  EXPECT_EQ(a.x2_tension, b.x2_tension);
  EXPECT_EQ(a.rows, b.rows);
}

// Header, a section with rows, one without and the partial-fixity section,
// read back value for value; each record as long as its values.
TEST(ContourRecords, RoundTripValueForValue) {
  SequentialFile f = SequentialFile::scratch();
  // Two pile sections, one pier section and the partial-fixity flag give 2 + 1 + 1 = 4 sections.
  // There is one kind per section, and each section has at most 30 rows of 13 columns.
  SliHeader h{2, 1, 1, {1, 2, 3, 1}, 30, 13};
  const std::vector<SliSection> written{section(3, 1.0F), section(0, 2.0F), section(30, -3.0F),
                                        section(1, 4.0F)};
  write_sli_header(f, h);
  for (const auto& s : written) write_contour_curves(f, s);
  const auto got = read_contour_curves(f);
  ASSERT_TRUE(got.has_value());
  EXPECT_TRUE(got->complete);
  EXPECT_EQ(got->header.pile_sections, 2);
  EXPECT_EQ(got->header.pier_sections, 1);
  EXPECT_EQ(got->header.partial_fixity, 1);
  EXPECT_EQ(got->header.kinds, h.kinds);
  EXPECT_EQ(got->header.rows, 30);
  EXPECT_EQ(got->header.columns, 13);
  ASSERT_EQ(got->sections.size(), written.size());
  for (std::size_t i = 0; i < written.size(); ++i) {
    SCOPED_TRACE(i);
    expect_equal(got->sections[i], written[i]);
  }

  f.rewind();
  std::vector<std::byte> r;
  std::vector<std::size_t> sizes;
  while (f.read(r) == ReadStatus::ok) sizes.push_back(r.size());
  // Record lengths in bytes: 12 for the three counts, 16 for the four kinds, and 8 for rows and
  // columns. Each section then takes 4 for a count, 20 for its five floats and 52 for each
  // 13-float row. So the three-row first section gives three 52s, and the empty second section
  // adds only 4 and 20.
  const std::vector<std::size_t> first{12, 16, 8, 4, 20, 52, 52, 52, 4, 20};
  ASSERT_GE(sizes.size(), first.size());
  EXPECT_EQ(std::vector<std::size_t>(sizes.begin(), sizes.begin() + 10), first);
}

// Up to 100 sections are read; a header announcing more is refused.
TEST(ContourRecords, HundredSections) {
  for (int piles : {99, 100}) {
    SCOPED_TRACE(piles);
    SequentialFile f = SequentialFile::scratch();
    // piles + 1 sections follow: the pile sections plus the partial-fixity one, with one kind
    // each. For 99 piles that makes 100 sections; for 100 piles it makes 101, one past the limit.
    SliHeader h{piles, 0, 1, std::vector<int>(static_cast<std::size_t>(piles + 1), 2), 30, 13};
    // Written by hand past the writer's own limit.
    RecordBuilder counts;
    counts.i32(piles).i32(0).i32(1);
    f.write(counts);
    RecordBuilder kinds;
    for (int k : h.kinds) kinds.i32(k);
    f.write(kinds);
    RecordBuilder sizes;
    sizes.i32(30).i32(13);
    f.write(sizes);
    for (int s = 0; s <= piles; ++s) write_contour_curves(f, section(2, static_cast<float>(s)));
    const auto got = read_contour_curves(f);
    if (piles + 1 > kSliMaxSections) {
      EXPECT_FALSE(got.has_value());
    } else {
      ASSERT_TRUE(got.has_value());
      EXPECT_EQ(got->sections.size(), 100U);
      expect_equal(got->sections[99], section(2, 99.0F));
    }
  }
}

// What a header says about the number of sections, and damaged files.
TEST(ContourRecords, HeaderRulesAndDamage) {
  // Pile, pier and partial-fixity counts add up, 2 + 3 + 1 = 6, except that the flag adds nothing
  // when there is no pile section.
  EXPECT_EQ(sli_section_count(2, 3, 1), 6);
  EXPECT_EQ(sli_section_count(0, 3, 1), 3);  // no pile section: no partial-fixity section
  EXPECT_EQ(sli_section_count(2, 3, 0), 5);

  {  // A flag without pile sections counts as 0.
    SequentialFile f = SequentialFile::scratch();
    write_sli_header(f, {0, 1, 1, {2}, 30, 13});
    write_contour_curves(f, section(1, 1.0F));
    const auto got = read_contour_curves(f);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->header.partial_fixity, 0);
    EXPECT_EQ(got->sections.size(), 1U);
  }
  {  // Missing sections: the complete ones are kept.
    SequentialFile f = SequentialFile::scratch();
    write_sli_header(f, {1, 1, 0, {1, 2}, 30, 13});
    write_contour_curves(f, section(2, 1.0F));
    // The header promises two sections. After the first, a lone count record starts a second that
    // never arrives, so the read ends mid-section.
    RecordBuilder count;
    count.i32(5);
    f.write(count);
    const auto got = read_contour_curves(f);
    ASSERT_TRUE(got.has_value());
    EXPECT_FALSE(got->complete);
    EXPECT_EQ(got->sections.size(), 1U);
  }
  {  // More rows than the header allows.
    SequentialFile f = SequentialFile::scratch();
    write_sli_header(f, {1, 0, 0, {1}, 2, 13});
    write_contour_curves(f, section(3, 1.0F));
    const auto got = read_contour_curves(f);
    ASSERT_TRUE(got.has_value());
    EXPECT_FALSE(got->complete);
  }
  struct Bad {
    const char* what;
    std::vector<std::vector<std::int32_t>> records;
  };
  // Each case must be refused outright: no header, a count record cut short, fewer kinds than
  // sections, a negative count, counts at the int maximum, and 14 columns.
  const Bad bad[] = {{"empty file", {}},
                     {"counts only", {{1, 0, 0}}},
                     {"short counts", {{1, 0}}},
                     {"short kinds", {{2, 0, 0}, {1}, {30, 13}}},
                     {"negative count", {{-1, 0, 0}, {}, {30, 13}}},
                     {"huge counts", {{2147483647, 2147483647, 1}, {}, {30, 13}}},
                     {"too many columns", {{1, 0, 0}, {1}, {30, 14}}}};
  for (const auto& b : bad) {
    SCOPED_TRACE(b.what);
    SequentialFile f = SequentialFile::scratch();
    for (const auto& rec : b.records) {
      RecordBuilder r;
      for (auto v : rec) r.i32(v);
      f.write(r);
    }
    EXPECT_FALSE(read_contour_curves(f).has_value());
  }
}

}  // namespace
}  // namespace zandor
