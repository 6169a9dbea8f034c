#pragma once
// The loads, springs and stiffness editors under test: the 2 x 2 group of
// view_fixture.h drawn once in the default view, and a session on the test's
// window whose hooks are the program's own, with every redraw recorded.
#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "editor_script.h"
#include "zandor/pre_editors/model_view.h"
#include "zandor/pre_editors/zandor_gen.h"
#include "zandor/pre_model/gen_struct.h"
#include "zandor/pre_model/toolkit_ui.h"
#include "zandor/toolkit/message_boxes.h"

namespace zandor::pre_editors::testing {

// An npx x npy group at spacings of 10 with piles 40 long, under a pier of
// `columns` columns 10 apart and 20 high, generated from scratch.
inline void generated_group(pre_model::PreModel& m, int npx, int npy, int columns, pre_model::Notices& notices) {
  pre_model::reset_model(m, 1);
  pre_model::clear_load_list(m.load_list);
  m.grid.npx = npx;
  m.grid.npy = npy;
  for (int k = 0; k + 1 < npx; ++k) m.arrays.pspacx.data[static_cast<std::size_t>(k)] = 10.0f;
  for (int k = 0; k + 1 < npy; ++k) m.arrays.pspacy.data[static_cast<std::size_t>(k)] = 10.0f;
  m.grid.piles = npx * npy;
  m.pile.total_length = 40.0f;
  // The main menu totals the pile length from the segments.
  m.property_sets.nseg = 1;
  m.property_sets.sets[0].length = 40.0f;
  m.structure.pier = 1;
  m.pier.columns = columns;
  m.pier.column_spacing = 10.0f;
  m.pier.height = 20.0f;
  m.pier.first_offset = 5.0f;
  pre_model::gen_struct(m, notices);
}

// The entries in use of the load and spring list as (key, node, values),
// sorted.
using ListEntry = std::tuple<std::int32_t, std::int32_t, pre_model::SixValues>;
inline std::vector<ListEntry> entries_of(const pre_model::PreModel& m) {
  std::vector<ListEntry> out;
  for (const pre_model::LoadSpringEntry& e : m.load_list.entries)
    if (e.key != 0) out.emplace_back(e.key, e.node, e.values);
  std::sort(out.begin(), out.end());
  return out;
}

class NodeEditors : public Screen {
 protected:
  NodeEditors() {
    fill_cap_and_piles(model());
    model().grid.npx = 2;
    model().grid.npy = 2;
    model().grid.piles = 4;
    const auto draw = hooks_.plot_model;
    hooks_.plot_model = [this, draw](pre_model::PreSession& s) {
      draw(s);
      redraws_.push_back({s.plot.toggles.loads, s.plot.toggles.spring_markers, s.model.counts.springs});
    };
    hooks_.plot_model(session_);
    redraws_.clear();
  }

  // Where node n lies on the display as last drawn.
  ScreenPoint at(std::int32_t n) {
    const pre_model::ModelArrays& a = model().arrays;
    return to_display(plot_.view, a.sxyz(n - 1, 0), a.sxyz(n - 1, 1));
  }
  void click_node(std::int32_t n) {
    const ScreenPoint p = at(n);
    script_.click(p.x, p.y);
  }
  // Draws the model again in another view.
  void view_along(const std::array<float, 9>& matrix) {
    use_matrix(matrix);
    hooks_.plot_model(session_);
    redraws_.clear();
  }
  void dismiss() { dismiss_message(script_, g_); }
  // Each typed value in its row of a form of n, then "Done".
  void type_form(std::size_t n, const std::vector<std::string>& rows) {
    std::vector<std::pair<int, std::string>> typed;
    for (std::size_t r = 0; r < rows.size(); ++r)
      if (!rows[r].empty()) typed.emplace_back(static_cast<int>(r) + 1, rows[r]);
    fill_form(script_, n, typed);
  }
  // The "Done" button of the prompt over the plot.
  void prompt_done() {
    const toolkit::ScreenLayout& s = g_.layout;
    const float right = 0.98f * s.work_right, bottom = 0.88f * s.screen_height, top = s.screen_height;
    const float k = std::trunc(4.0f * s.char_width), h = top - bottom;
    script_.click(right - 1.25f * k, top - 0.5f * h);
  }

  pre_model::SixValues load(std::int32_t c, std::int32_t node) {
    return pre_model::get_node_load(model().load_list, c, node);
  }
  bool has_load(std::int32_t c, std::int32_t node) {
    return pre_model::find_load_entry(model().load_list, c, node).has_value();
  }
  void put_load(std::int32_t c, std::int32_t node, const pre_model::SixValues& v) {
    pre_model::put_node_load(model().load_list, c, node, v, pre_model::PutMode::overwrite, quiet_);
  }
  // The pages a value form showed, in order.
  std::vector<std::string> form_pages() const { return traced(p_, "value_form page"); }
  // The texts of the message boxes, first line and second joined by "/".
  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    for (const std::string& t : traced(p_, "message_box")) out.push_back(t.substr(0, t.rfind('\n')));
    return out;
  }

  struct Redraw {
    int loads = 0;
    int spring_markers = 0;
    std::int32_t springs = 0;
  };

  Quiet quiet_;
  pre_model::ToolkitUi ui_{g_};
  pre_model::MainMenuState menu_;
  ScreenDumpLink link_;
  pre_model::EditorHooks hooks_ = editor_hooks(link_);
  pre_model::PreSession session_{model(), menu_, ui_, plot_, hooks_, &g_};
  std::vector<Redraw> redraws_;
};

}  // namespace zandor::pre_editors::testing
