#pragma once
// What the soil profile files share inside the library.
#include <initializer_list>
#include <optional>
#include <string_view>

#include "zandor/common/fortran_format.h"
#include "zandor/common/diagnostics.h"
#include "zandor/soil/soil_layers.h"

namespace zandor::soil::detail {

// The lines of a fatal message from one layout, through the run's stop path.
[[noreturn]] inline void stop(DiagnosticSink& sink, std::string_view layout, std::initializer_list<FieldArg> values = {}) {
  sink.stop(format_lines(layout, values));
}

// The layer holding depth d (below the ground) by accumulated thicknesses, a
// depth on an interface in the upper layer.
struct LayerAt {
  int index = 0;
  double top_depth = 0.0;
};
inline std::optional<LayerAt> layer_at_depth(const SoilLayerTable& table, double d) {
  double a = 0.0;
  for (std::size_t i = 0; i < table.layers.size(); ++i) {
    const double h = table.layers[i].thickness;
    if (a + h >= d) return LayerAt{static_cast<int>(i), a};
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
