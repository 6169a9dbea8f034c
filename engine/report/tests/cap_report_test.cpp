/*
 * Tests the pile cap printers and the binary stress records against exact output. It checks the
 * property and element echo in feet, the stress table layout under two unit systems, and round
 * trips of stress records through a scratch SequentialFile. Output is captured by CapturedIo and
 * checked with has_line, so each expectation pins a whole line, spacing included. The last test
 * checks that a truncated case is refused.
 */
#include "zandor/report/cap_report.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "zandor/common/testing/report_testing.h"

namespace zandor::report {
namespace {

// True only when some whole line equals line; a partial match does not count.
bool has_line(const std::string& text, const std::string& line) {
  for (const auto& l : text_lines(text)) {
    if (l == line) return true;
  }
  return false;
}

TEST(CapReport, PropertiesAndElementTableInFeet) {
  CapturedIo io;
  model::CapInput cap;
  cap.material = {29000.0, 0.3, 29000.0 / 2.6, 0.0};
  cap.thickness_as_read = 3.0;
  // thickness is in inches and thickness_as_read in feet. The echo shows the read value, 3 ft, not
  // 36.
  cap.thickness = 36.0;
  print_cap_properties(io.report, cap, model::UnitsOption::english_mixed);
  // The element thickness of 24 inches shows in the table as 2.00 ft.
  const std::vector<fem::CapElementRow> rows{{1, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 24.0}};
  print_cap_elements(io.report, rows, model::UnitsOption::english_mixed);
  const std::string& r = io.report_text.str();
  EXPECT_TRUE(has_line(r, " *** PILE CAP PROPERTIES - USING SHELL ELEMENTS ***")) << r;
  EXPECT_TRUE(has_line(r, "  MODULUS OF ELASTICITY =  0.2900E+05 (KSI)")) << r;
  EXPECT_TRUE(has_line(r, "  POSSIONS RATIO        =0.3000")) << r;
  EXPECT_TRUE(has_line(r, "  SHEAR MODULUS         =  0.1115E+05 (KSI)")) << r;
  EXPECT_TRUE(has_line(r, "  THICKNESS             =  0.3000E+01 (ft)")) << r;
  EXPECT_TRUE(has_line(r, " EL #  MAT   N1   N2   N3   N4   N5   N6   N7   N8   N9    THICK (ft)")) << r;
  EXPECT_TRUE(has_line(r, "    1    1    1    2    3    4    5    6    7    8    9     2.00")) << r;
}

// Builds an element whose corners differ by k: membrane x is 1.5 + k, moment x is 10 + k and the
// second shear is -0.5k, so each corner's row can be told apart.
fem::CapElementStresses sample(int number) {
  fem::CapElementStresses e;
  e.number = number;
  e.corner_nodes = {11, 13, 23, 21};
  for (std::size_t k = 0; k < 4; ++k) {
    const double b = static_cast<double>(k);
    e.membrane[k] = {1.5 + b, -2.25, 0.125};
    e.moment[k] = {10.0 + b, 20.0, -30.0};
    e.shear[k] = {0.5, -0.5 * b};
  }
  return e;
}

TEST(CapReport, StressTableRowsByUnitSystem) {
  const std::vector<fem::CapElementStresses> els{sample(1), sample(2)};
  {
    CapturedIo io;
    print_cap_stresses(io.report, els, 3, model::UnitsOption::kips_inches);
    const std::string& r = io.report_text.str();
    EXPECT_TRUE(has_line(r, " Stress units are  KSI")) << r;
    EXPECT_TRUE(has_line(r, " Moment units are  Kip-in per in")) << r;
    EXPECT_TRUE(has_line(r, " Moments are coarse per-cell estimates, low over piles and under loads")) << r;
    EXPECT_TRUE(has_line(r, "    1    3   11       1.5000     -2.2500      0.1250")) << r;
    EXPECT_TRUE(has_line(r, "             13       2.5000     -2.2500      0.1250")) << r;
    // Node 21 is corner index 3, so moment x is 10 + 3 = 13 and the second shear is -0.5 * 3 =
    // -1.5.
    EXPECT_TRUE(has_line(r, "             21      13.0000     20.0000    -30.0000      0.5000     -1.5000")) << r;
    EXPECT_TRUE(has_line(r, "    2    3   11       1.5000     -2.2500      0.1250")) << r;
  }
  {
    CapturedIo io;
    print_cap_stresses(io.report, els, 1, model::UnitsOption::metric_m_kn);
    const std::string& r = io.report_text.str();
    EXPECT_TRUE(has_line(r, " Stress units are  KN/M^2")) << r;
    // In metric metres and kN, membrane stresses switch to E form: 1.5 prints as 0.1500E+01.
    EXPECT_TRUE(has_line(r, "    1    1   11   0.1500E+01 -0.2250E+01  0.1250E+00")) << r;
    // Moments stay fixed-point in every unit system.
    EXPECT_TRUE(has_line(r, "             13      11.0000     20.0000    -30.0000      0.5000     -0.5000")) << r;
  }
}

TEST(CapReport, StrRecordsReadBackInGridOrderThroughTheSharedParser) {
  const std::vector<fem::CapElementStresses> els{sample(1), sample(2), sample(3)};
  auto str = SequentialFile::scratch();
  // Each call writes one load case as eight records; two calls give two cases to read back.
  EXPECT_EQ(write_cap_stress_records(str, els), 8);
  EXPECT_EQ(write_cap_stress_records(str, els), 8);  // a second load case
  str.rewind();
  for (int lc = 0; lc < 2; ++lc) {
    const auto c = read_cap_stress_case(str);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->elements(), 3);
    const auto p = fem::cap_stress_positions(els);
    for (std::size_t k = 0; k < 8; ++k) EXPECT_EQ(c->values[k], p.components[k]);
    // Component order Mx, My, Mxy, Sxz, Syz, Sy, Sx, Sxy at corner 2 of element 3.
    const std::size_t at = 8 * 2 + 2;
    const std::array<float, 8> expect{11.0f, 20.0f, -30.0f, 0.5f, -0.5f, -2.25f, 2.5f, 0.125f};
    for (std::size_t k = 0; k < 8; ++k) EXPECT_EQ(c->values[k][at], expect[k]) << k;
  }
  // Once both cases are read, the file is at its end, and the reader reports no case instead of
  // throwing.
  EXPECT_FALSE(read_cap_stress_case(str));
}

TEST(CapReport, StrParserRefusesAnIncompleteCase) {
  auto str = SequentialFile::scratch();
  RecordBuilder b;
  // One record holds eight floats, and it is written three times.
  for (int i = 0; i < 8; ++i) b.f32(1.0f);
  for (int k = 0; k < 3; ++k) str.write(b);  // three of the eight components
  str.rewind();
  // With only three of the eight component records present, the reader must throw FileError rather
  // than return a partial case.
  EXPECT_THROW(read_cap_stress_case(str), FileError);
}

}  // namespace
}  // namespace zandor::report
