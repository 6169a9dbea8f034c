/*
 * Builds the load contours of a steel H-pile from fully plastic stress blocks.
 * rect_compression_block clips one rectangle at a straight neutral line and returns its axial
 * force and moments. hpile_plastic_resultant sums the two flanges and the web cut by one line.
 * find_neutral_axis moves that line until the axial force meets a target. hpile_load_contours runs
 * the search at each axial level and at eight angles from one axis to the other, fits one
 * quadrant, copies it to the rest, then applies phi factors and stores the surface.
 */
#include <array>
#include <cassert>
#include <cmath>
#include <vector>

#include "integration_support.h"
#include "zandor/section/hpile_contours.h"

namespace zandor::section {

using detail::at;

namespace {

// pi/2 as the rectangle and section routines hold it (single precision).
constexpr double kHalfPiSingle = 1.570796012878418;
constexpr double kAxisBand = 0.001;

bool near_zero(double theta) { return std::abs(theta) < kAxisBand; }
bool near_half_pi(double theta, double half_pi) { return std::abs(theta - half_pi) < kAxisBand; }

struct Point {
  double u = 0.0;
  double w = 0.0;
};

}  // namespace

// The rectangle spans u in [0, b] and w in [0, h]. The whole block at -fy is the base force, and
// each unit of tension area adds 2 fy, so the moments are those of the tension part about the
// centre. For theta 0 and x = b/2: area = bh/2 and n = 0; ut = b/4 and wt = h/2, so ma = 0 and mb
// = fy b b h / 4.
BlockForces rect_compression_block(double fy, double b, double h, double x, double theta) {
  // g > 0 on the tension side of the line.
  auto g = [&](const Point& p) {
    if (near_zero(theta)) return x - p.u;
    if (near_half_pi(theta, kHalfPiSingle)) return p.w - x;
    return x + p.w * std::tan(theta) - p.u;
  };
  // The corners run counterclockwise, so the clipped polygon keeps that order and a2 below is
  // twice a non-negative area.
  const std::array<Point, 4> corners{Point{0.0, 0.0}, Point{b, 0.0}, Point{b, h}, Point{0.0, h}};
  // The rectangle clipped to g >= 0 (one half-plane of Sutherland-Hodgman).
  std::vector<Point> poly;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const Point& p = corners[i];
    const Point& q = corners[(i + 1) % corners.size()];
    const double gp = g(p);
    const double gq = g(q);
    if (gp >= 0.0) poly.push_back(p);
    // A vertex with g exactly 0 is kept above, so only a strict change of sign adds a crossing, at
    // the fraction t where g is linearly zero.
    if ((gp > 0.0 && gq < 0.0) || (gp < 0.0 && gq > 0.0)) {
      const double t = gp / (gp - gq);
      poly.push_back({p.u + t * (q.u - p.u), p.w + t * (q.w - p.w)});
    }
  }
  // Shoelace area and centroid.
  double a2 = 0.0;
  double su = 0.0;
  double sw = 0.0;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const Point& p = poly[i];
    const Point& q = poly[(i + 1) % poly.size()];
    const double c = p.u * q.w - q.u * p.w;
    a2 += c;
    su += (p.u + q.u) * c;
    sw += (p.w + q.w) * c;
  }
  BlockForces f;
  const double area = 0.5 * a2;
  f.n = -fy * b * h + 2.0 * fy * area;
  // All or nothing in tension leaves no moment.
  if (area <= 0.0 || area >= b * h) return f;
  const double ut = su / (3.0 * a2);
  const double wt = sw / (3.0 * a2);
  f.ma = 2.0 * fy * area * (wt - 0.5 * h);
  f.mb = 2.0 * fy * area * (0.5 * b - ut);
  return f;
}

// Flange 1 sits at w in [0, tf], the web is centred across above it, and flange 2 is at the top.
// Each x_ value is the same global line written in that block's own coordinates. For example, u' =
// u - (bf - tw)/2 and w' = w - tf turn u = x + w tan(theta) into u' = x_web + w' tan(theta).
BlockForces hpile_plastic_resultant(const HShape& h, double x, double theta) {
  const double hw = h.d - 2.0 * h.tf;
  const bool vertical = near_half_pi(theta, kHalfPiSingle);
  const double t = vertical ? 0.0 : std::tan(theta);
  const double x_web = vertical ? x - h.tf : x + h.tf * t - 0.5 * (h.bf - h.tw);
  const double x_second = vertical ? x - (h.d - h.tf) : x + (h.d - h.tf) * t;
  const BlockForces f1 = rect_compression_block(h.fy, h.bf, h.tf, x, theta);
  const BlockForces web = rect_compression_block(h.fy, h.tw, hw, x_web, theta);
  const BlockForces f2 = rect_compression_block(h.fy, h.bf, h.tf, x_second, theta);
  BlockForces out;
  out.n = f1.n + web.n + f2.n;
  // About the mid-depth line.
  out.ma = f1.ma + web.ma + f2.ma - f1.n * 0.5 * (hw + h.tf) + f2.n * 0.5 * (hw + h.tf);
  out.mb = f1.mb + web.mb + f2.mb;
  return out;
}

// The start leaves the whole section on one side of the line. For a general angle, x = -d
// tan(theta) gives every point g <= 0, so all of it is in compression. Each step is a tenth of the
// sweep; up to 1000 steps seek a sign change of target - n, then regula falsi closes the bracket.
// Without a bracket or convergence, found stays false.
NeutralLine find_neutral_axis(const HShape& h, double theta, double tolerance, double target) {
  const double half_pi = 2.0 * std::atan(1.0);
  double x = 0.0;
  double step = 0.0;
  if (near_half_pi(theta, half_pi)) {
    step = h.d / 10.0;
  } else if (near_zero(theta)) {
    step = h.bf / 10.0;
  } else {
    x = -h.d * std::tan(theta);
    step = h.d * std::tan(theta) / 10.0;
  }
  NeutralLine out;
  out.forces = hpile_plastic_resultant(h, x, theta);
  double r0 = target - out.forces.n;
  double x1 = x;
  double r1 = r0;
  bool bracketed = false;
  for (int i = 0; i < 1000; ++i) {
    x1 = x + step;
    out.forces = hpile_plastic_resultant(h, x1, theta);
    r1 = target - out.forces.n;
    if (r0 * r1 <= 0.0) {
      bracketed = true;
      break;
    }
    x = x1;
    r0 = r1;
  }
  if (!bracketed) return out;
  double xa = x;
  double ra = r0;
  double xb = x1;
  double rb = r1;
  for (int i = 0; i < 100; ++i) {
    const double xn = rb == ra ? xa : xa - (xb - xa) * ra / (rb - ra);
    out.forces = hpile_plastic_resultant(h, xn, theta);
    const double r = target - out.forces.n;
    if (std::abs(r) <= tolerance) {
      out.x = xn;
      out.found = true;
      return out;
    }
    if (r * ra <= 0.0) {
      xb = xn;
      rb = r;
    } else {
      xa = xn;
      ra = r;
    }
  }
  return out;
}

// The levels step down from tension: p = pt - (k + 1)(pt - pc)/levels, so the last level is pc
// itself. The axial tolerance is 0.001 of the squash load.
SectionContours hpile_load_contours(const CurrentSection& s, const ContourOptions& options, DiagnosticSink& sink) {
  // A strength past the plateau's end has no plastic stress to give the blocks.
  stop_if_curve_folds(s, mat::hpile, sink);
  SectionContours out;
  InteractionSurface& surf = out.surface;
  out.capacity.kind = s.kind();
  const HShapeGeometry& shape = std::get<HPileGeometry>(s.geometry).h;
  const HShape h{s.materials.material_fy[mat::hpile], shape.flange_width, shape.flange_thickness, shape.depth,
                 shape.web_thickness};
  const double area = 2.0 * h.bf * h.tf + (h.d - 2.0 * h.tf) * h.tw;
  const double pt = area * h.fy;
  const double pc = -area * h.fy;
  out.po = pc;
  out.pt = pt;
  surf.levels = kContourLevels;
  surf.fitted.fill(true);
  const double tolerance = 0.0010000000474974513 * std::abs(pc);
  // This is 90/7 degrees in radians. At j = 0 the angle is 0, and j = 7 falls within the band of
  // pi/2, so both ends take the axis forms.
  const double angle_step = (4.0 * std::atan(1.0) / 180.0) * 12.857142448425293;
  const double load_step = (pt - pc) / kContourLevels;
  const bool turned = shape.web_axis == WebAxis::local3;
  for (int k = 0; k < kContourLevels; ++k) {
    auto& row = surf.table[at(k)];
    const double p = pt - (k + 1) * load_step;
    row[col::axial] = p;
    int n = 0;
    for (int j = 0; j < 8; ++j) {
      const NeutralLine line = find_neutral_axis(h, j * angle_step, tolerance, p);
      const double m2 = turned ? line.forces.ma : line.forces.mb;
      const double m3 = turned ? line.forces.mb : line.forces.ma;
      if (line.found) {
        surf.moment2_point[at(k)][at(n)] = m2;
        surf.moment3_point[at(k)][at(n)] = m3;
        ++n;
      }
      // The uniaxial capacities come from the two axis directions.
      if (j == 0) {
        const int a = turned ? col::moment3_pos : col::moment2_neg;
        const int b = turned ? col::moment3_neg : col::moment2_pos;
        row[at(a)] = row[at(b)] = line.forces.mb;
      } else if (j == 7) {
        const int a = turned ? col::moment2_neg : col::moment3_pos;
        const int b = turned ? col::moment2_pos : col::moment3_neg;
        row[at(a)] = row[at(b)] = line.forces.ma;
      }
    }
    surf.point_count[at(k)] = n;
  }
  // Only quadrant 0 is fitted. The shape is symmetric about both axes, so the other quadrants take
  // its level count and exponents.
  const int kept = fit_load_contours(surf, 0);
  surf.quadrant_levels.fill(kept);
  for (auto& row : surf.table)
    for (int q = 1; q < 4; ++q) {
      row[at(col::exponent3(q))] = row[at(col::exponent3(0))];
      row[at(col::exponent2(q))] = row[at(col::exponent2(0))];
    }
  surf.max_tension = apply_phi_factors(0, s.kind(), TransverseSteel::none, pt, area, 0.0, surf.table);
  scale_contour_capacities(surf, options);
  out.stored = store_interaction_surface(surf, out.capacity.centroid);
  return out;
}

}  // namespace zandor::section
