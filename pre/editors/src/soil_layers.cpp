/*
 * Edits the soil layers of a pile model through menus, forms and picks on a drawn soil profile.
 * Each layer is held in rows of the model's pydata array, read through LayerRows: a top and a
 * bottom row of numbered columns, with the model codes in columns 11..13 of the top row, plus
 * three user-curve slots. edit_soil_layer is the per-layer menu that leads to model choice,
 * parameter forms, curve editing and elevation editing. Adding, deleting and selecting pick a
 * layer or a boundary on the plot and keep the neighbouring layers contiguous. After elevations
 * change, layer_thicknesses recomputes each thickness as top minus bottom; layer_at_depth and
 * find_soil_boundary stack those thicknesses from depth 0. A change to the first layer's top also
 * moves the pile's free length, the ground elevation and the first property-set segment.
 */
#include "zandor/pre_editors/soil_layers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "domain_box.h"
#include "node_editing.h"
#include "silent_notices.h"
#include "unit_labels.h"
#include "zandor/deck/soil_domains.h"
#include "zandor/deck/structure_domains.h"
#include "zandor/pre_editors/curve_points.h"
#include "zandor/pre_editors/soil_profile.h"
#include "zandor/pre_model/model_defaults.h"
#include "zandor/toolkit/menus.h"
#include "zandor/toolkit/message_boxes.h"
#include "zandor/toolkit/value_form.h"

namespace zandor::pre_editors {

namespace pm = zandor::pre_model;

namespace {

// Layer count in use, clamped to 0 .. the model's layer limit, so loops over layers stay inside
// the table even if the stored count is off.
int layers_of(const pm::PreModel& m) { return std::clamp(m.soil.layers, 0, m.limits.soil_layers); }

// The model's default layer thickness, converted into the units the control block selects.
float default_thickness(const pm::PreModel& m) {
  return pm::default_in_units(pm::model_default::layer_thickness, m.control.units_code);
}

// A model code held as a real; 0 for one that is no number.
int code_of(float v) { return std::isfinite(v) && std::fabs(v) < 1.0e6f ? static_cast<int>(std::lround(v)) : 0; }

using detail::padded;

// Text followed by n right-aligned in `width` columns, e.g. ("of layer #", 2, 3) gives "of layer #
// 3"; output longer than 47 characters is cut.
std::string numbered(const char* text, int width, int n) {
  char out[48];
  std::snprintf(out, sizeof out, "%s%*d", text, width, n);
  return out;
}

// These accessors accept a const or non-const model, so positions_valid can read elevations and
// delete_soil_layer can write them through one name.
template <class Model>
auto& top_elevation(Model& m, int k) { return LayerRows{m.arrays.pydata}.top_elevation(k); }
template <class Model>
auto& bottom_elevation(Model& m, int k) { return LayerRows{m.arrays.pydata}.bottom_elevation(k); }

// Layer `from` (rows and curve slots) copied onto layer `to`.
void copy_layer(pm::PreModel& m, int from, int to) {
  // Columns 1..20 of both rows and the three curve slots (kinds 1..3) are copied, and layer `from`
  // is left as it was, so callers that shift several layers must choose the order.
  const LayerRows r{m.arrays.pydata};
  for (int c = 1; c <= 20; ++c) {
    r.top(to, c) = r.top(from, c);
    r.bottom(to, c) = r.bottom(from, c);
  }
  for (int kind = 1; kind <= 3; ++kind)
    m.user_curves.curves[static_cast<std::size_t>(pm::user_curve_slot(to, kind))] =
        m.user_curves.curves[static_cast<std::size_t>(pm::user_curve_slot(from, kind))];
}

// ---- Model choices and parameter forms ------------------------------------

const std::array<std::string, 7>& lateral_labels() {
  // Index i holds lateral model code i+1; code 7 is the custom curve that edit_soil_layer sends to
  // the curve editor.
  static const std::array<std::string, 7> l = {
      padded("Sand (O`Neill)", 22),         padded("Sand (Reese,Cox,Koop)", 22),  padded("Clay (O`Neill)", 22),
      padded("Clay (soft below H20)", 22),  padded("Clay (stiff below H20)", 22), padded("Clay (stiff above H20)", 22),
      padded("Custom P-Y curve", 22)};
  return l;
}
const std::array<std::string, 5>& axial_labels() {
  // Axial codes 1..5; code 5 selects the custom T-Z curve.
  static const std::array<std::string, 5> l = {padded("Driven Pile (Tolmer)", 21), padded("Drilled Shaft in Sand", 21),
                                               padded("Drilled Shaft in Clay", 21), padded("Drilled in Intm. Geo.", 21),
                                               padded("Custom T-Z Curve", 21)};
  return l;
}
const std::array<std::string, 2>& torsional_labels() {
  // Torsional codes 1..2; code 2 selects the custom curve.
  static const std::array<std::string, 2> l = {padded("Hyperbolic Model", 21), padded("Custom Tau-Theta curv", 21)};
  return l;
}

// The code chosen among the labels; a stored code outside them is first
// taken as 1.
void choose_model(toolkit::Graphics& g, float& stored, std::span<const std::string> labels) {
  int code = code_of(stored);
  // e.g. a stored 9.0 or NaN becomes code 1 and is written back as 1.0 before the box opens, so
  // the "current" label always exists.
  if (code < 1 || code > static_cast<int>(labels.size())) code = 1;
  stored = static_cast<float>(code);
  const int answer =
      toolkit::choice_box_b(g, "Input Soil Type", "Current Type is", labels[static_cast<std::size_t>(code - 1)], labels);
  // An answer outside the list leaves the normalized code in place.
  if (answer >= 1 && answer <= static_cast<int>(labels.size())) stored = static_cast<float>(answer);
}

// Where a form field goes besides the layer columns.
constexpr int pile_slump = -1;
// These negative markers send a field to the pile's slump or unit weight instead of to a layer
// column, and layer columns start at 1.
constexpr int pile_unit_weight = -2;

// One form line: the two label parts, the layer column it edits (or a pile marker) and the
// quantity that chooses its unit label.
struct Field {
  const char* name;
  const char* symbol;
  int column;
  detail::Quantity unit = detail::Quantity::none;
};

// The name at the left and the symbol at the right end of 31 characters.
std::string field_label(const Field& f) {
  // e.g. "Friction Angle" (14 characters) and "(Phi)" (5) are joined by 12 spaces; a pair of 31 or
  // more characters is joined without spaces and handed to padded.
  std::string name = f.name, symbol = f.symbol;
  if (name.size() + symbol.size() >= 31) return padded(name + symbol, 31);
  return name + std::string(31 - name.size() - symbol.size(), ' ') + symbol;
}

using detail::Quantity;
constexpr Field phi{"Friction Angle", "(Phi)", 1, Quantity::angle};
constexpr Field rk{"Soil Modulus K", "(RK)", 2, Quantity::force_per_volume};
constexpr Field gamma{"Total Unit Weight", "(GAMMA)", 3, Quantity::force_per_volume};
constexpr Field cu{"Undrained Shear Strength", "(Cu)", 4, Quantity::stress};
constexpr Field e50{"Princp. Strain @50%", "(E50)", 5};
constexpr Field e100{"Pricip. Strain @failure", "(E100)", 6};
// Uses column 6, the same column as E100, so which of the two that column holds depends on the
// lateral model.
constexpr Field cavg{"Average undrained Strgth", "(Cavg)", 6, Quantity::stress};
constexpr Field shear_g{"Shear Modulus", "(G)", 7, Quantity::stress};
constexpr Field tau_f{"Vertical Failure Stress", "(TauF)", 9, Quantity::stress};

// Lateral model 1, model 2 and any code not listed take Phi, RK and Gamma.
std::vector<Field> lateral_fields(int model) {
  switch (model) {
    case 3: return {cu, e50, e100};
    case 4: return {gamma, cu, e50};
    case 5: return {rk, gamma, cu, e50, cavg};
    case 6: return {gamma, cu, e50, cavg};
    default: return {phi, rk, gamma};
  }
}

// Axial model 4 edits columns 14..18 and 20 plus two pile values; model 1, model 5 and other codes
// edit G, Nu (column 8) and TauF.
std::vector<Field> axial_fields(int model) {
  switch (model) {
    case 2: return {{"Total Unit Weight", "(Gamma)", 3, Quantity::force_per_volume}};
    case 3: return {cu};
    case 4:
      return {{"Unconfined Comp. Strength", "(Qu)", 15, Quantity::stress},
              {"IGM Core Recovery %", "(CoreR)", 16, Quantity::percent},
              {"IGM Mass Modulus", "(Em)", 17, Quantity::stress},
              {"IGM mass/intact mat.", "(Em/Ei)", 18},
              {"Surface Type (1=rough,2=smooth)", "", 14},
              {"Split Tension Strength", "(Qt)", 20, Quantity::stress},
              {"Slump of Pile Concrete", "(Slump)", pile_slump, Quantity::length},
              {"Unit Weight of pile concrete", "", pile_unit_weight, Quantity::force_per_volume}};
    default: return {shear_g, {"Poissons Ratio", "(Nu)", 8}, tau_f};
  }
}

// The fields over one row of the layer, as typed; the form is shown again
// while a value lies outside the domain the run gives it.
void parameter_form(toolkit::Graphics& g, pm::PreModel& m, int k, LayerEnd end, const char* title,
                    const std::vector<Field>& fields) {
  const LayerRows r{m.arrays.pydata};
  // Gives a reference to where a field is stored, so one lambda serves both reading the start
  // values and writing the results.
  const auto place = [&](const Field& f) -> float& {
    if (f.column == pile_slump) return m.pile.slump;
    if (f.column == pile_unit_weight) return m.pile.unit_weight;
    return end == LayerEnd::top ? r.top(k, f.column) : r.bottom(k, f.column);
  };
  std::vector<std::string> labels, units;
  std::vector<float> values;
  for (const Field& f : fields) {
    labels.push_back(field_label(f));
    units.push_back(detail::unit_label(f.unit, m.control.units_code));
    values.push_back(place(f));
  }
  // The model codes always come from the top row, whichever end is edited, because the domain
  // checks depend on them.
  const deck::LayerModels models{code_of(r.top(k, 11)), code_of(r.top(k, 12)), code_of(r.top(k, 13))};
  // The values as first shown; each round compares against these, not against the previous round.
  const std::vector<float> shown = values;
  for (;;) {
    // value_form edits `values` in place, so after a refusal the form reopens with what was typed.
    toolkit::value_form(g, title, end == LayerEnd::top ? "Top of Layer" : "Bottom of Layer", labels, values,
                        m.control.units_code, units);
    std::optional<Message> stop;
    // The row's Cu as the form now holds it.
    float cu = end == LayerEnd::top ? r.top(k, 4) : r.bottom(k, 4);
    for (std::size_t i = 0; i < fields.size(); ++i)
      if (fields[i].column == 4) cu = values[i];
    // A value typed outside its domain is refused; one left as the form
    // showed it (a new layer's 0 not yet given) is Save's to name.
    for (std::size_t i = 0; i < fields.size() && !stop; ++i) {
      if (values[i] == shown[i]) continue;
      // The model keeps qt in its 20th place; the file's is the 19th.
      const int column = fields[i].column == 20 ? 19 : fields[i].column;
      // The loop stops at the first refused value, so one message is told per round; slump and
      // unit weight are each checked with 0.0 in the other place.
      if (column > 0) stop = deck::soil_value_stop(k, column, values[i], models, end == LayerEnd::bottom, cu, m.control.units_code);
      else if (column == pile_slump) stop = deck::shaft_concrete_stop(values[i], 0.0);
      else if (column == pile_unit_weight) stop = deck::shaft_concrete_stop(0.0, values[i]);
    }
    // Nothing is stored until every changed value passes, so the layer is never left half edited
    // by this form.
    if (!stop) break;
    detail::tell_domain(g, *stop);
  }
  // Every field is written back, changed or not; slump and unit weight go to the pile, whichever
  // layer is being edited.
  for (std::size_t i = 0; i < fields.size(); ++i) place(fields[i]) = values[i];
}

// The code of a form's model; one outside 1 .. 6 is first set to 1.
int form_model(float& stored) {
  // e.g. a stored 7.0, the custom lateral curve code, is reset to 1.0 here, so curve codes must be
  // routed elsewhere before a form is opened.
  int code = code_of(stored);
  if (code < 1 || code > 6) {
    code = 1;
    stored = 1.0f;
  }
  return code;
}

// ---- User curves ------------------------------------------------------------

enum Kind { lateral = 0, axial = 1, torsional = 2 };

// Edits one end of layer k's user curve of the given kind and repeats until the deck check accepts
// the points.
void edit_layer_curve(toolkit::Graphics& g, pm::PreModel& m, int k, Kind kind, LayerEnd end) {
  static const char* const titles[3][2] = {{"P-Y Curve at top", "P-Y Curve at bottom"},
                                           {"T-Z Curve at top", "T-Z Curve at bottom"},
                                           {"Tau-Theta Curve at ", "Tau-Theta Curve at "}};
  static const char* const names[3] = {"P-Y", "T-Z", "Tau-Theta"};
  static const char* const x_labels[3] = {"Y", "Z", "Theta"};
  static const char* const y_labels[3] = {"P", "T", "Tau"};
  // The engine reads a p-y curve as a force per length of pile against a
  // deflection, a t-z curve as a shaft shear stress against a displacement
  // and a tau-theta curve as a shear stress against a twist in radians.
  using detail::Quantity;
  static const Quantity x_units[3] = {Quantity::length, Quantity::length, Quantity::rotation};
  static const Quantity y_units[3] = {Quantity::line_load, Quantity::stress, Quantity::stress};
  const UnitsOption units = m.control.units_code;
  const bool top = end == LayerEnd::top;
  // e.g. the top lateral curve asks " How many points for top P-Y curve ?".
  const std::string question =
      std::string(" How many points for ") + (top ? "top " : "bottom ") + names[kind] + " curve ?";
  // Kinds are 0-based here but slots are 1-based, so slot kind+1 matches copy_layer's kinds 1..3.
  pm::UserCurve& c = m.user_curves.curves[static_cast<std::size_t>(pm::user_curve_slot(k, kind + 1))];
  const std::string second = numbered("of layer #", 2, k);
  const CurveText text{titles[kind][top ? 0 : 1],           second,
                       x_labels[kind],                      y_labels[kind],
                       detail::unit_label(x_units[kind], units), detail::unit_label(y_units[kind], units)};
  std::array<float, 10>& x = top ? c.x_top : c.x_bottom;
  std::array<float, 10>& y = top ? c.y_top : c.y_bottom;
  for (;;) {
    // Snapshot taken so that a refused curve can be dropped.
    const std::array<float, 10> before_x = x, before_y = y;
    edit_soil_curve(g, m, x, y, text, question);
    // The deck check takes doubles, so the points are widened into copies.
    std::array<double, 10> dx{}, dy{};
    std::copy(x.begin(), x.end(), dx.begin());
    std::copy(y.begin(), y.end(), dy.begin());
    const auto stop = deck::soil_curve_stop(k, kind, !top, dx, dy, units);
    if (!stop) return;
    detail::tell_domain(g, *stop);
    // A refused curve is undone to the points from before this round, and the dialog reopens on
    // them.
    x = before_x;
    y = before_y;
  }
}

// A new layer's first entry of a kind also fills the other end.
struct NotYetEntered {
  // One flag per Kind, set only for a new layer; each one is cleared by the first entry of its
  // kind.
  std::array<bool, 3> kind{};

  void entered(pm::PreModel& m, int k, Kind which, LayerEnd end, bool curve) {
    // Once a kind has been entered, later entries of either end no longer touch the other end.
    if (!kind[which]) return;
    kind[which] = false;
    const LayerRows r{m.arrays.pydata};
    const bool from_top = end == LayerEnd::top;
    // For a curve, the whole edited end is copied onto the other end.
    if (curve) {
      pm::UserCurve& c = m.user_curves.curves[static_cast<std::size_t>(pm::user_curve_slot(k, which + 1))];
      if (from_top) {
        c.x_bottom = c.x_top;
        c.y_bottom = c.y_top;
      } else {
        c.x_top = c.x_bottom;
        c.y_top = c.y_bottom;
      }
      return;
    }
    // Lateral columns 1..6, axial 7..9 and torsional 7 and 9 are copied from the edited row onto
    // the other row; e.g. a new layer's first Top Lateral Props save also fills bottom columns
    // 1..6.
    static const std::vector<int> columns[3] = {{1, 2, 3, 4, 5, 6}, {7, 8, 9}, {7, 9}};
    for (int col : columns[which]) {
      if (from_top)
        r.bottom(k, col) = r.top(k, col);
      else
        r.top(k, col) = r.bottom(k, col);
    }
  }
};

// ---- Elevations ---------------------------------------------------------------

bool positions_valid(const pm::PreModel& m, int k, float top, float bottom) {
  // count(e) is the number of layer tops above e, plus one when e lies below the last layer's
  // bottom.
  const int n = layers_of(m);
  const auto count = [&](float e) {
    int c = 0;
    for (int j = 1; j <= n; ++j) c += top_elevation(m, j) > e;
    if (n > 0 && e < bottom_elevation(m, n)) ++c;
    return c;
  };
  // Both ends must count within one of k; e.g. with tops 0, -10, -20 and a last bottom of -30, k =
  // 2 accepts top -5 (count 1) and bottom -15 (count 2), but refuses top 5 (count 0).
  return std::abs(count(top) - k) <= 1 && std::abs(count(bottom) - k) <= 1;
}

// Labels for v[0] and v[1], in that order.
const std::string elevation_labels[] = {padded("Layer Top Elevation", 23), padded("Layer Bottom Elevation", 23)};

// The elevation form until the bottom lies below the top and, with
// `position_of` above 0, the layer stays between its neighbours.
std::array<float, 2> elevation_form(toolkit::Graphics& g, const pm::PreModel& m, const char* title,
                                    std::array<float, 2> v, int position_of) {
  const auto units =
      detail::unit_labels<2>({detail::Quantity::length, detail::Quantity::length}, m.control.units_code);
  for (;;) {
    toolkit::value_form(g, title, "Input Top & Bottom Elevations", elevation_labels, v, m.control.units_code, units);
    // With position_of at 0, as for the first layer of an empty model, only the order of the two
    // ends is checked; there is no way out but valid values.
    if (v[1] < v[0] && (position_of <= 0 || positions_valid(m, position_of, v[0], v[1]))) return v;
    toolkit::message_box(g, "Invalid Elevations", "Re-enter values");
  }
}

// Sum of the thicknesses of layers 1 .. through; 0 when through is below 1.
float sum_thicknesses(const pm::PreModel& m, int through) {
  const LayerRows r{m.arrays.pydata};
  float d = 0.0f;
  for (int j = 1; j <= through; ++j) d += r.thickness(j);
  return d;
}

// The layer under a prompted pick; 0 for "Done" or none (told with `none`).
int picked_layer(toolkit::Graphics& g, pm::PreModel& m, std::string_view second, std::string_view none) {
  // The profile is drawn first so that its view can map the picked height back to a depth.
  const SoilProfileDrawing d = plot_soil_profile(g, m);
  const toolkit::PlotPick pick = toolkit::prompt_and_pick(g, "Select Soil Layer", second, 1);
  // done == 1 is the Done choice.
  if (pick.done == 1) return 0;
  const int k = layer_at_depth(m, elev_to_world(d.view, pick.pick.y[0]));
  // A pick outside every layer returns 0, the same as Done, after showing `none`.
  if (k == 0) toolkit::message_box(g, "Click in layer", none);
  return k;
}

}  // namespace

void edit_soil_curve(toolkit::Graphics& g, const pm::PreModel& m, std::array<float, 10>& x, std::array<float, 10>& y,
                     const CurveText& text, std::string_view question) {
  // The dialog edits copies; the curve keeps all 10 points whatever count
  // comes back, and is left as it was after Cancel.
  std::array<float, 10> wx = x, wy = y;
  int count = 10;
  curve_points_dialog(g, 0, count, wx, wy, text, question, nullptr, m.control.units_code);
  x = wx;
  y = wy;
}

void layer_thicknesses(pm::PreModel& m) {
  const LayerRows r{m.arrays.pydata};
  // e.g. top -2 and bottom -12 give a thickness of 10; only layers within the count are touched.
  for (int k = 1; k <= layers_of(m); ++k) r.thickness(k) = r.top_elevation(k) - r.bottom_elevation(k);
}

int layer_at_depth(const pm::PreModel& m, float depth) {
  const LayerRows r{m.arrays.pydata};
  // Depth starts at 0 at the first layer's top and is built by stacking thicknesses, so elevations
  // are not read; e.g. thicknesses 5 and 10 put depth 5 in layer 2, while depth 15 or any negative
  // depth gives 0.
  float top = 0.0f;
  for (int k = 1; k <= layers_of(m); ++k) {
    const float bottom = top + r.thickness(k);
    if (top <= depth && depth < bottom) return k;
    top = bottom;
  }
  return 0;
}

// Gives the boundary nearest a depth as the number of layers above it (0 is the top of layer 1, n
// the bottom of the last), or -1 for no layers or no boundary near enough.
int find_soil_boundary(const pm::PreModel& m, float d) {
  const int n = layers_of(m);
  if (n == 0) return -1;
  const LayerRows r{m.arrays.pydata};
  float s = 0.0f;
  for (int k = 1; k <= n; ++k) {
    // v is a quarter of the layer: a depth in its top quarter gives the boundary above, one in its
    // bottom quarter the boundary below, and one in the middle half neither; e.g. with thicknesses
    // 8 and 4, depth 1 gives 0, 7 gives 1, 11.5 gives 2 and 4 gives -1.
    const float t = r.thickness(k), e = s + t, v = 0.25f * t;
    if (s <= d && d < s + v) return k - 1;
    if (e - v < d && d <= e) return k;
    s = e;
  }
  // Picks just outside the profile still count: e.g. depth -3 above a first layer 8 thick gives 0,
  // and a depth below the last layer within half its thickness gives n.
  if (d < 0.0f && -d < 0.5f * r.thickness(1)) return 0;
  if (d > s && d - s < 0.5f * r.thickness(n)) return n;
  return -1;
}

void apply_first_segment_rule(toolkit::Graphics& g, pm::PreModel& m, float top) {
  // Set 1 is loaded apart: the working values keep what the soil menu drew.
  pm::PropertyValues set1;
  pm::get_propset(m.property_sets, set1, 1);
  // Nothing changes unless the first segment ends above `top`, i.e. the cap elevation minus its
  // length is still higher than `top`.
  if (!(top < m.pile.cap_elevation - set1.length)) return;
  toolkit::message_box(g, "Warning: first pile segment", "length has been changed");
  // e.g. cap 10, set-1 length 5 and top 2: the length becomes 8, the total length grows by 3 and
  // the free length becomes 8.
  const float length = m.pile.cap_elevation - top;
  m.pile.total_length += length - set1.length;
  set1.length = length;
  m.pile.free_length = length;
  // Any notices from storing set 1 are discarded.
  detail::SilentNotices unheard;
  pm::put_propset(m.property_sets, set1, 1, unheard);
}

void select_soil_layer(toolkit::Graphics& g, pm::PreModel& m, LayerPickMode mode) {
  const bool edit = mode == LayerPickMode::edit;
  // Both modes use the same pick; in water-table mode a miss is reported with "To Choose".
  const int k = picked_layer(g, m, edit ? "To Edit" : "To Plot/Unplot Water Table", "To Choose");
  if (k == 0) return;
  if (edit) {
    edit_soil_layer(g, m, k, false);
    return;
  }
  // The bottom row's column 19 flips between 0 and 1; any other value is left as it is.
  float& flag = LayerRows{m.arrays.pydata}.bottom(k, 19);
  if (flag == 0.0f)
    flag = 1.0f;
  else if (flag == 1.0f)
    flag = 0.0f;
}

void edit_soil_layer(toolkit::Graphics& g, pm::PreModel& m, int k, bool new_layer) {
  // Choices 1..12 follow this order; 12 (Done) falls through to the default case.
  static const std::array<std::string, 12> options = {
      padded("Layer Elevations", 20),     padded("Lateral Soil Model", 20), padded("Top Lateral Props", 20),
      padded("Bottom Lateral Props", 20), padded("Axial Soil Model", 20),   padded("Top Axial Props", 20),
      padded("Bottom Axial Props", 20),   padded("Torsional Soil Model", 20), padded("Top Tor. Props", 20),
      padded("Bottom Tor. Props", 20),    padded("Water Table Elevat.", 20), padded("Done", 20)};
  const LayerRows r{m.arrays.pydata};
  NotYetEntered marks;
  // Only a new layer copies the first entry of each kind onto the other end.
  if (new_layer) marks.kind = {true, true, true};
  const auto props = [&](Kind kind, LayerEnd end) {
    // The kind chooses the model column: 11 lateral, 12 axial, 13 torsional.
    const int code = code_of(r.top(k, 11 + kind));
    // The custom-curve codes are 7 lateral, 5 axial and 2 torsional, each the last label of its
    // list.
    const bool curve = (kind == lateral && code == 7) || (kind == axial && code == 5) || (kind == torsional && code == 2);
    if (curve) {
      edit_layer_curve(g, m, k, kind, end);
    } else if (kind == axial && code == 4 && end == LayerEnd::bottom) {
      edit_axial_properties(g, m, k, end);  // refused: nothing entered
      return;
    } else if (kind == lateral) {
      edit_lateral_properties(g, m, k, end);
    } else if (kind == axial) {
      edit_axial_properties(g, m, k, end);
    } else {
      edit_torsional_properties(g, m, k, end);
    }
    // Reached only after a form or curve ran; the axial model-4 bottom case returned above, so its
    // mark stays set.
    marks.entered(m, k, kind, end, curve);
  };
  // Left through Done or any answer above 11; leaving through the pass bound skips the thickness
  // default below.
  for (int pass = 0; pass < 999999; ++pass) {
    const int b = toolkit::choice_box(g, "Select To edit", "Or Done", numbered("Layer Chosen:", 2, k), options);
    switch (b) {
      case 1:
        edit_layer_elevations(g, m, k);
        break;
      case 2:
        choose_model(g, r.top(k, 11), lateral_labels());
        break;
      case 3:
        props(lateral, LayerEnd::top);
        break;
      case 4:
        props(lateral, LayerEnd::bottom);
        break;
      case 5:
        choose_model(g, r.top(k, 12), axial_labels());
        break;
      case 6:
        props(axial, LayerEnd::top);
        break;
      case 7:
        props(axial, LayerEnd::bottom);
        break;
      case 8:
        choose_model(g, r.top(k, 13), torsional_labels());
        break;
      case 9:
        props(torsional, LayerEnd::top);
        break;
      case 10:
        props(torsional, LayerEnd::bottom);
        break;
      case 11: {
        static const std::string label[] = {"Elev. water table="};
        const std::string unit = detail::unit_label(detail::Quantity::length, m.control.units_code);
        // Edits column 19 of the top row in place, as a one-value span.
        toolkit::value_form(g, "Enter Water Table Height", "Below layers is default", label,
                            std::span<float>(&r.top(k, 19), 1), m.control.units_code,
                            std::span<const std::string>(&unit, 1));
        break;
      }
      default:
        // A layer of no thickness gets 100.0, its bottom elevation with it,
        // so that the next recount keeps it.
        if (!(r.thickness(k) > 0.0f)) {
          r.thickness(k) = default_thickness(m);
          r.bottom_elevation(k) = r.top_elevation(k) - r.thickness(k);
        }
        return;
    }
  }
}

void edit_lateral_properties(toolkit::Graphics& g, pm::PreModel& m, int k, LayerEnd end) {
  // A lateral code outside 1..6 is reset to 1 before the fields are chosen.
  const int model = form_model(LayerRows{m.arrays.pydata}.top(k, 11));
  parameter_form(g, m, k, end, "Edit Lateral Properties", lateral_fields(model));
}

void edit_axial_properties(toolkit::Graphics& g, pm::PreModel& m, int k, LayerEnd end) {
  const int model = form_model(LayerRows{m.arrays.pydata}.top(k, 12));
  // Checked before any form opens: axial model 4 keeps its properties at the top only.
  if (model == 4 && end == LayerEnd::bottom) {
    toolkit::message_box(g, "Axial Rock ONLY has properties at", "top (use uniformly in the layer");
    return;
  }
  parameter_form(g, m, k, end, "Edit Axial Properties", axial_fields(model));
}

void edit_torsional_properties(toolkit::Graphics& g, pm::PreModel& m, int k, LayerEnd end) {
  // Edits columns 7 and 9 of the chosen row; the torsional code is not read.
  parameter_form(g, m, k, end, "Edit Torsional Properties", {shear_g, tau_f});
}

void edit_layer_elevations(toolkit::Graphics& g, pm::PreModel& m, int k) {
  const LayerRows r{m.arrays.pydata};
  std::array<float, 2> v{r.top_elevation(k), r.bottom_elevation(k)};
  // Both elevations at 0 mark a layer that was never placed, so its top is proposed under the free
  // length and the layers above it.
  if (v[0] == 0.0f && v[1] == 0.0f) {
    // e.g. cap 10, free length 4 and 6 of layers above give top 0; a thickness of 5 gives bottom
    // -5.
    v[0] = m.pile.cap_elevation - m.pile.free_length - sum_thicknesses(m, k - 1);
    v[1] = v[0] - r.thickness(k);
  }
  v = elevation_form(g, m, "Soil Layer Elevations", v, k);
  // The neighbours follow the new ends so that no gap or overlap opens: layer 1's top moves the
  // free length, and any other layer's top becomes the bottom of the layer above.
  if (k == 1) {
    apply_first_segment_rule(g, m, v[0]);
    // Set even when the first-segment rule made no change.
    m.pile.free_length = m.pile.cap_elevation - v[0];
  } else {
    r.bottom_elevation(k - 1) = v[0];
  }
  if (k < layers_of(m)) r.top_elevation(k + 1) = v[1];
  r.top_elevation(k) = v[0];
  r.bottom_elevation(k) = v[1];
  // All thicknesses are recomputed, since up to three layers changed.
  layer_thicknesses(m);
  if (k == 1) m.control.ground_elevation = v[0];
}

void add_soil_layer(toolkit::Graphics& g, pm::PreModel& m) {
  const LayerRows r{m.arrays.pydata};
  const int n_layers = layers_of(m);
  // Empty model: layer 1 gets model code 1 for all three kinds and -1.0e9 in top column 19 before
  // its elevations are asked.
  if (n_layers == 0) {
    toolkit::message_box(g, "Adding New Soil Layer", " ");
    r.top(1, 11) = r.top(1, 12) = r.top(1, 13) = 1.0f;
    r.top(1, 19) = -1.0e9f;
    const float ground = m.control.ground_elevation;
    const std::array<float, 2> v =
        elevation_form(g, m, "New Soil Layer Elevations", {ground, ground - default_thickness(m)}, 0);
    // The free length runs from the cap down to the new top.
    m.pile.free_length = m.pile.cap_elevation - v[0];
    r.top_elevation(1) = v[0];
    r.bottom_elevation(1) = v[1];
    m.soil.layers = 1;
    layer_thicknesses(m);
    plot_soil_profile(g, m);
    edit_soil_layer(g, m, 1, true);
    apply_first_segment_rule(g, m, v[0]);
    m.control.ground_elevation = v[0];
    return;
  }
  if (n_layers >= m.limits.soil_layers) {
    toolkit::message_box(g, "Max Number of Layers Reached", "Refer to documentation");
    return;
  }
  int b = -1;
  // Picks repeat until one lands near a boundary; Done leaves without adding a layer.
  for (int pass = 0; pass < 999999 && b < 0; ++pass) {
    const SoilProfileDrawing d = plot_soil_profile(g, m);
    const toolkit::PlotPick pick = toolkit::prompt_and_pick(g, "Select Soil Boundary", "To Place New Layer", 1);
    if (pick.done == 1) return;
    b = find_soil_boundary(m, elev_to_world(d.view, pick.pick.y[0]));
    if (b < 0) toolkit::message_box(g, "No Soil", "Boundary Selected");
  }
  if (b < 0) return;
  // The new layer takes index b+1, just below the chosen boundary.
  const int n = b + 1;
  // The proposed top is the ground for the surface boundary and otherwise the bottom of layer b;
  // the default thickness sets the proposed bottom.
  const float proposed = b == 0 ? m.control.ground_elevation : r.bottom_elevation(b);
  const std::array<float, 2> v =
      elevation_form(g, m, "New Soil Layer Elevations", {proposed, proposed - default_thickness(m)}, n);
  const float t = v[0] - v[1];
  if (b < n_layers) {
    // The layers stay contiguous whatever top was typed: the layer above
    // ends at the new top, and the layers below move down so that the next
    // one starts at the new bottom (by t when the proposed top was kept).
    const float shift = r.top_elevation(n) - v[1];
    // Copied from the last layer upward, so no layer is overwritten before it moves; layer n keeps
    // its old rows, so the new layer starts as a copy of the layer it was placed above.
    for (int j = n_layers; j >= n; --j) copy_layer(m, j, j + 1);
    if (b > 0) r.bottom_elevation(b) = v[0];
    r.top_elevation(n) = v[0];
    r.bottom_elevation(n) = v[1];
    for (int j = n + 1; j <= n_layers + 1; ++j) {
      r.top_elevation(j) -= shift;
      r.bottom_elevation(j) -= shift;
    }
  } else {
    // Appended under the last layer, whatever top was typed.
    copy_layer(m, n_layers, n);
    r.top_elevation(n) = r.bottom_elevation(n_layers);
    r.bottom_elevation(n) = r.top_elevation(n) - t;
  }
  m.soil.layers = n_layers + 1;
  // Only a layer placed at the surface moves the free length.
  if (b == 0) m.pile.free_length = m.pile.cap_elevation - v[0];
  layer_thicknesses(m);
  plot_soil_profile(g, m);
  // Edited as new, so the first entry of each kind also fills the other end.
  edit_soil_layer(g, m, n, true);
  // n is 1 only when b is 0; then the pile's first segment and the ground elevation follow the new
  // top.
  if (n == 1) {
    apply_first_segment_rule(g, m, v[0]);
    m.control.ground_elevation = v[0];
  }
}

void delete_soil_layer(toolkit::Graphics& g, pm::PreModel& m) {
  const int k = picked_layer(g, m, "To Remove", "To Remove");
  if (k == 0) return;
  static const std::string answers[] = {"Yes", "No "};
  // Only answer 1, "Yes", deletes.
  if (toolkit::question_box(g, "Delete", numbered("Layer #", 3, k), " ", answers) != 1) return;
  const int n = layers_of(m);
  // Copied upward from k+1, so each source is read before it is overwritten; the old last layer's
  // rows remain past the new count.
  for (int j = k + 1; j <= n; ++j) copy_layer(m, j, j - 1);
  // The layer that follows grows upward to close the gap.
  if (k < n) top_elevation(m, k) = k == 1 ? m.control.ground_elevation : bottom_elevation(m, k - 1);
  // picked_layer returned a layer within 1..n, so the count drops by exactly one before the
  // thicknesses are recomputed.
  m.soil.layers = n - 1;
  layer_thicknesses(m);
}

}  // namespace zandor::pre_editors
