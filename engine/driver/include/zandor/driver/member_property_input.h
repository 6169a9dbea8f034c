#pragma once
// The member property groups after the structure line and the extra-member
// lines, taken from the deck's records: each line's messages are told to the
// run's echo as its values are taken, where reading the file told them.
#include <span>
#include <sstream>
#include <vector>

#include "zandor/common/diagnostics.h"
#include "zandor/common/input_reader.h"
#include "zandor/deck/structure_deck.h"
#include "zandor/model/member_properties.h"
#include "zandor/model/run_blocks.h"
#include "zandor/section/section_input.h"

namespace zandor::driver {

// The groups of material option 1 as given (groups[k - 2] for input group
// k: A, J, I3, I2, E, G, 0.0 where absent); a group whose set lies outside
// 1..set_count tells only its card's messages and stays zero.
std::vector<model::PropertySet> member_property_groups(std::span<const deck::MemberPropertyLine> lines,
                                                       model::StructureType kind, int t1, int t2,
                                                       const model::PropertyLayout& layout, int set_count,
                                                       ReaderEcho& echo);

// The cross-section groups of material options 2 and 3, read by the section
// reader from their cards: `read(in)` is called with the section input
// standing on each group's first card, in order, `groups` times.
template <class ReadGroup>
void read_section_groups(const deck::StructureDeck& deck, int groups, model::UnitsOption units, DiagnosticSink& sink,
                         ReaderEcho& echo, ReadGroup read);

// Passes over a retaining wall's property groups as the bent generation
// does before it reads the wall's lines: their messages told again, and
// with material options 2 and 3 each group's length checked by the section
// reader (section::skip_section_lines).
void pass_property_groups(const deck::StructureDeck& deck, int material_option, int column_taper, int property_sets,
                          model::UnitsOption units, DiagnosticSink& sink, ReaderEcho& echo);

// The `count` extra-member lines: node I and node J from column 1, M= the
// property set (default 2), renumbered for the tapers. A line whose nodes do
// not both lie in 1..joints is reported (" Extra member BAD! ... MUST remove")
// and left out; the slot keeps `previous[k]` (the table as it stood), which
// the member forming then refuses.
std::vector<model::FrameMember> extra_members(std::span<const deck::ExtraMemberLine> lines, model::StructureType kind,
                                              int count, int joints, int t1, int t2,
                                              std::span<const model::FrameMember> previous, DiagnosticSink& sink,
                                              ReaderEcho& echo);

// A reader over the cross-section groups' cards, each group's reading
// messages told first as it is reached.
class SectionCardReader {
 public:
  SectionCardReader(const deck::StructureDeck& deck, model::UnitsOption units, DiagnosticSink& sink, ReaderEcho& echo);
  // Tells group `k`'s (0-based) card messages.
  void reach(int k) const;
  section::SectionInput& input() { return input_; }

 private:
  const deck::StructureDeck& deck_;
  ReaderEcho& echo_;
  std::istringstream text_;
  FreeFormatReader reader_;
  section::SectionInput input_;
};

template <class ReadGroup>
void read_section_groups(const deck::StructureDeck& deck, int groups, model::UnitsOption units, DiagnosticSink& sink,
                         ReaderEcho& echo, ReadGroup read) {
  SectionCardReader cards(deck, units, sink, echo);
  for (int k = 0; k < groups; ++k) {
    cards.reach(k);
    read(cards.input());
  }
}

}  // namespace zandor::driver
