/*
 * Round-trips plot-structure records through a scratch SequentialFile: the write_plot_* helpers
 * append a model header, group headers and element records, the file is rewound, and
 * read_plot_structure or read_plot_element_group parses them back. Two tests read raw records with
 * RecordParser to pin the on-file layout of group headers and element records as 32-bit words. The
 * other tests feed damaged sequences and expect the readers to return an empty result.
 */
#include "zandor/common/structure_records.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace zandor {
namespace {

// Groups come back in file order: frame, cap shell, then spring. A header that announces zero
// elements still yields a group, with an empty element list, rather than being skipped.
TEST(StructureRecords, HeaderAndThreeGroupsReadBack) {
  auto f = SequentialFile::scratch();
  write_plot_model_header(f, "pier.in");
  write_plot_group_header(f, ElementKind::frame, 2);
  write_plot_element(f, {1, {3, 4, 0, 2, 0}});
  write_plot_element(f, {2, {4, 5, 0, 1, 2}});
  write_plot_group_header(f, ElementKind::cap_shell, 0);
  write_plot_group_header(f, ElementKind::spring, 1);
  write_plot_element(f, {1, {7}});
  f.rewind();
  const auto s = read_plot_structure(f);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->name, "pier.in");
  ASSERT_EQ(s->groups.size(), 3u);
  EXPECT_EQ(s->groups[0].elements, (std::vector<PlotElement>{{1, {3, 4, 0, 2, 0}}, {2, {4, 5, 0, 1, 2}}}));
  EXPECT_TRUE(s->groups[1].elements.empty());
  EXPECT_EQ(s->groups[2].elements, (std::vector<PlotElement>{{1, {7}}}));
}

// The codes the post-processor and older plot files know the groups by.
TEST(StructureRecords, GroupHeaderCarriesTheKindsCode) {
  struct Case {
    ElementKind kind;
    int code;
  };
  const Case cases[] = {{ElementKind::frame, 3}, {ElementKind::cap_shell, 4}, {ElementKind::spring, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    auto f = SequentialFile::scratch();
    write_plot_group_header(f, c.kind, 2);
    f.rewind();
    std::vector<std::byte> data;
    ASSERT_EQ(f.read(data), ReadStatus::ok);
    // A group header is two 32-bit words, 8 bytes: the kind's code, then the element count (2
    // here).
    ASSERT_EQ(data.size(), 8u);
    RecordParser p(data);
    EXPECT_EQ(p.i32(), c.code);
    EXPECT_EQ(p.i32(), 2);
  }
}

// Each kind's element record as laid out on file: number, n, then the n
// values in the order the post-processor reads them.
TEST(StructureRecords, ElementRecordsOfEachKind) {
  struct Case {
    const char* what;
    PlotElement element;
    std::vector<int> words;
  };
  // The -1 at index 5 stands for a grid position without a node; the expected words show it
  // written as 0, while the count stays 9.
  const std::array<int, 9> cell{11, 12, 13, 21, 22, -1, 31, 32, 33};
  const Case cases[] = {
      {"frame", plot_frame_element(4, 7, 10, 0, 1, 2), {4, 5, 7, 10, 0, 1, 2}},
      {"cap shell, a grid position without node", plot_cap_shell_element(2, cell),
       {2, 9, 11, 12, 13, 21, 22, 0, 31, 32, 33}},
      {"spring", plot_spring_element(1, 12), {1, 1, 12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto f = SequentialFile::scratch();
    write_plot_element(f, c.element);
    f.rewind();
    std::vector<std::byte> data;
    ASSERT_EQ(f.read(data), ReadStatus::ok);
    // Each word is 4 bytes, so the frame record is 7 words (28 bytes) and the spring record is 3
    // words (12 bytes).
    ASSERT_EQ(data.size(), 4 * c.words.size());
    RecordParser p(data);
    for (int w : c.words) EXPECT_EQ(p.i32(), w);
  }
}

TEST(StructureRecords, GroupOutOfPlaceOrShortIsRejected) {
  {
    auto f = SequentialFile::scratch();
    write_plot_model_header(f, "x");
    // A cap_shell group straight after the model header, where a readable file has its frame
    // group, makes the whole read fail.
    write_plot_group_header(f, ElementKind::cap_shell, 0);
    f.rewind();
    EXPECT_FALSE(read_plot_structure(f));
  }
  {
    // The header announces more elements than follow.
    auto f = SequentialFile::scratch();
    write_plot_model_header(f, "x");
    write_plot_group_header(f, ElementKind::frame, 2);
    write_plot_element(f, {1, {3, 4, 0, 2, 0}});
    f.rewind();
    EXPECT_FALSE(read_plot_structure(f));
  }
}

TEST(StructureRecords, ElementRecordLengthMustMatchItsCount) {
  // An element record of 4 (2 + n) bytes only: a record that says n = 2 but
  // carries three values, or one value, is damaged.
  for (int carried : {1, 3}) {
    SCOPED_TRACE(carried);
    auto f = SequentialFile::scratch();
    write_plot_group_header(f, ElementKind::spring, 1);
    RecordBuilder r;
    // The words are number 1, count n = 2, then `carried` values, so the record is 12 or 20 bytes
    // against the 16 bytes that n = 2 requires.
    r.i32(1).i32(2);
    for (int k = 0; k < carried; ++k) r.i32(5);
    f.write(r);
    f.rewind();
    EXPECT_FALSE(read_plot_element_group(f));
  }
  auto f = SequentialFile::scratch();
  write_plot_group_header(f, ElementKind::extended, 1);
  // An extended group's element with 20 values reads back whole: 4 × 22 = 88 bytes, holding number
  // 4, count 20 and the values.
  write_plot_element(f, {4, std::vector<int>(20, 9)});
  f.rewind();
  const auto g = read_plot_element_group(f);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->kind, ElementKind::extended);
  EXPECT_EQ(g->elements[0].values.size(), 20u);
}

}  // namespace
}  // namespace zandor
