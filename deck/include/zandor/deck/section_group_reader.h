#pragma once
// Reading and writing the cross sections' property groups (section_group_deck.h).
#include <array>
#include <iosfwd>
#include <vector>

#include "zandor/common/input_reader.h"
#include "zandor/deck/held_messages.h"
#include "zandor/deck/section_group_deck.h"
#include "zandor/deck/structure_deck.h"

namespace zandor::deck {

// What a group leaves to the next one for the keys that decide which lines
// the next one has, when it does not give them: the values the engine keeps
// from one group to the next, the steels in use as the section left them
// (those it does not use dropped). A run's groups start from these defaults.
struct SectionGroupCarry {
  int ktype = 0;
  int matopt = 0;
  std::array<double, 3> concrete{};  // C= of M=1
  std::array<double, 8> steel{};     // S= of M=1
  std::array<int, 4> curves_given{};  // steel kinds in use
  int concrete_points = 0;           // the concrete curve's points as the group left them
  int reinforcement = 0;             // N= of a rectangle
  int bar_groups = 0;                // G=
  int layers = 0;                    // L= of a circle
  double ksi_per_stress_unit = 1.0;  // DeckSettings' (strands or plain bars)
};

// One cross section from the next card on, line by line as the engine takes
// them. Its lines end early at a line read past the end of the file (the
// first line aside: a member's group reads on from a blank first line).
SectionGroup read_section_group(FreeFormatReader& reader, HoldingEcho& echo, SectionGroupCarry& carry);
// The elastic group of a pile segment: the next card.
LinearSectionLine read_linear_section_line(FreeFormatReader& reader, HoldingEcho& echo);

// `count` groups in order from the next card on, fewer when the file ends
// first; a prestress in the stress unit `ksi_per_stress_unit` ksi.
std::vector<SectionGroup> read_section_groups(FreeFormatReader& reader, HoldingEcho& echo, int count,
                                              double ksi_per_stress_unit = 1.0);
std::vector<LinearSectionLine> read_linear_section_lines(FreeFormatReader& reader, HoldingEcho& echo, int count);

void write_section_group(const SectionGroup& group, std::ostream& out);
void write_linear_section_line(const LinearSectionLine& line, std::ostream& out);
// A member property group of the linear material option: one line.
void write_member_property_line(const MemberPropertyLine& line, std::ostream& out);

}  // namespace zandor::deck
