#pragma once
// Small helpers shared by the section readers.
#include <cmath>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zandor/common/diagnostics.h"
#include "zandor/common/fortran_format.h"
#include "zandor/common/message.h"
#include "zandor/common/run_stop.h"
#include "zandor/model/unit_factors.h"
#include "zandor/deck/held_key.h"
#include "zandor/deck/held_message.h"
#include "zandor/deck/section_codes.h"
#include "zandor/deck/section_group_deck.h"
#include "zandor/section/section_input.h"

namespace zandor::section::detail {

// Tells messages held with a value, as the reader told them when it parsed it.
inline void tell(SectionInput& in, const deck::HeldMessages& messages) {
  if (messages.empty()) return;
  SinkEcho echo(in.sink);
  deck::replay(messages, echo);
}

// A line of the group as the reader told it. Past the end of the file the
// reader has told its end-of-file message; the run cannot go on without the
// group's lines.
inline void line_read(SectionInput& in, const deck::CardMessages& card) {
  if (!in.line_messages_told || card.at_end) tell(in, card.messages);
  if (const std::string header = deck::misplaced_header(card); !header.empty()) {
    stop_for_missing_group(in.sink, "CROSS-SECTION", in.group, header);
  }
}
inline void next_card(SectionInput& in, const deck::CardMessages& card) {
  line_read(in, card);
  if (card.at_end) throw RunStop(1);
}

// A message met in a property group, with the line naming the group after
// its text: the user finds the pile segment's or the member property set's
// section by it. Member groups are numbered from 2 (the pile's is 1): the
// first after the structure line is the structure's group 1.
inline std::vector<std::string> named_in_group(const SectionInput& in, const Message& message) {
  return in.owner == GroupOwner::pile_segment
             ? deck::named_in_group(message, deck::SectionOwner::pile_segment, in.group).lines()
             : deck::named_in_group(message, deck::SectionOwner::member, in.group - 1).lines();
}

// A stop met in a property group, named.
[[noreturn]] inline void stop_in_group(SectionInput& in, const Message& stop) { in.sink.stop(named_in_group(in, stop)); }

// A warning met in a property group, named.
inline void warn_in_group(SectionInput& in, const Message& warning) { in.sink.warning(named_in_group(in, warning)); }

// A steel of a group of strengths (M=1) given its yield or its modulus
// alone: the run drops it, and says so in case the section needs it.
inline void warn_steel_half_given(SectionInput& in) {
  warn_in_group(in, Message()
                        .fmt("(' *** Warning - Both Fy and E are not specified for cross section ',I5)", {in.group})
                        .text(" Will be ignored if not needed"));
}

// A part of the group the record does not hold reads as a blank line.
template <class Lines>
const Lines& part(const std::optional<Lines>& lines) {
  static const Lines blank{};
  return lines ? *lines : blank;
}

// One value: the key's, or `current` when the line does not give the key.
template <class T>
T take(SectionInput& in, const deck::Key<T>& key, T current) {
  tell(in, key.messages);
  return key.value_or(current);
}

// The first values.size() values of a list key as the reader sets them: an
// absent key leaves them, a given one clears them and fills them from the
// left. The list holds the values up to the one the reader refused (its
// message held), which only a reader asking for more values meets.
inline void take_reals(SectionInput& in, const deck::Key<std::vector<double>>& key, std::span<double> values) {
  if (values.empty() || !key.value) return;
  const std::vector<double>& given = *key.value;
  for (std::size_t k = 0; k < values.size(); ++k) values[k] = k < given.size() ? given[k] : 0.0;
  if (values.size() > given.size()) tell(in, key.messages);
}
// An integer list holds as many values as the engine reads.
inline void take_ints(SectionInput& in, const deck::Key<std::vector<int>>& key, std::span<int> values) {
  tell(in, key.messages);
  if (!key.value) return;
  for (std::size_t k = 0; k < values.size(); ++k) values[k] = k < key.value->size() ? (*key.value)[k] : 0;
}

// Nearest integer, halves away from zero.
inline int nearest(double v) { return static_cast<int>(std::lround(v)); }

inline std::size_t ix(int i) { return static_cast<std::size_t>(i); }

// Steel kind `kind` (1 mild ... 4 tubular) lacks its strength or its modulus.
inline bool incomplete(const CurrentSection& s, int kind) {
  return s.materials.material_fy[ix(kind)] == 0.0 || s.materials.material_e[ix(kind)] == 0.0;
}
// Drops steel kind `kind` from the section.
inline void switch_off(CurrentSection& s, int kind) {
  s.materials.material_fy[ix(kind)] = 0.0;
  s.materials.material_e[ix(kind)] = 0.0;
  s.materials.steel_used[ix(kind - 1)] = false;
}

// The checks the readers and the group skipper share; each stops the run.
// The section kind K= (1, 2 or 3).
void check_section_kind(SectionInput& in, int ktype);
// The shape of kind `kind` with nothing yet given.
SectionGeometry blank_geometry(SectionKind kind);
// The steel switches KSTEEL (S= of a MATOPT 2 group): each 0 or 1.
void check_steel_switches(SectionInput& in, std::span<const int> ksteel);
// The reinforcement option ISTNOPT of a rectangular section (1 or 2).
void check_reinforcement_option(SectionInput& in, int istnopt);
// The count of bar groups of a rectangular section.
void check_bar_group_count(SectionInput& in, int ngrps);
// The limit of point fibres the section arrays hold.
void check_fibre_count(SectionInput& in, int ns);
// The count of bars of a layer or group.
void check_bar_count(SectionInput& in, int bars);
// A bar count given as a real, as a whole number that check_bar_count can
// judge: beyond the range of an integer it is held at the range's end, NaN is 0.
int bar_count_as_read(double bars);

// Strands or plain bars by their prestress, as the deck tells them apart.
inline bool strand_prestress(const SectionInput& in, double p) {
  return deck::strand_prestress(p, model::unit::stress_unit_in_ksi(in.units));
}

}  // namespace zandor::section::detail
