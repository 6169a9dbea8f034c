#include "zandor/pre_model/property_sets.h"

#include <algorithm>
#include <cmath>

#include "zandor/pre_model/model_data.h"
#include "zandor/pre_model/notices.h"

namespace zandor::pre_model {

namespace {

bool set_number_ok(int n) { return n >= 1 && n <= PropertySets::max_sets; }

// A stored count read back; a damaged one can never reach past the arrays.
int clamp_count(std::int32_t count, int max) { return std::clamp<int>(count, 0, max); }

void copy_curve(const MaterialCurve& from, MaterialCurve& to) {
  to.points = from.points;
  const int n = clamp_count(from.points, MaterialCurve::max_points);
  std::copy_n(from.strains.begin(), n, to.strains.begin());
  std::copy_n(from.stresses.begin(), n, to.stresses.begin());
}

// Copies every field; of curves and bar groups only the counted part, so
// points beyond a curve's count keep what the target held.
void copy_set(const PropertyValues& from, PropertyValues& to, bool storing) {
  const auto& groups_from = from.bar_groups;
  const MaterialCurve concrete = to.concrete_curve;
  const std::array<MaterialCurve, 4> steels = to.steel_curves;
  const std::array<BarGroup, PropertyValues::max_bar_groups> groups = to.bar_groups;
  to = from;
  // Curves and bar groups travel only as far as their counts: what lies
  // beyond keeps what the target held.
  to.concrete_curve = concrete;
  copy_curve(from.concrete_curve, to.concrete_curve);
  to.steel_curves = steels;
  for (std::size_t c = 0; c < steels.size(); ++c) copy_curve(from.steel_curves[c], to.steel_curves[c]);
  to.bar_groups = groups;
  const int n = clamp_count(from.bar_group_count, PropertyValues::max_bar_groups);
  for (int g = 0; g < n; ++g) {
    BarGroup& t = to.bar_groups[static_cast<std::size_t>(g)];
    t = groups_from[static_cast<std::size_t>(g)];
    // A set holds the steel type as an integer.
    if (storing) t.steel_type = std::trunc(t.steel_type);
  }
  // A standard prestressed section counts no groups but keeps its prestress
  // in group 1: it travels with the set, or a Save would put the default in
  // its place.
  if (from.istnopt == 1 && n == 0) to.bar_groups[0].prestress = groups_from[0].prestress;
}

bool refuse(int n, Notices& notices) {
  if (set_number_ok(n)) return false;
  notices.console_line(" TOTAL NUMBER OF NOLINEAR MATERIAL PROPERTIES");
  notices.console_line(" MAY NOT EXCEED 100.");
  notices.message_box(" TOTAL NUMBER OF NOLINEAR MATERIAL PROPERTIES", " MAY NOT EXCEED 100.");
  return true;
}

}  // namespace

bool put_propset(PropertySets& sets, const PropertyValues& current, int n, Notices& notices) {
  if (refuse(n, notices)) return false;
  copy_set(current, sets.sets[static_cast<std::size_t>(n - 1)], true);
  return true;
}

bool get_propset(const PropertySets& sets, PropertyValues& current, int n) {
  if (!set_number_ok(n)) return false;
  copy_set(sets.sets[static_cast<std::size_t>(n - 1)], current, false);
  return true;
}

bool put_edit_propset(PropertySets& sets, const PileEditCopy& copy, int n, Notices& notices) {
  return put_propset(sets, copy.properties, n, notices);
}

bool get_edit_propset(const PropertySets& sets, PileEditCopy& copy, int n) {
  return get_propset(sets, copy.properties, n);
}

}  // namespace zandor::pre_model
