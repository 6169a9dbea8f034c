#pragma once
// What the soil profile files share inside the library.
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "zandor/common/fortran_format.h"
#include "zandor/common/ties.h"
#include "zandor/common/diagnostics.h"
#include "zandor/soil/soil_layers.h"

namespace zandor::soil::detail {

// Whether a lateral model's curves take the soil's unit weight (the g z of
// the published formulas): a buoyant weight not above zero stops those.
inline bool lateral_model_uses_unit_weight(LateralSoilModel m) {
  return m != LateralSoilModel::clay_oneill && m != LateralSoilModel::user_curve && m != LateralSoilModel::none;
}

// The lines of a fatal message from one layout, through the run's stop path.
[[noreturn]] inline void stop(DiagnosticSink& sink, std::string_view layout, std::initializer_list<FieldArg> values = {}) {
  sink.stop(message_lines(layout, values));
}

// How far below a layer's bottom a depth may lie and still count as on it: a
// node meant to sit on an interface has a depth summed from element lengths,
// which rounds either way of the interface's own sum of thicknesses (in
// millimetres 240 in of 24 in elements comes out past 6096). A billionth of
// the pile length is far above that rounding and far below any real layer.
inline double interface_tolerance(double pile_length) { return common::length_tolerance(pile_length); }

// The layer holding depth d (below the ground) by accumulated thicknesses, a
// depth on an interface (within `tolerance`) in the upper layer.
struct LayerAt {
  int index = 0;
  double top_depth = 0.0;
};
inline std::optional<LayerAt> layer_at_depth(const SoilLayerTable& table, double d, double tolerance) {
  double a = 0.0;
  for (std::size_t i = 0; i < table.layers.size(); ++i) {
    const double h = table.layers[i].thickness;
    if (a + h >= d - tolerance) return LayerAt{static_cast<int>(i), a};
    a += h;
  }
  return std::nullopt;
}

inline double profile_depth(const SoilLayerTable& table) {
  double a = 0.0;
  for (const auto& l : table.layers) a += l.thickness;
  return a;
}

}  // namespace zandor::soil::detail
