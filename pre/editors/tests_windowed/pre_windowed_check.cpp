// Zandor_gen in its FLTK frame, driven as a user would: New makes a 3 x 3
// group (its pick, its three forms and its message answered by injected
// clicks and keys); File > Save BMP dumps the screen, and an independent
// reader (check_bmp.py) finds in the dump the cap's edges where the model
// view put them and the separators of the menu column; File > Exit then asks
// whether to save and closing that question keeps the program; QUIT asks
// again and closing keeps it again; a second Exit answered "No" ends it with
// status 0 while it waits for a pick. Half way, the frame is made half as
// large again and the menu column is found drawn anew at the larger size.
// Mouse clicks and keys go in as the
// graphics area passes on real ones, the answers as the box's own buttons and
// close button would.
//
// Where a widget sits comes from a headless twin of the program's screen:
// the same frame request gives the same pixel size, so the toolkit's own
// script helpers place each click.
//   pre_windowed_check OUT_DIR PYTHON READER
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "zandor/platform/testing/window_check.h"
#include "zandor/platform/headless.h"
#include "zandor/pre_editors/model_view.h"
#include "zandor/pre_editors/zandor_gen.h"
#include "zandor/pre_model/main_menu.h"
#include "zandor/toolkit/gui_script.h"
#include "zandor/toolkit/screen_layout.h"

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

int menus_shown(const platform::Platform& p) {
  return log_count(p, platform::LogKind::widget, "menu_of_boxes", "QUIT");
}

int questions(const platform::Platform& p) {
  return log_count(p, platform::LogKind::message_box, "File not saved", "Do you want  to save the file?");
}

bool saved(const platform::Platform& p, const std::string& path) {
  for (const auto& e : p.log())
    if (e.kind == platform::LogKind::save_image && e.caption == "saved" && e.text == path) return true;
  return false;
}

// Presses a button of the modal box once it is up ("" closes it).
void press_modal(platform::Platform& p, const std::string& label) {
  const auto start = Clock::now();
  while (!on_first(p, [&label] { return platform::detail::answer_modal_box(label); })) {
    if (Clock::now() - start > std::chrono::seconds(30)) fail("the box never appeared");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// Answers the unsaved question once it is up ("" closes it).
void answer(platform::Platform& p, int question, const std::string& label) {
  wait_for([&] { return questions(p) >= question; }, "the unsaved question was never asked");
  press_modal(p, label);
}

// The headless twin: gestures given at world points of the program's screen
// are queued there by the toolkit's script helpers, then moved to the window
// as injected events, in order.
struct Twin {
  Twin() : platform(options()), graphics(platform, toolkit::ProgramKind::pre_processor), script(platform, graphics) {
    toolkit::init_plot(graphics, plot);
    toolkit::layout_screen(graphics);
  }
  static platform::HeadlessOptions options() {
    platform::HeadlessOptions o;
    o.arguments = {"Zandor_gen"};
    return o;
  }
  // Typed entries (row from 1, text) in a form of n values, then "Done".
  void fill_form(std::size_t n, const std::vector<std::pair<int, std::string>>& rows) {
    for (const auto& [row, text] : rows) {
      script.form_row(row, n);
      script.keys(text);
      script.enter();
    }
    script.form_done();
  }
  void send_to(platform::Platform& window) {
    constexpr unsigned any = 1u | 2u | 8u | 16u;
    while (platform.script_left() > 0) {
      try {
        const platform::MouseEvent e = platform.wait_mouse_event(any);
        on_first(window, [&window, e] {
          platform::detail::inject_mouse_event(window, e);
          return true;
        });
      } catch (const platform::InputExhausted&) {
        break;
      }
    }
    while (platform.script_left() > 0) platform::detail::inject_key(window, platform.read_key());
  }
  platform::HeadlessPlatform platform;
  toolkit::Graphics graphics;
  toolkit::PlotView plot;
  toolkit::GuiScript script;
};

struct Point {
  int x = 0, y = 0;
};

// A pixel of the index within one pixel of the point in the window's raster.
bool drawn_near(const platform::Platform& p, int index, Point& at) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (p.pixel(at.x + dx, at.y + dy) == index) {
        at = {at.x + dx, at.y + dy};
        return true;
      }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) fail("usage: pre_windowed_check OUT_DIR PYTHON READER");
  const std::filesystem::path dir = argv[1];
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // A model without a name is dumped as default_<n>.bmp in the working folder.
  std::filesystem::current_path(dir);
  const std::string dump = "default_1.bmp";

  auto p = platform::detail::make_windowed_platform({"Zandor_gen"});
  if (!p) {
    std::cerr << "no display: skipped\n";
    return 77;
  }
  platform::Platform& pl = *p;
  Twin twin;
  const toolkit::ScreenLayout& layout = twin.graphics.layout;

  // Where the view puts the cap: a quarter along each edge of every cap
  // shell (away from the node markers), as the program draws the model.
  std::mutex cap_mutex;
  std::vector<Point> cap_edges;
  float node1_x = -1.0f, node1_y = -1.0f;  // where node 1 is drawn, in world units
  pre_editors::ScreenDumpLink link;
  pre_model::EditorHooks hooks = pre_editors::editor_hooks(link);
  const auto plot_model = hooks.plot_model;
  hooks.plot_model = [&](pre_model::PreSession& s) {
    plot_model(s);
    if (!s.model.model_present) return;
    const auto& elem = s.model.arrays.elem;
    const auto& sxyz = s.model.arrays.sxyz;
    std::vector<Point> edges;
    for (std::int32_t e = 0; e < s.model.counts.elements; ++e) {
      if (elem(e, 0) != static_cast<std::int32_t>(pre_editors::ElementKind::cap_shell)) continue;
      for (int i = 0; i < 8; ++i) {
        const std::int32_t a = elem(e, 2 + i);
        std::int32_t b = elem(e, 2 + (i + 1) % 8);
        if (b == 0) b = elem(e, 2 + (i + 2) % 8);
        if (a <= 0 || b <= 0) continue;
        const auto pa = pre_editors::to_display(s.plot.view, sxyz(a - 1, 0), sxyz(a - 1, 1));
        const auto pb = pre_editors::to_display(s.plot.view, sxyz(b - 1, 0), sxyz(b - 1, 1));
        const auto px = twin.script.pixel_of(pa.x + 0.25f * (pb.x - pa.x), pa.y + 0.25f * (pb.y - pa.y));
        edges.push_back({px.x, px.y});
      }
    }
    const auto n1 = pre_editors::to_display(s.plot.view, sxyz(0, 0), sxyz(0, 1));
    std::lock_guard lock(cap_mutex);
    cap_edges = std::move(edges);
    node1_x = n1.x;
    node1_y = n1.y;
  };

  const int base = toolkit::class_colour_index(1, twin.graphics.roles.palette_size);
  const int outline = toolkit::class_colour_index(twin.graphics.roles.message_outline, twin.graphics.roles.palette_size);
  std::vector<Point> cap_found, menu_found;
  std::array<platform::ColourValue, 256> palette{};
  std::thread user([&] {
    wait_for([&] { return menus_shown(pl) >= 1; }, "the menu was never shown");
    // New: its pick, a 3 x 3 grid at spacing 10, piles 40 long, a cap 4
    // thick, and the message after the cap.
    twin.script.menu_box(2, 18);
    twin.script.click(300.0f, 300.0f);
    twin.fill_form(4, {{1, "3"}, {2, "3"}, {3, "10"}, {4, "10"}});
    twin.fill_form(1, {{1, "40"}});
    twin.fill_form(4, {{1, "4"}});
    twin.script.click(0.5f * (layout.message_x1 + layout.message_x2), 0.5f * (layout.message_y1 + layout.message_y2));
    twin.send_to(pl);
    wait_for([&] { return menus_shown(pl) >= 2; }, "the menu did not come back after New");
    // Each cap edge drawn in the base colour, and each separator of the
    // 18 boxes of the menu column in one colour.
    wait_for(
        [&] {
          std::lock_guard lock(cap_mutex);
          if (cap_edges.size() < 8) return false;
          cap_found.clear();
          for (Point q : cap_edges) {
            if (!drawn_near(pl, base, q)) return false;
            cap_found.push_back(q);
          }
          return true;
        },
        "the cap's edges were never drawn");
    wait_for(
        [&] {
          menu_found.clear();
          for (int k = 1; k < 18; ++k) {
            const float y = layout.screen_height * (1.0f - static_cast<float>(k) / 18.0f);
            const auto px = twin.script.pixel_of(0.86f * layout.screen_width, y);
            Point q{px.x, px.y};
            if (!drawn_near(pl, outline, q)) return false;
            menu_found.push_back(q);
          }
          return true;
        },
        "the menu column's separators were never drawn");
    // Node information of node 1 stands beside the model: the dump below,
    // taken while it is shown, must still hold every cap edge.
    {
      std::lock_guard lock(cap_mutex);
      twin.script.click(node1_x, node1_y);
    }
    twin.send_to(pl);
    wait_for([&] { return log_count(pl, platform::LogKind::widget, "node information", "NODE FOUND =       1") >= 1; },
             "node information of node 1 was never shown");
    // Not waited for: the pick's callback holds the first thread in the box.
    platform::detail::post_to_first_thread(
        pl, [&pl] { platform::detail::pick_menu_item(pl, "&File/&Save BMP file of Screen"); });
    press_modal(pl, "");  // "NO File Name" closed: saved under the default name
    wait_for([&] { return saved(pl, dump); }, "File > Save BMP wrote no default_1.bmp");
    // The colours as the dump took them: leaving the program changes them.
    palette = pl.snapshot().palette();
    // Its Done box, in the strip above the model, ends node information.
    twin.script.click(layout.info_x2 - 0.11f * (layout.info_x2 - layout.info_x1), 0.5f * (layout.info_y1 + layout.info_y2));
    twin.send_to(pl);
    wait_for([&] { return menus_shown(pl) >= 3; }, "the menu did not come back after node information");
    // A frame half as large again draws the screen anew: every separator of
    // the menu column stands where the larger frame puts it (raster pixel p
    // at (p + 0.5) x 1.5 - 0.5), still one pixel high. The clicks below go
    // in as raster pixels and are not moved by the frame's size.
    {
      constexpr int menu_bar = 25, console = 130;
      const platform::WindowConfig c = pl.window_config();
      on_first(pl, [&] {
        return platform::detail::resize_frame(pl, c.graphics_width * 3 / 2, menu_bar + c.graphics_height * 3 / 2 + console);
      });
      const platform::ColourValue v = pl.snapshot().palette()[static_cast<std::size_t>(outline)];
      const std::array<int, 3> want{static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                                    static_cast<int>((v >> 16) & 0xFF)};
      const auto frame_pixel = [&pl](int x, int y) {
        std::array<int, 3> got{-1, -1, -1};
        on_first(pl, [&] {
          const auto rgb = platform::detail::read_frame(pl, x, y, 1, 1);
          if (rgb.size() == 3) got = {rgb[0], rgb[1], rgb[2]};
          return true;
        });
        return got;
      };
      const auto larger = [](int p) { return static_cast<int>(std::lround((p + 0.5) * 1.5 - 0.5)); };
      wait_for(
          [&] {
            for (const Point q : menu_found) {
              const int x = larger(q.x), y = menu_bar + larger(q.y);
              if (frame_pixel(x, y) != want || frame_pixel(x, y - 1) == want || frame_pixel(x, y + 1) == want)
                return false;
            }
            return true;
          },
          "after the resize the menu column's separators are not drawn one pixel high at their larger places");
    }
    on_first(pl, [&pl] { return platform::detail::pick_menu_item(pl, "&File/E&xit"); });
    answer(pl, 1, "");  // closed: the program stays
    wait_for([&] { return menus_shown(pl) >= 4; }, "the menu did not come back after a closed question");
    twin.script.menu_box(1, 18);  // QUIT
    twin.send_to(pl);
    answer(pl, 2, "");  // closed: stays again
    wait_for([&] { return menus_shown(pl) >= 5; }, "the menu did not come back after QUIT");
    on_first(pl, [&pl] { return platform::detail::pick_menu_item(pl, "&File/E&xit"); });
    answer(pl, 3, "No");  // ends
  });
  const int status = platform::detail::run_windowed(pl, pre_editors::zandor_gen_setup(link, hooks));
  user.join();
  if (status != 0) fail("Zandor_gen ended with status " + std::to_string(status));
  if (questions(pl) != 3) fail("asked " + std::to_string(questions(pl)) + " times, not 3");

  // The dump read back by the independent reader at every point found.
  const auto c = pl.window_config();
  std::string command = std::string(argv[2]) + " " + argv[3] + " '" + dump + "' " + std::to_string(c.graphics_width) +
                        " " + std::to_string(c.graphics_height);
  const auto add = [&](Point q, int index) {
    const platform::ColourValue v = palette[static_cast<std::size_t>(index)];
    command += " " + std::to_string(q.x) + " " + std::to_string(q.y) + " " + std::to_string(v & 0xFF) + " " +
               std::to_string((v >> 8) & 0xFF) + " " + std::to_string((v >> 16) & 0xFF);
  };
  for (Point q : cap_found) add(q, base);
  for (Point q : menu_found) add(q, outline);
  return std::system(command.c_str()) == 0 ? 0 : 1;
}
