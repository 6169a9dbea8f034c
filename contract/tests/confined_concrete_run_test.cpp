// A confined circular section whose concrete lies outside the confined
// strength's range (a confinement ratio fl / f'c above 2.395): the engine
// stops naming f'c and the pressure (status 1) and Retrieve refuses the same
// file in the same words, numbers included; a concrete inside it runs
// (status 0) and is retrieved. In each units option, for a spiral, hoops and
// a spiral in a steel shell.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "example_run.h"
#include "gen_script.h"
#include "zandor/common/testing/test_paths.h"
#include "zandor/pre_model/testing/retrieve_fixture.h"

namespace zandor::testing {
namespace {

namespace fs = std::filesystem;

std::string units_model(const char* name) {
  return read_file(fs::path(ZANDOR_SOURCE_DIR) / "engine/driver/tests/data/units" / name);
}

std::string number(double v) {
  char s[32];
  std::snprintf(s, sizeof s, "%.9g", v);
  return s;
}

// The four piles of cap_on_soft_clay_*.in on a 24 in circle in place of
// their elastic line: six #9 bars at 3 in cover (their circle 16.872 in),
// eight #8 at 6 in, a #4 spiral at 3 in of 60 ksi; f'c `fpc` ksi. Lengths
// of the section times `inch`, stresses times `ksi`. By hand (Mander et
// al. 1988): rho_s = 4 (0.19635) / (16.872 x 3) = 0.015517, rho_cc = 12.32
// / 223.57 = 0.055105, ke = (1 - 2.5 / 33.744) / (1 - 0.055105) = 0.97991,
// fl = 0.5 ke rho_s 60 = 0.45615 ksi: f'c of 0.19046 ksi and above runs.
// `fy` the bars' yield (ksi), `pitch` the spiral's (in), `transverse` 1 a
// spiral, 2 hoops.
std::string units_circle(const char* name, const std::string& pile_length, double inch, double ksi, double fpc,
                         double fy = 60.0, double pitch = 3.0, const char* transverse = "1") {
  // P=2: nonlinear pile sections.
  std::string text = replaced(units_model(name), "T=0 0.0 P=1", "T=0 0.0 P=2");
  const auto start = text.find(" K=1 L=");
  const auto end = text.find(" F=", start);
  EXPECT_NE(start, std::string::npos);
  EXPECT_NE(end, std::string::npos);
  const std::string group = " K=1 L=" + pile_length + " M=1 C=" + number(fpc * ksi) + "," + number(3605.0 * ksi) +
                            " S=" + number(fy * ksi) + ",0,0,0," + number(29000.0 * ksi) + ",0,0,0 I=0\n" +
                            " NL=2 D=" + number(24.0 * inch) + " V=0 TH=0 HPI=0 C=1 T=" + transverse + "\n" +
                            " 6 0 N=9 C=" +
                            number(3.0 * inch) + "\n" + " 8 0 N=8 C=" + number(6.0 * inch) + "\n" +
                            " Y=" + number(60.0 * ksi) + " S=" + number(pitch * inch) + " N=4\n";
  text.replace(start, end - start, group);
  return text;
}

// input_echo.in's first pile segment: D = 36 in, six #9 at 3 in cover
// (circle 28.872 in), eight #8 at 6 in, a #4 spiral at 3 in of 60 ksi,
// f'c 4 ksi. By hand: fl = 0.265242 ksi for the spiral (f'c of 0.110748
// and above runs), 0.253758 for hoops (0.105953); a shell of 0.25 in and
// 36 ksi adds 0.507042 (0.322457).
std::string echo_circle(const std::string& fpc, const char* transverse, bool shell) {
  std::string text = replaced(example_text("input_echo.in"), "C=4,3605 S=60,0,0,0,29000,0,0,0",
                              "C=" + fpc + ",3605 S=60,0,0," + (shell ? "36" : "0") + ",29000,0,0," +
                                  (shell ? "29000" : "0"));
  return replaced(text, "TH=0 HPI=0 C=1 T=1",
                  std::string(shell ? "TH=0.25 HPI=0 C=2" : "TH=0 HPI=0 C=1") + " T=" + transverse);
}

TEST(ConfinedConcreteDomain, EngineStopsAndRetrieveRefusesInTheSameWords) {
  const fs::path root = test_temp_path("confined_concrete_domain");
  // A ksi in kPa and in kN/mm^2.
  const double kpa = 6894.757, kn_mm2 = 0.006894757;
  const struct {
    const char* what;
    std::string text;
    bool stops;
  } cases[] = {
      {"spiral, f'c 1e-9", echo_circle("1E-9", "1", false), true},
      {"spiral, f'c 0.1", echo_circle("0.1", "1", false), true},
      {"spiral, f'c 0.11", echo_circle("0.11", "1", false), true},
      {"spiral, f'c 0.112 (inside)", echo_circle("0.112", "1", false), false},
      {"spiral, f'c 4 (inside)", echo_circle("4", "1", false), false},
      {"hoops, f'c 0.105", echo_circle("0.105", "2", false), true},
      {"hoops, f'c 0.11 (inside)", echo_circle("0.11", "2", false), false},
      {"spiral and shell, f'c 0.32", echo_circle("0.32", "1", true), true},
      {"spiral and shell, f'c 0.325 (inside)", echo_circle("0.325", "1", true), false},
      {"kN-m, f'c 0.1 ksi", units_circle("cap_on_soft_clay_kn_m.in", "12.192", 0.0254, kpa, 0.1), true},
      {"kN-m, f'c 0.19 ksi", units_circle("cap_on_soft_clay_kn_m.in", "12.192", 0.0254, kpa, 0.19), true},
      {"kN-m, f'c 4 ksi (inside)", units_circle("cap_on_soft_clay_kn_m.in", "12.192", 0.0254, kpa, 4.0), false},
      {"kN-mm, f'c 0.19 ksi", units_circle("cap_on_soft_clay_kn_mm.in", "12192", 25.4, kn_mm2, 0.19), true},
      {"kN-mm, f'c 4 ksi (inside)", units_circle("cap_on_soft_clay_kn_mm.in", "12192", 25.4, kn_mm2, 4.0), false},
      {"kips-ft, f'c 0.19 ksi", units_circle("cap_on_soft_clay_kips_ft.in", "40", 1.0, 1.0, 0.19), true},
      {"kips-ft, f'c 4 ksi (inside)", units_circle("cap_on_soft_clay_kips_ft.in", "40", 1.0, 1.0, 4.0), false},
      {"kips-in, f'c 0.19 ksi", units_circle("cap_on_soft_clay_kips_in.in", "480", 1.0, 1.0, 0.19), true},
      {"kips-in, f'c 0.191 ksi (inside)", units_circle("cap_on_soft_clay_kips_in.in", "480", 1.0, 1.0, 0.191), false},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = root / std::to_string(++n);
    const int status = run_model(dir, c.text);
    const std::string report = read_file(dir / "m.out");
    const auto r = pre_model::testing::retrieve_text(c.text);
    if (!c.stops) {
      EXPECT_EQ(status, 0) << report;
      EXPECT_TRUE(r->outcome.ok) << r->outcome.failure.first << " / " << r->outcome.failure.second;
      continue;
    }
    EXPECT_EQ(status, 1) << report;
    ASSERT_FALSE(r->outcome.ok);
    // Retrieve's lines, as the run prints them: f'c and fl, then their
    // ratio, then the line naming the group.
    const std::string& first = r->outcome.failure.first;
    ASSERT_TRUE(first.starts_with("PILE: THE CONCRETE STRENGTH FPC =")) << first;
    const std::string values = first.substr(first.find("THE CONCRETE STRENGTH"));
    EXPECT_NE(report.find(" *** ERROR - " + values), std::string::npos) << values << "\n" << report;
    const std::string& second = r->outcome.failure.second;
    const std::string ratio = second.substr(0, second.find('\n'));
    ASSERT_TRUE(ratio.starts_with("FL / FPC =")) << second;
    EXPECT_NE(report.find(" " + ratio), std::string::npos) << ratio << "\n" << report;
    EXPECT_EQ(second.substr(ratio.size()), "\nIn the cross section of pile segment   1 (PILE section) - nothing retrieved");
  }
  if (!HasFailure()) fs::remove_all(root);
}

// A steel whose default curve does not rise, and a spiral or hoops whose
// pitch lies below their bar's diameter: the engine stops (status 1)
// naming the value and Retrieve refuses the same file in the same words;
// the same model a little inside the range runs and is retrieved, and so
// do hoops and a spiral spaced past twice their circle (they confine
// nothing). The 24 in circle above, in each units option: its bars'
// hardening curve rises up to fy = 151.07 ksi (Es 29000); its #4 spiral
// (db 0.5 in) on the 16.872 in circle. The strand of nonlinear_column.in:
// its fit rises up to fpu = 0.01 x 28500 / 0.8871 = 321.27 ksi.
TEST(SteelCurveDomain, EngineStopsAndRetrieveRefusesInTheSameWords) {
  const fs::path root = test_temp_path("steel_curve_domain");
  const double kpa = 6894.757, kn_mm2 = 0.006894757;
  struct Units {
    const char* name;
    const char* length;
    double inch, ksi;
  };
  const Units options[] = {{"cap_on_soft_clay_kips_in.in", "480", 1.0, 1.0},
                           {"cap_on_soft_clay_kn_m.in", "12.192", 0.0254, kpa},
                           {"cap_on_soft_clay_kn_mm.in", "12192", 25.4, kn_mm2},
                           {"cap_on_soft_clay_kips_ft.in", "40", 1.0, 1.0}};
  struct Case {
    std::string what;
    std::string text;
    const char* words;  // the stop's first words; none: it runs
  };
  std::vector<Case> cases;
  for (const Units& u : options) {
    const std::string in = std::string(", ") + u.name;
    const auto circle = [&](double fy, double pitch, const char* transverse) {
      return units_circle(u.name, u.length, u.inch, u.ksi, 4.0, fy, pitch, transverse);
    };
    cases.push_back({"bars of 150 ksi" + in, circle(150.0, 3.0, "1"), nullptr});
    cases.push_back({"bars of 165 ksi" + in, circle(165.0, 3.0, "1"),
                     "THE MILD STEEL (BARS) OF A CONFINED SECTION HAS NO RISING HARDENING CURVE"});
    cases.push_back({"a spiral's pitch of 0.4 in" + in, circle(60.0, 0.4, "1"), "THE PITCH OF THE CONFINING STEEL S ="});
    cases.push_back({"hoops' pitch of 0.4 in" + in, circle(60.0, 0.4, "2"), "THE PITCH OF THE CONFINING STEEL S ="});
    cases.push_back({"touching turns" + in, circle(60.0, 0.5, "1"), nullptr});
    // s' = 39.5 in past 2 ds = 33.744 in.
    cases.push_back({"hoops at 40 in" + in, circle(60.0, 40.0, "2"), nullptr});
    cases.push_back({"a spiral at 40 in" + in, circle(60.0, 40.0, "1"), nullptr});
  }
  const std::string column = example_text("nonlinear_column.in");
  cases.push_back({"strands of 321 ksi", replaced(column, "S=0,270,", "S=0,321,"), nullptr});
  cases.push_back({"strands of 330 ksi", replaced(column, "S=0,270,", "S=0,330,"),
                   "THE PRESTRESSING STEEL (STRANDS) HAS NO RISING CURVE"});
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = root / std::to_string(++n);
    const int status = run_model(dir, c.text);
    const std::string report = read_file(dir / "m.out");
    const auto r = pre_model::testing::retrieve_text(c.text);
    if (c.words == nullptr) {
      EXPECT_EQ(status, 0) << report;
      EXPECT_TRUE(r->outcome.ok) << r->outcome.failure.first << " / " << r->outcome.failure.second;
      continue;
    }
    EXPECT_EQ(status, 1) << report;
    ASSERT_FALSE(r->outcome.ok);
    // The group named, then every line of the run's message, values and all.
    const std::string& first = r->outcome.failure.first;
    ASSERT_TRUE(first.starts_with(std::string("PILE: ") + c.words)) << first;
    EXPECT_NE(report.find(" *** ERROR - " + first.substr(6)), std::string::npos) << first << "\n" << report;
    const std::string& second = r->outcome.failure.second;
    std::istringstream rest(second.substr(0, second.find(" - nothing retrieved")));
    for (std::string line; std::getline(rest, line);)
      EXPECT_NE(report.find(" " + line + "\n"), std::string::npos) << line << "\n" << report;
    EXPECT_NE(report.find(" In the cross section of pile segment   1 (PILE section)"), std::string::npos);
  }
  if (!HasFailure()) fs::remove_all(root);
}

// A column of two strands on its fixed base (nonlinear_column.in with bar
// groups, 1 kip across), typed in kN-m or kN-mm as 6.894757 kPa per psi and
// 0.0254 m per inch convert it: strands of 250 and 270 ksi on E 20,000 ksi
// take their tables, as in kips and inches (the fit would fold: 0.8871 x
// 270 / 20000 = 0.01198 past 0.01), run to status 0 with the table's
// strains in the report and are retrieved; 1 per cent off the grade (272.7
// ksi) takes the fit, stops the run and is refused in the same words.
TEST(StrandTable, MetricStrandsOfTheGradesTakeTheirTables) {
  const fs::path root = test_temp_path("strand_table_units");
  const struct {
    int units;
    double inch, psi;
  } options[] = {{1, 0.0254, 6.894757}, {2, 25.4, 6.894757e-6}};
  const auto model = [](int u, double inch, double psi, double fsu) {
    const double ksi = 1000.0 * psi;
    const double kip = 4.4482216;
    return "PROBLEM\nTwo strands\nmetric\n:\nCONTROL\n 1 U=" + std::to_string(u) +
           " N=11\n S=2 T=0 0.0 P=2\n I=100 T=0.001\nPILE\n G=1\n L=" + number(240.0 * inch) + " M=1 C=" +
           number(5.0 * ksi) + "," + number(4000.0 * ksi) + " S=0," + number(fsu * ksi) + ",0,0,0," +
           number(20000.0 * ksi) + ",0,0 K=2 I=0\n W=" + number(18.0 * inch) + " N=2\n NG=2\n " +
           number(0.153 * inch * inch) + " 0 " + number(-6.0 * inch) + " " + number(150.0 * ksi) + " N=1 D=2\n " +
           number(0.153 * inch * inch) + " 0 " + number(6.0 * inch) + " " + number(150.0 * ksi) + " N=1 D=2\n F=" +
           number(60.0 * inch) + " H=1\n 1 1\nCOLUMN\n S=0,0,0,0,0,0\n S=1e20,1e20,1e20,1e20,1e20,1e20\n 1 L=1 F=" +
           number(kip) + ",0," + number(-50.0 * kip) + ",0,0,0\n 2 L=1 F=0,0,0,0,0,0\n";
  };
  int n = 0;
  for (const auto& o : options) {
    for (const auto& [fsu, strain] : {std::pair{250.0, "0.76000E-02"}, std::pair{270.0, "0.86000E-02"}, std::pair{272.7, ""}}) {
      SCOPED_TRACE(::testing::Message() << "U=" << o.units << ", " << fsu << " ksi");
      const std::string text = model(o.units, o.inch, o.psi, fsu);
      const fs::path dir = root / std::to_string(++n);
      const int status = run_model(dir, text);
      const std::string report = read_file(dir / "m.out");
      const auto r = pre_model::testing::retrieve_text(text);
      if (*strain) {
        EXPECT_EQ(status, 0) << report;
        EXPECT_NE(report.find("    " + std::string(strain) + "  "), std::string::npos) << report;
        EXPECT_TRUE(r->outcome.ok) << r->outcome.failure.first << " / " << r->outcome.failure.second;
        continue;
      }
      EXPECT_EQ(status, 1) << report;
      EXPECT_NE(report.find("THE PRESTRESSING STEEL (STRANDS) HAS NO RISING CURVE"), std::string::npos) << report;
      ASSERT_FALSE(r->outcome.ok);
      EXPECT_NE(r->outcome.failure.first.find("THE PRESTRESSING STEEL (STRANDS) HAS NO RISING CURVE"), std::string::npos)
          << r->outcome.failure.first;
    }
  }
  if (!HasFailure()) fs::remove_all(root);
}

}  // namespace
}  // namespace zandor::testing
