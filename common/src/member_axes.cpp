#include "zandor/common/member_axes.h"

#include <cmath>

namespace zandor::common {

DirectionRecord member_cosines(double x1, double y1, double z1, double x2, double y2, double z2) {
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  const double dz = z2 - z1;
  const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
  // A coincident pair of points has no direction; dividing by its length would
  // spread NaN through every matrix built from it.
  if (!(length > 0.0)) return {0.0, 0.0, 0.0, 0.0};
  return {dx / length, dy / length, dz / length, length};
}

std::optional<DirectionRecord> try_cross_unit(const DirectionRecord& a, const DirectionRecord& b) {
  const double cx = a[1] * b[2] - a[2] * b[1];
  const double cy = a[2] * b[0] - a[0] * b[2];
  const double cz = a[0] * b[1] - a[1] * b[0];
  const double squared = cx * cx + cy * cy + cz * cz;
  if (squared <= 0.0) return std::nullopt;
  const double length = std::sqrt(squared);
  return DirectionRecord{cx / length, cy / length, cz / length, length};
}

bool is_vertical(const DirectionRecord& c) { return std::hypot(c[0], c[1]) <= vertical_tolerance; }

std::optional<MemberAxes> member_axes_with_reference(const DirectionRecord& e1, const DirectionRecord& reference) {
  if (!(e1[3] > 0.0)) return std::nullopt;
  const auto e3 = try_cross_unit(e1, reference);
  if (!e3) return std::nullopt;
  const auto e2 = try_cross_unit(*e3, e1);
  if (!e2) return std::nullopt;
  MemberAxes axes;
  const DirectionRecord* rows[3] = {&e1, &*e2, &*e3};
  for (int l = 0; l < 3; ++l)
    for (int d = 0; d < 3; ++d) rot(axes.r, l, d) = (*rows[l])[static_cast<std::size_t>(d)];
  axes.length = e1[3];
  return axes;
}

MemberAxes member_local_axes(double xi, double yi, double zi, double xj, double yj, double zj) {
  const DirectionRecord e1 = member_cosines(xi, yi, zi, xj, yj, zj);
  if (e1[3] == 0.0) return MemberAxes{};
  const DirectionRecord x = {1.0, 0.0, 0.0, 1.0};
  const DirectionRecord z = {0.0, 0.0, 1.0, 1.0};
  // Outside the tolerance e1 leans at least 1e-6 off Z, so e1 x Z is long
  // enough to normalise; inside it e1 x X has a length near 1.
  return *member_axes_with_reference(e1, is_vertical(e1) ? x : z);
}

}  // namespace zandor::common
