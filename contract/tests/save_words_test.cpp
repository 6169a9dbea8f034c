// A model as the windows leave it when a screen is never visited (a
// section's reinforcement, a steel's yield, the pile shape, the cap's
// values): Save names each member the engine would stop on and what it
// lacks, and the engine stops on exactly those files, its stop naming the
// pile segment or the structure's property group. A model with every screen
// visited gets no word and runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "example_run.h"
#include "gen_script.h"
#include "zandor/common/testing/test_paths.h"
#include "zandor/pre_model/save_input_file.h"
#include "zandor/pre_model/testing/retrieve_fixture.h"

namespace zandor::testing {
namespace {

namespace fs = std::filesystem;
using pre_model::PreModel;
using pre_model::PropertyValues;

std::string edited(std::string text, std::string_view from, std::string_view to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The pier of pier.in on nonlinear members: columns, beam and centre beam
// each a rectangle 36 wide of two bar groups of mild bars.
std::string nonlinear_pier() {
  const std::string group = " K=2 M=1 C=4,3600 S=60,0,0,0,29000,0,0,0 I=0\n W=36 N=2\n NG=2 HPI=0\n"
                            " 1 -14 -14 0 N=4 D=2\n 1 -14 14 0 N=4 D=2\n";
  return edited(example_text("pier.in"),
                " N=2 C=2 B=1 O=36 S=72 H=180\n A=1000 J=100000 I=80000 80000 E=4000 G=1700\n"
                " A=1200 J=120000 I=90000 90000 E=4000 G=1700\n A=1000 J=100000 I=80000 80000 E=4000 G=1700\n",
                " N=2 C=2 B=1 O=36 S=72 H=180 J=2\n" + group + group + group);
}

// The column of nonlinear_column.in on a round section of 8 mild bars.
std::string round_column() {
  return edited(example_text("nonlinear_column.in"), " L=240 M=1 C=5,4000 S=0,270,0,0,0,28500,0,0 K=2 I=0\n W=18 N=1\n",
                " L=240 M=1 C=5,4000 S=60,0,0,0,29000,0,0,0 K=1 I=0\n NL=1 D=18 V=0 TH=0 HPI=0 C=0 T=2\n 0 8 D=12 A=0.44\n");
}

// The same column on a rectangle of two bar groups of mild bars.
std::string bar_column() {
  return edited(example_text("nonlinear_column.in"), " L=240 M=1 C=5,4000 S=0,270,0,0,0,28500,0,0 K=2 I=0\n W=18 N=1\n",
                " L=240 M=1 C=5,4000 S=60,0,0,0,29000,0,0,0 K=2 I=0\n W=18 N=2\n NG=2 HPI=0\n"
                " 0.79 -6 -6 0 N=4 D=2\n 0.79 -6 6 0 N=4 D=2\n");
}

// A retaining wall of linear members on the four piles of four_piles_cap.in:
// active pressure, a sloping back, water and a uniform surcharge over two
// layers.
std::string retaining_wall() {
  const std::string piles = example_text("four_piles_cap.in");
  return piles.substr(0, piles.find("STRUCT")) +
         "RETAIN\n N=1 H=120 S=100\n A=1000 J=100000 I=80000 50000 E=4000 G=1700\n"
         " O=2 S=1 L=2\n A=80 S=5 H=30 G=0.0000361 Q=0.001 0 0\n"
         " T=72 S=2 P=0 30 20 G=0.0001 0.00012\n T=48 S=3 P=0 32 20 G=0.0001 0.00012\n L=1\n"
         "CAP\n E=4000000 U=0.2 T=100\n 0\n";
}

// The 3 x 2 group of group_py_multipliers.in (soil option 0), its third
// X row of piles left out: two X multipliers.
std::string group_without_third_x_row() {
  return edited(edited(example_text("group_py_multipliers.in"), " 0.3 0.4 0.8\n", " 0.4 0.8\n"), "STRUCT\n",
                "MISSING\n 2\n 3 1\n 3 2\nSTRUCT\n");
}

PropertyValues& set(PreModel& m, int n) { return m.property_sets.sets[static_cast<std::size_t>(n - 1)]; }

TEST(SaveWords, EveryMemberTheEngineStopsOnIsNamedBeforeTheFileIsWritten) {
  const fs::path root = test_temp_path("save_words");
  const std::string column = example_text("nonlinear_column.in");
  const std::string pier = nonlinear_pier();
  const std::string wall = retaining_wall();
  const struct {
    const char* what;
    std::string text;
    std::function<void(PreModel&)> leave;  // what the unvisited screen leaves
    std::vector<std::string> words;       // Save's: the member, then what it lacks; none: no word
    std::vector<std::string> engine;      // the engine's stop and the line naming the member
    // The rows the p-y multipliers were last filled for, where the session
    // holds others than those Retrieve counted.
    std::optional<std::array<int, 2>> py_rows = std::nullopt;
  } cases[] = {
      {"a pile segment of every screen visited", column, [](PreModel&) {}, {}, {}},
      {"a pier of every screen visited", pier, [](PreModel&) {}, {}, {}},
      {"a round column of every screen visited", round_column(), [](PreModel&) {}, {}, {}},
      {"a column of bar groups of every screen visited", bar_column(), [](PreModel&) {}, {}, {}},
      {"a pile's reinforcement screen never visited", column, [](PreModel& m) { set(m, 1).istnopt = 0; },
       {"Pile segment 1", "no reinforcement option"},
       {"ISTNOPT MUST BE 1 OR 2", "In the cross section of pile segment   1"}},
      // A standard pile's unset strand values are written as the standard
      // ones, which the engine runs on.
      {"a standard pile's strand yield never set", column, [](PreModel& m) { set(m, 1).steel[0][1] = 0.0f; }, {}, {}},
      {"a pile's bar yield never set", bar_column(), [](PreModel& m) { set(m, 1).steel[0][0] = 0.0f; },
       {"Pile segment 1", "no mild steel (bars) yield and modulus"},
       {"Reinforced sections are specified", "some CURVE data is missing", "pile segment   1"}},
      {"the pile shape screen never visited", column, [](PreModel& m) { set(m, 1).ktype = 0; },
       {"Pile segment 1", "no shape"}, {"KTYPE"}},
      {"a round column's bar yield never set", round_column(), [](PreModel& m) { set(m, 1).steel[0][0] = 0.0f; },
       {"Pile segment 1", "no mild steel (bars) yield and modulus"},
       {"Circular reinforced sections", "CURVE data is missing", "pile segment   1"}},
      {"the beam's reinforcement screen never visited", pier, [](PreModel& m) { set(m, 4 + 25).istnopt = 0; },
       {"Beam (structure property 4)", "no reinforcement option"},
       {"ISTNOPT MUST BE 1 OR 2", "property group   2 of the structure"}},
      {"the beam's steel left at 0 (only the column's set)", pier,
       [](PreModel& m) { set(m, 4 + 25).steel[0][0] = 0.0f; },
       {"Beam (structure property 4)", "no mild steel (bars) yield and modulus"},
       {"Reinforced sections are specified", "some CURVE data is missing", "property group   2 of the structure"}},
      {"the centre beam's modulus left at 0", pier, [](PreModel& m) { set(m, 5 + 25).steel[1][0] = 0.0f; },
       {"Center Beam (structure property 5)", "no mild steel (bars) yield and modulus"},
       {"Reinforced sections are specified", "property group   3 of the structure"}},
      // A retaining wall's own values as no form leaves them (the pressure
      // form refuses both options outside 1 to 3 and the back angles).
      {"a retaining wall of sound values", wall, [](PreModel&) {}, {}, {}},
      {"a wall's earth pressure option never given", wall, [](PreModel& m) { m.wall.pressure_option = 0; },
       {"Retaining wall", "no earth pressure option"},
       {"SOIL PRESSURE CONTROL (O=) OF THE RETAINING WALL MUST BE 1 OR 2"}},
      {"a wall's earth pressure option of 3", wall, [](PreModel& m) { m.wall.pressure_option = 3; },
       {"Retaining wall", "no earth pressure option"}, {"SOIL PRESSURE CONTROL (O=)"}},
      {"a wall's surcharge option of 4", wall, [](PreModel& m) { m.wall.surcharge_option = 4; },
       {"Retaining wall", "no surcharge option"}, {"SURCHARGE CONTROL (S=) OF THE RETAINING WALL MUST BE 0 TO 3"}},
      {"a wall's soil layers never given", wall, [](PreModel& m) { m.wall.layers = 0; },
       {"Retaining wall", "no soil layers"}, {"NUMBER OF SOIL LAYERS BEHIND RETAINING WALL MUST BE 1 TO"}},
      {"a wall's back at 0 degrees", wall, [](PreModel& m) { m.wall.angle = 0.0f; },
       {"Retaining wall", "no back angle"}, {"A= of the retaining wall"}},
      {"a wall's back at 180 degrees", wall, [](PreModel& m) { m.wall.angle = 180.0f; },
       {"Retaining wall", "no back angle"}, {"A= of the retaining wall"}},
      {"a wall's second layer without thickness", wall, [](PreModel& m) { m.arrays.rwdata(1, 5) = 0.0f; },
       {"Retaining wall soil layer 2", "no thickness"}, {"THICKNESS OF SOIL LAYER  2 BEHIND RETAINING WALL"}},
      // Soil option 0: each row holding piles needs its multiplier above 0.
      {"a group's p-y multipliers as given", example_text("group_py_multipliers.in"), [](PreModel&) {}, {}, {}},
      {"an X row's p-y multiplier left at 0", example_text("group_py_multipliers.in"),
       [](PreModel& m) { m.arrays.pymult(1, 0) = 0.0f; }, {"P-Y multipliers", "P-Y multiplier   2 in X"},
       {"P-Y multiplier   2 in X", "a row of piles needs one greater than 0.0"}},
      {"a Y row's p-y multiplier below 0", example_text("group_py_multipliers.in"),
       [](PreModel& m) { m.arrays.pymult(0, 1) = -0.5f; }, {"P-Y multipliers", "P-Y multiplier   1 in Y"},
       {"P-Y multiplier   1 in Y"}},
      // The pile editor's Rows box takes the grid's rows as those the
      // multipliers were filled for; piles put back in the row left out then
      // make the third X row one of piles, with no multiplier given.
      {"piles put back in a row the multipliers were not given for", group_without_third_x_row(),
       [](PreModel& m) {
         m.grid.missing = 0;
         m.grid.piles = 6;
       },
       {"P-Y multipliers", "P-Y multiplier   3 in X"}, {"P-Y multiplier   3 in X"}, std::array<int, 2>{3, 2}},
      {"a soil value outside its domain kept", example_text("pier.in"),
       [](PreModel& m) { m.arrays.pydata(1, 1) = -0.09f; },
       {"Soil", "Soil layer   1: subgrade modulus k (value  2 of its bottom line) =", "It must not be below 0.0"},
       {"Soil layer   1: subgrade modulus k (value  2 of its bottom line) ="}},
      // input_echo.in's spiral of 0.265242 ksi holds f'c down to 0.110748 ksi.
      {"a confined circle's f'c set below its spiral's range", example_text("input_echo.in"),
       [](PreModel& m) {
         PropertyValues p;
         get_propset(m.property_sets, p, 1);
         p.concrete[0] = 0.1f;
         pre_model::testing::RecordingNotices quiet;
         put_propset(m.property_sets, p, 1, quiet);
       },
       {"Pile segment 1", "THE CONCRETE STRENGTH FPC =  0.1000E+00 IS CONFINED BY A LATERAL PRESSURE FL =  0.2652E+00"},
       {"THE CONCRETE STRENGTH FPC =  0.1000E+00 IS CONFINED BY A LATERAL PRESSURE FL =  0.2652E+00"}},
      // Its bars of 165 ksi fold their hardening curve back (it rises up to
      // 151.07 ksi at Es 29000).
      {"a confined circle's bars set to 165 ksi", example_text("input_echo.in"),
       [](PreModel& m) {
         PropertyValues p;
         get_propset(m.property_sets, p, 1);
         p.steel[0][0] = 165.0f;
         pre_model::testing::RecordingNotices quiet;
         put_propset(m.property_sets, p, 1, quiet);
       },
       {"Pile segment 1", "THE MILD STEEL (BARS) OF A CONFINED SECTION HAS NO RISING HARDENING CURVE"},
       {"THE MILD STEEL (BARS) OF A CONFINED SECTION HAS NO RISING HARDENING CURVE",
        "FY=  0.1650E+03  E=  0.2900E+05"}},
      {"a cap form's invalid values kept", example_text("pier.in"),
       [](PreModel& m) {
         m.cap.t = -10.0f;
         m.cap.e = 1.0e38f;
         m.cap.u = -1.0f;
       },
       {"Pile cap", "invalid"}, {}},
  };
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto r = pre_model::testing::retrieve_text(c.text);
    ASSERT_TRUE(r->outcome.ok) << r->outcome.failure.first;
    PreModel& m = r->model();
    c.leave(m);
    // Save composes the file, then looks for what the run stops on.
    std::array<int, 2> rows = c.py_rows.value_or(r->outcome.py_multiplier_row_counts);
    pre_model::testing::RecordingNotices notices;
    const pre_model::ComposedFile file = pre_model::compose_input_file(m, rows, pre_model::UnitForm::kips_inches, notices);
    ASSERT_TRUE(file.outcome.ok) << file.outcome.first;
    const std::vector<pre_model::RunGap> gaps = pre_model::gaps_the_run_stops_on(m, pre_model::UnitForm::kips_inches);
    std::string said;
    for (const auto& g : gaps) said += g.what + ": " + g.wrong + "\n";
    for (const std::string& w : c.words) EXPECT_NE(said.find(w), std::string::npos) << said;
    EXPECT_EQ(gaps.empty(), c.words.empty()) << said;

    const fs::path dir = root / std::to_string(++number);
    const int status = run_model(dir, file.text);
    const std::string report = read_file(dir / "m.out");
    EXPECT_EQ(status, c.words.empty() ? 0 : 1) << file.text << report;
    for (const std::string& e : c.engine) EXPECT_NE(report.find(e), std::string::npos) << e << "\n" << report;
  }
  fs::remove_all(root);
}

// Every stop and warning of a section's own values names the property group
// it is met in, on every path that reads one: a column's pile segments 1 and
// 2, a pier's column and beam, a high mast's arm, and the retaining and
// sound walls' stems (a retaining wall's groups are passed over before its
// own lines, then read). The faulty group stands in for a rectangle of two
// mild bar groups; each message line is followed, within its text, by the
// line naming the group, however often the run prints it.
TEST(SaveWords, EverySectionStopAndWarningNamesItsGroupOnEveryPath) {
  const fs::path root = test_temp_path("section_named");
  const std::string good = " K=2 M=1 C=4,3600 S=60,0,0,0,29000,0,0,0 I=0\n W=36 N=2\n NG=2 HPI=0\n"
                           " 1 -14 -14 0 N=4 D=2\n 1 -14 14 0 N=4 D=2\n";
  // A pile segment's group gives its length after K=.
  const auto segment = [](std::string g) { return edited(g, " M=", " L=120 M="); };
  const std::string column = example_text("nonlinear_column.in");
  const std::string column_pile = " L=240 M=1 C=5,4000 S=0,270,0,0,0,28500,0,0 K=2 I=0\n W=18 N=1\n";
  const std::string pier = example_text("pier.in");
  const std::string pier_members = " N=2 C=2 B=1 O=36 S=72 H=180\n A=1000 J=100000 I=80000 80000 E=4000 G=1700\n"
                                   " A=1200 J=120000 I=90000 90000 E=4000 G=1700\n"
                                   " A=1000 J=100000 I=80000 80000 E=4000 G=1700\n";
  const std::string four = example_text("four_piles_cap.in");
  const std::string on_four = four.substr(0, four.find("STRUCT"));
  const std::string cap = "CAP\n E=4000000 U=0.2 T=100\n 0\nLOAD\n";
  const std::string pile_named = " In the cross section of pile segment   ";
  const std::string member_named = " In the cross section of property group   ";
  const struct {
    const char* what;
    std::function<std::string(const std::string&)> model;  // the model with the faulty group in its place
    std::string named;
  } paths[] = {
      {"a column's pile segment 1", [&](const std::string& g) { return edited(column, column_pile, segment(g)); },
       pile_named + "1 (PILE section)"},
      {"a column's pile segment 2",
       [&](const std::string& g) { return edited(column, " G=1\n" + column_pile, " G=2\n" + segment(good) + segment(g)); },
       pile_named + "2 (PILE section)"},
      {"a pier's columns",
       [&](const std::string& g) { return edited(pier, pier_members, " N=2 C=2 B=1 O=36 S=72 H=180 J=2\n" + g + good + good); },
       member_named + "1 of the structure (after the structure line)"},
      {"a pier's beam",
       [&](const std::string& g) { return edited(pier, pier_members, " N=2 C=2 B=1 O=36 S=72 H=180 J=2\n" + good + g + good); },
       member_named + "2 of the structure (after the structure line)"},
      {"a high mast's arm",
       [&](const std::string& g) {
         return edited(on_four, " 1 U=0 N=5", " 2 U=0 N=5") + "MAST\n N=1 C=3 H=120 W=60 J=2\n" + good + g +
                " C=0.1 0.1\n A=0.1 0.1\n" + cap + " 7 L=1 F=0 0 500 0 2000 0\n 7 L=2 F=0 0 500 0 0 0\n 0\n";
       },
       member_named + "2 of the structure (after the structure line)"},
      {"a retaining wall's stem",
       [&](const std::string& g) {
         return on_four + "RETAIN\n N=1 H=240 S=100 J=2\n" + g +
                " O=1 L=2\n A=90\n T=120 S=4 P=0,30,20 G=0.0001,0.0001\n T=120 S=2 P=0,34,20 G=0.0001,0.0001\n L=1\n" +
                cap + " 7 F=0 0 500 0 2000 0\n 0\n";
       },
       member_named + "1 of the structure (after the structure line)"},
      {"a sound wall's stem",
       [&](const std::string& g) {
         return on_four + "SOUND\n N=1 C=3 H=120 S=100 J=2\n" + g + " L=0.01\n" + cap + " 7 F=0 0 500 0 2000 0\n 0\n";
       },
       member_named + "1 of the structure (after the structure line)"},
  };
  const std::string bars = "N=2\n NG=2 HPI=0\n 1 -14 -14 0 N=4 D=2\n 1 -14 14 0 N=4 D=2\n";
  const struct {
    const char* what;
    std::string group;
    bool stops;
    std::string line;  // the message's first line
  } faults[] = {
      {"no material option", edited(good, "M=1 C=4,3600 S=60,0,0,0,29000,0,0,0", "M=0"), true,
       " *** Error - THE VALUE OF MATOPT MUST BE 1 OR 2"},
      {"no shape", edited(good, "K=2", "K=0"), true, " *** Error - THE VALUE FOR KTYPE MUST BE 1 2 OR 3"},
      {"no reinforcement option", edited(good, bars, "N=0\n"), true,
       " *** Error - THE VALUE FOR ISTNOPT MUST BE 1 OR 2"},
      {"a negative f'c", edited(good, "C=4,3600", "C=-4,3600"), true,
       " *** ERROR - THE CONCRETE STRENGTH MUST NOT BE NEGATIVE"},
      {"no Ec under f'c", edited(good, "C=4,3600", "C=4,0"), true,
       " *** ERROR - THE CONCRETE MODULUS MUST BE POSITIVE WHEN THERE IS CONCRETE"},
      {"bars without a yield", edited(good, "S=60,0,0,0,29000", "S=0,0,0,0,0"), true,
       " *** Error - Reinforced sections are specified"},
      {"a width of 0", edited(good, "W=36", "W=0"), true, " *** Error - THE INPUT VALUE FOR WIDTH SHOULD BE POSITVE"},
      {"a bar group along axis 4", edited(good, "N=4 D=2\n 1 -14 14", "N=4 D=4\n 1 -14 14"), true,
       " *** Error - THE INPUT FOR GENERATION CODE - D SHOULD BE  \"2\" OR \"3\""},
      {"a standard H shape the table has not", " K=3 M=1 C=0,0 S=0,0,50,0,0,0,29000,0 I=0\n OR=2\n D=14 U=118\n", true,
       " *** - ERROR - SECTION INPUT NOT STANDARD H-PILE"},
      {"a strand yield without its modulus", edited(good, "S=60,0,0,0", "S=60,40,0,0"), false,
       " *** Warning - Both Fy and E are not specified for cross section"},
  };
  int number = 0;
  for (const auto& p : paths) {
    for (const auto& f : faults) {
      SCOPED_TRACE(std::string(p.what) + ", " + f.what);
      const std::string text = p.model(f.group);
      const fs::path dir = root / std::to_string(++number);
      const int status = run_model(dir, text);
      std::istringstream report(read_file(dir / "m.out"));
      std::vector<std::string> lines;
      for (std::string l; std::getline(report, l);) lines.push_back(l);
      EXPECT_EQ(status == 1, f.stops) << text;
      int met = 0;
      for (std::size_t k = 0; k < lines.size(); ++k) {
        if (!lines[k].starts_with(f.line)) continue;
        ++met;
        // The group's number, never a 0 standing for it.
        EXPECT_FALSE(lines[k].ends_with(" 0")) << lines[k];
        const auto end = lines.begin() + static_cast<std::ptrdiff_t>(std::min(lines.size(), k + 7));
        EXPECT_NE(std::find(lines.begin() + static_cast<std::ptrdiff_t>(k), end, p.named), end)
            << p.named << "\n" << text;
      }
      EXPECT_GE(met, 1) << f.line << "\n" << text;
    }
  }
  if (!HasFailure()) fs::remove_all(root);
}

}  // namespace
}  // namespace zandor::testing
