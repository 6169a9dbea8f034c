#pragma once
// The mixed form's factors (kips and feet, pounds per foot) to the model's
// kips and inches, from the units table both programs share, in the model's
// 4 bytes.
#include "zandor/common/units.h"
#include "zandor/pre_model/typed_value.h"

namespace zandor::pre_model::mixed_form {

inline constexpr float feet = static_cast<float>(unit::feet_to_inches);
inline constexpr float pcf = static_cast<float>(unit::pcf_per_kci);
inline constexpr float psf = static_cast<float>(unit::psf_per_ksi);
inline constexpr float plf = static_cast<float>(unit::plf_per_kpi);
inline constexpr float pounds = static_cast<float>(unit::pounds_per_kip);

// The same as the engine takes a number of the file, in 8 bytes.
inline constexpr FileUnit in_feet{unit::feet_to_inches};
inline constexpr FileUnit in_psf{unit::psf_per_ksi, true};
inline constexpr FileUnit in_plf{unit::plf_per_kpi, true};
inline constexpr FileUnit in_pcf{unit::pcf_per_kci, true};

}  // namespace zandor::pre_model::mixed_form
