/*
 * Checks the text the input writer produces for the engine's input file: the pile section, the
 * property-group lines of each section kind, the short PROBLEM, PRINT, CONTROL, MISSING and BATTER
 * decks, the cleaning of a soil-layer record, and the SOIL deck. Most tests build a model by hand,
 * run a writer into an ostringstream and compare the result with a golden text built by lines().
 * Several also check the model afterwards, because write_pile_section settles values in the model
 * it is given: the fixity, the free length, S= and the p-y multiplier defaults. Both unit forms
 * are covered. In the mixed form, lengths come out in feet and some soil and weight values are
 * scaled.
 */
#include "zandor/pre_model/input_writer.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "zandor/pre_model/foundation_deck_of.h"
#include "zandor/pre_model/testing/carved_model.h"
#include "zandor/pre_model/testing/recording_notices.h"
#include "zandor/pre_model/testing/sample_sections.h"

namespace zandor::pre_model {
namespace {

using testing::linear_round;
using testing::nonlinear;

using testing::CarvedModel;

// Joins the strings with a newline after each, so a golden text reads as one argument per file
// line. An empty list gives an empty string.
std::string lines(std::initializer_list<const char*> ls) {
  std::string s;
  for (const char* l : ls) s += std::string(l) + "\n";
  return s;
}

// Two linear segments under a 3 x 3 group with 36 spacings, cap at 12.
std::unique_ptr<CarvedModel> two_segment_model() {
  // Each call builds a fresh model, so changes made by one test or case never reach another.
  auto c = std::make_unique<CarvedModel>();
  PreModel& m = c->model;
  // Collects whatever put_propset reports. The notices are not checked here.
  testing::RecordingNotices notices;
  // Set 1 is a 40-long linear round section and set 2 is 60 long. These become the "L= 40." and
  // "L= 60." lines of the golden text.
  put_propset(m.property_sets, linear_round(40.0f), 1, notices);
  put_propset(m.property_sets, linear_round(60.0f), 2, notices);
  // Only the first nseg sets count as segments, so both sets are written.
  m.property_sets.nseg = 2;
  m.control.nlopt = 1;
  m.pile.total_length = 100.0f;
  m.pile.slump = 7.0f;
  m.pile.unit_weight = 0.0000868f;
  // Left at 0. The writer settles it to 1, writes "P= 1." and leaves the 1 in the model.
  m.pile.partial_fixity = 0.0f;
  // With the ground at 0, this gives the free length of 12 that the writer stores.
  m.pile.cap_elevation = 12.0f;
  m.pile.axeff = 1.0f;
  m.control.ground_elevation = 0.0f;
  m.grid.kfix = 1;
  m.grid.pile_s = 1;
  m.grid.npx = 3;
  m.grid.npy = 3;
  m.grid.piles = 9;
  // Two spacings of 36 in each direction for the three piles a side. Each direction is written as
  // a "36. 36." line.
  for (int k = 0; k < 2; ++k) m.arrays.pspacx(k, 0) = m.arrays.pspacy(k, 0) = 36.0f;
  // Marks all nine grid positions as holding a pile, so three columns and three rows are occupied.
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) c->present(i, j);
  return c;
}

TEST(PileSection, KipsAndInchesFormLineForLine) {
  auto c = two_segment_model();
  std::array<int, 2> counts{};
  std::ostringstream out;
  // counts receives the occupied column and row counts that the multiplier defaults are based on.
  const PileSectionOutcome r = write_pile_section(out, c->model, counts, UnitForm::kips_inches);
  EXPECT_TRUE(r.outcome.ok);
  EXPECT_FALSE(r.free_length_too_long);
  EXPECT_EQ(out.str(), lines({
                           "PILE",
                           "NSEG= 2 S= 7. M= 0.0000868 P= 1.",
                           "L= 40. E= 3600. I= 20000. , 20000. J= 40000. A= 452.4 D= 24. K= 1",
                           "L= 60. E= 3600. I= 20000. , 20000. J= 40000. A= 452.4 D= 24. K= 1",
                           "E= 12. H= 1 S= 1 A= 1.",
                           "3 3 : NPX, NPY",
                           "36. 36.",
                           "36. 36.",
                           "0.3 0.4 0.8",
                           "0.3 0.4 0.8",
                           ":",
                       }));
  // What the writer settled stays in the model.
  EXPECT_EQ(c->model.pile.partial_fixity, 1.0f);
  // Three columns and three rows are occupied, so both counts are 3.
  EXPECT_EQ(counts, (std::array<int, 2>{3, 3}));
  // The 0.3 written as the first y multiplier is also stored in the model.
  EXPECT_EQ(c->model.arrays.pymult(0, 1), 0.3f);
  // The cap elevation 12 minus the ground elevation 0.
  EXPECT_EQ(c->model.pile.free_length, 12.0f);
}

// The mixed form scales M= by 1,728,000: 0.0000868 x 1,728,000 = 149.9904. Lengths are divided by
// 12: 40 gives 3.3333333, 60 gives 5, and the cap elevation 12 gives 1.
TEST(PileSection, TheMixedFormDiffersInElevationWeightAndLengthsOnly) {
  auto c = two_segment_model();
  std::array<int, 2> counts{};
  std::ostringstream out;
  write_pile_section(out, c->model, counts, UnitForm::mixed);
  EXPECT_EQ(out.str(), lines({
                           "PILE",
                           "NSEG= 2 S= 7. M= 149.9904 P= 1.",
                           // 40 inches: 3.333333 feet would run on 39.999996.
                           "L= 3.3333333 E= 3600. I= 20000. , 20000. J= 40000. A= 452.4 D= 24. K= 1",
                           "L= 5. E= 3600. I= 20000. , 20000. J= 40000. A= 452.4 D= 24. K= 1",
                           "E= 1. H= 1 S= 1 A= 1.",
                           "3 3 : NPX, NPY",
                           "36. 36.",
                           "36. 36.",
                           "0.3 0.4 0.8",
                           "0.3 0.4 0.8",
                           ":",
                       }));
}

// Each case changes one input of the two-segment model and checks what the writer leaves in S=,
// the free length, the segment count and the returned flag.
TEST(PileSection, AdjustmentsOfTheModel) {
  struct Case {
    const char* what;
    int nseg;
    float cap, ground;
    int s_before, s_after;
    bool too_long;
  };
  // The last case puts the cap at 100, the pile's whole total length. It gives a free length of
  // 100 and raises free_length_too_long, but S= stays 3.
  const Case cases[] = {
      {"no segment yet: segment 1 takes the total length", 0, 12.0f, 0.0f, 1, 1, false},
      // The run records the count as given in its pile file.
      {"cap below ground: S= kept", 2, -5.0f, 0.0f, 1, 1, false},
      {"free length with S= 0: kept", 2, 12.0f, 0.0f, 0, 0, false},
      {"S= below 0 gets S= 1", 2, 12.0f, 0.0f, -2, 1, false},
      {"cap as high as the pile is long: kept, flagged", 2, 100.0f, 0.0f, 3, 3, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    auto c = two_segment_model();
    PreModel& m = c->model;
    m.property_sets.nseg = k.nseg;
    // The working values hold a 7-long section. In the nseg 0 case, segment 1 is still written 100
    // long, the pile's total length, not 7.
    m.current = linear_round(7.0f);
    m.pile.cap_elevation = k.cap;
    m.control.ground_elevation = k.ground;
    m.grid.pile_s = k.s_before;
    std::array<int, 2> counts{};
    std::ostringstream out;
    const PileSectionOutcome r = write_pile_section(out, m, counts, UnitForm::kips_inches);
    // Only the cap at 100 raises the flag. A cap of -5 below the ground gives a free length of -5
    // without a flag.
    EXPECT_EQ(r.free_length_too_long, k.too_long);
    // Only a negative S= is changed, to 1. The values 0, 1 and 3 stay as given.
    EXPECT_EQ(m.grid.pile_s, k.s_after);
    EXPECT_EQ(m.pile.cap_elevation, k.cap);  // never reset
    EXPECT_EQ(m.pile.free_length, k.cap - k.ground);
    if (k.nseg == 0) {
      EXPECT_EQ(m.property_sets.nseg, 1);
      EXPECT_EQ(m.property_sets.sets[0].length, 100.0f);
      EXPECT_NE(out.str().find("NSEG= 1 "), std::string::npos);
      EXPECT_NE(out.str().find("\nL= 100. E="), std::string::npos);
    }
  }
}

// The x line of multipliers follows the occupied columns, and the y line follows the occupied
// rows. Fresh defaults appear when the column count differs from the one passed in counts; set
// values are kept.
TEST(PileSection, PyMultiplierDefaultsFollowTheOccupiedRowsAndColumns) {
  struct Case {
    const char* what;
    int npx, npy;
    std::vector<std::pair<int, int>> present;
    std::array<int, 2> counts_before;
    std::array<float, 4> x_before;
    const char* x_line;
    const char* y_line;
  };
  const Case cases[] = {
      {"changed to 4 columns", 4, 1, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}, {0, 1}, {}, "0.3 0.2 0.4 0.8", "1."},
      {"unset with 4 columns kept", 4, 1, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}, {4, 1}, {}, "0.3 0.3 0.4 0.8", "1."},
      {"set values kept", 4, 1, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}, {4, 1}, {0.5f, 0.6f, 0.7f, 0.9f}, "0.5 0.6 0.7 0.9", "1."},
      {"one column, three rows", 1, 3, {{1, 1}, {1, 2}, {1, 3}}, {0, 0}, {}, "1.", "0.3 0.4 0.8"},
      {"an empty middle column lowers the count", 3, 1, {{1, 1}, {3, 1}}, {0, 0}, {}, "0.4 0.8", "1."},
      {"no pile at all", 2, 2, {}, {0, 0}, {}, "", ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    auto c = two_segment_model();
    PreModel& m = c->model;
    m.grid.npx = k.npx;
    m.grid.npy = k.npy;
    // Clears every mark, so only the positions listed in the case hold a pile.
    std::fill(m.arrays.ptable.data.begin(), m.arrays.ptable.data.end(), 0.0f);
    for (auto [i, j] : k.present) c->present(i, j);
    // Every position left unmarked is listed as missing. An empty middle column therefore drops
    // the count from 3 to 2 and the line to "0.4 0.8".
    c->list_unmarked_missing();
    // All zeros stands for unset multipliers. Only the "set values kept" case writes its own four.
    for (int p = 0; p < 4; ++p) m.arrays.pymult(p, 0) = k.x_before[static_cast<std::size_t>(p)];
    // With a single occupied row, the y line reads "1." from this value.
    m.arrays.pymult(0, 1) = 1.0f;
    // The count given by an earlier write. The case "changed to 4 columns" passes 0 and gets "0.3
    // 0.2 0.4 0.8"; passing 4 with unset values gives "0.3 0.3 0.4 0.8".
    std::array<int, 2> counts = k.counts_before;
    std::ostringstream out;
    write_pile_section(out, m, counts, UnitForm::kips_inches);
    const std::string text = out.str();
    // Compares only the last two lines and the closing ":". With no pile at all, both lines are
    // empty, so the tail is "\n\n:\n".
    const std::string tail = std::string(k.x_line) + "\n" + k.y_line + "\n:\n";
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  }
}

// With iflex set to 1, no multiplier lines are written. The text ends with the two spacing lines
// and ":", which is the last 18 characters.
TEST(PileSection, NoMultipliersWithoutTheMultiplierOption) {
  auto c = two_segment_model();
  c->model.soil.iflex = 1;
  std::array<int, 2> counts{};
  std::ostringstream out;
  write_pile_section(out, c->model, counts, UnitForm::kips_inches);
  EXPECT_EQ(out.str().substr(out.str().size() - 18), "36. 36.\n36. 36.\n:\n");
}

// The section values, units code and unit form for one property group, and the exact text expected
// for it.
struct GroupCase {
  const char* what;
  PropertyValues p;
  int units_code;
  UnitForm form;
  const char* text;
};

TEST(PropertyGroup, GoldenLinesOfEachForm) {
  const PropertyValues rect = testing::rect_with_group();
  const PropertyValues round = testing::round_with_layers();
  const PropertyValues custom = testing::custom_curves();
  const PropertyValues hpile = testing::h_pile();
  const PropertyValues standard = testing::standard_square();

  const GroupCase cases[] = {
      {"linear round, mixed form: L= in feet", linear_round(120.0f), 0, UnitForm::mixed,
       "L= 10. E= 3600. I= 20000. , 20000. J= 40000. A= 452.4 D= 24. K= 1\n"},
      {"rectangle 24 x 36 with a group along the depth", rect, 0, UnitForm::kips_inches,
       "L= 40. M= 1 C= 5. , 4000. , S= 60. , 0. , 0. , 0. , 29000. , 0. , 0. , 0. , \\\n"
       "K= 2\n"
       "W= 24. D= 36. V= 0. N= 2 : (rect)\n"
       "NG= 1 HPI= 0 :NGRPS,H-PILE\n"
       "0.79 , 15. , 0. , 0. , N= 4 D=3 : AS,XS,YS,prest,N,D,Group # 1\n"},
      {"round with two layers and confinement", round, 0, UnitForm::kips_inches,
       "L= 40. M= 1 C= 5. , 4000. , S= 60. , 0. , 0. , 0. , 29000. , 0. , 0. , 0. , \\\n"
       "K= 1\n"
       "NL= 2 D= 36. V= 0. TH= 0. HPI= 0 T= 1 C= 1 : (round)\n"
       "0. , 12 D= 30. A= 1. : prest,# bars, Diam, Area, # bars Group # 1\n"
       "0. , 8 D= 20. A= 0.6 : prest,# bars, Diam, Area, # bars Group # 2\n"
       "Y= 60. S= 3. D= 0.5 : Confinement Data\n"},
      {"custom curves: stresses on the key line, strains and Y= after", custom, 0, UnitForm::kips_inches,
       "L= 40. M= 2 S= 1, 1, 0, 0, K= 2\n"
       "NC= 3 -2.89 , -3.4 , 0. ,\n"
       // G12.5 of -0.002 fills its field, so the comma before it joins it.
       "-0.0038 , -0.002 , 0. ,\n"
       "S1= 2 -60. , 60. ,\n"
       "-0.02 , 0.02 , Y= 0.00207\n"
       "S2= 3 0. , 190. , 270. ,\n"
       "0. , 0.007 , 0.05 , Y= 270.\n"
       "W= 18. V= 0. N= 2 : (square)\n"
       "NG= 1 HPI= 0 :NGRPS,H-PILE\n"
       "0.153 , 6. , 6. , 150. , N= 4 D=3 : AS,XS,YS,prest,N,D,Group # 1\n"},
      {"H-pile", hpile, 0, UnitForm::kips_inches,
       "L= 40. M= 1 C= 5. , 4000. , S= 0. , 0. , 50. , 0. , 0. , 0. , 29000. , 0. , \\\n"
       "K= 3\n"
       "OR= 2 H-Pile orientation\n"
       "D= 14. TW= 0.5 B= 14.5 TF= 0.75\n"},
      {"standard square in inches: the inch defaults", standard, 0, UnitForm::kips_inches,
       "L= 40. M= 1 C= 6. , 4415. , S= 60. , 270. , 0. , 0. , 29000. , 29000. , 0. , \\\n"
       "0. , K= 2\n"
       "W= 18. V= 0. N= 1 P= 145. : (square)\n"},
  };
  for (const GroupCase& k : cases) {
    SCOPED_TRACE(k.what);
    auto c = std::make_unique<CarvedModel>();
    // Every case here uses code 0. The units come through the form argument instead.
    c->model.control.units_code = UnitsOption{k.units_code};
    c->model.current = k.p;
    std::ostringstream out;
    // The option passed follows matopt: 1 when it is 0, otherwise 2.
    const int option = k.p.matopt == 0 ? 1 : 2;
    const WriteOutcome r = write_property_lines(out, c->model, GroupMode::pile_segment, 1, 0, 0, option, k.form);
    // On a refusal, first and second carry the two lines of the message. They are printed to show
    // why a case failed.
    EXPECT_TRUE(r.ok) << r.first << " / " << r.second;
    EXPECT_EQ(out.str(), k.text);
  }
}

// The metric f'c and modulus of a standard pile in an inch model are
// replaced by the inch defaults (6 and 4415 ksi, strands of 145 ksi
// prestress) in the file; the model keeps what the user gave.
TEST(PropertyGroup, StandardDefaultsGoToTheFileNotTheModel) {
  // A nonlinear standard square section, 18 wide, with a metric f'c and modulus.
  auto c = std::make_unique<CarvedModel>();
  PropertyValues p = nonlinear(2);
  p.width = 18.0f;
  p.istnopt = 1;
  p.concrete = {41370.0f, 30441424.0f};
  c->model.current = p;
  std::ostringstream out;
  // Option 3 is used here. Only the C= and P= fields are checked, not the whole text.
  write_property_lines(out, c->model, GroupMode::pile_segment, 1, 0, 0, 3, UnitForm::kips_inches);
  EXPECT_NE(out.str().find("C= 6. , 4415. ,"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("P= 145."), std::string::npos) << out.str();
  // The write leaves the user's metric values and the zero prestress in the model, even though the
  // file shows 6, 4415 and 145.
  EXPECT_EQ(c->model.current.concrete[0], 41370.0f);
  EXPECT_EQ(c->model.current.concrete[1], 30441424.0f);
  EXPECT_EQ(c->model.current.bar_groups[0].prestress, 0.0f);
}

// The cases show that the engine needs 2 to 15 concrete points (0 is allowed, for a tube), rising
// strains, and 2 or more points for a steel curve that is switched on. A steel curve that is off
// may have none.
TEST(PropertyGroup, CurvesTheEngineCannotReadRefuseTheGroup) {
  struct Case {
    const char* what;
    int concrete_points;
    int steel_switch, steel_points;
    bool rising;
    bool ok;
  };
  const Case cases[] = {
      {"one concrete point", 1, 0, 0, true, false},
      {"no concrete: a tube", 0, 1, 2, true, true},
      {"sixteen points", 16, 0, 0, true, false},
      {"switched-on steel of one point", 3, 1, 1, true, false},
      {"switched-off steel of no points", 3, 0, 0, true, true},
      {"strains not rising", 3, 0, 0, false, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    auto c = std::make_unique<CarvedModel>();
    PropertyValues p = nonlinear(2);
    p.matopt = 2;
    p.concrete_curve.points = k.concrete_points;
    // Strains 0, 1, ... 14 rise. Otherwise all fifteen are zero, which only the "not rising" case
    // uses.
    for (int i = 0; i < 15; ++i) p.concrete_curve.strains[static_cast<std::size_t>(i)] = k.rising ? float(i) : 0.0f;
    p.ksteel[0] = k.steel_switch;
    p.steel_curves[0].points = k.steel_points;
    // The steel strains always rise, so only the steel point count and switch decide the steel
    // cases.
    p.steel_curves[0].strains = {0.0f, 1.0f};
    c->model.current = p;
    std::ostringstream out;
    const WriteOutcome r = write_property_lines(out, c->model, GroupMode::pile_segment, 2, 0, 0, 2, UnitForm::kips_inches);
    EXPECT_EQ(r.ok, k.ok);
    if (!k.ok) {
      // The message names the segment number passed to the writer, 2.
      EXPECT_EQ(r.first, "Stress-strain curve of pile segment 2");
      // A refused group writes nothing at all, not even its first line.
      EXPECT_TRUE(out.str().empty());
    }
  }
}

TEST(PropertyGroup, AStructureMemberWithoutLinearValuesTakesTheFirstThatHasThem) {
  auto c = std::make_unique<CarvedModel>();
  // The first filled values are 100, 200 and 300, written as "I= 100. 200. J= 300.", followed by
  // A, E and G.
  c->model.members.slots[2] = {100.0f, 200.0f, 300.0f, 40.0f, 3600.0f, 1500.0f, 0.0f};
  std::ostringstream out;
  EXPECT_TRUE(write_property_lines(out, c->model, GroupMode::structure_member, 1, 3, 0, 1, UnitForm::kips_inches).ok);
  EXPECT_EQ(out.str(), "I= 100. 200. J= 300. A= 40. E= 3600. G= 1500.\n");

  // With its first value at 0, the only filled slot no longer counts as having linear values, and
  // the write is refused.
  c->model.members.slots[2][0] = 0.0f;
  std::ostringstream none;
  const WriteOutcome r =
      write_property_lines(none, c->model, GroupMode::structure_member, 1, 3, 0, 1, UnitForm::kips_inches);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.first, "Error-No linear properties set");
  EXPECT_EQ(r.second, "Save stopped, go back to structure->properties");
}

TEST(ShortSections, ProblemPrintControlMissingBatter) {
  auto c = std::make_unique<CarvedModel>();
  PreModel& m = c->model;
  m.texts.title = "Pier 7: bent on 3 x 3 piles";
  m.texts.units_line = "kips and inches";
  // Eleven flags, written in order under the letters L M D O S P T F C B I.
  m.print = {1, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1};
  m.control.load_cases = 4;
  m.soil.itip = 1;
  m.soil.tstif = 250.0f;
  m.grid.missing = 2;
  m.grid.piles = 4;
  // Each missing pile takes one column of two values. This gives the lines "2 1" and "3 2".
  m.arrays.mspile(0, 0) = 2;
  m.arrays.mspile(1, 0) = 1;
  m.arrays.mspile(0, 1) = 3;
  m.arrays.mspile(1, 1) = 2;
  // Column 1 of a pile's batter is written as Y= and column 2 as C=. Piles 2 and 4 have a batter,
  // so only they get BATTER lines.
  m.arrays.xycbat(1, 1) = 0.1f;
  m.arrays.xycbat(3, 2) = 0.25f;
  std::ostringstream out;
  deck::write_run_control_deck(run_control_deck_of(m, UnitForm::mixed), out);
  if (const auto missing = missing_deck_of(m)) deck::write_missing_deck(*missing, out);
  EXPECT_TRUE(check_batter(m).ok);
  if (const auto batter = batter_deck_of(m)) deck::write_batter_deck(*batter, out);
  // The title and the units line are each padded with spaces to 79 characters.
  EXPECT_EQ(out.str(), "PROBLEM\n" + (m.texts.title + std::string(79 - m.texts.title.size(), ' ')) + "\n" +
                           (m.texts.units_line + std::string(79 - m.texts.units_line.size(), ' ')) + "\n:\n" +
                           lines({"PRINT", "L=1 M=0 D=1 O=0 S=0 P=1 T=0 F=0 C=0 B=0 I=1", ":",
                                  "CONTROL", "4 U= 0 S= 0 V= 1. : NUMLC", "S= 0 T= 1 250. P= 3", "I= 200 T= 0.0001", ":",
                                  "MISSING", "2 : number of missing pile", "2 1", "3 2", ":",
                                  "BATTER", "2 X= 0. Y= 0.1", "4 C= 0.25", ":"}));

  // Steeper than 0.5: a run per 12 of depth, which the run divides by 12.
  m.arrays.xycbat(0, 0) = -0.6f;
  EXPECT_TRUE(check_batter(m).ok);
  std::ostringstream per_12;
  deck::write_batter_deck(*batter_deck_of(m), per_12);
  // A batter of -0.6 is written per 12 of depth: -0.6 x 12 = -7.2.
  EXPECT_EQ(per_12.str(), lines({"BATTER", "1 X= -7.2 Y= 0.", "2 X= 0. Y= 0.1", "4 C= 0.25", ":"}));
  // A batter of -1.2 is steeper than 1 to 1, so check_batter refuses it and names pile 1.
  m.arrays.xycbat(0, 0) = -1.2f;
  const WriteOutcome steep = check_batter(m);
  EXPECT_FALSE(steep.ok);
  EXPECT_EQ(steep.first, "Batter of pile 1 is steeper than 1 to 1");
}

// Each case gives the lateral, axial and torsional model codes and the record line. It lists the
// 1-based positions that cleaning must set to 0 in a record of ones.
TEST(SoilLayer, CleaningKeepsWhatTheModelsUse) {
  struct Case {
    const char* what;
    int lateral, axial, torsional, line;
    std::vector<int> zeroed;  // positions set to 0 of a record of ones
  };
  const Case cases[] = {
      {"sand, driven pile", 1, 1, 1, 1, {4, 5, 6, 14, 15, 16, 17, 18, 19}},
      // Poisson's ratio (8) stays with the hyperbolic torsion model.
      {"sand with axial 3 keeps Cu", 2, 3, 1, 1, {5, 6, 14, 15, 16, 17, 18, 19}},
      {"O'Neill clay keeps the unit weight anyway", 3, 1, 1, 1, {1, 2, 14, 15, 16, 17, 18, 19}},
      {"soft clay, torsion curve", 4, 2, 2, 1, {1, 2, 6, 7, 8, 9, 14, 15, 16, 17, 18, 19}},
      {"stiff clay below water, IGM", 5, 4, 1, 1, {1}},
      {"stiff clay above water, line 2 leaves 14 to 19", 6, 5, 1, 2, {1, 2}},
      {"custom p-y", 7, 1, 1, 1, {1, 2, 4, 5, 6, 14, 15, 16, 17, 18, 19}},
      {"unknown lateral model: unchanged", 8, 1, 1, 1, {}},
      {"unknown axial model: unchanged", 1, 6, 1, 1, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::array<float, 22> r;
    r.fill(1.0f);
    // Positions 11 to 13 hold the three model codes. These are what the cleaning decides by, and
    // they are not checked below.
    r[10] = float(k.lateral);
    r[11] = float(k.axial);
    r[12] = float(k.torsional);
    // A cap on the soil reads positions 1 to 4 of any layer.
    for (const bool cap : {false, true}) {
      SCOPED_TRACE(cap ? "cap on the soil" : "no cap on the soil");
      std::array<float, 22> c = r;
      clean_soil_layer_record(c, k.line, cap);
      for (int pos = 1; pos <= 22; ++pos) {
        if (pos >= 11 && pos <= 13) continue;
        // With a cap on the soil, positions 1 to 4 survive even when the case lists them.
        const bool zero = std::find(k.zeroed.begin(), k.zeroed.end(), pos) != k.zeroed.end() && !(cap && pos <= 4);
        EXPECT_EQ(c[static_cast<std::size_t>(pos - 1)], zero ? 0.0f : 1.0f) << "position " << pos;
      }
    }
  }
}

// One layer described by two pydata rows and user curves, written in both unit forms.
TEST(SoilSection, LayerLinesCurvesAndTipInBothForms) {
  auto c = std::make_unique<CarvedModel>();
  PreModel& m = c->model;
  m.soil.layers = 1;
  m.grid.cycles = 0;
  auto& py = m.arrays.pydata;
  // Stiff clay below water (5), axial 5 with a custom t-z curve, torsional 2.
  const float top[20] = {0, 0.2f, 0.0000723f, 0.0139f, 0.005f, 0.01f, 500, 0.3f, 0.01f, 120,
                         5, 5, 2, 0, 0, 0, 0, 0, 36, 0};
  // The written line shows the cleaning at work: the 500, 0.3 and 0.01 in positions 7 to 9 come
  // out as 0.
  for (int col = 0; col < 20; ++col) py(0, col) = top[col];
  const float bottom[16] = {0, 0.3f, 0.0000723f, 0.0208f, 0.005f, 0.01f, 600, 0.3f, 0.02f, 0, 0, 0, 0, 0, 100, -20};
  for (int col = 0; col < 16; ++col) py(1, col) = bottom[col];
  // The curves in slots (1, 2) and (1, 3) give the 0.1/0.002 pair of lines and the 0.01 line.
  // Every other curve line is ten zeros.
  UserCurve& tz = m.user_curves.curves[static_cast<std::size_t>(user_curve_slot(1, 2))];
  tz.x_top = {0.0f, 0.1f};
  tz.y_top = {0.0f, 0.002f};
  UserCurve& tt = m.user_curves.curves[static_cast<std::size_t>(user_curve_slot(1, 3))];
  tt.x_top = {0.0f, 0.01f};
  // The qz values and the tip model 3 make up the tip line before the closing ":".
  m.soil.qz = {0.0139f, 0.0f, 0.0f};
  m.soil.tip_soil_model = 3.0f;

  std::ostringstream kips;
  if (const auto soil = soil_deck_of(m, UnitForm::kips_inches)) deck::write_soil_deck(*soil, kips);
  const std::string zeros10 = "0. 0. 0. 0. 0. 0. 0. 0. 0. 0.";
  EXPECT_EQ(kips.str(), lines({"SOIL", "L= 1 C= 0 : Nlayers,kcyc",
                               "0. 0.2 0.0000723 0.0139 0.005 0.01 0. 0. 0. 120. 5. 5. 2. 0. 0. 0. 0. 0. 0. \\",
                               "B= 36. E= 100. -20.",
                               "0. 0.3 0.0000723 0.0208 0.005 0.01 0. 0. 0.",
                               "0. 0.1 0. 0. 0. 0. 0. 0. 0. 0.", "0. 0.002 0. 0. 0. 0. 0. 0. 0. 0.",
                               zeros10.c_str(), zeros10.c_str(),
                               "0. 0.01 0. 0. 0. 0. 0. 0. 0. 0.", zeros10.c_str(), zeros10.c_str(),
                               zeros10.c_str(), "0.0139 0. 0. 3. : Soil tip stiffness information", ":"}));

  std::ostringstream mixed;
  if (const auto soil = soil_deck_of(m, UnitForm::mixed)) deck::write_soil_deck(*soil, mixed);
  const std::string text = mixed.str();
  // k x 1000, gamma x 1,728,000, Cu and Cavg x 144,000, lengths in feet;
  // the user curves as held; the clay tip's Cu x 144,000.
  EXPECT_NE(text.find("\n0. 200. 124.9344 2001.6 0.005 1440. 0. 0. 0. 10. 5. 5. 2. 0. 0. 0. 0. 0. 0. \\\nB= 3."), std::string::npos) << text;
  // 100 inches: 8.333334 feet would run on 100.000008.
  EXPECT_NE(text.find("B= 3. E= 8.3333333 -1.6666667\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n0. 0.1 0. 0. 0. 0. 0. 0. 0. 0.\n0. 0.002 "), std::string::npos) << text;
  EXPECT_NE(text.find("\n2001.6 0. 0. 3. : Soil"), std::string::npos) << text;
}

}  // namespace
}  // namespace zandor::pre_model

namespace zandor::pre_model {
namespace {

// Each comment line is written right after the line of its owner: the group after PILE, each
// segment after its own L= line, and the after-groups comment before E=. A soil comment stays out
// of the pile section.
TEST(PileSection, EveryCommentIsWrittenOnceAfterItsOwnersLine) {
  auto c = two_segment_model();
  PreModel& m = c->model;
  m.comments.lines = {{comment_owner::pile_group, "group"},
                      {comment_owner::pile_segment_base + 2, "second segment"},
                      {comment_owner::after_linear_groups, "after the groups"},
                      {comment_owner::soil, "soil"},
                      {comment_owner::pile_segment_base + 1, "first\\segment"}};
  std::array<int, 2> counts{};
  std::ostringstream out;
  write_pile_section(out, m, counts, UnitForm::kips_inches);
  // A comment line is "C " and its text padded to 80 characters.
  const auto pad = [](std::string t) { return "C " + t + std::string(78 - t.size(), ' '); };
  std::istringstream in(out.str());
  std::vector<std::string> got;
  for (std::string line; std::getline(in, line);) got.push_back(line);
  ASSERT_GE(got.size(), 8u);
  EXPECT_EQ(got[1], pad("group"));
  EXPECT_EQ(got[2].substr(0, 5), "NSEG=");
  EXPECT_EQ(got[3].substr(0, 6), "L= 40.");
  // The backslash in the stored text is written as a forward slash.
  EXPECT_EQ(got[4], pad("first/segment"));
  EXPECT_EQ(got[5].substr(0, 6), "L= 60.");
  EXPECT_EQ(got[6], pad("second segment"));
  EXPECT_EQ(got[7], pad("after the groups"));
  EXPECT_EQ(got[8].substr(0, 3), "E= ");
  EXPECT_EQ(out.str().find("soil"), std::string::npos);
}

}  // namespace
}  // namespace zandor::pre_model
