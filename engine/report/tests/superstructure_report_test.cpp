/*
 * Checks the superstructure echo: spring stiffness input, spring member forces, the frame
 * connectivity table and the member property blocks. It also checks how a section-description
 * callback replaces or follows the property values. Each test uses a Page, which opens a page and
 * returns only the text written after the page heading; results are compared whole or searched for
 * line by line.
 */
#include "zandor/report/superstructure_report.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "zandor/common/report.h"
#include "zandor/common/testing/report_testing.h"

namespace zandor::report {
namespace {

// Members are built in declaration order, so the stream exists before the Report and PageCheck
// that write to it.
struct Page {
  std::ostringstream text;
  Report report{text, "x.in", RunDate{}};
  PageCheck page_check{text, report};
  std::size_t start = 0;
  Page() {
    report.new_page();
    // The offset just past the page heading, where written() starts.
    start = text.str().size();
  }
  std::string written() const { return text.str().substr(start); }
};

TEST(SuperstructureReport, SpringInputAndForcesInFeet) {
  Page p;
  // Stiffness values print in E format as given, the -1 included, under a heading that asks for
  // positive values.
  const std::vector<fem::BridgeSpring> springs{{12, {100, 100, 100, -1, 2, 3}}};
  print_spring_input(p.report, springs);
  const std::vector<fem::SpringForceRow> rows{{12, {1.5, -2.25, 0, 0.125, 0, 10}}};
  // Forces for load 2 in english_mixed print with three decimals under a Kips and Kip-ft label
  // line.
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
  // Each row prints with a K node of 0 between J and the property number.
  const std::vector<ConnectivityRow> rows{{1, 26, 20, 1}, {2, 26, 27, 2}};
  print_member_connectivity(p.report, rows);
  const std::string t = p.written();
  EXPECT_NE(t.find(" *** THREE DIMENSIONAL FRAME ELEMENTS ***\n"), std::string::npos);
  EXPECT_NE(t.find("  NUMBER     I    J    K    NUMBER\n\n\n    1       26   20    0      1\n    2       26   27    0      2\n"),
            std::string::npos);

  Page q;
  const std::vector<model::PropertySet> sets{{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6},
                                             {1, 2, 3, 4, 5, 6}};
  // The shear modulus line shows the set's sixth value, 6.0, labelled KPa for metric_m_kn.
  print_member_properties(q.report, sets, {4, 3, 3, 0, 5}, 0, 0, model::UnitsOption::metric_m_kn);
  const std::string u = q.written();
  for (const char* heading : {" Property for Connector Elements (defaulted)\n", " Property for Pier Columns\n",
                              " Property for Pier Cap (Beams)\n", " Property for Pier Center Beam\n",
                              " SHEAR MODULUS, G ------------- =    6.0000     (KPa) (Used for Torsion)\n"}) {
    EXPECT_NE(u.find(heading), std::string::npos) << heading;
  }
}

TEST(SuperstructureReport, SectionsDescribedAfterTheirHeadings) {
  // Option 2 describes sets 2 .. 4 in place of their values; option 3 keeps
  // the values and describes the sections after them; set 1 always has its
  // values and no section.
  const std::vector<model::PropertySet> sets(4, model::PropertySet{1, 2, 3, 4, 5, 6});
  struct Case {
    int option;
    std::size_t value_blocks;
  };
  for (const Case c : {Case{1, 4}, Case{2, 1}, Case{3, 4}}) {
    SCOPED_TRACE(c.option);
    Page p;
    std::vector<int> described;
    print_member_properties(p.report, sets, {4, 3, 3, 0, 5}, 0, 0, model::UnitsOption::kips_inches, c.option,
                            [&](int set) {
                              described.push_back(set);
                              // The describer writes through the same report, so its text lands in
                              // order among the headings.
                              p.report.text({" SECTION OF SET " + std::to_string(set)});
                            });
    const std::string t = p.written();
    std::size_t blocks = 0;
    // Counts value blocks by their heading line.
    for (auto at = t.find(" MEMBER PROPERTY NUMBER"); at != std::string::npos;
         at = t.find(" MEMBER PROPERTY NUMBER", at + 1)) {
      ++blocks;
    }
    EXPECT_EQ(blocks, c.value_blocks);
    EXPECT_EQ(described, c.option == 1 ? std::vector<int>{} : (std::vector<int>{2, 3, 4}));
    if (c.option != 1) {
      // Each description follows its own heading.
      EXPECT_LT(t.find(" Property for Pier Columns"), t.find(" SECTION OF SET 2"));
      EXPECT_LT(t.find(" SECTION OF SET 2"), t.find(" Property for Pier Cap (Beams)"));
    }
  }
}

}  // namespace
}  // namespace zandor::report
