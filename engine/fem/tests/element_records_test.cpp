/*
 * Tests that element records written to a scratch sequential file are read back unchanged, and
 * that each parser refuses a record that is too short or malformed. They also check that writing a
 * stiffness record can lower a skyline profile vector. Finally, form_stiffness is tested: it reads
 * the records from two files into a skyline matrix and load vector, and on broken input it throws
 * RunStop after writing stop lines that name the file. The profile must be lowered by the writes
 * before the SkylineStorage is built from it.
 */
#include "zandor/fem/element_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "zandor/common/diagnostics.h"
#include "zandor/common/run_stop.h"
#include "zandor/fem/form_stiffness.h"
#include "zandor/fem/skyline.h"

namespace zandor::fem {
namespace {

// Reads the next record into a fresh buffer; a status other than ok marks the test failed but
// still returns what was read.
std::vector<std::byte> read_one(SequentialFile& f) {
  std::vector<std::byte> d;
  EXPECT_EQ(f.read(d), ReadStatus::ok);
  return d;
}

// FOR's group header on file: the kind's code, the count, the third value.
// Only the kinds the engine writes there come back.
TEST(ElementRecords, GroupHeaderCarriesTheKindsCode) {
  struct Case {
    int code;
    bool read;
  };
  // Only codes 3, 4 and 8 must give a header; every other code must come back empty.
  const Case cases[] = {{3, true}, {4, true}, {8, true}, {0, false}, {1, false}, {2, false},
                        {5, false}, {6, false}, {7, false}, {9, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    RecordBuilder raw;
    // A header is three 32-bit integers: here the kind's code, a count of 5 and a third value of
    // 2.
    raw.i32(c.code).i32(5).i32(2);
    const auto h = parse_group_header(raw.data());
    ASSERT_EQ(h.has_value(), c.read);
    if (!h) continue;
    EXPECT_EQ(element_kind_code(h->kind), c.code);
    EXPECT_EQ(h->count, 5);
    EXPECT_EQ(h->third, 2);
    const RecordBuilder back = build_group_header(*h);
    // Rebuilding from the parsed header must give the same bytes, so parsing loses nothing.
    EXPECT_TRUE(std::ranges::equal(back.data(), raw.data()));
  }
  // A spring group header must carry code 8 as its first integer.
  const RecordBuilder springs = build_group_header({ElementKind::spring, 1, 0});
  EXPECT_EQ(RecordParser(springs.data()).i32(), 8);
}

TEST(ElementRecords, EveryKindReadsBackWhatWasWritten) {
  auto f = SequentialFile::scratch();
  // Stiffness: 3 dofs, the second without equation, two load cases.
  const std::vector<double> s{4, 1, 2, 1, 5, 3, 2, 3, 6};  // symmetric, column by column
  const std::vector<double> p{1, 2, 3, 4, 5, 6};
  // Dof 0 maps to equation 4, dof 1 has no equation and dof 2 maps to equation 0.
  const std::vector<int> lm{4, no_equation, 0};
  const auto stiff = make_stiffness_record(lm, s, p, 3, 2);
  f.write(build_stiffness_record(stiff));
  f.write(build_group_header({ElementKind::cap_shell, 7, 1}));
  FrameResultRecord fr;
  fr.number = 3;
  fr.node_i = 11;
  fr.node_j = 12;
  fr.property = -2;
  // The first entry, -1, is expected back as no_equation, and the sixth, 4, unchanged.
  std::iota(fr.lm.begin(), fr.lm.end(), -1);
  fr.length = 120.0;
  fr.area = 3.5;
  std::iota(fr.s8.begin(), fr.s8.end(), 0.5);
  fr.q.assign(24, 0.25);
  std::iota(fr.r.begin(), fr.r.end(), 1.0);
  fr.material_option = 2;
  f.write(build_frame_result(fr));
  SpringResultRecord sr{9, {0, 1, no_equation, 3, 4, 5}, {1, 2, 3, 4, 5, 6}};
  f.write(build_spring_result(sr));
  CapResultRecord cr;
  cr.number = 2;
  cr.nodes = {1, 3, 9, 7, 2, 6, 8, 4, 5};
  cr.bending_points = 4;
  // All 24 cap dofs are without equation except index 5, which maps to 17.
  cr.lm = std::vector<int>(24, no_equation);
  cr.lm[5] = 17;
  cr.sm.resize(12 * 24);
  std::iota(cr.sm.begin(), cr.sm.end(), 0.0);
  // This holds 14 x 24 values, which plate_rows is expected to report as 14.
  cr.sp.resize(14 * 24);
  std::iota(cr.sp.begin(), cr.sp.end(), 1000.0);
  cr.a = 0.59;
  cr.b = 0.57;
  cr.t = {1, 0, 0, 0, -1, 0, 0, 0, -1};
  f.write(build_cap_result(cr));
  f.rewind();

  const auto d0 = read_one(f);
  const auto back = parse_stiffness_record(d0, 2);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->lm, lm);
  // The upper triangle is read back row by row: (4, 1, 2), then (5, 3), then (6).
  EXPECT_EQ(back->upper, (std::vector<double>{4, 1, 2, 5, 3, 6}));  // row by row
  EXPECT_EQ(back->loads, p);
  EXPECT_EQ(back->s(2, 1), 3.0);
  // On file: nd, then LM from 1 with 0 for none.
  RecordParser raw(d0);
  // On file: nd = 3, then each LM entry plus one, so 4 becomes 5, no_equation becomes 0 and 0
  // becomes 1.
  EXPECT_EQ(raw.i32(), 3);
  EXPECT_EQ(raw.i32(), 5);
  EXPECT_EQ(raw.i32(), 0);
  EXPECT_EQ(raw.i32(), 1);

  const auto h = parse_group_header(read_one(f));
  ASSERT_TRUE(h);
  EXPECT_EQ(h->kind, ElementKind::cap_shell);
  EXPECT_EQ(h->count, 7);
  EXPECT_EQ(h->third, 1);
  const auto d2 = read_one(f);
  const auto fb = parse_frame_result(d2);
  ASSERT_TRUE(fb);
  EXPECT_EQ(fb->lm[0], no_equation);
  EXPECT_EQ(fb->lm[5], 4);
  EXPECT_EQ(fb->s8, fr.s8);
  EXPECT_EQ(fb->q, fr.q);
  EXPECT_EQ(fb->r, fr.r);
  EXPECT_EQ(fb->property, -2);
  EXPECT_EQ(fb->material_option, 2);
  // The force-recovery matrix goes column by column: after the 17 integers
  // and L, A, the second value is S8(2, 1), the ninth S8(1, 2).
  RecordParser rf(d2);
  for (int i = 0; i < 17; ++i) rf.i32();
  rf.f64();
  rf.f64();
  EXPECT_EQ(rf.f64(), fr.s8[0]);
  EXPECT_EQ(rf.f64(), fr.s8[1]);
  const auto sb = parse_spring_result(read_one(f));
  ASSERT_TRUE(sb);
  EXPECT_EQ(sb->lm, sr.lm);
  EXPECT_EQ(sb->values, sr.values);
  const auto cb = parse_cap_result(read_one(f));
  ASSERT_TRUE(cb);
  EXPECT_EQ(cb->lm, cr.lm);
  EXPECT_EQ(cb->sm, cr.sm);
  EXPECT_EQ(cb->sp, cr.sp);
  EXPECT_EQ(cb->plate_rows(), 14);
  EXPECT_EQ(cb->t, cr.t);
  EXPECT_EQ(cb->nodes, cr.nodes);

  // A record cut short is refused, never read past its end.
  for (const auto* data : {&d0, &d2}) {
    // Dropping the last 8 bytes removes one double, and every parser must refuse either truncated
    // record whatever its kind.
    std::vector<std::byte> cut(data->begin(), data->end() - 8);
    EXPECT_FALSE(parse_stiffness_record(cut, 2));
    EXPECT_FALSE(parse_frame_result(cut));
    EXPECT_FALSE(parse_cap_result(cut));
  }
}

TEST(ElementRecords, WriterLowersTheProfileOnlyWhenAsked) {
  auto f = SequentialFile::scratch();
  const std::vector<double> s(16, 1.0);
  // LM {7, none, 2, 5}: the smallest equation of the element is 2.
  const auto r = make_stiffness_record(std::vector<int>{7, no_equation, 2, 5}, s, {}, 4, 0);
  std::vector<int> low(8);
  std::iota(low.begin(), low.end(), 0);
  // An empty profile span leaves low untouched.
  write_element_record(f, r, 0, {});
  EXPECT_EQ(low, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  // Each equation of the element is lowered to 2 if higher: low[5] and low[7] become 2, low[2] is
  // already 2 and low[3] is not an equation of the element.
  write_element_record(f, r, 0, low);
  EXPECT_EQ(low, (std::vector<int>{0, 1, 2, 3, 4, 2, 6, 2}));
}

// Two elements on STF and one on STB assembled into a skyline matrix, against
// the dense sum of the same matrices.
TEST(FormStiffness, AssemblesBothFilesIntoTheProfileWithLoads) {
  auto stf = SequentialFile::scratch();
  auto stb = SequentialFile::scratch();
  // This starts as a diagonal-only profile. The writes below lower low[1] to 0 and low[2] to 1,
  // while low[3] stays 3 because element 3's other dof has no equation.
  std::vector<int> low{0, 1, 2, 3};
  const int nload = 2;
  struct El {
    std::vector<int> lm;
    std::vector<double> s;  // 2 x 2
    std::vector<double> p;  // 2 x nload
  };
  const El els[] = {{{0, 1}, {2, -1, -1, 2}, {1, 0, 0, 1}},
                    {{1, 2}, {3, -2, -2, 3}, {0, 1, 1, 0}},
                    {{3, no_equation}, {7, 1, 1, 9}, {5, 6, 7, 8}}};
  for (int e = 0; e < 3; ++e) {
    write_element_record(e < 2 ? stf : stb, make_stiffness_record(els[e].lm, els[e].s, els[e].p, 2, nload), nload, low);
  }
  SkylineStorage k(low);
  std::vector<double> v(4 * nload, 0.0);
  DiagnosticSink sink;
  // The expected record counts, 2 and 1, match what was written to each file.
  ElementFile files[] = {{stf, "STF", 2}, {stb, "STB", 1}};
  form_stiffness(files, k, v, nload, sink);
  // Equation 1 gets 2 + 3 = 5 from the first two elements. Equation 3 gets only element 3's 7,
  // because that element's coupling to its equationless dof is dropped.
  const double dense[4][4] = {{2, -1, 0, 0}, {-1, 5, -2, 0}, {0, -2, 3, 0}, {0, 0, 0, 7}};
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i <= j; ++i) {
      if (k.in_profile(i, j)) {
        EXPECT_EQ(k.at(i, j), dense[i][j]) << i << " " << j;
      } else {
        EXPECT_EQ(dense[i][j], 0.0);
      }
    }
  }
  // The loads run one case after the other. Case 0 is {1, 0, 1, 5}: equation 1 gets 0 + 0 from
  // elements 1 and 2. Case 1 is {0, 2, 0, 7}: equation 1 gets 1 + 1.
  EXPECT_EQ(v, (std::vector<double>{1, 0, 1, 5, 0, 2, 0, 7}));
  // A second assembly starts from zero again.
  form_stiffness(files, k, {}, nload, sink);
  EXPECT_EQ(k.at(1, 1), 5.0);
}

TEST(FormStiffness, ABrokenFileStopsNamingFileAndRecord) {
  struct Case {
    const char* what;
    std::vector<int> lm;  // of the one record written
    int neq;
    int expected_records;
    const char* message;
  };
  // The first case declares 2 records but writes 1. The second uses equation 5 with only 2
  // equations. The third needs coupling (0, 1), which the diagonal-only profile lacks.
  const Case cases[] = {
      {"fewer records than expected", {0, 1}, 2, 2, "ENDS BEFORE"},
      {"an equation beyond the last", {0, 5}, 2, 1, "BEYOND THE LAST"},
      {"a coupling outside the profile", {0, 1}, 2, 1, "OUTSIDE THE MATRIX PROFILE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto stf = SequentialFile::scratch();
    const std::vector<double> s(4, 1.0);
    write_element_record(stf, make_stiffness_record(c.lm, s, {}, 2, 0), 0, {});
    // All lows at 0 give a full profile of neq columns.
    SkylineStorage k(std::vector<int>(static_cast<std::size_t>(c.neq), 0));
    if (c.message == std::string("OUTSIDE THE MATRIX PROFILE")) {
      k = SkylineStorage::from_addresses({0, 1});  // diagonal only
    }
    DiagnosticSink sink;
    ElementFile files[] = {{stf, "STF", c.expected_records}};
    // Each case must throw RunStop and leave stop-severity lines that name file STF together with
    // the case's message.
    EXPECT_THROW(form_stiffness(files, k, {}, 0, sink), RunStop);
    const auto lines = sink.lines(Severity::stop);
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    EXPECT_NE(all.find("OF FILE STF"), std::string::npos) << all;
    EXPECT_NE(all.find(c.message), std::string::npos) << all;
  }
  // More than 60 degrees of freedom, or a count that disagrees with the
  // record's length, is never taken as a record.
  RecordBuilder b;
  b.i32(61);
  EXPECT_FALSE(parse_stiffness_record(b.data(), 0));
  RecordBuilder neg;
  // Here nd is 1 and the single LM entry on file is -3, followed by one double; this too must be
  // refused.
  neg.i32(1).i32(-3).f64(1.0);
  EXPECT_FALSE(parse_stiffness_record(neg.data(), 0));
}

}  // namespace
}  // namespace zandor::fem
