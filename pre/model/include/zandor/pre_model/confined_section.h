#pragma once
// The confinement rule of a circular section (deck/concrete_domains.h), the
// rise of the default steel curves and the strands' ultimate strength
// (deck/steel_domains.h) on a property set, as the run takes the set's values: Retrieve refuses a file, and the
// section forms a value, the run would stop on.
#include <optional>

#include "zandor/common/message.h"
#include "zandor/common/units.h"
#include "zandor/deck/concrete_domains.h"
#include "zandor/pre_model/property_sets.h"

namespace zandor::pre_model {

// The values of set `p` that its confining steel is built from, as the run
// takes them (in full where the file gave them; the mild bars' area counts
// each layer's bars as the set keeps them), for the run's rule and the
// confined curve drawn for the user alike; none where the set is not a
// confined circle or where the run stops first on a value of its own (no
// bar layer, no confining steel, a negative prestress).
std::optional<deck::ConfinedCircle> confined_circle(const PropertyValues& p, UnitsOption units);

// The run's stop on the confined concrete of set `p` (values in full where
// the file gave them), none where the set is not a confined circle of
// strengths or where the run stops first on a value of its own (no bar
// layer, no confining steel, a negative prestress).
std::optional<Message> confined_section_stop(const PropertyValues& p, UnitsOption units);

// The run's stop on a default steel curve of set `p` that does not rise
// (deck/steel_domains.h): the strand curve of a section with strands, the
// hardening curve of each steel of a confined circle's bars, H-pile or
// shell; none for a set of user curves or where every curve rises.
std::optional<Message> steel_curve_stop(const PropertyValues& p, UnitsOption units);

// The run's stop on a prestress of set `p` at or above its strands'
// ultimate strength (deck/steel_domains.h), where the run has strands in
// use: a standard pile's prestress, or every bar group's or layer's once
// strands are in use, against the S= strength (M=1) or the top of the
// strand curve (M=2); none where the set has no strands in use.
std::optional<Message> ultimate_prestress_stop(const PropertyValues& p, UnitsOption units);

// The run's stop on a steel of set `p`'s fibres (its bars, strands, H-pile
// or shell) that is not in use or has no strength or modulus above 0
// (deck/steel_domains.h): a negative yield or modulus of a group of
// strengths, a curve not switched on or of no rising modulus (M=2).
std::optional<Message> steel_property_stop(const PropertyValues& p, UnitsOption units);

// The run's stop on a prestressed section of set `p` whose concrete stress
// under the prestress lies beyond the rising branch of its concrete curve
// (deck/concrete_domains.h): the default curve from f'c and Ec, a confined
// circle's cover curve, or the user's curve (beside mild bars, a user
// curve that does not rise at zero strain stops first: its slope there is
// the Ec of the modular ratio). None where the set has no strands in use.
std::optional<Message> prestress_concrete_stop(const PropertyValues& p, UnitsOption units);

}  // namespace zandor::pre_model
