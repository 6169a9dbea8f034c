#pragma once
// The linear properties of the structure's members and the taper steps.
//
// Property slots (from 1) of MemberProperties: 1 the connector; 2 the column
// (or a tapered column's base); 3 a tapered column's tip; 4 the cap beam or
// a mast's arm; 5 the center beam; 6 and 7 a tapered cantilever's (or mast
// arm's) base and tip; 8 on the extra-member properties (property m in slot
// m + 7). A slot holds I3, I2, J, A, E, G and a seventh value carried along.
#include <cstdint>

#include "zandor/pre_model/model_data.h"
#include "zandor/toolkit/graphics.h"

namespace zandor::pre_editors {

// Member kinds as the structure menu names them.
enum class MemberKind : int { column = 2, beam = 3, center_beam = 4, cantilever = 5 };
// The member kind of extra-member property m (from 1).
constexpr int extra_member_kind(int m) { return m + 5; }

// True when no value of the slot is above zero; every value of zero or less
// in it is set to 0.0 on the way.
bool property_is_empty(pre_model::MemberProperties& members, int slot);

// The linear form of one slot for a member kind (2 to 5, or 6 and above for
// extra-member property kind - 5); `pass` 2 is the tip of a tapered pair. An
// empty slot starts from the first filled one of: column for a cap beam;
// tip, column for a center beam; column, tip, beam for a cantilever; center,
// column, tip, beam for an extra member; else E 4400.0 and G 1830.0 (a
// center beam stays empty, and E 0 removes it). A structure given one
// property of column, tip and beam uses it for all three. True when a value
// changed.
bool member_linear_properties(toolkit::Graphics& g, pre_model::PreModel& m, int kind, int slot, int pass);

// Every slot of one member kind in the linear form: two passes for a tapered
// column or tapered cantilever, else one. True when a value changed.
bool linear_structure_properties(toolkit::Graphics& g, pre_model::PreModel& m, int kind);

// The taper form: the number of constant steps a tapered column (and, for a
// pier or mast, a tapered cantilever) is cut into, 0 for none. Negative
// steps are refused; 1 step is stored as 2, as the engine reads it. Steps
// decide the node counts: column nodes C= and cantilever nodes become steps
// - 1. True when the structure must be generated again; false with no kind.
bool taper_steps(toolkit::Graphics& g, pre_model::PreModel& m);

}  // namespace zandor::pre_editors
