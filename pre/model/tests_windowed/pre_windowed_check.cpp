// Zandor_gen in its FLTK frame: the window opens, the main menu is drawn,
// and a click on QUIT, made as the graphics area passes on a real one, ends
// the program with status 0.
#include <chrono>
#include <iostream>
#include <thread>

#include "windowed_backend.h"
#include "zandor/pre_model/pre_main.h"

using namespace zandor;

namespace {

bool menu_shown(const platform::Platform& p) {
  for (const auto& e : p.log())
    if (e.kind == platform::LogKind::widget && e.caption == "menu_of_boxes" && e.text.find("QUIT") != std::string::npos)
      return true;
  return false;
}

}  // namespace

int main() {
  auto p = platform::detail::make_windowed_platform({"Zandor_gen"});
  if (!p) {
    std::cerr << "no display: skipped\n";
    return 77;
  }
  std::thread user([&p] {
    const auto start = std::chrono::steady_clock::now();
    while (!menu_shown(*p)) {
      if (std::chrono::steady_clock::now() - start > std::chrono::seconds(30)) {
        std::cerr << "the menu was never shown\n";
        std::_Exit(1);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The QUIT box: the top one of 18 in the column from 0.84 of the width.
    const auto c = p->window_config();
    const int x = static_cast<int>(0.92 * (c.graphics_width - 1));
    const int y = static_cast<int>(0.5 / 18.0 * (c.graphics_height - 1));
    platform::detail::post_to_first_thread(*p, [&p, x, y] {
      platform::detail::inject_mouse_event(*p, {platform::MouseEventKind::left_down, x, y});
      platform::detail::inject_mouse_event(*p, {platform::MouseEventKind::left_up, x, y});
    });
  });
  platform::ProgramSetup setup;
  setup.menu_hook = [](platform::Platform& pl) { return pre_model::setup_pre_menus(pl); };
  setup.main_routine = [](platform::Platform& pl) { return pre_model::pre_main(pl, pre_model::pre_editor_hooks()); };
  const int status = platform::detail::run_windowed(*p, setup);
  user.join();
  if (status != 0) std::cerr << "Zandor_gen ended with status " << status << "\n";
  return status;
}
