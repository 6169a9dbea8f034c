#include "zandor/report/superstructure_report.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "zandor/common/report.h"
#include "zandor/common/report_testing.h"

namespace zandor::report {
namespace {

struct Page {
  std::ostringstream text;
  Report report{text, "x.in", RunDate{}};
  std::size_t start = 0;
  Page() {
    report.new_page();
    start = text.str().size();
  }
  std::string written() const { return text.str().substr(start); }
};

TEST(SuperstructureReport, SpringInputAndForcesInFeet) {
  Page p;
  const std::vector<fem::BridgeSpring> springs{{12, {100, 100, 100, -1, 2, 3}}};
  print_spring_input(p.report, springs);
  const std::vector<fem::SpringForceRow> rows{{12, {1.5, -2.25, 0, 0.125, 0, 10}}};
  print_spring_forces(p.report, rows, 2, model::UnitsOption::english_mixed);
  EXPECT_EQ(p.written(),
            "\n"
            "                      SPRING STIFFNESS - Must be Positive\n"
            " NODE     X           Y           Z          RX          RY          RZ\n"
            "   12  0.1000E+03  0.1000E+03  0.1000E+03 -0.1000E+01  0.2000E+01  0.3000E+01\n"
            " ------------- SPRING MEMBER FORCES--------------\n"
            "\n"
            " Forces are in units of Kips, Moments are in units of Kip-ft\n"
            " NODE LOAD     X           Y           Z          RX          RY          RZ\n"
            "   12    2      1.500     -2.250      0.000      0.125      0.000     10.000\n");
}

TEST(SuperstructureReport, ConnectivityTableAndPropertyHeadings) {
  Page p;
  const std::vector<ConnectivityRow> rows{{1, 26, 20, 1}, {2, 26, 27, 2}};
  print_member_connectivity(p.report, rows);
  const std::string t = p.written();
  EXPECT_NE(t.find(" *** THREE DIMENSIONAL FRAME ELEMENTS ***\n"), std::string::npos);
  EXPECT_NE(t.find("  NUMBER     I    J    K    NUMBER\n\n\n    1       26   20    0      1\n    2       26   27    0      2\n"),
            std::string::npos);

  Page q;
  const std::vector<model::PropertySet> sets{{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6},
                                             {1, 2, 3, 4, 5, 6}};
  print_member_properties(q.report, sets, {4, 3, 3, 0, 5}, 0, 0, model::UnitsOption::metric_m_kn);
  const std::string u = q.written();
  for (const char* heading : {" Property for Connector Elements (defaulted)\n", " Property for Pier Columns\n",
                              " Property for Pier Cap (Beams)\n", " Property for Pier Center Beam\n",
                              " SHEAR MODULUS, G ------------- =    6.0000     (KPa) (Used for Torsion)\n"}) {
    EXPECT_NE(u.find(heading), std::string::npos) << heading;
  }
}

}  // namespace
}  // namespace zandor::report
