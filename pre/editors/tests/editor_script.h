#pragma once
// Scripting the editors' dialogs: the message box's click, typed entries in
// a value form, and the pages and widget lines a run left in the log.
#include <string>
#include <utility>
#include <vector>

#include "view_fixture.h"
#include "zandor/toolkit/value_form.h"

namespace zandor::pre_editors::testing {

// A click in the middle of the message box.
inline void dismiss_message(toolkit::GuiScript& script, const toolkit::Graphics& g) {
  const toolkit::ScreenLayout& s = g.layout;
  script.click(0.5f * (s.message_x1 + s.message_x2), 0.5f * (s.message_y1 + s.message_y2));
}

// Typed entries (row from 1, text) in a form of n values, then "Done".
inline void fill_form(toolkit::GuiScript& script, std::size_t n, const std::vector<std::pair<int, std::string>>& rows) {
  for (const auto& [row, text] : rows) {
    script.form_row(row, n);
    script.keys(text);
    script.enter();
  }
  script.form_done();
}

// The texts of the log's widget lines of one widget, in order.
inline std::vector<std::string> traced(const platform::Platform& p, std::string_view widget) {
  std::vector<std::string> out;
  for (const auto& e : p.log())
    if (e.kind == platform::LogKind::widget && e.caption == widget) out.push_back(e.text);
  return out;
}

// How many widget lines contain the text.
inline int times_shown(const platform::Platform& p, std::string_view text) {
  int n = 0;
  for (const std::string& line : toolkit::widget_trace(p)) n += line.find(text) != std::string::npos;
  return n;
}

}  // namespace zandor::pre_editors::testing
