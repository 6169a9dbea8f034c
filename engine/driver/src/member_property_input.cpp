/*
 * Reads the member property groups of a structure deck, echoing each card's held messages as it is
 * taken. member_property_groups carries values from group to group and keeps only the groups whose
 * property set lies in range. pass_property_groups only echoes and checks the cards, or hands the
 * section groups on under material option 2 or 3. extra_members turns its lines into frame
 * members, and groups or lines past the file's end read as blank, with member_section_groups
 * padding the section list with end-of-file cards.
 */
#include "zandor/driver/member_property_input.h"

#include <algorithm>
#include <array>

#include "zandor/common/fortran_format.h"
#include "zandor/deck/group_line_carry.h"
#include "zandor/deck/structure_domains.h"
#include "zandor/driver/held_values.h"
#include "zandor/fem/frame_members.h"

namespace zandor::driver {

namespace {

// Stops the run when the card holds the header of another section, naming the group by its 1-based
// number.
void stop_on_header(const deck::CardMessages& card, int group, DiagnosticSink& sink) {
  if (const std::string header = deck::misplaced_header(card); !header.empty()) {
    section::stop_for_missing_group(sink, "MEMBER", group, header);
  }
}

}  // namespace

std::vector<model::PropertySet> member_property_groups(std::span<const deck::MemberPropertyLine> lines,
                                                       model::StructureType kind, int t1, int t2,
                                                       const model::PropertyLayout& layout, int set_count,
                                                       model::UnitsOption units, DiagnosticSink& sink,
                                                       ReaderEcho& echo) {
  const HeldValues take(echo);
  std::vector<model::PropertySet> groups;
  deck::MemberPropertyValues carry;
  for (int k = 2; k - 2 < layout.groups; ++k) {
    // Every group gets an entry, left default unless its set is in range below.
    model::PropertySet& p = groups.emplace_back();
    // Groups missing at the end of the file read as blank cards.
    if (k - 2 >= static_cast<int>(lines.size())) {
      take.card_past_end();
      continue;
    }
    const deck::MemberPropertyLine& line = lines[static_cast<std::size_t>(k - 2)];
    take.card(line.card);
    stop_on_header(line.card, k - 1, sink);
    // A key the line leaves out keeps the group before's value.
    carry = deck::member_property_values(line, carry);
    const int set = fem::property_group_set(kind, t1, t2, k);
    // Sets outside 1..set_count keep the default entry and echo none of the value messages, though
    // carry still takes the line's values.
    if (set >= 1 && set <= set_count) {
      for (const deck::HeldMessages* m : {&line.a.messages, &line.j.messages}) deck::replay(*m, echo);
      take.reals_told(line.i, 2);
      for (const deck::HeldMessages* m : {&line.e.messages, &line.g.messages}) deck::replay(*m, echo);
      p = {carry.a, carry.j, carry.i[0], carry.i[1], carry.e, carry.g};
    }
    // A value below 0 is no inertia, torsion constant, area or modulus (a G
    // of 0 is E / 2.4; a negative one would silently become it too).
    if (auto stop = deck::member_sign_stop(k - 1, {carry.i[0], carry.i[1], carry.j, carry.a, carry.e, carry.g}, units))
      stop->stop(sink);
  }
  return groups;
}

std::vector<deck::SectionGroup> member_section_groups(const deck::StructureDeck& deck, int count) {
  // The count is clamped to the sections held, so a negative count gives none; count 5 with 3
  // sections copies 3 and pads 2 end-of-file cards marked at_end.
  std::vector<deck::SectionGroup> groups(deck.sections.begin(),
                                         deck.sections.begin() + std::clamp<std::ptrdiff_t>(
                                                                     count, 0, std::ssize(deck.sections)));
  while (std::ssize(groups) < count) groups.emplace_back().first.card = {deck::end_of_file_messages(), true, {}};
  return groups;
}

void tell_group_lines(const deck::SectionGroup& group, ReaderEcho& echo) {
  for (const deck::CardMessages* card : deck::group_lines(group)) {
    // Cards marked at the end are padding and echo nothing.
    if (!card->at_end) deck::replay(card->messages, echo);
  }
}

void pass_property_groups(const deck::StructureDeck& deck, int material_option, int column_taper, int property_sets,
                          model::UnitsOption units, DiagnosticSink& sink, ReaderEcho& echo) {
  const int groups = deck::property_group_count(deck.kind, column_taper, 0, property_sets);
  if (material_option == 2 || material_option == 3) {
    // Every section group's lines are echoed, even those beyond the group count.
    for (const deck::SectionGroup& g : deck.sections) tell_group_lines(g, echo);
    section::SectionInput in{sink, units, {}, true};
    section::pass_section_groups(in, member_section_groups(deck, groups));
    return;
  }
  const HeldValues take(echo);
  for (int k = 0; k < groups; ++k) {
    if (k < static_cast<int>(deck.properties.size())) {
      take.card(deck.properties[static_cast<std::size_t>(k)].card);
      stop_on_header(deck.properties[static_cast<std::size_t>(k)].card, k + 1, sink);
    } else {
      take.card_past_end();  // a group missing at the end of the file
    }
  }
}

std::vector<model::FrameMember> extra_members(std::span<const deck::ExtraMemberLine> lines, model::StructureType kind,
                                              int count, int joints, int t1, int t2, DiagnosticSink& sink,
                                              ReaderEcho& echo) {
  const HeldValues take(echo);
  std::vector<model::FrameMember> members;
  // Lines missing at the end of the file read as blank ones.
  static const deck::ExtraMemberLine blank;
  for (int k = 0; k < count; ++k) {
    const bool past_end = k >= static_cast<int>(lines.size());
    const deck::ExtraMemberLine& line = past_end ? blank : lines[static_cast<std::size_t>(k)];
    if (past_end) {
      take.card_past_end();
    } else {
      take.card(line.card);
    }
    std::array<int, 2> nodes{0, 0};
    take.ints(line.nodes, nodes);
    const int m = take(line.m, 2);
    // A bad node pair only warns; the member is still kept with its nodes as read.
    if (const auto bad = deck::extra_member_stop(nodes[0], nodes[1], joints)) bad->warn(sink);
    members.push_back({nodes[0], nodes[1], fem::renumber_extra_member(kind, m, t1, t2)});
  }
  return members;
}

}  // namespace zandor::driver
