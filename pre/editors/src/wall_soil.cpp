/*
 * Edits the soil layered behind a retaining wall and the wall's earth-pressure parameters. Each
 * layer is a row of seven values in the model's rwdata table, numbered from 1 upward from the top
 * of the cap. The drawing stacks the layers by adding up their thicknesses from the cap's top, and
 * picks are turned back into heights to find a layer or a boundary between layers.
 * retaining_wall_soil_menu drives the rest: it keeps at least one layer, redraws the elevation on
 * each pass and sends adds, removes and edits to the functions below. Soil values and wall
 * parameters are checked against the run's domains and earth-pressure coefficients before they are
 * kept; a rejected entry leaves the model as it was and reopens the form.
 */
#include "zandor/pre_editors/wall_soil.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "domain_box.h"
#include "unit_labels.h"
#include "zandor/common/fortran_format.h"
#include "zandor/deck/soil_domains.h"
#include "zandor/generation/earth_pressure.h"
#include "zandor/generation/wall_stem.h"
#include "zandor/pre_model/wall_stem.h"
#include "zandor/pre_editors/soil_profile.h"
#include "zandor/toolkit/boxes.h"
#include "zandor/toolkit/menus.h"
#include "zandor/toolkit/message_boxes.h"
#include "zandor/toolkit/screen_layout.h"
#include "zandor/toolkit/text_entry.h"
#include "zandor/toolkit/value_form.h"
#include "zandor/toolkit/value_list.h"

namespace zandor::pre_editors {

namespace pm = zandor::pre_model;
using detail::Quantity;

namespace {

// Values per layer row: columns 1-5 hold the soil's cohesion, friction angle, wall-soil friction
// angle, unit weight and saturated weight (as pressures, columns 1 and 2 hold top and bottom),
// column 6 the thickness, column 7 the number of sub-layers.
constexpr int columns = 7;

// Layer and column are 1-based here and 0-based in rwdata, so cell(m, 1, 6) is rwdata(0, 5).
float& cell(pm::PreModel& m, int layer, int column) { return m.arrays.rwdata(layer - 1, column - 1); }
float cell(const pm::PreModel& m, int layer, int column) { return m.arrays.rwdata(layer - 1, column - 1); }
float thickness(const pm::PreModel& m, int layer) { return cell(m, layer, 6); }
// I3 pads the number to three places: layer 4 gives "Wall Soil Layer  4".
std::string layer_line(int layer) { return "Wall Soil Layer" + format_lines("(I3)", {layer}).front(); }
// Clamped so that loops stay inside the table even when the stored count is negative or above
// max_wall_layers.
int layer_count(const pm::PreModel& m) { return std::clamp(m.wall.layers, 0, max_wall_layers); }

float total_thickness(const pm::PreModel& m) {
  float t = 0.0f;
  for (int k = 1; k <= layer_count(m); ++k) t += thickness(m, k);
  return t;
}

// Heights are drawn as depths below 0 of the elevation transform.
float screen_y_of(const ElevationView& v, float height) { return elev_y_to_screen(v, -height); }

// Layers cycle through three colours, so layers 1, 4 and 7 share one.
int colour_index(const toolkit::Graphics& g, int layer) {
  return toolkit::class_colour_index(elevation_colours[(layer - 1) % 3], g.roles.palette_size);
}

// A pick prompt over the view; the layer or boundary it found, or `done`.
struct WallPick {
  bool done = false;
  float height = 0.0f;
};
// One point is picked; its screen y becomes a height through wall_height_at.
WallPick pick_height(toolkit::Graphics& g, const ElevationView& v, std::string_view a, std::string_view b) {
  const toolkit::PlotPick p = toolkit::prompt_and_pick(g, a, b, 1);
  return {p.done == 1, wall_height_at(v, p.pick.y[0])};
}

}  // namespace

// Inverse of screen_y_of: the transform gives back a depth, which is negated into a height.
float wall_height_at(const ElevationView& v, float screen_y) { return -elev_to_world(v, screen_y); }

// Boundary k lies at the cap top plus the first k thicknesses, so 0 is the cap top and n the top
// of the soil. A pick belongs to k when it falls within a quarter of layer k below (half of layer
// 1 for boundary 0) and a quarter of layer k+1 above (layer n for the top); the nearest such
// boundary wins, a tie goes to the lower one, and -1 means none. Example: cap top 2 and
// thicknesses 4 and 8 put boundaries at 2, 6 and 14; a pick at 6.5 gives 1, one at 10 gives -1.
int find_wall_boundary(const pm::PreModel& m, float height) {
  const int n = layer_count(m);
  if (n == 0) return -1;
  int best = -1;
  float best_distance = 0.0f;
  float at = m.cap.t;
  for (int k = 0; k <= n; ++k) {
    if (k > 0) at += thickness(m, k);
    const float below = k == 0 ? 0.5f * thickness(m, 1) : 0.25f * thickness(m, k);
    const float above = 0.25f * thickness(m, k < n ? k + 1 : n);
    const float d = height - at;
    if (d < -below || d > above) continue;
    if (best < 0 || std::abs(d) < best_distance) {
      best = k;
      best_distance = std::abs(d);
    }
  }
  return best;
}

// Spans are closed, so a height on a shared boundary goes to the lower layer; 0 means below the
// cap top or above the soil.
int wall_layer_at(const pm::PreModel& m, float height) {
  float lower = m.cap.t;
  for (int k = 1; k <= layer_count(m); ++k) {
    const float upper = lower + thickness(m, k);
    if (height >= lower && height <= upper) return k;
    lower = upper;
  }
  return 0;
}

// Makes a new layer numbered boundary + 1. Rows above the boundary move up one, starting from the
// top so none is overwritten before it is copied; the new row keeps what it held, so it starts as
// a copy of the layer just above the boundary. Example: with 3 layers and boundary 1, rows 3 and 2
// move to 4 and 3, and row 2 is left as it was.
void insert_wall_layer(pm::PreModel& m, int boundary) {
  const int n = layer_count(m);
  // A full stack or a boundary out of range changes nothing.
  if (n >= max_wall_layers || boundary < 0 || boundary > n) return;
  m.arrays.rwdata.hold_rows(n + 1);
  for (int r = n; r >= std::max(boundary + 1, 1); --r)
    for (int c = 1; c <= columns; ++c) cell(m, r + 1, c) = cell(m, r, c);
  // At the top boundary the new top is a copy of the old one.
  if (boundary == n && n > 0)
    for (int c = 1; c <= columns; ++c) cell(m, n + 1, c) = cell(m, n, c);
  m.wall.layers = n + 1;
}

// Rows above the removed one move down; the old top row stays in the table but lies outside the
// new count.
void remove_wall_layer(pm::PreModel& m, int layer) {
  const int n = layer_count(m);
  if (layer < 1 || layer > n) return;
  for (int r = layer; r < n; ++r)
    for (int c = 1; c <= columns; ++c) cell(m, r, c) = cell(m, r + 1, c);
  m.wall.layers = n - 1;
}

// Fills the screen and builds the elevation transform that picks are read back through, so callers
// keep the view it returns.
ElevationView draw_wall_soil_view(toolkit::Graphics& g, const pm::PreModel& m) {
  const toolkit::ScreenLayout& s = g.layout;
  toolkit::fill_box(g, 0.0f, s.screen_width, s.screen_height, 0.0f);
  ElevationView v;
  v.left_x = 0.08f * s.screen_width;
  v.right_x = 0.7f * s.menu_left;
  v.bottom_y = 0.08f * s.screen_height;
  v.top_y = 0.75f * s.screen_height;
  // Both the wall and a soil stack higher than the wall fit the view.
  const float total = 1.05f * (m.cap.t + std::max(m.pier.height, total_thickness(m)));
  // A height of zero would divide by zero, so the scale falls back to 1.
  v.scale = total > 0.0f ? (v.top_y - v.bottom_y) / total : 1.0f;
  v.depth_offset = 0.0f;
  v.x_offset = 0.0f;
  const float extent = (v.right_x - v.left_x) / v.scale;
  // The wall's centre sits 35% of the way across the view in model units; face is its right side
  // in screen x, where the soil begins.
  const float wall_x = 0.35f * extent, half = 0.5f * m.current.width;
  const float face = elev_x_to_screen(v, wall_x + half);
  const float slope = std::tan(m.wall.ground_slope * std::numbers::pi_v<float> / 180.0f);
  const int n = layer_count(m);
  float lower = m.cap.t;
  for (int k = 1; k <= n; ++k) {
    const float upper = lower + thickness(m, k);
    // Only the top layer takes the ground slope: its rise is the slope's tangent times the screen
    // width from the face to the right edge.
    const float rise = k == n ? slope * (v.right_x - face) : 0.0f;
    wall_layer_fill(g, v, face, lower, upper, rise, k);
    wall_layer_hatch(g, v, face, lower, upper, k);
    lower = upper;
  }
  const int outline = toolkit::class_colour_index(elevation_outline_colour, g.roles.palette_size);
  // The cap is outlined across the whole view from height 0 to its top; the wall is then drawn
  // over it from 0 up to the top of the pier.
  toolkit::outline_box(g, v.left_x, v.right_x, screen_y_of(v, m.cap.t), screen_y_of(v, 0.0f), outline);
  const float x1 = elev_x_to_screen(v, wall_x - half), x2 = face;
  const float top = screen_y_of(v, m.cap.t + m.pier.height), bottom = screen_y_of(v, 0.0f);
  toolkit::fill_box(g, x1, x2, top, bottom);
  toolkit::outline_box(g, x1, x2, top, bottom, outline);
  return v;
}

// Corners run face-bottom, right-bottom, right-top, face-top; the rise moves only the right-top
// corner, which gives the sloping ground line. The outline repeats the first corner to close the
// shape.
void wall_layer_fill(toolkit::Graphics& g, const ElevationView& v, float face_x, float lower, float upper, float rise,
                     int layer) {
  const float y1 = screen_y_of(v, lower), y2 = screen_y_of(v, upper);
  const std::array<float, 4> x{face_x, v.right_x, v.right_x, face_x};
  const std::array<float, 4> y{y1, y1, y2 + rise, y2};
  toolkit::set_fill_colour(g, colour_index(g, layer));
  toolkit::gfa(g, x, y);
  toolkit::set_line_colour(g, colour_index(g, layer));
  const std::array<float, 5> ox{x[0], x[1], x[2], x[3], x[0]};
  const std::array<float, 5> oy{y[0], y[1], y[2], y[3], y[0]};
  toolkit::draw_polyline(g, ox, oy);
}

void wall_layer_hatch(toolkit::Graphics& g, const ElevationView& v, float face_x, float lower, float upper, int layer) {
  // Hatched between the layer's heights at the wall face; a sloping top
  // keeps its wedge filled only.
  float angle = elevation_hatch_angles[(layer - 1) % 3];
  // Hatch angles cycle with the colours, so neighbouring layers differ in both.
  toolkit::draw_arc_marker(g, face_x, v.right_x, screen_y_of(v, upper), screen_y_of(v, lower), 15.0f, angle,
                           colour_index(g, layer));
}

namespace {

// Whether the earth-pressure coefficients of the layers (only `layer`, when
// above 0) are defined for the wall's angles, as the run requires; told in a
// box where they are not.
bool wall_coefficients_defined(toolkit::Graphics& g, const pm::PreModel& m, int layer) {
  // Only the at-rest and active options use the coefficients; under any other option nothing is
  // checked.
  if (m.wall.pressure_option != 1 && m.wall.pressure_option != 2) return true;
  const generation::WallBackfill wall = pm::wall_backfill(m);
  // Layers are 0-based in the backfill and 1-based in `layer`, hence the + 1; only the first
  // undefined layer is reported.
  for (std::size_t k = 0; k < wall.layers.size(); ++k) {
    if (layer > 0 && static_cast<int>(k) + 1 != layer) continue;
    if (generation::layer_coefficients(wall, k).defined) continue;
    const std::string first = format_lines("('Earth pressure coefficient undefined, layer',I3)", {static_cast<int>(k) + 1}).front();
    const std::string second = format_lines("('A=',F8.2,' S=',F8.2,' phi=',F8.2,' delta=',F8.2)",
                                            {wall.wall_angle, wall.slope_angle, wall.layers[k].phi, wall.layers[k].delta})
                                   .front();
    toolkit::message_box(g, first, second);
    return false;
  }
  return true;
}

}  // namespace

// With data type 2, columns 1 and 2 hold the top and bottom pressures; otherwise columns 1-5 and 7
// hold the soil values.
void wall_layer_properties(toolkit::Graphics& g, pm::PreModel& m, int layer, int data_type) {
  if (data_type == 2) {
    static const std::string labels[] = {"Pressure Top ", "Pressure Bot "};
    std::array<float, 2> v{cell(m, layer, 1), cell(m, layer, 2)};
    const auto units = detail::unit_labels<2>({Quantity::stress, Quantity::stress}, m.control.units_code);
    toolkit::value_form(g, "Edit Wall Soil Pressures", layer_line(layer), labels, v, m.control.units_code, units);
    cell(m, layer, 1) = v[0];
    cell(m, layer, 2) = v[1];
    return;
  }
  static const std::string labels[] = {"Soil Cohesion", "Frict. Angl. ", "Ang Fric. W-S",
                                       "Soil Unit wgt", "Soil Sat. wgt", "# sub layers "};
  // A stored sub-layer count below 1 is shown as 1.
  std::array<float, 6> v{cell(m, layer, 1), cell(m, layer, 2), cell(m, layer, 3),
                         cell(m, layer, 4), cell(m, layer, 5), std::max(cell(m, layer, 7), 1.0f)};
  const auto units = detail::unit_labels<6>({Quantity::stress, Quantity::angle, Quantity::angle,
                                             Quantity::force_per_volume, Quantity::force_per_volume, Quantity::none},
                                            m.control.units_code);
  for (;;) {
    toolkit::value_form(g, "Edit Wall Soil Properties", layer_line(layer), labels, v, m.control.units_code, units);
    // The run's domains: a negative weight would pull the wall into the
    // backfill, a friction angle of 90 leave no pressure.
    // The layers' elevations and the table as the run takes them, so that
    // a table on the layer's foot leaves it dry here as in the run.
    const generation::WallBackfill wall = pm::wall_backfill(m);
    // Layer k sits at index k - 1 of the backfill; the max keeps layer 0 on index 0, and a layer
    // beyond the backfill is taken as starting at 0.
    const auto below = static_cast<std::size_t>(std::max(layer - 1, 0));
    const double lower = below < wall.layers.size() ? wall.layers[below].lower : 0.0;
    const deck::WallLayerValues given{thickness(m, layer), v[0], v[1], v[2], v[3], v[4]};
    if (const auto stop = deck::wall_layer_stop(layer, given, lower, wall.water_height, m.wall.water_density,
                                                m.control.units_code, wall.top())) {
      detail::tell_domain(g, *stop);
      continue;
    }
    // Zero passes here and is stored as 1 below, as is any count under 1.
    if (v[5] < 0.0f) {
      toolkit::message_box(g, "# sub layers MUST be greater", "than or equal to zero");
      continue;
    }
    // The coefficient check reads the model, so the values are written first and put back if it
    // fails; the form then reopens with what was typed.
    const std::array<float, 5> before{cell(m, layer, 1), cell(m, layer, 2), cell(m, layer, 3), cell(m, layer, 4),
                                      cell(m, layer, 5)};
    for (int c = 0; c < 5; ++c) cell(m, layer, c + 1) = v[static_cast<std::size_t>(c)];
    if (!wall_coefficients_defined(g, m, layer)) {
      for (int c = 0; c < 5; ++c) cell(m, layer, c + 1) = before[static_cast<std::size_t>(c)];
      continue;
    }
    break;
  }
  // Only the sub-layer count is written after the loop; columns 1-5 were written once they passed.
  cell(m, layer, 7) = std::max(v[5], 1.0f);
}

// Thickness, data type and properties are edited in turn until Done or any other choice. The data
// type stays 1: choosing pressures only shows a message.
void edit_wall_layer(toolkit::Graphics& g, pm::PreModel& m, int layer) {
  static const std::string options[] = {"Thickness     ", "Prop. or Press", "Properties    ", "Done          "};
  static const std::string kinds[] = {"Data is Soil Property", "Data is Pressure     "};
  const int data_type = 1;
  const std::string chosen = "Layer Chosen: " + format_lines("(I3)", {layer}).front();
  for (;;) {
    switch (toolkit::choice_box(g, "Select To edit", "Or Done", chosen, options)) {
      case 1:
        for (;;) {
          const std::string current = format_lines("(1X,G10.5)", {static_cast<double>(thickness(m, layer))}).front();
          const toolkit::TextEntry entry =
              toolkit::prompt_entry_box(g, "Input Layers Thickness", "Current Thickness is", current, 15);
          // Nothing typed or an empty reading leaves the thickness unchanged; an unreadable one
          // asks again.
          if (entry.count == 0) break;
          const toolkit::TypedValues read = toolkit::typed_entry_value(g, entry, m.control.units_code);
          if (read.reading == toolkit::TypedReading::empty) break;
          if (!read.ok()) continue;
          const float t = read.values.front();
          // Only a positive thickness is kept; zero or less is refused and the prompt returns.
          if (t > 0.0f) {
            cell(m, layer, 6) = t;
            break;
          }
          toolkit::message_box(g, "Invalid Thickness", "Renter value");
        }
        break;
      case 2:
        // The file carries every wall layer as soil values: pressures typed
        // here would be read as cohesion and friction angle.
        if (toolkit::choice_box_b(g, "Input Data Type", "Current Type is", kinds[data_type - 1], kinds) == 2)
          toolkit::message_box(g, "Pressure layers are not carried", "by the input file - give soil values");
        break;
      case 3:
        wall_layer_properties(g, m, layer, data_type);
        break;
      default:
        return;
    }
  }
}

namespace {

// Follows the form's order: pressure option, wall angle, ground slope, water height and density,
// surcharge option, then the surcharge's magnitude, distance and width.
void take_wall_parameters(pm::WallParameters& w, const std::array<float, 9>& v) {
  w.pressure_option = static_cast<std::int32_t>(v[0]);
  w.angle = v[1];
  w.ground_slope = v[2];
  w.water_height = v[3];
  w.water_density = v[4];
  w.surcharge_option = static_cast<std::int32_t>(std::trunc(v[5]));
  for (std::size_t k = 0; k < 3; ++k) w.surcharge[k] = v[6 + k];
}

}  // namespace

void wall_parameters_form(toolkit::Graphics& g, pm::PreModel& m) {
  static const std::string labels[] = {"1=rest, 2=active pres.", "Wall Angle from Horiz.", "Ground Slope          ",
                                       "Water Table Height    ", "Water density         ", "Surcharge option      ",
                                       "Magnitude of Surcharge", "Dist. to Surcharge    ", "Width of Surcharge    "};
  static constexpr std::string_view line = "Surcharge Opt., 0=none,1=uniform,2=line,3=strip";
  pm::WallParameters& w = m.wall;
  // A wall without an option yet is proposed at rest, shown as such: the
  // form shows what Save writes.
  std::array<float, 9> v{static_cast<float>(w.pressure_option == 1 || w.pressure_option == 2 ? w.pressure_option : 1),
                         w.angle,
                         w.ground_slope,
                         w.water_height,
                         w.water_density,
                         static_cast<float>(w.surcharge_option),
                         w.surcharge[0],
                         w.surcharge[1],
                         w.surcharge[2]};
  for (;;) {
    // The surcharge is a pressure, a line load or a strip's pressure by
    // the option in hand as the form opens.
    const float surcharge_option = std::trunc(v[5]);
    // Option 2 is a line load and 1 or 3 a pressure. The units follow the option as it stood when
    // this pass opened, so a changed option shows its units only when the form reopens.
    const Quantity magnitude = surcharge_option == 2.0f   ? Quantity::line_load
                               : surcharge_option == 1.0f || surcharge_option == 3.0f ? Quantity::stress
                                                                                      : Quantity::none;
    const auto units = detail::unit_labels<9>(
        {Quantity::none, Quantity::angle, Quantity::angle, Quantity::length, Quantity::force_per_volume,
         Quantity::none, magnitude, Quantity::length, Quantity::length},
        m.control.units_code);
    toolkit::value_form(g, "Edit Retaining Wall parameters", line, labels, v, m.control.units_code, units);
    const float option = std::trunc(v[5]);
    // The option is truncated as take_wall_parameters truncates it, so 2.7 counts as 2; a NaN
    // fails both tests and is refused.
    if (!(option >= 0.0f && option <= 3.0f)) {
      toolkit::message_box(g, line, "");
      continue;
    }
    // The engine stops on any other option: none is taken for the user.
    if (v[0] != 1.0f && v[0] != 2.0f) {
      // Unlike the surcharge option this one is not truncated, so 2.5 is refused.
      toolkit::message_box(g, "Earth pressure option MUST be", "1 (at rest) or 2 (active)");
      continue;
    }
    // The engine takes no back outside 0 to 180 degrees from the horizontal,
    // measured on the wall's side: below 90 the backfill rests on the back.
    if (!generation::wall_back_angle_stands(v[1])) {
      toolkit::message_box(g, "Wall Angle MUST be above 0, below 180:", "90 vertical, below 90 fill rests on back");
      continue;
    }
    // The surcharge and water values face the run's geometry check; the layers are checked only
    // after these pass.
    deck::WallValues given;
    given.surcharge = static_cast<int>(option);
    given.slope = v[2];
    given.water_height = v[3];
    given.water_weight = v[4];
    given.q = {v[6], v[7], v[8]};
    if (const auto stop = deck::wall_geometry_stop(given, m.control.units_code)) {
      detail::tell_domain(g, *stop);
      continue;
    }
    // The new values go into the model because wall_backfill reads them from there; before is
    // restored if a layer or coefficient fails, and the form reopens with the typed values.
    const pm::WallParameters before = w;
    take_wall_parameters(w, v);
    // The layers' saturated weights against the water, and their
    // coefficients at the new angles.
    bool layers_hold = true;
    const generation::WallBackfill wall = pm::wall_backfill(m);
    // Every layer is checked against the new water table and density, stopping at the first
    // failure so only one box appears; the coefficient check runs only when all layers hold.
    for (int k = 1; k <= layer_count(m) && layers_hold; ++k) {
      const deck::WallLayerValues l{thickness(m, k), cell(m, k, 1), cell(m, k, 2), cell(m, k, 3), cell(m, k, 4),
                                    cell(m, k, 5)};
      const auto below = static_cast<std::size_t>(k - 1);
      const double lower = below < wall.layers.size() ? wall.layers[below].lower : 0.0;
      if (const auto stop = deck::wall_layer_stop(k, l, lower, wall.water_height, w.water_density,
                                                  m.control.units_code, wall.top())) {
        detail::tell_domain(g, *stop);
        layers_hold = false;
      }
    }
    if (layers_hold && wall_coefficients_defined(g, m, 0)) break;
    w = before;
  }
  take_wall_parameters(w, v);
}

void retaining_wall_soil_menu(toolkit::Graphics& g, pm::PreModel& m) {
  // A wall height of 0, below 0 or NaN leaves no wall to put soil against.
  if (!(m.pier.height > 0.0f)) {
    toolkit::message_box(g, "NO structure defined !", "MUST define wall(column) properties");
    return;
  }
  static const std::string boxes[] = {"Add Layer   ", "Remove Layer", "Edit Layer  ", "Geometry    ", "Done        "};
  for (;;) {
    // The menu never runs with no layers: layer 1 is made and its editor opened first. Once the
    // only layer is removed this adds it again, with the values its row still holds.
    while (layer_count(m) == 0) {
      toolkit::message_box(g, "Adding New Soil Layer", "For Retaining Wall Load");
      m.wall.layers = 1;
      edit_wall_layer(g, m, 1);
    }
    // The view is kept because the remove and edit picks are read through it.
    ElevationView v = draw_wall_soil_view(g, m);
    const toolkit::MenuPick pick = toolkit::menu_of_boxes(g, boxes, g.roles.message_outline, g.roles.message_text);
    switch (pick.box) {
      case 1:
        if (layer_count(m) >= max_wall_layers) {
          toolkit::message_box(g, "Max Number of Layers Reached", "Refer to documentation");
          break;
        }
        for (;;) {
          v = draw_wall_soil_view(g, m);
          const WallPick p = pick_height(g, v, "Select Soil Boundary", "To Place New Layer");
          // Ending a pick leaves the whole menu, not just this action.
          if (p.done) return;
          const int boundary = find_wall_boundary(m, p.height);
          if (boundary < 0) {
            toolkit::message_box(g, "No Soil", "Boundary Selected");
            continue;
          }
          // The new layer is boundary + 1 and opens in the editor straight away.
          insert_wall_layer(m, boundary);
          draw_wall_soil_view(g, m);
          edit_wall_layer(g, m, boundary + 1);
          break;
        }
        break;
      case 2:
        for (;;) {
          const WallPick p = pick_height(g, v, "Select Soil Layer", "To Remove");
          if (p.done) return;
          const int k = wall_layer_at(m, p.height);
          if (k == 0) {
            toolkit::message_box(g, "Click in layer", "To Choose");
            continue;
          }
          remove_wall_layer(m, k);
          break;
        }
        break;
      case 3: {
        const WallPick p = pick_height(g, v, "Select Soil Layer", "To Edit");
        if (p.done) return;
        // A single pick: a miss shows a message and goes back to the menu.
        const int k = wall_layer_at(m, p.height);
        if (k == 0)
          toolkit::message_box(g, "Click in layer", "To Choose");
        else
          edit_wall_layer(g, m, k);
        break;
      }
      case 4:
        wall_parameters_form(g, m);
        break;
      case 5:
        return;
      default:
        break;
    }
  }
}

}  // namespace zandor::pre_editors
