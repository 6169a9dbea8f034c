// Zandor_plot in its FLTK frame on the engine's run of four piles under a
// cap: a user clicks contours -> stress -> Plate - Mx, then view -> X-Y
// Plane. The picture must be drawn again at once in the plan view with the
// contours kept: the cap, a rectangle in plan, fills its outline without a
// hole where the view dialog stood; and the contour caption is drawn whole.
//   post_view_windowed_check OUT_DIR EXAMPLES_DIR
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include "zandor/driver/engine_main.h"
#include "zandor/platform/headless.h"
#include "zandor/platform/testing/window_check.h"
#include "zandor/post/command_panels.h"
#include "zandor/post/display_state.h"
#include "zandor/post/post_main.h"

using namespace zandor;

namespace {

using window_check::fail;
using window_check::wait_for;

constexpr float kWorld = 950.0F;

struct Pixel {
  int x = 0, y = 0;
};

Pixel pixel_of(const platform::Platform& p, float x, float y) {
  const auto c = p.window_config();
  return {static_cast<int>(x * static_cast<float>(c.graphics_width - 1) / kWorld),
          static_cast<int>((1.0F - y / kWorld) * static_cast<float>(c.graphics_height - 1))};
}

void click(platform::Platform& p, post::PlanePoint at) {
  const Pixel q = pixel_of(p, at.x, at.y);
  platform::detail::inject_mouse_event(p, {platform::MouseEventKind::left_down, q.x, q.y});
  platform::detail::inject_mouse_event(p, {platform::MouseEventKind::left_up, q.x, q.y});
}

// Pixels other than the background within the world rectangle.
struct Ink {
  int count = 0, area = 0;
  int x1 = 1 << 30, y1 = 1 << 30, x2 = -1, y2 = -1;
  double fill() const { return count > 0 ? static_cast<double>(count) / ((x2 - x1 + 1) * (y2 - y1 + 1)) : 0.0; }
};

template <class Keep>
Ink ink_in(const platform::Platform& p, float wx1, float wy1, float wx2, float wy2, Keep keep) {
  const Pixel a = pixel_of(p, wx1, wy2), b = pixel_of(p, wx2, wy1);
  Ink r;
  for (int y = a.y; y <= b.y; ++y)
    for (int x = a.x; x <= b.x; ++x) {
      ++r.area;
      if (!keep(p.pixel(x, y))) continue;
      ++r.count;
      r.x1 = std::min(r.x1, x);
      r.x2 = std::max(r.x2, x);
      r.y1 = std::min(r.y1, y);
      r.y2 = std::max(r.y2, y);
    }
  return r;
}

// The cap's colours in the model's room (left of the legend, below it).
Ink cap_ink(const platform::Platform& p) {
  return ink_in(p, 0.0F, 0.06F * kWorld, 0.76F * kWorld, 0.8F * kWorld, [](int c) { return c != 0; });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) fail("usage: post_view_windowed_check OUT_DIR EXAMPLES_DIR");
  const std::filesystem::path dir = argv[1];
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::filesystem::copy_file(std::filesystem::path(argv[2]) / "four_piles_cap.in", dir / "m.in");
  {
    platform::HeadlessOptions o;
    o.arguments = {"zandor", "i:" + (dir / "m.in").string(), "o:" + (dir / "m.out").string()};
    o.unattended = true;
    platform::HeadlessPlatform engine(o);
    if (driver::run_engine(engine) != 0) fail("the engine did not run four_piles_cap.in");
  }
  const std::filesystem::path plf = dir / "m.PLF";
  if (!std::filesystem::exists(plf)) fail("the engine wrote no plot file");

  auto p = platform::detail::make_windowed_platform({"Zandor_plot"});
  if (!p) {
    std::cerr << "no display: skipped\n";
    return 77;
  }
  platform::Platform& pl = *p;
  platform::detail::preset_file_dialog(pl, plf.string());

  const post::DisplayState ds = post::initial_display_state(51);
  const post::BoxMenu menu = post::main_menu_column(ds);
  const std::string caption = "Plate - Mx (Kip-in per in), load case 1";
  std::string failure;
  std::thread user([&] {
    // The model drawn (geometry in its room) before the first click.
    wait_for([&] { return pl.window_config().graphics_width > 0 && cap_ink(pl).count > 200; }, "no model drawn");
    // load -> change -> case 1: the contours need a case.
    click(pl, post::box_centre(menu, 2));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    click(pl, post::box_centre(post::panel_row(ds, 3), 2));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    click(pl, post::box_centre(post::panel_row(ds, 1), 1));
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    // contours -> stress -> Plate - Mx.
    click(pl, post::box_centre(menu, 8));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    click(pl, post::box_centre(post::panel_row(ds, 2), 1));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    click(pl, post::box_centre(post::panel_column(ds, 9), 1));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    pl.save_image_bmp((dir / "contours_default_view.bmp").string());
    const Ink before = cap_ink(pl);
    // view -> X-Y Plane.
    click(pl, post::box_centre(menu, 1));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    click(pl, post::box_centre(post::panel_column(ds, 10), 8));
    // In plan the cap is a rectangle: its colours fill their bounding box
    // (the pile heads and the outline inside it), with no hole.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    Ink after;
    while (std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      after = cap_ink(pl);
      if (after.fill() > 0.97) break;
    }
    pl.save_image_bmp((dir / "contours_plan_view.bmp").string());
    if (after.fill() <= 0.97)
      failure = "the plan view was not drawn: the cap's colours fill " + std::to_string(after.fill()) +
                " of their box (" + std::to_string(before.fill()) + " before the view change)";
    // The caption's ink on its row reaches the end of its text.
    const Pixel start = pixel_of(pl, 0.07968F * kWorld + 0.34F * 0.6F * kWorld, 0.85F * kWorld);
    const Ink text = ink_in(pl, 0.07968F * kWorld + 0.34F * 0.6F * kWorld - 2.0F, 0.842F * kWorld, 0.76F * kWorld,
                            0.858F * kWorld, [](int c) { return c == 1; });
    const int expected_end = start.x + pl.text_width(caption);
    if (failure.empty() && text.x2 < expected_end - pl.text_width(")") - 3)
      failure = "the caption is cut: its ink ends at pixel " + std::to_string(text.x2) + ", its text at " +
                std::to_string(expected_end);
    window_check::on_first(pl, [&pl] { return platform::detail::pick_menu_item(pl, "&File/E&xit"); });
  });
  post::PostDumpLink dumps;
  const int status = platform::detail::run_windowed(pl, post::zandor_plot_setup(dumps));
  user.join();
  if (!failure.empty()) fail(failure);
  if (status != 0) fail("Zandor_plot ended with status " + std::to_string(status));
  std::cout << "the plan view drawn at once with its contours, the caption whole\n";
  return 0;
}
