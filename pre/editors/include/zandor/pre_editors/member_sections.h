#pragma once
// The cross sections of the structure's members and the structure property
// type J (1 linear members, 2 nonlinear sections, 3 linear members whose
// properties come from a section). A member kind owns one property set, or
// two for a tapered column or cantilever (base, then top or tip): column 27
// and 28, beam or mast arm 29, center beam 30, tapered cantilever 31 and 32,
// extra-member property n 32 + n. The property number shown to the comment
// editor is the set number less 25.
#include "zandor/pre_editors/section_editor.h"
#include "zandor/pre_model/model_data.h"
#include "zandor/toolkit/graphics.h"

namespace zandor::pre_editors {

// The first property set of a member kind (2 column, 3 beam, 4 center beam,
// 5 tapered cantilever, 6 and up extra-member property kind - 5).
constexpr int member_first_set(int kind) { return kind == 2 ? 27 : kind <= 5 ? kind + 26 : kind + 27; }
// Two sets for a tapered column or a tapered cantilever, else one.
int member_set_count(const pre_model::PreModel& m, int kind);

// The choice of J; leaving Linear for a section type warns that every
// property must be set again. True when J changed.
bool choose_structure_type(toolkit::Graphics& g, pre_model::PreModel& m);

// Every set of one member kind: asks J first when it is unset, then the
// linear form (J = 1) or the section menu of each set. A new set (width 0,
// other than 27) starts as a copy of the set before it; the second set of a
// tapered pair is rebuilt from the first with the edited width and depth,
// its bars moved toward the centre by half the change of the section. True
// when a value may have changed.
bool structure_properties(toolkit::Graphics& g, pre_model::PreModel& m, int kind);

// The section menu of one set already in the editing copy; `index` 2 is the
// second set of a tapered pair, which edits width and depth only.
void member_property_menu(toolkit::Graphics& g, pre_model::PreModel& m, int kind, int index, int property_number);

// The shape choice and the dimension forms of a member section. Voids are
// refused as in the pile forms: a round void as wide as the member, a
// rectangular one as wide as the smaller side.
void choose_member_shape(SectionEdit& e);
void member_rect_dimensions(SectionEdit& e, int index);
void member_round_dimensions(SectionEdit& e);

// Turns a copy of a tapered pair's first set (`base`) into its second: the
// edited width and depth (a depth of 0 is the width) with the first set's
// shape, materials and reinforcement, each bar moved toward the centre by
// half the change of the section in its direction (a bar on an axis stays).
void taper_from_base(pre_model::PropertyValues& base, float width, float depth);

}  // namespace zandor::pre_editors
