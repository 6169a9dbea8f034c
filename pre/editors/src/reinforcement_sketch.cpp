/*
 * Draws a pile cross-section with its reinforcement in the area left of the menu, and runs the
 * small menus that show it. A sketch clears a panel and fits a frame to the section. It gets bar
 * positions from the bar groups and draws each bar as a circle of the bar's area. It then redraws
 * the axes and outline and sends a text trace of what it drew to the platform. The menus redraw
 * the sketch after each pick and switch labels between group number and area. Their Edit pick
 * hands over to the section editor's reinforcement forms, which end by showing the sketch again.
 */
#include "zandor/pre_editors/reinforcement_sketch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "zandor/common/bar_placement.h"
#include "zandor/common/fortran_format.h"
#include "zandor/pre_editors/pile_plan.h"
#include "zandor/toolkit/boxes.h"
#include "zandor/toolkit/menus.h"
#include "zandor/toolkit/screen_layout.h"
#include "zandor/toolkit/text_in_box.h"

namespace zandor::pre_editors {

namespace pm = zandor::pre_model;

namespace {

// The value the program has always drawn bar sizes with.
constexpr float bar_pi = 3.1415901f;

// Formats one value as a single G12.4 field, so coordinates in the trace fall into 12-character
// columns.
std::string g124(double v) { return format_lines("(G12.4)", {v}).front(); }

// A label is the group number in an I2 field or the bar area in a G11.4 field, depending on the
// mode.
std::string bar_label(const SketchBar& b, BarLabel mode) {
  return mode == BarLabel::group ? format_lines("(I2)", {b.group}).front()
                                 : format_lines("(G11.4)", {static_cast<double>(b.area)}).front();
}

// The sketch's centre and scale; `ky` stretches y offsets so that the
// section keeps its shape on the pixels (see world_y_per_x).
struct Frame {
  // cx and cy are the world centre of the drawing, and scale converts section units to world x
  // units.
  float cx, cy, scale, ky;
};

// A frame that fits a section `across` wide and `up` high in the area.
Frame fit_frame(const toolkit::Graphics& g, const SketchArea& a, float across, float up) {
  // The scale is the smaller of the horizontal and vertical fits, with the vertical fit measured
  // in stretched y; a zero extent falls back to 1. For an area 100 wide and 50 high, a 20 by 20
  // section and ky 1, the scale is min(5, 2.5) = 2.5.
  const float ky = toolkit::world_y_per_x(g);
  const float room = std::min(a.x2 - a.x1 >= 0.0f && across > 0.0f ? (a.x2 - a.x1) / across : 1.0f,
                              up > 0.0f ? (a.top - a.bottom) / (up * ky) : 1.0f);
  return {0.5f * (a.x1 + a.x2), 0.5f * (a.top + a.bottom), room, ky};
}

// Draws a 20-sided polygon, stepping 18 degrees at a time, with point 21 closing on point 0. The y
// offsets are stretched by ky so the shape looks round on the pixels.
void draw_circle(toolkit::Graphics& g, float x, float y, float r, int colour) {
  const float ky = toolkit::world_y_per_x(g);
  std::array<float, 21> px{}, py{};
  for (int k = 0; k <= 20; ++k) {
    const float t = static_cast<float>(k) * 18.0f * 3.14159265f / 180.0f;
    px[static_cast<std::size_t>(k)] = x + r * std::cos(t);
    py[static_cast<std::size_t>(k)] = y + ky * r * std::sin(t);
  }
  toolkit::set_class_colour(g, colour);
  toolkit::draw_polyline(g, px, py);
}

// Clears the whole area left of the menu, writes the two header lines, and draws the separator and
// the panel outline.
void panel(toolkit::Graphics& g, const SketchArea& a, std::string_view line1, std::string_view line2) {
  toolkit::clear_box(g, 0.0f, g.layout.menu_left, g.layout.screen_height, 0.0f);
  const int ink = g.roles.dialog_text;
  toolkit::text_left_in_box(g, line1, a.x1, a.x2, a.header1_y, ink);
  toolkit::text_left_in_box(g, line2, a.x1, a.x2, a.header2_y, ink);
  toolkit::draw_segment(g, 0.0f, a.separator_y, g.layout.menu_left, a.separator_y, g.roles.dialog_outline);
  toolkit::outline_box(g, 0.0f, g.layout.menu_left, g.layout.screen_height, 0.0f, g.roles.dialog_outline);
}

// The axes sketches clear their patches, the panel's outline with them:
// the outline is drawn again over them.
void axes_and_outline(toolkit::Graphics& g, int type_code) {
  draw_global_axes(g, pile_plan_area(g), type_code);
  draw_local_axes(g, pile_plan_area(g));
  toolkit::outline_box(g, 0.0f, g.layout.menu_left, g.layout.screen_height, 0.0f, g.roles.dialog_outline);
}

void draw_bars(toolkit::Graphics& g, const Frame& f, const std::vector<SketchBar>& bars, BarLabel mode,
               std::string& trace) {
  for (const SketchBar& b : bars) {
    // The radius is that of a circle with the bar's area: an area of 0.79 gives a radius of about
    // 0.50, before scaling.
    const float r = std::sqrt(b.area / bar_pi) * f.scale;
    const std::string label = bar_label(b, mode);
    // c2 is drawn across and c3 up, with y stretched by ky like the frame, so the bars sit in the
    // outline drawn from the same frame.
    label_bar(g, f.cx + b.c2 * f.scale, f.cy + f.ky * b.c3 * f.scale, r, g.roles.drawing2, label,
              g.roles.dialog_text);
    // Each bar adds one trace line with its label and its two coordinates.
    trace += "\n" + label + " at " + g124(b.c2) + g124(b.c3);
  }
}

// Returns 1 for Done and 2 for Edit. Group and Bar/strand Area change the label mode and return 0,
// so the caller redraws the sketch. Any other pick also returns 0.
int sketch_menu(toolkit::Graphics& g, BarLabel& mode) {
  static const std::string labels[] = {"     Done      ", "     Edit      ", "    Group      ", "Bar/strand Area"};
  for (;;) {
    const int box = toolkit::menu_of_boxes(g, labels, g.roles.message_outline, g.roles.message_text).box;
    if (box == 1 || box == 2) return box;
    if (box == 3) mode = BarLabel::group;
    if (box == 4) mode = BarLabel::area;
    return 0;
  }
}

}  // namespace

// Lays the sketch out from the top of the screen down, in font heights: two header lines, a
// separator, a gap of three font heights, then the drawing down to six font heights above the
// bottom. The drawing is inset five characters from each side between the screen's left edge and
// the menu.
SketchArea sketch_area(const toolkit::Graphics& g) {
  const toolkit::ScreenLayout& s = g.layout;
  const float fh = s.font_height, cw = s.char_width;
  SketchArea a{};
  a.header1_y = s.screen_height - 2.0f * fh;
  a.header2_y = a.header1_y - 1.5f * fh;
  a.separator_y = a.header2_y - 0.8f * fh;
  a.x1 = 5.0f * cw;
  a.x2 = s.menu_left - 5.0f * cw;
  a.top = a.separator_y - 3.0f * fh;
  a.bottom = 6.0f * fh;
  return a;
}

// The standard layout uses only table rows whose width equals `width` exactly, so a width not in
// the table gives no bars. Custom groups are placed by group_bar_points.
std::vector<SketchBar> rect_section_bars(std::span<const pm::BarGroup> groups, bool standard, float width,
                                         UnitsOption units_code) {
  std::vector<SketchBar> bars;
  std::vector<BarPoint> points;
  if (standard) {
    const StandardPrestressedSection& s = standard_prestressed_section(units_code);
    for (std::size_t i = 0; i < s.widths.size(); ++i) {
      if (s.widths[i] != width) continue;
      // A ring with a given number of strands per side shares its four corners: 5 per side makes 4
      // × 5 − 4 = 16 strands.
      points.resize(static_cast<std::size_t>(4 * s.strands_per_side[i] - 4));
      perimeter_strand_points(width, width, static_cast<int>(points.size()), s.cover, points);
      // The ring is four groups: the rows at 3 = -a and +a (1 and 2, corners
      // included), then the sides at 2 = -a and +a between them (3 and 4).
      const double a = 0.5 * width - s.cover;
      // Coordinates within a ten-thousandth of the width count as lying on a row, which absorbs
      // rounding in the generated points.
      const double near = 1.0e-4 * width;
      for (const BarPoint& p : points) {
        // A point on the row at −a goes to group 1, one on the row at +a to group 2, and any other
        // point to group 3 or 4 by the sign of c2.
        const int group = std::abs(p.c3 + a) <= near ? 1 : std::abs(p.c3 - a) <= near ? 2 : p.c2 < 0.0 ? 3 : 4;
        bars.push_back({static_cast<float>(p.c2), static_cast<float>(p.c3), s.strand_area[i], group});
      }
    }
    return bars;
  }
  for (std::size_t k = 0; k < groups.size(); ++k) {
    const pm::BarGroup& b = groups[k];
    // Groups with no bars are skipped, but group numbers follow the index, so later groups keep
    // their numbers in the labels.
    if (b.bar_count <= 0) continue;
    points.resize(static_cast<std::size_t>(b.bar_count));
    // The analysis reads the first coordinate of a group line as its local
    // 3 axis: its 2 and 3 are this editor's 3 and 2.
    group_bar_points(b.coord3, b.coord2, b.bar_count, static_cast<int>(b.steel_type), points);
    for (const BarPoint& p : points)
      bars.push_back({static_cast<float>(p.c3), static_cast<float>(p.c2), b.area, static_cast<int>(k) + 1});
  }
  return bars;
}

// Each layer's bars are placed by circle_bar_points from the layer's coord2, the value the round
// form asks for as the layer's diameter. A layer with no bars to place is skipped.
std::vector<SketchBar> round_section_bars(std::span<const pm::BarGroup> layers) {
  std::vector<SketchBar> bars;
  std::vector<BarPoint> points;
  for (std::size_t k = 0; k < layers.size(); ++k) {
    const pm::BarGroup& b = layers[k];
    const int n = circle_bar_count(b.bar_count);
    if (n == 0) continue;
    points.resize(static_cast<std::size_t>(n));
    circle_bar_points(b.coord2, n, points);
    // The layer's total steel, bar_count × area, is shared among the n bars drawn. When n differs
    // from bar_count, the sketch still carries the layer's whole area: 6 bars of 1.0 drawn as 8
    // show 0.75 each.
    const float area = static_cast<float>(b.bar_count * static_cast<double>(b.area) / n);
    for (const BarPoint& p : points)
      bars.push_back({static_cast<float>(p.c3), static_cast<float>(p.c2), area, static_cast<int>(k) + 1});
  }
  return bars;
}

// The circle is drawn only if the colour is not no_colour, and text only if the label is not
// blank. The text starts at the circle's upper right.
void label_bar(toolkit::Graphics& g, float x, float y, float radius, int colour, std::string_view label,
               int label_colour) {
  if (colour != g.roles.no_colour) draw_circle(g, x, y, radius, colour);
  if (toolkit::trimmed_length(label) == 0) return;
  toolkit::set_class_colour(g, label_colour);
  toolkit::text_at(g, x + radius, y + toolkit::world_y_per_x(g) * radius, label);
}

std::vector<SketchBar> sketch_rect_section(toolkit::Graphics& g, std::span<const pm::BarGroup> groups, bool standard,
                                           float width, float depth, UnitsOption units_code, int type_code,
                                           float void_diameter, BarLabel label) {
  const SketchArea a = sketch_area(g);
  // A depth of 0 or less means a square section as deep as it is wide.
  const float d = depth > 0.0f ? depth : width;
  const bool square = d == width;
  std::string line2 = standard ? "standard reinforcement" : "custom reinforcement  ";
  panel(g, a, square ? "Square section with   " : "Rectangular sect with ", line2);
  std::string trace = std::string(square ? "Square section with   " : "Rectangular sect with ") + "\n" + line2;
  if (standard) {
    const std::string cover = " Cover =   " + g124(standard_prestressed_section(units_code).cover);
    // In standard mode, the cover value goes in the right half of the second header line.
    toolkit::text_left_in_box(g, cover, a.x1 + 0.5f * (a.x2 - a.x1), a.x2, a.header2_y, g.roles.dialog_text);
    trace += "\n" + cover;
  }
  // Depth is fitted across and width up, matching the bars: local 2 runs across and local 3 up, as
  // the size caption says.
  const Frame f = fit_frame(g, a, d, width);
  toolkit::outline_box(g, f.cx - 0.5f * d * f.scale, f.cx + 0.5f * d * f.scale, f.cy + 0.5f * f.ky * width * f.scale,
                       f.cy - 0.5f * f.ky * width * f.scale, g.roles.dialog_outline);
  std::string sizes = "width (3)= " + g124(width);
  if (!square) sizes += "  depth (2)= " + g124(d);
  toolkit::text_centred_in_box(g, sizes, a.x1, a.x2, a.bottom - 3.0f * g.layout.font_height, g.roles.dialog_text);
  trace += "\n" + sizes;
  const std::vector<SketchBar> bars = rect_section_bars(groups, standard, width, units_code);
  draw_bars(g, f, bars, label, trace);
  // A void is drawn after the bars, over them, in the highlight colour.
  if (void_diameter > 0.0f) draw_circle(g, f.cx, f.cy, 0.5f * void_diameter * f.scale, g.roles.highlight_fill);
  // The axes are drawn last because they clear their own patches, which would otherwise erase
  // parts of the sketch.
  axes_and_outline(g, type_code);
  g.platform.trace("section sketch", trace);
  // Returns the bars drawn so that callers see the positions the sketch used.
  return bars;
}

std::vector<SketchBar> sketch_round_section(toolkit::Graphics& g, std::span<const pm::BarGroup> layers,
                                            float diameter, float void_diameter, float shell, BarLabel label) {
  const SketchArea a = sketch_area(g);
  panel(g, a, "", "Round Section Reinforcement");
  std::string trace = "\nRound Section Reinforcement";
  // The shell is added to the diameter only for fitting the frame; a negative shell is ignored.
  const float outer = diameter + std::max(shell, 0.0f);
  const Frame f = fit_frame(g, a, outer, outer);
  draw_circle(g, f.cx, f.cy, 0.5f * diameter * f.scale, g.roles.dialog_outline);
  const std::string size = "Diameter= " + g124(diameter);
  toolkit::text_centred_in_box(g, size, a.x1, a.x2, a.bottom - 3.0f * g.layout.font_height, g.roles.dialog_text);
  trace += "\n" + size;
  const std::vector<SketchBar> bars = round_section_bars(layers);
  draw_bars(g, f, bars, label, trace);
  if (void_diameter > 0.0f) draw_circle(g, f.cx, f.cy, 0.5f * void_diameter * f.scale, g.roles.highlight_fill);
  if (shell > 0.0f) draw_circle(g, f.cx, f.cy, 0.5f * (diameter + shell) * f.scale, g.roles.drawing0);
  axes_and_outline(g, 1);
  g.platform.trace("section sketch", trace);
  return bars;
}

// Each pass redraws the sketch with the current label mode. Done returns. Edit runs
// reinforcement_choice and returns, and that form's own sketch takes over.
void rect_section_reinforcement_menu(SectionEdit& e, std::span<const pm::BarGroup> groups, bool standard) {
  BarLabel mode = BarLabel::group;
  for (;;) {
    sketch_rect_section(e.g, groups, standard, e.p.width, e.p.depth, e.units_code, e.type_code, e.p.void_diameter,
                        mode);
    const int box = sketch_menu(e.g, mode);
    if (box == 1) return;
    if (box == 2) {
      reinforcement_choice(e);
      return;
    }
  }
}

void round_section_reinforcement_menu(SectionEdit& e) {
  BarLabel mode = BarLabel::group;
  for (;;) {
    // The layer count is kept within 0..max_bar_groups so the span stays inside bar_groups.
    const auto n = static_cast<std::size_t>(std::clamp(e.p.bar_group_count, 0, pm::PropertyValues::max_bar_groups));
    sketch_round_section(e.g, std::span<const pm::BarGroup>(e.p.bar_groups.data(), n), e.p.width, e.p.void_diameter,
                         e.p.shell_thickness, mode);
    const int box = sketch_menu(e.g, mode);
    if (box == 1) return;
    if (box == 2) {
      // bar_layer_options ends by running this menu again, so the new layers are sketched there.
      bar_layer_options(e);
      return;
    }
  }
}

}  // namespace zandor::pre_editors
