#pragma once
// The unit written beside a form's value, from the model's units code
// (0 kips and inches, 1 kilonewtons and metres, 2 kilonewtons and
// millimetres). Any other code has no units to name: the texts are empty.
#include <array>
#include <string>

namespace zandor::pre_editors::detail {

enum class Quantity { none, length, force, stress, moment };

inline std::string unit_label(Quantity q, int units_code) {
  if (units_code < 0 || units_code > 2) return "";
  const auto k = static_cast<std::size_t>(units_code);
  static const std::array<const char*, 3> length{"in", "m", "mm"};
  static const std::array<const char*, 3> force{"kip", "kN", "kN"};
  static const std::array<const char*, 3> stress{"ksi", "kN/m2", "kN/mm2"};
  static const std::array<const char*, 3> moment{"kip-in", "kN-m", "kN-mm"};
  switch (q) {
    case Quantity::length:
      return length[k];
    case Quantity::force:
      return force[k];
    case Quantity::stress:
      return stress[k];
    case Quantity::moment:
      return moment[k];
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

}  // namespace zandor::pre_editors::detail
