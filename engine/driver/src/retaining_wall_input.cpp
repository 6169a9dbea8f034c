#include "zandor/driver/retaining_wall_input.h"

#include <array>
#include <span>
#include <string>
#include <vector>

#include "zandor/common/fortran_format.h"
#include "zandor/common/input_reader.h"
#include "zandor/common/run_stop.h"

namespace zandor::driver {

namespace {

using model::EarthPressureOption;
using model::max_wall_layers;
using model::max_wall_sublayers;
using model::RetainingWall;
using model::SurchargeKind;
using model::UnitsOption;

// Units option 3 input (kips and feet) to kips and inches.
constexpr double feet_to_inches = 12.0;
constexpr double pcf_to_kci = 1728000.0;   // lb/ft^3 -> kip/in^3
constexpr double psf_to_ksi = 144000.0;    // lb/ft^2 -> kip/in^2
constexpr double plf_to_kpi = 12000.0;     // lb/ft   -> kip/in

std::vector<std::string> lines_of(std::string_view layout, std::initializer_list<FieldArg> values) {
  return format_lines(layout, values);
}

[[noreturn]] void stop_with(EngineIo& io, const std::vector<std::string>& lines) {
  fatal_stop(io, std::span<const std::string>(lines));
}

EarthPressureOption checked_pressure_option(EngineIo& io, int code) {
  if (code == 1 || code == 2) return static_cast<EarthPressureOption>(code);
  stop_with(io, lines_of("(/,' *** ERROR - SOIL PRESSURE CONTROL (O=) OF THE RETAINING WALL',"
                         "' MUST BE 1 OR 2',/,' VALUE GIVEN =',I6)",
                         {code}));
}

SurchargeKind checked_surcharge(EngineIo& io, int code) {
  if (code >= 0 && code <= 3) return static_cast<SurchargeKind>(code);
  stop_with(io, lines_of("(/,' *** ERROR - SURCHARGE CONTROL (S=) OF THE RETAINING WALL',"
                         "' MUST BE 0 TO 3',/,' VALUE GIVEN =',I6)",
                         {code}));
}

}  // namespace

RetainingWall read_retaining_wall(FreeFormatReader& reader, EngineIo& io, UnitsOption units,
                                  int nload) {
  const bool mixed = units == UnitsOption::english_mixed;
  RetainingWall wall;

  reader.read_card();
  std::array<int, 1> option{1}, surcharge{0}, layer_count{1};
  reader.read_ints('O', option);
  reader.read_ints('S', surcharge);
  reader.read_ints('L', layer_count);
  wall.option = checked_pressure_option(io, option[0]);
  wall.surcharge = checked_surcharge(io, surcharge[0]);
  if (layer_count[0] < 1 || layer_count[0] > max_wall_layers) {
    stop_with(io, lines_of("(/,' *** ERROR - NUMBER OF SOIL LAYERS BEHIND RETAINING WALL',"
                           "' MUST BE 1 TO',I3,/,' NUMBER GIVEN =',I6)",
                           {max_wall_layers, layer_count[0]}));
  }

  reader.read_card();
  std::array<double, 1> a{0.0}, s{0.0}, h{0.0}, g{0.0};
  std::array<double, 3> q{0.0, 0.0, 0.0};
  reader.read_reals('A', a);
  reader.read_reals('S', s);
  reader.read_reals('H', h);
  reader.read_reals('G', g);
  reader.read_reals('Q', q);
  wall.wall_angle = a[0];
  wall.slope_angle = s[0];
  wall.water_height = h[0];
  wall.water_weight = g[0];
  wall.q = q[0];
  wall.x = q[1];
  wall.w = q[2];
  if (mixed) {
    wall.water_height *= feet_to_inches;
    wall.water_weight /= pcf_to_kci;
    switch (wall.surcharge) {
      case SurchargeKind::none:
        break;
      case SurchargeKind::uniform:
        wall.q /= psf_to_ksi;
        break;
      case SurchargeKind::line_load:
        wall.q /= plf_to_kpi;
        wall.x *= feet_to_inches;
        break;
      case SurchargeKind::strip:
        wall.q /= psf_to_ksi;
        wall.x *= feet_to_inches;
        wall.w *= feet_to_inches;
        break;
    }
  }

  wall.layers.resize(static_cast<std::size_t>(layer_count[0]));
  std::array<int, 1> sublayers{1};
  double elevation = 0.0;
  for (auto& layer : wall.layers) {
    reader.read_card();
    std::array<double, 1> t{0.0};
    std::array<double, 3> p{0.0, 0.0, 0.0};
    std::array<double, 2> weights{0.0, 0.0};
    reader.read_reals('T', t);
    reader.read_ints('S', sublayers);  // absent: the previous layer's count stands
    // A layer without sublayers would give a zero step along the wall.
    if (sublayers[0] <= 0) sublayers[0] = 1;
    reader.read_reals('P', p);
    reader.read_reals('G', weights);
    if (mixed) {
      t[0] *= feet_to_inches;
      p[0] /= psf_to_ksi;
      weights[0] /= pcf_to_kci;
      weights[1] /= pcf_to_kci;
    }
    const int k = static_cast<int>(&layer - wall.layers.data()) + 1;
    // Checked before any wall point is generated: a layer of no height gives
    // zero-length wall members, and an absurd subdivision would exhaust memory
    // before the node storage is checked.
    if (!(t[0] > 0.0)) {
      stop_with(io, lines_of("(/,' *** ERROR - THICKNESS OF SOIL LAYER',I3,' BEHIND RETAINING WALL',"
                             "' MUST BE GREATER THAN 0.0',/,' THICKNESS GIVEN =',G12.4)",
                             {k, t[0]}));
    }
    if (sublayers[0] > max_wall_sublayers) {
      stop_with(io, lines_of("(/,' *** ERROR - NUMBER OF SUBLAYERS (S=) OF SOIL LAYER',I3,"
                             "' BEHIND RETAINING WALL',/,' MUST BE 1 TO',I5,/,' NUMBER GIVEN =',I12)",
                             {k, max_wall_sublayers, sublayers[0]}));
    }
    layer.lower = elevation;
    layer.upper = elevation + t[0];
    elevation = layer.upper;
    layer.sublayers = sublayers[0];
    layer.cohesion = p[0];
    layer.phi = p[1];
    layer.delta = p[2];
    layer.gamma = weights[0];
    layer.gamma_sat = weights[1];
  }

  if (nload > 0) {
    reader.read_card();
    wall.load_factors.assign(static_cast<std::size_t>(nload), 0.0);
    reader.read_reals('L', wall.load_factors);
    for (double& f : wall.load_factors) f = -f;
  }
  return wall;
}

}  // namespace zandor::driver
