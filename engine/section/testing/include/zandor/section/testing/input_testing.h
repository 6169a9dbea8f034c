#pragma once
// Property groups read from a text into the deck's records and the sections
// built from them, with the engine's screen and report in strings.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zandor/section/testing/section_testing.h"
#include "zandor/deck/testing/held_reader.h"
#include "zandor/deck/section_group_reader.h"
#include "zandor/section/section_input.h"

namespace zandor::section::testing {

struct Harness {
  explicit Harness(std::string text,
                   model::UnitsOption units = model::UnitsOption::kips_inches)
      : source(std::move(text)), in{out.sink, units} {}
  deck::HeldReader source;
  CapturedIo out;
  SectionInput in;
  CurrentSection s;
  deck::SectionGroupCarry carry;  // the deck's, from one group to the next

  // The next group's record.
  deck::SectionGroup next_group() { return deck::read_section_group(source.reader, source.echo, carry); }
  // Reads a pile segment's group: its record, then its section.
  void read(int option = 2) {
    if (option == kLinearGroups) {
      in.group = 1;  // as the run numbers the first segment
      s = read_linear_section(in, deck::read_linear_section_line(source.reader, source.echo));
    } else {
      s = read_cross_section(in, next_group(), GroupOwner::pile_segment, 1);
    }
  }
  // The next card's X= value: where the reader stopped.
  int next_marker() {
    source.reader.read_card();
    int v = -1;
    source.reader.read_ints('X', std::span<int>(&v, 1));
    return v;
  }
};

// Lines of a group followed by the marker line X=77.
inline std::string group(std::initializer_list<const char*> lines) {
  std::string t;
  for (const char* l : lines) {
    t += l;
    t += '\n';
  }
  t += "X=77\n";
  return t;
}

// Reads one property group given line by line and returns its section; the
// reader must stop at the group's end.
inline CurrentSection read_group_section(const std::vector<const char*>& lines) {
  std::string text;
  for (const char* l : lines) text += std::string(l) + '\n';
  Harness h(text + "X=77\n");
  h.read();
  EXPECT_EQ(h.next_marker(), 77) << "the group was not read to its end";
  return h.s;
}

}  // namespace zandor::section::testing
