#pragma once
// The unit written beside a form's value, from the model's units code
// (0 kips and inches, 1 kilonewtons and metres, 2 kilonewtons and
// millimetres). Any other code has no units to name: the texts are empty.
#include <array>
#include <span>
#include <string>
#include <vector>

#include "zandor/common/units.h"

namespace zandor::pre_editors::detail {

// A translational spring resists a force per length of movement, a
// rotational one a moment per radian of turn. A unit weight and a soil's
// subgrade modulus are both a force per volume; a line load is a force per
// length, as a translational spring is.
enum class Quantity {
  none,
  length,
  force,
  stress,
  moment,
  translational_spring,
  rotational_spring,
  force_per_volume,
  line_load,
  area,
  second_moment,
  angle,
  rotation,
  percent
};

inline std::string unit_label(Quantity q, UnitsOption units_code) {
  const int code = static_cast<int>(units_code);
  if (code < 0 || code > 2) return "";
  const auto k = static_cast<std::size_t>(code);
  static const std::array<const char*, 3> length{"in", "m", "mm"};
  static const std::array<const char*, 3> force{"kip", "kN", "kN"};
  static const std::array<const char*, 3> stress{"ksi", "kN/m2", "kN/mm2"};
  static const std::array<const char*, 3> moment{"kip-in", "kN-m", "kN-mm"};
  static const std::array<const char*, 3> translational_spring{"kip/in", "kN/m", "kN/mm"};
  static const std::array<const char*, 3> rotational_spring{"kip-in/rad", "kN-m/rad", "kN-mm/rad"};
  static const std::array<const char*, 3> force_per_volume{"kip/in3", "kN/m3", "kN/mm3"};
  static const std::array<const char*, 3> area{"in2", "m2", "mm2"};
  static const std::array<const char*, 3> second_moment{"in4", "m4", "mm4"};
  switch (q) {
    case Quantity::length:
      return length[k];
    case Quantity::force:
      return force[k];
    case Quantity::stress:
      return stress[k];
    case Quantity::moment:
      return moment[k];
    case Quantity::translational_spring:
      return translational_spring[k];
    case Quantity::rotational_spring:
      return rotational_spring[k];
    case Quantity::force_per_volume:
      return force_per_volume[k];
    case Quantity::line_load:
      return translational_spring[k];
    case Quantity::area:
      return area[k];
    case Quantity::second_moment:
      return second_moment[k];
    case Quantity::angle:
      return "deg";
    case Quantity::rotation:
      return "rad";
    case Quantity::percent:
      return "%";
    case Quantity::none:
      break;
  }
  return "";
}

// The units of a form's fields, in order.
template <std::size_t N>
std::array<std::string, N> unit_labels(const std::array<Quantity, N>& fields, UnitsOption units_code) {
  std::array<std::string, N> out;
  for (std::size_t k = 0; k < N; ++k) out[k] = unit_label(fields[k], units_code);
  return out;
}

// The units of a form's fields when their count is known only at run time.
inline std::vector<std::string> unit_labels(std::span<const Quantity> fields, UnitsOption units_code) {
  std::vector<std::string> out;
  for (const Quantity q : fields) out.push_back(unit_label(q, units_code));
  return out;
}

// A node's six loads: three forces, then three moments.
inline std::array<std::string, 6> six_load_units(UnitsOption units_code) {
  return unit_labels<6>(
      {Quantity::force, Quantity::force, Quantity::force, Quantity::moment, Quantity::moment, Quantity::moment},
      units_code);
}

// A node's six springs: three translational, then three rotational.
inline std::array<std::string, 6> six_spring_units(UnitsOption units_code) {
  return unit_labels<6>({Quantity::translational_spring, Quantity::translational_spring,
                         Quantity::translational_spring, Quantity::rotational_spring, Quantity::rotational_spring,
                         Quantity::rotational_spring},
                        units_code);
}

}  // namespace zandor::pre_editors::detail
