#include "zandor/post/interaction_plots.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "zandor/common/fortran_format.h"
#include "zandor/common/report_units.h"
#include "zandor/post/legend_bar.h"
#include "zandor/post/post_drawing.h"
#include "zandor/post/post_panels.h"
#include "zandor/toolkit/picks.h"
#include "zandor/toolkit/text_in_box.h"

namespace zandor::post {

namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }
float val(const VmdRecord& v, int n) { return v[at(n - 1)]; }

std::string number(float x) { return four_digit_value(static_cast<double>(x)); }
std::string fmt_int(std::string_view layout, int x) { return format_lines(layout, {x}).front(); }

void line(toolkit::Graphics& g, float x1, float y1, float x2, float y2) {
  const std::array<float, 2> xs{x1, x2};
  const std::array<float, 2> ys{y1, y2};
  toolkit::draw_polyline(g, xs, ys);
}

void show_lines(toolkit::Graphics& g, const DisplayState& ds, const std::string& a, const std::string& b = {}) {
  const std::array<std::string, 2> lines{a, b};
  show_message_panel(g, ds, std::span<const std::string>(lines.data(), b.empty() ? 1 : 2));
}

// Capacity columns (a: M3, b: M2) of quadrants 1 to 4.
constexpr std::array<int, 4> kCapA{2, 4, 4, 2};
constexpr std::array<int, 4> kCapB{3, 3, 5, 5};

float zeroed(float m) { return std::abs(m) < 1.0E-7F ? 0.0F : m; }

// The marker size factor of the diagram's level points: the toolkit's own
// at start-up.
constexpr float kLevelMarkerSize = 0.25F;

// A row of the two tables: marker, letter, then the texts at their x.
void table_row(toolkit::Graphics& g, const DisplayState& ds, float y, bool end_i, float px, float py) {
  const float w = ds.world_height;
  const float size = 0.2F * std::abs(ds.node_label_size);
  set_colour_by_name(g, end_i ? "BLUE" : "RED");
  draw_markers(g, px, py, size);
  draw_markers(g, 0.2F * w, y + 0.01F * w, size);
  set_colour_by_name(g, "GREEN");
  post_plot_text(g, 0.21F * w, y, end_i ? "I" : "J");
}

// A rectangle of the plot in world units.
struct Area {
  float x1 = 0.0F, y1 = 0.0F, x2 = 0.0F, y2 = 0.0F;
  bool overlaps(const Area& o) const { return x1 < o.x2 && o.x1 < x2 && y1 < o.y2 && o.y1 < y2; }
  bool inside(const Area& o) const { return x1 >= o.x1 && x2 <= o.x2 && y1 >= o.y1 && y2 <= o.y2; }
};

// The labels of a plot kept inside its frame and clear of each other and of
// what is drawn (axis titles, point markers), at any window size: a text's
// room is measured in pixels of the window as it is, since the font does not
// scale with the world.
class LabelRoom {
 public:
  LabelRoom(toolkit::Graphics& g, Area frame) : g_(g), frame_(frame) {}

  // The room of a text drawn at (x, y) (draw_text centres its cell on y),
  // with the toolkit's clearance after it: the cell, and beyond it the rows
  // the glyphs ink, measured in pixels of the window as it is (a bracket's
  // upper stroke stands above the cell, and the cell in pixels is not the
  // font's world height at every window size).
  Area text_area(float x, float y, std::string_view text) const {
    const float half = 0.5F * g_.font.font_height;
    Area a{x, y - half, x + width(text), y + half};
    const float top = y + half;  // the cell's top, where draw_text puts the pen
    // A stroke at the text's left end may spill a pixel before it.
    const int columns = toolkit::world_to_device_x(g_, 100.0F) - toolkit::world_to_device_x(g_, 0.0F);
    if (columns > 0) a.x1 -= 100.0F / static_cast<float>(columns);
    const int rows = toolkit::world_to_device_y(g_, 0.0F) - toolkit::world_to_device_y(g_, 100.0F);
    if (rows > 0) {
      const float per_row = 100.0F / static_cast<float>(rows);
      const platform::Platform::InkRows ink = g_.platform.text_ink_rows(text);
      a.y2 = std::max(a.y2, top - static_cast<float>(ink.first) * per_row);
      a.y1 = std::min(a.y1, top - static_cast<float>(ink.last) * per_row);
    }
    return a;
  }
  float width(std::string_view text) const {
    const float per_unit = static_cast<float>(toolkit::world_to_device_x(g_, 100.0F) -
                                              toolkit::world_to_device_x(g_, 0.0F)) / 100.0F;
    if (per_unit <= 0.0F) return 0.0F;
    return static_cast<float>(g_.platform.text_width(text) + toolkit::text_clearance) / per_unit;
  }
  float text_height() const { return g_.font.font_height; }
  void take(const Area& a) { taken_.push_back(a); }
  // A drawn line: no label may cross it.
  void take_line(float x1, float y1, float x2, float y2) { lines_.push_back({x1, y1, x2, y2}); }
  void take_polyline(std::span<const float> xs, std::span<const float> ys) {
    for (std::size_t k = 1; k < std::min(xs.size(), ys.size()); ++k) take_line(xs[k - 1], ys[k - 1], xs[k], ys[k]);
  }
  // A marker of the current marker size at (x, y).
  void take_marker(float x, float y) {
    const float h = 1.25F * 0.5F * g_.pen.marker_base_size * g_.pen.marker_size_factor;
    take({x - h, y - h, x + h, y + h});
  }
  // Draws the text at the first of the places (left ends and heights) where
  // it lies inside the frame clear of everything taken; when none is, at
  // the first place moved inside the frame. The text's room is then taken.
  // When none of the places is clear, the nearest clear place around the
  // first is searched, in steps of a line height up and down and of a tenth
  // of the text's width sideways.
  void draw(std::string_view text, std::span<const std::array<float, 2>> places) {
    std::optional<Area> chosen;
    float chosen_x = 0.0F, chosen_y = 0.0F;  // where the text is drawn
    for (const auto& p : places) {
      const Area a = text_area(p[0], p[1], text);
      if (!clear(a)) continue;
      chosen = a;
      chosen_x = p[0];
      chosen_y = p[1];
      break;
    }
    if (!chosen && !places.empty()) {
      const float dy = 1.2F * text_height();
      const float dx = std::max(0.1F * width(text), 0.5F * text_height());
      float best = 0.0F;
      for (int i = -20; i <= 20; ++i) {
        for (int j = -12; j <= 12; ++j) {
          const float x = places.front()[0] + static_cast<float>(i) * dx;
          const float y = places.front()[1] + static_cast<float>(j) * dy;
          const Area a = text_area(x, y, text);
          const float d = std::hypot(static_cast<float>(i) * dx, static_cast<float>(j) * dy);
          if ((chosen && d >= best) || !clear(a)) continue;
          chosen = a;
          chosen_x = x;
          chosen_y = y;
          best = d;
        }
      }
    }
    if (!chosen) {
      Area a = text_area(places.front()[0], places.front()[1], text);
      const float dx = std::max(frame_.x1 - a.x1, std::min(0.0F, frame_.x2 - a.x2));
      const float dy = std::max(frame_.y1 - a.y1, std::min(0.0F, frame_.y2 - a.y2));
      chosen = Area{a.x1 + dx, a.y1 + dy, a.x2 + dx, a.y2 + dy};
      chosen_x = places.front()[0] + dx;
      chosen_y = places.front()[1] + dy;
    }
    post_plot_text(g_, chosen_x, chosen_y, text);
    take(*chosen);
  }

 private:
  // Inside the frame, clear of every area taken and crossed by no line.
  // A fifth of a line height all round keeps strokes that reach past the
  // nominal text height (and their one-pixel width) from touching other
  // texts and markers; a line only has to miss the text's own area, so
  // that a label may stand just beside the axis it names.
  bool clear(const Area& a) const {
    if (!a.inside(frame_)) return false;
    const float m = 0.2F * text_height();
    const Area wide{a.x1 - m, a.y1 - m, a.x2 + m, a.y2 + m};
    if (std::any_of(taken_.begin(), taken_.end(), [&](const Area& t) { return t.overlaps(wide); })) return false;
    return std::none_of(lines_.begin(), lines_.end(), [&](const Area& l) { return crosses(l, a); });
  }
  // Whether the segment from (x1, y1) to (x2, y2) of `l` meets the area:
  // the segment clipped to the area's slab in x, then tested in y.
  static bool crosses(const Area& l, const Area& a) {
    float t0 = 0.0F, t1 = 1.0F;
    const float dx = l.x2 - l.x1, dy = l.y2 - l.y1;
    auto clip = [&](float p, float q) {
      if (p == 0.0F) return q >= 0.0F;
      const float r = q / p;
      if (p < 0.0F) {
        if (r > t1) return false;
        t0 = std::max(t0, r);
      } else {
        if (r < t0) return false;
        t1 = std::min(t1, r);
      }
      return true;
    };
    return clip(-dx, l.x1 - a.x1) && clip(dx, a.x2 - l.x1) && clip(-dy, l.y1 - a.y1) && clip(dy, a.y2 - l.y1) &&
           t0 <= t1;
  }

  toolkit::Graphics& g_;
  Area frame_;
  std::vector<Area> taken_;
  std::vector<Area> lines_;  // segments, as (x1, y1) to (x2, y2)
};

}  // namespace

std::optional<SectionContour> section_contour(const PlotRun& run, int number) {
  const auto& d = run.work.interaction_sections;
  const int sections = static_cast<int>(d.first.size());
  const int m = run.header.sli_curves;
  const int n = run.header.sli_points;
  if (number < 1 || number > sections || m < 1 || n < 13) return std::nullopt;
  const auto block = static_cast<std::size_t>(m) * static_cast<std::size_t>(n);
  if (run.work.interaction_curves.size() < block * at(number)) return std::nullopt;
  SectionContour s;
  s.number = number;
  s.levels = std::min(d.curve_counts[at(number - 1)], m);
  s.column_length = m;
  s.table = std::span<const float>(run.work.interaction_curves).subspan(block * at(number - 1), block);
  s.tension = d.first[at(number - 1)];
  const int u = run.header.units_option;
  const double per_moment_length =
      u >= 0 && u <= 3 ? common::report_units(static_cast<UnitsOption>(u)).moment_scale : 1.0;
  auto shift = [&](int k) { return static_cast<float>(d.further[at(k)][at(number - 1)] / per_moment_length); };
  s.x3_compression = shift(0);
  s.x2_compression = shift(1);
  s.x3_tension = shift(2);
  s.x2_tension = shift(3);
  s.kind = number <= static_cast<int>(run.section_kinds.size()) ? run.section_kinds[at(number - 1)] : 0;
  return s;
}

ContourAt load_contour_at(const SectionContour& s, float p, int q) {
  ContourAt c;
  const int n = s.levels;
  if (n < 1 || p < s.at(n, 1)) {
    c.code = 1;
    return c;
  }
  if (p >= s.tension) {
    c.code = 2;
    return c;
  }
  const int a = kCapA[at(q - 1)];
  const int b = kCapB[at(q - 1)];
  const int ea = 2 * q + 4;
  const int eb = 2 * q + 5;
  if (p > s.at(1, 1)) {
    const float f = (s.tension - p) / (s.tension - s.at(1, 1));
    c.cap_a = f * s.at(1, a);
    c.cap_b = f * s.at(1, b);
    c.exp_a = s.at(1, ea);
    c.exp_b = s.at(1, eb);
    return c;
  }
  int i = 1;
  while (i < n && s.at(i + 1, 1) > p) ++i;
  // Levels i and i + 1 hold P between them (P at level 1 when n is 1).
  const int lo = std::min(i + 1, n);
  const float top = s.at(i, 1);
  const float bottom = s.at(lo, 1);
  const float t = top > bottom ? (top - p) / (top - bottom) : 0.0F;
  auto mix = [&](int col) { return s.at(i, col) + t * (s.at(lo, col) - s.at(i, col)); };
  c.cap_a = mix(a);
  c.cap_b = mix(b);
  c.exp_a = mix(ea);
  c.exp_b = mix(eb);
  return c;
}

CentroidMoments centroid_moments(const VmdRecord& v, const SectionContour& s, float p) {
  // The moment about local 3 moves with the centroid's x2, about local 2
  // with its x3.
  const float b = p < 0.0F ? s.x2_compression : s.x2_tension;
  const float d = p < 0.0F ? s.x3_compression : s.x3_tension;
  CentroidMoments m;
  m.m3_i = zeroed(b * val(v, 14) - val(v, 6));
  m.m2_i = zeroed(-val(v, 7) - d * val(v, 14));
  m.m3_j = zeroed(b * val(v, 15) + val(v, 8));
  m.m2_j = zeroed(val(v, 9) - d * val(v, 15));
  return m;
}

int moment_quadrant_of(float m3, float m2) {
  if (m3 >= 0.0F && m2 <= 0.0F) return 1;
  if (m3 < 0.0F && m2 <= 0.0F) return 2;
  if (m3 <= 0.0F && m2 > 0.0F) return 3;
  return 4;
}

const char* failure_word(float ratio) { return ratio > 1.0F ? "FAILED" : "SAFE  "; }

std::string interaction_units_line(const ResultUnits& u) {
  if (u.moment.empty() || u.force.empty()) return {};
  return "Moments" + unit_suffix(u.moment) + ", axial forces" + unit_suffix(u.force);
}

void draw_interaction_units(toolkit::Graphics& g, const DisplayState& ds, const ResultUnits& u) {
  const std::string text = interaction_units_line(u);
  if (text.empty()) return;
  set_colour_by_name(g, "GREEN");
  post_plot_text(g, 0.18F * ds.world_height, 0.075F * ds.world_height, text);
}

int InteractionPanel::box_at(float x, float y) const {
  for (int k = 0; k < box_count; ++k)
    if (boxes[at(k)].contains(x, y)) return k + 1;
  return 0;
}

InteractionPanel interaction_panel_layout(const DisplayState& ds, bool uniaxial) {
  const float w = ds.world_height;
  InteractionPanel p;
  p.panel = PanelBox{0.01F * w, 0.78F * w, 0.81F * w, 0.99F * w};
  const float width = 0.8F * w;
  const float u = 0.96F * width / 3.5F;
  p.h = 0.4F * (p.panel.y2 - p.panel.y1);
  const float x0 = 0.41F * w - 1.75F * u;
  const float gap = uniaxial ? width / 200.0F : width / 100.0F;
  const float y1 = p.panel.y1 + 0.1F * p.h;
  const float y2 = p.panel.y1 + p.h;
  auto box = [&](float from, float to) { return PanelBox{from + gap, y1, to - gap, y2}; };
  if (uniaxial) {
    p.box_count = 6;
    p.boxes[0] = box(x0, x0 + u);
    for (int k = 1; k < 6; ++k) {
      const float from = x0 + u + 0.5F * u * static_cast<float>(k - 1);
      p.boxes[at(k)] = box(from, from + 0.5F * u);
    }
  } else {
    p.box_count = 4;
    p.boxes[0] = box(x0, x0 + u);
    p.boxes[1] = box(x0 + u, x0 + 2.0F * u);
    p.boxes[2] = box(x0 + 2.0F * u, x0 + 3.0F * u);
    p.boxes[3] = box(x0 + 3.0F * u, x0 + 3.5F * u);
  }
  return p;
}

namespace {

InteractionPanel draw_interaction_panel(toolkit::Graphics& g, const DisplayState& ds, const PanelMember& m,
                                        bool uniaxial, const char* subtitle) {
  static constexpr std::array<const char*, 4> kBi{"SELECT ANOTHER", "BI-Axial CAP. ", "UNI-Axail CAP.", " MENU"};
  static constexpr std::array<const char*, 6> kUni{"SELECT ANOTHER", "-2 DIR", "+2 DIR", "-3 DIR", "+3 DIR", " MENU"};
  const float w = ds.world_height;
  const InteractionPanel p = interaction_panel_layout(ds, uniaxial);
  // The legend reaches past the panel's right edge.
  clear_legend_area(g, w);
  set_colour_by_name(g, "RED");
  clear_panel_rect(g, p.panel.x1, p.panel.y1, p.panel.x2, p.panel.y2, true);
  const float gap = uniaxial ? 0.8F * w / 200.0F : 0.8F * w / 100.0F;
  for (int k = 0; k < p.box_count; ++k) {
    const PanelBox& b = p.boxes[at(k)];
    // The box edges lie a gap inside the row's cells; texts two gaps right
    // of the cell's edge, the menu's at 1.01 of it.
    const bool menu = k == p.box_count - 1;
    const float cell = b.x1 - gap;
    const float tx = menu ? 1.01F * cell : cell + 2.0F * gap;
    draw_panel_box(g, b, tx, b.y1 - 0.1F * p.h + 0.4F * p.h, uniaxial ? kUni[at(k)] : kBi[at(k)]);
  }
  set_colour_by_name(g, "GREEN");
  post_plot_text(g, 0.02F * w, p.panel.y2 - 0.3F * p.h, subtitle);
  if (m.shown_number != 0) {
    post_plot_text(g, 0.21F * w, p.panel.y2 - 0.8F * p.h, "ELEMENT # ");
    post_plot_text(g, 0.294F * w, p.panel.y2 - 0.8F * p.h, fmt_int("(I6)", m.shown_number));
    post_plot_text(g, 0.21F * w, p.panel.y2 - 1.15F * p.h, "CROSS SECTION # ");
    post_plot_text(g, 0.357F * w, p.panel.y2 - 1.15F * p.h, fmt_int("(I6)", m.section));
  }
  return p;
}

// The moment axis's title of a uni-axial plot in direction 1 to 4; the
// labels keep clear of it where the axes draw it.
const char* moment_axis_name(int direction) {
  static constexpr std::array<const char*, 4> kNames{"+3 MOMENT", "-2 MOMENT", "-3 MOMENT", "+2 MOMENT"};
  return kNames[at(std::clamp(direction, 1, 4) - 1)];
}

}  // namespace

InteractionPanel choose_biaxial_section(toolkit::Graphics& g, const DisplayState& ds, const PanelMember& m,
                                        bool plot_drawn) {
  return draw_interaction_panel(g, ds, m, false,
                                plot_drawn ? "Bi-Axial Plot" : "Click on centroid of element to select it");
}

InteractionPanel choose_uniaxial_direction(toolkit::Graphics& g, const DisplayState& ds, const PanelMember& m) {
  return draw_interaction_panel(g, ds, m, true, "Uni-Axial Plot");
}

void draw_interaction_axes(toolkit::Graphics& g, const DisplayState& ds) {
  const float w = ds.world_height;
  set_colour_by_name(g, "RED");
  clear_panel_rect(g, 0.15F * w, 0.1F * w, 0.87F * w, 0.75F * w, true);
  clear_panel_rect(g, 0.15F * w, 0.03F * w, 0.87F * w, 0.1F * w, true);
  set_colour_by_name(g, "RED");
  line(g, 0.35F * w, 0.27F * w, 0.75F * w, 0.27F * w);
  post_plot_text(g, 0.76F * w, 0.27F * w, "M22");
  line(g, 0.35F * w, 0.27F * w, 0.35F * w, 0.65F * w);
  post_plot_text(g, 0.34F * w, 0.66F * w, "M33");
}

void draw_uniaxial_axes(toolkit::Graphics& g, const DisplayState& ds, float y0, int direction) {
  const float w = ds.world_height;
  set_colour_by_name(g, "RED");
  clear_panel_rect(g, 0.15F * w, 0.1F * w, 0.87F * w, 0.75F * w, true);
  clear_panel_rect(g, 0.15F * w, 0.03F * w, 0.87F * w, 0.1F * w, true);
  set_colour_by_name(g, "RED");
  line(g, 0.18F * w, y0, 0.7F * w, y0);
  post_plot_text(g, 0.72F * w, y0, moment_axis_name(direction));
  line(g, 0.18F * w, 0.24F * w, 0.18F * w, 0.71F * w);
  post_plot_text(g, 0.19F * w, 0.7F * w, "AXIAL");
}

bool plot_biaxial_interaction(toolkit::Graphics& g, const DisplayState& ds, const InteractionInput& in) {
  const float w = ds.world_height;
  const float ww = ds.world_width;
  const VmdRecord& v = in.forces;
  const CentroidMoments m = centroid_moments(v, in.section, in.axial);
  ContourAt ci = load_contour_at(in.section, val(v, 14), moment_quadrant_of(m.m3_i, m.m2_i));
  ContourAt cj = load_contour_at(in.section, val(v, 15), moment_quadrant_of(m.m3_j, m.m2_j));
  for (const ContourAt* c : {&ci, &cj}) {
    if (c->code == 1) {
      show_lines(g, ds, "THE AXIAL FORCE IS HIGHER THAN THE MAXIMUM DESIGN FORCE");
      return false;
    }
    if (c->code == 2) {
      show_lines(g, ds, "THE AXIAL FORCE IS GREATER THAN THE PURE TENSION FORCE");
      return false;
    }
  }
  if (m.m3_i == 0.0F && m.m2_i == 0.0F) ci = cj;
  for (const ContourAt* c : {&ci, &cj}) {
    if (!(c->cap_a > 0.0F && c->cap_b > 0.0F && c->exp_a > 0.0F && c->exp_b > 0.0F)) {
      show_lines(g, ds, "SORRY! THE SECTION HAS A ZERO CAPACITY OR EXPONENT", "AT THIS AXIAL FORCE: NO LOAD CONTOUR");
      return false;
    }
  }
  toolkit::update_screen(g);
  choose_biaxial_section(g, ds, in.member, true);
  draw_interaction_axes(g, ds);
  auto px = [&](float m22) { return 0.35F * w + m22 * 0.39F * w; };
  auto py = [&](float m33) { return 0.27F * w + m33 * 0.37F * w; };
  set_colour_by_name(g, "GREEN");
  post_plot_text(g, 0.32F * w, 0.7F * w, "LOAD CONTOUR @ Pu = ");
  post_plot_text(g, 0.65F * w, 0.7F * w, value_with_unit(number(in.axial), in.units.force));
  set_colour_by_name(g, "BLUE");
  std::array<float, 51> xs{};
  std::array<float, 51> ys{};
  xs[0] = px(0.0F);
  ys[0] = py(1.0F);
  for (int k = 1; k <= 50; ++k) {
    const float m33 = 1.0F - static_cast<float>(k) / 50.0F;
    const float m22 = std::pow(std::max(0.0F, 1.0F - std::pow(m33, cj.exp_a)), 1.0F / cj.exp_b);
    xs[at(k)] = px(m22);
    ys[at(k)] = py(m33);
  }
  toolkit::draw_polyline(g, xs, ys);

  set_colour_by_name(g, "GREEN");
  post_plot_text(g, 0.18F * w, 0.2F * w, "Node");
  post_plot_text(g, 0.34F * ww, 0.2F * w, "M22");
  post_plot_text(g, 0.51F * ww, 0.2F * w, "M33");
  post_plot_text(g, 0.6F * ww, 0.2F * w, "FAIL RATIO");
  post_plot_text(g, 0.75F * ww, 0.2F * w, "RESULT");
  struct End {
    float m2, m3, ratio, y;
    const ContourAt* c;
  };
  const std::array<End, 2> ends{End{m.m2_i, m.m3_i, val(v, 12), 0.16F * w, &ci},
                                End{m.m2_j, m.m3_j, val(v, 13), 0.12F * w, &cj}};
  for (std::size_t e = 0; e < 2; ++e) {
    const End& end = ends[e];
    const float m22 = std::abs(end.m2) / end.c->cap_b;
    const float m33 = std::abs(end.m3) / end.c->cap_a;
    table_row(g, ds, end.y, e == 0, px(m22), py(m33));
    post_plot_text(g, 0.25F * ww, end.y, number(std::abs(end.m2)));
    post_plot_text(g, 0.43F * ww, end.y, number(std::abs(end.m3)));
    post_plot_text(g, 0.61F * ww, end.y, number(end.ratio));
    post_plot_text(g, 0.75F * ww, end.y, failure_word(end.ratio));
  }
  post_plot_text(g, 0.666F * w, 0.243F * w, number(ci.cap_b));
  post_plot_text(g, 0.175F * w, 0.64F * w, number(ci.cap_a));
  draw_interaction_units(g, ds, in.units);
  set_colour_by_name(g, "BLUE");
  post_plot_text(g, 0.18F * w, 0.05F * w, "Bi-Axial Plot - Axial Load and Moments include Phi Factors");
  return true;
}

UniaxialFrame uniaxial_frame(const DisplayState& ds, const SectionContour& s, int direction) {
  const float w = ds.world_height;
  const int col = direction + 1;
  const int n = s.levels;
  UniaxialFrame f;
  if (n < 1) return f;
  const float t = s.tension;
  f.pc = -s.at(n, 1);
  const bool hpile_end = s.kind == 3 && t > f.pc;
  if (hpile_end) f.pc = t * 0.9F / 0.95F;
  f.close_load = hpile_end ? -f.pc : s.at(n, 1);
  for (int i = 1; i <= n; ++i) {
    if (i == 1 || s.at(i, col) > f.m_max) {
      f.m_max = s.at(i, col);
      f.m_max_load = s.at(i, 1);
    }
  }
  // The moment at zero load, between the points around it: the tension
  // point above level 1, the compression end below the last level.
  int i = 1;
  while (i <= n && s.at(i, 1) > 0.0F) ++i;
  float p_above = 0.0F, m_above = 0.0F, p_below = 0.0F, m_below = 0.0F;
  if (i == 1) {
    p_above = t;
    m_above = 0.0F;
    p_below = s.at(1, 1);
    m_below = s.at(1, col);
  } else if (i > n) {
    p_above = s.at(n, 1);
    m_above = s.at(n, col);
    p_below = f.close_load;
    m_below = 0.0F;
  } else {
    p_above = s.at(i - 1, 1);
    m_above = s.at(i - 1, col);
    p_below = s.at(i, 1);
    m_below = s.at(i, col);
  }
  f.m0 = p_above > p_below ? m_above + (p_above - 0.0F) / (p_above - p_below) * (m_below - m_above) : m_below;
  if (t > 0.0F && f.pc > 0.0F)
    f.y0 = 0.26F * w + 0.43F * w * t / (t + f.pc);
  else if (t > 0.0F)
    f.y0 = 0.69F * w;
  else
    f.y0 = 0.26F * w;
  f.ok = t + f.pc > 0.0F && f.m_max > 0.0F;
  f.s = f.ok ? 0.43F * w / (t + f.pc) : 0.0F;
  return f;
}

bool plot_uniaxial_interaction(toolkit::Graphics& g, const DisplayState& ds, const InteractionInput& in,
                               int direction) {
  const float w = ds.world_height;
  const float ww = ds.world_width;
  const SectionContour& s = in.section;
  const UniaxialFrame f = uniaxial_frame(ds, s, direction);
  if (!f.ok) {
    show_lines(g, ds, "SORRY! THE SECTION HAS NO TENSION AND COMPRESSION RANGE", "OR NO MOMENT CAPACITY IN THIS DIRECTION");
    return false;
  }
  toolkit::update_screen(g);
  choose_uniaxial_direction(g, ds, in.member);
  draw_uniaxial_axes(g, ds, f.y0, direction);
  const int col = direction + 1;
  auto x_of = [&](float m) { return 0.18F * w + 0.51F * w * m / f.m_max; };
  auto y_of = [&](float p) { return f.y0 - f.s * p; };
  std::vector<float> xs{x_of(0.0F)};
  std::vector<float> ys{y_of(s.tension)};
  for (int i = 1; i <= s.levels; ++i) {
    xs.push_back(x_of(s.at(i, col)));
    ys.push_back(y_of(s.at(i, 1)));
  }
  xs.push_back(x_of(0.0F));
  ys.push_back(y_of(f.close_load));
  set_colour_by_name(g, "BLUE");
  toolkit::draw_polyline(g, xs, ys);
  set_colour_by_name(g, "GREEN");
  // The level markers at one size whatever was drawn before (the end
  // markers of the last plot set a larger one).
  toolkit::set_marker_kind(g, 1);
  toolkit::set_marker_size(g, kLevelMarkerSize);
  toolkit::draw_polymarker(g, std::span<const float>(xs).subspan(1, at(s.levels)),
                           std::span<const float>(ys).subspan(1, at(s.levels)));

  // The labels keep inside the frame the axes are drawn in, clear of the
  // axis titles, the curve's markers and the member's end markers.
  const float pad = 0.005F * w;
  LabelRoom room(g, Area{0.15F * w + pad, 0.1F * w + pad, 0.87F * w - pad, 0.75F * w - pad});
  room.take(room.text_area(0.72F * w, f.y0, moment_axis_name(direction)));
  room.take(room.text_area(0.19F * w, 0.7F * w, "AXIAL"));
  // The table of the member's ends, drawn below the diagram afterwards.
  room.take(Area{0.15F * w, 0.1F * w, 0.87F * w, 0.2F * w + 0.5F * room.text_height()});
  for (int i = 1; i <= s.levels; ++i) room.take_marker(xs[at(i)], ys[at(i)]);
  room.take_polyline(xs, ys);
  room.take_line(0.18F * w, f.y0, 0.7F * w, f.y0);
  room.take_line(0.18F * w, 0.24F * w, 0.18F * w, 0.71F * w);
  const CentroidMoments m = centroid_moments(in.forces, s, in.axial);
  const bool about_3 = direction == 1 || direction == 3;
  const float mi = std::abs(about_3 ? m.m3_i : m.m2_i);
  const float mj = std::abs(about_3 ? m.m3_j : m.m2_j);
  const std::array<float, 2> moments{mi, mj};
  {
    // The end markers, drawn with the table below at this size.
    const float size = 0.2F * std::abs(ds.node_label_size);
    const float kept = g.pen.marker_size_factor;
    toolkit::set_marker_size(g, 80.0F * size);
    for (float me : moments) room.take_marker(x_of(me), y_of(in.axial));
    g.pen.marker_size_factor = kept;
  }
  const float th = room.text_height();
  // Each label's places: the first as the plot has always placed it, then
  // beside, above and below its point.
  using Places = std::vector<std::array<float, 2>>;
  auto around = [&](float x, float y, std::string_view text) {
    const float wd = room.width(text);
    const float gap = 0.01F * w;
    return Places{{x + gap, y},          {x - gap - wd, y},      {x + gap, y + 1.2F * th}, {x + gap, y - 1.2F * th},
                  {x - gap - wd, y + 1.2F * th}, {x - gap - wd, y - 1.2F * th}, {x - 0.5F * wd, y + 1.5F * th},
                  {x - 0.5F * wd, y - 1.5F * th}};
  };
  auto first_then = [](std::array<float, 2> first, Places rest) {
    rest.insert(rest.begin(), first);
    return rest;
  };
  set_colour_by_name(g, "RED");
  {
    Places up, down;
    for (int k = 0; k < 8; ++k) {
      up.push_back({0.21F * w, f.y0 + 0.02F * w + static_cast<float>(k) * th});
      down.push_back({0.21F * w, f.y0 - 0.04F * w - static_cast<float>(k) * th});
    }
    room.draw("compression", up);
    room.draw("tension", down);
  }
  auto pair = [](float mm, float p) { return "(" + number(mm) + "," + number(p) + ")"; };
  set_colour_by_name(g, "BLUE");
  const std::string tension_label = pair(0.0F, -s.tension);
  room.draw(tension_label, first_then({0.182F * w, 0.24F * w}, around(x_of(0.0F), y_of(s.tension), tension_label)));
  const std::string pc_label = pair(0.0F, f.pc);
  room.draw(pc_label, first_then({0.182F * w, 0.67F * w}, around(x_of(0.0F), y_of(f.close_load), pc_label)));
  const std::string max_label = pair(f.m_max, -f.m_max_load);
  room.draw(max_label, around(x_of(f.m_max), y_of(f.m_max_load), max_label));
  const std::string zero_label = pair(f.m0, 0.0F);
  room.draw(zero_label, first_then({x_of(f.m0) + 0.002F * w, f.y0 - 0.02F * w}, around(x_of(f.m0), f.y0, zero_label)));

  set_colour_by_name(g, "GREEN");
  post_plot_text(g, 0.18F * w, 0.2F * w, "Node");
  post_plot_text(g, 0.34F * ww, 0.2F * w, "Moment");
  post_plot_text(g, 0.51F * ww, 0.2F * w, "Axial");
  for (std::size_t e = 0; e < 2; ++e) {
    const float y = e == 0 ? 0.16F * w : 0.12F * w;
    table_row(g, ds, y, e == 0, x_of(moments[e]), y_of(in.axial));
    post_plot_text(g, 0.25F * ww, y, number(moments[e]));
    post_plot_text(g, 0.43F * ww, y, number(in.axial));
  }
  draw_interaction_units(g, ds, in.units);
  set_colour_by_name(g, "BLUE");
  post_plot_text(g, 0.18F * w, 0.05F * w, "Uni-Axial Plot - Axial Load and Moments include Phi Factors");
  return true;
}

using Refusal = InteractionRefusal;

std::variant<InteractionInput, Refusal> member_interaction_input(platform::Platform& platform, PlotRun& run,
                                                                 const PickableMembers& members, int k,
                                                                 int load_case, std::span<const float> axial_record) {
  const ElementRow& row = run.work.elements[at(members.rows[at(k - 1)])];
  const bool pile = members.is_pile(k);
  const auto& h = run.header;
  if (run.no_interaction_data && std::filesystem::exists(result_file_name(run.names, "SLI"))) {
    return Refusal{"SORRY! THE LOAD CONTOUR FILE (SLI) CAN NOT BE READ", "NO INTERACTION DIAGRAM CAN BE PLOTTED"};
  }
  if (pile && (run.no_interaction_data || h.sli_pile_sections == 0)) {
    return Refusal{"SORRY! THIS IS LINEAR MATERIAL ANALYSIS WITHOUT", "INTERACTION DIAGRAM FOR PILE ELEMENTS"};
  }
  if (!pile && (run.no_interaction_data || h.sli_pier_sections == 0)) {
    return Refusal{"SORRY! THIS IS LINEAR MATERIAL ANALYSIS WITHOUT", "INTERACTION DIAGRAM FOR STRUCTURE ELEMENTS"};
  }
  if (row.kind == ElementKind::connector) {
    return Refusal{"SORRY! INTERACTION DIAGRAM FOR CONNECTOR BEAMS", "IS NOT AVAILABLE"};
  }
  const auto forces = read_member_forces(run, load_case, k);
  if (!forces) {
    return Refusal{"SORRY! THE MEMBER FORCES OF THIS ELEMENT", "CAN NOT BE READ (VMD FILE MISSING OR SHORT)"};
  }
  // Axial file: the e values of its first group, the frame values, then the
  // pile elements.
  const int axd_index = pile ? h.axl_first + h.frame_values + k - 1 : h.axl_first + k - members.pile_elements - 1;
  if (axd_index < 0 || axd_index >= static_cast<int>(axial_record.size())) {
    return Refusal{"SORRY! THE AXIAL FORCE OF THIS ELEMENT", "IS NOT IN THE AXIAL FORCE FILE"};
  }
  // A linear pile segment, or a member of linear properties, has no
  // section number: there is no diagram to look up (and no reduced one to
  // offer).
  const Refusal no_section{"SORRY! THIS ELEMENT HAS NO CROSS SECTION", "NO INTERACTION DIAGRAM CAN BE PLOTTED"};
  int section = 0;
  if (pile) {
    section = k - 1 < static_cast<int>(run.work.pile_segments.size()) ? run.work.pile_segments[at(k - 1)] : 0;
    if (section < 1) return no_section;
    const int per_pile = std::max(1, h.nodes_per_pile - 1);
    if (h.sli_flag == 1 && (k - 1) % per_pile == 0) {
      platform::MessageBoxRequest box;
      box.caption = "Partial Fixity";
      box.text =
          "Section Used Partial Fixity Option\n(Reduction on steel stress)\nOnly J end moment plot is valid\nDo "
          "you want to see the reduced diagram?";
      box.buttons = platform::MessageButtons::yes_no;
      box.icon = platform::MessageIcon::information;
      if (platform.message_box(box) == platform::MessageAnswer::yes)
        section = h.sli_pile_sections + h.sli_pier_sections + 1;
    }
  } else {
    section = h.sli_pile_sections + row.property() - 1;
  }
  if (section < 1) return no_section;
  const auto contour = section_contour(run, section);
  if (!contour || contour->levels < 1) {
    return Refusal{"SORRY! CROSS SECTION # " + std::to_string(section) + " OF THIS ELEMENT",
                   "HAS NO LOAD CONTOUR IN THE LOAD CONTOUR FILE"};
  }
  return InteractionInput{*forces, axial_record[at(axd_index)], *contour,
                          PanelMember{shown_member_number(members, k), section}, result_units(h.units_option)};
}

namespace {

// What one pass of the mode works on.
struct ModePass {
  toolkit::Graphics& g;
  DisplayState& ds;
  PlotRun& run;
  InteractionState& st;
  const PickableMembers& members;
  std::span<const float> axial_record;
  InteractionKind kind;
};

// The pick and the request are dropped with the plot that could not be drawn.
void forget_pick(InteractionState& st) {
  st.picked = 0;
  st.plot_requested = false;
  st.biaxial_on_screen = false;
}

// Draws the plot of the picked member; false when it shows a refusal
// instead (the pass ends for a redraw).
bool plot_picked(const ModePass& m) {
  const auto input = member_interaction_input(m.g.platform, m.run, m.members, m.st.picked, m.ds.current_load_case,
                                              m.axial_record);
  if (const Refusal* r = std::get_if<Refusal>(&input)) {
    show_lines(m.g, m.ds, r->first, r->second);
    forget_pick(m.st);
    return false;
  }
  const InteractionInput& in = std::get<InteractionInput>(input);
  const bool uniaxial = m.kind == InteractionKind::uniaxial;
  if (!(uniaxial ? plot_uniaxial_interaction(m.g, m.ds, in, m.st.direction) : plot_biaxial_interaction(m.g, m.ds, in))) {
    forget_pick(m.st);
    return false;
  }
  m.st.biaxial_on_screen = !uniaxial;
  return true;
}

}  // namespace

InteractionPassEnd run_interaction_mode(toolkit::Graphics& g, DisplayState& ds, PlotRun& run, InteractionState& st,
                                        InteractionKind kind) {
  const int lc = ds.current_load_case;
  if (!run.axial || run.no_axial_data || lc < 1 || lc > run.axial->records()) {
    show_lines(g, ds, "AXIAL STRESS CAN NOT BE PLOTTED");
    return InteractionPassEnd{false, false, kind};
  }
  const PickableMembers members = pickable_members(run);
  // The projection changes only with the view, between passes: the
  // midpoints of this pass hold for every pick in it.
  std::vector<float> midpoints;
  compute_member_midpoints(run, members, run.work.screen_positions, midpoints);
  ds.mode_fresh_entry = false;
  const bool uniaxial = kind == InteractionKind::uniaxial;
  const InteractionPanel panel =
      uniaxial ? choose_uniaxial_direction(g, ds, PanelMember{}) : choose_biaxial_section(g, ds, PanelMember{}, false);
  st.biaxial_on_screen = false;
  const ModePass m{g, ds, run, st, members, run.axial->record(lc - 1), kind};
  const InteractionPassEnd again{true, false, kind};
  // Direction codes of the uni-axial boxes 2 to 5.
  constexpr std::array<int, 4> kDirection{2, 4, 3, 1};

  for (;;) {
    const toolkit::Pick pick = toolkit::get_mouse_pick(g);
    const float x = pick.x[0];
    const float y = pick.y[0];
    const int box = panel.box_at(x, y);
    if (box == panel.box_count) {
      // MENU: the uni-axial panel goes back to the bi-axial one, the
      // bi-axial panel to the main menu.
      st.biaxial_on_screen = false;
      if (uniaxial) {
        toolkit::update_screen(g);
        return InteractionPassEnd{true, false, InteractionKind::biaxial};
      }
      const float w = ds.world_height;
      clear_panel_rect(g, panel.panel.x1, panel.panel.y1 - 0.01F * w, panel.panel.x2 + 0.01F * w, panel.panel.y2,
                       false);
      toolkit::update_screen(g);
      return InteractionPassEnd{false, true, kind};
    }
    if (box == 1) {
      st = InteractionState{};
      toolkit::update_screen(g);
      return again;
    }
    if (!uniaxial && box == 3) {
      st.plot_requested = false;
      st.biaxial_on_screen = false;
      toolkit::update_screen(g);
      return InteractionPassEnd{true, false, InteractionKind::uniaxial};
    }
    const bool plot_box = uniaxial ? (box >= 2 && box <= 5) : box == 2;
    if (plot_box && st.picked != 0) {
      if (uniaxial) st.direction = kDirection[at(box - 2)];
      st.plot_requested = true;
      if (!plot_picked(m)) return again;
      continue;
    }
    if (panel.panel.contains(x, y)) {
      if (st.plot_requested && st.picked != 0 && !plot_picked(m)) return again;
      continue;
    }
    if (st.biaxial_on_screen) {
      if (!plot_picked(m)) return again;
      continue;
    }
    const int k = pick_member(ds, midpoints, x, y);
    if (k == 0) {
      st.plot_requested = false;
      continue;
    }
    st.picked = k;
    mark_found_member(g, ds, run, members, k, "MENUTEXT");
  }
}

}  // namespace zandor::post
