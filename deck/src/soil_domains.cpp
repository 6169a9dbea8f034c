/*
 * Checks the input values of a soil deck against their allowed ranges and upper limits, and builds
 * the error or warning Message for the first value that fails. The deck's parts are the layer
 * lines, the user p-y, t-z and T-theta curves, the pile tip, the SPT counts and the retaining
 * wall's input. Each check returns an empty optional when its input passes, so callers chain them
 * and stop at the first Message; soil_deck_stop walks a whole deck that way. Domains are fixed
 * ranges, while each Kind's ceiling is held in kips and inches and scaled into the chosen units
 * option before the test. Wall input is first gathered into WallValues by wall_values_of, with
 * absent keys read as defaults, then checked geometry first and layer by layer.
 */
#include "zandor/deck/soil_domains.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>

#include "zandor/common/ties.h"
#include "zandor/common/units.h"

namespace zandor::deck {

namespace {

// Each domain is tested by inside and worded by domain_words, so a new enumerator needs a case in
// both; without one, inside returns false for every value and the words come back empty.
enum class Domain {
  any,            // every finite value
  not_negative,   // [0, inf)
  positive,       // (0, inf)
  angle,          // [0, 90)
  poisson,        // (-1, 0.5]
  per_cent,       // [0, 100]
  ratio,          // (0, 1]
  wall_friction,  // (-90, 90)
  slope,          // (-90, 90)
  surface,        // 1 or 2
};

// Whether v lies in the domain; a value that is not a number lies in none.
bool inside(Domain d, double v) {
  // Every bounded test is a comparison, which is false for NaN. not_negative and positive accept
  // +infinity, so only a Kind ceiling, where a rule has one, rejects it.
  switch (d) {
    case Domain::any: return std::isfinite(v);
    case Domain::not_negative: return v >= 0.0;
    case Domain::positive: return v > 0.0;
    case Domain::angle: return v >= 0.0 && v < 90.0;
    case Domain::poisson: return v > -1.0 && v <= 0.5;
    case Domain::per_cent: return v >= 0.0 && v <= 100.0;
    case Domain::ratio: return v > 0.0 && v <= 1.0;
    case Domain::wall_friction:
    case Domain::slope: return v > -90.0 && v < 90.0;
    // Only the exact values 1.0 and 2.0 pass, so 1.5 or 2.0000001 fails.
    case Domain::surface: return v == 1.0 || v == 2.0;
  }
  // Reached only for a value outside the enumerators.
  return false;
}

// The text starts with no space; callers prepend one so that it lines up with ceiling_words, which
// already begins with one.
std::string domain_words(Domain d) {
  switch (d) {
    case Domain::any: return "It must be a number";
    case Domain::not_negative: return "It must not be below 0.0";
    case Domain::positive: return "It must be greater than 0.0";
    case Domain::angle: return "It must be 0.0 or more and below 90.0 degrees";
    case Domain::poisson: return "It must be above -1.0 and at most 0.5";
    case Domain::per_cent: return "It must be 0.0 to 100.0 per cent";
    case Domain::ratio: return "It must be above 0.0 and at most 1.0";
    case Domain::wall_friction:
    case Domain::slope: return "It must be above -90.0 and below 90.0 degrees";
    case Domain::surface: return "It must be 1 (a rough socket) or 2 (a smooth socket)";
  }
  return {};
}

// ---- Ceilings ----------------------------------------------------------------
// The largest value of each kind of soil value, in kips and inches, and its
// value in the units of each option (zandor/common/units.h for the English
// ones; 1 kip = 4.4482216 kN and 1 in = 25.4 mm exactly for the metric). Each follows the physics with a wide
// margin, never a report field's width (a value too wide for its field
// prints in exponent form); the manual's rows give the same figures.
enum class Kind {
  // strain, rotation and count fall through per_kips_inch to a factor of 1, so their ceilings read
  // the same in every option.
  strain, subgrade, weight, strength, shaft_stress, rock_strength, shear_modulus, modulus, line_load, wall_line_load,
  length, rotation, force, count
};

constexpr double kn_per_kip = 4.4482216152605;
constexpr double kn_per_m3_per_kci = kn_per_kip / (0.0254 * 0.0254 * 0.0254);  // 271447
constexpr double kpa_per_ksi = kn_per_kip / (0.0254 * 0.0254);                // 6894.757

// Units of option `u` in one kips-and-inches unit of the kind.
double per_kips_inch(Kind kind, UnitsOption u) {
  // The option's integer is masked to 0..3 to index the four-entry factor tables. Going by the
  // length row, index 1 works in metres, 2 in millimetres and 3 in feet.
  const int o = static_cast<int>(u);
  switch (kind) {
    case Kind::subgrade: {
      // Index 2 divides the per-cubic-metre factor by 10^9, since one cubic metre is 10^9 cubic
      // millimetres.
      const double f[4] = {1.0, kn_per_m3_per_kci, kn_per_m3_per_kci * 1e-9, unit::pounds_per_kip};
      return f[o & 3];
    }
    case Kind::weight: {
      const double f[4] = {1.0, kn_per_m3_per_kci, kn_per_m3_per_kci * 1e-9, unit::pcf_per_kci};
      return f[o & 3];
    }
    case Kind::strength:
    case Kind::shaft_stress:
    case Kind::rock_strength: {
      const double f[4] = {1.0, kpa_per_ksi, kpa_per_ksi * 1e-6, unit::psf_per_ksi};
      return f[o & 3];
    }
    case Kind::shear_modulus:
    case Kind::modulus: {
      // Index 3 keeps moduli in ksi, unlike strengths, which go through psf_per_ksi.
      const double f[4] = {1.0, kpa_per_ksi, kpa_per_ksi * 1e-6, 1.0};
      return f[o & 3];
    }
    case Kind::force: {
      // A force is in kN in both metric options; only index 3 leaves it in kips.
      const double f[4] = {1.0, kn_per_kip, kn_per_kip, 1.0};
      return f[o & 3];
    }
    case Kind::line_load: {
      // kN per metre is the kN per kip divided by 0.0254 m per inch; kN per millimetre divides by
      // 25.4.
      const double f[4] = {1.0, kn_per_kip / 0.0254, kn_per_kip / 25.4, unit::pounds_per_kip};
      return f[o & 3];
    }
    case Kind::wall_line_load: {
      const double f[4] = {1.0, kn_per_kip / 0.0254, kn_per_kip / 25.4, unit::plf_per_kpi};
      return f[o & 3];
    }
    case Kind::length: {
      // One inch is 0.0254 m or 25.4 mm; the feet factor is the inverse of inches per foot.
      const double f[4] = {1.0, 0.0254, 25.4, 1.0 / unit::feet_to_inches};
      return f[o & 3];
    }
    case Kind::strain:
    case Kind::rotation:
    case Kind::count: break;
  }
  return 1.0;
}

// The ceilings in kips and inches:
//   weight 500 kN/m3 (0.00184 kip/in3, 3183 pcf): ten times the heaviest
//     natural ground, an iron ore of about 50 kN/m3;
//   subgrade modulus 1000 kip/in3 (10^6 lb/in3): over four thousand times a
//     dense sand's 225 lb/in3;
//   strength of a soil (Cu, ca, tau max, a tip's Cu, a wall's cohesion)
//     400 MPa (58.0 ksi): twice the undrained strength of the strongest
//     intact rock (qu near 400 MPa);
//   rock strength (qu, qt) 4000 MPa (580 ksi): ten times the strongest rock;
//   shear modulus G (of a layer or a tip) 400 GPa (58,000 ksi): ten times
//     the stiffest intact rock's (about 40 GPa), as Em's below;
//   mass modulus Em 1000 GPa (145,000 ksi): ten times the stiffest intact
//     rock;
//   strain (e50, e100) 1: the sample's whole height;
//   user curves: a displacement 10^4 in (254 m), longer than the longest
//     pile: a point past any displacement a pile reaches only sets the
//     curve's last slope (a linear curve extended to 1000 in is sound); a
//     rotation 1000 rad, some 160 turns, where no pile twists one; p 10^6
//     kip/in (175 GN/m): twice the resistance of the strongest rock on the
//     widest shaft, Reese's (1997) 5.2 qu b with the rock ceiling's 4000 MPa
//     and b = 4 m (83 GN/m); t and T 1000 ksi (6.9 GPa), above the rock
//     ceiling's 4000 MPa, the most a shaft's side can take in shear;
//   a q-z curve's tip force 10^7 kip (44,500 MN): 4000 MPa on a 4 m
//     shaft's tip;
//   blow counts 999.9: ten times a refusal's 100 blows;
//   a wall's line load 1000 kip/in (175 MN/m): over a hundred times the
//     heaviest line load a wall carries (a crane's track, about 1 MN/m).
double ceiling_of(Kind kind) {
  // Metric ceilings are stored divided by their conversion factor, so ceiling_in multiplies them
  // back to round figures. Weight: 500 / 271447 = 0.001842 kip/in3 here, and exactly 500 kN/m3 in
  // option 1.
  switch (kind) {
    case Kind::weight: return 500.0 / kn_per_m3_per_kci;
    case Kind::subgrade: return 1000.0;
    case Kind::strength: return 400.0e3 / kpa_per_ksi;
    case Kind::shaft_stress: return 1000.0;
    case Kind::rock_strength: return 4000.0e3 / kpa_per_ksi;
    case Kind::shear_modulus: return 400.0e6 / kpa_per_ksi;
    case Kind::modulus: return 1000.0e6 / kpa_per_ksi;
    case Kind::line_load: return 1.0e6;
    case Kind::length: return 1.0e4;
    case Kind::rotation: return 1000.0;
    case Kind::wall_line_load: return 999.999;
    case Kind::force: return 1.0e7;
    case Kind::strain: return 1.0;
    case Kind::count: return 999.9;
  }
  // Reached only for a value outside the enumerators.
  return 0.0;
}

// The ceiling in option `u`'s units; the test runs on the given value.
double ceiling_in(Kind kind, UnitsOption u) { return ceiling_of(kind) * per_kips_inch(kind, u); }

// The magnitude is tested, so a value below minus the ceiling fails as well. NaN and infinity both
// fail, because the comparison is false for them.
bool below_ceiling(Kind kind, UnitsOption u, double v) { return std::abs(v) <= ceiling_in(kind, u); }

// %.6G keeps six significant digits and switches to exponent form at 10^6: a subgrade ceiling of
// 1000 kip/in3 in index 3 prints as 1E+06, and a strength in kips and inches as 58.0151.
std::string ceiling_words(Kind kind, UnitsOption u) {
  char b[64];
  std::snprintf(b, sizeof b, " It must not be above %.6G", ceiling_in(kind, u));
  return b;
}

// The same in the wall's words ("MUST BE ...").
std::string ceiling_text(Kind kind, UnitsOption u) {
  char b[64];
  std::snprintf(b, sizeof b, "AT MOST %.6G", ceiling_in(kind, u));
  return b;
}

// Lateral codes 3 to 6 are the clay curves; with a positive Cu they need a positive e50.
bool clay_curve(int lateral) { return lateral >= 3 && lateral <= 6; }

// The p-y curves whose resistance grows with the soil's effective weight
// (sand 1 and 2, the clays 4 to 6): at a node whose weight is not above 0
// the run stops ("Gamma has become negative").
bool weighted_curve(int lateral) { return lateral == 1 || lateral == 2 || (lateral >= 4 && lateral <= 6); }

// A default-built rule has checked false, so an unlisted column passes untested. A rule with no
// ceiling is bounded only by its domain.
struct ValueRule {
  std::string name;
  Domain domain = Domain::not_negative;
  bool checked = false;
  std::optional<Kind> ceiling;  // none: the domain bounds it
};

// column is the 1-based position on the layer or bottom line. row_cu is the Cu of that same line;
// it decides whether e50 may be 0.
ValueRule layer_value_rule(int column, LayerModels m, double row_cu) {
  constexpr int driven_pile = 1;
  constexpr int geomaterial = 4;
  // Columns 14 to 19 are tested only when the axial model is 4; for any other model they pass
  // whatever they hold.
  const bool igm = m.axial == geomaterial;
  switch (column) {
    case 1: return {"friction angle phi", Domain::angle, true, {}};
    case 2: return {"subgrade modulus k", Domain::not_negative, true, Kind::subgrade};
    case 3:
      // The weighted curves need a strictly positive weight, so 0 passes for lateral code 3 but
      // stops for code 1.
      return {"unit weight gamma", weighted_curve(m.lateral) ? Domain::positive : Domain::not_negative, true,
              Kind::weight};
    case 4: return {"undrained shear strength Cu", Domain::not_negative, true, Kind::strength};
    case 5:
      return {"strain e50", clay_curve(m.lateral) && row_cu > 0.0 ? Domain::positive : Domain::not_negative, true,
              Kind::strain};
    case 6:
      // With lateral code 3, column 6 carries e100 and is bounded as a strain. Any other code
      // reads it as the strength ca.
      if (m.lateral == 3) return {"strain e100", Domain::not_negative, true, Kind::strain};
      return {"average strength ca", Domain::not_negative, true, Kind::strength};
    case 7: return {"shear modulus G", Domain::not_negative, true, Kind::shear_modulus};
    case 8:
      // Only the axial model 1 confines nu to (-1, 0.5]; every other axial model accepts any
      // finite value.
      if (m.axial == driven_pile) return {"Poisson's ratio nu", Domain::poisson, true, {}};
      return {"Poisson's ratio nu", Domain::any, true, {}};
    case 9: return {"limit shaft stress tau max", Domain::not_negative, true, Kind::strength};
    case 14: return {"socket surface type", Domain::surface, igm, {}};
    case 15: return {"unconfined strength qu", Domain::positive, igm, Kind::rock_strength};
    case 16: return {"core recovery", Domain::per_cent, igm, {}};
    case 17: return {"mass modulus Em", Domain::positive, igm, Kind::modulus};
    case 18: return {"modulus ratio Em/Ei", Domain::ratio, igm, {}};
    case 19: return {"split tension strength qt", Domain::not_negative, igm, Kind::rock_strength};
    default: return {};
  }
}

// Writes the failing layer, the value's name and column, which line it came from, and the value,
// followed by the rule text in must.
Message value_words(int layer, const std::string& name, int column, const char* line, double value,
                    const std::string& must) {
  Message m;
  m.fmt("(' *** ERROR - Soil layer',I4,': ',A,' (value',I3,' of its ',A,' line) =',G14.6)",
        {layer, name, column, std::string(line), value})
      .text(must);
  return m;
}

// The points of a user curve the run takes: from the first up to the first
// later displacement of exactly 0, or, on a curve that starts below 0 (a
// signed p-y curve), up to the second such 0 (the first is its origin).
std::size_t curve_points_in_use(std::span<const double> x) {
  // An empty curve uses no points. Otherwise the first point always counts. With x = {0, 1, 2, 0,
  // 5} the loop stops at index 3, giving 3 points. With x = {-2, -1, 0, 1, 0, 3} the 0 at index 2
  // is skipped as the origin and the count stops at index 4, giving 4.
  if (x.empty()) return 0;
  std::size_t n = 1;
  int zeros = 0;
  for (std::size_t i = 1; i < x.size(); ++i) {
    // zeros is counted only when the curve starts below 0, because || short-circuits on a
    // non-negative x[0].
    if (x[i] == 0.0 && (x[0] >= 0.0 || ++zeros == 2)) break;
    ++n;
  }
  return n;
}

// A positive layer names a soil layer behind the wall; 0 or below names the wall itself. given
// labels the second line, which prints the value.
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

// Bottom lines carry only columns 1 to 9, so later columns are ignored there. The domain is tested
// first, and the ceiling only for a value inside it; which message comes back depends on which
// test fails.
std::optional<Message> soil_value_stop(int layer, int column, double value, LayerModels models, bool bottom,
                                       double row_cu, UnitsOption units) {
  if (bottom && column > 9) return std::nullopt;
  const ValueRule rule = layer_value_rule(column, models, row_cu);
  if (!rule.checked) return std::nullopt;
  // Names the line in the message: "bottom" for a bottom line, "layer" otherwise.
  const char* line = bottom ? "bottom" : "layer";
  if (inside(rule.domain, value)) {
    if (!rule.ceiling || below_ceiling(*rule.ceiling, units, value)) return std::nullopt;
    return value_words(layer, rule.name, column, line, value, ceiling_words(*rule.ceiling, units));
  }
  // A geomaterial layer without its mass modulus or modulus ratio: the
  // run's words for a value the line left out.
  if ((column == 17 || column == 18) && value == 0.0) {
    Message m;
    m.fmt("(/,' *** Error - Soil Layer number ',I3,' axial rock',/,' is missing some properties ***',/)", {layer});
    return m;
  }
  // Every other value outside its domain, including one left at 0 in any column but 17 and 18,
  // gets the domain's words.
  return value_words(layer, rule.name, column, line, value, " " + domain_words(rule.domain));
}

// driven is the number of layers on the axial model 1 and layers their total; none or all passes,
// and any count in between stops.
std::optional<Message> driven_pile_layers_stop(int driven, int layers) {
  if (driven < 1 || driven >= layers) return std::nullopt;
  Message m;
  m.fmt("(' *** Error - If Axial soil model type 1 \"Driven Pile\" is',/,"
        "' used for any layer, it must be used for ALL layers',/,/)",
        {});
  return m;
}

// The top must lie strictly above the bottom, so equal elevations stop.
std::optional<Message> soil_layer_elevations_stop(int layer, double top, double bottom) {
  if (top > bottom) return std::nullopt;
  Message m;
  m.fmt("(' *** ERROR - Soil layer',I4,': top elevation',G14.6,' is not above its bottom "
        "elevation',G14.6)",
        {layer, top, bottom});
  return m;
}

std::optional<Message> soil_layer_stop(int layer, std::span<const double> top, std::span<const double> bottom,
                                       LayerModels models, UnitsOption units) {
  // Cu is column 4 of each line, read separately, so a bottom line's e50 rule follows the bottom
  // Cu. A line shorter than 4 values reads Cu as 0, which lets e50 be 0.
  const double top_cu = top.size() > 3 ? top[3] : 0.0;
  const double bottom_cu = bottom.size() > 3 ? bottom[3] : 0.0;
  // The whole top line is checked before the bottom line, and the first failure stops both loops.
  for (std::size_t c = 0; c < top.size() && c < 19; ++c)
    if (auto stop = soil_value_stop(layer, static_cast<int>(c) + 1, top[c], models, false, top_cu, units)) return stop;
  for (std::size_t c = 0; c < bottom.size() && c < 9; ++c)
    if (auto stop = soil_value_stop(layer, static_cast<int>(c) + 1, bottom[c], models, true, bottom_cu, units)) return stop;
  return std::nullopt;
}

std::optional<Message> soil_curve_stop(int layer, int kind, bool bottom, std::span<const double> x,
                                       std::span<const double> y, UnitsOption units) {
  // Indexed by kind: 0 is p-y, 1 t-z and 2 T-theta.
  static const char* const names[3] = {"p-y", "t-z", "T-theta"};
  // The shorter y line caps the points, so a y line with fewer values than x is never read past
  // its end.
  const std::size_t n = std::min(curve_points_in_use(x), y.size());
  // A rotation is in radians in every option.
  const auto x_ceiling = ceiling_in(kind == 2 ? Kind::rotation : Kind::length, units);
  // A p-y resistance is a line load; the t-z and T-theta resistances share the shaft-stress
  // ceiling of 1000 ksi.
  const auto y_ceiling = ceiling_in(kind == 0 ? Kind::line_load : Kind::shaft_stress, units);
  for (std::size_t i = 0; i < n; ++i) {
    // The ceilings are tested before the sign. A NaN passes this test, because the comparisons are
    // false, and is caught by the sign test below.
    if (std::abs(x[i]) > x_ceiling || std::abs(y[i]) > y_ceiling) {
      Message m;
      char b[96];
      std::snprintf(b, sizeof b, " A displacement must not be above %.6G, a resistance above %.6G", x_ceiling,
                    y_ceiling);
      m.fmt("(' *** ERROR - Soil layer',I4,': point',I3,' of its ',A,' curve at the ',A,' gives',G14.6,' at',G14.6)",
            {layer, static_cast<int>(i) + 1, std::string(names[kind % 3]), std::string(bottom ? "bottom" : "top"),
             y[i], x[i]})
          .text(b);
      return m;
    }
    // A resistance must not oppose its displacement: x = 0.5 with y = -3 stops, while any y at x =
    // 0 passes. A NaN y stops at a non-zero x, and a NaN x always stops.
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

// Only words: the wall angle, slope, friction angle and wall friction angle print with two
// decimals so the layer's failing combination can be read.
Message earth_pressure_undefined_words(int layer, double a, double s, double phi, double delta) {
  Message m;
  m.fmt("(/,' *** ERROR - EARTH PRESSURE COEFFICIENT UNDEFINED FOR SOIL LAYER',I3,"
        "' BEHIND RETAINING WALL',/,' WALL ANGLE A= (BACK FROM HORIZONTAL, 90 = VERTICAL) =',F8.2,"
        "'  SLOPE ANGLE S= =',F8.2,/,' FRICTION ANGLE =',F8.2,'  WALL FRICTION ANGLE =',F8.2,"
        "'  (P= OF THE LAYER)')",
        {layer, a, s, phi, delta});
  return m;
}

std::optional<Message> tip_value_stop(int column, double value, int model, UnitsOption units) {
  std::string name;
  Domain d = Domain::not_negative;
  std::optional<Kind> ceiling;
  // For model 1, column 1 is G with a ceiling and column 2 is nu with the Poisson domain. Models 2
  // to 4 test column 1 only, against its own ceiling. Model 1's column 3 is left to tip_stop.
  switch (model) {
    case 1:
      if (column == 1) {
        name = "shear modulus G";
        ceiling = Kind::shear_modulus;
      }
      if (column == 2) {
        name = "Poisson's ratio nu";
        d = Domain::poisson;
      }
      break;
    case 2:
      if (column == 1) {
        name = "SPT blow count N";
        ceiling = Kind::count;
      }
      break;
    case 3:
      if (column == 1) {
        name = "undrained shear strength Cu";
        ceiling = Kind::strength;
      }
      break;
    case 4:
      if (column == 1) {
        name = "mass modulus Em";
        ceiling = Kind::modulus;
      }
      break;
    default: break;
  }
  // An empty name means this column of this model has no rule here, and it passes.
  if (name.empty()) return std::nullopt;
  std::string must;
  // The domain is tested first, so a negative or NaN value gets the domain's words, not the
  // ceiling's.
  if (!inside(d, value))
    must = " " + domain_words(d);
  else if (ceiling && !below_ceiling(*ceiling, units, value))
    must = ceiling_words(*ceiling, units);
  else
    return std::nullopt;
  Message m;
  m.fmt("(' *** ERROR - Pile tip model',I2,': ',A,' (value',I2,' of the pile tip line) =',G14.6)",
        {model, name, column, value})
      .text(must);
  return m;
}

std::optional<Message> tip_stop(std::span<const double> values, int model, UnitsOption units) {
  // Columns 1 to 3 are tested in order, and the first failure is returned before the failure-load
  // test.
  for (std::size_t c = 0; c < values.size() && c < 3; ++c)
    if (auto stop = tip_value_stop(static_cast<int>(c) + 1, values[c], model, units)) return stop;
  // The driven pile's tip hyperbola divides by its failure load, held below
  // 10^7 (kips or kN; 10 GN at the least), some five hundred times the
  // largest driven pile's capacity (about 20 MN). A tip whose G is 0 has no
  // tip spring and never reads it.
  if (model == 1 && values.size() >= 3 && values[0] != 0.0) {
    const double q = values[2];
    Message m;
    // Written as a negation so that NaN also stops here.
    if (!(q > 0.0)) {
      m.fmt("(' *** ERROR - Pile tip model 1: the failure load',G14.6,' must be greater than 0.0')", {q});
      return m;
    }
    // Also negated, so +infinity and NaN stop; the limit is 10^7 in whatever units the value is
    // given in.
    if (!(q < 1.0e7)) {
      m.fmt("(' *** ERROR - Pile tip model 1: the failure load',G14.6)", {q}).text(" It must be below 1.0E+07");
      return m;
    }
  }
  return std::nullopt;
}

std::optional<Message> tip_curve_stop(std::span<const double> z, std::span<const double> q, UnitsOption units) {
  // The first point always counts; the count then grows while each z is strictly positive. With z
  // = {0, 0.1, 0.5, 0, 0} it takes 3 points.
  std::size_t n = z.empty() ? 0 : 1;
  while (n < z.size() && z[n] > 0.0) ++n;
  // q-z displacements share the length ceiling, and tip forces use the force ceiling of 10^7 kip.
  const double z_ceiling = ceiling_in(Kind::length, units);
  const double q_ceiling = ceiling_in(Kind::force, units);
  // Bounded by q's length as well, so a shorter q line is never read past its end.
  for (std::size_t i = 0; i < n && i < q.size(); ++i) {
    std::string must;
    // Negated so that a NaN resistance stops. Only q is sign-checked; z is bounded only by the
    // ceiling.
    if (!(q[i] >= 0.0)) {
      must = " A resistance must not be below 0.0";
    } else if (std::abs(z[i]) > z_ceiling || q[i] > q_ceiling) {
      char b[96];
      std::snprintf(b, sizeof b, " A displacement must not be above %.6G, a resistance above %.6G", z_ceiling,
                    q_ceiling);
      must = b;
    } else {
      continue;
    }
    Message m;
    m.fmt("(' *** ERROR - Pile tip q-z curve: point',I3,' gives',G14.6,' at',G14.6)",
          {static_cast<int>(i) + 1, q[i], z[i]})
        .text(must);
    return m;
  }
  return std::nullopt;
}

// A count has no unit, so its ceiling of 999.9 is the same in every option and kips_inches is
// passed only to fill the argument.
std::optional<Message> spt_count_stop(int record, double blow_count) {
  std::string must;
  if (!inside(Domain::not_negative, blow_count))
    must = " " + domain_words(Domain::not_negative);
  else if (!below_ceiling(Kind::count, UnitsOption::kips_inches, blow_count))
    must = ceiling_words(Kind::count, UnitsOption::kips_inches);
  else
    return std::nullopt;
  Message m;
  m.fmt("(' *** ERROR - SPT record',I4,': blow count N =',G14.6)", {record, blow_count}).text(must);
  return m;
}

// Runs the checks in a fixed order and returns the first stop: cycles, SPT record count, each
// layer with its user curves, the tip, the tip's q-z curve, then the SPT counts. A deck with no
// layers is not checked at all.
std::optional<Message> soil_deck_stop(const SoilDeck& soil, UnitsOption units) {
  if (soil.layers <= 0) return std::nullopt;
  if (auto stop = load_cycles_stop(soil.kcyc)) return stop;
  if (auto stop = spt_records_stop(soil.spt_records)) return stop;
  // A value past the end of a line reads as 0, which lets short lines go through the same checks.
  const auto at = [](const std::vector<double>& v, std::size_t k) { return k < v.size() ? v[k] : 0.0; };
  int number = 0;
  for (const SoilLayerLines& l : soil.body.layers) {
    ++number;
    // The lateral, axial and torsional codes are columns 11 to 13 of the layer line, allowed up to
    // 7, 5 and 2.
    const auto lateral = soil_model_code(at(l.line.values, 10), 7);
    const auto axial = soil_model_code(at(l.line.values, 11), 5);
    const auto torsional = soil_model_code(at(l.line.values, 12), 2);
    // A layer with any invalid code is skipped here, since its rules depend on those codes.
    if (!lateral || !axial || !torsional) continue;
    static const std::vector<double> none;
    // A layer with no bottom line checks against an empty span, which soil_layer_stop treats as
    // having no bottom values.
    const std::vector<double>& bottom = l.bottom ? l.bottom->values : none;
    if (auto stop = soil_layer_stop(number, l.line.values, bottom, {*lateral, *axial, *torsional}, units)) return stop;
    // One flag per curve kind, in the order p-y, t-z, T-theta, as names in soil_curve_stop
    // expects.
    const std::array<bool, 3> user = layer_user_curves(l.line.values);
    std::size_t next = 0;
    for (int kind = 0; kind < 3; ++kind) {
      if (!user[static_cast<std::size_t>(kind)]) continue;
      for (int end = 0; end < 2 && next + 1 < l.curve_lines.size(); ++end, next += 2)
        if (auto stop = soil_curve_stop(number, kind, end == 1, l.curve_lines[next].values,
                                        l.curve_lines[next + 1].values, units))
          return stop;
    }
  }
  if (!soil.body.tip) return std::nullopt;
  const std::vector<double>& tip = soil.body.tip->values;
  // The tip model code is column 4 of the tip line, allowed up to 5; an invalid code skips every
  // tip and SPT check.
  const auto model = soil_model_code(at(tip, 3), 5);
  if (!model) return std::nullopt;
  const std::array<double, 3> values = {at(tip, 0), at(tip, 1), at(tip, 2)};
  if (auto stop = tip_stop(values, *model, units)) return stop;
  // The q-z curve is tested only when exactly two tip curve lines exist, z then q.
  if (*model == kTipUserCurve && soil.body.tip_curve.size() == 2)
    if (auto stop = tip_curve_stop(soil.body.tip_curve[0].values, soil.body.tip_curve[1].values, units)) return stop;
  // Counts come from the second SPT line, one per record; a missing count reads as 0, which
  // passes.
  if (soil.body.spt.size() == 2)
    for (int k = 0; k < soil.spt_records; ++k)
      if (auto stop = spt_count_stop(k + 1, at(soil.body.spt[1].values, static_cast<std::size_t>(k)))) return stop;
  return std::nullopt;
}

// 0 means static loading, and any positive count is accepted.
std::optional<Message> load_cycles_stop(int kcyc) {
  if (kcyc >= 0) return std::nullopt;
  Message m;
  m.fmt("(' *** ERROR - SOIL C= (KCYC, the number of load cycles) =',I12)", {kcyc})
      .text(" It must be 0 (static) or above (cyclic)");
  return m;
}

// A layer above 0 puts the layer number in the message; 0 or below reports the code alone.
std::optional<Message> soil_model_code_stop(double value, int last, const std::string& kind, int layer) {
  if (soil_model_code(value, last)) return std::nullopt;
  Message m;
  if (layer > 0)
    m.fmt("(' *** ERROR - Soil layer',I4,': ',A,' model code',G14.6,' is not one of 1 to',I2)",
          {layer, kind, value, last});
  else
    m.fmt("(' *** ERROR - ',A,' model code',G14.6,' is not one of 1 to',I2)", {kind, value, last});
  return m;
}

std::optional<Message> spt_records_stop(int records) {
  if (records >= 0) return std::nullopt;
  Message m;
  m.fmt("(' *** ERROR - SOIL S= (the number of SPT records) =',I12)", {records})
      .text(" It must be 0 (no records) or above");
  return m;
}

// Absent keys take defaults: option 1, surcharge 0, and 0.0 for every number. P= gives cohesion,
// friction angle and wall friction; G= gives the unit weight and saturated weight, as
// wall_layer_stop names them.
WallValues wall_values_of(const RetainingWallLines& lines) {
  const auto listed = [](const Key<std::vector<double>>& key, std::size_t k) {
    // A missing key, or a list shorter than k + 1, reads as 0.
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

std::optional<Message> wall_geometry_stop(const WallValues& w, UnitsOption units) {
  // The slope is tested first, and the first failing value ends the check.
  if (!inside(Domain::slope, w.slope))
    return wall_words("GROUND SLOPE S=", 0, w.slope, "ABOVE -90.0 AND BELOW 90.0 DEGREES", "S=");
  if (!inside(Domain::not_negative, w.water_weight))
    return wall_words("UNIT WEIGHT OF WATER G=", 0, w.water_weight, "0.0 OR MORE", "G=");
  if (!below_ceiling(Kind::weight, units, w.water_weight))
    return wall_words("UNIT WEIGHT OF WATER G=", 0, w.water_weight, ceiling_text(Kind::weight, units), "G=");
  // Surcharges 1 to 3 carry Q= values; 0, or an out-of-range control, tests none of them here.
  if (w.surcharge >= 1 && w.surcharge <= 3) {
    if (!inside(Domain::not_negative, w.q[0]))
      return wall_words("SURCHARGE Q= (ITS SIZE, VALUE 1)", 0, w.q[0], "0.0 OR MORE", "Q=");
    // Surcharge 2 is a line load and gets the wall line-load ceiling; 1 and 3 are pressures
    // bounded as a soil strength.
    const Kind size = w.surcharge == 2 ? Kind::wall_line_load : Kind::strength;
    if (!below_ceiling(size, units, w.q[0]))
      return wall_words("SURCHARGE Q= (ITS SIZE, VALUE 1)", 0, w.q[0], ceiling_text(size, units), "Q=");
    // Surcharges 2 and 3 also need a non-negative distance from the wall; only surcharge 3 has a
    // width.
    if (w.surcharge >= 2 && !inside(Domain::not_negative, w.q[1]))
      return wall_words("SURCHARGE Q= (ITS DISTANCE FROM THE WALL, VALUE 2)", 0, w.q[1], "0.0 OR MORE", "Q=");
    if (w.surcharge == 3 && !inside(Domain::not_negative, w.q[2]))
      return wall_words("SURCHARGE Q= (THE STRIP'S WIDTH, VALUE 3)", 0, w.q[2], "0.0 OR MORE", "Q=");
  }
  return std::nullopt;
}

// n is the 1-based layer number, lower the summed thickness of the layers listed before this one,
// and wall_height the sum of all thicknesses. Domains are tested before ceilings for each value.
std::optional<Message> wall_layer_stop(int n, const WallLayerValues& l, double lower, double water_height,
                                       double water_weight, UnitsOption units, double wall_height) {
  if (!inside(Domain::not_negative, l.cohesion))
    return wall_words("COHESION (P= VALUE 1)", n, l.cohesion, "0.0 OR MORE", "COHESION");
  if (!below_ceiling(Kind::strength, units, l.cohesion))
    return wall_words("COHESION (P= VALUE 1)", n, l.cohesion, ceiling_text(Kind::strength, units), "COHESION");
  if (!inside(Domain::angle, l.phi))
    return wall_words("FRICTION ANGLE (P= VALUE 2)", n, l.phi, "0.0 OR MORE AND BELOW 90.0 DEGREES", "FRICTION ANGLE");
  if (!inside(Domain::wall_friction, l.delta))
    return wall_words("WALL FRICTION ANGLE (P= VALUE 3)", n, l.delta, "ABOVE -90.0 AND BELOW 90.0 DEGREES",
                      "WALL FRICTION ANGLE");
  if (!inside(Domain::not_negative, l.gamma))
    return wall_words("UNIT WEIGHT (G= VALUE 1)", n, l.gamma, "0.0 OR MORE", "UNIT WEIGHT");
  if (!inside(Domain::not_negative, l.gamma_sat))
    return wall_words("SATURATED UNIT WEIGHT (G= VALUE 2)", n, l.gamma_sat, "0.0 OR MORE", "SATURATED UNIT WEIGHT");
  if (!below_ceiling(Kind::weight, units, l.gamma))
    return wall_words("UNIT WEIGHT (G= VALUE 1)", n, l.gamma, ceiling_text(Kind::weight, units), "UNIT WEIGHT");
  if (!below_ceiling(Kind::weight, units, l.gamma_sat))
    return wall_words("SATURATED UNIT WEIGHT (G= VALUE 2)", n, l.gamma_sat, ceiling_text(Kind::weight, units),
                      "SATURATED UNIT WEIGHT");
  // Stops when the saturated weight is below the water's and length_below holds. A zero water
  // weight skips the test.
  if (common::length_below(lower, water_height, wall_height) && water_weight > 0.0 && l.gamma_sat < water_weight) {
    Message m;
    m.fmt("(/,' *** ERROR - SATURATED UNIT WEIGHT (G= VALUE 2) OF SOIL LAYER',I3,' BEHIND RETAINING WALL',"
          "' =',G14.6,/,' IS BELOW THE UNIT WEIGHT OF WATER G=',G14.6,' UNDER THE WATER TABLE')",
          {n, l.gamma_sat, water_weight});
    return m;
  }
  return std::nullopt;
}

std::optional<Message> wall_values_stop(const WallValues& w, UnitsOption units) {
  if (auto stop = wall_geometry_stop(w, units)) return stop;
  // The full height is summed before the loop because each layer's test takes it.
  double height = 0.0;
  for (const WallLayerValues& l : w.layers) height += l.thickness;
  double lower = 0.0;
  // lower is passed before this layer's thickness is added, so it is 0 for the first layer.
  for (std::size_t k = 0; k < w.layers.size(); ++k) {
    if (auto stop = wall_layer_stop(static_cast<int>(k) + 1, w.layers[k], lower, w.water_height, w.water_weight,
                                    units, height))
      return stop;
    lower += w.layers[k].thickness;
  }
  return std::nullopt;
}

// Returns warnings only, which never stop a run; an empty vector means none.
std::vector<Message> wall_values_warnings(const WallValues& w) {
  std::vector<Message> out;
  constexpr int at_rest = 1;
  // The slope must be inside its domain, so a slope already stopped by wall_geometry_stop gets no
  // extra warning here.
  if (w.option == at_rest && !w.layers.empty() && inside(Domain::slope, w.slope)) {
    // The friction angle compared is that of the last layer in the list.
    const double phi = w.layers.back().phi;
    // The slope's magnitude is compared, so -35 degrees against phi = 30 warns just as +35 does.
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

// Only 1 and 2 pass; 1 is the at-rest option as wall_values_warnings reads it.
std::optional<Message> wall_pressure_option_stop(int option) {
  if (option == 1 || option == 2) return std::nullopt;
  Message m;
  m.fmt("(/,' *** ERROR - SOIL PRESSURE CONTROL (O=) OF THE RETAINING WALL',' MUST BE 1 OR 2',/,' VALUE GIVEN =',I6)",
        {option});
  return m;
}

std::optional<Message> wall_surcharge_option_stop(int option) {
  if (option >= 0 && option <= 3) return std::nullopt;
  Message m;
  m.fmt("(/,' *** ERROR - SURCHARGE CONTROL (S=) OF THE RETAINING WALL',' MUST BE 0 TO 3',/,' VALUE GIVEN =',I6)",
        {option});
  return m;
}

// A missing A= passes only when absent_stands is set; otherwise the blank first and last lines
// frame the message. A given A= must lie strictly between 0 and 180 degrees, and NaN fails.
std::optional<Message> wall_back_angle_stop(bool given, double a, bool absent_stands) {
  Message m;
  if (!given) {
    if (absent_stands) return std::nullopt;
    m.text("")
        .text(" *** ERROR - The retaining wall's second line gives no A=, the back of the wall")
        .text(" measured from the horizontal in degrees (90 = a vertical back). Its pressures")
        .text(" depend on it (active pressure, or water): give A=")
        .text("");
    return m;
  }
  if (a > 0.0 && a < 180.0) return std::nullopt;
  m.fmt("(/,' *** ERROR - A= of the retaining wall, the back of the wall measured from',"
        "' the horizontal',/,' (degrees, 90 = a vertical back), must be greater than 0',"
        "' and less than 180',/,' A= given =',G14.6,/)",
        {a});
  return m;
}

// Zero thickness stops too, as does NaN.
std::optional<Message> wall_layer_thickness_stop(int layer, double thickness) {
  if (thickness > 0.0) return std::nullopt;
  Message m;
  m.fmt("(/,' *** ERROR - THICKNESS OF SOIL LAYER',I3,' BEHIND RETAINING WALL',"
        "' MUST BE GREATER THAN 0.0',/,' THICKNESS GIVEN =',G12.4)",
        {layer, thickness});
  return m;
}

std::optional<Message> wall_sublayers_stop(int layer, int sublayers) {
  if (sublayers <= most_wall_sublayers) return std::nullopt;
  Message m;
  m.fmt("(/,' *** ERROR - NUMBER OF SUBLAYERS (S=) OF SOIL LAYER',I3,"
        "' BEHIND RETAINING WALL',/,' MUST BE 1 TO',I5,/,' NUMBER GIVEN =',I12)",
        {layer, most_wall_sublayers, sublayers});
  return m;
}

// Both bounds are tested, so 0 layers stops.
std::optional<Message> wall_layer_count_stop(int layers) {
  if (layers >= 1 && layers <= most_wall_layers) return std::nullopt;
  Message m;
  m.fmt("(/,' *** ERROR - NUMBER OF SOIL LAYERS BEHIND RETAINING WALL',' MUST BE 1 TO',I3,/,' NUMBER GIVEN =',I6)",
        {most_wall_layers, layers});
  return m;
}

// The tolerance is relative to the larger height: H = 240 against a summed 239.98 differs by 0.02,
// within 0.024, and passes. Two zero heights pass as well.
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

// batter gives the pile's two horizontal offsets per 12 of rise, and s is the length along the
// pile for that rise. Nodes run from 0 at the first node; with a free height, node 1 sits at that
// height and the other n - 2 segments share what is left of the pile's length. Fewer than 3 nodes
// are raised to 3.
std::vector<double> pile_node_heights(int nodes, double length, double free_height, std::array<double, 2> batter) {
  constexpr double rise = 12.0;
  const int n = std::max(nodes, 3);
  const double s = std::sqrt(batter[0] * batter[0] + batter[1] * batter[1] + rise * rise);
  const double free_length = s * free_height / rise;
  // With 5 nodes, length 100, free height 10 and batter {5, 0}: s = 13, the free length is 10.833,
  // le = 89.167 / 3 = 29.722, dz = 27.436, and z = {0, 10, 37.436, 64.872, 92.308}.
  const double le = free_height > 0.0 ? (length - free_length) / (n - 2) : length / (n - 1);
  // le is measured along the pile; the factor 12 / s turns it into vertical height.
  const double dz = le * (rise / s);
  std::vector<double> z(static_cast<std::size_t>(n), 0.0);
  for (std::size_t k = 1; k < z.size(); ++k) z[k] = z[k - 1] + (k == 1 && free_height > 0.0 ? free_height : dz);
  return z;
}

// node_z are the heights from pile_node_heights, and subtracting the free height gives each node's
// depth below the ground line. The first failing node is reported with its 1-based number, its
// depth and the depth of the last layer's bottom.
std::optional<Message> layers_depth_stop(std::span<const double> node_z, double free_height,
                                         std::span<const double> thicknesses) {
  if (node_z.empty() || thicknesses.empty()) return std::nullopt;
  // The tolerance scales with the pile's vertical span: 100 gives 1e-7, so a node at 100.00000005
  // below layers summing to 100 passes.
  const double tolerance = 1.0e-9 * std::abs(node_z.back() - node_z.front());
  double bottom = 0.0;
  for (const double h : thicknesses) bottom += h;
  // The check starts one node past the ground: node 2 with a free height, node 1 without, so the
  // node at depth 0 is never tested.
  const std::size_t first = free_height > 0.0 ? 1 : 0;
  for (std::size_t j = first + 1; j < node_z.size(); ++j) {
    const double d = node_z[j] - free_height;
    // The layer holding d by accumulated thicknesses, as the run finds it.
    double a = 0.0;
    bool held = false;
    for (const double h : thicknesses) {
      // Layers are summed in order until one reaches the node's depth; with thicknesses {40, 60},
      // a depth of 70 is held by the second layer.
      if (a + h >= d - tolerance) {
        held = true;
        break;
      }
      a += h;
    }
    if (held) continue;
    Message m;
    m.fmt("(' *** ERROR - LAYERS NOT DEEP ENOUGH FOR PILES',/,"
          "' Pile node',I4,' at depth',G14.6,' is below the bottom of layer',I4,' at depth',G14.6)",
          {static_cast<int>(j) + 1, d, static_cast<int>(thicknesses.size()), bottom});
    return m;
  }
  return std::nullopt;
}

}  // namespace zandor::deck
