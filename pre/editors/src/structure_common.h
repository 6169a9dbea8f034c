#pragma once
// What the structure editors share: whether a kind is chosen, the two ways a
// typed count becomes an integer, and the regeneration they ask of the menu.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "zandor/pre_model/generation_state.h"
#include "zandor/pre_model/main_menu.h"
#include "zandor/pre_model/model_data.h"

namespace zandor::pre_editors::detail {

// All four kind flags 0: no structure chosen yet.
inline bool kind_chosen(const pre_model::StructureTypeFlags& f) {
  return f.pier == 1 || f.high_mast == 1 || f.sound_wall == 1 || f.retaining_wall == 1;
}

// A typed count to the nearest whole number, halves away from zero; held
// within the 4-byte range so a huge entry cannot overflow.
inline std::int32_t round_count(float v) {
  return static_cast<std::int32_t>(std::lround(std::clamp(static_cast<double>(v), -1.0e9, 1.0e9)));
}
// A typed count cut toward zero.
inline std::int32_t cut_count(float v) {
  return static_cast<std::int32_t>(std::trunc(std::clamp(static_cast<double>(v), -1.0e9, 1.0e9)));
}

// The structure generated again through the program's own routine.
void regenerate(pre_model::PreSession& s);

// The properties of one member kind (2 to 5, or 6 and above for an extra-
// member property): the linear form or the section menus, by material
// option J, asked first when unset. True when a value changed.
bool member_properties(pre_model::PreSession& s, int kind);

}  // namespace zandor::pre_editors::detail
