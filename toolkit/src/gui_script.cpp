/*
 * Drives the program window from a script by turning world points into raster pixels and pushing
 * synthetic mouse and key events into the platform's input queue. Pixel positions come from the
 * graphics transform current at each call, so a script must match the transform the targeted
 * widget was drawn under. Menu, answer, option and value-form helpers ask the same layout
 * functions the widgets use for their cell rectangles and click cell centres there. widget_trace
 * and trace_shows read back the platform's log of widget entries to check what was shown.
 */
#include "zandor/toolkit/gui_script.h"

#include <algorithm>
#include <cmath>

#include "zandor/toolkit/menus.h"
#include "zandor/toolkit/value_form.h"

namespace zandor::toolkit {

using platform::MouseEventKind;

GuiScript::Pixel GuiScript::pixel_of(float x, float y) const {
  // The inverse of pixel_to_world, rounded rather than truncated so that the
  // pick lands as near the asked point as the raster allows.
  const Graphics& g = graphics_;
  const Transform& t = g.transforms.t[static_cast<std::size_t>(g.transforms.current)];
  const float pw = static_cast<float>(g.device.pixel_width - 1);
  const float ph = static_cast<float>(g.device.pixel_height - 1);
  const double xl = t.vx1 * pw, xr = t.vx2 * pw;
  const double a = (1.0f - t.vy1) * ph, b = (1.0f - t.vy2) * ph;
  // Computed in double so that rounding is not thrown off by float error near pixel centres.
  const double px = xl + (static_cast<double>(x) - t.wx1) * (xr - xl) / (t.wx2 - t.wx1);
  const double py = a - (static_cast<double>(y) - t.wy1) * (a - b) / (t.wy2 - t.wy1);
  auto on_area = [](double v, int size) {
    if (!std::isfinite(v)) return 0;
    // Non-finite positions go to pixel 0, and others are clamped to the raster, so a pick off the
    // area lands on its nearest edge.
    return static_cast<int>(std::clamp(std::lround(v), 0L, static_cast<long>(std::max(size - 1, 0))));
  };
  return {on_area(px, g.device.pixel_width), on_area(py, g.device.pixel_height)};
}

void GuiScript::mouse(MouseEventKind kind, float x, float y) {
  const Pixel p = pixel_of(x, y);
  platform_.push_mouse({kind, p.x, p.y});
}

void GuiScript::click(float x, float y) {
  mouse(MouseEventKind::left_down, x, y);
  mouse(MouseEventKind::left_up, x, y);
}

void GuiScript::right_click(float x, float y) {
  mouse(MouseEventKind::right_down, x, y);
  mouse(MouseEventKind::right_up, x, y);
}

void GuiScript::drag(float x1, float y1, float x2, float y2) {
  mouse(MouseEventKind::left_down, x1, y1);
  // The press and release happen at different points, with no move events between them.
  mouse(MouseEventKind::left_up, x2, y2);
}

void GuiScript::double_click(float x, float y) {
  click(x, y);
  // The sequence is down, up, double, up.
  mouse(MouseEventKind::left_double, x, y);
  mouse(MouseEventKind::left_up, x, y);
}

void GuiScript::both_buttons(float x, float y) {
  mouse(MouseEventKind::left_down, x, y);
  mouse(MouseEventKind::right_down, x, y);
  mouse(MouseEventKind::left_up, x, y);
  mouse(MouseEventKind::right_up, x, y);
}

void GuiScript::menu_box(int k, int n) {
  const float w = graphics_.layout.screen_width, h = graphics_.layout.screen_height;
  // Boxes are counted from the top in a column at 92 percent of the width. For example, k = 1, n =
  // 4 and height 100 give y = 87.5.
  click(0.92f * w, h - (static_cast<float>(k) - 0.5f) * h / static_cast<float>(n));
}

void GuiScript::answer(int k, int n) {
  const CellRect r = question_answer_row(graphics_);
  const float dw = (r.x2 - r.x1) / static_cast<float>(n);
  // Clicks the centre of the k-th of n equal cells across the answer row, counted from the left.
  click(r.x1 + (static_cast<float>(k) - 0.5f) * dw, 0.5f * (r.top + r.bottom));
}

void GuiScript::option(int k, std::span<const std::string> options, bool large) {
  const CellRect c = choice_option_column(graphics_, large, label_length(options));
  // Options are equal slices of the column counted from the top, so k = 1 is the first label.
  const float dh = (c.top - c.bottom) / static_cast<float>(options.size());
  click(0.5f * (c.x1 + c.x2), c.top - (static_cast<float>(k) - 0.5f) * dh);
}

void GuiScript::form_row(int r, std::size_t n) {
  const ValueFormGeometry geo = value_form_geometry(graphics_, n);
  // Rows are counted from the top of the values column, each geo.row_height tall.
  click(0.5f * (geo.values.x1 + geo.values.x2), geo.values.top - (static_cast<float>(r) - 0.5f) * geo.row_height);
}

// Forward and back are the clicks on rows 10 and 1 of the values column.
void GuiScript::form_forward(std::size_t n) { form_row(10, n); }
void GuiScript::form_back(std::size_t n) { form_row(1, n); }

void GuiScript::form_done() {
  const CellRect d = value_form_geometry(graphics_, 0).done;
  click(0.5f * (d.x1 + d.x2), 0.5f * (d.top + d.bottom));
}

void GuiScript::key(int code) { platform_.push_key(code); }
void GuiScript::keys(std::string_view text) { platform_.push_keys(text); }
// These codes are the ASCII carriage return, escape and backspace.
void GuiScript::enter() { platform_.push_key(13); }
void GuiScript::escape() { platform_.push_key(27); }
void GuiScript::backspace() { platform_.push_key(8); }

std::vector<std::string> widget_trace(const platform::Platform& p) {
  std::vector<std::string> lines;
  for (const auto& e : p.log()) {
    // Each widget entry becomes one "caption: text" line, in log order.
    if (e.kind == platform::LogKind::widget) lines.push_back(e.caption + ": " + e.text);
  }
  return lines;
}

bool trace_shows(const platform::Platform& p, std::string_view text) {
  for (const auto& e : p.log()) {
    // The search looks only at the text of widget entries, never at their captions.
    if (e.kind == platform::LogKind::widget && e.text.find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace zandor::toolkit
