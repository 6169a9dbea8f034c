#pragma once
// The member property groups after the structure line and the extra-member
// lines, taken from the deck's records: each line's messages are told to the
// run's echo as its values are taken, where reading the file told them.
#include <span>
#include <vector>

#include "zandor/common/diagnostics.h"
#include "zandor/common/input_reader.h"
#include "zandor/deck/structure_deck.h"
#include "zandor/model/member_properties.h"
#include "zandor/model/run_blocks.h"
#include "zandor/section/section_input.h"

namespace zandor::driver {

// The groups of material option 1 as given (groups[k - 2] for input group
// k: A, J, I3, I2, E, G; a key a group leaves out keeps the value of the
// group before, 0.0 before the first: deck::member_property_values); a
// group whose set lies outside 1..set_count tells only its card's messages
// and stays zero, and so does a group the file ended before. A group
// whose line is a section's header stops the run (the group is missing).
std::vector<model::PropertySet> member_property_groups(std::span<const deck::MemberPropertyLine> lines,
                                                       model::StructureType kind, int t1, int t2,
                                                       const model::PropertyLayout& layout, int set_count,
                                                       model::UnitsOption units, DiagnosticSink& sink,
                                                       ReaderEcho& echo);

// The cross-section groups of material options 2 and 3, `count` of them in
// order: those the file ended before come as a blank line past its end, as
// reading on there would give.
std::vector<deck::SectionGroup> member_section_groups(const deck::StructureDeck& deck, int count);

// Tells the reading messages of a member's group lines (comment cards), all
// before the group is taken, where reading the groups told them; a line past
// the end of the file is told when the section takes it.
void tell_group_lines(const deck::SectionGroup& group, ReaderEcho& echo);

// Passes over a retaining wall's property groups as the bent generation
// does before it reads the wall's lines: their messages told again, and
// with material options 2 and 3 each group's length checked by the section
// library (section::pass_section_groups).
void pass_property_groups(const deck::StructureDeck& deck, int material_option, int column_taper, int property_sets,
                          model::UnitsOption units, DiagnosticSink& sink, ReaderEcho& echo);

// The `count` extra-member lines: node I and node J from column 1, M= the
// property set (default 2), renumbered for the tapers. A line whose nodes do
// not both lie in 1..joints is reported (" Extra member BAD! ... MUST remove")
// and kept with its nodes, so that the member forming's stop names them.
std::vector<model::FrameMember> extra_members(std::span<const deck::ExtraMemberLine> lines, model::StructureType kind,
                                              int count, int joints, int t1, int t2, DiagnosticSink& sink,
                                              ReaderEcho& echo);

}  // namespace zandor::driver
