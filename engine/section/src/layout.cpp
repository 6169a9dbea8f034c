#include "zandor/section/layout.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "zandor/common/bar_placement.h"
#include "zandor/deck/section_codes.h"

namespace zandor::section {
namespace {
std::size_t at(int i) {
  assert(i >= 0 && i < kFibreEntries);
  return static_cast<std::size_t>(i);
}

void set_concrete_region(double width, double depth, FibreTable& f) {
  f.dim2[0] = width;
  f.dim3[0] = depth;
  f.coord2[0] = 0.0;
  f.coord3[0] = 0.0;
}
}  // namespace

FibreTable init_section_bars(FibreTable fibres, int first, std::span<const double> bar_area,
                             std::span<const int> material, std::span<const int> bars,
                             int layers) {
  int k = first;
  for (int l = 0; l < layers; ++l) {
    const auto li = static_cast<std::size_t>(l);
    const double side = std::sqrt(bar_area[li]);
    for (int b = 0; b < bars[li]; ++b, ++k) {
      fibres.dim2[at(k)] = side;
      fibres.dim3[at(k)] = side;
      fibres.material[at(k)] = material[li];
    }
  }
  return fibres;
}

FibreTable bars_on_circle(FibreTable fibres, int first, std::span<const double> diameter,
                          std::span<const int> bars, int layers) {
  int k = first;
  std::vector<BarPoint> points;
  for (int l = 0; l < layers; ++l) {
    const auto li = static_cast<std::size_t>(l);
    const int n = bars[li];
    if (n <= 0) continue;
    points.resize(static_cast<std::size_t>(n));
    circle_bar_points(diameter[li], n, points);
    for (const BarPoint& b : points) {
      fibres.coord2[at(k)] = b.c2;
      fibres.coord3[at(k)] = b.c3;
      ++k;
    }
  }
  return fibres;
}

namespace {
// The annulus from radius ri to ro as ring k: its twelve fibres, at angles
// whose cos^2 sum to 6, sit at sqrt((ro^2 + ri^2) / 2) and then carry the
// annulus' own area pi (ro^2 - ri^2) and second moment pi (ro^4 - ri^4) / 4
// however thick it is (an annulus of no thickness carries nothing).
void annulus_ring(FibreLayout& layout, int k, double ri, double ro) {
  const auto j = static_cast<std::size_t>(k);
  layout.ring_radius[j] = std::sqrt(0.5 * (ro * ro + ri * ri));
  layout.ring_fibre_area[j] = kPi * (ro - ri) * (ro + ri) / 12.0;
}
}  // namespace

FibreLayout section_strip_positions(FibreLayout layout, double outer_diameter, double void_diameter,
                                    double core_diameter, bool confined) {
  const int count = layout.ring_count;
  auto& ring_radius = layout.ring_radius;
  auto& ring_fibre_area = layout.ring_fibre_area;
  assert(count >= 1 && static_cast<std::size_t>(count) <= ring_radius.size());
  layout.core_ring_count = 0;
  if (!confined) {
    const double t = (outer_diameter - void_diameter) / (2.0 * count);
    // Annulus of thickness t starting at radius r: pi t (2r + t); twelve fibres.
    double radius = 0.5 * void_diameter + 0.5 * t;
    double area = kPi * t * (void_diameter + t) / 12.0;
    for (int j = 0; j < count; ++j) {
      ring_radius[static_cast<std::size_t>(j)] = radius;
      ring_fibre_area[static_cast<std::size_t>(j)] = area;
      radius += t;
      area += kPi * t * t / 6.0;
    }
    return layout;
  }
  // The plain section's ring bounds stay, and the edge of the effective core
  // (none of it where the void is the wider) splits the ring it crosses into
  // its part inside and its part outside: the section then follows ke
  // without a step (whole rings moved between the core and the rest change
  // it at once wherever their share passes a half), and no ring is thicker
  // than a plain one.
  assert(static_cast<std::size_t>(count) + 1 <= ring_radius.size());
  const double inner = 0.5 * void_diameter;
  const double outer = 0.5 * outer_diameter;
  const double t = (outer - inner) / count;
  const auto bound = [&](int j) { return j == count ? outer : inner + j * t; };
  const double edge = std::isfinite(core_diameter) ? std::clamp(0.5 * core_diameter, inner, outer) : inner;
  const double crossed = t > 0.0 ? std::floor((edge - inner) / t) : 0.0;
  const int split = static_cast<int>(std::clamp(crossed, 0.0, static_cast<double>(count - 1)));
  // On a bound within round-off, one of the two parts has no thickness.
  const double cut = std::clamp(edge, bound(split), bound(split + 1));
  for (int j = 0; j < split; ++j) annulus_ring(layout, j, bound(j), bound(j + 1));
  annulus_ring(layout, split, bound(split), cut);
  annulus_ring(layout, split + 1, cut, bound(split + 1));
  for (int j = split + 1; j < count; ++j) annulus_ring(layout, j + 1, bound(j), bound(j + 1));
  layout.ring_count = count + 1;
  layout.concrete_cell_count = 12 * (count + 1);
  layout.core_ring_count = split + 1;
  return layout;
}

CoordinateRange check_coordinate_range(std::span<const double> values) {
  CoordinateRange r;
  if (values.size() == 1) {
    r.maximum = r.minimum = values[0];
    return r;
  }
  for (double v : values) {
    r.maximum = std::max(r.maximum, v);
    r.minimum = std::min(r.minimum, v);
  }
  for (std::size_t i = 0; i < values.size() && !r.duplicate; ++i)
    for (std::size_t j = i + 1; j < values.size(); ++j)
      if (values[i] == values[j]) {
        r.duplicate = true;
        break;
      }
  return r;
}

FibreTable rect_bar_layout(FibreTable fibres, double width, double depth, int n, double cover,
                           double bar_area) {
  assert(n >= 8 && n % 4 == 0);
  std::vector<BarPoint> points(static_cast<std::size_t>(n));
  perimeter_strand_points(width, depth, n, cover, points);
  for (int i = 1; i <= n; ++i) {
    fibres.coord2[at(i)] = points[static_cast<std::size_t>(i - 1)].c2;
    fibres.coord3[at(i)] = points[static_cast<std::size_t>(i - 1)].c3;
  }
  const double side = std::sqrt(bar_area);
  for (int i = 1; i <= n; ++i) {
    fibres.dim2[at(i)] = side;
    fibres.dim3[at(i)] = side;
    fibres.material[at(i)] = mat::prestressing;
  }
  set_concrete_region(width, depth, fibres);
  return fibres;
}

FibreTable bar_group_layout(FibreTable fibres, double width, double depth, int ngrps,
                            const BarGroups& groups) {
  int k = 1;
  std::vector<BarPoint> points;
  for (int g = 0; g < ngrps; ++g) {
    const auto gi = static_cast<std::size_t>(g);
    const int n = groups.bars[gi];
    const double a2 = groups.coord2[gi];
    const double a3 = groups.coord3[gi];
    const double side = std::sqrt(groups.bar_area[gi]);
    points.resize(static_cast<std::size_t>(std::max(n, 0)));
    group_bar_points(a2, a3, n, static_cast<int>(groups.run[gi]), points);
    for (const BarPoint& b : points) {
      fibres.coord2[at(k)] = b.c2;
      fibres.coord3[at(k)] = b.c3;
      fibres.dim2[at(k)] = side;
      fibres.dim3[at(k)] = side;
      fibres.prestress[at(k)] = groups.prestress[gi];
      fibres.material[at(k)] = groups.material[gi];
      ++k;
    }
  }
  set_concrete_region(width, depth, fibres);
  return fibres;
}

std::optional<Message> bar_positions_stop(double width, double depth, const FibreTable& fibres, int count) {
  std::vector<BarPoint> bars;
  for (int i = 1; i <= count; ++i) bars.push_back({fibres.coord2[at(i)], fibres.coord3[at(i)]});
  return deck::bar_position_stop(width, depth, bars);
}

FibreTable hpile_fibres(FibreTable fibres, WebAxis web, int last, double d, double tw, double bf,
                        double tf) {
  const double w = bf / 10.0;            // flange strip width
  const double h = (d - 2.0 * tf) / 10.0;  // web strip height
  const double e = 0.5 * (d - tf);       // flange centre line from mid-depth
  const double q = 0.25 * tf;            // the two layers of a flange
  int k = last - 59;
  assert(k >= 1);
  auto put = [&](double c2, double c3, double d2, double d3) {
    fibres.coord2[at(k)] = c2;
    fibres.coord3[at(k)] = c3;
    fibres.dim2[at(k)] = d2;
    fibres.dim3[at(k)] = d3;
    fibres.material[at(k)] = mat::hpile;
    ++k;
  };
  // Built with the web along local 2: flanges across local 3 at x2 = +-e.
  for (double sign : {1.0, -1.0}) {
    for (int s = 0; s < 10; ++s) {
      const double c3 = (-4.5 + s) * w;
      put(sign * (e + q), c3, 0.5 * tf, w);
      put(sign * (e - q), c3, 0.5 * tf, w);
    }
  }
  for (int s = 0; s < 10; ++s) {
    const double c2 = (-4.5 + s) * h;
    put(c2, 0.25 * tw, h, 0.5 * tw);
    put(c2, -0.25 * tw, h, 0.5 * tw);
  }
  if (web == WebAxis::local3) {
    // Web along local 3: reflect the strips across the line x2 = -x3.
    for (int i = last - 59; i <= last; ++i) {
      const double c2 = fibres.coord2[at(i)];
      fibres.coord2[at(i)] = -fibres.coord3[at(i)];
      fibres.coord3[at(i)] = -c2;
      std::swap(fibres.dim2[at(i)], fibres.dim3[at(i)]);
    }
  }
  return fibres;
}

}  // namespace zandor::section
