#pragma once
// Test helper: a section read from the lines of its property group, for the
// tests of the libraries above the section library.
#include <string>
#include <vector>

#include "zandor/common/diagnostics.h"
#include "zandor/common/testing/reader_testing.h"
#include "zandor/section/section_input.h"

namespace zandor::section::testing {

// The section of a pile segment's property group given line by line. A
// group that does not make a section stops (RunStop) with its message in a
// sink of its own.
inline CurrentSection read_pile_section(const std::vector<const char*>& lines) {
  std::string text;
  for (const char* l : lines) text += std::string(l) + '\n';
  StringReader source(text);
  DiagnosticSink sink;
  SectionInput in{source.reader, sink};
  return read_cross_section(in, 2, 0, 1);
}

}  // namespace zandor::section::testing
