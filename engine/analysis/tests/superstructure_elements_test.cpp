/*
 * Tests that forming the superstructure element groups writes a plot model, with a header and one
 * group per element kind, and a results file in which each group header comes before its own
 * records. The first test forms a three-member frame and one joint spring, then reads both files
 * back. The second passes no frames and no springs: the plot file still gets empty groups, and the
 * results file gets nothing.
 */
#include "zandor/analysis/superstructure_elements.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "zandor/common/structure_records.h"
#include "zandor/fem/element_records.h"

namespace zandor::analysis {
namespace {

// Numbers a node's equations consecutively from first, so from(12) begins 12, 13, 14.
model::NodeEquations from(int first) {
  model::NodeEquations e{};
  std::iota(e.begin(), e.end(), first);
  return e;
}

// all() hands out these same scratch files, so the test can rewind and read them back after
// forming.
struct Files {
  SequentialFile stf = SequentialFile::scratch();
  SequentialFile stb = SequentialFile::scratch();
  SequentialFile results = SequentialFile::scratch();
  SequentialFile plot = SequentialFile::scratch();
  SuperstructureFiles all() { return {stf, stb, results, plot}; }
};

TEST(ElementGroups, PlotHeaderAndGroupsReadBack) {
  const std::vector<double> x{0, 9, 0, 9}, y{0, 0, 0, 0}, z{0, 0, -11, -11};
  // Joints 1 and 2 take the equations from 12 up, and joints 3 and 4 those from 0.
  const std::vector<model::NodeEquations> eq{from(12), from(18), from(0), from(6)};
  const std::vector<model::FrameMember> members{{1, 3, 2}, {2, 4, 2}, {3, 4, 3}};
  const std::vector<model::PropertySet> sets(4, model::PropertySet{1, 1, 1, 1, 1, 1});
  FrameGroup frames{{x, y, z, eq}, members, sets, {4, 3, 3, 0, 5}, {}, false, 1};

  // One spring on joint 4, 50 in all six directions.
  const std::vector<fem::BridgeSpring> springs{{4, {50, 50, 50, 50, 50, 50}}};
  DiagnosticSink sink;

  Files f;
  std::vector<int> low(24);
  std::iota(low.begin(), low.end(), 0);
  int caps_formed = 0;
  write_plot_model_header(f.plot, "bent.in");
  // The callback counts cap formations, and it stays at zero here.
  const auto groups = form_element_groups(frames, 0, [&] { ++caps_formed; }, SpringGroup{springs, 7}, eq, 1,
                                          f.all(), low, sink);
  EXPECT_EQ(groups.frames.formed, 3);
  EXPECT_EQ(groups.springs, 1);
  EXPECT_EQ(groups.element_types, 4);
  EXPECT_EQ(caps_formed, 0);

  f.plot.rewind();
  const auto plot = read_plot_structure(f.plot);
  ASSERT_TRUE(plot);
  EXPECT_EQ(plot->name, "bent.in");
  // The groups are the frames, one empty group and the spring group.
  ASSERT_EQ(plot->groups.size(), 3u);
  EXPECT_EQ(plot->groups[0].elements.size(), 3u);
  EXPECT_EQ(plot->groups[0].elements[2], (PlotElement{3, {3, 4, 0, 3, 0}}));
  EXPECT_TRUE(plot->groups[1].elements.empty());
  EXPECT_EQ(plot->groups[2].elements, (std::vector<PlotElement>{{1, {4}}}));

  // FOR: each header announces exactly the records that follow it.
  f.results.rewind();
  std::vector<std::byte> data;
  ASSERT_EQ(f.results.read(data), ReadStatus::ok);
  auto h = fem::parse_group_header(data);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->kind, ElementKind::frame);
  EXPECT_EQ(h->count, 3);
  EXPECT_EQ(h->third, 4);
  for (int k = 0; k < h->count; ++k) {
    ASSERT_EQ(f.results.read(data), ReadStatus::ok);
    EXPECT_TRUE(fem::parse_frame_result(data));
  }
  ASSERT_EQ(f.results.read(data), ReadStatus::ok);
  h = fem::parse_group_header(data);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->kind, ElementKind::spring);
  EXPECT_EQ(h->count, 1);
  // The third field carries the 7 given with the SpringGroup.
  EXPECT_EQ(h->third, 7);
  ASSERT_EQ(f.results.read(data), ReadStatus::ok);
  EXPECT_EQ(fem::parse_spring_result(data)->node, 4);
  // End of file right after the one spring record shows that no further group was written.
  EXPECT_EQ(f.results.read(data), ReadStatus::end_of_file);
}

TEST(ElementGroups, NothingAboveThePilesWritesEmptyGroups) {
  Files f;
  DiagnosticSink sink;
  write_plot_model_header(f.plot, "x");
  const auto groups = form_element_groups(std::nullopt, 0, {}, std::nullopt, {}, 1, f.all(), {}, sink);
  EXPECT_EQ(groups.elements(), 0);
  EXPECT_EQ(groups.element_types, 3);
  f.plot.rewind();
  const auto plot = read_plot_structure(f.plot);
  ASSERT_TRUE(plot);
  for (const auto& g : plot->groups) EXPECT_TRUE(g.elements.empty());
  f.results.rewind();
  std::vector<std::byte> data;
  // The results file has no group headers at all, even though the plot file has its empty groups.
  EXPECT_EQ(f.results.read(data), ReadStatus::end_of_file);
}

}  // namespace
}  // namespace zandor::analysis
