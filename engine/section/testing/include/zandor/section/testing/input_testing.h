#pragma once
// A section reader over a text, with the engine's screen and report in strings.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zandor/section/testing/section_testing.h"
#include "zandor/common/testing/reader_testing.h"
#include "zandor/section/section_input.h"

namespace zandor::section::testing {

struct Harness {
  explicit Harness(std::string text,
                   model::UnitsOption units = model::UnitsOption::kips_inches)
      : source(std::move(text)), in{source.reader, out.sink, units} {}
  StringReader source;
  CapturedIo out;
  SectionInput in;
  CurrentSection s;

  // Reads a pile segment's group (owner 0).
  void read(int option = 2) { s = read_cross_section(in, option, 0, 1); }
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
