// The main menu's commands driven through scripted picks and keys on a
// headless screen, over small runs held in memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "zandor/post/testing/post_screen.h"
#include "zandor/post/testing/post_script.h"
#include "zandor/post/display_parameters.h"
#include "zandor/post/model_plots.h"
#include "zandor/post/post_commands.h"
#include "zandor/post/unplot_commands.h"
#include "zandor/post/view_projection.h"
#include "zandor/toolkit/value_list.h"

namespace zandor::post {
namespace {

using testing::PostScript;
using testing::Screen;

int times_drawn(const Screen& s, std::string_view text) {
  int n = 0;
  for (const auto& e : s.texts()) n += e.text.find(text) != std::string::npos;
  return n;
}

// A typed range read as the pre-processor's forms read numbers: signs,
// blanks and commas, decimals and exponents; what is no number is refused.
TEST(TypedNumbers, RangesTakeDefaultsAndASafeIncrement) {
  struct Case {
    const char* text;
    bool read;
    int first, last, step;
  };
  const Case cases[] = {
      {"5", true, 5, 5, 1},
      {"1, +5, +2", true, 1, 5, 2},
      {"1, -2", true, 1, -2, 1},  // a sign after a comma and a blank
      {"2,9,0", true, 2, 9, 1},
      {"1,6,-2", true, 1, 6, 1},
      {"3.6, 7.4, 1.5", true, 4, 7, 2},
      {"1e1 2e1 5", true, 10, 20, 5},      // exponents kept
      {"1 2147483520 1000", true, 1, 2147483520, 1000},
      {"1 1e30 1", true, 1, 2147483647, 1},  // held at the largest integer
      {"-1e30", true, -2147483647, -2147483647, 1},
      {"2x7", false, 0, 0, 0},
      {"abc", false, 0, 0, 0},
      {"nan", false, 0, 0, 0},
      {"1 1e308", false, 0, 0, 0},
      {"1 2 3 4", false, 0, 0, 0},
      {"", false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const toolkit::TypedValues v = toolkit::read_typed_values(c.text, 3, UnitsOption::kips_inches);
    ASSERT_EQ(v.ok(), c.read);
    if (!c.read) continue;
    const TypedRange r = typed_range(v.values);
    EXPECT_EQ(r.first, c.first);
    EXPECT_EQ(r.last, c.last);
    EXPECT_EQ(r.step, c.step);
  }
}

// Six pier members (numbers 1 to 6, the first of property 1), two pile
// elements (7, 8) and no cap shells.
std::vector<ElementRow> member_rows() {
  std::vector<ElementRow> rows{ElementRow{ElementKind::connector, 1, {1, 2, 0, 1, 0}}};
  for (int k = 2; k <= 6; ++k) rows.push_back(ElementRow{ElementKind::frame, k, {k, k + 1, 0, 2, 0}});
  rows.push_back(ElementRow{ElementKind::pile, 7, {8, 1}});
  rows.push_back(ElementRow{ElementKind::pile, 8, {9, 8}});
  return rows;
}

std::vector<int> hidden_numbers(const std::vector<ElementRow>& rows) {
  std::vector<int> out;
  for (const ElementRow& r : rows)
    if (r.hidden()) out.push_back(-r.number);
  return out;
}

// Ranges typed up to the largest integer: the count stops at the highest
// element number of the kind, so it neither overflows nor runs for long.
TEST(Unplot, RangesUpToTheLargestIntegerEndAtTheLastElement) {
  struct Case {
    const char* what;
    int first, last, step;
    std::vector<int> hidden;
  };
  const Case cases[] = {
      {"1 to 2147483520 by 1000", 1, 2147483520, 1000, {1}},
      {"1 to the largest integer by 1", 1, 2147483647, 1, {1, 2, 3, 4, 5, 6}},
      {"2 to the largest integer by the largest", 2, 2147483647, 2147483647, {2}},
      {"past the last element", 7, 2147483647, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<ElementRow> rows = member_rows();
    mark_unplotted_range(rows, ElementKind::frame, UnplotMode::hide_range, c.first, c.last, c.step);
    mark_unplotted_range(rows, ElementKind::connector, UnplotMode::hide_range, c.first, c.last, c.step);
    EXPECT_EQ(hidden_numbers(rows), c.hidden);
  }
}

TEST(Unplot, SomeAllAndRestoreByType) {
  Screen s;
  PostScript script(s.p, s.g, s.ds);
  std::vector<ElementRow> rows = member_rows();
  ElementCounts counts;
  counts[ElementKind::pile] = 2;
  counts[ElementKind::frame] = 6;
  // Pier members, "   unplot some   ", "change", "1, +5, +2", then back to
  // the main menu.
  script.column(2, 5);
  script.column(1, 6);
  script.change();
  script.type("1, +5, +2");
  script.column(6, 6);
  EXPECT_EQ(unplot_menu(s.g, s.ds, rows, counts), kLeftUnplotToMain);
  EXPECT_EQ(hidden_numbers(rows), (std::vector<int>{1, 3, 5}));
  // The list of the hidden members as the next "some" shows it; "cancel".
  script.column(2, 5);
  script.column(3, 6);
  script.cancel();
  script.column(5, 6);  // element menu
  script.column(5, 5);  // main menu
  s.p.clear_log();
  EXPECT_EQ(unplot_menu(s.g, s.ds, rows, counts), 5);
  EXPECT_EQ(times_drawn(s, "Following elements UN-plotted:"), 1);
  EXPECT_EQ(times_drawn(s, "   1   3   5"), 1);

  // "5" alone restores 5 only; the piles all hidden; then every type back.
  script.column(2, 5);
  script.column(3, 6);
  script.change();
  script.type("5");
  script.column(5, 6);
  script.column(1, 5);
  script.column(2, 6);
  script.column(6, 6);
  EXPECT_EQ(unplot_menu(s.g, s.ds, rows, counts), kLeftUnplotToMain);
  EXPECT_EQ(hidden_numbers(rows), (std::vector<int>{1, 3, 7, 8}));
  script.column(4, 5);
  EXPECT_EQ(unplot_menu(s.g, s.ds, rows, counts), 4);
  EXPECT_TRUE(hidden_numbers(rows).empty());
}

TEST(Unplot, ATypeWithoutElementsShowsTheFirstMenuAgain) {
  Screen s;
  PostScript script(s.p, s.g, s.ds);
  std::vector<ElementRow> rows = member_rows();
  ElementCounts counts;
  counts[ElementKind::pile] = 2;
  counts[ElementKind::frame] = 6;
  s.p.clear_log();
  script.column(3, 5);  // the cap: none
  script.column(5, 5);
  EXPECT_EQ(unplot_menu(s.g, s.ds, rows, counts), 5);
  EXPECT_EQ(times_drawn(s, "   unplot some   "), 0);
  // The counts in columns 14 to 16 of the first menu's labels; the menu
  // drawn twice, the picked cap box's label once more.
  EXPECT_EQ(times_drawn(s, "Pier Members   6"), 2);
  EXPECT_EQ(times_drawn(s, "Pile Cap       0"), 3);
}

TEST(Unplot, ListsSevenToALineAndPausesAfterSixLines) {
  std::vector<ElementRow> rows;
  for (int k = 1; k <= 45; ++k) rows.push_back(ElementRow{ElementKind::pile, -k, {k, k + 1}});
  rows.push_back(ElementRow{ElementKind::frame, -50, {1, 2}});
  const std::vector<std::string> lines = unplotted_lines(rows, ElementKind::pile);
  ASSERT_EQ(lines.size(), 7U);
  EXPECT_EQ(lines[0], "   1   2   3   4   5   6   7");
  EXPECT_EQ(lines[6], "  43  44  45");
  EXPECT_EQ(unplotted_lines(rows, ElementKind::cap_shell), std::vector<std::string>{" NO elements are UN-plotted"});
  Screen s;
  s.p.push_click(s.px(100.0F), s.py(100.0F));  // "for more"
  list_unplotted(s.g, s.ds, rows, ElementKind::pile);
  EXPECT_EQ(times_drawn(s, "Click mouse button for more"), 1);
  EXPECT_EQ(times_drawn(s, "More UN-plotted elements:"), 1);
  EXPECT_EQ(times_drawn(s, "  43  44  45"), 1);
  EXPECT_EQ(s.p.script_left(), 0U);
}

TEST(LoadCondition, PagesOfSevenFromTenCases) {
  struct Case {
    std::vector<int> moves;  // -1 bck, +1 fwd
    int slot;
    int expected;
  };
  // 1-7, then the last seven 4-10; fwd from there and bck from 1-7 stay.
  for (const Case& c : {Case{{}, 3, 3}, Case{{+1}, 1, 4}, Case{{+1, +1}, 7, 10}, Case{{-1}, 1, 1},
                        Case{{+1, -1}, 2, 2}}) {
    Screen s;
    PostScript script(s.p, s.g, s.ds);
    script.change_of(3);
    for (int m : c.moves) m > 0 ? script.forward() : script.back();
    script.page_number(c.slot);
    define_load_condition(s.g, s.ds, 10);
    EXPECT_EQ(s.ds.current_load_case, c.expected);
    EXPECT_TRUE(s.ds.show_deflected);
  }
}

TEST(LoadCondition, FewCasesNoneCancelAndNoCases) {
  Screen s;
  PostScript script(s.p, s.g, s.ds);
  // Three cases: one box each.
  script.change_of(3);
  script.row(2, 3);
  define_load_condition(s.g, s.ds, 3);
  EXPECT_EQ(s.ds.current_load_case, 2);
  // Columns 12-14 the case, 22-24 the count.
  EXPECT_EQ(times_drawn(s, "defined is   0  (max   3)      "), 1);
  s.ds.deflection_stale = false;
  script.row(1, 3);  // cancel
  define_load_condition(s.g, s.ds, 3);
  EXPECT_EQ(s.ds.current_load_case, 2);
  EXPECT_TRUE(s.ds.deflection_stale);
  script.row(3, 3);  // none
  define_load_condition(s.g, s.ds, 3);
  EXPECT_EQ(s.ds.current_load_case, 0);
  EXPECT_FALSE(s.ds.show_deflected);
  // No cases: even "change" counts as none.
  s.ds.current_load_case = 1;
  s.ds.show_deflected = true;
  script.row(2, 3);
  define_load_condition(s.g, s.ds, 0);
  EXPECT_EQ(s.ds.current_load_case, 0);
  EXPECT_FALSE(s.ds.show_deflected);
}

TEST(ViewDirection, StepCyclesFromFiveEachTime) {
  Screen s;
  PostScript script(s.p, s.g, s.ds);
  for (int k = 0; k < 4; ++k) script.column(1, 10);
  script.column(10, 10);
  s.p.clear_log();
  define_view_direction(s.g, s.ds);
  std::vector<std::string> steps;
  for (const auto& e : s.texts())
    if (e.text.find("Deg.") != std::string::npos) steps.push_back(e.text);
  const std::vector<std::string> expected{" 5 Deg.  ", "10 Deg.  ", "45 Deg.  ", " 2 Deg.  ", " 5 Deg.  "};
  ASSERT_GE(steps.size(), expected.size());
  // Each pass draws the label once, and again when its box is picked.
  std::vector<std::string> distinct;
  for (const std::string& t : steps) {
    const std::string label = t.substr(0, 9);
    if (distinct.empty() || distinct.back() != label) distinct.push_back(label);
  }
  EXPECT_EQ(distinct, expected);
  script.column(10, 10);
  define_view_direction(s.g, s.ds);
  EXPECT_FLOAT_EQ(s.ds.view_step_angle, 5.0F);
  EXPECT_TRUE(s.ds.view_changed);
}

TEST(ViewDirection, TwoTurnsOf45AboutZAreOneOf90) {
  Screen s;
  PostScript script(s.p, s.g, s.ds);
  script.column(1, 10);
  script.column(1, 10);  // 45
  script.column(2, 10);
  script.column(2, 10);
  script.column(10, 10);
  define_view_direction(s.g, s.ds);
  // R(90) about the screen's Z: new row 1 = -old row 2, new row 2 = old row 1.
  const auto& v0 = kDefaultViewMatrix;
  for (int j = 0; j < 3; ++j) {
    SCOPED_TRACE(j);
    EXPECT_NEAR(s.ds.view_matrix[static_cast<std::size_t>(3 * j)], -v0[static_cast<std::size_t>(3 * j + 1)], 1e-5);
    EXPECT_NEAR(s.ds.view_matrix[static_cast<std::size_t>(3 * j + 1)], v0[static_cast<std::size_t>(3 * j)], 1e-5);
    EXPECT_NEAR(s.ds.view_matrix[static_cast<std::size_t>(3 * j + 2)], v0[static_cast<std::size_t>(3 * j + 2)], 1e-6);
  }
  // Reversed, two more 45-degree turns bring the view back.
  script.column(1, 10);
  script.column(1, 10);
  script.column(5, 10);
  script.column(2, 10);
  script.column(2, 10);
  script.column(10, 10);
  define_view_direction(s.g, s.ds);
  for (std::size_t k = 0; k < 9; ++k) EXPECT_NEAR(s.ds.view_matrix[k], v0[k], 1e-5);
}

TEST(ViewDirection, PlanesAndTheDefault) {
  struct Case {
    int box;
    std::array<float, 9> v;  // column by column
  };
  // Rows (screen x, screen y, depth): Z-X (1,0,0), (0,0,-1), (0,1,0);
  // Y-Z (0,1,0), (0,0,-1), (-1,0,0); X-Y (1,0,0), (0,-1,0), (0,0,-1).
  for (const Case& c : {Case{6, {1, 0, 0, 0, 0, 1, 0, -1, 0}}, Case{7, {0, 0, -1, 1, 0, 0, 0, -1, 0}},
                        Case{8, {1, 0, 0, 0, -1, 0, 0, 0, -1}}, Case{9, kDefaultViewMatrix}}) {
    SCOPED_TRACE(c.box);
    Screen s;
    PostScript script(s.p, s.g, s.ds);
    s.ds.view_matrix = {};
    script.column(c.box, 10);
    define_view_direction(s.g, s.ds);
    EXPECT_EQ(s.ds.view_matrix, c.v);
    EXPECT_EQ(s.ds.zoom.view_matrix, c.v);
  }
}

TEST(Window, DefaultResetsTheZoomAndMenuKeepsIt) {
  Screen s;
  PostScript script(s.p, s.g, s.ds);
  push_zoom_window(s.ds, 100.0F, 300.0F, 100.0F, 300.0F, ZoomMode::push);
  script.row(2, 2);
  window_in(s.g, s.ds);
  EXPECT_EQ(s.ds.zoom.zoom_depth, 1);
  script.row(1, 2);
  window_in(s.g, s.ds);
  EXPECT_EQ(s.ds.zoom.zoom_depth, 0);
  EXPECT_FLOAT_EQ(s.ds.zoom.zoom_scale, 1.0F);
  EXPECT_FLOAT_EQ(s.ds.zoom.current_window.x_to, 950.0F);
}

TEST(Toggles, ShrinkAndMaterialNumbersFlipAndSaySo) {
  Screen s;
  toggle_shrink(s.g, s.ds);
  EXPECT_EQ(s.ds.shrink_on, 1);
  EXPECT_EQ(times_drawn(s, "Shrunken elements"), 1);
  toggle_shrink(s.g, s.ds);
  EXPECT_EQ(s.ds.shrink_on, 2);
  EXPECT_EQ(times_drawn(s, "NO Shrunken elements"), 1);
  toggle_material_numbers(s.g, s.ds);
  EXPECT_EQ(s.ds.show_material_numbers, 1);
  toggle_material_numbers(s.g, s.ds);
  EXPECT_EQ(s.ds.show_material_numbers, 2);
  EXPECT_EQ(times_drawn(s, "NOT Display material propertiy #\"s"), 1);
  EXPECT_EQ(s.p.waited_seconds(), 4);
}

}  // namespace
}  // namespace zandor::post
