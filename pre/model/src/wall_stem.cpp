#include "zandor/pre_model/wall_stem.h"

#include <algorithm>
#include <cmath>

#include "zandor/pre_model/model_data.h"

namespace zandor::pre_model {

namespace {

// As the engine converts, to the last bit.
double radians(double degrees) { return degrees * std::asin(1.0) / 90.0; }

struct StemLayer {
  double lower = 0.0;
  double upper = 0.0;
  double sublayers = 1.0;
};

// The file carries the sub-layer count rounded (halves away from zero); the
// engine takes a count below 1 as 1.
int file_sublayers(float held) {
  // Far beyond what the stem can hold; bounded so that no count exhausts memory.
  return std::max(1, static_cast<int>(std::lround(std::clamp(held, 0.0f, 1.0e6f))));
}

// Appends m points start + j step; z0 goes in front of the first of them
// above it when it lies strictly between that point and the one before.
void depth_points(std::vector<double>& z, double start, int m, double step, double z0) {
  // Points within a rounding error of the heights count as equal, so that a
  // z0 on a layer boundary is not inserted beside it.
  const auto tol = [](double v) { return 1e-9 * std::max(1.0, std::abs(v)); };
  bool inserted = false;
  for (int j = 1; j <= m; ++j) {
    const double p = start + j * step;
    const double prev = z.back();
    if (!inserted && std::abs(z0 - start) > tol(start) && z0 - prev > tol(z0) && p - z0 > tol(z0)) {
      z.push_back(z0);
      inserted = true;
    }
    z.push_back(p);
  }
}

// Height where the active pressure of the cohesive top layer is zero.
double zero_pressure_height(const PreModel& m, std::int32_t top, const StemLayer& layer) {
  const auto& rw = m.arrays.rwdata;
  const WallParameters& w = m.wall;
  const EarthPressure e = earth_pressure(w.angle, w.ground_slope, rw(top, 1), rw(top, 2), w.pressure_option,
                                         w.surcharge_option);
  if (!e.defined) return layer.upper;  // the engine refuses such a wall
  const double h = w.water_height;
  const double p_top = e.kq * w.surcharge[0] - 2.0 * double(rw(top, 0)) * std::sqrt(e.k);
  if (p_top > 0.0) return layer.upper;
  const double dry = h > layer.lower ? layer.upper - h : layer.upper - layer.lower;
  const double p0 = dry * double(rw(top, 3)) * e.k + p_top;
  if (p0 > 0.0) return layer.upper + dry * p_top / (p0 - p_top);
  return layer.lower;
}

}  // namespace

EarthPressure earth_pressure(double wall_angle, double slope_angle, double phi_deg, double delta_deg, int option,
                             int surcharge_option) {
  const double alpha = radians(wall_angle);
  const double beta = radians(slope_angle);
  const double phi = radians(phi_deg);
  const double delta = radians(delta_deg);
  EarthPressure c;
  if (option != 2) {
    c.k = (1.0 - std::sin(phi)) / (1.0 + std::sin(beta));
  } else {
    const double below = std::sin(alpha - delta) * std::sin(alpha + beta);
    const double radicand = std::sin(phi + delta) * std::sin(phi - beta) / below;
    if (!std::isfinite(radicand) || radicand < 0.0) {
      c.defined = false;
      return c;
    }
    const double root = 1.0 + std::sqrt(radicand);
    const double sa = std::sin(alpha);
    c.k = std::pow(std::sin(alpha + phi), 2) / (sa * sa * std::sin(alpha - delta) * root * root);
  }
  if (surcharge_option == 1) {
    if (phi == 0.0) {
      c.kq = 1.0;
    } else {
      const double w1 = std::asin(-std::sin(beta) / std::sin(phi));
      const double w2 = std::asin(std::sin(delta) / std::sin(phi));
      const double theta = (beta - delta + w1 + w2) / 2.0 - (std::asin(1.0) - alpha);
      c.kq = (std::cos(delta) - std::sin(phi) * std::cos(w2)) / (std::cos(beta) + std::sin(phi) * std::cos(w1)) *
             std::exp(-2.0 * theta * std::tan(phi));
    }
  }
  if (!std::isfinite(c.k) || !std::isfinite(c.kq)) c.defined = false;
  return c;
}

std::vector<double> wall_stem_points(const PreModel& m) {
  const std::int32_t n = std::clamp(m.wall.layers, 0, m.arrays.rwdata.rows);
  if (n == 0) return {};
  const auto& rw = m.arrays.rwdata;
  std::vector<StemLayer> layers(static_cast<std::size_t>(n));
  double elevation = 0.0;
  for (std::int32_t k = 0; k < n; ++k) {
    StemLayer& l = layers[static_cast<std::size_t>(k)];
    l.lower = elevation;
    l.upper = elevation + double(rw(k, 5));
    elevation = l.upper;
    l.sublayers = file_sublayers(rw(k, 6));
  }

  StemLayer& top = layers.back();
  double z0 = top.upper;
  if (m.wall.pressure_option == 2 && rw(n - 1, 0) > 0.0f) {
    z0 = zero_pressure_height(m, n - 1, top);
    // Outside the layer the point is not inserted; the layer gets one more
    // sub-layer instead.
    if (!(z0 > top.lower && z0 < top.upper)) top.sublayers += 1.0;
  }

  std::vector<double> z{0.0};
  const double h = m.wall.water_height;
  for (const StemLayer& l : layers) {
    const int s = std::max(1, static_cast<int>(std::lround(l.sublayers)));
    if (h > l.lower && h < l.upper) {
      depth_points(z, l.lower, s, (h - l.lower) / s, z0);
      z.back() = h;
      depth_points(z, h, s, (l.upper - h) / s, z0);
    } else {
      depth_points(z, l.lower, s, (l.upper - l.lower) / s, z0);
    }
    z.back() = l.upper;  // the layer's end exactly, so boundaries do not drift
  }
  z.erase(z.begin());  // the base point is the stem's base node
  return z;
}

void member_node_spacing(PreModel& m, const std::vector<double>& points) {
  const auto& colay = m.arrays.colay;
  std::fill(colay.data.begin(), colay.data.end(), 0.0f);
  const auto rows = static_cast<std::size_t>(colay.rows);
  for (std::size_t k = 0; k < std::min(points.size(), rows); ++k)
    colay(static_cast<std::int64_t>(k), 0) = static_cast<float>(points[k]);
  const std::int32_t n = std::clamp(m.wall.layers, 0, std::min(colay.rows, m.arrays.rwdata.rows));
  double elevation = 0.0;
  for (std::int32_t k = 0; k < n; ++k) {
    colay(k, 2) = static_cast<float>(elevation);
    elevation += double(m.arrays.rwdata(k, 5));
    colay(k, 1) = static_cast<float>(elevation);
    colay(k, 3) = static_cast<float>(file_sublayers(m.arrays.rwdata(k, 6)));
  }
}

}  // namespace zandor::pre_model
