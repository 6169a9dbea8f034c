#pragma once
// Test helper: a section read from the lines of its property group, for the
// tests of the libraries above the section library.
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "zandor/common/diagnostics.h"
#include "zandor/common/reader_testing.h"
#include "zandor/common/report.h"
#include "zandor/common/report_testing.h"
#include "zandor/common/run_stop.h"
#include "zandor/section/section_input.h"

namespace zandor::section::testing {

// Where the section readers write: the screen and report, or the run's
// diagnostics sink, whichever the readers take.
struct SectionReaderOutput {
  std::ostringstream screen;
  std::ostringstream report_out;
  Report report{report_out, "test.in", RunDate{}};
  PageCheck page_check{report_out, report};
  EngineIo io{screen, report};
  DiagnosticSink sink;
};

template <class Input = SectionInput>
CurrentSection read_pile_section_with(FreeFormatReader& reader, SectionReaderOutput& out) {
  if constexpr (std::is_constructible_v<Input, FreeFormatReader&, DiagnosticSink&>) {
    Input in{reader, out.sink};
    return read_cross_section(in, 2, 0, 1);
  } else {
    Input in{reader, out.io};
    return read_cross_section(in, 2, 0, 1);
  }
}

// The section of a pile segment's property group given line by line.
inline CurrentSection read_pile_section(const std::vector<const char*>& lines) {
  std::string text;
  for (const char* l : lines) text += std::string(l) + '\n';
  StringReader source(text);
  SectionReaderOutput out;
  return read_pile_section_with(source.reader, out);
}

}  // namespace zandor::section::testing
