// New: the grid entries it takes and refuses, the piles it leaves in the
// centre of a large grid, the pile and cap proposals, and everything of the
// old model it discards.
#include "zandor/pre_editors/new_structure.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "editor_script.h"
#include "zandor/pre_editors/zandor_gen.h"
#include "zandor/pre_model/toolkit_ui.h"

namespace zandor::pre_editors {
namespace {

using testing::dismiss_message;
using testing::fill_form;
using testing::times_shown;
using testing::traced;

// The four texts typed into the grid form's fields 1 to 4. An empty text leaves that field as
// proposed.
struct GridEntry {
  const char* nx;
  const char* ny;
  const char* sx;
  const char* sy;
  // The test expects this first line to show exactly once and scripts the message's dismissal.
  const char* refusal;  // the message's first line; nullptr when accepted
};

class New : public testing::Screen {
 protected:
  // The notice's click, the grid form and, after a refusal, its message.
  void enter_grid(const GridEntry& e) {
    // The click dismisses the notice that opens the grid entry.
    script_.click(300.0f, 300.0f);
    fill_form(script_, 4, {{1, e.nx}, {2, e.ny}, {3, e.sx}, {4, e.sy}});
    if (e.refusal) dismiss_message(script_, g_);
  }
  // Reads the stored missing positions: row 0 of mspile is the X column and row 1 the Y row, one
  // pair for each of grid.missing.
  std::vector<std::pair<int, int>> missing_list() {
    std::vector<std::pair<int, int>> out;
    for (int k = 0; k < model().grid.missing; ++k) out.emplace_back(model().arrays.mspile(0, k), model().arrays.mspile(1, k));
    return out;
  }
  // Starts at {7, 7} so the tests can tell whether New reset it to {0, 0} or left it alone.
  std::array<int, 2> py_{7, 7};
};

TEST_F(New, GridEntries) {
  struct Case {
    const char* what;
    std::vector<GridEntry> entries;
    // Expected node counts in X and Y and the number of piles kept. Every other grid position is
    // stored as missing.
    int npx, npy, piles;
    // Whether the cap form appears. It does not for a 1 x 1 grid, which has no cap.
    bool cap_dialogue;
  };
  // A single row or column is refused unless the grid is 1 x 1. 51 nodes is too many and 0 is
  // invalid. Spacings must be above 0, and 0.001 already passes. 3.7 counts as 3. Large grids keep
  // a central block: 5 x 5 keeps 9, 6 x 4 keeps 4 and 4 x 5 keeps 6.
  const Case cases[] = {
      {"1 x 1", {{"1", "1", "0", "0", nullptr}}, 1, 1, 1, false},
      {"1 x 3, then 2 x 3",
       {{"1", "3", "10", "10", "Can only have a 1 x 1 pile system or"}, {"2", "3", "10", "10", nullptr}}, 2, 3, 6,
       true},
      {"3 x 1, then 2 x 2",
       {{"3", "1", "10", "10", "Can only have a 1 x 1 pile system or"}, {"2", "2", "10", "10", nullptr}}, 2, 2, 4,
       true},
      {"5 x 5", {{"5", "5", "10", "10", nullptr}}, 5, 5, 9, true},
      {"6 x 4", {{"6", "4", "10", "10", nullptr}}, 6, 4, 4, true},
      {"4 x 5", {{"4", "5", "10", "10", nullptr}}, 4, 5, 6, true},
      {"51 x 2", {{"51", "2", "10", "10", "Too many nodes"}, {"2", "2", "10", "10", nullptr}}, 2, 2, 4, true},
      {"0 x 2", {{"0", "2", "10", "10", "Invalid number of nodes"}, {"2", "2", "10", "10", nullptr}}, 2, 2, 4, true},
      // The run's words for a spacing not above 0.
      {"2 x 2, Y spacing 0",
       {{"2", "2", "10", "0", "Pile spacing   1 in Y =  0.0000"}, {"2", "2", "10", "12", nullptr}}, 2, 2, 4, true},
      {"2 x 2, X spacing -10",
       {{"2", "2", "-10", "12", "Pile spacing   1 in X = -10.000"}, {"2", "2", "10", "12", nullptr}}, 2, 2, 4, true},
      {"2 x 2, spacings just above 0", {{"2", "2", "10", "0.001", nullptr}}, 2, 2, 4, true},
      {"3.7 x 3.7", {{"3.7", "3.7", "10", "10", nullptr}}, 3, 3, 9, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new model for each case, so nothing from the last case's New carries over.
    m_ = std::make_unique<testing::Model>();
    p_.clear_log();
    for (const GridEntry& e : c.entries) enter_grid(e);
    fill_form(script_, 1, {{1, "0"}});  // TPL
    // Only the cap thickness is typed. The modulus is proposed as 4400 and Poisson's ratio as 0.2.
    if (c.cap_dialogue) fill_form(script_, 4, {{1, "3"}});  // a thickness; E and U as proposed
    // Each case ends with the "Set Soil and loads" notice, which must be dismissed.
    dismiss_message(script_, g_);  // "Set Soil and loads"
    EXPECT_TRUE(new_structure(g_, model(), py_));
    EXPECT_EQ(p_.script_left(), 0u);

    const pre_model::PreModel& m = model();
    for (const GridEntry& e : c.entries)
      if (e.refusal) {
        EXPECT_EQ(times_shown(p_, e.refusal), 1) << e.refusal;
      }
    // One form per grid entry, refused or not, plus the pile length form, plus the cap form when
    // it appears. For the 1 x 3 case that is 2 + 1 + 1 = 4.
    EXPECT_EQ(traced(p_, "value_form").size(), c.entries.size() + 1 + (c.cap_dialogue ? 1 : 0));
    EXPECT_EQ(m.grid.npx, c.npx);
    EXPECT_EQ(m.grid.npy, c.npy);
    EXPECT_EQ(m.grid.piles, c.piles);
    EXPECT_EQ(m.grid.missing, c.npx * c.npy - c.piles);
    EXPECT_FLOAT_EQ(m.pile.total_length, 100.0f) << "TPL 0";
    EXPECT_FLOAT_EQ(m.current.length, 100.0f);
    EXPECT_FLOAT_EQ(m.current.width, 10.0f);
    EXPECT_EQ(m.property_sets.nseg, 1);
    if (c.cap_dialogue) {
      EXPECT_FLOAT_EQ(m.cap.e, 4400.0f) << "a modulus of 0 proposed as 4400";
      EXPECT_FLOAT_EQ(m.cap.u, 0.2f);
      EXPECT_TRUE(m.cap_valid);
      EXPECT_TRUE(toolkit::trace_shows(p_, "Elasticity        (E) = 4400"));
    }
    if (c.npx > 1) {
      // There are npx - 1 spacings, so index npx - 2 is the last. Each is the single spacing
      // typed.
      EXPECT_FLOAT_EQ(m.arrays.pspacx.data[static_cast<std::size_t>(c.npx - 2)], 10.0f);
      // The Y spacing checked is the one from the accepted entry, for example 12 after a refused
      // 0.
      EXPECT_FLOAT_EQ(m.arrays.pspacy.data[static_cast<std::size_t>(c.npy - 2)], std::stof(c.entries.back().sy));
    }
    EXPECT_TRUE(m.model_present);
  }
}

TEST_F(New, LargeGridsKeepTheCentralBlock) {
  using Positions = std::vector<std::pair<std::int32_t, std::int32_t>>;
  // 5 x 5: piles at columns and rows 2 to 4.
  EXPECT_EQ(missing_outside_centre(5, 5), (Positions{{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {2, 1}, {2, 5}, {3, 1},
                                                     {3, 5}, {4, 1}, {4, 5}, {5, 1}, {5, 2}, {5, 3}, {5, 4}, {5, 5}}));
  // 6 x 4: columns 3 and 4, rows 2 and 3.
  const Positions six = missing_outside_centre(6, 4);
  EXPECT_EQ(six.size(), 20u);
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 4; ++j) {
      const bool kept = i >= 3 && i <= 4 && j >= 2 && j <= 3;
      EXPECT_EQ(std::count(six.begin(), six.end(), std::make_pair(i, j)), kept ? 0 : 1) << i << "," << j;
    }
  // A 4 x 4 grid keeps every pile. 50 x 50 keeps only its middle 2 x 2, leaving 2500 - 4 missing.
  EXPECT_TRUE(missing_outside_centre(4, 4).empty());
  EXPECT_EQ(missing_outside_centre(50, 50).size(), 2500u - 4u) << "an even count keeps its middle 2";
  // The count cuts toward zero: 3.7 gives 3 and -0.5 gives 0. A huge entry still yields a count
  // above 50, like the refused 51.
  EXPECT_EQ(count_toward_zero(3.7f), 3);
  EXPECT_EQ(count_toward_zero(-0.5f), 0);
  EXPECT_GT(count_toward_zero(1e30f), 50);

  // The list New stores, columns outer.
  enter_grid({"5", "5", "10", "10", nullptr});
  // The pile length form is left as proposed.
  fill_form(script_, 1, {});
  fill_form(script_, 4, {{1, "3"}});
  dismiss_message(script_, g_);
  ASSERT_TRUE(new_structure(g_, model(), py_));
  EXPECT_EQ(missing_list().size(), 16u);
  EXPECT_EQ(missing_list().front(), std::make_pair(1, 1));
  // Column 1 has all 5 rows missing, so entry 5, the sixth, is (2, 1).
  EXPECT_EQ(missing_list()[5], std::make_pair(2, 1));
}

// A refused count is proposed again as typed (cut), never stored; an N x 1
// grid proposes the counts held before it.
TEST_F(New, RefusedEntriesAreProposedAgain) {
  enter_grid({"0", "2.9", "10", "10", "Invalid number of nodes"});
  // The 1 x 3 entry is refused, and the next page proposes 1 and 1 rather than the 3 typed.
  enter_grid({"1", "3", "", "", "Can only have a 1 x 1 pile system or"});
  enter_grid({"1", "1", "", "", nullptr});
  fill_form(script_, 1, {});
  dismiss_message(script_, g_);
  ASSERT_TRUE(new_structure(g_, model(), py_));
  EXPECT_EQ(p_.script_left(), 0u);
  const auto pages = traced(p_, "value_form page");
  // Three grid pages and the pile length page. A 1 x 1 grid brings no cap page.
  ASSERT_EQ(pages.size(), 4u);
  EXPECT_NE(pages[1].find("Number of Nodes in X = 0\nNumber of Nodes in Y = 2"), std::string::npos)
      << pages[1];
  EXPECT_NE(pages[2].find("Number of Nodes in X = 1\nNumber of Nodes in Y = 1"), std::string::npos)
      << pages[2];
  EXPECT_FALSE(toolkit::trace_shows(p_, "Pile Cap Properties")) << "1 x 1 has no cap";
}

// A model with removed cells, own thicknesses, batters, tapers, loads of
// three cases and wall loads: New leaves none of it.
TEST_F(New, DiscardsWhatTheNewGridMustNotInherit) {
  pre_model::PreModel& m = model();
  m.model_present = true;
  m.grid.npx = 3;
  m.grid.npy = 3;
  m.arrays.pspacx.data[0] = 12.0f;
  m.arrays.pspacy.data[0] = 8.0f;
  m.cap = {4000.0f, 0.25f, 3.0f, 0.0f, 2, 1};
  m.pile.cap_elevation = 5.0f;
  m.pile.free_length = 7.0f;
  m.control.ground_elevation = -2.0f;
  m.control.load_cases = 3;
  m.control.input_format_code = 100;
  m.counts.current_load_case = 2;
  m.counts.stiffness_mode = 1;
  m.soil.layers = 4;
  m.soil.iflex = 0;
  m.grid.kfix = 0;
  m.structure.pier = 1;
  m.pier.columns = 3;
  m.pier.bearing_count = 4;
  m.pier.bearing_option = 1;
  m.pier.extra_members = 2;
  m.pier.extra_property_sets = 1;
  m.pier.taper_column_steps = 3;
  m.pier.taper_cantilever_steps = 2;
  m.current.istnopt = 2;
  m.arrays.xycbat(4, 0) = 0.25f;
  m.arrays.xycbat(8, 2) = 0.1f;
  m.arrays.prld(2, 0) = 1.5f;
  m.arrays.prld(0, 1) = 0.3f;
  // A retrieved model's pile section, soil layer, switches and comment.
  m.current.area = 452.0f;
  m.current.modulus = 4000.0f;
  m.property_sets.sets[0].inertia = {10180.0f, 10180.0f};
  m.arrays.pydata(0, 2) = 0.0000723f;
  m.arrays.pydata(1, 6) = 500.0f;
  m.print[0] = 1;
  m.control.max_iterations = 40;
  m.control.nlopt = 1;
  m.comments.lines.push_back({1, "old pile group"});
  testing::Quiet quiet;
  // A load on node 5 in each of cases 1 to 3, to check that every case is cleared.
  for (int lc = 1; lc <= 3; ++lc)
    pre_model::put_node_load(m.load_list, lc, 5, {1, 2, 3, 0, 0, 0}, pre_model::PutMode::overwrite, quiet);
  pre_model::put_node_spring(m.load_list, 6, {100, 0, 0, 0, 0, 0}, pre_model::PutMode::overwrite, quiet);

  // Answer 1 of 2, Yes, to the question whether to discard the old structure. It is asked only
  // because a model is present.
  script_.answer(1, 2);  // "Yes"
  enter_grid({"2", "2", "", "", nullptr});  // the spacings as proposed
  // A pile length of 45 replaces the held length.
  fill_form(script_, 1, {{1, "45"}});
  // The cap form is left as proposed, which keeps the held modulus.
  fill_form(script_, 4, {});
  dismiss_message(script_, g_);
  ASSERT_TRUE(new_structure(g_, m, py_));
  EXPECT_EQ(p_.script_left(), 0u);

  EXPECT_TRUE(toolkit::trace_shows(p_, "Begin New Structure,\nDiscarding\nOld Structure?"));
  EXPECT_TRUE(toolkit::trace_shows(p_, "X Grid Spacing = 12 in\nY Grid Spacing = 8 in"));
  EXPECT_FLOAT_EQ(m.arrays.pspacx.data[0], 12.0f);
  EXPECT_FLOAT_EQ(m.arrays.pspacy.data[0], 8.0f);
  EXPECT_EQ(m.cap.removed_cells, 0);
  EXPECT_EQ(m.cap.own_thickness_cells, 0);
  EXPECT_FLOAT_EQ(m.cap.e, 4000.0f) << "the held cap proposed and kept";
  EXPECT_TRUE(std::all_of(m.arrays.xycbat.data.begin(), m.arrays.xycbat.data.end(), [](float v) { return v == 0.0f; }));
  EXPECT_TRUE(std::all_of(m.arrays.prld.data.begin(), m.arrays.prld.data.end(), [](float v) { return v == 0.0f; }));
  EXPECT_EQ(m.load_list.count(), 0);
  EXPECT_EQ(pre_model::max_load_case(m.load_list), 0);
  EXPECT_EQ(pre_model::find_spring_entry(m.load_list, 6), std::nullopt);
  EXPECT_EQ(m.control.load_cases, 0);
  EXPECT_EQ(m.counts.current_load_case, 0);
  EXPECT_EQ(m.counts.stiffness_mode, 0);
  EXPECT_EQ(m.control.input_format_code, 1);
  EXPECT_EQ(m.soil.iflex, 2);
  EXPECT_EQ(m.soil.layers, 0);
  EXPECT_EQ(m.grid.kfix, 1);
  EXPECT_EQ(m.structure.pier, 0);
  EXPECT_EQ(m.pier.columns, 0);
  EXPECT_EQ(m.pier.bearing_count, 0);
  EXPECT_EQ(m.pier.bearing_option, 0);
  EXPECT_EQ(m.pier.extra_members, 0);
  EXPECT_EQ(m.pier.extra_property_sets, 0);
  EXPECT_EQ(m.pier.taper_column_steps, 0);
  EXPECT_EQ(m.pier.taper_cantilever_steps, 0);
  EXPECT_EQ(m.current.istnopt, 0);
  EXPECT_FLOAT_EQ(m.pile.total_length, 45.0f);
  EXPECT_FLOAT_EQ(m.pile.axeff, 1.0f);
  EXPECT_FLOAT_EQ(m.pile.free_length, 0.0f);
  EXPECT_FLOAT_EQ(m.control.ground_elevation, 5.0f) << "the cap elevation";
  // py_ is reset to zeros together with the model.
  EXPECT_EQ(py_, (std::array<int, 2>{0, 0}));
  // Nothing else of the old model: the start-up values (zeros, 200
  // iterations, material option 3).
  EXPECT_EQ(m.current.area, 0.0f);
  EXPECT_EQ(m.current.modulus, 0.0f);
  EXPECT_EQ(m.property_sets.sets[0].inertia[0], 0.0f);
  EXPECT_EQ(m.arrays.pydata(0, 2), 0.0f);
  EXPECT_EQ(m.arrays.pydata(1, 6), 0.0f);
  EXPECT_EQ(m.print[0], 0);
  EXPECT_EQ(m.control.max_iterations, 200);
  EXPECT_EQ(m.control.nlopt, 3);
  EXPECT_TRUE(m.comments.lines.empty());
}

TEST_F(New, NoKeepsTheOldModel) {
  pre_model::PreModel& m = model();
  m.model_present = true;
  m.grid.npx = 3;
  m.control.load_cases = 2;
  m.cap.removed_cells = 1;
  // Answer 2, No. New returns false before any grid form, which is why no form is scripted.
  script_.answer(2, 2);  // "No "
  EXPECT_FALSE(new_structure(g_, m, py_));
  EXPECT_EQ(p_.script_left(), 0u);
  EXPECT_EQ(m.grid.npx, 3);
  EXPECT_EQ(m.control.load_cases, 2);
  EXPECT_EQ(m.cap.removed_cells, 1);
  EXPECT_EQ(m.grid.kfix, 0);
  EXPECT_EQ(py_, (std::array<int, 2>{7, 7}));
}

// As the main menu opens it: the done flag is the pass's request to
// generate.
TEST_F(New, TheMenuGeneratesAfterANewModel) {
  ScreenDumpLink link;
  // The hooks the main menu calls. new_structure(s) runs the same dialogs through the session's
  // model.
  const pre_model::EditorHooks hooks = editor_hooks(link);
  pre_model::ToolkitUi ui(g_);
  pre_model::MainMenuState menu;
  pre_model::PreSession s{model(), menu, ui, plot_, hooks, &g_};
  model().model_present = true;
  script_.answer(2, 2);
  hooks.new_structure(s);
  // Answering No leaves no request to regenerate.
  EXPECT_FALSE(menu.regeneration_request);
  script_.answer(1, 2);
  enter_grid({"1", "1", "", "", nullptr});
  fill_form(script_, 1, {});
  dismiss_message(script_, g_);
  hooks.new_structure(s);
  // After an accepted 1 x 1 New, the menu state asks for generation.
  EXPECT_TRUE(menu.regeneration_request);
  EXPECT_EQ(p_.script_left(), 0u);
}

// Units chosen after the model New replaces only relabel its numbers: New
// proposes its spacing, pile length and cap converted to the units chosen
// (100 in as 2.54 m, 4400 ksi as its equal in kN/m2), and a pile that the
// Pile Shape form shows Round, as the engine takes it.
TEST_F(New, ProposalsFromAModelOfOtherUnitsAreConverted) {
  // Dividing a ksi value by this gives kN/m2. The mm case divides again by 1e6, since a square
  // metre holds 1e6 square millimetres.
  const double kpa_in_ksi = 1.4504196991533552E-4;  // 1 kN/m2 in ksi
  const struct {
    UnitsOption given, chosen;
    float length;  // 100 in, in the chosen units
    float stress;  // 4400 ksi
  } cases[] = {
      {UnitsOption::kips_inches, UnitsOption::metric_m_kn, 2.54f, static_cast<float>(4400.0 / kpa_in_ksi)},
      {UnitsOption::kips_inches, UnitsOption::metric_mm_kn, 2540.0f, static_cast<float>(4400.0 / kpa_in_ksi / 1.0e6)},
      {UnitsOption::kips_inches, UnitsOption::kips_inches, 100.0f, 4400.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.chosen));
    m_ = std::make_unique<testing::Model>();
    pre_model::PreModel& m = model();
    m.model_present = true;
    m.control.values_units = c.given;
    m.control.units_code = c.chosen;
    m.grid.npx = 2;
    m.grid.npy = 2;
    m.arrays.pspacx.data[0] = 100.0f;
    m.arrays.pspacy.data[0] = 100.0f;
    m.pile.total_length = 100.0f;
    // Cap modulus 4400, Poisson's ratio 0.2 and thickness 100. The thickness is checked as a
    // length and the modulus as a stress.
    m.cap = {4400.0f, 0.2f, 100.0f, 0.0f, 0, 0};
    m.pile.cap_elevation = 100.0f;
    script_.answer(1, 2);  // "Yes"
    // Blank spacings take the converted proposals, so 100 in becomes 2.54 m or 2540 mm.
    enter_grid({"2", "2", "", "", nullptr});
    fill_form(script_, 1, {});
    fill_form(script_, 4, {});
    dismiss_message(script_, g_);
    ASSERT_TRUE(new_structure(g_, m, py_));
    EXPECT_EQ(p_.script_left(), 0u);
    // A relative tolerance of 1e-6 of the expected value, so the mm case's 2540 and the kN/m2
    // moduli are checked as tightly as the inch values.
    EXPECT_NEAR(m.arrays.pspacx.data[0], c.length, 1e-6 * c.length);
    EXPECT_NEAR(m.arrays.pspacy.data[0], c.length, 1e-6 * c.length);
    EXPECT_NEAR(m.pile.total_length, c.length, 1e-6 * c.length);
    EXPECT_NEAR(m.cap.t, c.length, 1e-6 * c.length);
    EXPECT_NEAR(m.pile.cap_elevation, c.length, 1e-6 * c.length);
    EXPECT_NEAR(m.cap.e, c.stress, 1e-6 * c.stress);
    // Poisson's ratio has no units and passes through unchanged.
    EXPECT_FLOAT_EQ(m.cap.u, 0.2f);
    EXPECT_EQ(m.current.ktype, 1) << "Round, as the Pile Shape form shows it";
    EXPECT_EQ(m.control.values_units, c.chosen);
  }
}

}  // namespace
}  // namespace zandor::pre_editors
