#pragma once
// Scripting the toolkit's widgets in a headless run: mouse gestures given at
// world points become the pixel events of the headless script, and the
// widget trace in the platform log tells what was shown and answered.
//
//   GuiScript script(platform, graphics);
//   script.click(500.0f, 300.0f);
//   script.keys("2*3");
//   script.enter();
//   ... run the code under test ...
//   EXPECT_TRUE(trace_shows(platform, "Must Retrieve Input File"));
//
// Points convert with the transformation current when the gesture is
// pushed, to the nearest pixel.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zandor/platform/headless.h"
#include "zandor/toolkit/graphics.h"

namespace zandor::toolkit {

class GuiScript {
 public:
  GuiScript(platform::HeadlessPlatform& p, const Graphics& g) : platform_(p), graphics_(g) {}

  // The pixel nearest a world point, kept on the graphics area.
  struct Pixel {
    int x = 0;
    int y = 0;
  };
  Pixel pixel_of(float x, float y) const;

  // One mouse event at a world point.
  void mouse(platform::MouseEventKind kind, float x, float y);
  // Left press and release at one point (a pick of kind 1).
  void click(float x, float y);
  // Right press and release (kind 3).
  void right_click(float x, float y);
  // Left press at the first point, release at the second (kind 4 when the
  // two lie more than 15 pixels apart).
  void drag(float x1, float y1, float x2, float y2);
  // Left press, right press, left release, right release (kind 2).
  void both_buttons(float x, float y);
  // A left double click: a click, then the second press as the window
  // reports it and its release (one pick of kind 1).
  void double_click(float x, float y);

  // Clicks in the middle of a widget's cell, from the screen layout:
  // box k (from 1) of an n-box menu_of_boxes;
  void menu_box(int k, int n);
  // answer k of a question_box with n answers;
  void answer(int k, int n);
  // option k of a choice_box (or, with `large`, a choice_box_b) showing
  // these options;
  void option(int k, std::span<const std::string> options, bool large = false);
  // the value cell in row r (from 1) of a value_form page of n values, its
  // "forward" row (10) and "back" row (1), and its "Done" button.
  void form_row(int r, std::size_t n);
  void form_forward(std::size_t n);
  void form_back(std::size_t n);
  void form_done();

  // Keys: one code; each character of the text; Enter; Escape; Backspace.
  void key(int code);
  void keys(std::string_view text);
  void enter();
  void escape();
  void backspace();

 private:
  platform::HeadlessPlatform& platform_;
  const Graphics& graphics_;
};

// The widget lines of the log, as "widget: text".
std::vector<std::string> widget_trace(const platform::Platform& p);
// True when a widget line of the log contains the text.
bool trace_shows(const platform::Platform& p, std::string_view text);

}  // namespace zandor::toolkit
