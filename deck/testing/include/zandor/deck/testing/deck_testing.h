#pragma once
// Test helpers for the deck's records, shared by the tests of the deck and of
// the libraries above it.
#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "zandor/deck/pile_section_deck.h"
#include "zandor/deck/structure_deck.h"

namespace zandor::deck::testing {

// Every input file shipped with the source: the examples, the verification
// models and the contract fixtures, in name order.
inline std::vector<std::filesystem::path> shipped_models(const std::filesystem::path& source_root) {
  std::vector<std::filesystem::path> files;
  for (const char* dir : {"examples", "examples/verification", "contract/tests/data"}) {
    for (const auto& e : std::filesystem::directory_iterator(source_root / dir))
      if (e.path().extension() == ".in") files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// What reading a group's lines told (comment lines, a file's end), dropped;
// returns how many messages there were.
inline std::size_t forget_line_messages(SectionGroup& g) {
  std::size_t n = 0;
  for (const CardMessages* card : group_lines(g)) {
    // The group's own lines: group_lines gives them read-only.
    HeldMessages& h = const_cast<CardMessages*>(card)->messages;
    n += h.size();
    h.clear();
  }
  return n;
}

// What reading the PILE section told, dropped (comment lines and a file's
// end of the source are not written); returns how many messages there were.
inline std::size_t forget_messages(PileSectionDeck& d) {
  std::size_t n = 0;
  const auto forget = [&n](HeldMessages& h) {
    n += h.size();
    h.clear();
  };
  forget(d.header_card_held);
  forget(d.header_keys_held);
  forget(d.line_held);
  for (LinearSectionLine& l : d.linear_groups) forget(l.card.messages);
  for (SectionGroup& g : d.segment_groups) {
    n += forget_line_messages(g);
    // A value of the first line that does not read (I= 1018. where a whole
    // number is asked): the linear line holds the value a run takes.
    SectionFirstLine& f = g.first;
    for (HeldMessages* h : {&f.k.messages, &f.l.messages, &f.m.messages, &f.c.messages, &f.s.messages,
                            &f.curves_given.messages, &f.i.messages})
      forget(*h);
  }
  if (!d.grid) return n;
  forget(d.grid->grid_held);
  for (auto& h : d.grid->spacings_held) forget(h);
  for (auto& h : d.grid->py_held) forget(h);
  return n;
}

}  // namespace zandor::deck::testing

// The structure's records of an input text: the text holds the sections as a
// file would (no run-control sections needed).
namespace zandor::deck {

inline StructureDeck structure_deck_of(const std::string& text, const DeckSettings& settings = {.numlc = 1}) {
  std::istringstream in(text);
  HoldingEcho echo;
  FreeFormatReader reader(in, echo);
  return read_structure_deck(reader, echo, settings);
}

}  // namespace zandor::deck
