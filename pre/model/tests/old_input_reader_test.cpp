/*
 * Checks how the old positional pile-input layout is read into a PreModel, and which files it
 * refuses. Parts holds the pieces the cases replace, and small_file splices them between fixed
 * lines into one file text. Each table case edits a fresh Parts, may cut or patch the finished
 * text, and reads it through read_old. The case then compares the notice boxes raised, and either
 * the failure pair or chosen model fields. A second test checks that has_pile_header tells a keyed
 * file from an old one and leaves the stream at its first line.
 */
#include "zandor/pre_model/old_input_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "zandor/pre_model/testing/old_layout_fixture.h"
#include "zandor/pre_model/testing/retrieve_fixture.h"

namespace zandor::pre_model {
namespace {

using testing::Retrieved;

// The parts of a small positional file that the cases change.
struct Parts {
  // Five values by default; the six-value form, with TOL1 second, is still read, but it raises a
  // notice box.
  std::string control2 = "0 1 1.0E10 2 1";
  std::string pile = "480 3600 20000 40000 452.4 24";
  std::string grid = "1 1\n1.0\n1.0\n0";
  std::string soil = "1 0 0\n10 0.05 0.00006 0 0 0 0 0 0 120 1\n11 0.06 0.00006 0 0 0 0 0 0 0 0";
  std::string tip = "0.5 0.25 0";
  std::string structure = "N=1 C=3 B=2,2 S=0 H=240 O=0 A=0,0";
  std::string members =
      "1 A=36 J=500 I=1000,2000 E=3600 G=1500\n"
      "2 A=48 J=600 I=1500,2500 E=3600 G=1500\n"
      "3 A=60 J=700 I=2000,3000 E=3600 G=1500";
  // small_file adds no newline after extras, so each extra line must carry its own.
  std::string extras;  // lines with their newlines
  std::string springs = "0";
};

// Every line outside Parts stays the same across cases, and the text ends with one load line and a
// closing "0" line. The cut cases rely on that ending: dropping the last two characters removes
// the "0\n".
std::string small_file(const Parts& p) {
  return "Small pier\nKIPS\n L=1\n1 U=0\n" + p.control2 + "\n" + p.pile + "\n12 0 1 1\n" + p.grid + "\n50 1.0\n" +
         p.soil + "\n" + p.tip + "\n0\nskipped\n" + p.structure + "\n" + p.members + "\n" + p.extras +
         "E=3600 U=0.2 T=48\n" + p.springs + "\n1 L=1 F=10 0 0 0 0 0\n0\n";
}

// The load list is cleared before reading, so the spring and load lookups see only what this text
// put there.
std::unique_ptr<Retrieved> read_old(const std::string& text) {
  auto r = std::make_unique<Retrieved>();
  clear_load_list(r->model().load_list);
  std::istringstream in(text);
  r->outcome = read_old_input_file(in, "small.in", r->model(), r->notices);
  return r;
}

// The small file defines one property set, so set 1 sits at index 0.
const PropertyValues& set1(const PreModel& m) { return m.property_sets.sets[0]; }

// Property lines are numbered from 4, after the three members of Parts; for example, n = 2 adds
// lines for 4 and 5. Each begins with a newline, so it follows the last member line directly.
std::string extra_sets(int n) {
  std::string s;
  for (int k = 0; k < n; ++k) s += "\n" + std::to_string(k + 4) + " A=10 J=10 I=10,10 E=3600 G=1500";
  return s;
}

TEST(OldInputFile, LinesOfEachKindReadAsTheLayoutHasThem) {
  const std::string tol1 = "Trying to read an old file format|TOL1 value is skipped";
  // The control values "0 1 1.0E10 2 1" land as iflex 0, itip 1, tstif 1.0e10, ktype 2 and nlopt
  // 1. Width 24 is the pile line's last value, and inertia[1] = 20000 is its third.
  const auto control_as_given = [](const PreModel& m, const ReadOutcome&) {
    EXPECT_EQ(m.soil.iflex, 0);
    EXPECT_EQ(m.soil.itip, 1);
    EXPECT_EQ(m.soil.tstif, 1.0e10f);
    EXPECT_EQ(set1(m).ktype, 2);
    EXPECT_EQ(m.control.nlopt, 1);
    EXPECT_EQ(set1(m).width, 24.0f);
    EXPECT_EQ(set1(m).inertia[1], 20000.0f);
  };
  const std::string layer2 = "\n20 0.07 0.00006 0 0 0 0 0 0 240 1\n21 0.08 0.00006 0 0 0 0 0 0 0 0";
  const std::string layer3 = "\n30 0.09 0.00006 0 0 0 0 0 0 60 1\n31 0.1 0.00006 0 0 0 0 0 0 0 0";
  struct Case {
    const char* what;
    std::function<void(Parts&)> edit;
    std::vector<std::string> boxes;
    // The failure is compared as its two parts joined by '|', and each box is joined the same way.
    std::string failure;  // empty: read
    std::function<void(const PreModel&, const ReadOutcome&)> check;
    // Runs on the finished text after small_file, for cases that truncate or patch lines that
    // Parts does not hold.
    std::function<void(std::string&)> cut = nullptr;
  };
  const Case cases[] = {
      {"five-value control line", [](Parts&) {}, {}, "", control_as_given},
      {"six-value control line: TOL1 second", [](Parts& p) { p.control2 = "0 0.01 1 1.0E10 2 1"; }, {tol1}, "",
       control_as_given},
      {"KTYPE 0", [](Parts& p) { p.control2 = "0 1 1.0E10 0 1"; },
       {"A pile shape MUST be defined|DEFAULTED to square (ktype=1)"}, "",
       [](const PreModel& m, const ReadOutcome&) {
         // A ktype of 0 is replaced by 1, with a box, and the width from the pile line stays.
         EXPECT_EQ(set1(m).ktype, 1);
         EXPECT_EQ(set1(m).width, 24.0f);
       }},
      {"no NLOPT", [](Parts& p) { p.control2 = "0 1 1.0E10 2"; }, {},
       "The Nonlinear/Linear option MUST|be specified (nlopt line 5) ** ABORT", nullptr},
      {"bar groups with direction letters y and X",
       [](Parts& p) {
         // With a last control value of 2, the pile block is read in its several-line form, and
         // its "C" line is kept as a model comment.
         p.control2 = "0 1 1.0E10 2 2";
         p.pile = "480 1 5 60 29000 4000 1\nC mild steel\n24 0 2 0\n2\n0.79 9 0 N= 4 D= y\n0.79 0 9 N= 3 D= X";
       },
       {}, "",
       [](const PreModel& m, const ReadOutcome&) {
         const PropertyValues& p = set1(m);
         EXPECT_EQ(p.matopt, 1);
         EXPECT_EQ(p.concrete, (std::array<float, 2>{5.0f, 4000.0f}));
         EXPECT_EQ(p.ksteel, (std::array<std::int32_t, 4>{1, 0, 0, 0}));
         EXPECT_EQ(p.steel[0][0], 60.0f);
         EXPECT_EQ(p.steel[1][0], 29000.0f);
         EXPECT_EQ(p.steel[0][1], 0.0f);
         EXPECT_EQ(p.istnopt, 2);
         // The direction letter picks the steel type whatever its case: y gives 2 and X gives 3.
         // The 9 then lands in coord2 and coord3 respectively.
         ASSERT_EQ(p.bar_group_count, 2);
         EXPECT_EQ(p.bar_groups[0].steel_type, 2.0f);  // generated along 2
         EXPECT_EQ(p.bar_groups[0].bar_count, 4);
         EXPECT_EQ(p.bar_groups[0].coord2, 9.0f);
         EXPECT_EQ(p.bar_groups[1].steel_type, 3.0f);
         EXPECT_EQ(p.bar_groups[1].bar_count, 3);
         EXPECT_EQ(p.bar_groups[1].coord3, 9.0f);
         ASSERT_EQ(m.comments.lines.size(), 1u);
         EXPECT_EQ(m.comments.lines[0].owner, comment_owner::after_linear_groups);
         EXPECT_EQ(m.pile.total_length, 480.0f);
       }},
      {"custom curves of concrete and mild steel, one layer of a round section",
       [](Parts& p) {
         p.control2 = "0 1 1.0E10 1 2";
         p.pile = "480 2\nC curves\n3 -2.89 -3.4 0\n-0.0038 -0.002 0\n2 -60 60\n-0.02 0.02\n36 30 0 1.0 12 0";
       },
       {}, "",
       [](const PreModel& m, const ReadOutcome&) {
         const PropertyValues& p = set1(m);
         // Pile line "480 2" selects matopt 2, where each curve line gives a point count, then its
         // stresses, and the next line gives its strains. So "3 -2.89 -3.4 0" puts -3.4 in
         // stresses[1].
         EXPECT_EQ(p.matopt, 2);
         EXPECT_EQ(p.concrete_curve.points, 3);
         EXPECT_EQ(p.concrete_curve.stresses[1], -3.4f);
         EXPECT_EQ(p.concrete_curve.strains[0], -0.0038f);
         EXPECT_EQ(p.ksteel, (std::array<std::int32_t, 4>{1, 0, 0, 0}));
         EXPECT_EQ(p.steel_curves[0].points, 2);
         EXPECT_EQ(p.steel_curves[0].strains[1], 0.02f);
         // The last pile line "36 30 0 1.0 12 0" gives width 36, coord2 30, area 1.0 and 12 bars.
         EXPECT_EQ(p.width, 36.0f);
         ASSERT_EQ(p.bar_group_count, 1);
         EXPECT_EQ(p.bar_groups[0].coord2, 30.0f);
         EXPECT_EQ(p.bar_groups[0].area, 1.0f);
         EXPECT_EQ(p.bar_groups[0].bar_count, 12);
         EXPECT_EQ(p.ispti, 1);
         EXPECT_EQ(m.comments.lines.size(), 1u);
       }},
      {"soil count 2 0 0: two layers one under the other", [&](Parts& p) { p.soil = "2 0 0" + p.soil.substr(5) + layer2; },
       {}, "",
       [](const PreModel& m, const ReadOutcome&) {
         // Each layer takes two rows, its top line then its bottom line, and column 0 holds each
         // line's first value. The bottom row's columns 14 and 15 hold the layer's top and bottom
         // elevations, built down from 0 by each top line's tenth value: 120 then 240 give 0 to
         // -120 and -120 to -360.
         const auto& py = m.arrays.pydata;
         EXPECT_EQ(m.soil.layers, 2);
         EXPECT_EQ(py(1, 14), 0.0f);
         EXPECT_EQ(py(1, 15), -120.0f);
         EXPECT_EQ(py(0, 18), -120.0f);
         EXPECT_EQ(py(3, 14), -120.0f);
         EXPECT_EQ(py(3, 15), -360.0f);
         EXPECT_EQ(py(2, 0), 20.0f);
         EXPECT_EQ(py(3, 0), 21.0f);
         EXPECT_EQ(py(2, 11), 1.0f);
         EXPECT_EQ(py(2, 12), 1.0f);
         // qz[0] is the tip line's first value.
         EXPECT_EQ(m.soil.qz[0], 0.5f);
       }},
      {"soil count 0 0 3: the older form", [&](Parts& p) { p.soil = "0 0 3" + p.soil.substr(5) + layer2 + layer3; },
       {"Trying to read an old file format|NLAYER set to the third value on the line"}, "",
       [](const PreModel& m, const ReadOutcome&) {
         // With three layers of 120, 240 and 60, layer 3's bottom row (row 5) reaches -420. qz[1]
         // is the tip line's second value.
         EXPECT_EQ(m.soil.layers, 3);
         EXPECT_EQ(m.arrays.pydata(5, 15), -420.0f);
         EXPECT_EQ(m.soil.qz[1], 0.25f);
       }},
      {"lateral model 7 on a top line: its curve after the bottom line",
       [](Parts& p) {
         // Model 7 on the top line makes four more lines follow the bottom line: top x, top y,
         // bottom x and bottom y. Here the top curve has 4 points and the bottom curve has 2.
         p.soil = "1 0 0\n0 0 0.00007 0 0 0 0 0 0 120 7\n0 0 0.00007 0 0 0 0 0 0 0 0\n0 0.5 1 2\n0 0.25 0.5 0.75\n0 1\n0 2";
       },
       {}, "",
       [](const PreModel& m, const ReadOutcome&) {
         const UserCurve& u = m.user_curves.curves[static_cast<std::size_t>(user_curve_slot(1, 1))];
         EXPECT_EQ(u.x_top[3], 2.0f);
         EXPECT_EQ(u.y_top[3], 0.75f);
         EXPECT_EQ(u.x_bottom[1], 1.0f);
         EXPECT_EQ(u.y_bottom[1], 2.0f);
         EXPECT_EQ(m.soil.qz[0], 0.5f);  // the tip line after the curve
       }},
      // A line with "C" in column 1 is a comment: the structure line starts with a blank.
      {"a structure line without N=", [](Parts& p) { p.structure = " C=3 B=2,2 H=240 A=0,0"; }, {}, "",
       [](const PreModel& m, const ReadOutcome&) {
         // Without N=, the pier flag and the column count stay 0, although C=3 is on the line.
         EXPECT_EQ(m.structure.pier, 0);
         EXPECT_EQ(m.pier.columns, 0);
       }},
      {"member lines by property number, extra member M= 15 held as 10",
       [](Parts& p) {
         // A=1,6 asks for one extra member and six extra property sets. So six more property lines
         // follow the members, and the extra-member line comes just before the cap line.
         p.structure = "N=1 C=3 B=2,2 H=240 A=1,6";
         p.members += extra_sets(6);
         p.extras = "1 10 M= 15\n";
       },
       {}, "",
       [](const PreModel& m, const ReadOutcome&) {
         const auto& s = m.members.slots;
         EXPECT_EQ(s[1], (std::array<float, 7>{1000, 2000, 500, 36, 3600, 1500, 0}));  // column
         EXPECT_EQ(s[3][3], 48.0f);                                                 // beam
         EXPECT_EQ(s[4][3], 60.0f);                                                 // center beam
         EXPECT_EQ(s[7][0], 10.0f);                                                 // extra set 1
         EXPECT_EQ(s[12][0], 10.0f);                                                // extra set 6
         EXPECT_EQ(s[0], (std::array<float, 7>{1.0e7f, 0, 0, 360000, 3600, 1500, 0}));
         EXPECT_EQ(m.arrays.lmxtra(0, 0), 1);
         EXPECT_EQ(m.arrays.lmxtra(0, 1), 10);
         EXPECT_EQ(m.arrays.lmxtra(0, 2), 4 - 10);  // extra set 6: property 10 of the file
         EXPECT_EQ(m.extra_end_recorded(0, 0), 0);  // placed by the next generation
       }},
      {"springs by A= and by S=", [](Parts& p) { p.springs = "2\n5 A=100\n7 S=1 2 3 4 5 6"; }, {}, "",
       [](const PreModel& m, const ReadOutcome&) {
         // A= repeats one value over all six spring terms, while S= gives six separate ones. The
         // load line after the springs is still read: node 1, case 1 gets 10.
         EXPECT_EQ(get_node_spring(m.load_list, 5), (SixValues{100, 100, 100, 100, 100, 100}));
         EXPECT_EQ(get_node_spring(m.load_list, 7), (SixValues{1, 2, 3, 4, 5, 6}));
         EXPECT_EQ(m.counts.springs, 2);
         EXPECT_EQ(get_node_load(m.load_list, 1, 1)[0], 10.0f);
       }},
      {"a column without piles drops its multiplier",
       [](Parts& p) { p.grid = "3 2\n36 48\n60\n0.8 0.4 0.3\n0.7 0.5\n2\n2 1\n2 2"; }, {}, "",
       [](const PreModel& m, const ReadOutcome& r) {
         // The 3 by 2 grid loses column 2 in both rows, leaving 4 piles. In row 0 the multiplier
         // 0.4 of that column is dropped, 0.3 moves to index 1 and index 2 becomes 0, so both rows
         // count two multipliers.
         EXPECT_EQ(r.py_multiplier_row_counts, (std::array<int, 2>{2, 2}));
         EXPECT_EQ(m.arrays.pymult(0, 0), 0.8f);
         EXPECT_EQ(m.arrays.pymult(1, 0), 0.3f);
         EXPECT_EQ(m.arrays.pymult(2, 0), 0.0f);
         EXPECT_EQ(m.arrays.pymult(1, 1), 0.5f);
         EXPECT_EQ(m.grid.piles, 4);
       }},
      {"the end of the file ends the load list", [](Parts&) {}, {}, "",
       [](const PreModel& m, const ReadOutcome&) { EXPECT_EQ(get_node_load(m.load_list, 1, 1)[0], 10.0f); },
       [](std::string& t) { t.resize(t.size() - 2); }},
      {"NPX 60", [](Parts& p) { p.grid = "60 1"; }, {}, "Grid line: NPX 60|is outside 1 to 50 - nothing retrieved",
       nullptr},
      {"a missing pile outside the grid", [](Parts& p) { p.grid = "2 2\n36\n48\n1 1\n1 1\n1\n3 1"; }, {},
       "Missing piles: missing pile column 3|is outside 1 to 2 - nothing retrieved", nullptr},
      {"a single row of two piles", [](Parts& p) { p.grid = "2 1\n36\n0\n1 1\n1\n0"; }, {},
       "Grid line: Can not specify a single row of piles.|Must have more rows and remove piles to get single row\n"
       "or a 1 x 1 (Single) pile. - nothing retrieved",
       nullptr},
      {"a single column of 50 piles", [](Parts& p) { p.grid = "1 50\n0\n36\n1\n1\n0"; }, {},
       "Grid line: Can not specify a single row of piles.|Must have more rows and remove piles to get single row\n"
       "or a 1 x 1 (Single) pile. - nothing retrieved",
       nullptr},
      {"21 layers", [](Parts& p) { p.soil = "21 0 0"; }, {},
       "Soil lines: number of layers 21|is outside 0 to 20 - nothing retrieved", nullptr},
      {"seven extra property sets", [](Parts& p) { p.structure = "N=1 A=1,7"; }, {},
       "Structure line: extra member property sets 7|is outside 0 to 6 - nothing retrieved", nullptr},
      {"501 extra members", [](Parts& p) { p.structure = "N=1 A=501,0"; }, {},
       "Structure line: extra members 501|is outside 0 to 500 - nothing retrieved", nullptr},
      {"the end of the file before the cap line", [](Parts&) {}, {},
       "The input file ends before its loads|Nothing was retrieved", nullptr,
       [](std::string& t) { t.resize(t.find("E=3600")); }},
      {"an empty file", [](Parts&) {}, {}, "Error in reading file|small.in", nullptr, [](std::string& t) { t.clear(); }},
      // A stiffness-run flag other than 0 or 1, which the run stops on.
      {"a stiffness-run flag of 2", [](Parts&) {}, {},
       "Control lines: The stiffness-run flag (S= of the first CONTROL line) was given as           2|"
       "It must be 0 (no stiffness run) or 1 (foundation-stiffness run) - nothing retrieved",
       nullptr, [](std::string& t) { t.replace(t.find("\n1 U=0\n"), 7, "\n1 U=0 S=2\n"); }},
      {"a stiffness-run flag of -1", [](Parts&) {}, {},
       "Control lines: The stiffness-run flag (S= of the first CONTROL line) was given as          -1|"
       "It must be 0 (no stiffness run) or 1 (foundation-stiffness run) - nothing retrieved",
       nullptr, [](std::string& t) { t.replace(t.find("\n1 U=0\n"), 7, "\n1 U=0 S=-1\n"); }},
  };
  // Each case starts from a default Parts, so no edit carries over into the next case.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Parts parts;
    k.edit(parts);
    std::string text = small_file(parts);
    if (k.cut) k.cut(text);
    auto r = read_old(text);
    // Boxes are compared in every case, including refused files, which must raise none.
    EXPECT_EQ(r->notices.boxes, k.boxes);
    // A refused file ends the case after its failure text; the model is not inspected.
    if (!k.failure.empty()) {
      EXPECT_FALSE(r->outcome.ok);
      EXPECT_EQ(r->outcome.failure.first + "|" + r->outcome.failure.second, k.failure);
      continue;
    }
    ASSERT_TRUE(r->outcome.ok) << r->outcome.failure.first << " / " << r->outcome.failure.second;
    // Every file that is read must leave a model present with exactly one property set.
    EXPECT_TRUE(r->model().model_present);
    EXPECT_EQ(r->model().property_sets.nseg, 1);
    if (k.check) k.check(r->model(), r->outcome);
  }
}

// Three inputs: the old-layout fixture, a keyed text with a PILE line, and an empty text, which
// counts as old.
TEST(OldInputFile, AFileWithoutAPileHeaderIsOfTheOldLayout) {
  for (const auto& [text, keyed] : std::vector<std::pair<std::string, bool>>{
           {testing::old_pier_file(), false}, {"PROBLEM\nt\nu\n:\nPILE\nNSEG= 1\n", true}, {"", false}}) {
    std::istringstream in(text);
    EXPECT_EQ(has_pile_header(in), keyed) << text;
    std::string first;
    std::getline(in, first);  // rewound to the top
    // For the empty text, find returns npos, so the expected first line is the whole empty text.
    EXPECT_EQ(first, text.substr(0, text.find('\n')));
  }
}

}  // namespace
}  // namespace zandor::pre_model
