// The sketches and diagrams of both graphical programs in a real FLTK frame
// under a virtual X server: the plan of a 3 x 3 pile group, a round section
// with its bars, the standard concrete's stress-strain curve and the shear
// and moment diagrams of a pile element, each saved as a bitmap in OUT_DIR.
// In the window's own raster, a round pile, the round section and a bar are
// as wide as they are high (pixel bounding boxes), and no label of the curve
// or of the diagram's ends reaches past the frame that holds it.
//   sketches_windowed_check OUT_DIR
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include "zandor/platform/testing/window_check.h"
#include "zandor/post/beam_diagrams.h"
#include "zandor/post/display_parameters.h"
#include "zandor/post/post_drawing.h"
#include "zandor/post/post_main.h"
#include "zandor/pre_editors/curve_points.h"
#include "zandor/pre_editors/material_curves.h"
#include "zandor/pre_editors/pile_plan.h"
#include "zandor/pre_editors/pile_table.h"
#include "zandor/pre_editors/reinforcement_sketch.h"
#include "zandor/pre_model/model_data.h"
#include "zandor/toolkit/screen_layout.h"

using namespace zandor;

namespace {

using window_check::fail;

struct Box {
  int x1 = 1 << 30, y1 = 1 << 30, x2 = -1, y2 = -1;
  int width() const { return x2 - x1 + 1; }
  int height() const { return y2 - y1 + 1; }
  bool empty() const { return x2 < x1; }
};

// The pixel bounding box of one palette index inside a pixel rectangle.
Box box_of(const platform::Platform& p, int index, int x1, int y1, int x2, int y2) {
  const platform::Raster r = p.snapshot();
  Box b;
  for (int y = std::max(y1, 0); y <= std::min(y2, r.height() - 1); ++y)
    for (int x = std::max(x1, 0); x <= std::min(x2, r.width() - 1); ++x)
      if (r.at(x, y) == index) {
        b.x1 = std::min(b.x1, x);
        b.x2 = std::max(b.x2, x);
        b.y1 = std::min(b.y1, y);
        b.y2 = std::max(b.y2, y);
      }
  return b;
}

void round(const platform::Platform& p, const char* what, int index, int cx, int cy, int reach, float width) {
  const Box b = box_of(p, index, cx - reach, cy - reach, cx + reach, cy + reach);
  if (b.empty()) fail(std::string(what) + ": nothing drawn");
  if (std::abs(b.width() - b.height()) > 1 || std::abs(static_cast<float>(b.width()) - width) > 2.0f) {
    std::ostringstream s;
    s << what << ": " << b.width() << " x " << b.height() << " pixels, expected a circle " << width << " across";
    fail(s.str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) fail("usage: sketches_windowed_check OUT_DIR");
  const std::filesystem::path dir = argv[1];
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  auto p = platform::detail::make_windowed_platform({"Zandor_gen"});
  if (!p) {
    std::cerr << "no display: skipped\n";
    return 77;
  }
  platform::Platform& pl = *p;
  auto save = [&pl, &dir](const char* name) {
    if (!pl.save_image_bmp((dir / name).string())) fail(std::string("could not save ") + name);
  };

  platform::ProgramSetup setup;
  setup.menu_hook = [](platform::Platform& q) {
    return toolkit::setup_window_menus(q, toolkit::ProgramKind::pre_processor, [] {});
  };
  setup.main_routine = [&](platform::Platform& q) {
    q.set_exit_behaviour(platform::ExitBehaviour::close_without_prompt);
    toolkit::Graphics g(q, toolkit::ProgramKind::pre_processor);
    toolkit::PlotView plot;
    toolkit::init_plot(g, plot);
    toolkit::layout_screen(g);
    const int palette = g.roles.palette_size;

    // The pile plan: 3 x 3 piles 6 wide at spacing 10.
    auto model = std::make_unique<pre_model::PreModel>();
    pre_model::size_model_tables(*model);
    pre_model::reset_model(*model, 1);
    model->grid.npx = 3;
    model->grid.npy = 3;
    for (int k = 0; k < 2; ++k) {
      model->arrays.pspacx.data[static_cast<std::size_t>(k)] = 10.0f;
      model->arrays.pspacy.data[static_cast<std::size_t>(k)] = 10.0f;
    }
    model->grid.piles = 9;
    model->current.width = 6.0f;
    model->current.ktype = 1;
    model->model_present = true;
    pre_editors::PilePlan plan{g, *model, pre_editors::setpiletable(*model), pre_editors::pile_plan_area(g), {},
                               nullptr};
    pre_editors::fit_pile_plan(plan.view, plan.table);
    plan.attributes = {1.0f, 1.0f, 1.0f, 0.0f, 1.0f, 0.0f};
    pre_editors::plot_pile_plan(plan);
    save("pile_plan.bmp");
    {
      const int cx = toolkit::world_to_device_x(g, pre_editors::plan_x_to_screen(plan.view, 10.0f));
      const int cy = toolkit::world_to_device_y(g, pre_editors::plan_y_to_screen(plan.view, 10.0f));
      const float across = static_cast<float>(toolkit::world_to_device_x(g, pre_editors::plan_x_to_screen(plan.view, 13.0f)) -
                                              toolkit::world_to_device_x(g, pre_editors::plan_x_to_screen(plan.view, 7.0f)));
      round(q, "the centre pile", toolkit::class_colour_index(3, palette), cx, cy, static_cast<int>(0.75f * across),
            across);
    }

    // A round section 24 across, one layer of 8 bars on a 16 diameter.
    const pre_model::BarGroup layers[] = {{0.79f, 16.0f, 0, 0, 0, 8}};
    pre_editors::sketch_round_section(g, layers, 24.0f, 0.0f, 0.0f, pre_editors::BarLabel::group);
    save("round_section.bmp");
    {
      const pre_editors::SketchArea a = pre_editors::sketch_area(g);
      const int cx = toolkit::world_to_device_x(g, 0.5f * (a.x1 + a.x2));
      const int cy = toolkit::world_to_device_y(g, 0.5f * (a.top + a.bottom));
      const float across = std::min(static_cast<float>(toolkit::world_to_device_x(g, a.x2) - toolkit::world_to_device_x(g, a.x1)),
                                    static_cast<float>(toolkit::world_to_device_y(g, a.bottom) - toolkit::world_to_device_y(g, a.top)));
      const float per_inch = across / 24.0f;
      round(q, "the section", toolkit::class_colour_index(g.roles.dialog_outline, palette), cx, cy,
            static_cast<int>(13.0f * per_inch), 24.0f * per_inch);
      const float bar = 2.0f * std::sqrt(0.79f / 3.1415901f) * per_inch;
      round(q, "the bar on the 2 axis", toolkit::class_colour_index(g.roles.drawing2, palette),
            cx + static_cast<int>(std::lround(8.0f * per_inch)), cy, static_cast<int>(bar) + 3, bar);
    }

    // The standard concrete's curve; "Done" pressed by a second thread once
    // the graph is up.
    pre_editors::MaterialInputs in;
    in.fc = 5.0;
    in.ec = 4000.0;
    pre_editors::MaterialCurveTables curves;
    pre_editors::build_stress_strain_curves(in, curves);
    pre_editors::MaterialCurveTable& concrete = curves[0];
    int points = concrete.points;
    q.clear_log();
    std::thread user([&q, &g, &dir] {
      window_check::wait_for(
          [&q] {
            for (const auto& e : q.log())
              if (e.kind == platform::LogKind::widget && e.caption == "menu_of_boxes") return true;
            return false;
          },
          "the curve graph never asked for its menu");
      q.save_image_bmp((dir / "material_curve.bmp").string());
      const float h = g.layout.screen_height, w = g.layout.screen_width;
      const int x = toolkit::world_to_device_x(g, 0.92f * w), y = toolkit::world_to_device_y(g, h - 0.125f * h);
      platform::detail::inject_mouse_event(q, {platform::MouseEventKind::left_down, x, y});
      platform::detail::inject_mouse_event(q, {platform::MouseEventKind::left_up, x, y});
    });
    pre_editors::edit_curve_graphic(g, std::span<float>(concrete.strain.data(), static_cast<std::size_t>(points)),
                                    std::span<float>(concrete.stress.data(), static_cast<std::size_t>(points)), points,
                                    {"Stress-Strain", "for Concrete", "Strain", "Stress"}, false, nullptr,
                                    UnitsOption::kips_inches);
    user.join();
    {
      // Every point, its marker and the curve between them inside the frame
      // (clear of its outline), and the curve filling it.
      const toolkit::CellRect a = pre_editors::curve_plot_area(g);
      const int fx1 = toolkit::world_to_device_x(g, a.x1), fx2 = toolkit::world_to_device_x(g, a.x2);
      const int fy1 = toolkit::world_to_device_y(g, a.top), fy2 = toolkit::world_to_device_y(g, a.bottom);
      const Box c = box_of(q, toolkit::class_colour_index(g.roles.drawing2, palette), fx1 + 1, fy1 + 1, fx2 - 1, fy2 - 1);
      if (c.empty() || c.x1 <= fx1 + 1 || c.x2 >= fx2 - 1 || c.y1 <= fy1 + 1 || c.y2 >= fy2 - 1)
        fail("the concrete curve touches or leaves its frame");
      if (c.width() < 0.8 * (fx2 - fx1) || c.height() < 0.8 * (fy2 - fy1)) fail("the concrete curve does not fill its frame");
    }

    // The shear and moment diagrams of a pile's top element, its head (end
    // J, node 1) bent by -173.
    toolkit::Graphics pg(q, toolkit::ProgramKind::post_processor);
    post::DisplayState ds;
    if (post::post_init_display(pg, ds, 51)) fail("the post-processor's display did not start");
    VmdRecord forces{};
    forces[1] = -1.3F;
    forces[3] = 1.3F;
    forces[5] = 11.7F;
    forces[7] = -173.0F;
    forces[10] = 10.0F;
    q.clear_log();
    bool shown = false;
    post::plot_beam_diagram_12(pg, ds, post::BeamDiagramInput{forces, 0, 21, 3, 1, true}, 0.0F, 0.0F, shown);
    save("beam_diagram.bmp");
    {
      // The end names (in GREEN, on the rows above the diagrams) stay inside
      // the diagram panel: no GREEN pixel on those rows beyond its edges.
      const float wh = ds.world_height;
      const int green = post::colour_index_of("GREEN", ds.colour_count);
      const int left = toolkit::world_to_device_x(pg, 0.15F * wh), right = toolkit::world_to_device_x(pg, 0.87F * wh);
      const int top = toolkit::world_to_device_y(pg, 0.74F * wh), bottom = toolkit::world_to_device_y(pg, 0.69F * wh);
      const Box inside = box_of(q, green, left + 1, top, right - 1, bottom);
      if (inside.empty()) fail("the diagram's ends are not named");
      if (!box_of(q, green, right, top, q.window_config().graphics_width - 1, bottom).empty() ||
          !box_of(q, green, 0, top, left, bottom).empty())
        fail("a name of the diagram's ends passes its panel");
    }
    return 0;
  };
  const int status = platform::detail::run_windowed(pl, setup);
  if (status != 0) fail("the check's program ended with status " + std::to_string(status));
  for (const char* name : {"pile_plan.bmp", "round_section.bmp", "material_curve.bmp", "beam_diagram.bmp"})
    if (!std::filesystem::exists(dir / name)) fail(std::string("no ") + name);
  std::cout << "pile plan, round section, material curve and beam diagram drawn true to shape\n";
  return 0;
}
