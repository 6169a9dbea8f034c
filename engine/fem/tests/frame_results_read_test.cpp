#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>
#include <string>

#include "zandor/common/diagnostics.h"
#include "zandor/common/run_stop.h"
#include "zandor/common/testing/test_paths.h"
#include "zandor/fem/element_records.h"

namespace zandor::fem {
namespace {

FrameResultRecord member(int number) {
  FrameResultRecord fr;
  fr.number = number;
  fr.node_i = number;
  fr.node_j = number + 1;
  fr.property = 2;
  std::iota(fr.lm.begin(), fr.lm.end(), 0);
  fr.length = 144.0;
  std::iota(fr.s8.begin(), fr.s8.end(), 1.0);
  fr.q.assign(24, 0.5);  // two load conditions
  fr.material_option = 1;
  return fr;
}

// The FOR file of a pier with three members, cut in the middle of the third
// record (and, second, right after the second): the reading of the load case
// stops the run naming the file, the case and the member, instead of going on
// with two members as if the group ended there.
TEST(FrameResultsRead, ATruncatedFileStopsTheRunNamingFileAndCase) {
  const auto path = test_temp_path("truncated.FOR");
  for (const bool mid_record : {true, false}) {
    SCOPED_TRACE(mid_record ? "cut inside a record" : "cut between records");
    std::filesystem::remove(path);
    std::uintmax_t after_two = 0;
    {
      SequentialFile f = SequentialFile::open(path);
      f.write(build_frame_result(member(1)));
      f.write(build_frame_result(member(2)));
      f.close();
      after_two = std::filesystem::file_size(path) - 1;  // without the trailer
      f = SequentialFile::open(path);
      f.write(build_frame_result(member(1)));
      f.write(build_frame_result(member(2)));
      f.write(build_frame_result(member(3)));
    }
    std::filesystem::resize_file(path, mid_record ? after_two + 300 : after_two);

    SequentialFile f = SequentialFile::open(path);
    DiagnosticSink sink;
    try {
      read_frame_results(f, 3, 2, sink);
      FAIL() << "a truncated FOR file read as complete";
    } catch (const RunStop& stop) {
      EXPECT_EQ(stop.status(), 1);
    }
    std::string all;
    for (const auto& l : sink.lines(Severity::stop)) all += l + "\n";
    EXPECT_NE(all.find("FOR"), std::string::npos) << all;
    EXPECT_NE(all.find("load case    2"), std::string::npos) << all;
    EXPECT_NE(all.find("member     3 of     3"), std::string::npos) << all;
  }
  std::filesystem::remove(path);

  // The whole group reads back as written.
  SequentialFile whole = SequentialFile::scratch();
  for (int k = 1; k <= 3; ++k) whole.write(build_frame_result(member(k)));
  whole.rewind();
  DiagnosticSink sink;
  const auto members = read_frame_results(whole, 3, 1, sink);
  ASSERT_EQ(members.size(), 3u);
  EXPECT_EQ(members[2].number, 3);
  EXPECT_EQ(members[2].q, member(3).q);
  EXPECT_FALSE(sink.stopped());
}

}  // namespace
}  // namespace zandor::fem
