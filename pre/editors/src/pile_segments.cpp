/*
 * Edits the pile as a stack of segments, each held as a numbered property set in the model, and
 * draws them as an elevation with the pile cap above. pile_segment_menu is the entry point: it
 * makes sure one segment exists, then loops, redrawing the elevation and running the cap
 * elevation, add, delete, property and design-type actions until "Return" is picked. Actions that
 * change segments call sum_pile_segments so the model's total pile length and the edit copy's
 * total follow the segments. Property editing goes through the shared edit copy, m.pile_edit,
 * which is left holding segment 1 when the menu returns.
 */
#include "zandor/pre_editors/pile_segments.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "unit_labels.h"
#include "silent_notices.h"
#include "zandor/common/fortran_format.h"
#include "zandor/pre_editors/cap_properties.h"
#include "zandor/pre_editors/section_editor.h"
#include "zandor/pre_editors/soil_profile.h"
#include "zandor/toolkit/boxes.h"
#include "zandor/toolkit/menus.h"
#include "zandor/toolkit/message_boxes.h"
#include "zandor/toolkit/screen_layout.h"
#include "zandor/toolkit/text_in_box.h"
#include "zandor/toolkit/value_form.h"

namespace zandor::pre_editors {

namespace pm = zandor::pre_model;
using detail::Quantity;

namespace {

// Property sets are numbered from 1; a copy is returned so the caller can change it before storing
// it.
pm::PropertyValues load_set(const pm::PreModel& m, int n) {
  pm::PropertyValues v;
  pm::get_propset(m.property_sets, v, n);
  return v;
}

// put_propset reports through a notices object; a SilentNotices one is passed here.
void store_set(pm::PreModel& m, const pm::PropertyValues& v, int n) {
  detail::SilentNotices unheard;
  pm::put_propset(m.property_sets, v, n, unheard);
}

// Formats with the Fortran G12.5 edit descriptor (width 12, five significant digits) and keeps the
// single output line; used for the elevation labels.
std::string g12_5(float v) { return format_lines("(G12.5)", {static_cast<double>(v)}).front(); }

// The segment under a prompted pick: 0 for "Done" or a pick in no segment
// (which is told with the second line `none`).
int picked_segment(toolkit::Graphics& g, pm::PreModel& m, std::string_view line1, std::string_view line2,
                   std::string_view none) {
  // Drawn first so the pick is made over the current picture, and the returned view maps the
  // picked screen y back to a depth.
  const ElevationView v = draw_pile_segments(g, m);
  const toolkit::PlotPick pick = toolkit::prompt_and_pick(g, line1, line2, 1);
  if (pick.done == 1) return 0;
  const int s = segment_at_depth(m, elev_to_world(v, pick.pick.y[0]));
  if (s == 0) toolkit::message_box(g, "Click in segment", none);
  return s;
}

// Comment lines follow their segment when the segments below one move up.
void drop_segment_comments(pm::CommentLines& comments, int segment, int last) {
  // Segment s owns its comment lines through the key base + s, so deleting segment 3 of 5 clears
  // base + 3 and turns base + 4 and base + 5 into base + 3 and base + 4.
  const std::int32_t base = pm::comment_owner::pile_segment_base;
  for (pm::CommentLine& c : comments.lines) {
    // A deleted line keeps its place with key 0, as the comment editor leaves it.
    if (c.owner == base + segment)
      c.owner = 0;
    else if (c.owner > base + segment && c.owner <= base + last)
      --c.owner;
  }
}

}  // namespace

// Adds the lengths of segments 1..nseg and stores the total in both the model's pile and the edit
// copy so the two agree; with nseg 0 both become 0.
float sum_pile_segments(pm::PreModel& m) {
  float total = 0.0f;
  for (int k = 1; k <= m.property_sets.nseg; ++k) total += m.property_sets.sets[static_cast<std::size_t>(k - 1)].length;
  m.pile.total_length = total;
  m.pile_edit.total_length = total;
  return total;
}

// Depth is measured down from the pile head at 0, and each segment covers the half-open span [top,
// bottom), so a boundary depth belongs to the lower segment: lengths 10 and 20 give segment 1 for
// 0 to under 10, segment 2 for 10 to under 30, and 0 for 30 or more or for a negative depth.
int segment_at_depth(const pm::PreModel& m, float depth) {
  float top = 0.0f;
  for (int s = 1; s <= m.property_sets.nseg; ++s) {
    const float bottom = top + m.property_sets.sets[static_cast<std::size_t>(s - 1)].length;
    if (top <= depth && depth < bottom) return s;
    top = bottom;
  }
  return 0;
}

ElevationView draw_pile_segments(toolkit::Graphics& g, pm::PreModel& m) {
  const toolkit::ScreenLayout& s = g.layout;
  // Clears the drawing area left of the menu before redrawing.
  toolkit::fill_box(g, 0.0f, s.menu_left, s.screen_height, 0.0f);
  const float length = sum_pile_segments(m);
  ElevationView v;
  v.left_x = 0.3f * s.screen_width;
  v.right_x = 0.5f * s.menu_left;
  v.bottom_y = 0.08f * s.screen_height;
  v.top_y = 0.75f * s.screen_height;
  // The scale fits the cap thickness plus the whole pile into the band from 8% to 75% of the
  // screen height: a 1000-high screen gives 670 units, so cap 2 plus length 48 gives 13.4 screen
  // units per length unit. A zero, negative or not-a-number range falls back to 1 so the division
  // stays finite.
  float range = m.cap.t + length;
  if (!(range > 0.0f)) range = 1.0f;
  v.scale = (v.top_y - v.bottom_y) / range;
  v.depth_offset = length;
  // x_offset is half the view width in world units, so a world x of 0 lands mid-view and each
  // segment is drawn centred, width/2 to each side.
  v.x_offset = 0.5f * (v.right_x - v.left_x) / v.scale;
  const float label_x = v.right_x + 0.01f * s.screen_width;

  float top = 0.0f;
  for (int k = 1; k <= m.property_sets.nseg; ++k) {
    const pm::PropertyValues& set = m.property_sets.sets[static_cast<std::size_t>(k - 1)];
    const float bottom = top + set.length;
    // Colours and hatch angles repeat every three segments, so neighbouring segments differ.
    const int colour = elevation_colours[(k - 1) % 3];
    float angle = elevation_hatch_angles[(k - 1) % 3];
    const float x1 = elev_x_to_screen(v, -0.5f * set.width), x2 = elev_x_to_screen(v, 0.5f * set.width);
    const float y1 = elev_y_to_screen(v, top), y2 = elev_y_to_screen(v, bottom);
    toolkit::outline_box(g, x1, x2, y1, y2, colour);
    toolkit::draw_arc_marker(g, x1, x2, y1, y2, 15.0f, angle, colour);
    toolkit::set_class_colour(g, colour);
    // Each segment is labelled with the elevation of its bottom, the cap elevation less the depth
    // reached: cap elevation 100 with segments 10 and 20 gives labels 90 and 70.
    toolkit::text_at(g, label_x, y2 + 10.0f, g12_5(m.pile.cap_elevation - bottom));
    top = bottom;
  }
  const float head = elev_y_to_screen(v, 0.0f);
  // The cap is the full-width box from depth -t, above the head, down to the head at depth 0.
  toolkit::outline_box(g, v.left_x, v.right_x, elev_y_to_screen(v, -m.cap.t), head, elevation_outline_colour);
  toolkit::set_class_colour(g, elevation_outline_colour);
  toolkit::text_at(g, label_x, v.top_y + 48.0f, "PILE CAP ");
  toolkit::text_at(g, label_x, v.top_y + 22.0f, "ELEVATION");
  toolkit::text_at(g, label_x, head, g12_5(m.pile.cap_elevation));
  return v;
}

void pile_segment_menu(toolkit::Graphics& g, pm::PreModel& m) {
  // With no segments, the pile gets one segment built from the edit copy's properties and spanning
  // the whole pile length, so the drawing and the picks have something to work on.
  if (m.property_sets.nseg <= 0) {
    pm::PropertyValues v = m.pile_edit.properties;
    v.length = m.pile.total_length;
    m.property_sets.nseg = 1;
    store_set(m, v, 1);
  }
  static const std::string labels[] = {" Return pile menu ", "  Cap Elevation   ", "  Add new segment ",
                                       "  Delete segment  ", "Edit segment prop.", "Select Lin/Nonlin "};
  // Each pass redraws, so the changes an action makes show on the next menu.
  for (int pass = 0; pass < 999999; ++pass) {
    draw_pile_segments(g, m);
    const toolkit::MenuPick pick = toolkit::menu_of_boxes(g, labels, g.roles.message_outline, g.roles.message_text);
    if (pick.box == 1) break;
    switch (pick.box) {
      case 2:
        enter_cap_elevation(g, m);
        break;
      case 3:
        add_pile_segment(g, m);
        break;
      case 4:
        delete_pile_segment(g, m);
        break;
      case 5:
        pick_segment_to_edit(g, m);
        break;
      case 6:
        choose_pile_design_type(g, m);
        break;
      default:
        break;
    }
  }
  // The total is refreshed once more so the pile length matches the segments left by the last
  // action.
  sum_pile_segments(m);
  // The layout editor shows, and writes back, the head segment's values.
  pm::get_edit_propset(m.property_sets, m.pile_edit, 1);
}

void add_pile_segment(toolkit::Graphics& g, pm::PreModel& m) {
  if (m.property_sets.nseg >= max_pile_segments) {
    toolkit::message_box(g, "Max Number of Segments Reached", "Refer to documentation");
    return;
  }
  toolkit::message_box(g, "Adding New Pile Segment", " ");
  // The new segment starts as a copy of the current last one, appended below it, and then opens in
  // the property editor so its values can be changed at once.
  const pm::PropertyValues last = load_set(m, m.property_sets.nseg);
  ++m.property_sets.nseg;
  store_set(m, last, m.property_sets.nseg);
  sum_pile_segments(m);
  edit_segment_properties(g, m, m.property_sets.nseg);
}

void delete_pile_segment(toolkit::Graphics& g, pm::PreModel& m) {
  // Without a segment the pile would have no length and no section.
  if (m.property_sets.nseg <= 1) {
    toolkit::message_box(g, "The only pile segment", "cannot be deleted");
    return;
  }
  const int s = picked_segment(g, m, "Select Pile Segment to Delete", "or \"Done\" to Cancel", "to delete");
  if (s == 0) return;
  char number[16];
  std::snprintf(number, sizeof number, "Segment #%3d", s);
  static const std::string answers[] = {"Yes", "No "};
  if (toolkit::question_box(g, "Delete", number, "?", answers) != 1) return;
  // Sets s+1..last move up one place in ascending order, so each slot is read before it is
  // overwritten: deleting 2 of 4 copies 3 into 2, then 4 into 3.
  const int last = m.property_sets.nseg;
  for (int k = s + 1; k <= last; ++k) {
    // k is 2 only when segment 1 is deleted, which is when segment 2 becomes the head segment.
    pm::PropertyValues v = load_set(m, k);
    // The new first segment must still reach the ground.
    if (k == 2 && v.length < m.pile.free_length) {
      toolkit::message_box(g, "Warning: second pile segment?", "length has been changed");
      v.length = m.pile.free_length;
    }
    store_set(m, v, k - 1);
  }
  m.property_sets.nseg = last - 1;
  // The count from before the delete is passed, since owners up to base + last must move.
  drop_segment_comments(m.comments, s, last);
  sum_pile_segments(m);
}

void pick_segment_to_edit(toolkit::Graphics& g, pm::PreModel& m) {
  const int s = picked_segment(g, m, "Select Pile Segment to", "edit it\"s properties", "to edit properties");
  if (s > 0) edit_segment_properties(g, m, s);
}

void choose_pile_design_type(toolkit::Graphics& g, pm::PreModel& m) {
  // nlopt 1 is linear, 2 is nonlinear, and any other value is shown as linear with properties.
  const int t = m.control.nlopt;
  const char* current = t == 1 ? "Linear" : t == 2 ? "Nonlinear" : "Linear w/ Props";
  static const std::string options[] = {"  Linear  ", "Non-linear", "Lin w/prop", "  Cancel  "};
  const int answer = toolkit::choice_box(g, "Select Type of Design", "Current Type is", current, options);
  // Choices 1 to 3 become the new nlopt; Cancel (4) or any other answer leaves it unchanged.
  if (answer >= 1 && answer <= 3) m.control.nlopt = answer;
}

void edit_segment_properties(toolkit::Graphics& g, pm::PreModel& m, int segment) {
  // Linear design edits nine plain properties in a form; any other design type goes to the section
  // menu for the segment.
  if (m.control.nlopt == 1)
    linear_segment_properties(g, m, segment);
  else
    pile_section_menu(g, m, segment);
  sum_pile_segments(m);
}

void linear_segment_properties(toolkit::Graphics& g, pm::PreModel& m, int segment) {
  static const std::string labels[] = {"Segment Pile Length XPL", "Elasticity        (E)  ", "Inertia @ 2 axis (I2)  ",
                                       "Inertia @ 3 axis (I3)  ", "Polar Moment      (J)  ", "Area              (A)  ",
                                       "Diam. or Width(3 dir)  ", "Depth (if rect) 2 dir  ", "Round or Square (Ktype)"};
  pm::PileEditCopy& copy = m.pile_edit;
  // The segment is loaded into the shared edit copy, edited there and written back from it, so
  // m.pile_edit holds this segment afterwards.
  pm::get_edit_propset(m.property_sets, copy, segment);
  pm::PropertyValues& p = copy.properties;
  // Ktype is held as a float so all nine values fit one form; it is rounded back to an integer
  // below.
  std::array<float, 9> v{p.length,     p.modulus, p.inertia[0], p.inertia[1],
                         p.torsion,    p.area,    p.width,      p.depth,
                         static_cast<float>(p.ktype)};
  const auto units = detail::unit_labels<9>({Quantity::length, Quantity::stress, Quantity::second_moment,
                                             Quantity::second_moment, Quantity::second_moment, Quantity::area,
                                             Quantity::length, Quantity::length, Quantity::none},
                                            m.control.units_code);
  // The form is shown again until every check passes. v keeps the last entries, so the user
  // corrects them instead of retyping, and all three checks run on each pass so every problem is
  // reported.
  for (int pass = 0; pass < 999999; ++pass) {
    toolkit::value_form(g, "Properties for All Piles", " Ktype (1=round, 2=square)", labels, v, m.control.units_code,
                        units);
    bool again = false;
    // Only the head segment must be at least the free length long: with free length 12, a
    // segment-1 length of 10 is refused.
    if (segment == 1 && v[0] < m.pile.free_length) {
      toolkit::message_box(g, "Pile Segment Length must be", "greater than free length");
      again = true;
    }
    // Rounding accepts entries near 1 or 2, such as 1.4, and refuses 2.6, which rounds to 3.
    const long ktype = std::lround(v[8]);
    if (ktype != 1 && ktype != 2) {
      toolkit::message_box(g, "Ktype MUST be either", "a 1 or a 2 (round or square)");
      again = true;
    }
    // A value that is not a number passes no comparison, so it is refused too.
    if (!std::all_of(v.begin(), v.begin() + 8, [](float x) { return x >= 0.0f; })) {
      toolkit::message_box(g, "Properties MUST be greater", "than or equal to zero");
      again = true;
    }
    if (again) continue;
    // Values reach the edit copy only after every check passes, and are then written back to the
    // segment's property set.
    p.length = v[0];
    p.modulus = v[1];
    p.inertia = {v[2], v[3]};
    p.torsion = v[4];
    p.area = v[5];
    p.width = v[6];
    p.depth = v[7];
    p.ktype = static_cast<std::int32_t>(ktype);
    detail::SilentNotices unheard;
    pm::put_edit_propset(m.property_sets, copy, segment, unheard);
    return;
  }
}

}  // namespace zandor::pre_editors
