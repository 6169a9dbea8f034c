#pragma once
// The values Zandor_gen's editors put in where the user gave none (a new
// model's pile width, a pier's cantilever length, a new soil layer's
// thickness ...), each stated once in kips and inches with its dimension and
// taken into the model's units by the factors of the units table that the
// engine reads the same file with: a metric model gets 10 in as 0.254 m or
// 254 mm, never 10 m.
#include "zandor/common/units.h"

namespace zandor::pre_model {

enum class DefaultDimension { none, length, stress };

struct ModelDefault {
  float kips_inches = 0.0f;
  DefaultDimension dimension = DefaultDimension::none;
};

namespace model_default {
// New and the column analysis: the pile (column) width and the length that
// replaces a pile length of 0 or less.
inline constexpr ModelDefault pile_width{10.0f, DefaultDimension::length};
inline constexpr ModelDefault pile_length{100.0f, DefaultDimension::length};
// The cap's modulus and Poisson's ratio proposed by New when unset.
inline constexpr ModelDefault cap_modulus{4400.0f, DefaultDimension::stress};
inline constexpr ModelDefault cap_poisson{0.2f, DefaultDimension::none};
// A pier's values still unset when its kind is chosen.
inline constexpr ModelDefault pier_height{100.0f, DefaultDimension::length};
inline constexpr ModelDefault cantilever_length{30.0f, DefaultDimension::length};
inline constexpr ModelDefault column_spacing{40.0f, DefaultDimension::length};
// The linear values of a member property that has none to copy.
inline constexpr ModelDefault member_modulus{4400.0f, DefaultDimension::stress};
inline constexpr ModelDefault member_shear_modulus{1830.0f, DefaultDimension::stress};
// A beam-like member's width when its section gave none.
inline constexpr ModelDefault member_width{12.0f, DefaultDimension::length};
// A new soil layer's thickness, and that of a layer left without one.
inline constexpr ModelDefault layer_thickness{100.0f, DefaultDimension::length};
// How far a grid line added beside the only one lies from it.
inline constexpr ModelDefault single_line_spacing{100.0f, DefaultDimension::length};
}  // namespace model_default

// The default in the units of the model's units code: lengths times the
// option's length of an inch, stresses divided by the option's stress unit
// in ksi (kN/m2 in option 1, kN/mm2 in option 2); the mixed form is held in
// kips and inches.
float default_in_units(ModelDefault d, UnitsOption units);
// A value of that dimension given in the units `from`, in the units `to`.
float value_in_units(float value, DefaultDimension dimension, UnitsOption from, UnitsOption to);

}  // namespace zandor::pre_model
