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
  to.inertia = from.inertia;
  to.torsion = from.torsion;
  to.area = from.area;
  to.section_value5 = from.section_value5;
  to.modulus = from.modulus;
  to.width = from.width;
  to.length = from.length;
  to.material_model = from.material_model;
  to.concrete = from.concrete;
  to.depth = from.depth;
  to.section_values13 = from.section_values13;
  to.ktype = from.ktype;
  to.steel = from.steel;
  to.curve_numbers = from.curve_numbers;
  copy_curve(from.curve1, to.curve1);
  to.values19 = from.values19;
  for (std::size_t c = 0; c < from.curves2to5.size(); ++c) copy_curve(from.curves2to5[c], to.curves2to5[c]);
  to.reinforcement21 = from.reinforcement21;
  to.bar_group_count = from.bar_group_count;
  const int groups = clamp_count(from.bar_group_count, PropertyValues::max_bar_groups);
  for (int g = 0; g < groups; ++g) {
    BarGroup& t = to.bar_groups[static_cast<std::size_t>(g)];
    t = from.bar_groups[static_cast<std::size_t>(g)];
    // A set holds the steel type as an integer.
    if (storing) t.steel_type = std::trunc(t.steel_type);
  }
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
