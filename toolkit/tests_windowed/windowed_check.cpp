// Opens the FLTK frame, draws from the program thread and, while it keeps
// drawing, picks "Save BMP file of Screen" on the first thread ten times.
// Each save must get its own number. Then File/Exit must stop the program
// while it is still writing to the console. The BMP's size and a pixel are checked
// afterwards by an independent reader. Enter on a yes/no question must
// give the answer the program marked as the one that keeps the work. A
// resized frame must draw the screen anew at its size.
#include <array>
#include <atomic>
#include <cmath>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include "zandor/platform/testing/window_check.h"
#include "zandor/platform/windowed_backend.h"
#include "zandor/toolkit/graphics.h"
#include "zandor/toolkit/screen_layout.h"

using namespace zandor;

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: windowed_check output-directory\n";
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  auto p = platform::detail::make_windowed_platform({"windowed_check"});
  if (!p) {
    std::cerr << "no display: skipped\n";
    return 77;
  }
  constexpr int saves = 10;
  toolkit::DumpCounter counter;
  std::atomic<int> saved{0};
  std::atomic<long> lines_drawn{0};
  platform::ProgramSetup setup;
  setup.menu_hook = [&](platform::Platform& pl) {
    return toolkit::setup_window_menus(pl, toolkit::ProgramKind::pre_processor, [&] {
      const int n = counter.next();
      if (pl.save_image_bmp((dir / ("shot_" + std::to_string(n) + ".bmp")).string())) saved.fetch_add(1);
    });
  };
  setup.main_routine = [&](platform::Platform& pl) {
    pl.set_exit_behaviour(platform::ExitBehaviour::close_without_prompt);
    toolkit::Graphics g(pl, toolkit::ProgramKind::pre_processor);
    toolkit::init_graphics_window(g, 950.0f, 950.0f);
    toolkit::update_screen(g);
    // The landmark: palette index 1 over world (0, 0)-(100, 100), the lower left corner.
    toolkit::draw_rectangle(g, 0.0f, 0.0f, 100.0f, 100.0f, 1);
    // Where the menu boxes stand: the world's right edge, clear of the lines below.
    toolkit::draw_rectangle(g, 944.0f, 0.0f, 950.0f, 100.0f, 1);
    pl.console() << " Drawing while the frame saves the screen\n";
    int fired = 0;
    const auto start = std::chrono::steady_clock::now();
    for (long k = 0; saved.load() < saves; ++k) {
      // Lines in the right half keep the raster busy.
      const float y = static_cast<float>(k % 900);
      toolkit::set_line_colour(g, static_cast<int>(2 + k % 200));
      const float xs[2] = {400.0f, 940.0f};
      const float ys[2] = {y, 900.0f - y};
      toolkit::draw_polyline(g, xs, ys);
      toolkit::set_text_colour(g, 235);
      toolkit::draw_text(g, 420.0f, 20.0f + static_cast<float>(k % 40) * 20.0f, "DRAWING");
      lines_drawn.fetch_add(1);
      if (k % 50 == 0 && fired < saves) {
        ++fired;
        platform::detail::post_to_first_thread(
            pl, [&pl] { platform::detail::pick_menu_item(pl, "&File/&Save BMP file of Screen"); });
      }
      if (std::chrono::steady_clock::now() - start > std::chrono::seconds(60)) {
        std::cerr << "saves did not arrive\n";
        return 1;
      }
    }
    // Enter on a yes/no question presses the answer that keeps the user's
    // work, whichever it is; closing still cancels.
    for (const platform::MessageAnswer keep : {platform::MessageAnswer::yes, platform::MessageAnswer::no}) {
      platform::MessageBoxRequest question;
      question.caption = "File not saved";
      question.text = "Changes made and file not saved!\nDo you want  to save the file?";
      question.buttons = platform::MessageButtons::yes_no;
      question.closing_cancels = true;
      question.enter_answer = keep;
      std::thread keyboard([&pl] {
        window_check::wait_for(
            [&pl] { return window_check::on_first(pl, [] { return platform::detail::press_enter_on_modal_box(); }); },
            "the question never appeared");
      });
      const platform::MessageAnswer got = pl.message_box(question);
      keyboard.join();
      if (got != keep) {
        std::cerr << "Enter answered " << static_cast<int>(got) << ", not " << static_cast<int>(keep) << "\n";
        return 1;
      }
    }
    // The screen as a program leaves it after a clear: the landmarks and a
    // line one pixel wide, from the top down, a third of the way across.
    toolkit::update_screen(g);
    toolkit::draw_rectangle(g, 0.0f, 0.0f, 100.0f, 100.0f, 1);
    toolkit::draw_rectangle(g, 944.0f, 0.0f, 950.0f, 100.0f, 1);
    {
      toolkit::set_line_colour(g, 2);
      const float xs[2] = {600.0f, 600.0f};
      const float ys[2] = {200.0f, 900.0f};
      toolkit::draw_polyline(g, xs, ys);
    }
    // A frame made half as large again by the window manager shows the whole
    // screen drawn anew at the new size: what stood at the right edge (the
    // menu boxes) stands at the new right edge, the console takes the
    // frame's foot, and a line one pixel wide is still one pixel wide.
    {
      using Rgb = std::array<int, 3>;
      const Rgb red{251, 1, 1};
      auto pixel = [&pl](int x, int y) {
        Rgb got{};
        window_check::on_first(pl, [&] {
          const auto rgb = platform::detail::read_frame(pl, x, y, 1, 1);
          got = rgb.size() == 3 ? Rgb{rgb[0], rgb[1], rgb[2]} : Rgb{-1, -1, -1};
          return true;
        });
        return got;
      };
      constexpr int menu_bar = 25, console = 130;
      window_check::wait_for([&] { return pixel(630, menu_bar + 440) == red; }, "the right-edge mark was not drawn");
      window_check::on_first(pl, [&pl] { return platform::detail::resize_frame(pl, 948, menu_bar + 672 + console); });
      window_check::wait_for([&] { return pixel(946, menu_bar + 660) == red; },
                             "after the resize the right-edge mark is not at the new right edge");
      if (pixel(630, menu_bar + 660) == red || pixel(15, menu_bar + 660) != red) {
        std::cerr << "after the resize the screen was not drawn at the new size\n";
        return 1;
      }
      // World x 600 is raster pixel 398 (600 x 631 / 950), whose middle lies
      // at 398.5 x 1.5 - 0.5 = 597.25 of the larger frame; an enlarged pixel
      // would cover 597 and 598.
      const Rgb background = pixel(300, menu_bar + 336);
      const Rgb line = pixel(597, menu_bar + 336);
      if (line == background || pixel(598, menu_bar + 336) != background || pixel(596, menu_bar + 336) != background) {
        std::cerr << "after the resize a one-pixel line is not drawn one pixel wide at frame x 597\n";
        return 1;
      }
      // A press on the mark in the resized frame reaches the program at the
      // mark's raster pixel, so picks still land on what is under the mouse.
      window_check::on_first(pl, [&pl] { return platform::detail::press_left_in_frame(pl, 946, menu_bar + 660); });
      const platform::MouseEvent press = pl.wait_mouse_event(platform::mouse_mask(platform::MouseEventKind::left_down));
      if (std::abs(press.x - 946 / 1.5) > 1.0 || std::abs(press.y - 660 / 1.5) > 1.0) {
        std::cerr << "a press at frame (946, " << menu_bar + 660 << ") reached the program at (" << press.x << ", "
                  << press.y << ")\n";
        return 1;
      }
      // The resized frame as the user sees it, for a look.
      std::vector<unsigned char> frame;
      window_check::on_first(pl, [&] {
        frame = platform::detail::read_frame(pl, 0, 0, 948, menu_bar + 672 + console);
        return !frame.empty();
      });
      std::ofstream ppm(dir / "resized_frame.ppm", std::ios::binary);
      ppm << "P6\n948 " << menu_bar + 672 + console << "\n255\n";
      ppm.write(reinterpret_cast<const char*>(frame.data()), static_cast<std::streamsize>(frame.size()));
    }
    // A window asked for larger than the screen (run_check.sh's virtual
    // screen is 1280 x 1024; "s:1200" asks for 1192 x 868 of graphics)
    // shrinks to fit it with its frame, keeping its proportions.
    {
      platform::WindowConfig big = pl.window_config();
      big.graphics_width = 1192;
      big.graphics_height = 868;
      if (!pl.set_window_config(big)) pl.set_window_config(big);
      const platform::WindowConfig got = pl.window_config();
      const int frame_height = got.graphics_height + 25 + 130;  // menu bar and console
      const double ratio = static_cast<double>(got.graphics_width) / got.graphics_height;
      if (frame_height > 1024 - 30 || got.graphics_width > 1280 || std::abs(ratio - 1192.0 / 868.0) > 0.01) {
        std::cerr << "a 1192 x 868 request gave " << got.graphics_width << " x " << got.graphics_height
                  << " on a 1280 x 1024 screen\n";
        return 1;
      }
    }
    // The manual opens in a window of its own beside the frame.
    platform::detail::post_to_first_thread(
        pl, [&pl] { platform::detail::pick_menu_item(pl, "&Help/&Zandor Manual"); });
    // Exit from the menu while the program still writes: its next console
    // line ends it.
    platform::detail::post_to_first_thread(pl, [&pl] { platform::detail::pick_menu_item(pl, "&File/E&xit"); });
    const auto exit_start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - exit_start < std::chrono::seconds(20)) {
      pl.console() << " still computing\n";
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::cerr << "Exit did not stop the program\n";
    return 3;
  };
  const int status = platform::detail::run_windowed(*p, setup);
  if (status != 0) {
    std::cerr << "program ended with status " << status << "\n";
    return 1;
  }
  for (int n = 1; n <= saves; ++n) {
    if (!std::filesystem::exists(dir / ("shot_" + std::to_string(n) + ".bmp"))) {
      std::cerr << "missing shot_" << n << ".bmp\n";
      return 1;
    }
  }
  if (std::filesystem::exists(dir / ("shot_" + std::to_string(saves + 1) + ".bmp")) || counter.value() != saves) {
    std::cerr << "more saves than picks\n";
    return 1;
  }
  bool help_shown = false;
  for (const auto& e : p->log()) help_shown = help_shown || e.kind == platform::LogKind::help;
  if (!help_shown) {
    std::cerr << "the manual was not shown\n";
    return 1;
  }
  std::cout << saves << " numbered saves while " << lines_drawn.load() << " lines were drawn\n";
  return 0;
}
