// Zandor_plot in its FLTK frame: the plot file of a column on one pile is
// handed to the file choice; the window opens and draws the run; File > Save
// BMP writes <base>_1.bmp beside the plot file; File > Exit ends the
// program. The bitmap is then read by an independent reader
// (check_bmp.py) at the column top's pixel, which must hold the geometry's
// colour.
//   post_windowed_check OUT_DIR PYTHON READER
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>
#include <thread>

#include "post_picture_fixture.h"
#include "zandor/platform/testing/window_check.h"
#include "zandor/post/post_main.h"

using namespace zandor;

namespace {

using window_check::fail;
using window_check::on_first;
using window_check::wait_for;

bool saved(const platform::Platform& p, const std::string& path) {
  for (const auto& e : p.log())
    if (e.kind == platform::LogKind::save_image && e.caption == "saved" && e.text == path) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) fail("usage: post_windowed_check OUT_DIR PYTHON READER");
  const std::filesystem::path dir = argv[1];
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::filesystem::path plf = post::testing::write_run(dir, false);

  auto p = platform::detail::make_windowed_platform({"Zandor_plot"});
  if (!p) {
    std::cerr << "no display: skipped\n";
    return 77;
  }
  platform::Platform& pl = *p;
  platform::detail::preset_file_dialog(pl, plf.string());

  // The column top in the world: the pile's nodes all have x 0, so the
  // picture is 1 unit wide (a zero extent counts as 1) and 240 high,
  // centred: x = 19 + (240 - 1) / 2 * 703 / 240, y = 0.76 * 950.
  const double top_x = 19.0 + 239.0 * 0.5 * 703.0 / 240.0;
  const double top_y = 722.0;
  int px = 0, py = 0;
  const std::string dump = (dir / "job_1.bmp").string();
  std::thread user([&] {
    // The geometry colour (RED, palette index 1) at the top's pixel, or next to it.
    wait_for(
        [&] {
          const auto c = pl.window_config();
          if (c.graphics_width <= 0) return false;
          const int x0 = static_cast<int>(top_x * (c.graphics_width - 1) / 950.0);
          const int y0 = static_cast<int>((1.0 - top_y / 950.0) * (c.graphics_height - 1));
          for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
              if (pl.pixel(x0 + dx, y0 + dy) == 1) {
                px = x0 + dx;
                py = y0 + dy;
                return true;
              }
          return false;
        },
        "the column was never drawn");
    on_first(pl, [&pl] { return platform::detail::pick_menu_item(pl, "&File/&Save BMP file of Screen"); });
    wait_for([&] { return saved(pl, dump); }, "File > Save BMP wrote no job_1.bmp");
    on_first(pl, [&pl] { return platform::detail::pick_menu_item(pl, "&File/E&xit"); });
  });
  post::PostDumpLink dumps;
  const int status = platform::detail::run_windowed(pl, post::zandor_plot_setup(dumps));
  user.join();
  if (status != 0) fail("Zandor_plot ended with status " + std::to_string(status));
  const auto c = pl.window_config();
  const platform::ColourValue red = pl.snapshot().palette()[1];
  const std::string command = std::string(argv[2]) + " " + argv[3] + " '" + dump + "' " +
                              std::to_string(c.graphics_width) + " " + std::to_string(c.graphics_height) + " " +
                              std::to_string(px) + " " + std::to_string(py) + " " + std::to_string(red & 0xFF) +
                              " " + std::to_string((red >> 8) & 0xFF) + " " + std::to_string((red >> 16) & 0xFF);
  return std::system(command.c_str()) == 0 ? 0 : 1;
}
