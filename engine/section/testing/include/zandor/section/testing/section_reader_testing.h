#pragma once
// Test helpers for the tests of the libraries above the section library: a
// section read from the lines of its property group, and a section put in a
// table's slot.
#include <string>
#include <vector>

#include "zandor/common/diagnostics.h"
#include "zandor/deck/testing/held_reader.h"
#include "zandor/deck/section_group_reader.h"
#include "zandor/section/section.h"
#include "zandor/section/section_input.h"

namespace zandor::section::testing {

// The section of a pile segment's property group given line by line. A
// group that does not make a section stops (RunStop) with its message in a
// sink of its own.
inline CurrentSection read_pile_section(const std::vector<const char*>& lines) {
  std::string text;
  for (const char* l : lines) text += std::string(l) + '\n';
  deck::HeldReader source(text);
  deck::SectionGroupCarry carry;
  const deck::SectionGroup group = deck::read_section_group(source.reader, source.echo, carry);
  DiagnosticSink sink;
  SectionInput in{sink};
  return read_cross_section(in, group, GroupOwner::pile_segment, 1);
}

// Stores `s` in slot n of `tables`, as the engine does, with a sink of its own.
inline void put_section(SectionTables& tables, int n, const CurrentSection& s) {
  DiagnosticSink sink;
  store_section(tables, n, s, sink);
}

}  // namespace zandor::section::testing
