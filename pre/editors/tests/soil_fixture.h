#pragma once
// The soil editors' tests: a model with a cap, a pile of segments and soil
// layers given by their elevations, picks at depths of the soil profile or
// of the pile segment sketch, and the prompts' "Done".
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "curve_fixture.h"
#include "zandor/pre_editors/pile_segments.h"
#include "zandor/pre_editors/soil_menu.h"
#include "zandor/pre_editors/soil_profile.h"

namespace zandor::pre_editors::testing {

class SoilScreen : public CurveScreen {
 protected:
  // Cap elevation and thickness, segment lengths (sets 1 up), pile 12 wide.
  void pile(float cap_elevation, float cap_thickness, std::initializer_list<float> segments) {
    pre_model::PreModel& m = model();
    m.pile.cap_elevation = cap_elevation;
    m.cap.t = cap_thickness;
    int k = 0;
    float total = 0.0f;
    for (float length : segments) {
      pre_model::PropertyValues v;
      v.length = length;
      v.width = 12.0f;
      v.ktype = 1;
      Quiet quiet;
      pre_model::put_propset(m.property_sets, v, ++k, quiet);
      total += length;
    }
    m.property_sets.nseg = k;
    m.pile.total_length = total;
    m.current.width = 12.0f;
    m.pile.free_length = cap_elevation - m.control.ground_elevation;
  }
  // Layers by (top, bottom) elevation, every model code 1, water table not
  // shown; the ground and the free length follow layer 1.
  void layers(std::initializer_list<std::pair<float, float>> elevations) {
    pre_model::PreModel& m = model();
    const LayerRows r{m.arrays.pydata};
    int k = 0;
    for (const auto& [top, bottom] : elevations) {
      ++k;
      r.top_elevation(k) = top;
      r.bottom_elevation(k) = bottom;
      r.thickness(k) = top - bottom;
      r.top(k, 11) = r.top(k, 12) = r.top(k, 13) = 1.0f;
      r.top(k, 19) = -1.0e9f;
    }
    m.soil.layers = k;
    if (k > 0) {
      m.control.ground_elevation = r.top_elevation(1);
      m.pile.free_length = m.pile.cap_elevation - m.control.ground_elevation;
    }
  }
  auto rows() { return LayerRows{model().arrays.pydata}; }

  // A click at a depth below the ground on the soil profile as it stands.
  void click_profile_depth(float depth) {
    const ElevationView v = soil_profile_view(g_, model());
    script_.click(elev_x_to_screen(v, 0.0f), elev_y_to_screen(v, depth));
  }
  // The "Done" of the prompt over the plot.
  void prompt_done() {
    const toolkit::ScreenLayout& s = g_.layout;
    const float right = 0.98f * s.work_right, bottom = 0.88f * s.screen_height, top = s.screen_height;
    const float k = std::trunc(4.0f * s.char_width), h = top - bottom;
    script_.click(right - 1.25f * k, top - 0.5f * h);
  }
  // Option k of a choice_box (b: choice_box_b) of n options of `width`.
  void choose(int k, int n, std::size_t width, bool large = false) {
    const std::vector<std::string> options(static_cast<std::size_t>(n), std::string(width, 'x'));
    script_.option(k, options, large);
  }
  // Button k of the layer editor.
  void layer_button(int k) { choose(k, 12, 20); }

  SoilEditing editing() { return {g_, model(), py_}; }
  std::array<int, 2> py_{0, 0};
};

}  // namespace zandor::pre_editors::testing
