#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zandor/common/testing/report_testing.h"
#include "zandor/report/pile_strain_report.h"
#include "zandor/section/testing/section_reader_testing.h"

namespace zandor::report {
namespace {

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A reinforced circle (concrete and mild steel): strains past the concrete's
// peak and its crushing end, and mild steel past its compression end but
// exactly at its tension end, give the cracking and both compression
// warnings and no tension warning. A second section declares prestressing
// steel the recovery never reached: its row shows the reset maximum and a
// minimum of 0.0, set so in the extremes too; kinds a section lacks print no
// row.
TEST(PileStrainReport, WarningsAtTheCurveEndsAndUnreachedKinds) {
  section::SectionTables tables;
  section::CurrentSection pile = section::testing::read_pile_section(
      {"K=1 L=30 M=1 C=4,3600 S=60,0,0,0,29000,0,0,0 I=0", "NL=1 D=24 C=0 T=1", "0 12 D=18 A=0.79"});
  section::testing::put_section(tables, 1, pile);
  pile.materials.steel_used = {false, true, false, false};
  section::testing::put_section(tables, 2, pile);
  const section::CurrentSection& s = tables.slot(1);
  ASSERT_TRUE(s.materials.steel_used[0]);
  const auto& c = s.materials.curves;
  const int concrete_n = c.count[section::mat::concrete];
  const int mild_n = c.count[section::mat::mild];
  ASSERT_GT(concrete_n, 1);
  ASSERT_GT(mild_n, 1);
  ASSERT_FALSE(c.strain[section::mat::mild][0] == 0.0 && c.stress[section::mat::mild][0] == 0.0);

  std::vector<section::StrainExtremes> x(2);
  x[0].concrete_max = s.materials.concrete_curve_peak_strain + 1e-4;
  x[0].concrete_min = c.strain[section::mat::concrete][0] - 1e-4;
  x[0].steel_max[0] = c.strain[section::mat::mild][static_cast<std::size_t>(mild_n - 1)];
  x[0].steel_min[0] = c.strain[section::mat::mild][0] - 1e-3;
  x[1].concrete_max = -0.0001;
  x[1].concrete_min = -0.0002;

  CapturedIo io;
  print_pile_strains(io.report, tables, x, 2);
  const std::string text = io.report_text.str();
  EXPECT_EQ(count(text, " MAXIMUM STRAINS FOR PILES"), 2);
  EXPECT_EQ(count(text, " *** Warning - Concrete has cracked"), 1);
  EXPECT_EQ(count(text, " WARNING!!! CONCRETE LIMITS EXCEEDED IN COMPRESSION"), 1);
  EXPECT_EQ(count(text, " WARNING!!! STEEL LIMITS EXCEEDED IN COMPRESSION"), 1);
  EXPECT_EQ(count(text, "TENSION"), 0);
  EXPECT_EQ(count(text, " RESULTS OBTAINED BY EXTRAPOLATION!"), 2);
  const auto lines = text_lines(text);
  std::vector<std::string> steel_rows;
  for (const auto& l : lines) {
    if (l.size() == 31 && l.substr(0, 5) != " SECT") steel_rows.push_back(l);
  }
  ASSERT_EQ(steel_rows.size(), 2u) << text;
  EXPECT_EQ(steel_rows[0].substr(0, 10), "    1    1");
  EXPECT_EQ(steel_rows[1], "    2    2-.1000E+03 0.0000E+00");
  EXPECT_EQ(x[1].steel_min[1], 0.0);
  EXPECT_EQ(x[1].steel_max[1], -100.0);
}

}  // namespace
}  // namespace zandor::report
