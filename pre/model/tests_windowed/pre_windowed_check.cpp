// Zandor_gen in its FLTK frame, driven as a user would: the window opens and
// draws the main menu; the Column box changes the model; File > Exit then
// asks whether to save, and closing that question keeps the program; QUIT
// asks again and closing keeps it again; a second Exit answered "No" ends
// it with status 0. Mouse clicks go in as the graphics area passes on real
// ones, the answers as the box's own buttons and close button would.
#include <atomic>
#include <chrono>
#include <functional>
#include <iostream>
#include <thread>

#include "window_check.h"
#include "zandor/pre_model/pre_main.h"

using namespace zandor;

namespace {

using Clock = std::chrono::steady_clock;
using window_check::fail;
using window_check::on_first;
using window_check::wait_for;

int log_count(const platform::Platform& p, platform::LogKind kind, const std::string& caption, const char* text) {
  int n = 0;
  for (const auto& e : p.log())
    n += e.kind == kind && e.caption == caption && e.text.find(text) != std::string::npos;
  return n;
}

void click_box(platform::Platform& p, int box) {
  const auto c = p.window_config();
  const int x = static_cast<int>(0.92 * (c.graphics_width - 1));
  const int y = static_cast<int>((box - 0.5) / 18.0 * (c.graphics_height - 1));
  on_first(p, [&p, x, y] {
    platform::detail::inject_mouse_event(p, {platform::MouseEventKind::left_down, x, y});
    platform::detail::inject_mouse_event(p, {platform::MouseEventKind::left_up, x, y});
    return true;
  });
}

int menus_shown(const platform::Platform& p) {
  return log_count(p, platform::LogKind::widget, "menu_of_boxes", "QUIT");
}

int questions(const platform::Platform& p) {
  return log_count(p, platform::LogKind::message_box, "File not saved", "Do you want  to save the file?");
}

// Answers the unsaved question once it is up ("" closes it).
void answer(platform::Platform& p, int question, const std::string& label) {
  wait_for([&] { return questions(p) >= question; }, "the unsaved question was never asked");
  const auto start = Clock::now();
  while (!on_first(p, [&label] { return platform::detail::answer_modal_box(label); })) {
    if (Clock::now() - start > std::chrono::seconds(30)) fail("the question box never appeared");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace

int main() {
  auto p = platform::detail::make_windowed_platform({"Zandor_gen"});
  if (!p) {
    std::cerr << "no display: skipped\n";
    return 77;
  }
  platform::Platform& pl = *p;
  std::thread user([&pl] {
    wait_for([&] { return menus_shown(pl) >= 1; }, "the menu was never shown");
    click_box(pl, 18);  // Column: the model is changed
    wait_for([&] { return menus_shown(pl) >= 2; }, "the menu did not come back after Column");
    on_first(pl, [&pl] { return platform::detail::pick_menu_item(pl, "&File/E&xit"); });
    answer(pl, 1, "");  // closed: the program stays
    wait_for([&] { return menus_shown(pl) >= 3; }, "the menu did not come back after a closed question");
    click_box(pl, 1);  // QUIT
    answer(pl, 2, "");  // closed: stays again
    wait_for([&] { return menus_shown(pl) >= 4; }, "the menu did not come back after QUIT");
    on_first(pl, [&pl] { return platform::detail::pick_menu_item(pl, "&File/E&xit"); });
    answer(pl, 3, "No");  // ends
  });
  platform::ProgramSetup setup;
  setup.menu_hook = [](platform::Platform& q) { return pre_model::setup_pre_menus(q); };
  setup.main_routine = [](platform::Platform& q) { return pre_model::pre_main(q, pre_model::pre_editor_hooks()); };
  const int status = platform::detail::run_windowed(pl, setup);
  user.join();
  if (status != 0) std::cerr << "Zandor_gen ended with status " << status << "\n";
  if (questions(pl) != 3) {
    std::cerr << "asked " << questions(pl) << " times, not 3\n";
    return 1;
  }
  return status;
}
