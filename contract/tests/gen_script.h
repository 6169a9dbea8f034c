#pragma once
// A session script for Zandor_gen run headless (ZANDOR_SCRIPT), written from
// the widgets a user answers: each gesture is placed by the toolkit's own
// layout of the program's 632 x 448 graphics area, so the script names the
// box, answer, option or form row rather than a pixel. Picks on a model
// view are given as pixels of the view fitted to that model.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "zandor/platform/headless.h"
#include "zandor/toolkit/graphics.h"
#include "zandor/toolkit/gui_script.h"
#include "zandor/toolkit/screen_layout.h"

namespace zandor::testing {

class GenScript {
 public:
  GenScript() : p_(options()), g_(p_, toolkit::ProgramKind::pre_processor), gui_(p_, g_) {
    toolkit::init_plot(g_, plot_);
    toolkit::layout_screen(g_);
  }

  // Box k of an n-box menu (the main menu has 18).
  GenScript& box(int k, int n) {
    gui_.menu_box(k, n);
    return take_click();
  }
  GenScript& main(int k) { return box(k, 18); }
  // Answer k of a question with n answers.
  GenScript& answer(int k, int n) {
    gui_.answer(k, n);
    return take_click();
  }
  // Option k of a choice box showing these options.
  GenScript& option(int k, std::initializer_list<std::string> options, bool large = false) {
    const std::vector<std::string> o(options);
    gui_.option(k, o, large);
    return take_click();
  }
  // Option k of a choice box of n options, each `width` characters.
  GenScript& choose(int k, int n, std::size_t width, bool large = false) {
    const std::vector<std::string> o(static_cast<std::size_t>(n), std::string(width, 'x'));
    gui_.option(k, o, large);
    return take_click();
  }
  // Typed rows (from 1) of a form of n values, then its "Done".
  GenScript& form(std::size_t n, std::initializer_list<std::pair<int, std::string>> rows = {}) {
    return form(n, std::vector<std::pair<int, std::string>>(rows));
  }
  GenScript& form(std::size_t n, const std::vector<std::pair<int, std::string>>& rows) {
    for (const auto& [row, text] : rows) {
      gui_.form_row(row, n);
      take_click();
      keys(text);
    }
    gui_.form_done();
    return take_click();
  }
  // The click a message box waits for.
  GenScript& dismiss() {
    const toolkit::ScreenLayout& s = g_.layout;
    gui_.click(0.5f * (s.message_x1 + s.message_x2), 0.5f * (s.message_y1 + s.message_y2));
    return take_click();
  }
  // A click on the plot, away from a prompt's "Done" and from the menu.
  GenScript& on_plot() {
    gui_.click(0.3f * g_.layout.work_right, 0.3f * g_.layout.screen_height);
    return take_click();
  }
  // A click at a world point of the screen layout.
  GenScript& at(float x, float y) {
    gui_.click(x, y);
    return take_click();
  }
  // A click at a pixel (a pick on a model view).
  GenScript& pixel(int x, int y) {
    text_ += "click " + std::to_string(x) + " " + std::to_string(y) + "\n";
    return *this;
  }
  // Typed text, then Enter.
  GenScript& keys(const std::string& text) {
    if (!text.empty()) text_ += "keys " + text + "\n";
    text_ += "key 13\n";
    return *this;
  }
  // The next file dialog returns this name.
  GenScript& file(const std::string& name) {
    text_ += "file " + name + "\n";
    return *this;
  }
  const toolkit::ScreenLayout& layout() const { return g_.layout; }
  const toolkit::Graphics& graphics() const { return g_; }
  const std::string& text() const { return text_; }

 private:
  static platform::HeadlessOptions options() {
    platform::HeadlessOptions o;
    o.arguments = {"Zandor_gen"};
    o.unattended = true;
    return o;
  }
  // The press and release the toolkit queued, as one script click.
  GenScript& take_click() {
    constexpr unsigned any = 1u | 2u | 8u | 16u;
    const platform::MouseEvent down = p_.wait_mouse_event(any);
    p_.wait_mouse_event(any);
    return pixel(down.x, down.y);
  }

  platform::HeadlessPlatform p_;
  toolkit::Graphics g_;
  toolkit::PlotView plot_;
  toolkit::GuiScript gui_;
  std::string text_;
};

// The whole file, or nothing when it cannot be read.
inline std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Zandor_gen run headless in `dir` on the script; its exit status, with its
// console in dir/session.log.
inline int run_gen_script(const std::filesystem::path& dir, const std::string& script) {
  std::ofstream(dir / "session.script", std::ios::binary) << script;
  const std::string command = "cd '" + dir.string() + "' && ZANDOR_HEADLESS=1 ZANDOR_SCRIPT=session.script timeout 60 '" +
                              std::string(ZANDOR_GEN) + "' >session.log 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace zandor::testing
