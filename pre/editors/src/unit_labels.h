#pragma once
// The unit written beside a form's value, from the model's units code
// (0 kips and inches, 1 kilonewtons and metres, 2 kilonewtons and
// millimetres). Any other code has no units to name: the texts are empty.
#include <array>
#include <string>

namespace zandor::pre_editors::detail {

// A translational spring resists a force per length of movement, a
// rotational one a moment per radian of turn.
enum class Quantity { none, length, force, stress, moment, translational_spring, rotational_spring };

inline std::string unit_label(Quantity q, int units_code) {
  if (units_code < 0 || units_code > 2) return "";
  const auto k = static_cast<std::size_t>(units_code);
  static const std::array<const char*, 3> length{"in", "m", "mm"};
  static const std::array<const char*, 3> force{"kip", "kN", "kN"};
  static const std::array<const char*, 3> stress{"ksi", "kN/m2", "kN/mm2"};
  static const std::array<const char*, 3> moment{"kip-in", "kN-m", "kN-mm"};
  static const std::array<const char*, 3> translational_spring{"kip/in", "kN/m", "kN/mm"};
  static const std::array<const char*, 3> rotational_spring{"kip-in/rad", "kN-m/rad", "kN-mm/rad"};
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
    case Quantity::none:
      break;
  }
  return "";
}

// The units of a form's fields, in order.
template <std::size_t N>
std::array<std::string, N> unit_labels(const std::array<Quantity, N>& fields, int units_code) {
  std::array<std::string, N> out;
  for (std::size_t k = 0; k < N; ++k) out[k] = unit_label(fields[k], units_code);
  return out;
}

// A node's six loads: three forces, then three moments.
inline std::array<std::string, 6> six_load_units(int units_code) {
  return unit_labels<6>(
      {Quantity::force, Quantity::force, Quantity::force, Quantity::moment, Quantity::moment, Quantity::moment},
      units_code);
}

}  // namespace zandor::pre_editors::detail
