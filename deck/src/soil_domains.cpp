#include "zandor/deck/soil_domains.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace zandor::deck {

namespace {

enum class Domain {
  not_negative,   // [0, inf)
  positive,       // (0, inf)
  angle,          // [0, 90)
  poisson,        // (-1, 0.5]
  per_cent,       // [0, 100]
  ratio,          // (0, 1]
  wall_friction,  // (-90, 90)
  slope,          // (-90, 90)
};

// Whether v lies in the domain; a value that is not a number lies in none.
bool inside(Domain d, double v) {
  switch (d) {
    case Domain::not_negative: return v >= 0.0;
    case Domain::positive: return v > 0.0;
    case Domain::angle: return v >= 0.0 && v < 90.0;
    case Domain::poisson: return v > -1.0 && v <= 0.5;
    case Domain::per_cent: return v >= 0.0 && v <= 100.0;
    case Domain::ratio: return v > 0.0 && v <= 1.0;
    case Domain::wall_friction:
    case Domain::slope: return v > -90.0 && v < 90.0;
  }
  return false;
}

std::string domain_words(Domain d) {
  switch (d) {
    case Domain::not_negative: return "It must not be below 0.0";
    case Domain::positive: return "It must be greater than 0.0";
    case Domain::angle: return "It must be 0.0 or more and below 90.0 degrees";
    case Domain::poisson: return "It must be above -1.0 and at most 0.5";
    case Domain::per_cent: return "It must be 0.0 to 100.0 per cent";
    case Domain::ratio: return "It must be above 0.0 and at most 1.0";
    case Domain::wall_friction:
    case Domain::slope: return "It must be above -90.0 and below 90.0 degrees";
  }
  return {};
}

bool clay_curve(int lateral) { return lateral >= 3 && lateral <= 6; }

struct ValueRule {
  std::string name;
  Domain domain = Domain::not_negative;
  bool checked = false;
};

ValueRule layer_value_rule(int column, LayerModels m, double row_cu) {
  constexpr int driven_pile = 1;
  constexpr int geomaterial = 4;
  const bool igm = m.axial == geomaterial;
  switch (column) {
    case 1: return {"friction angle phi", Domain::angle, true};
    case 2: return {"subgrade modulus k", Domain::not_negative, true};
    case 3: return {"unit weight gamma", Domain::not_negative, true};
    case 4: return {"undrained shear strength Cu", Domain::not_negative, true};
    case 5:
      return {"strain e50", clay_curve(m.lateral) && row_cu > 0.0 ? Domain::positive : Domain::not_negative, true};
    case 6: return {m.lateral == 3 ? "strain e100" : "average strength ca", Domain::not_negative, true};
    case 7: return {"shear modulus G", Domain::not_negative, true};
    case 8: return {"Poisson's ratio nu", Domain::poisson, m.axial == driven_pile};
    case 9: return {"limit shaft stress tau max", Domain::not_negative, true};
    case 15: return {"unconfined strength qu", Domain::positive, igm};
    case 16: return {"core recovery", Domain::per_cent, igm};
    case 17: return {"mass modulus Em", Domain::positive, igm};
    case 18: return {"modulus ratio Em/Ei", Domain::ratio, igm};
    case 19: return {"split tension strength qt", Domain::not_negative, igm};
    default: return {};
  }
}

Message value_words(int layer, const std::string& name, int column, const char* line, double value, Domain d) {
  Message m;
  m.fmt("(' *** ERROR - Soil layer',I4,': ',A,' (value',I3,' of its ',A,' line) =',G14.6)",
        {layer, name, column, std::string(line), value})
      .text(" " + domain_words(d));
  return m;
}

// The points of a user curve the run takes: from the first up to the first
// later displacement of exactly 0, or, on a curve that starts below 0 (a
// signed p-y curve), up to the second such 0 (the first is its origin).
std::size_t curve_points_in_use(std::span<const double> x) {
  if (x.empty()) return 0;
  std::size_t n = 1;
  int zeros = 0;
  for (std::size_t i = 1; i < x.size(); ++i) {
    if (x[i] == 0.0 && (x[0] >= 0.0 || ++zeros == 2)) break;
    ++n;
  }
  return n;
}

Message wall_words(const std::string& what, int layer, double value, const std::string& must, const char* given) {
  Message m;
  if (layer > 0) {
    m.fmt("(/,' *** ERROR - ',A,' OF SOIL LAYER',I3,' BEHIND RETAINING WALL',/,' MUST BE ',A)", {what, layer, must});
  } else {
    m.fmt("(/,' *** ERROR - ',A,' OF THE RETAINING WALL',/,' MUST BE ',A)", {what, must});
  }
  m.fmt("(1X,A,' GIVEN =',G14.6)", {std::string(given), value});
  return m;
}

}  // namespace

std::optional<Message> soil_value_stop(int layer, int column, double value, LayerModels models, bool bottom,
                                       double row_cu) {
  if (bottom && column > 9) return std::nullopt;
  const ValueRule rule = layer_value_rule(column, models, row_cu);
  if (!rule.checked || inside(rule.domain, value)) return std::nullopt;
  // A geomaterial layer without its mass modulus or modulus ratio: the
  // run's words for a value the line left out.
  if ((column == 17 || column == 18) && value == 0.0) {
    Message m;
    m.fmt("(/,' *** Error - Soil Layer number ',I3,' axial rock',/,' is missing some properties ***',/)", {layer});
    return m;
  }
  return value_words(layer, rule.name, column, bottom ? "bottom" : "layer", value, rule.domain);
}

std::optional<Message> soil_layer_stop(int layer, std::span<const double> top, std::span<const double> bottom,
                                       LayerModels models) {
  const double top_cu = top.size() > 3 ? top[3] : 0.0;
  const double bottom_cu = bottom.size() > 3 ? bottom[3] : 0.0;
  for (std::size_t c = 0; c < top.size() && c < 19; ++c)
    if (auto stop = soil_value_stop(layer, static_cast<int>(c) + 1, top[c], models, false, top_cu)) return stop;
  for (std::size_t c = 0; c < bottom.size() && c < 9; ++c)
    if (auto stop = soil_value_stop(layer, static_cast<int>(c) + 1, bottom[c], models, true, bottom_cu)) return stop;
  return std::nullopt;
}

std::optional<Message> soil_curve_stop(int layer, int kind, bool bottom, std::span<const double> x,
                                       std::span<const double> y) {
  static const char* const names[3] = {"p-y", "t-z", "T-theta"};
  const std::size_t n = std::min(curve_points_in_use(x), y.size());
  for (std::size_t i = 0; i < n; ++i) {
    const bool against = (x[i] > 0.0 && !(y[i] >= 0.0)) || (x[i] < 0.0 && !(y[i] <= 0.0)) || std::isnan(x[i]);
    if (!against) continue;
    Message m;
    m.fmt("(' *** ERROR - Soil layer',I4,': point',I3,' of its ',A,' curve at the ',A,' gives',G14.6,' at',G14.6)",
          {layer, static_cast<int>(i) + 1, std::string(names[kind % 3]), std::string(bottom ? "bottom" : "top"), y[i],
           x[i]})
        .text(" A resistance must have the sign of its displacement");
    return m;
  }
  return std::nullopt;
}

std::optional<Message> tip_value_stop(int column, double value, int model) {
  std::string name;
  Domain d = Domain::not_negative;
  switch (model) {
    case 1:
      if (column == 1) name = "shear modulus G";
      if (column == 2) {
        name = "Poisson's ratio nu";
        d = Domain::poisson;
      }
      break;
    case 2:
      if (column == 1) name = "SPT blow count N";
      break;
    case 3:
      if (column == 1) name = "undrained shear strength Cu";
      break;
    case 4:
      if (column == 1) name = "mass modulus Em";
      break;
    default: break;
  }
  if (name.empty() || inside(d, value)) return std::nullopt;
  Message m;
  m.fmt("(' *** ERROR - Pile tip model',I2,': ',A,' (value',I2,' of the pile tip line) =',G14.6)",
        {model, name, column, value})
      .text(" " + domain_words(d));
  return m;
}

std::optional<Message> tip_stop(std::span<const double> values, int model) {
  for (std::size_t c = 0; c < values.size() && c < 3; ++c)
    if (auto stop = tip_value_stop(static_cast<int>(c) + 1, values[c], model)) return stop;
  return std::nullopt;
}

std::optional<Message> tip_curve_stop(std::span<const double> z, std::span<const double> q) {
  std::size_t n = z.empty() ? 0 : 1;
  while (n < z.size() && z[n] > 0.0) ++n;
  for (std::size_t i = 0; i < n && i < q.size(); ++i) {
    if (q[i] >= 0.0) continue;
    Message m;
    m.fmt("(' *** ERROR - Pile tip q-z curve: point',I3,' gives',G14.6,' at',G14.6)",
          {static_cast<int>(i) + 1, q[i], z[i]})
        .text(" A resistance must not be below 0.0");
    return m;
  }
  return std::nullopt;
}

std::optional<Message> spt_count_stop(int record, double blow_count) {
  if (blow_count >= 0.0) return std::nullopt;
  Message m;
  m.fmt("(' *** ERROR - SPT record',I4,': blow count N =',G14.6)", {record, blow_count}).text(" " + domain_words(Domain::not_negative));
  return m;
}

std::optional<Message> soil_deck_stop(const SoilDeck& soil) {
  if (soil.layers <= 0) return std::nullopt;
  if (auto stop = load_cycles_stop(soil.kcyc)) return stop;
  const auto at = [](const std::vector<double>& v, std::size_t k) { return k < v.size() ? v[k] : 0.0; };
  int number = 0;
  for (const SoilLayerLines& l : soil.body.layers) {
    ++number;
    const auto lateral = soil_model_code(at(l.line.values, 10), 7);
    const auto axial = soil_model_code(at(l.line.values, 11), 5);
    const auto torsional = soil_model_code(at(l.line.values, 12), 2);
    if (!lateral || !axial || !torsional) continue;
    static const std::vector<double> none;
    const std::vector<double>& bottom = l.bottom ? l.bottom->values : none;
    if (auto stop = soil_layer_stop(number, l.line.values, bottom, {*lateral, *axial, *torsional})) return stop;
    const std::array<bool, 3> user = layer_user_curves(l.line.values);
    std::size_t next = 0;
    for (int kind = 0; kind < 3; ++kind) {
      if (!user[static_cast<std::size_t>(kind)]) continue;
      for (int end = 0; end < 2 && next + 1 < l.curve_lines.size(); ++end, next += 2)
        if (auto stop = soil_curve_stop(number, kind, end == 1, l.curve_lines[next].values,
                                        l.curve_lines[next + 1].values))
          return stop;
    }
  }
  if (!soil.body.tip) return std::nullopt;
  const std::vector<double>& tip = soil.body.tip->values;
  const auto model = soil_model_code(at(tip, 3), 5);
  if (!model) return std::nullopt;
  const std::array<double, 3> values = {at(tip, 0), at(tip, 1), at(tip, 2)};
  if (auto stop = tip_stop(values, *model)) return stop;
  if (*model == kTipUserCurve && soil.body.tip_curve.size() == 2)
    if (auto stop = tip_curve_stop(soil.body.tip_curve[0].values, soil.body.tip_curve[1].values)) return stop;
  if (soil.body.spt.size() == 2)
    for (int k = 0; k < soil.spt_records; ++k)
      if (auto stop = spt_count_stop(k + 1, at(soil.body.spt[1].values, static_cast<std::size_t>(k)))) return stop;
  return std::nullopt;
}

std::optional<Message> load_cycles_stop(int kcyc) {
  if (kcyc >= 0) return std::nullopt;
  Message m;
  m.fmt("(' *** ERROR - SOIL C= (KCYC, the number of load cycles) =',I12)", {kcyc})
      .text(" It must be 0 (static) or above (cyclic)");
  return m;
}

WallValues wall_values_of(const RetainingWallLines& lines) {
  const auto listed = [](const Key<std::vector<double>>& key, std::size_t k) {
    return key.value && k < key.value->size() ? (*key.value)[k] : 0.0;
  };
  WallValues v;
  v.option = lines.control.o.value_or(1);
  v.surcharge = lines.control.s.value_or(0);
  const WallGeometryLine& g = lines.geometry;
  v.slope = g.s.value_or(0.0);
  v.water_height = g.h.value_or(0.0);
  v.water_weight = g.g.value_or(0.0);
  for (std::size_t k = 0; k < 3; ++k) v.q[k] = listed(g.q, k);
  for (const WallLayerLine& l : lines.layers)
    v.layers.push_back({l.t.value_or(0.0), listed(l.p, 0), listed(l.p, 1), listed(l.p, 2), listed(l.g, 0),
                        listed(l.g, 1)});
  return v;
}

std::optional<Message> wall_geometry_stop(const WallValues& w) {
  if (!inside(Domain::slope, w.slope))
    return wall_words("GROUND SLOPE S=", 0, w.slope, "ABOVE -90.0 AND BELOW 90.0 DEGREES", "S=");
  if (!inside(Domain::not_negative, w.water_weight))
    return wall_words("UNIT WEIGHT OF WATER G=", 0, w.water_weight, "0.0 OR MORE", "G=");
  if (w.surcharge >= 1 && w.surcharge <= 3) {
    if (!inside(Domain::not_negative, w.q[0]))
      return wall_words("SURCHARGE Q= (ITS SIZE, VALUE 1)", 0, w.q[0], "0.0 OR MORE", "Q=");
    if (w.surcharge >= 2 && !inside(Domain::not_negative, w.q[1]))
      return wall_words("SURCHARGE Q= (ITS DISTANCE FROM THE WALL, VALUE 2)", 0, w.q[1], "0.0 OR MORE", "Q=");
    if (w.surcharge == 3 && !inside(Domain::not_negative, w.q[2]))
      return wall_words("SURCHARGE Q= (THE STRIP'S WIDTH, VALUE 3)", 0, w.q[2], "0.0 OR MORE", "Q=");
  }
  return std::nullopt;
}

std::optional<Message> wall_layer_stop(int n, const WallLayerValues& l, double lower, double water_height,
                                       double water_weight) {
  if (!inside(Domain::not_negative, l.cohesion))
    return wall_words("COHESION (P= VALUE 1)", n, l.cohesion, "0.0 OR MORE", "COHESION");
  if (!inside(Domain::angle, l.phi))
    return wall_words("FRICTION ANGLE (P= VALUE 2)", n, l.phi, "0.0 OR MORE AND BELOW 90.0 DEGREES", "FRICTION ANGLE");
  if (!inside(Domain::wall_friction, l.delta))
    return wall_words("WALL FRICTION ANGLE (P= VALUE 3)", n, l.delta, "ABOVE -90.0 AND BELOW 90.0 DEGREES",
                      "WALL FRICTION ANGLE");
  if (!inside(Domain::not_negative, l.gamma))
    return wall_words("UNIT WEIGHT (G= VALUE 1)", n, l.gamma, "0.0 OR MORE", "UNIT WEIGHT");
  if (!inside(Domain::not_negative, l.gamma_sat))
    return wall_words("SATURATED UNIT WEIGHT (G= VALUE 2)", n, l.gamma_sat, "0.0 OR MORE", "SATURATED UNIT WEIGHT");
  if (water_height > lower && water_weight > 0.0 && l.gamma_sat < water_weight) {
    Message m;
    m.fmt("(/,' *** ERROR - SATURATED UNIT WEIGHT (G= VALUE 2) OF SOIL LAYER',I3,' BEHIND RETAINING WALL',"
          "' =',G14.6,/,' IS BELOW THE UNIT WEIGHT OF WATER G=',G14.6,' UNDER THE WATER TABLE')",
          {n, l.gamma_sat, water_weight});
    return m;
  }
  return std::nullopt;
}

std::optional<Message> wall_values_stop(const WallValues& w) {
  if (auto stop = wall_geometry_stop(w)) return stop;
  double lower = 0.0;
  for (std::size_t k = 0; k < w.layers.size(); ++k) {
    if (auto stop = wall_layer_stop(static_cast<int>(k) + 1, w.layers[k], lower, w.water_height, w.water_weight))
      return stop;
    lower += w.layers[k].thickness;
  }
  return std::nullopt;
}

std::vector<Message> wall_values_warnings(const WallValues& w) {
  std::vector<Message> out;
  constexpr int at_rest = 1;
  if (w.option == at_rest && !w.layers.empty() && inside(Domain::slope, w.slope)) {
    const double phi = w.layers.back().phi;
    if (std::abs(w.slope) > phi) {
      Message m;
      m.fmt("(' *** Warning - GROUND SLOPE S=',F8.2,' OF THE RETAINING WALL IS STEEPER THAN THE TOP',"
            "' LAYER''S FRICTION ANGLE',F8.2)",
            {w.slope, phi})
          .text(" The at-rest factor (1 - sin phi)(1 + sin S) is given for slopes up to phi");
      out.push_back(std::move(m));
    }
  }
  return out;
}

std::optional<Message> wall_height_stop(double structure_height, double layers_height) {
  const double scale = std::max(std::abs(structure_height), std::abs(layers_height));
  if (std::abs(structure_height - layers_height) <= 1.0e-4 * scale) return std::nullopt;
  Message m;
  m.fmt("(/,' *** ERROR - HEIGHT H=',G14.6,' OF THE RETAINING WALL (STRUCTURE LINE) DIFFERS FROM',"
        "' ITS SOIL LAYERS'' THICKNESSES SUMMED,',G14.6,/,"
        "' The stem is built to its layers: give H= their sum, or layers up to H=')",
        {structure_height, layers_height});
  return m;
}

}  // namespace zandor::deck
