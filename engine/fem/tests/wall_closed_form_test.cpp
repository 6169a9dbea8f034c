// The wall's pressure diagram against closed forms and integrations of the
// test's own: line and strip surcharges on a rigid wall, water on an
// inclined back at rest over several layers, and a cohesive top layer whose
// tension crack moves through the water table and the diagram's points.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <vector>

#include "zandor/common/testing/report_testing.h"
#include "zandor/fem/wall_pressure.h"
#include "zandor/model/testing/retaining_wall_testing.h"

namespace zandor::fem {
namespace {

using model::testing::wall_layer;
constexpr double pi = std::numbers::pi;
constexpr double deg = pi / 180.0;

struct Io : CapturedIo {
  Io() : CapturedIo("wall.in") { report.new_page(); }
};

// The forces the wall members carry: the pressure is linear along each.
struct Thrust {
  double x = 0.0;  // across the wall
  double y = 0.0;  // along it
};
Thrust thrust(const WallDiagram& d) {
  Thrust t;
  const auto members = wall_member_pressures(d);
  for (std::size_t k = 0; k < members.size(); ++k) {
    const double dz = d.z[k + 1] - d.z[k];
    t.x += (members[k][0] + members[k][1]) / 2 * dz;
    t.y += (members[k][2] + members[k][3]) / 2 * dz;
  }
  return t;
}

WallDiagram diagram(model::RetainingWall& wall) {
  Io io;
  return gwall(io.sink, wall, prepare_wall_layers(io.sink, wall), 1LL << 40);
}

// Composite Simpson's rule over [a, b] in `n` (even) intervals.
double simpson(const std::function<double(double)>& f, double a, double b, int n = 2000) {
  const double h = (b - a) / n;
  double s = f(a) + f(b);
  for (int i = 1; i < n; ++i) s += f(a + i * h) * (i % 2 ? 4 : 2);
  return s * h / 3;
}

// A weightless cohesionless layer at rest: the diagram holds the surcharge alone.
model::RetainingWall surcharge_wall(model::SurchargeKind kind, double height, double sublayers) {
  model::RetainingWall wall;
  wall.option = model::EarthPressureOption::at_rest;
  wall.surcharge = kind;
  wall.wall_angle = 90;
  wall.layers = {wall_layer(0, height, sublayers, 0, 30, 0, 0, 0)};
  return wall;
}

// Units of the cases: kN and metres, kips and inches.
struct Units {
  const char* name;
  double height;  // the wall, 6 m or 240 in
  double load;    // the line load (50 kN/m, 0.3 kip/in) or the strip's pressure (30 kPa, 0.004 ksi)
};

TEST(WallLineLoad, RigidWallPressureOnBothSidesOfTheChartLimit) {
  // Boussinesq's horizontal stress under a line load Q at distance s from a
  // rigid wall, doubled for the wall: (4 Q / pi) s^2 d / (s^2 + d^2)^2 at
  // depth d, with s taken as 0.4 H nearer the wall. Its integral over the
  // wall's height is 2 Q / (pi (1 + m^2)), m = s / H. The diagram's points
  // against the first and its members' thrust against the second (400
  // sub-layers: the trapezoids within 1e-5 of the integral).
  for (const Units u : {Units{"kN-m", 6.0, 50.0}, Units{"kips-in", 240.0, 0.3}}) {
    for (const double m : {0.1, 0.2, 0.39, 0.4, 0.41, 0.6, 1.0, 1.5}) {
      SCOPED_TRACE(::testing::Message() << u.name << " m " << m);
      auto wall = surcharge_wall(model::SurchargeKind::line_load, u.height, 400);
      wall.q = u.load;
      wall.x = m * u.height;
      const WallDiagram d = diagram(wall);
      const double s = std::max(m, 0.4) * u.height;
      for (std::size_t i = 0; i < d.z.size(); i += 37) {
        const double depth = u.height - d.z[i];
        const double elastic = 4 * u.load / pi * s * s * depth / std::pow(s * s + depth * depth, 2);
        EXPECT_NEAR(d.rows[i].x1, elastic, 1e-12 * u.load / u.height) << i;
      }
      const double closed = 2 * u.load / (pi * (1 + std::pow(std::max(m, 0.4), 2)));
      EXPECT_NEAR(thrust(d).x / closed, 1.0, 1e-5);
    }
  }

  // Continuous in m: a load moved across 0.4 H keeps its thrust (50 kN/m on
  // a 6 m wall: 27.44 kN on both sides, 2 x 50 / (1.16 pi)).
  double at[2];
  for (int side = 0; side < 2; ++side) {
    auto wall = surcharge_wall(model::SurchargeKind::line_load, 6.0, 400);
    wall.q = 50;
    wall.x = 2.4 * (side == 0 ? 1 - 1e-9 : 1 + 1e-9);
    at[side] = thrust(diagram(wall)).x;
  }
  EXPECT_NEAR(at[0], 2 * 50 / (1.16 * pi), 1e-3);
  EXPECT_NEAR(at[1], at[0], 1e-6);
}

TEST(WallStripLoad, ElasticRigidWallSolutionOverPositionsAndWidths) {
  // A strip q from s = x to x + w is a row of line loads q ds: at depth d the
  // pressure is the integral of (4 q / pi) s^2 d / (s^2 + d^2)^2 over the
  // strip (integrated here numerically), and the thrust on a wall H high
  // (2 q H / pi)(atan((x + w) / H) - atan(x / H)) (the integral over d).
  // At the top the pressure is q for a strip from the wall's back, else 0.
  struct Strip {
    double x, w;  // in wall heights
  };
  const Strip strips[] = {{0, 0.1667}, {0, 0.6667}, {0, 2.0}, {0.0833, 0.1667}, {0.25, 0.5}, {0.3333, 1.6667},
                          {1.0, 0.5}};
  for (const Units u : {Units{"kN-m", 6.0, 30.0}, Units{"kips-in", 240.0, 0.004}}) {
    for (const Strip st : strips) {
      SCOPED_TRACE(::testing::Message() << u.name << " x/H " << st.x << " w/H " << st.w);
      auto wall = surcharge_wall(model::SurchargeKind::strip, u.height, 400);
      wall.q = u.load;
      wall.x = st.x * u.height;
      wall.w = st.w * u.height;
      const WallDiagram d = diagram(wall);
      for (std::size_t i = 0; i + 1 < d.z.size(); i += 23) {
        const double depth = u.height - d.z[i];
        const double rows_of_lines = simpson(
            [&](double s) { return 4 * u.load / pi * s * s * depth / std::pow(s * s + depth * depth, 2); }, wall.x,
            wall.x + wall.w, 4000);
        EXPECT_NEAR(d.rows[i].x1, rows_of_lines, 1e-8 * u.load) << "depth " << depth;
      }
      EXPECT_NEAR(d.rows.back().x1, st.x == 0 ? u.load : 0.0, 1e-12 * u.load);
      const double closed =
          2 * u.load * u.height / pi * (std::atan(st.x + st.w) - std::atan(st.x));
      EXPECT_NEAR(thrust(d).x / closed, 1.0, 1e-4);
    }
  }
  // 30 kPa, 4 m wide from the back of a 6 m wall: 67.38 kN.
  auto wall = surcharge_wall(model::SurchargeKind::strip, 6.0, 400);
  wall.q = 30;
  wall.w = 4;
  EXPECT_NEAR(thrust(diagram(wall)).x, 67.380, 0.005);
}

TEST(WallWaterAtRest, SlopedBackTakesTheWaterOnceAtEveryLayerBoundary) {
  // At rest the soil presses K0 sigma_v' across the wall and nothing along
  // it; the water G (hw - z) across and G (hw - z) cot A along (down for A
  // below 90). Integrated by hand per layer: sigma_v' is linear between the
  // layer boundaries and the table, so each piece is a trapezoid. Layers
  // given top first here as (thickness, phi, gamma, gamma_sat); the table at
  // the wall's top and at part height; kN-m and kips-in.
  struct Soil {
    double t, phi, gamma, gamma_sat;
  };
  struct Wall {
    const char* name;
    double water_weight;
    std::vector<Soil> top_down;
    double table;  // above the cap
  };
  const Wall walls[] = {
      {"two equal layers, kN-m, water at the top", 9.81, {{3, 30, 18, 20}, {3, 30, 18, 20}}, 6},
      {"two layers, kN-m, water at 4 m", 9.81, {{2.5, 34, 17, 19.5}, {3.5, 28, 18.5, 21}}, 4},
      {"three layers, kN-m, water at the top", 9.81, {{2, 30, 18, 20}, {1.5, 25, 19, 21}, {2.5, 36, 20, 22}}, 6},
      {"three layers, kips-in, water at 100 in", 0.0000361,
       {{80, 30, 0.0000694, 0.0000723}, {60, 26, 0.000070, 0.000075}, {100, 35, 0.000072, 0.000078}}, 100},
  };
  for (const Wall& w : walls) {
    for (const double back : {60.0, 75.0, 90.0, 105.0, 120.0}) {
      for (const double sub : {1.0, 3.0}) {
        SCOPED_TRACE(::testing::Message() << w.name << " A " << back << " sublayers " << sub);
        model::RetainingWall wall;
        wall.option = model::EarthPressureOption::at_rest;
        wall.wall_angle = back;
        wall.water_height = w.table;
        wall.water_weight = w.water_weight;
        double height = 0.0;
        for (const Soil& s : w.top_down) height += s.t;
        double top = height;
        for (const Soil& s : w.top_down) {
          wall.layers.insert(wall.layers.begin(),
                             wall_layer(top - s.t, top, sub, 0, s.phi, 10, s.gamma, s.gamma_sat));
          top -= s.t;
        }
        const WallDiagram d = diagram(wall);

        // By hand, top down: effective stress at each piece's ends.
        double sigma = 0.0, soil = 0.0;
        top = height;
        for (const Soil& s : w.top_down) {
          const double k0 = 1 - std::sin(s.phi * deg);
          const double bottom = top - s.t;
          std::vector<double> ends{top};
          if (w.table < top && w.table > bottom) ends.push_back(w.table);
          ends.push_back(bottom);
          for (std::size_t e = 1; e < ends.size(); ++e) {
            const double dz = ends[e - 1] - ends[e];
            const double next = sigma + dz * (ends[e] < w.table ? s.gamma_sat - w.water_weight : s.gamma);
            soil += k0 * (sigma + next) / 2 * dz;
            sigma = next;
          }
          top = bottom;
        }
        const double cot = std::cos(back * deg) / std::sin(back * deg);
        const double water = w.water_weight * w.table * w.table / 2;
        const Thrust t = thrust(d);
        EXPECT_NEAR(t.x, soil + water, 1e-10 * (soil + water));
        EXPECT_NEAR(t.y, water * cot, 1e-10 * water);
        // Every point, the layers' shared ones on both sides, takes the water once.
        for (std::size_t i = 0; i < d.z.size(); ++i) {
          const double along = w.water_weight * std::max(w.table - d.z[i], 0.0) * cot;
          EXPECT_NEAR(d.rows[i].y1, along, 1e-12 * w.water_weight * height) << "z " << d.z[i];
          if (i + 1 < d.z.size()) {
            EXPECT_NEAR(d.rows[i].y2, along, 1e-12 * w.water_weight * height) << "z " << d.z[i];
          }
        }
      }
    }
  }
}

TEST(WallCohesiveTop, ThrustIsContinuousInCohesionAndFreeOfTheSublayers) {
  // A wall 240 in high, vertical back, delta 0 (Ka = 1/3), under active
  // pressure; water table 120 in above the cap, G 0.0000361 kip/in^3. A
  // cohesive top layer over sand, or cohesive throughout. By hand:
  //   earth Ka sigma_v' - 2 c sqrt Ka, not below 0: 0 down to the crack's foot
  //   z0, where K sigma_v' reaches 2 c sqrt Ka (Simpson on the pieces between
  //   the foot, the table and the layer boundary: each piece is linear);
  //   water: the crack full from the top, G (240 - z) above z0, the pore
  //   water G (120 - z) below z0 and the table.
  // Cohesion swept from 0 past the foot's crossing of the table, of the
  // diagram's points and of the layer's bottom, with 1 to 64 sub-layers.
  const double g = 0.0000694, gsat = 0.0000723, gw = 0.0000361, table = 120.0, htop = 240.0;
  const double ka = 1.0 / 3.0;
  struct Case {
    const char* name;
    double top_lower;  // the cohesive layer from here to the top; sand below
  };
  for (const Case cs : {Case{"cohesive throughout", 0.0}, Case{"cohesive over sand at 60 in", 60.0}}) {
    // The cohesion that puts the foot at the table, and one that puts it at
    // the cohesive layer's bottom.
    const double c_table = g * (htop - table) * std::sqrt(ka) / 2;
    const double c_bottom = (g * (htop - table) + (gsat - gw) * (table - cs.top_lower)) * std::sqrt(ka) / 2;
    std::vector<double> cohesions{0.0, 0.0005, 0.001, 0.0015, 0.002, c_table * (1 - 1e-9), c_table,
                                  c_table * (1 + 1e-9), 0.00243, 0.0026, 0.003};
    for (int j = 1; j < 16; ++j) cohesions.push_back(c_bottom * j / 16);
    cohesions.push_back(c_bottom * 1.2);
    for (const double c : cohesions) {
      // By hand: the foot of the crack (no deeper than the layer's bottom).
      const double two_c = 2 * c * std::sqrt(ka);
      double z0 = htop;
      if (c > 0) {
        const double dry = two_c / (g * ka);
        if (dry <= htop - table) {
          z0 = htop - dry;
        } else {
          z0 = std::max(table - (two_c - g * ka * (htop - table)) / ((gsat - gw) * ka), cs.top_lower);
        }
      }
      const auto sigma = [&](double z) {
        return z >= table ? g * (htop - z) : g * (htop - table) + (gsat - gw) * (table - z);
      };
      const auto earth = [&](double z) {
        return std::max(0.0, ka * sigma(z) - (z >= cs.top_lower ? two_c : 0.0));
      };
      std::vector<double> cuts{0.0, cs.top_lower, table, z0, htop};
      std::sort(cuts.begin(), cuts.end());
      double soil = 0.0;
      for (std::size_t e = 1; e < cuts.size(); ++e) {
        if (cuts[e] > cuts[e - 1]) soil += simpson(earth, cuts[e - 1] + 1e-12, cuts[e] - 1e-12, 2);
      }
      const double crack_water = gw * (htop - z0) * (htop - z0) / 2;
      const double below = std::min(z0, table);
      const double pore_water = gw * (table * below - below * below / 2);
      const double by_hand = soil + crack_water + pore_water;

      for (const int sub : {1, 2, 3, 5, 8, 16, 32, 64}) {
        SCOPED_TRACE(::testing::Message() << cs.name << " c " << c << " sublayers " << sub);
        model::RetainingWall wall;
        wall.option = model::EarthPressureOption::coulomb_active;
        wall.wall_angle = 90;
        wall.water_height = table;
        wall.water_weight = gw;
        if (cs.top_lower > 0) {
          wall.layers = {wall_layer(0, cs.top_lower, sub, 0, 30, 0, g, gsat), wall_layer(cs.top_lower, htop, sub, c, 30, 0, g, gsat)};
        } else {
          wall.layers = {wall_layer(0, htop, sub, c, 30, 0, g, gsat)};
        }
        const WallDiagram d = diagram(wall);
        EXPECT_NEAR(thrust(d).x, by_hand, 1e-8 * by_hand);
        for (std::size_t i = 0; i < d.z.size(); ++i) {
          EXPECT_GE(d.rows[i].x1, 0.0);
          EXPECT_GE(d.rows[i].x2, 0.0);
        }
      }
    }
  }
}

// A backfill layer as the cases give it: its lower and upper elevations
// (m), c (kPa), phi (degrees), unit weight (kN/m3; saturated 2 more).
struct SoilLayer {
  double lower, upper, c, phi, gamma;
};

// The wall's pressure across it, by hand from the textbook formulas at one
// elevation z, for a vertical back, level ground and no wall friction
// (Rankine's Ka = tan^2(45 - phi/2), Jaky's K0 = 1 - sin phi; a uniform
// surcharge q adds K q): sigma_v the layers' weights above z (buoyant
// gamma_sat - G below the table H), earth K sigma_v + K q - 2 c sqrt K not
// below 0; water G (H - z) below the table, and G (Htop - z) from the top
// down to the foot of the tension crack open from the top (the lowest point
// above which the earth pressure is nowhere positive, from a cohesive top
// layer down).
struct HandWall {
  std::vector<SoilLayer> layers;  // bottom first
  bool active = true;
  double table = 0.0, g = 0.0, q = 0.0;

  double top() const { return layers.back().upper; }
  double k(const SoilLayer& l) const {
    return active ? std::pow(std::tan((45 - l.phi / 2) * deg), 2) : 1 - std::sin(l.phi * deg);
  }
  double sigma(double z) const {
    double s = 0.0;
    for (const SoilLayer& l : layers) {
      const double hi = l.upper, lo = std::max(l.lower, z);
      if (hi <= lo) continue;
      const double wet = std::clamp(table, lo, hi);
      s += (hi - wet) * l.gamma + (wet - lo) * (l.gamma + 2 - g);
    }
    return s;
  }
  // The earth pressure at z taken in layer `l` (its side of a boundary).
  double earth_raw(const SoilLayer& l, double z) const {
    return k(l) * (sigma(z) + q) - 2 * l.c * std::sqrt(k(l));
  }
  // Where the earth pressure of layer l reaches 0 (bisection; it grows
  // downward), or none when it is positive at the layer's top or nowhere.
  std::optional<double> zero(const SoilLayer& l) const {
    if (!(l.c > 0) || earth_raw(l, l.upper) > 0) return std::nullopt;
    if (earth_raw(l, l.lower) <= 0) return l.lower;
    double a = l.lower, b = l.upper;
    for (int i = 0; i < 200; ++i) {
      const double m = (a + b) / 2;
      (earth_raw(l, m) > 0 ? a : b) = m;
    }
    return (a + b) / 2;
  }
  double crack_foot() const {
    double foot = top();
    for (std::size_t k = layers.size(); k-- > 0;) {
      const SoilLayer& l = layers[k];
      if (foot != l.upper) break;
      const auto z = zero(l);
      if (!z) break;
      foot = *z;
    }
    return foot;
  }
  // Thrust across the wall and its moment about the base: Simpson on the
  // pieces between the layer boundaries, the table, the zero points and the
  // crack's foot, on each of which every term is linear in z.
  std::array<double, 2> thrust() const {
    const double foot = crack_foot();
    std::vector<double> cuts{table, foot};
    for (const SoilLayer& l : layers) {
      cuts.push_back(l.lower);
      cuts.push_back(l.upper);
      if (const auto z = zero(l)) cuts.push_back(*z);
    }
    std::sort(cuts.begin(), cuts.end());
    std::array<double, 2> out{0.0, 0.0};
    for (std::size_t e = 1; e < cuts.size(); ++e) {
      const double a = std::max(cuts[e - 1], 0.0), b = std::min(cuts[e], top());
      if (!(b > a)) continue;
      const double mid = (a + b) / 2;
      const SoilLayer& l = *std::find_if(layers.begin(), layers.end(), [&](const SoilLayer& s) { return mid < s.upper; });
      // The water jumps at the crack's foot: each piece takes its own side.
      const bool in_crack = mid > foot;
      const auto p = [&](double z) {
        const double water = in_crack ? g * (top() - z) : g * std::max(table - z, 0.0);
        return std::max(earth_raw(l, z), 0.0) + water;
      };
      out[0] += simpson(p, a, b, 2);
      out[1] += simpson([&](double z) { return p(z) * z; }, a, b, 2);
    }
    return out;
  }
};

// The members' thrust across the wall and its moment about the base: the
// pressure linear along each member.
std::array<double, 2> member_thrust(const WallDiagram& d) {
  std::array<double, 2> out{0.0, 0.0};
  const auto members = wall_member_pressures(d);
  for (std::size_t k = 0; k < members.size(); ++k) {
    const double z1 = d.z[k], z2 = d.z[k + 1], a = members[k][0], b = members[k][1];
    out[0] += (a + b) / 2 * (z2 - z1);
    out[1] += (z2 - z1) * (a * (2 * z1 + z2) + b * (z1 + 2 * z2)) / 6;
  }
  return out;
}

TEST(WallCohesiveLayers, ThrustAndItsPointAreFreeOfTheSublayersActiveAndAtRest) {
  // Walls 6 m high with one to three cohesive layers (kN, m), a cohesive
  // layer below a sand or a clay, a top layer wholly in tension over another
  // (the crack runs on into it), dry and with the table at 3 m (G 9.81),
  // with and without a uniform surcharge of 10 kPa; active and at rest. Each
  // cohesive layer's pressure is 0 down to its own zero point; with the
  // points nodes of the diagram the members carry the hand integral's thrust
  // and moment whatever the sub-layers, and no pressure pulls on the wall.
  struct Case {
    const char* name;
    std::vector<SoilLayer> layers;
  };
  const Case cases[] = {
      {"clay c 25 phi 20 under 2 m of sand", {{0, 4, 25, 20, 18}, {4, 6, 0, 30, 18}}},
      {"clay under clay", {{0, 3, 20, 25, 19}, {3, 6, 10, 30, 18}}},
      {"three clays", {{0, 2, 40, 15, 20}, {2, 4, 15, 25, 19}, {4, 6, 5, 30, 18}}},
      {"top clay wholly in tension over clay in tension", {{0, 2, 10, 30, 18}, {2, 4.5, 30, 20, 18}, {4.5, 6, 60, 20, 18}}},
      {"cohesive throughout, one layer", {{0, 6, 30, 20, 18}}},
  };
  for (const Case& cs : cases) {
    for (const bool active : {true, false}) {
      for (const auto& [table, g, q] : {std::array{0.0, 0.0, 0.0}, std::array{3.0, 9.81, 0.0}, std::array{0.0, 0.0, 10.0}}) {
        const HandWall hand{cs.layers, active, table, g, q};
        const auto by_hand = hand.thrust();
        for (const int sub : {1, 2, 3, 4, 8, 16, 32, 64}) {
          SCOPED_TRACE(::testing::Message() << cs.name << (active ? " active" : " at rest") << " table " << table
                                            << " q " << q << " sublayers " << sub);
          model::RetainingWall wall;
          wall.option = active ? model::EarthPressureOption::coulomb_active : model::EarthPressureOption::at_rest;
          wall.surcharge = q > 0 ? model::SurchargeKind::uniform : model::SurchargeKind::none;
          wall.q = q;
          wall.wall_angle = 90;
          wall.water_height = table;
          wall.water_weight = g;
          for (const SoilLayer& l : cs.layers) {
            wall.layers.push_back(wall_layer(l.lower, l.upper, sub, l.c, l.phi, 0, l.gamma, l.gamma + 2));
          }
          const WallDiagram d = diagram(wall);
          const auto got = member_thrust(d);
          EXPECT_NEAR(got[0], by_hand[0], 1e-9 * by_hand[0]);
          EXPECT_NEAR(got[1] / got[0], by_hand[1] / by_hand[0], 1e-9 * hand.top());
          for (const WallPressureRow& r : d.rows) {
            EXPECT_GE(r.x1, 0.0);
            EXPECT_GE(r.x2, 0.0);
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace zandor::fem
