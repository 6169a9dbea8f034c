#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "zandor/common/load_case_records.h"
#include "zandor/common/testing/test_paths.h"

namespace zandor {
namespace {

std::vector<unsigned char> file_bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Two load cases of every sequential kind written and read back value for
// value, the cases following one another as the engine appends them.
TEST(LoadCaseRecords, EveryKindReadsBackWhatWasWritten) {
  SequentialFile pil = SequentialFile::scratch();
  SequentialFile axl = SequentialFile::scratch();
  SequentialFile soi = SequentialFile::scratch();
  const std::vector<double> u1 = {1.5, -2.0, 3.25e-7, 0.0, -0.0, 1e300, 7, 8, 9, 10, 11, 12};
  const std::vector<double> u2 = {-1, -2, -3, -4, -5, -6, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6};
  write_pile_case(pil, u1);
  write_pile_case(pil, u2);
  write_axl_header(axl, {0, 3});
  const AxlMomGroup g1{AxlMomKind::pile_elements, {-12.5, 0.0, 4.0}};
  const AxlMomGroup g2{AxlMomKind::pier_frames, {}};
  write_axl_mom_group(axl, g1);
  write_axl_mom_group(axl, g2);
  const std::vector<double> s1 = {0, 0, 0, 0, 1, 2, 3, 4};
  write_soil_record(soi, s1);
  for (auto* f : {&pil, &axl, &soi}) f->rewind();

  for (const auto* u : {&u1, &u2}) {
    const auto nodes = read_node_values(pil, 2, "PIL");
    ASSERT_TRUE(nodes);
    for (std::size_t i = 0; i < 12; ++i) EXPECT_EQ((*nodes)[i / 6][i % 6], (*u)[i]);
  }
  EXPECT_FALSE(read_node_values(pil, 2, "PIL"));

  const auto h = read_axl_header(axl);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->first, 0);
  EXPECT_EQ(h->frame_values, 3);
  for (const auto* g : {&g1, &g2}) {
    const auto back = read_axl_mom_group(axl, "AXL");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->kind, g->kind);
    EXPECT_EQ(back->values, g->values);
  }
  EXPECT_FALSE(read_axl_mom_group(axl, "AXL"));

  EXPECT_EQ(read_soil_record(soi, 8), s1);
  EXPECT_FALSE(read_soil_record(soi, 8));
}

// A file that ends inside a case, or a record of the wrong size, is an error
// that names its file; only the clean end of the file is "no more cases".
TEST(LoadCaseRecords, ShortOrWrongRecordsNameTheirFile) {
  SequentialFile f = SequentialFile::scratch();
  write_pile_case(f, std::vector<double>(6, 1.0));  // one node of a two-node case
  f.rewind();
  try {
    read_node_values(f, 2, "PIL");
    FAIL() << "a case cut after its first node read as complete";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("PIL"), std::string::npos);
  }

  SequentialFile g = SequentialFile::scratch();
  write_axl_mom_group_header(g, AxlMomKind::pile_elements, 3);
  write_axl_mom_value(g, 1.0);
  g.rewind();
  EXPECT_THROW(read_axl_mom_group(g, "MOM"), FileError);

  SequentialFile s = SequentialFile::scratch();
  write_soil_record(s, std::vector<double>(6, 0.0));
  s.rewind();
  EXPECT_THROW(read_soil_record(s, 8), FileError);
}

// VMD: record (c - 1) Ntot + k, 60 bytes of fifteen floats, no framing; a
// case written out of order (or again) lands where the reader looks for it.
TEST(LoadCaseRecords, VmdRecordsSitAtTheirCaseAndItem) {
  const auto path = test_temp_path("vmd_records.VMD");
  std::filesystem::remove(path);
  const int items = 5;  // 3 pile elements + 2 pier members
  EXPECT_EQ(vmd_record_number(1, items, 1), 1);
  EXPECT_EQ(vmd_record_number(2, items, 3), 8);
  EXPECT_EQ(vmd_record_number(3, items, 5), 15);
  {
    DirectFile vmd = DirectFile::open(path, vmd_record_length);
    for (int c : {2, 1}) {
      for (int k = 1; k <= items; ++k) {
        VmdRecord r{};
        for (std::size_t i = 0; i < 15; ++i) r[i] = static_cast<float>(100 * c + 10 * k) + static_cast<float>(i);
        write_vmd_record(vmd, vmd_record_number(c, items, k), r);
      }
    }
  }
  const auto bytes = file_bytes(path);
  ASSERT_EQ(bytes.size(), 2u * items * 60u);
  // Record 8 (case 2, item 3) starts at byte 420 with 230.0f, little-endian.
  const float v = 230.0F;
  unsigned char expect[4];
  std::memcpy(expect, &v, 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(bytes[420 + static_cast<std::size_t>(i)], expect[i]);

  DirectFile vmd = DirectFile::open(path, vmd_record_length);
  const auto r = read_vmd_record(vmd, vmd_record_number(2, items, 3));
  ASSERT_TRUE(r);
  EXPECT_EQ((*r)[0], 230.0F);
  EXPECT_EQ((*r)[14], 244.0F);
  EXPECT_FALSE(read_vmd_record(vmd, vmd_record_number(3, items, 1)));
  vmd.close();
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace zandor
