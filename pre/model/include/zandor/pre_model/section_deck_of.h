#pragma once
// A property group of the model as the deck's record for the input file: a
// pile segment's or a structure member's cross section, or a pile segment's
// elastic line. Pure: the standard material values the file needs in place
// of unset ones are applied to the record, not to the model. Every key the
// pre-processor has always written is held, so the file never leans on the
// engine's carrying of left-out keys from the group before.
#include <array>

#include "zandor/deck/section_group_deck.h"
#include "zandor/deck/structure_deck.h"
#include "zandor/pre_model/input_writer.h"
#include "zandor/pre_model/model_data.h"

namespace zandor::pre_model {

// The group `number` from the values `p`. The model gives the units code
// (the standard values) and the group's comments, held with the line after
// the first; a group of no such line (no known shape) holds none. The run
// carries I= (the concrete integration points) from the group before,
// which left `gauss_points_before` (0 before the first): I= is written
// wherever the group's own differs.
deck::SectionGroup section_group_deck_of(const PreModel& model, const PropertyValues& p, GroupMode mode,
                                         int number, UnitForm form, int gauss_points_before = 0);

deck::LinearSectionLine linear_section_deck_of(const PropertyValues& p, UnitForm form);

// A structure member's linear values (I2, I3, J, A, E, G) of structure
// property `number`, as held in both forms (in full where the file gave
// them so).
deck::MemberPropertyLine member_property_deck_of(const PreModel& model, int number);

}  // namespace zandor::pre_model
