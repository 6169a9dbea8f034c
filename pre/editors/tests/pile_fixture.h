#pragma once
// A pile group for the layout editor's tests: an nx x ny grid of uniform
// spacings, piles 10 wide, on the editor's screen, with the plan fitted as
// the layout menu fits it and clicks given at plan points.
#include <cmath>
#include <string>

#include "editor_script.h"
#include "zandor/pre_editors/pile_layout.h"
#include "zandor/toolkit/value_list.h"

namespace zandor::pre_editors::testing {

class PileScreen : public Screen {
 protected:
  // The grid with missing positions (column, row) in the order given.
  void grid(int nx, int ny, float sx, float sy, std::initializer_list<std::pair<int, int>> missing = {}) {
    pre_model::PreModel& m = model();
    m.grid.npx = nx;
    m.grid.npy = ny;
    for (int k = 0; k + 1 < nx; ++k) m.arrays.pspacx.data[static_cast<std::size_t>(k)] = sx;
    for (int k = 0; k + 1 < ny; ++k) m.arrays.pspacy.data[static_cast<std::size_t>(k)] = sy;
    int n = 0;
    for (const auto& [i, j] : missing) {
      m.arrays.mspile(0, n) = i;
      m.arrays.mspile(1, n) = j;
      ++n;
    }
    m.grid.missing = n;
    m.grid.piles = nx * ny - n;
    m.current.width = 10.0f;
    m.current.ktype = 1;
    m.model_present = true;
  }
  // The plan as the layout menu's next pass fits it.
  PilePlan plan() {
    PilePlan p{g_, model(), setpiletable(model()), pile_plan_area(g_), {}, nullptr};
    fit_pile_plan(p.view, p.table);
    p.attributes = {1.0f, 1.0f, 1.0f, 0.0f, 1.0f, 0.0f};
    return p;
  }
  void click_plan(const PilePlanView& v, float x, float y) {
    script_.click(plan_x_to_screen(v, x), plan_y_to_screen(v, y));
  }
  // "Done" of a sub-editor's prompt over the plan.
  void prompt_done(const PilePlanView& v) {
    const float right = v.xl + 0.95f * v.w, top = g_.layout.screen_height, bottom = v.yb + v.h;
    const float k = std::trunc(4.0f * g_.layout.char_width);
    script_.click(right - 1.25f * k, top - 0.5f * (top - bottom));
  }
  void layout_box(int k) { script_.menu_box(k, 12); }
  void run_layout() { pile_layout_menu(g_, model(), py_, nullptr); }
  void dismiss() { dismiss_message(script_, g_); }
  std::array<int, 2> py_{0, 0};
};

}  // namespace zandor::pre_editors::testing
